#pragma once

#include "Util/RawValueEnum.h"

// The method that produced a captured page's text. Written and read as its raw value; the case
// name ("browserScript") is not a raw value and reads as no kind.
class CaptureKind : public RawValueEnum<CaptureKind> {
public:
    enum Value { browserScript, accessibility, ocr, document };
    static constexpr const char* rawValues[] = {"browser-script", "accessibility", "ocr", "document"};

    constexpr CaptureKind(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The method's name as notes and debug views show it, in the interface language.
    QString displayName() const;
};
