/*
 * Turns the edge's index into a translated label, so the labels must follow rawValues' order.
 */
#include "App/Capsule/CapsuleDockEdge.h"

#include "Util/Localization.h"

QString CapsuleDockEdge::displayName() const
{
    static constexpr const char* names[] = {
        LN("Right side of screen"),
        LN("Left side of screen"),
    };
    static_assert(std::size(names) == std::size(rawValues));
    return L(names[index()]);
}
