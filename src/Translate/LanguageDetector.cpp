/*
 * Turns loose language codes into catalogue entries. Batch text goes through a bounded sample and
 * the platform recogniser, and the winning code then goes to match; a page's lang value takes its
 * own path in fromHTMLLang. Both mappings lower-case the input, try special families and exact
 * codes, and end with the primary subtag.
 */
#include "Translate/LanguageDetector.h"

#include "Platform/LanguageRecognizer.h"
#include "Platform/Services.h"
#include "Util/Text/Graphemes.h"

#include <functional>

namespace {

// Catalogue codes are lower-cased before the test ("zh-Hans" is seen as "zh-hans"), so a predicate
// must compare against lower-case text. The first match in catalogue order wins.
std::optional<TargetLanguage> catalogueEntryWhere(const std::function<bool(const QString&)>& lowerCodeMatches)
{
    for (const TargetLanguage& language : TargetLanguage::catalog()) {
        if (lowerCodeMatches(language.code.toLower()))
            return language;
    }
    return std::nullopt;
}

// The part before the first "-", skipping empty parts ("-fr" gives "fr").
QString primarySubtag(const QString& lowerCode)
{
    const QStringList parts = lowerCode.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.first();
}

} // namespace

std::optional<TargetLanguage> LanguageDetector::detect(const QStringList& texts)
{
    const QString sample = Graphemes::prefix(texts.mid(0, maxSampleTexts).join(QLatin1Char('\n')), maxSampleChars);
    if (sample.isEmpty())
        return std::nullopt;
    const auto recognizer = Platform::Services::shared<Platform::LanguageRecognizer>();
    if (!recognizer)
        return std::nullopt;

    const QList<Platform::LanguageRecognizer::Hypothesis> hypotheses =
        recognizer->languageHypotheses(sample, maxHypotheses);
    if (hypotheses.isEmpty())
        return std::nullopt;
    // Of equal probabilities the first one named wins.
    const Platform::LanguageRecognizer::Hypothesis* best = &hypotheses.first();
    // The list is not assumed to be sorted: 0.2, 0.6, 0.1 picks the second.
    for (const auto& hypothesis : hypotheses) {
        if (hypothesis.probability > best->probability)
            best = &hypothesis;
    }
    // Written as a negated "greater than" so that exactly 0.35 is refused, and NaN too.
    if (!(best->probability > acceptanceThreshold))
        return std::nullopt;
    return match(best->language);
}

std::optional<TargetLanguage> LanguageDetector::match(const QString& recognizerLanguage)
{
    const QString code = recognizerLanguage.toLower();
    if (auto exact = catalogueEntryWhere([&](const QString& c) { return c == code; }))
        return exact;
    // Plain "zh" has no exact entry and becomes "zh-Hans"; "zh-hant-tw" becomes "zh-Hant".
    if (code.startsWith(QLatin1String("zh")))
        return TargetLanguage::find(code.contains(QLatin1String("hant")) ? QStringLiteral("zh-Hant")
                                                                          : QStringLiteral("zh-Hans"));
    if (code.startsWith(QLatin1String("en")))
        return TargetLanguage::find(QStringLiteral("en"));
    if (code.startsWith(QLatin1String("pt")))
        return TargetLanguage::find(QStringLiteral("pt-BR"));
    const QString primary = primarySubtag(code);
    // Every string starts with an empty prefix, so without this check a code such as "-" would
    // match the first catalogue entry.
    if (primary.isEmpty())
        return std::nullopt;
    return catalogueEntryWhere([&](const QString& c) { return c.startsWith(primary); });
}

std::optional<TargetLanguage> LanguageDetector::fromHTMLLang(const std::optional<QString>& lang)
{
    if (!lang || lang->isEmpty())
        return std::nullopt;
    // Not trimmed: a page that declares " en" declares nothing we know.
    const QString value = lang->toLower();
    // Regions imply the script here: "zh-TW" gives "zh-Hant", while "zh-CN" and bare "zh" give
    // "zh-Hans".
    if (value.startsWith(QLatin1String("zh"))) {
        for (const char* traditional : {"hant", "tw", "hk", "mo"}) {
            if (value.contains(QLatin1String(traditional)))
                return TargetLanguage::find(QStringLiteral("zh-Hant"));
        }
        return TargetLanguage::find(QStringLiteral("zh-Hans"));
    }
    if (auto exact = catalogueEntryWhere([&](const QString& c) { return c == value; }))
        return exact;
    const QString primary = primarySubtag(value);
    if (primary.isEmpty())
        return std::nullopt;
    // Equality, not a prefix: "en-US" gives "en", but "pt-PT" gives nothing because the catalogue
    // has only "pt-BR".
    return catalogueEntryWhere([&](const QString& c) { return c == primary; });
}
