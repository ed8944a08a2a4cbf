#pragma once

#include "Util/RawValueEnum.h"

// How translations are shown inside a web page. Stored as its raw value; a stored value that is missing or
// not exactly one of the raw values reads as `replace`.
class InjectStyle : public RawValueEnum<InjectStyle> {
public:
    // `inline_` because `inline` is a keyword; its raw value is still "inline".
    enum Value { blockquote, replace, inline_, hover, blur };
    static constexpr const char* rawValues[] = {"blockquote", "replace", "inline", "hover", "blur"};
    static constexpr Value fallback = replace;

    constexpr InjectStyle(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The label of the settings screens, in the current interface language.
    QString displayName() const;
};
