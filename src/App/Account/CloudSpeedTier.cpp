/*
 * Looks up the tier's label and description by its index and translates them at each call.
 */
#include "App/Account/CloudSpeedTier.h"

#include "Util/Localization.h"

QString CloudSpeedTier::displayName() const
{
    static constexpr const char* names[] = {
        LN("Fast"),
        LN("Accurate"),
    };
    // Stops the build when a tier is added to rawValues without a label here; the order must match
    // too.
    static_assert(std::size(names) == std::size(rawValues));
    return L(names[index()]);
}

QString CloudSpeedTier::detail() const
{
    static constexpr const char* texts[] = {
        LN("Low-latency routing ideal for word selection, hover lookup, and live bilingual web pages."),
        LN("Higher-accuracy and multimodal routing ideal for documents, polishing, and screenshots."),
    };
    static_assert(std::size(texts) == std::size(rawValues));
    return L(texts[index()]);
}
