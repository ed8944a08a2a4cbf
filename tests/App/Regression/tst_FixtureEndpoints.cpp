// The regression suite's fixture endpoints, as the code under test meets them: through a
// FixtureSession, Qt's real HTTP stack and the session's loopback server. And the refusing
// process-wide session of a --regression run, in a child process.
#include "App/Regression/FixtureProtocols.h"
#include "App/Regression/FixtureSession.h"
#include "App/Regression/RegressionCleanup.h"
#include "App/Regression/RegressionLog.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "support/AwaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QProcess>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The outcome of one request, copied out so that it outlives the reply. errorAtOnce is read before
// the event loop runs and error after the reply finishes, so a local refusal can be told from a
// failure that came over the network.
struct Exchange {
    QNetworkReply::NetworkError errorAtOnce = QNetworkReply::NoError;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = -1; // -1: no HTTP status
    QByteArray contentType;
    QByteArray body;
};

// Sends one request and turns the event loop until the reply finishes, so a test can read the
// outcome on its next line. The unique_ptr deletes the reply on either return, also when the wait
// runs out.
Exchange send(QNetworkAccessManager& session, const QUrl& url, const QByteArray& body, const QByteArray& verb = "POST",
              const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    std::unique_ptr<QNetworkReply> reply(session.sendCustomRequest(request, verb, body));
    Exchange exchange;
    // No event has been processed yet, so an error seen here was set while the reply was being
    // created. Moving this below the wait would make it equal to error and empty the check of its
    // meaning.
    exchange.errorAtOnce = reply->error();
    // After ten seconds the caller gets the defaults: status -1 and NoError in error. The tests
    // compare against a real status or a real error, so a timeout shows up as a failed comparison.
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000))
        return exchange;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An absent attribute would turn into 0 through toInt(), so it is mapped to -1 explicitly.
    exchange.status = status.isValid() ? status.toInt() : -1;
    exchange.error = reply->error();
    exchange.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    exchange.body = reply->readAll();
    return exchange;
}

// fixtureBaseURL() already carries the version segment: the server later sees the target
// /v1/chat/completions for this URL.
QUrl chatURL(const QString& host) {
    return QUrl(fixtureBaseURL(host) + QStringLiteral("/chat/completions"));
}

