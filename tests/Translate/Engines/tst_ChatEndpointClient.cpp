// The chat transport against a real HTTP server on the loopback interface.
#include "Translate/Engines/ChatEndpointClient.h"
#include "Util/Async/CancelToken.h"
#include "Util/Json/JSONReadError.h"
#include "Util/Localization.h"
#include "Util/Network/NetworkError.h"

#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTest>
#include <QThread>

using Response = LoopbackHttpServer::Response;
namespace Chat = ChatCompletionFixtures;

namespace {

// Handed to performChat by each test. Finding exactly this text in an error shows that the
// caller's label was used rather than a message of the client's own.
const QString errorLabel = QStringLiteral("Explanation returns cannot be parsed");

// One flat record for a finished chat, so tests can compare fields instead of catching exceptions.
// Read kind first: it decides which of the other fields were filled, and the rest keep their
// defaults.
struct Outcome {
    // An unscoped enum, so its values convert to int, the type in which unusableSuccess keeps them
    // in its table.
    enum Kind { ok, translateError, networkError, jsonError, cancelled };
    Kind kind = ok;
    QString value;
    // The default has no meaning of its own. It counts only when kind is translateError.
    TranslateError::Kind errorKind = TranslateError::Kind::notConfigured;
    int status = 0;
    // Holds text() of a TranslateError but description() of a NetworkError.
    QString text;
    QString description;
    QNetworkReply::NetworkError networkCode = QNetworkReply::NoError;
};

// Takes the task by value and runs it to its end. Each known exception type fills its own fields;
// a type not listed here would escape into the test.
Outcome outcomeOf(QCoro::Task<QString> task)
{
    Outcome outcome;
    try {
        outcome.value = TestSupport::awaitTask(task);
    } catch (const TranslateError& error) {
        outcome.kind = Outcome::translateError;
        outcome.errorKind = error.kind();
        outcome.status = error.status();
        outcome.text = error.text();
        outcome.description = error.description();
    } catch (const NetworkError& error) {
        outcome.kind = Outcome::networkError;
        outcome.networkCode = error.code();
        outcome.text = error.description();
    } catch (const JSONReadError&) {
        outcome.kind = Outcome::jsonError;
    } catch (const CancellationError&) {
        outcome.kind = Outcome::cancelled;
    }
    return outcome;
}

// The managed flag changes both the model name and how the client treats refusals, images and
// streams without an end marker. An empty key is allowed, as the server is local.
ProviderConfig configFor(const QUrl& base, const QString& key, bool managedCloud = false)
{
    ProviderConfig config;
    config.openAIBaseURL = base.toString();
    config.openAIKey = key;
    config.openAIModel = managedCloud ? QStringLiteral("veltora-fast") : QStringLiteral("local-model");
    config.isManagedCloud = managedCloud;
    return config;
}

// The smallest useful body. It has no "stream" key, so one found on the wire was added by the
// client.
QJsonObject simpleBody()
{
    return QJsonObject{{QStringLiteral("model"), QStringLiteral("local-model")},
                       {QStringLiteral("messages"), QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                                                           {QStringLiteral("content"), QStringLiteral("Hi")}}}}};
}

// One call of the client's gateway callback, with the thread check taken at the moment of the
// call, as it could not be made up for later.
struct GatewayReport {
    int status;
    QString token;
    bool onMainThread;
};

} // namespace

// Each row gets its own server, network manager and client, so queued replies, open connections
// and reports cannot reach the next one.
class TestChatEndpointClient : public QObject {
    Q_OBJECT

    LoopbackHttpServer* server = nullptr;
    QNetworkAccessManager* manager = nullptr;
    ChatEndpointClient* client = nullptr;
    // Filled by the callback given to the client in init. Refusals that are not the gateway's
    // business must leave it empty.
    QList<GatewayReport> reports;

    QUrl base() const { return server->url(QStringLiteral("/v1")); }
    // performChat takes the finished address separately from the configuration, so this must stay
    // in step with base() plus the chat path.
    QUrl endpoint() const { return server->url(QStringLiteral("/v1/chat/completions")); }

