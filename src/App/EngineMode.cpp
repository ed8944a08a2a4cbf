/*
 * Supplies the engine picker texts, each method looking up its own table by the mode's index and
 * translating the entry on every call.
 */
#include "App/EngineMode.h"

#include "Util/Localization.h"

QString EngineMode::displayName() const
{
    static constexpr const char* names[] = {
        LN("Veltora Cloud (Zero Setup)"),
        LN("Custom Model (BYOK)"),
    };
    // The tables follow the order of rawValues: 0 is managedCloud, 1 is customBYOK. The assertion
    // catches a missing text, but not two texts in the wrong order.
    static_assert(std::size(names) == std::size(rawValues));
    return L(names[index()]);
}

QString EngineMode::shortName() const
{
    static constexpr const char* names[] = {
        LN("Veltora Cloud"),
        LN("Custom Model"),
    };
    static_assert(std::size(names) == std::size(rawValues));
    return L(names[index()]);
}

QString EngineMode::subtitle() const
{
    static constexpr const char* texts[] = {
        LN("Managed cloud translation with automatic model routing. No API key or endpoint setup required."),
        LN("Connect your own OpenAI-compatible endpoint, DeepL, or local Ollama/LM Studio instance."),
    };
    static_assert(std::size(texts) == std::size(rawValues));
    return L(texts[index()]);
}
