#pragma once

#include "Util/RawValueEnum.h"

// The translation engines. Stored (comparison lists, JSON) as the raw value.
class ProviderID : public RawValueEnum<ProviderID> {
public:
    enum Value { apple, deepL, openAI };
    static constexpr const char* rawValues[] = {"apple", "deepL", "openAI"};

    constexpr ProviderID(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }
};