    // A null list asks for a whole reply and a list asks for a stream, since the handler is the
    // one thing that tells the client which is wanted. The handler keeps the pointer, so the list
    // must outlive the task.
    QCoro::Task<QString> chat(ProviderConfig config, QStringList* deltas = nullptr, bool hasAttachments = false,
                              QJsonObject body = simpleBody(), RequestContext context = {}, double timeout = 10)
    {
        ChatEndpointClient::DeltaHandler onDelta;
        if (deltas) {
            onDelta = [deltas](const QString& delta) {
                // On failure QVERIFY returns from the lambda alone. The delta is then not
                // appended, and the test is marked as failed while the chat runs on.
                QVERIFY(QThread::currentThread() == QCoreApplication::instance()->thread());
                deltas->append(delta);
            };
        }
        return client->performChat(endpoint(), body, config, timeout, hasAttachments, errorLabel, onDelta, context);
    }

private Q_SLOTS:
    // Once is enough, since no test here changes the language; the expected error texts are
    // English.
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void init()
    {
        server = new LoopbackHttpServer(this);
        QVERIFY(server->listen());
        manager = new QNetworkAccessManager(this);
        reports.clear();
        // The callback writes into this object, so the client must be gone before the object is;
        // cleanup sees to that after each row.
        client = new ChatEndpointClient(manager, [this](int status, const QString& token) {
            reports.append({status, token, QThread::currentThread() == QCoreApplication::instance()->thread()});
        });
    }

    // The client goes first because it was given the manager, and the manager goes before the
    // server its connections lead to. Deleting them by hand also takes manager and server off
    // their parent's list, so they are not deleted twice.
    void cleanup()
    {
        delete client;
        delete manager;
        delete server;
    }

    // A local host needs no key and any other host does. Most rows probe what counts as local.
    void isConfigured_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("configured");

