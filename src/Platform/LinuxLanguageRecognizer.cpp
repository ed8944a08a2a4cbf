#include "Platform/LanguageRecognizer.h"

#include <cstdio> // compact_lang_det.h uses FILE without including it
#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>

#include <algorithm>
#include <climits>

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
    for (int i = 0; i < 3 && hypotheses.size() < maximum; ++i) {
        const QString code = normalizeCode(QString::fromLatin1(CLD2::LanguageCode(languages[i])));
        if (code.isEmpty() || percents[i] <= 0)
            continue;
        hypotheses.append({code, percents[i] / 100.0});
    }
    return hypotheses;
}

} // namespace Platform
