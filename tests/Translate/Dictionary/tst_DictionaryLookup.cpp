/*
 * Runs dictionary lookups against a loopback HTTP server that plays the chat endpoint and a fake
 * that stands in for the operating system's dictionary. Both are rebuilt before each test and each
 * table row, so request lists and asked words start empty. A test queues the server's replies
 * first, then starts a lookup, and outcomeOf awaits it and folds entry, error or cancellation into
 * one string that a table cell can hold. The expected results rest on one sample entry, kept both
 * as a raw reply and as the parsed value. Candidate check, reply parser and JSON round trip are
 * called directly, without any request.
 */
#include "support/AwaitTask.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"

#include "Platform/Fakes/FakeSystemDictionary.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Translate/Dictionary/DictionaryLookup.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/TranslateError.h"
#include "Util/Json/JSONReadError.h"
#include "Util/Localization.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTest>

// Lets a whole entry be a column type in the data tables. The macro has to stand at global scope,
// ahead of the first addColumn that names the type.
Q_DECLARE_METATYPE(DictionaryEntry)

namespace {

// A model reply wrapped in a Markdown fence. The opening fence with its line break is 8 characters
// and the closing one with its line break is 4; parseReplies_data cuts by these numbers, so
// changing the fence means changing them too.
const QString fencedEphemeral = QStringLiteral(
    "```json\n"
    "{\"word\":\"ephemeral\",\"phoneticUS\":\"/\u026a\u02c8fem.\u0259r.\u0259l/\",\"definitions\":[{\"partOfSpeech\":"
    "\"adj.\",\"meanings\":[\"\u77ed\u6682\u7684\",\"\u8f6c\u77ac\u5373\u901d\u7684\"]}],\"phrases\":[{\"phrase\":"
    "\"ephemeral art\",\"meaning\":\"\u77ed\u6682\u827a\u672f\"}],\"examples\":[{\"source\":\"Fame is ephemeral.\","
    "\"translation\":\"\u540d\u58f0\u662f\u77ed\u6682\u7684\u3002\"}],\"synonyms\":[\"transient\",\"fleeting\"]}\n"
    "```");

// The value that parsing fencedEphemeral must give, so the two have to be edited together. The UK
// phonetic is left unset because the reply has none.
DictionaryEntry ephemeralEntry()
{
    DictionaryEntry entry;
    entry.word = QStringLiteral("ephemeral");
    entry.phoneticUS = QStringLiteral("/\u026a\u02c8fem.\u0259r.\u0259l/");
    entry.definitions = {{QStringLiteral("adj."), {QStringLiteral("\u77ed\u6682\u7684"),
                                                    QStringLiteral("\u8f6c\u77ac\u5373\u901d\u7684")}}};
    entry.phrases = {{QStringLiteral("ephemeral art"), QStringLiteral("\u77ed\u6682\u827a\u672f")}};
    entry.examples = {{QStringLiteral("Fame is ephemeral."), QStringLiteral("\u540d\u58f0\u662f\u77ed\u6682\u7684\u3002")}};
    entry.synonyms = {QStringLiteral("transient"), QStringLiteral("fleeting")};
    // The label is not part of the reply: the parser adds it, and outcomeOf uses it to tell which
    // source answered.
    entry.sourceLabel = QStringLiteral("AI dictionary");
    return entry;
}

// Wraps the text as choices[0].message.content. The dictionary JSON therefore travels as a string
// inside the outer JSON and is parsed a second time by the lookup.
LoopbackHttpServer::Response chatReply(const QString& content)
{
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                              {QStringLiteral("content"), content}};
    return LoopbackHttpServer::Response::json(
        {{QStringLiteral("choices"), QJsonArray{QJsonObject{{QStringLiteral("message"), message}}}}});
}

