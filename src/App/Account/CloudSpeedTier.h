#pragma once

#include "Util/RawValueEnum.h"

// The managed cloud's routing tier. Stored as its raw value; a stored value that is missing or
// not exactly "accurate" reads as `fast`.
class CloudSpeedTier : public RawValueEnum<CloudSpeedTier> {
public:
    enum Value { fast, accurate };
    static constexpr const char* rawValues[] = {"fast", "accurate"};
    static constexpr Value fallback = fast;

    constexpr CloudSpeedTier(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The labels of the tier picker, in the current interface language.
    QString displayName() const;
    QString detail() const;
};
