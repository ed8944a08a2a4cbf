#pragma once

#include "Util/RawValueEnum.h"

// The floating capsule's look. Stored as its raw value; a stored value that is missing or
// not exactly one of the raw values reads as `alien`.
class CapsuleStyle : public RawValueEnum<CapsuleStyle> {
public:
    enum Value { alien, pill };
    static constexpr const char* rawValues[] = {"alien", "pill"};
    static constexpr Value fallback = alien;

    constexpr CapsuleStyle(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The label of the settings screens, in the current interface language.
    QString displayName() const;
};
