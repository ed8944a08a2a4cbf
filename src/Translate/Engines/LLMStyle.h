#pragma once

#include "Util/RawValueEnum.h"

// The translation style asked of the chat engine. Stored as its raw value; a stored value that is missing or
// not exactly one of the raw values reads as `faithful`.
class LLMStyle : public RawValueEnum<LLMStyle> {
public:
    enum Value { faithful, fluent, academic };
    static constexpr const char* rawValues[] = {"faithful", "fluent", "academic"};
    static constexpr Value fallback = faithful;

    constexpr LLMStyle(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The label of the settings screens, in the current interface language.
    QString displayName() const;
};
