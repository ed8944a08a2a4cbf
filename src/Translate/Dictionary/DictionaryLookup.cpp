/*
 * Decides whether a text is worth a dictionary lookup and produces an entry for a word. lookup()
 * first asks a chat model, when the configuration yields a URL, and the reply becomes an entry
 * through parseJSON(); if that fails for a reason other than cancellation, the failure is logged
 * and the system dictionary is tried. The steps of the model path signal trouble by throwing, and
 * lookup() is where those exceptions turn into the fallback. The prompt and the parser share one
 * set of JSON keys, so they must change together.
 */
#include "Translate/Dictionary/DictionaryLookup.h"

#include "Platform/Services.h"
#include "Platform/SystemDictionary.h"
#include "Translate/CaptureError.h"
#include "Translate/Engines/ChatEndpointClient.h"
#include "Translate/Engines/CredentialHeader.h"
#include "Translate/Engines/JSONPost.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/TranslateError.h"
#include "Util/Async/CancelToken.h"
#include "Util/Async/TimeoutError.h"
#include "Util/Json/JSONReadError.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Network/NetworkError.h"
#include "Util/Text/Graphemes.h"
#include "Util/Text/LineBreaks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QRegularExpression>

namespace {

// Sentence and list punctuation, in ASCII and full-width forms. A single hit rejects the text, so
// an abbreviation such as "e.g." is no candidate either.
bool isDisqualifying(QChar c)
{
    static const QString characters = QStringLiteral(".?!\u3002\uFF1F\uFF01,;\uFF1B:");
    return characters.contains(c);
}

// Tests three ranges of the basic plane. Kana such as U+3042 and ideographs of the higher planes,
// from U+20000 on, give false.
bool isCJKIdeograph(char32_t scalar)
{
    return (scalar >= 0x3400 && scalar <= 0x4DBF) || (scalar >= 0x4E00 && scalar <= 0x9FFF)
        || (scalar >= 0xF900 && scalar <= 0xFAFF);
}

// A decoding failure of the reply's object, reported like any unreadable JSON.
[[noreturn]] void throwDecodingFailure()
{
    // The text was valid JSON with the wrong shape, so there is no parser error to pass on; one is
    // made up, with offset 0 because no position is known.
    QJsonParseError error;
    error.error = QJsonParseError::IllegalValue;
    error.offset = 0;
    throw JSONReadError(error);
}

// An optional member: absent and null are nothing; any type but the expected one fails.
std::optional<QString> optionalString(const QJsonObject& object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throwDecodingFailure();
    return value.toString();
}

// A list the model left out or set to null counts as empty, while a value of another type fails
// the reply.
QJsonArray optionalArray(const QJsonObject& object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throwDecodingFailure();
    return value.toArray();
}

QJsonObject objectElement(const QJsonValue& value)
{
    if (!value.isObject())
        throwDecodingFailure();
    return value.toObject();
}

// Strict about elements: one number or null among the strings throws instead of being skipped.
QStringList stringElements(const QJsonArray& array)
{
    QStringList list;
    for (const QJsonValue& value : array) {
        if (!value.isString())
            throwDecodingFailure();
        list.append(value.toString());
    }
    return list;
}

// Rethrows the stored exception to recover its type, so the pointer must not be null. Handlers are
// tried in order, which is why the general std::exception one comes after the specific types.
QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TranslateError& failure) {
        return failure.description();
    } catch (const NetworkError& failure) {
        return failure.description();
    } catch (const JSONReadError& failure) {
        return failure.description();
    } catch (const TimeoutError& failure) {
        return failure.description();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

CaptureError noEntries()
{
    return CaptureError::providerUnavailable(L("No dictionary entries available"));
}

} // namespace

