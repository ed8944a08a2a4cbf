/*
 * Picks the style's label by its index, so the labels must follow rawValues' order.
 */
#include "App/Capsule/CapsuleStyle.h"

#include "Util/Localization.h"

QString CapsuleStyle::displayName() const
{
    static constexpr const char* names[] = {
        LN("Alien pet"),
        LN("Minimalist capsule"),
    };
    static_assert(std::size(names) == std::size(rawValues));
    return L(names[index()]);
}
