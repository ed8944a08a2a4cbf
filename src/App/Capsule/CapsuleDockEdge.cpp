#include "App/Capsule/CapsuleDockEdge.h"

#include "Util/Localization.h"

QString CapsuleDockEdge::displayName() const
{
    static constexpr const char* names[] = {
        LN("right side of screen"),
        LN("left side of screen"),
    };
    static_assert(std::size(names) == std::size(rawValues));
    return L(names[index()]);
}
