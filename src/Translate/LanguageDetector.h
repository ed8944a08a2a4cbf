#pragma once

#include "Translate/TargetLanguage.h"

#include <QString>
#include <QStringList>

#include <optional>

// Names the source language of a batch, or of a web page from its declared lang attribute, as a
// catalogue language. Every failure is simply no result; callers decide what to do without one.
// Safe to call from any thread.
class LanguageDetector {
public:
    static constexpr int maxSampleTexts = 40;
    static constexpr int maxSampleChars = 4000; // user-perceived characters, line feeds included
    static constexpr int maxHypotheses = 4;
    static constexpr double acceptanceThreshold = 0.35; // the best guess must be strictly above

    // Asks the platform's language recogniser about the first texts of the batch.
    static std::optional<TargetLanguage> detect(const QStringList& texts);
    // The catalogue language for a recogniser's language code ("zh-hant", "pt", "en-GB").
    static std::optional<TargetLanguage> match(const QString& recognizerLanguage);
    // The catalogue language for a page's lang value ("en-US", "zh-TW"); stricter than match:
    // the language part must equal a catalogue code.
    static std::optional<TargetLanguage> fromHTMLLang(const std::optional<QString>& lang);
};