// Accepts two shapes: up to maxLatinWords Latin words, or a single run of up to maxIdeographs
// ideographs. The tests before the word split reject texts that cannot be either. lookup() does
// not repeat this check.
bool DictionaryLookup::isLookupCandidate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || Graphemes::exceeds(trimmed, maxCandidateLength))
        return false;
    // Has to come before the word split, which treats a line break as ordinary whitespace:
    // "take\noff" would otherwise pass as two words.
    if (std::any_of(trimmed.begin(), trimmed.end(), LineBreaks::isBreak))
        return false;
    const QString lower = trimmed.toLower();
    for (const char* marker : {"http://", "https://", "www.", "@"}) {
        if (lower.contains(QLatin1String(marker)))
            return false;
    }
    if (std::any_of(trimmed.begin(), trimmed.end(), isDisqualifying))
        return false;
    QStringList words;
    QString current;
    // Runs of whitespace count as one separator, because an empty word is not stored: "take   off"
    // gives two words.
    for (QChar c : trimmed) {
        if (c.isSpace()) {
            if (!current.isEmpty())
                words.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The trimmed text does not end in whitespace, so the last word is still waiting here.
    if (!current.isEmpty())
        words.append(current);
    if (words.size() > maxLatinWords)
        return false;
    // A letter first, then letters, apostrophes or hyphens: "don't" and "well-known" match,
    // "-ing", "B2" and "café" do not.
    static const QRegularExpression latinWord(QStringLiteral("^[A-Za-z][A-Za-z'\\-]*$"));
    if (std::all_of(words.begin(), words.end(),
                    [](const QString& word) { return latinWord.match(word).hasMatch(); }))
        return true;
    // What remains may be an ideograph word, which has to stand alone; two of them with a space
    // between are refused.
    if (words.size() != 1)
        return false;
    const QString& word = words.first();
    const int length = Graphemes::count(word);
    if (length < 1 || length > maxIdeographs)
        return false;
    // Works on whole code points, so a surrogate pair is tested as one character and not as two
    // halves.
    const QList<uint> scalars = word.toUcs4();
    return std::all_of(scalars.begin(), scalars.end(), [](uint scalar) { return isCJKIdeograph(scalar); });
}

// No URL means the model is to be skipped: the configuration is local only, incomplete, names no
// model, or gives an address that cannot be built. Exceptions other than TranslateError pass
// through.
std::optional<QUrl> DictionaryLookup::chatURL(const ProviderConfig& config)
{
    if (config.localOnly || !ChatEndpointClient::isConfigured(config) || config.openAIModel.trimmed().isEmpty())
        return std::nullopt;
    try {
        return ChatEndpointClient::chatURL(config);
    } catch (const TranslateError&) {
        return std::nullopt;
    }
}

// The sample object names the keys parseJSON() reads. The limits stated at the end are requests to
// the model; the parser does not enforce them, so a sixth synonym would be kept.
QString DictionaryLookup::systemPrompt(const TargetLanguage& target)
{
    return QStringLiteral("You are a concise bilingual dictionary. Look up the given word or short phrase and explain "
                          "it in ")
        + target.displayName() + QStringLiteral(" (") + target.localName
        + QStringLiteral(").\n"
                         "Output ONLY a strict valid JSON object with no markdown fences and no extra commentary:\n"
                         "{\"word\":\"...\",\"phoneticUS\":\"/\u2026/\",\"phoneticUK\":\"/\u2026/\",\"definitions\":[{"
                         "\"partOfSpeech\":\"n.\",\"meanings\":[\"\u2026\"]}],\"phrases\":[{\"phrase\":\"\u2026\","
                         "\"meaning\":\"\u2026\"}],\"examples\":[{\"source\":\"\u2026\",\"translation\":\"\u2026\"}],"
                         "\"synonyms\":[\"\u2026\"]}\n"
                         "Keep up to 4 definitions, up to 3 common phrases, 1-2 short examples, and up to 5 synonyms. "
                         "Use empty arrays [] if none apply.");
}

// The arguments are taken by value because the coroutine can suspend, and references to a caller's
// temporaries could dangle by the time it resumes.
QCoro::Task<DictionaryEntry> DictionaryLookup::lookup(QString word, TargetLanguage target, ProviderConfig config,
                                                      QNetworkAccessManager* session, RequestContext context)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        throw noEntries();

    // Without a URL or a network session the model is skipped silently, with no log line.
    if (const std::optional<QUrl> url = chatURL(config); url && session) {
        std::exception_ptr failure;
        try {
            // The await has to happen inside the try block; returning the task itself would let
            // its exceptions escape the handlers below.
            co_return co_await lookupWithLLM(trimmed, target, config, *url, QPointer<QNetworkAccessManager>(session),
                                             context);
        } catch (const CancellationError&) {
            // A cancelled request must end here; the general handler would take it for a model
            // failure and go on to the system dictionary.
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        Log::warn(QStringLiteral("Dictionary LLM lookup failed, falling back to system dictionary: ")
                  + describe(failure));
    }

    if (const std::optional<QString> definition = systemDefinition(trimmed)) {
        QString text = *definition;
        // Turns inline separators into line breaks so that the loop below splits on both: "run |
        // move fast" becomes the two meanings "run" and "move fast". A bar without spaces around
        // it stays.
        text.replace(QStringLiteral(" | "), QStringLiteral("\n"));
        QStringList meanings;
        QString line;
        // Blank lines are dropped, and so are lines past maxSystemMeanings. The buffer is cleared
        // in either case, or a dropped line would run into the next one.
        auto finishLine = [&] {
            const QString kept = line.trimmed();
            if (!kept.isEmpty() && meanings.size() < maxSystemMeanings)
                meanings.append(kept);
            line.clear();
        };
        for (QChar c : text) {
            if (LineBreaks::isBreak(c))
                finishLine();
            else
                line += c;
        }
        // Text after the last break has not been stored yet.
        finishLine();
        if (!meanings.isEmpty()) {
            DictionaryEntry entry;
            entry.word = trimmed;
            // The system text is not split by part of speech, so its lines share one definition
            // under a general label.
            entry.definitions.append({L("Dictionary"), meanings});
            entry.sourceLabel = L("System dictionary");
            co_return entry;
        }
    }
    // Also reached after a model failure, so the caller sees this error while the model's own is
    // found in the log.
    throw noEntries();
}

// Nothing stands for a blank word, no dictionary service, no definition or a blank definition, so
// a returned text is never empty.
std::optional<QString> DictionaryLookup::systemDefinition(const QString& word)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const Platform::SystemDictionary* dictionary = Platform::Services::get<Platform::SystemDictionary>();
    if (!dictionary)
        return std::nullopt;
    const std::optional<QString> definition = dictionary->definition(trimmed);
    if (!definition)
        return std::nullopt;
    const QString text = definition->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The session is a QPointer, which turns null if the manager is destroyed while the task is
// suspended. That is why it is tested before both sends.
QCoro::Task<DictionaryEntry> DictionaryLookup::lookupWithLLM(QString word, TargetLanguage target,
                                                             ProviderConfig config, QUrl url,
                                                             QPointer<QNetworkAccessManager> session,
                                                             RequestContext context)
{
    QJsonObject body;
    body.insert(QStringLiteral("model"), config.openAIModel);
    body.insert(QStringLiteral("temperature"), temperature);
    body.insert(QStringLiteral("messages"),
                QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                                       {QStringLiteral("content"), systemPrompt(target)}},
                           QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                       {QStringLiteral("content"), word}}});
    // Sent on request only; the retry below looks for this key in the body to know whether there
    // is anything to remove.
    if (config.llmDisableThinking)
        body.insert(QStringLiteral("thinking"), QJsonObject{{QStringLiteral("type"), QStringLiteral("disabled")}});

    QNetworkRequest request = JSONPost::makeRequest(url, requestTimeoutSeconds);
    // With an empty key no authorization header is set, which suits a server that asks for none.
    if (!config.openAIKey.isEmpty())
        CredentialHeader::authorize(request, "Bearer ", config.openAIKey, QStringLiteral("LLM API Key"));

    context.throwIfCancelled();
    // A vanished session is reported as a cancellation, which lookup() passes on without trying
    // the system dictionary.
    if (!session)
        throw CancellationError();
    JSONPost::Reply reply =
        co_await JSONPost::send(session, request, QJsonDocument(body).toJson(QJsonDocument::Compact), context);
    if (!reply.isHTTP)
        throw TranslateError::badResponse(L("Non-HTTP response"));
    // Some servers refuse the switch that turns thinking off; ask once more without it.
    if (reply.status == 400 && body.contains(QLatin1String("thinking"))
        && ChatEndpointClient::strictUtf8(reply.body).contains(QLatin1String("thinking"), Qt::CaseInsensitive)) {
        // Reached when the key was sent, the status is 400 and the error text mentions it. Any
        // other 400 goes straight to the status check below.
        body.remove(QLatin1String("thinking"));
        // Both conditions may have changed while the first request was awaited, so they are tested
        // again.
        context.throwIfCancelled();
        if (!session)
            throw CancellationError();
        reply = co_await JSONPost::send(session, request, QJsonDocument(body).toJson(QJsonDocument::Compact), context);
        if (!reply.isHTTP)
            throw TranslateError::badResponse(L("Non-HTTP response"));
    }
    // Judges the first reply or the one from the retry; a second refusal is final. Redirect
    // statuses count as errors too.
    if (reply.status < 200 || reply.status > 299)
        throw TranslateError::http(reply.status, ChatEndpointClient::strictUtf8(reply.body));

    // Two layers of JSON: this parse opens the server's envelope, and the message inside it is a
    // string that parseJSON() parses again.
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw JSONReadError(parseError);
    const std::optional<QString> content = ChatEndpointClient::messageContent(document.object());
    if (!content)
        throw TranslateError::badResponse(L("The content returned by the dictionary cannot be parsed"));
    co_return parseJSON(*content, word);
}

