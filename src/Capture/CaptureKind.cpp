/*
 * Looks up a capture kind's translated label by index, so the labels must keep the enum's order;
 * the assert checks only their number.
 */
#include "Capture/CaptureKind.h"

#include "Util/Localization.h"

QString CaptureKind::displayName() const
{
    static constexpr const char* names[] = {
        LN("Browser script"),
        LN("Accessibility (AX)"),
        LN("Screen OCR"),
        LN("Original document"),
    };
    static_assert(std::size(names) == std::size(rawValues));
    return L(names[index()]);
}