// The entry, or the message of the error that ended the lookup.
QString outcomeOf(QCoro::Task<DictionaryEntry> task, DictionaryEntry* entry = nullptr)
{
    // Exceptions other than the two kinds handled here pass through to the calling test.
    try {
        const DictionaryEntry result = TestSupport::awaitTask(task);
        if (entry)
            *entry = result;
        // Shows the first definition alone, for example "System dictionary: ephemeral|adj.|lasting
        // a very short time". first() needs a non-empty list, so a lookup that finds no meaning
        // has to end in an error instead of an empty entry.
        return result.sourceLabel + QStringLiteral(": ") + result.definitions.first().meanings.join(QLatin1Char('|'));
    } catch (const CaptureError& error) {
        return error.description();
    } catch (const CancellationError&) {
        // Kept as a fixed word apart from the error texts, so a test can tell a cancelled lookup
        // from a failed one.
        return QStringLiteral("cancelled");
    }
}

} // namespace

// Holds the server and the fake dictionary that the slots share. The network session alone lives
// through the whole run; init replaces the other two.
class TestDictionaryLookup : public QObject {
    Q_OBJECT

    QNetworkAccessManager m_session;
    std::unique_ptr<LoopbackHttpServer> m_server;
    // Shared, because the same object is installed as the service and also kept here, where tests
    // read which words it was asked for.
    std::shared_ptr<Platform::FakeSystemDictionary> m_system;

    // A complete configuration for the loopback server. Tests start from it and spoil one field at
    // a time, so a changed outcome can be put down to that field.
    ProviderConfig chat(const QString& path = QStringLiteral("/v1")) const
    {
        ProviderConfig config;
        config.openAIBaseURL = m_server->url(path).toString();
        config.openAIKey = QStringLiteral("sk-test");
        config.openAIModel = QStringLiteral("gpt-dict");
        // Off by default, so a request carries a "thinking" field just when a test switches this
        // on.
        config.llmDisableThinking = false;
        return config;
    }

    // Fixes the target language to French, which chatRequest expects to find in the prompt. This
    // is no coroutine itself: it hands the task on, and callers await it within the same
    // expression, while a temporary passed as word is still alive.
    QCoro::Task<DictionaryEntry> lookup(const QString& word, const ProviderConfig& config, RequestContext context = {})
    {
        return DictionaryLookup::lookup(word, *TargetLanguage::find(QStringLiteral("fr")), config, &m_session,
                                        context);
    }

private Q_SLOTS:
    void init()
    {
        // Labels and error messages are compared as English text, so the language must not depend
        // on the machine.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listen());
        m_system = std::make_shared<Platform::FakeSystemDictionary>();
        // Four parts with untidy blanks. systemDictionary expects the first three, trimmed, and
        // the fourth dropped.
        m_system->setDefinition(QStringLiteral("ephemeral"),
                                QStringLiteral("  ephemeral | adj. | lasting a very short time | n. an ephemeral plant "));
        // The service registry is global state, so cleanup has to undo this after each test.
        Platform::Services::install<Platform::SystemDictionary>(m_system);
        // thinkingRetry looks at the last logged message, which must not be left over from an
        // earlier row.
        LogCapture::clear();
    }
    // Runs after failed rows too, so the next init starts without the old server and without an
    // installed service.
    void cleanup()
    {
        m_server.reset();
        Platform::Services::uninstall<Platform::SystemDictionary>();
    }