// Cuts the JSON object out of the model's text, decodes it strictly by type, then drops blank
// values. fallbackWord, the word that was asked for, is used when the reply names none.
DictionaryEntry DictionaryLookup::parseJSON(const QString& text, const QString& fallbackWord)
{
    QString json = text.trimmed();
    const QString fence = QStringLiteral("```");
    if (json.startsWith(fence)) {
        QStringList lines = json.split(QLatin1Char('\n'));
        // Drops the opening fence line with any language tag, then everything from the last fence
        // on. A fenced reply on a single line is left to the brace search below.
        if (lines.size() >= 2) {
            lines.removeFirst();
            json = lines.join(QLatin1Char('\n'));
            const qsizetype closing = json.lastIndexOf(fence);
            if (closing >= 0)
                json.truncate(closing);
        }
    }
    // Keeps what lies between the first "{" and the last "}", so prose around the object goes:
    // 'Here: {"word":"a"} Done' becomes '{"word":"a"}'. Without braces the text stays as it is and
    // is left to the JSON parser.
    const qsizetype open = json.indexOf(QLatin1Char('{'));
    const qsizetype close = json.lastIndexOf(QLatin1Char('}'));
    if (open >= 0 && close >= open)
        json = json.mid(open, close - open + 1);

    // Must precede toUtf8(), which would quietly replace a lone surrogate instead of failing.
    if (!json.isValidUtf16())
        throw TranslateError::badResponse(L("Dictionary JSON encoding is invalid"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw JSONReadError(parseError);
    // Valid JSON can still be something else, such as "[]", which has no braces to cut at.
    if (!document.isObject())
        throwDecodingFailure();
    const QJsonObject raw = document.object();

    // Decode every member first: a member of the wrong type fails the whole reply.
    const std::optional<QString> word = optionalString(raw, QLatin1String("word"));
    const std::optional<QString> phoneticUS = optionalString(raw, QLatin1String("phoneticUS"));
    const std::optional<QString> phoneticUK = optionalString(raw, QLatin1String("phoneticUK"));
    // Holds the values as they arrived; trimming and dropping come after the whole reply has been
    // decoded.
    struct RawDefinition {
        QString partOfSpeech;
        QStringList meanings;
    };
    QList<RawDefinition> rawDefinitions;
    for (const QJsonValue& value : optionalArray(raw, QLatin1String("definitions"))) {
        const QJsonObject definition = objectElement(value);
        rawDefinitions.append({optionalString(definition, QLatin1String("partOfSpeech")).value_or(QString()),
                               stringElements(optionalArray(definition, QLatin1String("meanings")))});
    }
    QList<QPair<QString, QString>> rawPhrases;
    for (const QJsonValue& value : optionalArray(raw, QLatin1String("phrases"))) {
        const QJsonObject phrase = objectElement(value);
        rawPhrases.append({optionalString(phrase, QLatin1String("phrase")).value_or(QString()),
                           optionalString(phrase, QLatin1String("meaning")).value_or(QString())});
    }
    QList<QPair<QString, QString>> rawExamples;
    for (const QJsonValue& value : optionalArray(raw, QLatin1String("examples"))) {
        const QJsonObject example = objectElement(value);
        rawExamples.append({optionalString(example, QLatin1String("source")).value_or(QString()),
                            optionalString(example, QLatin1String("translation")).value_or(QString())});
    }
    const QStringList rawSynonyms = stringElements(optionalArray(raw, QLatin1String("synonyms")));

    DictionaryEntry entry;
    // A definition left without meanings is skipped: ["", " run "] keeps "run", while [" "] drops
    // the definition.
    for (const RawDefinition& definition : rawDefinitions) {
        QStringList meanings;
        for (const QString& meaning : definition.meanings) {
            if (!meaning.trimmed().isEmpty())
                meanings.append(meaning.trimmed());
        }
        if (meanings.isEmpty())
            continue;
        const QString partOfSpeech = definition.partOfSpeech.trimmed();
        entry.definitions.append({partOfSpeech.isEmpty() ? L("Definition") : partOfSpeech, meanings});
    }
    // Meanings are the one thing an entry cannot do without. Throwing here makes lookup() turn to
    // the system dictionary, where an empty card would otherwise be the result.
    if (entry.definitions.isEmpty())
        throw TranslateError::badResponse(L("Dictionary entry lacks a valid meaning"));
    // Both halves are needed; a phrase without its meaning is left out without failing the reply.
    for (const auto& [phrase, meaning] : rawPhrases) {
        if (!phrase.trimmed().isEmpty() && !meaning.trimmed().isEmpty())
            entry.phrases.append({phrase.trimmed(), meaning.trimmed()});
    }
    for (const auto& [source, translation] : rawExamples) {
        if (!source.trimmed().isEmpty() && !translation.trimmed().isEmpty())
            entry.examples.append({source.trimmed(), translation.trimmed()});
    }
    for (const QString& synonym : rawSynonyms) {
        if (!synonym.trimmed().isEmpty())
            entry.synonyms.append(synonym.trimmed());
    }
    const QString headword = word.value_or(QString()).trimmed();
    entry.word = headword.isEmpty() ? fallbackWord : headword;
    // A blank pronunciation stays unset instead of becoming an empty string, so toJson() leaves
    // its key out.
    for (auto [value, field] : {qMakePair(phoneticUS, &entry.phoneticUS), qMakePair(phoneticUK, &entry.phoneticUK)}) {
        const QString phonetic = value.value_or(QString()).trimmed();
        if (!phonetic.isEmpty())
            *field = phonetic;
    }
    entry.sourceLabel = L("AI dictionary");
    return entry;
}
