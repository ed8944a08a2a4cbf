#pragma once

#include "Util/RawValueEnum.h"

// The screen edge the capsule docks to. Stored as its raw value; a stored value that is missing or
// not exactly one of the raw values reads as `trailing`.
class CapsuleDockEdge : public RawValueEnum<CapsuleDockEdge> {
public:
    enum Value { trailing, leading };
    static constexpr const char* rawValues[] = {"trailing", "leading"};
    static constexpr Value fallback = trailing;

    constexpr CapsuleDockEdge(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The label of the settings screens, in the current interface language.
    QString displayName() const;
};
