// Hostile and broken servers on the loopback interface: replies that never end, lines that never
// end, bytes that trickle in, and credentials that would smuggle headers. Every request must end
// with an error of its own, in bounded time and memory, and a bad credential must never leave.
#include "Platform/Fakes/FakeSystemDictionary.h"
#include "Platform/Services.h"
#include "Translate/Dictionary/DictionaryLookup.h"
#include "Translate/Engines/ChatEndpointClient.h"
#include "Translate/Engines/CredentialHeader.h"
#include "Translate/Engines/DeepLProvider.h"
#include "Translate/Engines/JSONPost.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Util/Async/CancelToken.h"
#include "Util/Json/JSONReadError.h"
#include "Util/Localization.h"
#include "Util/Network/NetworkError.h"

#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTest>
#include <QTimer>

using Response = LoopbackHttpServer::Response;
using ChatCompletionFixtures::deltaEvent;
// Lets a Response travel through a test table's column and QFETCH. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(LoopbackHttpServer::Response)

namespace {

// Wraps the content in a complete, non-streamed chat reply as compact JSON.
QByteArray wholeChatReply(const QString& content)
{
    return QJsonDocument(ChatCompletionFixtures::reply(content)).toJson(QJsonDocument::Compact);
}

// How a request ended, in one comparable line: "ok: <answer>", "timeout", "too large",
// "network <code>", "http <status>: <first bytes>", "not configured: <what>", "bad response",
// "json", "cancelled".
template <typename T>
QString outcomeOf(QCoro::Task<T> task)
{
    // Turning each exception into text lets a table expect a failure just like an answer, and an
    // unexpected kind of failure shows up by name in the comparison.
    try {
        // Only a QString result is shown. Tasks with another result type are awaited for how they
        // end and report a bare "ok".
        if constexpr (std::is_same_v<T, QString>)
            return QStringLiteral("ok: ") + TestSupport::awaitTask(task);
        else
            TestSupport::awaitTask(task);
        return QStringLiteral("ok");
    } catch (const NetworkError& error) {
        // Checked first, so that a time-out is named as such and not by its network code.
        if (error.isTimeout())
            return QStringLiteral("timeout");
        // Recognised by comparing with a freshly made error, so its wording is not repeated here.
        if (error.description() == NetworkError::replyTooLarge().description())
            return QStringLiteral("too large");
        return QStringLiteral("network %1").arg(int(error.code()));
    } catch (const TranslateError& error) {
        switch (error.kind()) {
        case TranslateError::Kind::http:
            // Twelve characters are enough for "<html>broken" and keep an endless error page from
            // flooding the comparison.
            return QStringLiteral("http %1: %2").arg(error.status()).arg(error.text().left(12));
        case TranslateError::Kind::notConfigured:
            return QStringLiteral("not configured: ") + error.text();
        default:
            return QStringLiteral("bad response");
        }
    } catch (const JSONReadError&) {
        return QStringLiteral("json");
    } catch (const CancellationError&) {
        return QStringLiteral("cancelled");
    }
}

QJsonObject chatBody()
{
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), QStringLiteral("Hi")}};
    return QJsonObject{{QStringLiteral("model"), QStringLiteral("local-model")},
                       {QStringLiteral("messages"), QJsonArray{message}}};
}

// Keys that would end the "Authorization" line and start headers of their own.
void addHostileKeys()
{
    // Each row has a control character in the key. The C1 row lies above ASCII, so looking only
    // for codes below 0x20 and for DEL would not find it.
    QTest::addColumn<QString>("key");
    QTest::newRow("CR LF and a header") << QStringLiteral("sk-test\r\nX-Injected: 1");
    QTest::newRow("bare LF") << QStringLiteral("sk-test\nX-Injected: 1");
    QTest::newRow("NUL") << QStringLiteral("sk-te") + QChar(0) + QStringLiteral("st");
    QTest::newRow("tab") << QStringLiteral("sk-te\tst");
    // The escape stands at the end because a hexadecimal escape would take in any hex digits that
    // came after it.
    QTest::newRow("DEL") << QStringLiteral("sk-test\x7f");
    QTest::newRow("C1 next line") << QStringLiteral("sk-test") + QChar(0x85) + QStringLiteral("X-Injected: 1");
}

} // namespace

// Each data row gets its own server, network manager and client from init(), and cleanup() deletes
// them, so replies queued and requests recorded in one row cannot reach another.
class TestReplyLimits : public QObject {
    Q_OBJECT

