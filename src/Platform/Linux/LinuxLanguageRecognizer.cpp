#include "Platform/LanguageRecognizer.h"

#include <cstdio> // compact_lang_det.h uses FILE without including it
#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>

#include <algorithm>
#include <climits>

namespace {

#include "Platform/Linux/HanScriptVariants.inc"

bool isChinese(const QString& code)
{
    return code == QLatin1String("zh-Hans") || code == QLatin1String("zh-Hant");
}

// CLD2 weighs the whole text when it picks the Chinese script, and the Latin words around Han
// characters tip it either way (an English command line with a Simplified Chinese note comes out
// traditional). Only the Han characters tell: traditional when some are written in the
// traditional script only and they are at least as many as those written in the simplified
// script only. A text whose characters both scripts share reads as simplified.
QString chineseScript(const QString& text)
{
    int traditional = 0;
    int simplified = 0;
    for (const char32_t c : text.toUcs4()) {
        if (std::binary_search(std::begin(traditionalOnlyHan), std::end(traditionalOnlyHan), c))
            ++traditional;
        if (std::binary_search(std::begin(simplifiedOnlyHan), std::end(simplifiedOnlyHan), c))
            ++simplified;
    }
    return traditional > 0 && traditional >= simplified ? QStringLiteral("zh-Hant") : QStringLiteral("zh-Hans");
}

} // namespace

namespace Platform {

QString LinuxLanguageRecognizer::normalizeCode(const QString& cld2Code)
{
    // CLD2 still uses a few withdrawn ISO 639 codes.
    if (cld2Code.isEmpty() || cld2Code == QLatin1String("un") || cld2Code == QLatin1String("xxx"))
        return QString();
    if (cld2Code == QLatin1String("zh"))
        return QStringLiteral("zh-Hans");
    if (cld2Code == QLatin1String("iw"))
        return QStringLiteral("he");
    if (cld2Code == QLatin1String("jw"))
        return QStringLiteral("jv");
    return cld2Code;
}

QList<LanguageRecognizer::Hypothesis> LinuxLanguageRecognizer::languageHypotheses(const QString& text,
                                                                                  int maximum) const
{
    QList<Hypothesis> hypotheses;
    const QByteArray utf8 = text.toUtf8();
    if (maximum <= 0 || utf8.isEmpty())
        return hypotheses;

    const CLD2::CLDHints hints{nullptr, nullptr, CLD2::UNKNOWN_ENCODING, CLD2::UNKNOWN_LANGUAGE};
    CLD2::Language languages[3];
    int percents[3] = {0, 0, 0};
    double scores[3];
    int textBytes = 0;
    bool reliable = false;
    int validPrefixBytes = 0;
    // Best effort: a selection is often a word or two, and a guess is more useful than none; the
    // caller's threshold decides what is good enough.
    CLD2::ExtDetectLanguageSummaryCheckUTF8(utf8.constData(), int(std::min<qsizetype>(utf8.size(), INT_MAX)),
                                            true, &hints, CLD2::kCLDFlagBestEffort, languages, percents, scores,
                                            nullptr, &textBytes, &reliable, &validPrefixBytes);
    // Both Chinese scripts CLD2 names are one language whose script the Han characters decide.
    qsizetype chinese = -1;
    for (int i = 0; i < 3; ++i) {
        const QString code = normalizeCode(QString::fromLatin1(CLD2::LanguageCode(languages[i])));
        if (code.isEmpty() || percents[i] <= 0)
            continue;
        if (isChinese(code)) {
            if (chinese >= 0) {
                hypotheses[chinese].probability += percents[i] / 100.0;
                continue;
            }
            chinese = hypotheses.size();
        }
        hypotheses.append({code, percents[i] / 100.0});
    }
    if (chinese >= 0)
        hypotheses[chinese].language = chineseScript(text);
    std::stable_sort(hypotheses.begin(), hypotheses.end(),
                     [](const Hypothesis& a, const Hypothesis& b) { return a.probability > b.probability; });
    if (hypotheses.size() > maximum)
        hypotheses.resize(maximum);
    return hypotheses;
}

} // namespace Platform