        QTest::newRow("localhost without a key") << "http://localhost:11434/v1" << "" << true;
        // The host is matched in the spelling given, so capitals do not count as local, and the
        // missing key then decides.
        QTest::newRow("LOCALHOST is not how it is written") << "http://LOCALHOST:11434/v1" << "" << false;
        QTest::newRow("[::1]") << "http://[::1]:8080/v1" << "" << true;
        QTest::newRow("127.0.0.1, trimmed") << "\n http://127.0.0.1/v1\t" << "" << true;
        QTest::newRow("user info before the host") << "http://me@localhost:1/v1" << "" << true;
        // Begins with "localhost" but is a different machine, so the whole host has to match, not
        // its beginning.
        QTest::newRow("a look-alike host") << "http://localhost.example.com/v1" << "" << false;
        QTest::newRow("127.0.0.2") << "http://127.0.0.2/v1" << "" << false;
        QTest::newRow("no scheme") << "localhost:11434/v1" << "" << false;
        QTest::newRow("remote with a key") << "https://api.example.com/v1" << "sk-1" << true;
        QTest::newRow("remote without a key") << "https://api.example.com/v1" << "" << false;
        // The address is trimmed and is then empty; a key cannot make up for that.
        QTest::newRow("only spaces, key set") << "   \t" << "sk-1" << false;
        // Unlike the address, the key is not trimmed: one space counts as a key.
        QTest::newRow("a key of one space counts") << "https://api.example.com/v1" << " " << true;
    }
    void isConfigured()
    {
        QFETCH(QString, base);
        QFETCH(QString, key);
        QFETCH(bool, configured);
        ProviderConfig config;
        config.openAIBaseURL = base;
        config.openAIKey = key;
        config.isManagedCloud = false;
        QCOMPARE(ChatEndpointClient::isConfigured(config), configured);
    }

    // The third column is the address for good rows and the error's text for bad ones; chatURL
    // compares it on whichever path is taken.
    void chatURL_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // or the error text

        QTest::newRow("plain") << "https://api.example.com/v1" << "k" << "https://api.example.com/v1/chat/completions";
        QTest::newRow("one trailing slash") << "https://api.example.com/v1/" << "k"
                                            << "https://api.example.com/v1/chat/completions";
        // Taking one slash from "/v1//" leaves "/v1/", and the appended "/chat/completions" brings
        // its own, hence the double slash.
        QTest::newRow("two trailing slashes lose one") << "https://api.example.com/v1//" << "k"
                                                       << "https://api.example.com/v1//chat/completions";
        // The address is fine here, so the missing key is what gets named.
        QTest::newRow("not configured") << "https://api.example.com/v1" << "" << "LLM API Key";
        // Has a key, so it passes the first check and fails on the address itself: no scheme
        // stands in front of the host.
        QTest::newRow("no scheme") << "api.example.com:8080/v1" << "k" << "LLM Base URL is illegal";
        QTest::newRow("space in the host") << "https://api example.com/v1" << "k" << "LLM Base URL is illegal";
    }
    void chatURL()
    {
        QFETCH(QString, base);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        ProviderConfig config;
        config.openAIBaseURL = base;
        config.openAIKey = key;
        try {
            // A bad row that returned normally would fail here, as no address equals its error
            // text. A good row that threw would fail on the comparisons in the handler.
            QCOMPARE(ChatEndpointClient::chatURL(config).toString(), expected);
        } catch (const TranslateError& error) {
            QCOMPARE(error.kind(), TranslateError::Kind::notConfigured);
            QCOMPARE(error.text(), expected);
        }
    }

    // What goes on the wire: headers, the body as given, "stream" only when streaming, and the
    // full model for a managed-cloud request with an image.
    void requestForm_data()
    {
        QTest::addColumn<bool>("managed");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expectedModel");

        QTest::newRow("local, empty key, whole") << false << false << false << "" << "local-model";
        QTest::newRow("local, streamed") << false << false << true << "sk-1" << "local-model";
        QTest::newRow("custom with an image keeps its model") << false << true << false << "sk-1" << "local-model";
        // The body names the fast model and the client must replace it. The rows around this one
        // show that both the managed flag and the image are needed for that.
        QTest::newRow("cloud with an image asks for the full model") << true << true << true << "token" << "veltora-pro";
        QTest::newRow("cloud without an image keeps its tier") << true << false << false << "token" << "veltora-fast";
    }
    void requestForm()
    {
        QFETCH(bool, managed);
        QFETCH(bool, image);
        QFETCH(bool, streamed);
        QFETCH(QString, key);
        QFETCH(QString, expectedModel);

        QJsonObject body = simpleBody();
        // The expected object further down is built from this body, so the model given here is
        // what the client may or may not exchange.
        body.insert(QStringLiteral("model"), managed ? QStringLiteral("veltora-fast") : QStringLiteral("local-model"));
        body.insert(QStringLiteral("temperature"), 0.3);
        // Sends the user's message as a list of text and image parts instead of a plain string, to
        // show that nested content arrives unchanged.
        if (image) {
            const QJsonArray parts{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), QStringLiteral("What is this?")}},
                                   QJsonObject{{QStringLiteral("type"), QStringLiteral("image_url")},
                                               {QStringLiteral("image_url"), QJsonObject{{QStringLiteral("url"), QStringLiteral("data:image/png;base64,AAAA")}}}}};
            QJsonArray messages{QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), QStringLiteral("Be brief.")}},
                                QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), parts}}};
            body.insert(QStringLiteral("messages"), messages);
        }
        if (streamed)
            server->enqueue(Response::eventStream().write(Chat::deltaEvent(QStringLiteral("ok"))).write(Chat::doneEvent()));
        else
            server->enqueue(Response::json(Chat::reply(QStringLiteral("  ok\n"))));

        QStringList deltas;
        const Outcome outcome = outcomeOf(chat(configFor(base(), key, managed), streamed ? &deltas : nullptr, image, body));
        QCOMPARE(outcome.kind, Outcome::ok);
        QCOMPARE(outcome.value, QStringLiteral("ok"));

        QCOMPARE(server->requests().size(), 1);
        const LoopbackHttpServer::Request& sent = server->requests().first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path(), QStringLiteral("/v1/chat/completions"));
        // The header is sent even when the key is empty, with nothing after "Bearer ".
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer ") + key.toUtf8());
        QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
        // Comparing whole objects also catches fields that the client adds without being asked,
        // such as "stream" on a request for a whole reply.
        QJsonObject expected = body;
        expected.insert(QStringLiteral("model"), expectedModel);
        if (streamed)
            expected.insert(QStringLiteral("stream"), true);
        QCOMPARE(sent.json(), expected);
        QVERIFY2(!sent.body.contains('\n'), "the body is compact JSON");
    }

    // Deltas reach the caller on the main thread, one by one and in order, while the reply is
    // still arriving; bytes split anywhere (inside a UTF-8 sequence, inside CRLF) do not matter.
    void streamDeliversDeltasInOrderAsTheyArrive()
    {
        // Mixes real deltas with things to pass over: a comment line, an event name, a usage
        // record without choices, broken JSON and an empty delta. One event has no blank after
        // "data:" and carries "message" where the others carry a delta; its text counts. Text
        // after the end marker does not.
        const QByteArray rest = QByteArray(": keep-alive\r\n\r\nevent: message\r\n")
                                + Chat::deltaEvent(QStringLiteral("lo, "), true)
                                + "data: {\"choices\":[],\"usage\":{\"total_tokens\":3}}\r\n\r\n"
                                + "data: {not json}\r\n\r\n"
                                + "data:{\"choices\":[{\"message\":{\"content\":\"w\u00f6r\"}}]}\r\n\r\n"
                                + Chat::deltaEvent(QStringLiteral("ld \u4e16\u754c"), true) + Chat::deltaEvent(QString(), true)
                                + Chat::doneEvent(true) + Chat::deltaEvent(QStringLiteral("after the end"), true);
        // The hold keeps everything after "Hel" back until release(), which lets the test look at
        // the client halfway through a reply.
        server->enqueue(Response::eventStream().write(Chat::deltaEvent(QStringLiteral("Hel"), true)).hold().writeInPieces(rest, 7, 2));

        QStringList deltas;
        QCoro::Task<QString> task = chat(configFor(base(), QString()), &deltas);
        // Must come before release(): that the first delta is here while the server still holds
        // the rest proves that the text is not collected first.
        QTRY_COMPARE(deltas, QStringList{QStringLiteral("Hel")});
        QCOMPARE(server->inFlight(), 1);
        // Awaiting the task before this call would leave it waiting for bytes that the server is
        // holding back.
        server->release();
        const Outcome outcome = outcomeOf(std::move(task));
        QCOMPARE(outcome.kind, Outcome::ok);
        // Four deltas: the empty one causes no call, and neither does the text after the marker.
        QCOMPARE(deltas, (QStringList{QStringLiteral("Hel"), QStringLiteral("lo, "), QStringLiteral("w\u00f6r"),
                                      QStringLiteral("ld \u4e16\u754c")}));
        QCOMPARE(outcome.value, QStringLiteral("Hello, w\u00f6rld \u4e16\u754c"));
    }

    // Some servers ignore "stream" and answer with one ordinary JSON object. The client must
    // notice that no event came and read the body as a whole reply.
    void streamWithoutEvents_isAWholeReply()
    {
        const QByteArray whole = QJsonDocument(Chat::reply(QStringLiteral("  The whole answer\n"))).toJson(QJsonDocument::Indented);
        // Guards the test's own premise: spread over several lines, the reply can be read only if
        // the client puts the lines together again.
        QVERIFY(whole.count('\n') > 3);
        server->enqueue(Response::text(200, whole, "application/json"));
        QStringList deltas;
        const Outcome outcome = outcomeOf(chat(configFor(base(), QString()), &deltas));
        QCOMPARE(outcome.kind, Outcome::ok);
        QCOMPARE(outcome.value, QStringLiteral("The whole answer"));
        // The caller still gets its text through the handler, as one delta, trimmed like the
        // returned value.
        QCOMPARE(deltas, QStringList{QStringLiteral("The whole answer")});
    }

    // The gateway always ends its streams with the marker; a custom server may simply close.
    void streamWithoutEndMarker_data()
    {
        QTest::addColumn<bool>("managed");
        QTest::addColumn<bool>("chunked");
        QTest::newRow("custom endpoint keeps what arrived") << false << false;
        QTest::newRow("custom endpoint, chunked") << false << true;
        QTest::newRow("managed cloud fails") << true << false;
    }
    void streamWithoutEndMarker()
    {
        QFETCH(bool, managed);
        QFETCH(bool, chunked);
        // The two framings differ in how a client learns that the body is over, and neither may
        // count as the missing marker.
        Response response = chunked ? Response(200, Response::Framing::chunked) : Response::eventStream();
        response.header("Content-Type", "text/event-stream");
        server->enqueue(response.write(Chat::deltaEvent(QStringLiteral("cut "))).write(Chat::deltaEvent(QStringLiteral("short"))));
        QStringList deltas;
        const Outcome outcome = outcomeOf(chat(configFor(base(), QStringLiteral("token"), managed), &deltas));
        // Holds for the managed row too. The text has been delivered by the time the missing
        // marker is noticed, so a caller must be ready for an error after deltas.
        QCOMPARE(deltas, (QStringList{QStringLiteral("cut "), QStringLiteral("short")}));
        if (managed) {
            QCOMPARE(outcome.kind, Outcome::translateError);
            QCOMPARE(outcome.errorKind, TranslateError::Kind::badResponse);
            QCOMPARE(outcome.text, errorLabel);
        } else {
            QCOMPARE(outcome.kind, Outcome::ok);
            QCOMPARE(outcome.value, QStringLiteral("cut short"));
        }
    }

    // An error sent inside a stream comes after status 200, so the event itself is the sole sign
    // of failure.
    void streamErrorEvent_data()
    {
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with a message") << QByteArray("data: {\"error\":{\"message\":\"model overloaded\",\"code\":503}}\n\n")
                                        << "model overloaded";
        // With no message to quote, the error falls back to the caller's label.
        QTest::newRow("without one") << QByteArray("data: {\"error\":{\"code\":500}}\n\n") << errorLabel;
    }
    void streamErrorEvent()
    {
        QFETCH(QByteArray, event);
        QFETCH(QString, expected);
        // The end marker follows the error on purpose: a client that skipped the event would
        // finish normally with "partial" as its answer.
        server->enqueue(Response::eventStream().write(Chat::deltaEvent(QStringLiteral("partial"))).write(event).write(Chat::doneEvent()));
        QStringList deltas;
        const Outcome outcome = outcomeOf(chat(configFor(base(), QString()), &deltas));
        QCOMPARE(deltas, QStringList{QStringLiteral("partial")});
        QCOMPARE(outcome.kind, Outcome::translateError);
        QCOMPARE(outcome.errorKind, TranslateError::Kind::badResponse);
        QCOMPARE(outcome.text, expected);
    }

    // Refusals, whole and streamed: the gateway's account replies reach the account store with
    // the token they were sent; images get their own explanation.
    void refusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("managed");
        QTest::addColumn<bool>("attachments");
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");

        // The kinds are stored as int, so the table needs no metatype for the enum.
        const int bad = int(TranslateError::Kind::badResponse);
        const int http = int(TranslateError::Kind::http);
        const QString expired = QStringLiteral(
            "Veltora Cloud session expired or this Mac was removed. Open Settings → Account to sign in again.");
        const QString quota = QStringLiteral("Veltora Cloud quota exhausted or current plan has no cloud quota. Upgrade, "
                                             "redeem a code in Account, or switch to Custom Model (BYOK).");
        const QString suspended = QStringLiteral(
            "Veltora Cloud access is suspended for this account. Open Settings → Account or switch to Custom Model (BYOK).");
        QTest::newRow("cloud 401") << 401 << true << false << false << bad << expired;
        QTest::newRow("cloud 402, streamed") << 402 << true << false << true << bad << quota;
        QTest::newRow("cloud 403, with images") << 403 << true << true << false << bad << suspended;
        // The same status as the row above, but a custom server's 402 says nothing about the cloud
        // account, so the body is passed on as it came.
        QTest::newRow("custom 402 is plain HTTP") << 402 << false << false << false << http << "refused body";
        // Managed, yet outside 401 to 403, so it neither gets an account message nor is reported.
        QTest::newRow("cloud 429 is plain HTTP") << 429 << true << false << true << http << "refused body";
        // The explanation comes first and the server's own words follow on a new line. The next
        // row shows that the status alone does not bring it about.
        QTest::newRow("415 with images") << 415 << false << true << false << bad
                                         << QStringLiteral("The current model or interface does not support image "
                                                           "understanding. You can change the model that supports vision "
                                                           "and try again.\nrefused body");
        QTest::newRow("415 without images") << 415 << false << false << true << http << "refused body";
        // Images do not turn every failure into an image problem: a server error stays a plain
        // HTTP error.
        QTest::newRow("500 with images") << 500 << false << true << false << http << "refused body";
    }
    void refusals()
    {
        QFETCH(int, status);
        QFETCH(bool, managed);
        QFETCH(bool, attachments);
        QFETCH(bool, streamed);
        QFETCH(int, kind);
        QFETCH(QString, text);
        server->enqueue(Response::text(status, "refused body"));
        QStringList deltas;
        const Outcome outcome = outcomeOf(chat(configFor(base(), QStringLiteral("tok-1"), managed), streamed ? &deltas : nullptr, attachments));
        QCOMPARE(outcome.kind, Outcome::translateError);
        QCOMPARE(int(outcome.errorKind), kind);
        QCOMPARE(outcome.text, text);
        if (kind == int(TranslateError::Kind::http))
            QCOMPARE(outcome.status, status);
        // In the streamed rows the refusal's body must not reach the handler as if it were answer
        // text.
        QVERIFY(deltas.isEmpty());

        // The rule for telling the account store: a managed endpoint and a status of 401, 402 or
        // 403.
        const bool reported = managed && status >= 401 && status <= 403;
        QTRY_COMPARE(reports.size(), reported ? 1 : 0);
        // Where no report is expected the check above passes at once. This pause gives a late or
        // doubled report time to arrive before the count is taken again.
        QTest::qWait(20);
        QCOMPARE(reports.size(), reported ? 1 : 0);
        if (reported) {
            QCOMPARE(reports.first().status, status);
            // The token that was sent comes back with the report, so the receiver can tell which
            // session was refused.
            QCOMPARE(reports.first().token, QStringLiteral("tok-1"));
            QVERIFY(reports.first().onMainThread);
        }
    }

    void refusalBodies()
    {
        // A streamed refusal reads at most 4096 bytes of its body; images quote 240 characters.
        const QByteArray big(10000, 'e');
        server->enqueue(Response::text(500, big));
        // Passed just to choose the streamed path; its contents are not looked at.
        QStringList ignored;
        Outcome outcome = outcomeOf(chat(configFor(base(), QString()), &ignored));
        QCOMPARE(outcome.status, 500);
        QCOMPARE(outcome.text, QString::fromLatin1(big.left(4096)));

        server->enqueue(Response::text(500, big));
        outcome = outcomeOf(chat(configFor(base(), QString())));
        // The limit of 4096 belongs to the streamed path. A whole reply keeps its 10000
        // characters.
        QCOMPARE(outcome.text.size(), 10000);

        // One character for the reader, but two UTF-16 units in a QString and four bytes in UTF-8,
        // so the three ways of counting give different cuts.
        const QString emoji = QStringLiteral("\U0001F44D");
        QString body;
        for (int i = 0; i < 300; ++i)
            body += emoji;
        server->enqueue(Response::text(400, body.toUtf8()));
        outcome = outcomeOf(chat(configFor(base(), QString()), nullptr, true));
        // 240 characters are 480 units here, out of 600. Counting units would quote just 120
        // characters, and an odd limit would split a pair.
        QVERIFY(outcome.text.endsWith(QLatin1Char('\n') + body.left(240 * 2)));

        // A body that is not UTF-8 is reported as empty.
        server->enqueue(Response::text(503, QByteArray("\xff\xfe broken")));
        outcome = outcomeOf(chat(configFor(base(), QString())));
        QCOMPARE(outcome.status, 503);
        QCOMPARE(outcome.text, QString());
    }

    // Replies with status 200 and valid JSON that still hold no usable text. They end as errors,
    // so an empty answer is never returned as a success.
    void unusableSuccess_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::newRow("content only white space") << QByteArray("{\"choices\":[{\"message\":{\"content\":\" \\n\\t\"}}]}") << int(Outcome::translateError);
        QTest::newRow("content not a string") << QByteArray("{\"choices\":[{\"message\":{\"content\":[1]}}]}") << int(Outcome::translateError);
        QTest::newRow("no choices") << QByteArray("{}") << int(Outcome::translateError);
    }
    void unusableSuccess()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        server->enqueue(Response::text(200, body, "application/json"));
        const Outcome outcome = outcomeOf(chat(configFor(base(), QString())));
        QCOMPARE(int(outcome.kind), kind);
        if (kind == Outcome::translateError)
            QCOMPARE(outcome.text, errorLabel);
    }

    // A 200 reply of a proxy's HTML page says so in the user's words, not the JSON reader's.
    void notJSONDescribedForTheUser()
    {
        // Status 200 keeps this off the refusal path; the failure has to come from reading the
        // body.
        server->enqueue(Response::text(200, QByteArray("<html>busy</html>"), "text/html"));
        const Outcome outcome = outcomeOf(chat(configFor(base(), QString())));
        QCOMPARE(int(outcome.kind), int(Outcome::translateError));
        QCOMPARE(outcome.errorKind, TranslateError::Kind::notJSON);
        QCOMPARE(outcome.description,
                 QStringLiteral("The translation service returned an answer that is not valid JSON."));
        // A position in the input means something to a developer but nothing to the person who
        // reads this message.
        QVERIFY(!outcome.description.contains(QStringLiteral("offset")));
    }

    // Cancelling while a stream is open stops it at once: no further delta, the connection closed.
    void cancelMidStream()
    {
        server->enqueue(Response::eventStream()
                            .write(Chat::deltaEvent(QStringLiteral("first")))
                            .hold()
                            .write(Chat::deltaEvent(QStringLiteral("second")))
                            .write(Chat::doneEvent()));
        // The request gets a copy of this token, and cancelling the original must reach it, so
        // copies have to share their state.
        CancelToken token;
        QStringList deltas;
        ChatEndpointClient::DeltaHandler onDelta = [&](const QString& delta) { deltas.append(delta); };
        QCoro::Task<QString> task = client->performChat(endpoint(), simpleBody(), configFor(base(), QString()), 10, false,
                                                        errorLabel, onDelta, RequestContext{token, {}});
        // Makes sure that the stream is open and has delivered text before it is cancelled;
        // cancelling earlier would test another case.
        QTRY_COMPARE(deltas.size(), 1);
        token.cancel();
        const Outcome outcome = outcomeOf(std::move(task));
        QCOMPARE(outcome.kind, Outcome::cancelled);
        // Shows that the connection was really closed, not just that the task stopped listening.
        QVERIFY(server->waitForHangups(1));
        // Lets the server go on with "second" and the end marker. The short wait then gives a
        // wrongly delivered delta the chance to show up.
        server->release();
        QTest::qWait(20);
        QCOMPARE(deltas, QStringList{QStringLiteral("first")});
        // A token may outlive many requests, so each one has to take its registration back when it
        // ends, after a cancellation too.
        QCOMPARE(token.registrationCount(), 0);
    }

    // A request with a credential is never sent on to another origin; without one, or to the
    // same origin, a redirect is followed as usual. (302, since Qt 6.4 may send a POST twice on a
    // 307 from a server that answers before the upload is acknowledged.)
    void redirects_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<bool>("followed");
        // Both names lead to the same test server, but they are different origins because the host
        // differs. One server can thus play both sides.
        QTest::newRow("key, other host") << "sk-secret" << "localhost" << false << false;
        QTest::newRow("key, other host, streamed") << "sk-secret" << "localhost" << true << false;
        QTest::newRow("key, same origin") << "sk-secret" << "127.0.0.1" << false << true;
        QTest::newRow("key, same origin, streamed") << "sk-secret" << "127.0.0.1" << true << true;
        QTest::newRow("no key, other host") << "" << "localhost" << false << true;
    }
    void redirects()
    {
        QFETCH(QString, key);
        QFETCH(QString, host);
        QFETCH(bool, streamed);
        QFETCH(bool, followed);
        server->enqueue(Response::redirect(302, server->url(host, QStringLiteral("/moved/chat/completions"))));
        // Queued just for the rows that should get there, since the others must stop at the
        // redirect.
        if (followed)
            server->enqueue(Response::json(Chat::reply(QStringLiteral("moved answer"))));
        QStringList deltas;
        const Outcome outcome = outcomeOf(chat(configFor(base(), key), streamed ? &deltas : nullptr));
        // With an empty key the header is still present without a credential after "Bearer ", and
        // such a request may be sent on to another host.
        QCOMPARE(server->requests().first().header("Authorization"), QByteArray("Bearer ") + key.toUtf8());
        if (!followed) {
            QCOMPARE(outcome.kind, Outcome::translateError);
            QCOMPARE(outcome.errorKind, TranslateError::Kind::http);
            // A redirect that is not followed is reported as an HTTP error with its own status.
            QCOMPARE(outcome.status, 302);
            // A second request might come after the outcome, so the count is checked once it has
            // had time to arrive.
            QTest::qWait(20);
            QCOMPARE(server->requests().size(), 1);
            return;
        }
        QCOMPARE(outcome.kind, Outcome::ok);
        // In the streamed row the answer is plain JSON, so this also goes through the reading of a
        // whole reply without events.
        QCOMPARE(outcome.value, QStringLiteral("moved answer"));
        QCOMPARE(server->requests().size(), 2);
        const LoopbackHttpServer::Request& second = server->requests().at(1);
        QCOMPARE(second.path(), QStringLiteral("/moved/chat/completions"));
        QCOMPARE(second.header("Authorization"), QByteArray("Bearer ") + key.toUtf8());
    }

    void transportFailures()
    {
        // Nothing listens on this port any more.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl refusedBase(QStringLiteral("http://127.0.0.1:%1/v1").arg(closed.serverPort()));
        // Listening first and then closing yields a port number that was free a moment ago, so
        // connecting to it is refused at once instead of timing out.
        closed.close();
        ProviderConfig config = configFor(refusedBase, QString());
        // Calls the client directly because the chat helper sends to the running server's address.
        Outcome outcome = outcomeOf(client->performChat(QUrl(refusedBase.toString() + QStringLiteral("/chat/completions")),
                                                        simpleBody(), config, 10, false, errorLabel, {}, {}));
        QCOMPARE(outcome.kind, Outcome::networkError);
        QCOMPARE(outcome.networkCode, QNetworkReply::ConnectionRefusedError);

        // A server that stays silent past the timeout, whole and streamed.
        for (const bool streamed : {false, true}) {
            // The silence is far longer than the timeout of 0.3 passed below, so the client has to
            // give up first. Holding back even the status line covers the wait before any header
            // arrives.
            server->enqueue(Response(200).delayHead().wait(3000).write("{}"));
            QStringList deltas;
            outcome = outcomeOf(chat(configFor(base(), QString()), streamed ? &deltas : nullptr, false, simpleBody(), {}, 0.3));
            QCOMPARE(outcome.kind, Outcome::networkError);
            QCOMPARE(outcome.networkCode, QNetworkReply::TimeoutError);
            QCOMPARE(outcome.text, QStringLiteral("The request timed out."));
        }

        // A gateway stream whose connection breaks off never passes for a whole answer.
        for (const auto framing : {Response::Framing::contentLength, Response::Framing::chunked}) {
            // A broken connection looks different in the two framings: fewer bytes than announced,
            // or no final chunk. Neither may be taken for a normal end.
            Response dropped(200, framing);
            dropped.header("Content-Type", "text/event-stream")
                .write(Chat::deltaEvent(QStringLiteral("half")))
                .drop()
                .write(Chat::deltaEvent(QStringLiteral("never sent")) + Chat::doneEvent());
            server->enqueue(dropped);
            QStringList deltas;
            outcome = outcomeOf(chat(configFor(base(), QStringLiteral("token"), true), &deltas));
            // Either error will do, as it depends on whether the network layer reports the break
            // or the client misses the end marker. What must not come out is a success.
            QVERIFY(outcome.kind == Outcome::networkError
                    || (outcome.kind == Outcome::translateError && outcome.text == errorLabel));
            // The text from before the break has been delivered already, and nothing from after it
            // may follow.
            QCOMPARE(deltas, QStringList{QStringLiteral("half")});
        }
    }
};

// No GUI is needed, but the event loop is: replies, timeouts and the loopback server all run on it
// in this one process.
QTEST_GUILESS_MAIN(TestChatEndpointClient)
#include "tst_ChatEndpointClient.moc"
