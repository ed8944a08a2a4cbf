// The two network fixtures every engine test stands on. The fake manager must answer like Qt's
// real HTTP stack, so the same cases run against both it and the loopback server through a real
// QNetworkAccessManager.
#include "support/FakeNetworkAccessManager.h"
#include "support/LoopbackHttpServer.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QSignalSpy>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// The result of one request in a form that can be compared between backends. The defaults also
// describe a request that did not finish in time: no status and no error.
struct Outcome {
    int status = -1; // -1: no HTTP status
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    int readyReads = 0;
};

// Posts a small fixed JSON body and runs the event loop until the reply finishes. It takes the
// base class, so the fake and the real manager go through the same steps. After 10 seconds it
// gives up and returns the body received so far with the default status and error, which the rows
// that expect a status or an error then reject.
Outcome run(QNetworkAccessManager& manager, const QUrl& url, int transferTimeoutMs = 0)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    // The reply is destroyed when the function returns, outside its own signals, so it needs no
    // deleteLater.
    std::unique_ptr<QNetworkReply> reply(manager.post(request, QByteArray("{\"q\":1}")));
    Outcome outcome;
    // Drains the reply as data arrives, so the count shows in how many portions the body came.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        ++outcome.readyReads;
        outcome.body += reply->readAll();
    });
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000))
        return outcome;
    // Picks up what arrived after the last readyRead. Since the slot has already taken the earlier
    // bytes, nothing is counted twice.
    outcome.body += reply->readAll();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The attribute is missing when no response head arrived, for instance after a refused
    // connection; toInt alone would turn that into 0.
    outcome.status = status.isValid() ? status.toInt() : -1;
    outcome.error = reply->error();
    return outcome;
}

} // namespace

