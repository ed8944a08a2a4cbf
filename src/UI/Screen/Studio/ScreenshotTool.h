#pragma once

#include "Util/RawValueEnum.h"

#include <QString>

// The ten annotation tools of the screenshot studio, in the order the toolbar shows them. The raw
// value and the id are the case name.
class ScreenshotTool : public RawValueEnum<ScreenshotTool> {
public:
    enum Value { rectangle, ellipse, line, arrow, pen, text, highlighter, mosaic, blur, stepNumber };
    static constexpr const char* rawValues[] = {"rectangle", "ellipse",     "line",   "arrow", "pen",
                                                "text",      "highlighter", "mosaic", "blur",  "stepNumber"};

    constexpr ScreenshotTool(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The tool's name in the interface language.
    QString displayName() const;
    // The name of the tool's symbol image.
    QString systemImage() const;
    // Free-hand tools that record a point list (pen and highlighter).
    bool usesDragPoints() const { return *this == pen || *this == highlighter; }
    // Privacy marks whose strength is the stroke size's intensity (mosaic and blur).
    bool usesPrivacyIntensity() const { return *this == mosaic || *this == blur; }
};
