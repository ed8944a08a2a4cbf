#pragma once

#include "Translate/Dictionary/DictionaryEntry.h"
#include "Translate/TargetLanguage.h"
#include "Util/Async/RequestContext.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
struct ProviderConfig;

// Dictionary entries for a single word or short phrase: from the configured chat endpoint, asked
// for one strict JSON object and read tolerantly, or from the machine's dictionaries
// (Platform::SystemDictionary) when no endpoint is usable or its answer fails. Stateless.
class DictionaryLookup {
public:
    static constexpr int maxCandidateLength = 40; // user-perceived characters, after trimming
    static constexpr int maxLatinWords = 2;
    static constexpr int maxIdeographs = 4;
    static constexpr double temperature = 0.1;
    static constexpr double requestTimeoutSeconds = 30;
    static constexpr int maxSystemMeanings = 3;

    // Whether a selection is worth a dictionary lookup: one or two ASCII words (letters,
    // apostrophes, hyphens) or one word of one to four CJK ideographs; no sentence punctuation,
    // no line break, no address.
    static bool isLookupCandidate(const QString& text);

    // The entry for `word`, explained in `target`. Fails with CaptureError::providerUnavailable
    // when the word is blank or no source has an entry, and with CancellationError when the
    // context is cancelled; any failure of the chat endpoint falls back to the system dictionary.
    static QCoro::Task<DictionaryEntry> lookup(QString word, TargetLanguage target, ProviderConfig config,
                                               QNetworkAccessManager* session, RequestContext context);

    // The entry in a chat reply: code fences and text around the JSON object are ignored.
    // Throws JSONReadError when the object cannot be decoded, TranslateError::badResponse when it
    // has no usable meaning.
    static DictionaryEntry parseJSON(const QString& text, const QString& fallbackWord);

    // The system dictionary's definition text of the whole word, trimmed; nothing when it has none.
    static std::optional<QString> systemDefinition(const QString& word);

    // The chat endpoint's address when the dictionary may ask it: not local-only, configured, a
    // valid address and a model.
    static std::optional<QUrl> chatURL(const ProviderConfig& config);

    // The fixed instructions, naming the language to explain in.
    static QString systemPrompt(const TargetLanguage& target);

private:
    static QCoro::Task<DictionaryEntry> lookupWithLLM(QString word, TargetLanguage target, ProviderConfig config,
                                                      QUrl url, QPointer<QNetworkAccessManager> session,
                                                      RequestContext context);
};