// The tests share no state: each builds its own server, fake and manager, so they can run alone or
// in another order.
class TestNetworkFixtures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Same script, two backends, same outcome.
    void fakeAnswersLikeQt_data()
    {
        // One set of expectations per row serves both backends. Errors and framings travel as int,
        // which needs no registered type.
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
        // The answer comes after 1500 ms and the client gives up after 300, so there is no status
        // and no body, just the error Qt gives a cancelled request.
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
        // The wait must be added before the body, because the script runs in order. The head is
        // held back as well; with an early head the client would have a status, and the timeout
        // row expects none.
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
        // The .invalid domain is reserved and does not resolve, so a request that slipped past the
        // fake could not reach a host.
        const Outcome viaFake = run(fake, QUrl(QStringLiteral("http://example.invalid/v1/x")), timeoutMs);

        for (const Outcome& outcome : {viaSocket, viaFake}) {
            QCOMPARE(outcome.status, expectedStatus);
            QCOMPARE(int(outcome.error), expectedError);
            QCOMPARE(outcome.body, expectedBody);
        }
        // One request per row, also in the timeout row: it is recorded though its answer comes too
        // late, and the client does not send it again.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().method, QByteArray("POST"));
        QCOMPARE(server.requests().first().body, QByteArray("{\"q\":1}"));
        QCOMPARE(fake.requests().first().body, QByteArray("{\"q\":1}"));
        QCOMPARE(fake.requests().first().verb, QByteArray("POST"));
    }

    void fakeNeverLetsAnUnscriptedRequestOut()
    {
        FakeNetworkAccessManager fake;
        // The unscripted request is deliberate here, so it must not fail the test by itself.
        fake.setFailTestOnUnclaimed(false);
        // Has to stand before the request. It keeps the warning out of the log and also fails the
        // test if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no scripted answer for POST http://127.0.0.1:1/")));
        const Outcome outcome = run(fake, QUrl(QStringLiteral("http://127.0.0.1:1/")));
        QCOMPARE(outcome.status, -1);
        // This error is the fake's own refusal, which a plain failure to connect would not give.
        QCOMPARE(outcome.error, QNetworkReply::ProtocolUnknownError);
        QCOMPARE(fake.unclaimed(), QStringList{QStringLiteral("POST http://127.0.0.1:1/")});
        QCOMPARE(fake.inFlight(), 0);
    }

    void fakeAbortHeldAndPeak()
    {
        FakeNetworkAccessManager fake;
        // The handler is asked before the queue, and nullopt passes the request on. That is why
        // the queued refusal below is left for the third request although two others come first.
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
        // Requests count as in flight as soon as they are made, before the event loop has run.
        QCOMPARE(fake.peakInFlight(), 3);

        QVERIFY(QTest::qWaitFor([&] { return refused->isFinished(); }));
        QCOMPARE(refused->error(), QNetworkReply::ConnectionRefusedError);
        // A failure below HTTP carries no status at all.
        QVERIFY(!refused->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());

        // A held reply delivers its body, here the 4 bytes of "kept", but does not finish. The
        // extra 50 ms give a wrong finish time to show.
        QVERIFY(QTest::qWaitFor([&] { return held->bytesAvailable() == 4; }));
        QTest::qWait(50);
        QVERIFY(!held->isFinished());
        // The spy must exist before abort, which emits finished while it runs; the count is
        // checked without a return to the event loop.
        QSignalSpy abortedFinished(aborted.get(), &QNetworkReply::finished);
        aborted->abort();
        QCOMPARE(abortedFinished.size(), 1);
        QCOMPARE(aborted->error(), QNetworkReply::OperationCanceledError);

        // Finishes the remaining held reply at once, so no wait is needed before the checks. The
        // count is back at 0 because the refused and the aborted reply have left it too.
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
        // QPointer and not unique_ptr, because the fake destroys these replies itself. The
        // pointers turn null when that happens, which is what the test looks at.
        QPointer<QNetworkReply> running = fake->get(QNetworkRequest(QUrl(QStringLiteral("http://a.invalid/1"))));
        QPointer<QNetworkReply> finished = fake->get(QNetworkRequest(QUrl(QStringLiteral("http://a.invalid/2"))));
        QVERIFY(QTest::qWaitFor([&] { return finished->isFinished(); }));
        // No event loop runs between this call and the reset, so the deletion is still pending
        // when the fake goes.
        finished->deleteLater();
        fake.reset();
        QVERIFY(!running);
        QVERIFY(!finished);
        // Carries out deferred deletions that are still queued, so one that reached for the
        // destroyed fake would show up within this test.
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
        // The first event's text is 13 bytes long, so its two line ends occupy 13 to 16. The cuts
        // at 15 and 16 fall between the line ends and inside the second one, while 3 and 20 fall
        // inside the word data.
        const QByteArray payload = "data: {\"a\":1}\r\n\r\ndata: [DONE]\r\n\r\n";
        LoopbackHttpServer::Response response(200, LoopbackHttpServer::Response::Framing(framing));
        response.header("Content-Type", "text/event-stream").writeSplitAt(payload, {3, 15, 16, 20}, 30);
        server.enqueue(response);
        QNetworkAccessManager manager;
        const Outcome outcome = run(manager, server.url(QStringLiteral("/s")));
        QCOMPARE(outcome.error, QNetworkReply::NoError);
        QCOMPARE(outcome.body, payload);
        // Four cuts make five pieces, but neighbouring pieces may reach the client together, so
        // three portions are enough.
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
        // The queued answers are used in the order they were added, whatever the path; the paths
        // here just label the requests.
        QCOMPARE(run(manager, server.url(QStringLiteral("/ok"))).body, QByteArray("0123456789"));
        for (const char* path : {"/cut", "/unterminated"})
            QCOMPARE(run(manager, server.url(QString::fromLatin1(path))).body, QByteArray("partial"));
        // Connections the server dropped no longer count as in flight.
        QCOMPARE(server.inFlight(), 0);

        // A redirect to the other spelling of this server is followed under the default policy.
        server.enqueue(LoopbackHttpServer::Response::redirect(302, server.url(QStringLiteral("localhost"), QStringLiteral("/there"))));
        server.enqueue(LoopbackHttpServer::Response::text(200, "arrived"));
        // This one call uses up both queued answers: /here gets the 302 and the followed request
        // to /there gets the 200.
        const Outcome redirected = run(manager, server.url(QStringLiteral("/here")));
        QCOMPARE(redirected.body, QByteArray("arrived"));
        QCOMPARE(server.requests().last().path(), QStringLiteral("/there"));
        // The Host header shows that the client used the name from the redirect and not the
        // numeric address.
        QCOMPARE(server.requests().last().header("Host"), QByteArray("localhost:") + QByteArray::number(server.port()));

        // A client that gives up on a held response is seen hanging up, and in flight drops to 0.
        server.enqueue(LoopbackHttpServer::Response::eventStream().write("data: 1\n\n").hold());
        // Not sent through run, which would wait for an end that a held response does not reach.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(server.url(QStringLiteral("/held")))));
        // Waiting for the first bytes makes sure the response is under way when the client aborts.
        QVERIFY(QTest::qWaitFor([&] { return reply->bytesAvailable() > 0; }));
        QCOMPARE(server.inFlight(), 1);
        reply->abort();
        // The hangup reaches the server through the socket and the event loop, so the count may be
        // checked only after this wait.
        QVERIFY(server.waitForHangups(1));
        QCOMPARE(server.inFlight(), 0);
        // Each request of this test, the followed redirect included, found a scripted answer.
        QCOMPARE(server.unclaimedCount(), 0);
    }

    // As a proxy, the server sees absolute addresses and tunnels; the request says which host
    // and path it is for in every form a client sends.
    void requestNamesItsHostAndPath_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("hostHeader");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("absolute");
        // The host comes from the Host header, in lower case and without its port. The address
        // inside the query does not make the target absolute.
        QTest::newRow("origin form") << QByteArray("GET") << QByteArray("/p?u=http://x.invalid/y") << QByteArray("H.invalid:81")
                                     << QStringLiteral("h.invalid") << QStringLiteral("/p") << false;
        // An absolute target names the host itself and takes precedence over a differing Host
        // header.
        QTest::newRow("absolute form") << QByteArray("GET") << QByteArray("http://A.invalid:8080/p/q?r=1") << QByteArray("other.invalid")
                                       << QStringLiteral("a.invalid") << QStringLiteral("/p/q") << true;
        // The host ends at the question mark, and a missing path reads as a slash.
        QTest::newRow("absolute, no path") << QByteArray("GET") << QByteArray("http://a.invalid?r") << QByteArray()
                                           << QStringLiteral("a.invalid") << QStringLiteral("/") << true;
        // User name and password are not part of the host.
        QTest::newRow("credentials") << QByteArray("GET") << QByteArray("http://u:p@c.invalid/x") << QByteArray()
                                     << QStringLiteral("c.invalid") << QStringLiteral("/x") << true;
        QTest::newRow("literal address") << QByteArray("GET") << QByteArray("http://192.0.2.1/x") << QByteArray()
                                         << QStringLiteral("192.0.2.1") << QStringLiteral("/x") << true;
        // The brackets are removed along with the port; the colons inside them belong to the
        // address.
        QTest::newRow("IPv6 literal") << QByteArray("GET") << QByteArray("http://[::1]:80/x") << QByteArray()
                                      << QStringLiteral("::1") << QStringLiteral("/x") << true;
        // The target of a CONNECT is a host and port without a path, so the path is empty and the
        // form does not count as absolute.
        QTest::newRow("CONNECT") << QByteArray("CONNECT") << QByteArray("b.invalid:443") << QByteArray("b.invalid:443")
                                 << QStringLiteral("b.invalid") << QString() << false;
    }
    void requestNamesItsHostAndPath()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, hostHeader);
        LoopbackServer::Request request;
        request.method = method;
        request.target = target;
        // An empty column means that the request has no Host header at all, not an empty one.
        if (!hostHeader.isEmpty())
            request.headers.append({"Host", hostHeader});
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH.
        QTEST(request.host(), "host");
        QTEST(request.path(), "path");
        QTEST(request.isAbsoluteForm(), "absolute");
    }

    void serverStandsAsProxy()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        // Tunnels are refused, and other requests get their own host and path back as the body,
        // which lets the client side show what the server understood.
        server.setHandler([](const LoopbackServer::Request& request) {
            if (request.isConnect())
                return LoopbackServer::Response::text(403, {});
            return LoopbackServer::Response::text(200, request.host().toUtf8() + ' ' + request.path().toUtf8());
        });

        // Qt's own proxy client names the address in absolute form.
        QNetworkAccessManager manager;
        // The proxy is set on this manager alone, so the plain socket further down talks to the
        // server directly.
        manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.port()));
        const Outcome plain = run(manager, QUrl(QStringLiteral("http://page.invalid/test?x=1")));
        QCOMPARE(plain.status, 200);
        QCOMPARE(plain.body, QByteArray("page.invalid /test"));
        // The target keeps its query, while path() in the echoed body leaves it out.
        QCOMPARE(server.requests().last().target, QByteArray("http://page.invalid/test?x=1"));

        // A refused tunnel is answered and its connection closed: nothing may follow a CONNECT.
        QTcpSocket socket;
        // A bare socket shows the exact bytes of the answer and the closing of the connection,
        // which a QNetworkReply would hide.
        socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write("CONNECT secure.invalid:443 HTTP/1.1\r\nHost: secure.invalid:443\r\n\r\n");
        QByteArray answer;
        // The test does not close the socket itself, so reaching the unconnected state means that
        // the server did.
        QVERIFY(QTest::qWaitFor([&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }, 5000));
        // Bytes that came in together with the close are still in the socket's buffer.
        answer += socket.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 403 Forbidden\r\n"), answer.constData());
        QVERIFY2(answer.contains("\r\nConnection: close\r\n"), answer.constData());
        QCOMPARE(server.requests().last().method, QByteArray("CONNECT"));
        QCOMPARE(server.requests().last().host(), QStringLiteral("secure.invalid"));

        // Through Qt's client, https over the refusing proxy fails.
        const Outcome tunnel = run(manager, QUrl(QStringLiteral("https://secure.invalid/")));
        // Checks for some error without naming it, so the test does not depend on how Qt
        // classifies a refused tunnel.
        QVERIFY(tunnel.error != QNetworkReply::NoError);
    }
};

QTEST_GUILESS_MAIN(TestNetworkFixtures)
#include "tst_NetworkFixtures.moc"