    // Pairs of rows mark the limits: four ideographs pass and five fail, two words pass and three
    // fail, 40 characters pass and 41 fail.
    void candidates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("candidate");
        // Keeps text and verdict in the column order declared above and lets each case fit on one
        // line.
        const auto row = [](const char* name, const QString& text, bool candidate) {
            QTest::newRow(name) << text << candidate;
        };
        row("word", QStringLiteral("ephemeral"), true);
        row("phrasal verb", QStringLiteral("take off"), true);
        row("two ideographs", QStringLiteral("\u5197\u4f59"), true);
        row("four ideographs", QStringLiteral("\u4e00\u5fc3\u4e00\u610f"), true);
        row("five ideographs", QStringLiteral("\u4e00\u5fc3\u4e00\u610f\u5730"), false);
        // Two ideographs followed by one kana: short enough, but the mixture is refused.
        row("ideographs and kana", QStringLiteral("\u65e5\u672c\u3054"), false);
        row("sentence", QStringLiteral("Hello world today is great."), false);
        row("web address", QStringLiteral("www.example.com"), false);
        row("link", QStringLiteral("HTTPS://example"), false);
        row("e-mail", QStringLiteral("me@example"), false);
        row("two lines", QStringLiteral("take\noff"), false);
        // U+2028 separates lines without being "\n", and is refused just as the line break in the
        // row above.
        row("line separator", QStringLiteral("take\u2028off"), false);
        row("contraction", QStringLiteral("don't"), true);
        row("compound", QStringLiteral("mother-in-law"), true);
        // Letters outside ASCII fail here, although ideographs are accepted.
        row("accented", QStringLiteral("caf\u00e9"), false);
        row("digit", QStringLiteral("mp3"), false);
        row("leading hyphen", QStringLiteral("-ism"), false);
        row("three words", QStringLiteral("a b c"), false);
        row("comma", QStringLiteral("yes,"), false);
        row("full-width question mark", QStringLiteral("\u5197\u4f59\uff1f"), false);
        // Line breaks at the ends are trimmed before the check; the same characters between two
        // words refuse the text.
        row("blanks around", QStringLiteral("  \n ephemeral \t\n"), true);
        row("blank", QStringLiteral(" \n"), false);
        row("40 characters", QString(40, QLatin1Char('a')), true);
        row("41 characters", QString(41, QLatin1Char('a')), false);
        // 20 letters, one blank and 19 letters make 40, so the blank counts towards the limit.
        row("two words of 40", QString(20, QLatin1Char('a')) + QLatin1Char(' ') + QString(19, QLatin1Char('b')), true);
    }

    void candidates()
    {
        QFETCH(QString, text);
        QFETCH(bool, candidate);
        QCOMPARE(DictionaryLookup::isLookupCandidate(text), candidate);
    }

    // The first two rows must give the same entry, which shows that a fence or chatter around the
    // object makes no difference.
    void parseReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<DictionaryEntry>("expected");

        QTest::newRow("fenced") << fencedEphemeral << ephemeralEntry();
        // mid() skips the 8 characters of the opening fence, and the length leaves out 12, those 8
        // plus the 4 of the closing one. What remains is the bare object between two sentences.
        QTest::newRow("text around the object")
            << QStringLiteral("Sure! Here it is:\n") + fencedEphemeral.mid(8, fencedEphemeral.size() - 12)
                   + QStringLiteral("\nHope this helps!")
            << ephemeralEntry();

        // What is left of the untidy reply below. A blank part of speech becomes "Definition", and
        // lists whose items were incomplete end up empty.
        DictionaryEntry tidied;
        tidied.word = QStringLiteral("run");
        tidied.definitions = {{QStringLiteral("Definition"), {QStringLiteral("to move fast")}}};
        tidied.synonyms = {QStringLiteral("sprint")};
        tidied.sourceLabel = QStringLiteral("AI dictionary");
        // Blank and null phonetics both count as unset. The second definition goes because its one
        // meaning is blank, the phrase because its meaning is blank, and the example because it
        // has no translation. The unknown "extra" key is ignored.
        QTest::newRow("blanks dropped, fallback word")
            << QStringLiteral("{\"phoneticUS\":\"  \",\"phoneticUK\":null,\"definitions\":[{\"partOfSpeech\":\" \","
                              "\"meanings\":[\" to move fast \",\"\"]},{\"partOfSpeech\":\"n.\",\"meanings\":[\" \"]}],"
                              "\"phrases\":[{\"phrase\":\"run off\",\"meaning\":\" \"}],\"examples\":[{\"source\":"
                              "\"I run.\"}],\"synonyms\":[\" sprint \",\"\"],\"extra\":42}")
            << tidied;
    }

    void parseReplies()
    {
        QFETCH(QString, reply);
        QFETCH(DictionaryEntry, expected);
        // "run" is the fallback for a reply without a word. The fenced rows bring their own word,
        // "ephemeral", and must keep it.
        QCOMPARE(DictionaryLookup::parseJSON(reply, QStringLiteral("run")), expected);
    }

    // Separates two failures: a well-formed reply with nothing to show gets a message of its own,
    // while wrong types and plain text share the general one.
    void unusableReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        const QString unreadable = QStringLiteral("The data couldn't be read because it isn't in the correct format.");
        QTest::newRow("no meaning left")
            << QStringLiteral("{\"word\":\"x\",\"definitions\":[{\"partOfSpeech\":\"n.\",\"meanings\":[]}]}")
            << QStringLiteral("The returned content cannot be parsed: Dictionary entry lacks a valid meaning");
        // A usable meaning does not save the reply when another field has the wrong type. Blank
        // list items are dropped quietly, but text in place of a list fails the whole reply.
        QTest::newRow("synonyms as text")
            << QStringLiteral("{\"definitions\":[{\"meanings\":[\"m\"]}],\"synonyms\":\"a, b\"}") << unreadable;
        QTest::newRow("number for a word") << QStringLiteral("{\"word\":7,\"definitions\":[{\"meanings\":[\"m\"]}]}")
                                           << unreadable;
        QTest::newRow("not JSON") << QStringLiteral("I do not know that word.") << unreadable;
    }

    void unusableReplies()
    {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        // Stays empty if nothing is thrown, so a reply that parses against expectation fails the
        // comparison below.
        QString outcome;
        try {
            DictionaryLookup::parseJSON(reply, QStringLiteral("x"));
        } catch (const TranslateError& error) {
            outcome = error.description();
        } catch (const JSONReadError& error) {
            outcome = error.description();
        }
        QCOMPARE(outcome, message);
    }

    // Follows one full exchange: the parsed entry first, then the method, address, headers and
    // body that the server received.
    void chatRequest()
    {
        m_server->enqueue(chatReply(fencedEphemeral));
        ProviderConfig config = chat();
        config.llmDisableThinking = true;
        DictionaryEntry entry;
        // The blanks around the word must be gone in the message sent, which is checked further
        // down.
        QCOMPARE(outcomeOf(lookup(QStringLiteral("  ephemeral "), config), &entry),
                 QStringLiteral("AI dictionary: \u77ed\u6682\u7684|\u8f6c\u77ac\u5373\u901d\u7684"));
        QCOMPARE(entry, ephemeralEntry());

        const LoopbackHttpServer::Request& request = m_server->requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path(), QStringLiteral("/v1/chat/completions"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer sk-test"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        const QJsonObject body = request.json();
        QCOMPARE(body.value(QLatin1String("model")).toString(), QStringLiteral("gpt-dict"));
        QCOMPARE(body.value(QLatin1String("temperature")).toDouble(), 0.1);
        // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        QCOMPARE(body.value(QLatin1String("thinking")).toObject(),
                 (QJsonObject{{QStringLiteral("type"), QStringLiteral("disabled")}}));
        const QJsonArray messages = body.value(QLatin1String("messages")).toArray();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(1).toObject().value(QLatin1String("content")).toString(), QStringLiteral("ephemeral"));
        // The prompt is compared word for word, so any edit to it has to be repeated here. The
        // language name and its native form come from the "fr" target set in lookup.
        QCOMPARE(
            messages.at(0).toObject().value(QLatin1String("content")).toString(),
            QStringLiteral(
                "You are a concise bilingual dictionary. Look up the given word or short phrase and explain it in "
                "French (Fran\u00e7ais).\nOutput ONLY a strict valid JSON object with no "
                "markdown fences and no extra commentary:\n{\"word\":\"...\",\"phoneticUS\":\"/\u2026/\",\"phoneticUK\":"
                "\"/\u2026/\",\"definitions\":[{\"partOfSpeech\":\"n.\",\"meanings\":[\"\u2026\"]}],\"phrases\":[{"
                "\"phrase\":\"\u2026\",\"meaning\":\"\u2026\"}],\"examples\":[{\"source\":\"\u2026\",\"translation\":"
                "\"\u2026\"}],\"synonyms\":[\"\u2026\"]}\nKeep up to 4 definitions, up to 3 common phrases, 1-2 short "
                "examples, and up to 5 synonyms. Use empty arrays [] if none apply."));
    }

    // Address, key and thinking switch as sent.
    void requestVariants_data()
    {
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<QString>("path");
        QTest::newRow("trailing slash removed") << QStringLiteral("/v1/") << true << QStringLiteral("/v1/chat/completions");
        // "/v1//" loses its last slash and becomes "/v1/"; adding "/chat/completions" then leaves
        // a double slash in the path.
        QTest::newRow("only one slash removed") << QStringLiteral("/v1//") << true
                                                << QStringLiteral("/v1//chat/completions");
        QTest::newRow("local server without key") << QStringLiteral("/api") << false
                                                  << QStringLiteral("/api/chat/completions");
    }

    void requestVariants()
    {
        QFETCH(QString, basePath);
        QFETCH(bool, withKey);
        QFETCH(QString, path);
        m_server->enqueue(chatReply(fencedEphemeral));
        ProviderConfig config = chat(basePath);
        if (!withKey)
            config.openAIKey.clear();
        // The label shows that the server's reply was used. Without this check a silent fallback
        // to the system dictionary would go unnoticed, as it also returns an entry for this word.
        QVERIFY(outcomeOf(lookup(QStringLiteral("ephemeral"), config)).startsWith(QStringLiteral("AI dictionary")));
        const LoopbackHttpServer::Request& request = m_server->requests().first();
        QCOMPARE(request.path(), path);
        // Without a key the header is missing altogether, not sent with an empty value.
        QCOMPARE(request.hasHeader("Authorization"), withKey);
        QVERIFY(!request.json().contains(QLatin1String("thinking")));
    }

    // A retry needs three things: the request carried the field, the status was 400, and the body
    // names the field. The last two rows each take one of these away.
    void thinkingRetry_data()
    {
        QTest::addColumn<bool>("thinkingOff");
        QTest::addColumn<QByteArray>("firstReply");
        QTest::addColumn<bool>("secondSucceeds");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("source");

        // In capitals, whereas the field is sent as "thinking", so the match has to ignore case.
        const QByteArray mentions("{\"error\":\"unknown field THINKING\"}");
        QTest::newRow("retried once without it") << true << mentions << true << 2 << QStringLiteral("AI dictionary");
        QTest::newRow("a second 400 falls back") << true << mentions << false << 2 << QStringLiteral("System dictionary");
        QTest::newRow("a 400 about something else")
            << true << QByteArray("{\"error\":\"bad model\"}") << false << 1 << QStringLiteral("System dictionary");
        QTest::newRow("a request without it") << false << mentions << false << 1 << QStringLiteral("System dictionary");
    }

    void thinkingRetry()
    {
        QFETCH(bool, thinkingOff);
        QFETCH(QByteArray, firstReply);
        QFETCH(bool, secondSucceeds);
        QFETCH(int, requests);
        QFETCH(QString, source);
        m_server->setFailTestOnUnclaimed(false);
        m_server->enqueue(LoopbackHttpServer::Response::text(400, firstReply, "application/json"));
        // Answers the retry. The rows that expect one request never get this far and leave it in
        // the queue.
        m_server->enqueue(secondSucceeds ? chatReply(fencedEphemeral)
                                         : LoopbackHttpServer::Response::text(400, firstReply, "application/json"));
        ProviderConfig config = chat();
        config.llmDisableThinking = thinkingOff;
        QVERIFY(outcomeOf(lookup(QStringLiteral("ephemeral"), config)).startsWith(source));
        QCOMPARE(m_server->requests().size(), requests);
        // The retry drops the field and nothing else that matters here: the key must still go with
        // it.
        if (requests == 2) {
            QVERIFY(m_server->requests().at(0).json().contains(QLatin1String("thinking")));
            QVERIFY(!m_server->requests().at(1).json().contains(QLatin1String("thinking")));
            QCOMPARE(m_server->requests().at(1).header("Authorization"), QByteArray("Bearer sk-test"));
        }
        if (source == QLatin1String("System dictionary")) {
            const QStringList logged = LogCapture::takeMessages();
            // isEmpty() is tested first because last() needs a non-empty list. The prefix alone is
            // compared, since the text after it depends on the row's reply.
            QVERIFY2(!logged.isEmpty()
                         && logged.last().startsWith(
                             QStringLiteral("Dictionary LLM lookup failed, falling back to system dictionary: "
                                            "Request failed (HTTP 400): ")),
                     qPrintable(logged.join(QLatin1Char('\n'))));
        }
    }

    // When the system dictionary answers, and what it gives.
    void systemDictionary_data()
    {
        QTest::addColumn<QString>("word");
        // An index into the switch in systemDictionary, because a table cell cannot easily hold a
        // change to the configuration.
        QTest::addColumn<int>("configuration");
        QTest::addColumn<QString>("outcome");
        const QString system = QStringLiteral("System dictionary: ephemeral|adj.|lasting a very short time");
        const QString none = QStringLiteral("No dictionary entries available");
        QTest::newRow("no endpoint: first three parts") << QStringLiteral("ephemeral") << 0 << system;
        QTest::newRow("local only") << QStringLiteral("ephemeral") << 1 << system;
        QTest::newRow("blank model") << QStringLiteral("ephemeral") << 2 << system;
        QTest::newRow("remote server without key") << QStringLiteral("ephemeral") << 3 << system;
        QTest::newRow("reply without meaning") << QStringLiteral("ephemeral") << 4 << system;
        QTest::newRow("unknown word") << QStringLiteral("zzyzx") << 0 << none;
        // The endpoint would answer, but a word that is blank after trimming must not lead to a
        // request.
        QTest::newRow("blank word, endpoint configured") << QStringLiteral(" \n ") << 4 << none;
    }

    void systemDictionary()
    {
        QFETCH(QString, word);
        QFETCH(int, configuration);
        QFETCH(QString, outcome);
        ProviderConfig config = chat();
        switch (configuration) {
        case 0:
            config = ProviderConfig{};
            break;
        case 1:
            // The endpoint stays complete, so this flag alone has to keep the lookup from using
            // it.
            config.localOnly = true;
            break;
        case 2:
            config.openAIModel = QStringLiteral("  ");
            break;
        case 3:
            config.openAIKey.clear();
            // Names under .invalid never resolve. A server elsewhere needs a key, unlike the
            // loopback server in requestVariants, which is used without one.
            config.openAIBaseURL = QStringLiteral("https://llm.invalid/v1");
            break;
        case 4:
            // Valid JSON with an empty list of meanings: the request succeeds, yet the lookup
            // still has to fall back.
            m_server->enqueue(chatReply(QStringLiteral("{\"definitions\":[{\"meanings\":[]}]}")));
            break;
        }
        QCOMPARE(outcomeOf(lookup(word, config)), outcome);
        // One request for the reply without a meaning and none for the other rows, including the
        // blank word that shares configuration 4.
        QCOMPARE(m_server->requests().size(), configuration == 4 && !word.trimmed().isEmpty() ? 1 : 0);
        // last() needs a non-empty list, so the row with the blank word is left out.
        if (!word.trimmed().isEmpty())
            QCOMPARE(m_system->askedWords().last(), word);
    }

    // Failures lead to the system dictionary, but a cancelled lookup must end there and then:
    // neither the server nor the fake may have been asked.
    void cancelledBeforeSendingDoesNotFallBack()
    {
        RequestContext context;
        context.token.cancel();
        QCOMPARE(outcomeOf(lookup(QStringLiteral("ephemeral"), chat(), context)), QStringLiteral("cancelled"));
        QVERIFY(m_server->requests().isEmpty());
        QVERIFY(m_system->askedWords().isEmpty());
    }

    void entryJson()
    {
        DictionaryEntry entry = ephemeralEntry();
        // Makes the unset value explicit, as the test depends on it: an unset phonetic is left out
        // of the JSON, not written as null.
        entry.phoneticUK.reset();
        const QJsonObject json = entry.toJson();
        QVERIFY(json.contains(QLatin1String("phoneticUS")));
        QVERIFY(!json.contains(QLatin1String("phoneticUK")));
        // Wrapped in an optional so that both sides have the same type; an unreadable object gives
        // an empty one.
        QCOMPARE(DictionaryEntry::fromJson(json), std::optional<DictionaryEntry>(entry));
        QJsonObject missing = json;
        missing.remove(QLatin1String("examples"));
        // Reading a stored entry is stricter than parsing a model's reply: one missing list makes
        // the whole object unreadable.
        QVERIFY(!DictionaryEntry::fromJson(missing));
    }
};

// Starts a core application without a GUI, which supplies the event loop that the network replies
// need. The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDictionaryLookup)
#include "tst_DictionaryLookup.moc"
