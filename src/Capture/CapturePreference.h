#pragma once

#include "Util/RawValueEnum.h"

// Which capture strategy page capture tries first. Stored as its raw value; a stored value that
// is missing or not exactly one of the raw values reads as `auto_`.
class CapturePreference : public RawValueEnum<CapturePreference> {
public:
    // `auto_` because `auto` is a keyword; its raw value is still "auto".
    enum Value { auto_, browserScript, accessibility, ocr };
    static constexpr const char* rawValues[] = {"auto", "browserScript", "accessibility", "ocr"};
    static constexpr Value fallback = auto_;

    constexpr CapturePreference(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The label of the settings screens, in the current interface language.
    QString displayName() const;
    // The compact label of the Translate pane's capture picker.
    QString shortName() const;
};
