#include "Capture/CapturePreference.h"

#include "Util/Localization.h"

QString CapturePreference::displayName() const
{
    static constexpr const char* names[] = {
        LN("Automatic (recommended)"),
        LN("Prioritize browser scripts"),
        LN("Prioritize accessibility"),
        LN("Always OCR"),
    };
    static_assert(std::size(names) == std::size(rawValues));
    return L(names[index()]);
}

QString CapturePreference::shortName() const
{
    switch (Value(*this)) {
    case auto_:
        return L("Automatic");
    case browserScript:
        return L("Browser script");
    case accessibility:
        return L("Accessibility");
    case ocr:
        // The same abbreviation in every interface language.
        return QStringLiteral("OCR");
    }
    // Only a value outside the four cases gets here, and it has no raw value to show either.
    return QString();
}
