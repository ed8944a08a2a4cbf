#pragma once

#include "Util/RawValueEnum.h"

// The probe's verdict on one capability of a chat endpoint. `unknown` means no verdict (time-outs,
// rate limits, server and network errors), not a refusal.
class LLMCapabilityState : public RawValueEnum<LLMCapabilityState> {
public:
    enum Value { supported, unsupported, unknown };
    static constexpr const char* rawValues[] = {"supported", "unsupported", "unknown"};

    constexpr LLMCapabilityState(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }
};
