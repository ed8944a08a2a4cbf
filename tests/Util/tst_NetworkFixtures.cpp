// The two network fixtures every engine test stands on. The fake manager must answer like Qt's
// real HTTP stack, so the same cases run against both it and the loopback server through a real
// QNetworkAccessManager.
#include "support/FakeNetworkAccessManager.h"
#include "support/LoopbackHttpServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

struct Outcome {
    int status = -1; // -1: no HTTP status
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    int readyReads = 0;
};

Outcome run(QNetworkAccessManager& manager, const QUrl& url, int transferTimeoutMs = 0)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager.post(request, QByteArray("{\"q\":1}")));
    Outcome outcome;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        ++outcome.readyReads;
        outcome.body += reply->readAll();
    });
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000))
        return outcome;
    outcome.body += reply->readAll();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    outcome.status = status.isValid() ? status.toInt() : -1;
    outcome.error = reply->error();
    return outcome;
}

} // namespace

class TestNetworkFixtures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Same script, two backends, same outcome.
    void fakeAnswersLikeQt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<int>("expectedError");
        QTest::addColumn<QByteArray>("expectedBody");

        QTest::newRow("200 with body") << 200 << QByteArray("{\"ok\":true}") << 0 << 0 << 200
                                       << int(QNetworkReply::NoError) << QByteArray("{\"ok\":true}");
        QTest::newRow("404 keeps its body readable") << 404 << QByteArray("missing") << 0 << 0 << 404
                                                     << int(QNetworkReply::ContentNotFoundError) << QByteArray("missing");
        QTest::newRow("401") << 401 << QByteArray("who?") << 0 << 0 << 401
                             << int(QNetworkReply::AuthenticationRequiredError) << QByteArray("who?");
        QTest::newRow("402 is an unknown content error") << 402 << QByteArray("pay") << 0 << 0 << 402
                                                         << int(QNetworkReply::UnknownContentError) << QByteArray("pay");
        QTest::newRow("503") << 503 << QByteArray("busy") << 0 << 0 << 503
                             << int(QNetworkReply::ServiceUnavailableError) << QByteArray("busy");
        QTest::newRow("silence past the transfer timeout") << 200 << QByteArray("late") << 1500 << 300 << -1
                                                           << int(QNetworkReply::OperationCanceledError) << QByteArray();
    }
    void fakeAnswersLikeQt()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(int, timeoutMs);
        QFETCH(int, expectedStatus);
        QFETCH(int, expectedError);
        QFETCH(QByteArray, expectedBody);

        LoopbackHttpServer server;
        QVERIFY(server.listen());
        LoopbackHttpServer::Response scripted = LoopbackHttpServer::Response::text(status, QByteArray());
        if (delayMs > 0)
            scripted.delayHead().wait(delayMs);
        scripted.write(body);
        server.enqueue(scripted);
        QNetworkAccessManager real;
        const Outcome viaSocket = run(real, server.url(QStringLiteral("/v1/x")), timeoutMs);

        FakeNetworkAccessManager fake;
        FakeNetworkAccessManager::Response response = FakeNetworkAccessManager::Response::text(status, body);
        response.delayMs = delayMs;
        fake.enqueue(response);
        const Outcome viaFake = run(fake, QUrl(QStringLiteral("http://example.invalid/v1/x")), timeoutMs);

        for (const Outcome& outcome : {viaSocket, viaFake}) {
            QCOMPARE(outcome.status, expectedStatus);
            QCOMPARE(int(outcome.error), expectedError);
            QCOMPARE(outcome.body, expectedBody);
        }
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().method, QByteArray("POST"));
        QCOMPARE(server.requests().first().body, QByteArray("{\"q\":1}"));
        QCOMPARE(fake.requests().first().body, QByteArray("{\"q\":1}"));
        QCOMPARE(fake.requests().first().verb, QByteArray("POST"));
    }

    void fakeNeverLetsAnUnscriptedRequestOut()
    {
        FakeNetworkAccessManager fake;
        fake.setFailTestOnUnclaimed(false);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no scripted answer for POST http://127.0.0.1:1/")));
        const Outcome outcome = run(fake, QUrl(QStringLiteral("http://127.0.0.1:1/")));
        QCOMPARE(outcome.status, -1);
        QCOMPARE(outcome.error, QNetworkReply::ProtocolUnknownError);
        QCOMPARE(fake.unclaimed(), QStringList{QStringLiteral("POST http://127.0.0.1:1/")});
        QCOMPARE(fake.inFlight(), 0);
    }

    void fakeAbortHeldAndPeak()
    {
        FakeNetworkAccessManager fake;
        fake.setHandler([](const FakeNetworkAccessManager::Request& request) -> std::optional<FakeNetworkAccessManager::Response> {
            if (request.url().path() == QStringLiteral("/held"))
                return FakeNetworkAccessManager::Response::text(200, "kept").held();
            return std::nullopt;
        });
        fake.enqueue(FakeNetworkAccessManager::Response::failure(QNetworkReply::ConnectionRefusedError,
                                                                 QStringLiteral("Connection refused")));

        std::unique_ptr<QNetworkReply> held(fake.get(QNetworkRequest(QUrl(QStringLiteral("http://a.invalid/held")))));
        std::unique_ptr<QNetworkReply> aborted(fake.get(QNetworkRequest(QUrl(QStringLiteral("http://a.invalid/held")))));
        std::unique_ptr<QNetworkReply> refused(fake.get(QNetworkRequest(QUrl(QStringLiteral("http://a.invalid/other")))));
        QCOMPARE(fake.peakInFlight(), 3);

        QVERIFY(QTest::qWaitFor([&] { return refused->isFinished(); }));
        QCOMPARE(refused->error(), QNetworkReply::ConnectionRefusedError);
        QVERIFY(!refused->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());

        QVERIFY(QTest::qWaitFor([&] { return held->bytesAvailable() == 4; }));
        QTest::qWait(50);
        QVERIFY(!held->isFinished());
        QSignalSpy abortedFinished(aborted.get(), &QNetworkReply::finished);
        aborted->abort();
        QCOMPARE(abortedFinished.size(), 1);
        QCOMPARE(aborted->error(), QNetworkReply::OperationCanceledError);

        fake.release();
        QVERIFY(held->isFinished());
        QCOMPARE(held->readAll(), QByteArray("kept"));
        QCOMPARE(fake.inFlight(), 0);
    }

    // A test may drop the fake while a reply still runs and another waits for its deferred
    // deletion: both go with the fake, and nothing touches the fake once it is gone.
    void droppingTheFakeTakesItsReplies()
    {
        auto fake = std::make_unique<FakeNetworkAccessManager>();
        fake->enqueue(FakeNetworkAccessManager::Response::text(200, "slow").held());
        fake->enqueue(FakeNetworkAccessManager::Response::text(200, "done"));
        QPointer<QNetworkReply> running = fake->get(QNetworkRequest(QUrl(QStringLiteral("http://a.invalid/1"))));
        QPointer<QNetworkReply> finished = fake->get(QNetworkRequest(QUrl(QStringLiteral("http://a.invalid/2"))));
        QVERIFY(QTest::qWaitFor([&] { return finished->isFinished(); }));
        finished->deleteLater();
        fake.reset();
        QVERIFY(!running);
        QVERIFY(!finished);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Bodies split at arbitrary points, CRLF included, reach the client byte for byte, in pieces.
    void serverStreamsPiecesAndFramings_data()
    {
        QTest::addColumn<int>("framing");
        QTest::newRow("close-delimited") << int(LoopbackHttpServer::Response::Framing::closeDelimited);
        QTest::newRow("chunked") << int(LoopbackHttpServer::Response::Framing::chunked);
        QTest::newRow("content-length") << int(LoopbackHttpServer::Response::Framing::contentLength);
    }
    void serverStreamsPiecesAndFramings()
    {
        QFETCH(int, framing);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        const QByteArray payload = "data: {\"a\":1}\r\n\r\ndata: [DONE]\r\n\r\n";
        LoopbackHttpServer::Response response(200, LoopbackHttpServer::Response::Framing(framing));
        response.header("Content-Type", "text/event-stream").writeSplitAt(payload, {3, 15, 16, 20}, 30);
        server.enqueue(response);
        QNetworkAccessManager manager;
        const Outcome outcome = run(manager, server.url(QStringLiteral("/s")));
        QCOMPARE(outcome.error, QNetworkReply::NoError);
        QCOMPARE(outcome.body, payload);
        QVERIFY2(outcome.readyReads >= 3, qPrintable(QString::number(outcome.readyReads)));
    }

    void serverDropsRedirectsAndSeesHangups()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        QNetworkAccessManager manager;

        // A body cut short of its Content-Length, and a chunked body without its last chunk: the
        // client gets what was sent and nothing after the drop. (Whether Qt then reports an error
        // depends on how the close and the last bytes meet; tests must not rely on it.)
        server.enqueue(LoopbackHttpServer::Response::text(200, "0123456789").wait(20));
        server.enqueue(LoopbackHttpServer::Response(200).write("partial").drop().write(" never sent"));
        server.enqueue(LoopbackHttpServer::Response(200, LoopbackHttpServer::Response::Framing::chunked)
                           .write("partial")
                           .drop()
                           .write(" never sent"));
        QCOMPARE(run(manager, server.url(QStringLiteral("/ok"))).body, QByteArray("0123456789"));
        for (const char* path : {"/cut", "/unterminated"})
            QCOMPARE(run(manager, server.url(QString::fromLatin1(path))).body, QByteArray("partial"));
        QCOMPARE(server.inFlight(), 0);

        // A redirect to the other spelling of this server is followed under the default policy.
        server.enqueue(LoopbackHttpServer::Response::redirect(302, server.url(QStringLiteral("localhost"), QStringLiteral("/there"))));
        server.enqueue(LoopbackHttpServer::Response::text(200, "arrived"));
        const Outcome redirected = run(manager, server.url(QStringLiteral("/here")));
        QCOMPARE(redirected.body, QByteArray("arrived"));
        QCOMPARE(server.requests().last().path(), QStringLiteral("/there"));
        QCOMPARE(server.requests().last().header("Host"), QByteArray("localhost:") + QByteArray::number(server.port()));

        // A client that gives up on a held response is seen hanging up, and in flight drops to 0.
        server.enqueue(LoopbackHttpServer::Response::eventStream().write("data: 1\n\n").hold());
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(server.url(QStringLiteral("/held")))));
        QVERIFY(QTest::qWaitFor([&] { return reply->bytesAvailable() > 0; }));
        QCOMPARE(server.inFlight(), 1);
        reply->abort();
        QVERIFY(server.waitForHangups(1));
        QCOMPARE(server.inFlight(), 0);
        QCOMPARE(server.unclaimedCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestNetworkFixtures)
#include "tst_NetworkFixtures.moc"
