/*
 * Looks up a style's translated label in a table that must follow the order of rawValues.
 */
#include "Translate/Engines/LLMStyle.h"

#include "Util/Localization.h"

QString LLMStyle::displayName() const
{
    static constexpr const char* names[] = {
        LN("Faithful translation"),
        LN("Natural and smooth"),
        LN("Academic/Technical"),
    };
    static_assert(std::size(names) == std::size(rawValues));
    return L(names[index()]);
}
