/*
 * Gives each tone its translated label and filters the tones by writing language.
 */
#include "Translate/Tone.h"

#include "Util/Localization.h"

QString Tone::title() const
{
    static constexpr const char* titles[] = {
        LN("Natural"),    LN("Professional"),      LN("Friendly"),         LN("Concise"),
        LN("Polite"),     LN("Japanese business"), LN("Customer support"),
    };
    // Titles are picked by enum index; this catches a missing title, not two in the wrong order.
    static_assert(std::size(titles) == std::size(rawValues));
    return L(titles[index()]);
}

QList<Tone> Tone::available(const TargetLanguage& target)
{
    QList<Tone> tones = allCases();
    if (target.code != QLatin1String("ja"))
        tones.removeAll(Tone(japaneseBusiness));
    return tones;
}