    LoopbackHttpServer* server = nullptr;
    QNetworkAccessManager* manager = nullptr;
    ChatEndpointClient* client = nullptr;

    // Points the settings at the loopback server, so it can only be called once init() has started
    // it.
    ProviderConfig config(const QString& key = QStringLiteral("sk-test")) const
    {
        ProviderConfig config;
        config.openAIBaseURL = server->url(QStringLiteral("/v1")).toString();
        config.openAIKey = key;
        config.openAIModel = QStringLiteral("local-model");
        return config;
    }

    // Sends one chat request to the loopback server. The time-out is in seconds, and settings
    // without a base URL are replaced by the default ones, so a caller with a key of its own
    // passes config(key).
    QCoro::Task<QString> chat(bool streamed, double timeout, RequestContext context = {},
                              ProviderConfig settings = {})
    {
        if (settings.openAIBaseURL.isEmpty())
            settings = config();
        // An empty handler asks for a whole reply, a set one for a stream. The handler can ignore
        // the deltas because the task returns the full text.
        ChatEndpointClient::DeltaHandler onDelta;
        if (streamed)
            onDelta = [](const QString&) {};
        return client->performChat(server->url(QStringLiteral("/v1/chat/completions")), chatBody(), settings, timeout,
                                   false, QStringLiteral("unreadable"), onDelta, context);
    }

private Q_SLOTS:
    // Error texts such as "LLM API Key" are compared literally, so the language must not depend on
    // the machine.
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void init()
    {
        server = new LoopbackHttpServer(this);
        QVERIFY(server->listen());
        manager = new QNetworkAccessManager(this);
        // The callback is required by the constructor, but nothing here looks at what it reports.
        client = new ChatEndpointClient(manager, [](int, const QString&) {});
    }

    void cleanup()
    {
        // The client works with the manager and so goes first. Deleting the objects here also
        // takes them off their parent, which will not delete them again.
        delete client;
        delete manager;
        delete server;
    }

    // Whole replies: the same reading serves every engine's whole-reply request.
    void wholeReplies_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<double>("timeout");
        QTest::addColumn<QString>("expected");

