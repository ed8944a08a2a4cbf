#pragma once

#include <QList>
#include <QString>

namespace Platform {

// Tells which language a text is written in. Codes are BCP 47-style ("en", "fr", "pt") with the
// script for Chinese ("zh-Hans", "zh-Hant"). Implementations are stateless and safe to call from
// any thread.
class LanguageRecognizer {
public:
    struct Hypothesis {
        QString language;
        double probability = 0; // 0...1

        bool operator==(const Hypothesis&) const = default;
    };

    virtual ~LanguageRecognizer() = default;

    // At most `maximum` hypotheses, most likely first; empty when the text gives no evidence.
    virtual QList<Hypothesis> languageHypotheses(const QString& text, int maximum) const = 0;
};

// CLD2. It names at most three languages, each with the share of the text written in it, which
// serves as the probability.
class LinuxLanguageRecognizer final : public LanguageRecognizer {
public:
    QList<Hypothesis> languageHypotheses(const QString& text, int maximum) const override;

    // CLD2's code for a language in the form the rest of the application uses ("zh" is the
    // simplified script, "iw" is Hebrew); empty for "unknown".
    static QString normalizeCode(const QString& cld2Code);
};

} // namespace Platform