QJsonObject message(const QString& role, const QString& content) {
    return {{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
}

// Builds a request body on top of extra, so a row can add fields such as stream or thinking. With
// extra {"stream":true} the result has messages, model "fixture-model" and stream. A messages
// entry in extra is always overwritten.
QByteArray chatBody(const QJsonArray& messages, const QJsonObject& extra = {}) {
    QJsonObject body = extra;
    // A model given as text in extra is kept, which is how the noisy rows choose theirs. A missing
    // model, or one that is not a string, becomes fixture-model.
    body.insert(QStringLiteral("model"), body.value(QLatin1String("model")).toString(QStringLiteral("fixture-model")));
    body.insert(QStringLiteral("messages"), messages);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QByteArray userTurn(const QString& content, const QJsonObject& extra = {}) {
    return chatBody({message(QStringLiteral("system"), QStringLiteral("Translate.")), message(QStringLiteral("user"), content)},
                    extra);
}

// Reads the first choice's text. Broken JSON or a missing level gives an empty string through Qt's
// undefined values, so a wrong body fails the caller's comparison instead of crashing.
QString chatContent(const QByteArray& body) {
    return QJsonDocument::fromJson(body)["choices"][0]["message"]["content"].toString();
}

using MakeSession = std::function<FixtureSession*()>;

} // namespace

// Tests make their own sessions, so the list of requests a server has seen starts empty. The fakes
// are different: their counters, mode and replacement are static and outlive a session. The log
// and the cleanup registry are shared too, so tests measure those against a count taken at the
// start.
class tst_FixtureEndpoints : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. Without it calls would
    // carry over from earlier rows, and the exact counts 0, 3 and 4 expected below would depend on
    // the order of the tests.
    void init() {
        TranslationFixtureProtocol::reset();
        RecoveringTranslationFixtureProtocol::reset();
        AccountSyncFixtureProtocol::reset();
    }

    // The rows vary why no fake claims the URL: wrong host, wrong scheme, no host, or no fake in
    // the session at all.
    void unclaimedRequestFailsLocallyAndIsRecorded_data() {
        QTest::addColumn<MakeSession>("make");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("recorded");

        // The variable has the column's type on purpose. Qt Test compares the type of a streamed
        // value with its column, and a bare lambda has a type of its own.
        const MakeSession translation = [] { return FixtureSession::with<TranslationFixtureProtocol>(); };
        // User info, query and fragment are in the URL but not in the expected record: credentials
        // must not reach the log.
        QTest::newRow("another host")
            << translation << QUrl(QStringLiteral("https://user:pw@api.invalid/v1/chat/completions?key=secret#f"))
            << QStringLiteral("Unexpected request to https://api.invalid/v1/chat/completions");
        // The host matches here, so this row fails if a claim looks at the host alone.
        QTest::newRow("the fake's host, another scheme")
            << translation << QUrl(QStringLiteral("ftp://") + TranslationFixtureProtocol::host + QStringLiteral("/v1"))
            << QStringLiteral("Unexpected request to ftp://") + TranslationFixtureProtocol::host + QStringLiteral("/v1");
        QTest::newRow("no host") << translation << QUrl(QStringLiteral("file:///etc/hostname"))
                                 << QStringLiteral("Unexpected request to file:///etc/hostname");
        // The URL is one the translation fake would claim in another session. Here no fake is
        // installed, so it has to be refused like any foreign address.
        QTest::newRow("a session without a fake")
            << MakeSession([] { return new FixtureSession(); }) << chatURL(TranslationFixtureProtocol::host)
            << QStringLiteral("Unexpected request to ") + chatURL(TranslationFixtureProtocol::host).toString();
    }
    // Checks the refusal from both ends: the caller gets an error and the log one record, while
    // neither the loopback server nor the fake notices anything.
    void unclaimedRequestFailsLocallyAndIsRecorded() {
        QFETCH(MakeSession, make);
        QFETCH(QUrl, url);
        QFETCH(QString, recorded);
        std::unique_ptr<FixtureSession> session(make());
        // Earlier rows have already written to this log. Only entries past this count are
        // compared, and the list must match exactly, so a request recorded twice fails as well.
        const qsizetype logged = RegressionLog::shared().count();

        const Exchange exchange = send(*session, url, userTurn(QStringLiteral("1. Hello")));

        // The error is present as soon as the reply exists, so no name lookup or connection was
        // awaited. The second check shows that finishing does not change it.
        QCOMPARE(exchange.errorAtOnce, QNetworkReply::HostNotFoundError);
        QCOMPARE(exchange.error, QNetworkReply::HostNotFoundError);
        QCOMPARE(exchange.status, -1);
        QCOMPARE(RegressionLog::shared().values().mid(logged), QStringList{recorded});
        QVERIFY(session->server().requests().isEmpty());
        QCOMPARE(TranslationFixtureProtocol::calls, 0);
    }

    // Every fake through the session and a real socket: what it answers and what it saw.
    void fakesAnswerThroughTheSession_data() {
        QTest::addColumn<MakeSession>("make");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("content");

        const MakeSession recovering = [] { return FixtureSession::with<RecoveringTranslationFixtureProtocol>(); };
        const QUrl recovery = chatURL(RecoveringTranslationFixtureProtocol::host);
        // The answer leaves out item 2 although two were asked for. The next two rows ask for one
        // item at a time and get 甲 and 乙, so the missing item can be had with a request of its
        // own.
        QTest::newRow("recovering: Alpha and Beta") << recovering << recovery
                                                    << userTurn(QStringLiteral("1. Alpha\n2. Beta")) << 200
                                                    << QStringLiteral("1. 甲");
        QTest::newRow("recovering: Alpha") << recovering << recovery << userTurn(QStringLiteral("1. Alpha")) << 200
                                           << QStringLiteral("1. 甲");
        // The answer is numbered 1, not 2, because the item is the first of its own request.
        QTest::newRow("recovering: Beta") << recovering << recovery << userTurn(QStringLiteral("1. Beta")) << 200
                                          << QStringLiteral("1. 乙");
        // A body that cannot be parsed is still answered with 200, and with the same text as a
        // request without Alpha.
        QTest::newRow("recovering: no JSON") << recovering << recovery << QByteArray("not json") << 200
                                             << QStringLiteral("1. 乙");

        const MakeSession capability = [] { return FixtureSession::with<CapabilityFixtureProtocol>(); };
        const QUrl probe = chatURL(CapabilityFixtureProtocol::host);
        const QJsonObject noisy{{QStringLiteral("model"), CapabilityFixtureProtocol::noisyModel}};
        // Carries both fields that change the answer. Structured output is expected, which pins
        // the order in which the fake tests them.
        QJsonObject noisyBoth = noisy;
        noisyBoth.insert(QStringLiteral("response_format"), QJsonObject{{QStringLiteral("type"), QStringLiteral("json_object")}});
        noisyBoth.insert(QStringLiteral("thinking"), QJsonObject{{QStringLiteral("type"), QStringLiteral("disabled")}});
        QJsonObject noisyThinking = noisy;
        // QJsonValue::Null keeps the key in the object, whereas an undefined value would remove
        // it. The row thus shows that the presence of thinking counts, not its value.
        noisyThinking.insert(QStringLiteral("thinking"), QJsonValue::Null);
        // Content as an array of parts instead of a string. The image part has no image data; its
        // type alone must be enough for the fake.
        const QJsonArray imageParts{
            QJsonObject{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), QStringLiteral("Colour?")}},
            QJsonObject{{QStringLiteral("type"), QStringLiteral("image_url")}}};
        QTest::newRow("capability: noisy, structured before thinking")
            << capability << probe << userTurn(QStringLiteral("Reply"), noisyBoth) << 200
            << QStringLiteral("```json\n{\"status\":\"STRUCTURED_OK\"}\n```");
        // The value 1 is not a valid format object. The fake answers in structured form anyway,
        // since it goes by the field being there.
        QTest::newRow("capability: structured") << capability << probe
                                                << userTurn(QStringLiteral("Reply"), {{QStringLiteral("response_format"), 1}})
                                                << 200 << QStringLiteral("{\"status\":\"STRUCTURED_OK\"}");
        QTest::newRow("capability: noisy thinking") << capability << probe << userTurn(QStringLiteral("Reply"), noisyThinking)
                                                    << 200 << QStringLiteral("<think>done</think>\nOK");
        QTest::newRow("capability: image parts")
            << capability << probe
            << chatBody({QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), imageParts}}})
            << 200 << QStringLiteral("red");
        // Guards against finding images by searching the text: the word and even a bracketed tag
        // occur, but there is no image part.
        QTest::newRow("capability: text that mentions an image")
            << capability << probe << userTurn(QStringLiteral("What colour is the image? [image]")) << 200
            << QStringLiteral("TEXT_OK");
        QTest::newRow("capability: noisy text") << capability << probe << userTurn(QStringLiteral("Reply"), noisy) << 200
                                                << QStringLiteral("T#T_OK");
    }
    // Besides the answer this checks the way there: exactly one request arrived, so nothing was
    // resent, and its body is byte for byte what the row supplied.
    void fakesAnswerThroughTheSession() {
        QFETCH(MakeSession, make);
        QFETCH(QUrl, url);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, content);
        std::unique_ptr<FixtureSession> session(make());

        const Exchange exchange = send(*session, url, body);

        QCOMPARE(exchange.status, status);
        QCOMPARE(exchange.contentType, QByteArray("application/json"));
        QCOMPARE(chatContent(exchange.body), content);
        QCOMPARE(session->server().requests().size(), 1);
        QCOMPARE(session->server().requests().first().body, body);
    }

    // One session serves all the requests here, so the counter and the last body can be followed
    // from one request to the next.
    void translationFakeAnswersEveryRequestAlikeAndCounts() {
        std::unique_ptr<FixtureSession> session(FixtureSession::with<TranslationFixtureProtocol>());
        const QUrl url = chatURL(TranslationFixtureProtocol::host);
        const QList<QPair<QByteArray, QByteArray>> key{{"Authorization", "Bearer fixture-key"}};
        // Named separately because it is sent last and then compared with lastRequestBody. A body
        // added after it in the list would break that check.
        const QByteArray streamed = userTurn(QStringLiteral("1. Hello"), {{QStringLiteral("stream"), true}});
        const QList<QByteArray> bodies{
            userTurn(QStringLiteral("1. Hello")),
            chatBody({message(QStringLiteral("system"), QStringLiteral("Answer.")), message(QStringLiteral("user"), QStringLiteral("Why?")),
                      message(QStringLiteral("assistant"), QStringLiteral("Because.")),
                      message(QStringLiteral("user"), QStringLiteral("And then?"))}),
            streamed};

        for (const QByteArray& body : bodies) {
            const Exchange exchange = send(*session, url, body, "POST", key);
            QCOMPARE(exchange.status, 200);
            // In the raw string \n is a backslash and an n, the JSON escape, not a line break.
            // Even the body that asks for a stream gets this plain JSON.
            QCOMPARE(exchange.body, QByteArray(R"({"choices":[{"message":{"content":"1. 你好\n2. 世界"}}]})"));
        }
        QCOMPARE(TranslationFixtureProtocol::calls, 3);
        QCOMPARE(TranslationFixtureProtocol::lastRequestBody, std::optional<QByteArray>(streamed));

        // The server saw the request as it was addressed: fixture host, path, credential.
        const LoopbackServer::Request& seen = session->server().requests().last();
        QCOMPARE(seen.header("Host"), TranslationFixtureProtocol::host.toUtf8());
        QCOMPARE(seen.header("Authorization"), QByteArray("Bearer fixture-key"));
        QCOMPARE(seen.target, QByteArray("/v1/chat/completions"));

        // A GET without a body still raises the count to 4. The last body becomes nullopt rather
        // than an empty array, so the previous request's body does not linger.
        send(*session, QUrl(fixtureBaseURL(TranslationFixtureProtocol::host) + QStringLiteral("/models?page=2")), {}, "GET");
        QCOMPARE(TranslationFixtureProtocol::calls, 4);
        QCOMPARE(TranslationFixtureProtocol::lastRequestBody, std::nullopt);
        // The query reaches the server unchanged, unlike in the log record of a refused request,
        // which drops it.
        QCOMPARE(session->server().requests().last().target, QByteArray("/v1/models?page=2"));
    }

    // Builds bodies on either side of the size limit, then bodies that differ in their markers and
    // shape. The limit falls between 8000 and 8001 UTF-16 units, system and user text taken
    // together.
    void meetingFakeCountsUtf16UnitsAndMarkers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");

        // CJK and an emoji outside the basic plane: characters and UTF-16 units differ.
        const QString marker = MeetingMinutesFixtureProtocol::condensingMarker;
        // Four UTF-16 units but three characters, since the emoji is a surrogate pair, and ten
        // bytes in UTF-8. Counting in the wrong unit therefore moves the limit.
        const QString piece = QStringLiteral("会议😀");
        QString filler;
        // Adds whole pieces while they fit, so no surrogate pair is cut. With a marker of 50
        // units, 7950 are free: 1987 pieces take 7948, and the next line adds two x.
        while (filler.size() + piece.size() <= 8000 - marker.size())
            filler += piece;
        filler += QString(8000 - marker.size() - filler.size(), QLatin1Char('x'));
        QVERIFY(marker.size() + filler.size() == 8000);
        // Makes sure the rows can tell the units apart. If characters and units were equal in
        // number, a fake that counted characters would pass too.
        QVERIFY(filler.toUcs4().size() < filler.size());
        // The marker goes in as the system message, so its length counts towards the total along
        // with the text.
        const auto condensing = [&](const QString& text, bool stream) {
            return chatBody({message(QStringLiteral("system"), marker), message(QStringLiteral("user"), text)},
                            {{QStringLiteral("stream"), stream}});
        };
        const auto streamedWith = [&](const QString& first, const QString& text) {
            return chatBody({message(QStringLiteral("system"), first), message(QStringLiteral("user"), text)},
                            {{QStringLiteral("stream"), true}});
        };

        QTest::newRow("8000 units") << condensing(filler, false) << 200 << QByteArray("application/json");
        QTest::newRow("8001 units") << condensing(filler + QLatin1Char('x'), false) << 400 << QByteArray("application/json");
        // Refused although it is short. The error still comes as an event stream, because the
        // request asked for one.
        QTest::newRow("streamed, condensing marker only")
            << condensing(QStringLiteral("notes"), true) << 400 << QByteArray("text/event-stream");
        QTest::newRow("streamed, minutes marker")
            << streamedWith(QStringLiteral("Write ## Action items"), QStringLiteral("notes")) << 200
            << QByteArray("text/event-stream");
        QTest::newRow("no messages") << QByteArray("{}") << 400 << QByteArray("application/json");
        // The marker is present as content, but the role is a number. One value that is not text
        // is enough to have the request refused.
        QTest::newRow("a message value that is not text")
            << chatBody({QJsonObject{{QStringLiteral("role"), 1}, {QStringLiteral("content"), marker}}}) << 400
            << QByteArray("application/json");
    }
    void meetingFakeCountsUtf16UnitsAndMarkers() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        std::unique_ptr<FixtureSession> session(FixtureSession::with<MeetingMinutesFixtureProtocol>());

        const Exchange exchange = send(*session, chatURL(MeetingMinutesFixtureProtocol::host), body);

        QCOMPARE(exchange.status, status);
        // Qt reports HTTP 400 as ProtocolInvalidOperationError. The rows use no status other than
        // 200 and 400, so two cases suffice.
        QCOMPARE(exchange.error, status == 200 ? QNetworkReply::NoError : QNetworkReply::ProtocolInvalidOperationError);
        QCOMPARE(exchange.contentType, contentType);
        // The same body with either status.
        if (contentType == "application/json") {
            QCOMPARE(chatContent(exchange.body), QStringLiteral("- Next steps confirmed."));
        } else {
            // The whole minutes come in a single delta followed by the end mark, and a refused
            // stream has the same body. Comparing the raw bytes also pins the blank line that ends
            // an event.
            QCOMPARE(exchange.body, FixtureReplies::deltaEvent(MeetingMinutesFixtureProtocol::minutes) +
                                        QByteArray("data: [DONE]\n\n"));
        }
    }

    // Varies mode, verb and path. The error column is an int so that rows can write 0 for NoError
    // and convert the other codes explicitly.
    void accountFakeAnswersByMode_data() {
        QTest::addColumn<AccountSyncFixtureProtocol::Mode>("mode");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("body");

        using Mode = AccountSyncFixtureProtocol::Mode;
        const QByteArray profile = QStringLiteral(
                                       R"({"user":{"displayName":"SyncUser","email":"%1","id":"usr_sync",)"
                                       R"("monthlyLimitCharacters":5000000,"status":"active","usedCharacters":42000}})")
                                       .arg(AccountSyncFixtureProtocol::email)
                                       .toUtf8();
        const QByteArray unauthorized = R"({"error":"Unauthorized"})";
        const QByteArray suspended = R"({"error":"Account suspended"})";
        const QString signIn = AccountSyncFixtureProtocol::passwordSignInPath;
        QTest::newRow("sign-in, signing in") << Mode::passwordSignIn << QByteArray("POST") << signIn << 200 << 0
                                             << QByteArray("{\"callbackUrl\":\"veltorapro://auth/callback?token=mock_access_ab12cd34\"}");
        // The path alone does not decide: outside the signing-in mode a POST to it returns the
        // profile.
        QTest::newRow("sign-in, profile") << Mode::profile << QByteArray("POST") << signIn << 200 << 0 << profile;
        QTest::newRow("sign-in, unauthorized")
            << Mode::unauthorized << QByteArray("POST") << signIn << 401
            << int(QNetworkReply::AuthenticationRequiredError) << unauthorized;
        QTest::newRow("sign-in, suspended") << Mode::suspended << QByteArray("POST") << signIn << 403
                                            << int(QNetworkReply::ContentAccessDenied) << suspended;
        // Nor does the mode alone: a GET of the sign-in path gets the profile, so the callback
        // needs both the mode and a POST.
        QTest::newRow("sign-in path fetched, signing in") << Mode::passwordSignIn << QByteArray("GET") << signIn << 200 << 0
                                                          << profile;
        QTest::newRow("profile") << Mode::profile << QByteArray("GET") << QStringLiteral("/api/user/profile") << 200 << 0
                                 << profile;
    }
    void accountFakeAnswersByMode() {
        QFETCH(AccountSyncFixtureProtocol::Mode, mode);
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(int, error);
        QFETCH(QByteArray, body);
        std::unique_ptr<FixtureSession> session(FixtureSession::with<AccountSyncFixtureProtocol>());
        // The mode is static, so it has to be set after init() has reset it and before the request
        // goes out.
        AccountSyncFixtureProtocol::mode = mode;

        // It claims every request of its session, whatever the host.
        const Exchange exchange =
            send(*session, QUrl(QStringLiteral("https://account.anything.invalid") + path), verb == "POST" ? "{}" : "", verb,
                 {{"Authorization", "Bearer fixture-token"}});

        QCOMPARE(exchange.status, status);
        QCOMPARE(int(exchange.error), error);
        QCOMPARE(exchange.contentType, QByteArray("application/json"));
        // Both sides are parsed first, so key order and spacing do not matter, only the values.
        QCOMPARE(QJsonDocument::fromJson(exchange.body), QJsonDocument::fromJson(body));
        QCOMPARE(session->server().requests().first().header("Authorization"), QByteArray("Bearer fixture-token"));
    }

    // Runs the real provider against the streaming fake, covering the path from server events
    // through the parser to the delta callback and the final answer.
    void streamedDeltasReachTheChatEngine() {
        // Declared before the engine, which is given the bare pointer. Locals are destroyed in
        // reverse order, so the session outlives its user.
        std::unique_ptr<FixtureSession> session(FixtureSession::with<StreamingFixtureProtocol>());
        const OpenAICompatibleProvider engine(session.get());
        ProviderConfig config;
        config.openAIBaseURL = fixtureBaseURL(StreamingFixtureProtocol::host);
        config.openAIKey = QStringLiteral("fixture-key");
        config.openAIModel = QStringLiteral("fixture-model");
        config.isManagedCloud = false;
        QStringList deltas;

        // Waits for the task to end, so deltas, which the callback captures by reference, is
        // complete and still alive when it is compared.
        const QString answer = TestSupport::awaitTask(engine.continueAIAssistant(
            QString(), {}, QStringLiteral("Hello"), {}, config, [&](const QString& delta) { deltas.append(delta); }, {}));

        // Three separate entries are expected, in order: a provider that collected the text and
        // passed it on once would fail here, though the joined answer below would still match.
        QCOMPARE(deltas, (QStringList{QStringLiteral("流式"), QStringLiteral("输出"), QStringLiteral("正常")}));
        QCOMPARE(answer, QStringLiteral("流式输出正常"));
        QCOMPARE(session->server().requests().size(), 1);
    }

    // Follows one open request through invalidation: the reply is cancelled at once, then session
    // and reply are deleted, and the session's cleanup entry goes away.
    void invalidatingCancelsOpenRepliesAndDeletesTheSession() {
        const qsizetype registered = RegressionCleanup::shared().pendingCount();
        // A QPointer rather than a unique_ptr, because the session deletes itself after
        // invalidation. An owning pointer would delete it a second time.
        QPointer<FixtureSession> session = FixtureSession::with<StreamingFixtureProtocol>();
        QCOMPARE(RegressionCleanup::shared().pendingCount(), registered + 1);
        // Holds the response back so that the request is still open when the session is
        // invalidated; a finished reply could not show a cancellation.
        StreamingFixtureProtocol::replacement = [](const LoopbackServer::Request&) {
            return LoopbackServer::Response(200).delayHead().hold();
        };
        QNetworkRequest request(chatURL(StreamingFixtureProtocol::host));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        QNetworkReply* reply = session->post(request, QByteArray("{}"));
        QPointer<QNetworkReply> guarded(reply);
        // The cancellation is meant to hit a request that the server has already received, not one
        // still waiting to be sent.
        QVERIFY(session->server().waitForRequests(1));
        // The replacement is static and would otherwise answer requests of later sessions. It is
        // cleared only after the request has arrived.
        StreamingFixtureProtocol::replacement = {};
        QVERIFY(!reply->isFinished());

        session->invalidateAndCancel();

        // No event loop has run since the call, so the reply must finish inside
        // invalidateAndCancel() and must still exist here.
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // Deletion takes turns of the event loop, which this macro provides while it waits. After
        // it the raw reply pointer must not be used; the guarded one shows that the reply is gone
        // too.
        QTRY_VERIFY(session.isNull());
        QVERIFY(guarded.isNull());
        QCOMPARE(RegressionCleanup::shared().pendingCount(), registered);
    }

    // A --regression run's shared session refuses and records every request.
    void regressionRunRefusesTheSharedSession() {
        // The child's output and exit code are its whole result. One refused request gives one
        // FAIL line, a count of 1 and exit code 1, and any further output fails the exact
        // comparison.
        QProcess probe;
        probe.start(QStringLiteral(VELTORA_FIXTURE_PROBE), {QStringLiteral("--regression")});
        // Also false when the program could not be started, so a missing probe fails here and not
        // in the output comparison.
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()),
                 QStringLiteral("FAIL: Unexpected request to https://api.invalid/v1/chat/completions\n"
                                "FAIL: 1 assertions\n"));
        QCOMPARE(probe.exitCode(), 1);
    }
};

// Runs the tests under a QCoreApplication: the network code gets its event loop, and no display is
// needed.
QTEST_GUILESS_MAIN(tst_FixtureEndpoints)
#include "tst_FixtureEndpoints.moc"