        const QByteArray kilobyte(1024, 'x');
        // The time-out of 30 s is generous on purpose: the size limit has to end the request, not
        // the clock.
        QTest::newRow("endless success body") << Response::text(200, {}, "application/json").writeForever(kilobyte)
                                              << 30.0 << "too large";
        // Without a declared length only the closing of the connection would end this body, and
        // that never happens.
        QTest::newRow("endless close-delimited body")
            << Response(200, Response::Framing::closeDelimited).writeForever(kilobyte) << 30.0 << "too large";
        // Reaching the limit on an error page does not turn it into "too large": the status and
        // the start of the page say more.
        QTest::newRow("endless error page is cut, and its status kept")
            << Response::text(500, "<html>broken").writeForever(kilobyte) << 30.0 << "http 500: <html>broken";
        // Bytes keep arriving, but the limit of 1 s covers the whole request and is not restarted
        // by progress.
        QTest::newRow("a byte every 100 ms outlasts the time-out")
            << Response::text(200, {}, "application/json").writeForever("{", 100) << 1.0 << "timeout";
        // The status and "busy" have arrived, but the body is not finished, so the time-out is
        // what gets reported.
        QTest::newRow("an error page trickling in")
            << Response::text(503, "busy").writeForever(" ", 100) << 1.0 << "timeout";
        // The head is held back for 5 s against a time-out of 0.5 s, so waiting for the head is
        // limited too.
        QTest::newRow("a head that never comes")
            << Response(200).delayHead().wait(5000).write(wholeChatReply(QStringLiteral("late"))) << 0.5 << "timeout";
        // Guards the other side: the size limit must leave room for an answer of 3 MiB plus the
        // JSON around it.
        QTest::newRow("a large real answer still fits")
            << Response::text(200, wholeChatReply(QString(3 * 1024 * 1024, QLatin1Char('a'))), "application/json")
            << 30.0 << "ok: " + QString(3 * 1024 * 1024, QLatin1Char('a'));
    }

    void wholeReplies()
    {
        QFETCH(Response, response);
        QFETCH(double, timeout);
        QFETCH(QString, expected);
        // Queued before the request starts, so the server has its answer ready when the client
        // connects.
        server->enqueue(response);
        QCOMPARE(outcomeOf(chat(false, timeout)), expected);
    }

    void streams_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<double>("timeout");
        QTest::addColumn<QString>("expected");

        // A complete event has already brought "Hel". The line after it grows by 4 KiB at a time
        // without ever ending, and the partial answer must not pass for a success.
        QTest::newRow("an event line without end")
            << Response::eventStream().write(deltaEvent(QStringLiteral("Hel"))).write("data: {\"choices\":[{\"delta\":{\"content\":\"")
                   .writeForever(QByteArray(4096, 'a'))
            << 30.0 << "too large";
        QTest::newRow("a plain line without end, before any event")
            << Response::eventStream().writeForever(QByteArray(4096, '{')) << 30.0 << "too large";
        // Each line is complete and only a little over 16 KiB, so a limit per line would never
        // trigger; the total has to be limited as well.
        QTest::newRow("lines in reasonable sizes, for ever")
            << Response::eventStream().writeForever(deltaEvent(QString(16 * 1024, QLatin1Char('b')))) << 30.0
            << "too large";
        QTest::newRow("a byte every 100 ms after the head")
            << Response::eventStream().write(deltaEvent(QStringLiteral("Hel"))).writeForever("d", 100) << 1.0
            << "timeout";
        // These are complete lines, comments in the event stream format. They carry no text and do
        // not extend the 1 s.
        QTest::newRow("keep-alive lines do not outlast the time-out")
            << Response::eventStream().write(deltaEvent(QStringLiteral("Hel"))).writeForever(": ping\n", 100) << 1.0
            << "timeout";
        QTest::newRow("an error body trickling in")
            << Response(429, Response::Framing::closeDelimited).writeForever("x", 100) << 1.0 << "timeout";
        // A single event of 512 KiB is still a valid answer, so the limit on a line has to lie
        // above that.
        QTest::newRow("a long line that fits")
            << Response::eventStream().write(deltaEvent(QString(512 * 1024, QLatin1Char('c')))).write(ChatCompletionFixtures::doneEvent())
            << 30.0 << "ok: " + QString(512 * 1024, QLatin1Char('c'));
    }

    void streams()
    {
        QFETCH(Response, response);
        QFETCH(double, timeout);
        QFETCH(QString, expected);
        server->enqueue(response);
        QCOMPARE(outcomeOf(chat(true, timeout)), expected);
        // The client hung up: nothing keeps pouring in after the request has ended.
        if (expected != QLatin1String("ok") && !expected.startsWith(QLatin1String("ok:")))
            QVERIFY(server->waitForHangups(1, 15000));
    }

    void streamSilence_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<QString>("expected");

        // Six events with 200 ms after each take 1.2 s in all, twice the silence limit of 0.6 s,
        // while no single gap comes near it.
        Response steady = Response::eventStream();
        for (const QString& piece : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                     QStringLiteral("e"), QStringLiteral("f")})
            steady.write(deltaEvent(piece)).wait(200);
        steady.write(ChatCompletionFixtures::doneEvent());
        // Only complete lines count as a sign of life: an "x" every 100 ms without a line end does
        // not restart the silence limit.
        QTest::newRow("bytes but no line since the last event")
            << Response::eventStream().write(deltaEvent(QStringLiteral("Hel"))).writeForever("x", 100) << "timeout";
        QTest::newRow("quiet after the head") << Response::eventStream().wait(20000).write(ChatCompletionFixtures::doneEvent()) << "timeout";
        // Each event comes well within the limit, though all of them take longer than it.
        QTest::newRow("steady events") << steady << "ok: abcdef";
    }

    // Silence between lines ends a stream long before its time-out; the caller's own cancel (after
    // 10 s) tells a stream that the silence limit missed.
    void streamSilence()
    {
        QFETCH(Response, response);
        QFETCH(QString, expected);
        // Set before the request starts; it is far below the 60 s time-out, so "timeout" can only
        // come from the silence limit.
        client->setStreamSilenceLimit(0.6);
        server->enqueue(response);
        CancelToken token;
        // The lambda holds its own copy of the token, because the timer can fire after the row has
        // ended. Cancelling the copy has to cancel the request too, which would then end as
        // "cancelled".
        QTimer::singleShot(10000, [token]() mutable { token.cancel(); });
        QCOMPARE(outcomeOf(chat(true, 60, RequestContext().withToken(token))), expected);
    }

    void capabilityProbeIsBounded()
    {
        // The probe does not go through the client above, so its reply needs a size check of its
        // own.
        server->enqueue(Response::text(200, {}, "application/json").writeForever(QByteArray(1024, 'x')));
        QCOMPARE(outcomeOf(OpenAICompatibleProvider::probeCapabilities(server->url(QStringLiteral("/v1")).toString(),
                                                                        QStringLiteral("sk-test"),
                                                                        QStringLiteral("local-model"), manager, {})),
                 QStringLiteral("too large"));
    }

    void utf8Prefix()
    {
        // The characters end at bytes 1, 2, 4 and 7.
        const QByteArray text = QStringLiteral("ab\u00e9\u4e2d").toUtf8(); // 1 + 1 + 2 + 3 bytes
        QCOMPARE(JSONPost::utf8Prefix(text, 100), text);
        QCOMPARE(JSONPost::utf8Prefix(text, 7), text);
        // Byte 6 lies inside the last character, so the prefix goes back to byte 4 and keeps
        // "abé".
        QCOMPARE(JSONPost::utf8Prefix(text, 6), QStringLiteral("ab\u00e9").toUtf8());
        // Byte 3 is in the middle of "é", so only the two ASCII letters are left.
        QCOMPARE(JSONPost::utf8Prefix(text, 3), QByteArray("ab"));
    }

    // Every engine refuses the key before a byte leaves, with its own "not configured" error.
    void hostileCredentials_data() { addHostileKeys(); }

    void hostileCredentials()
    {
        QFETCH(QString, key);
        // Whole and streamed requests are both tried, since each has to refuse the key.
        QCOMPARE(outcomeOf(chat(false, 10, {}, config(key))), QStringLiteral("not configured: LLM API Key"));
        QCOMPARE(outcomeOf(chat(true, 10, {}, config(key))), QStringLiteral("not configured: LLM API Key"));

        // Both of the provider's addresses lead to the loopback server, so a request that did go
        // out would be counted below.
        DeepLProvider deepL(manager, {server->url(), server->url()});
        ProviderConfig deepLConfig;
        deepLConfig.deepLKey = key;
        const QStringList texts{QStringLiteral("Hello")};
        QCOMPARE(outcomeOf(deepL.translate(texts, std::nullopt, *TargetLanguage::find(QStringLiteral("ja")),
                                           deepLConfig, {})),
                 QStringLiteral("not configured: DeepL API Key"));

        QCOMPARE(outcomeOf(OpenAICompatibleProvider::probeCapabilities(server->url(QStringLiteral("/v1")).toString(), key,
                                                                        QStringLiteral("local-model"), manager, {})),
                 QStringLiteral("not configured: LLM API Key"));

        // The dictionary falls back to the system dictionary instead.
        auto system = std::make_shared<Platform::FakeSystemDictionary>();
        system->setDefinition(QStringLiteral("ephemeral"), QStringLiteral("ephemeral | adj. | lasting a short time"));
        // Must be registered before the lookup, which turns to it once the key has been refused.
        Platform::Services::install<Platform::SystemDictionary>(system);
        const DictionaryEntry entry = TestSupport::awaitTask(DictionaryLookup::lookup(
            QStringLiteral("ephemeral"), *TargetLanguage::find(QStringLiteral("ja")), config(key), manager, {}));
        // Removed before the check, because a failing QVERIFY leaves the function at once and
        // would keep the fake registered.
        Platform::Services::uninstall<Platform::SystemDictionary>();
        QVERIFY(entry.sourceLabel != QLatin1String("AI dictionary"));

        // Runs the event loop for a moment, so that a request still on its way could reach the
        // server and be counted.
        QTest::qWait(50);
        // Covers all five calls above: two chats, the DeepL translation, the probe and the
        // dictionary lookup.
        QCOMPARE(server->requests().size(), 0);
    }

    void sendableCredentials()
    {
        // Letters of any script are no control characters and go out as UTF-8.
        const QString key = QStringLiteral("sk-\u043a\u043b\u044e\u0447 x");
        QVERIFY(CredentialHeader::isSendable(key));
        // An empty key contains nothing to refuse, so this check does not report a missing key.
        QVERIFY(CredentialHeader::isSendable(QString()));
        server->enqueue(Response::text(200, wholeChatReply(QStringLiteral("Hi")), "application/json"));
        QCOMPARE(outcomeOf(chat(false, 10, {}, config(key))), QStringLiteral("ok: Hi"));
        // value(0) gives an empty request if none arrived, so the comparison fails instead of
        // reading past the end of the list.
        QCOMPARE(server->requests().value(0).header("Authorization"), "Bearer " + key.toUtf8());
    }
};

QTEST_MAIN(TestReplyLimits)
#include "tst_ReplyLimits.moc"
