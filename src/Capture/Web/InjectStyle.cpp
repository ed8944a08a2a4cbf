/*
 * Finds a style's settings label by its index, translating on each call so that a changed
 * interface language takes effect.
 */
#include "Capture/Web/InjectStyle.h"

#include "Util/Localization.h"

QString InjectStyle::displayName() const
{
    static constexpr const char* names[] = {
        LN("Contrast below paragraph"),
        LN("In-situ replacement (without changing the layout, recommended)"),
        LN("Inline append"),
        LN("Hover display"),
        LN("Fuzzy learning (mouse over to display translation)"),
    };
    // Catches a style added without a label; the order must still be matched by hand.
    static_assert(std::size(names) == std::size(rawValues));
    return L(names[index()]);
}
