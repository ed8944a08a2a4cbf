// A reply held to a size and a total time, against a real socket: the server announces a length,
// pours out an endless body or trickles a byte now and then, which Qt's own transfer time-out
// (silence only) never ends.
#include "Util/Network/ReplyLimit.h"

#include "support/LoopbackHttpServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(LoopbackServer::Response)

using Response = LoopbackServer::Response;

class TestReplyLimit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void limits_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<QString>("failure"); // empty: the reply ends on its own
        QTest::addColumn<QByteArray>("body");
        // Short for the rows that must end by the deadline; ample for those that must not.
        QTest::addColumn<int>("deadlineMs");
        const QByteArray kilobyte(1024, 'k');
        QTest::newRow("at the bound") << Response::text(200, kilobyte) << QString() << kilobyte << 10000;
        QTest::newRow("error page within bounds") << Response::text(500, "oops") << QString() << QByteArray("oops") << 10000;
        QTest::newRow("announced past the bound")
            << Response(200).write(kilobyte + "!") << QStringLiteral("The server's reply is too large.") << QByteArray()
            << 10000;
        QTest::newRow("endless, chunked")
            << Response(200, Response::Framing::chunked).writeForever(kilobyte)
            << QStringLiteral("The server's reply is too large.") << QByteArray() << 10000;
        QTest::newRow("trickle past the deadline")
            << Response(200, Response::Framing::closeDelimited).writeForever("x", 20)
            << QStringLiteral("The request timed out.") << QByteArray() << 400;
        QTest::newRow("silent head past the deadline")
            << Response(200).delayHead().wait(5000).write("late") << QStringLiteral("The request timed out.")
            << QByteArray() << 400;
    }

    void limits()
    {
        QFETCH(Response, response);
        QFETCH(QString, failure);
        QFETCH(QByteArray, body);
        QFETCH(int, deadlineMs);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.enqueue(response);
        QNetworkAccessManager session;
        QNetworkRequest request(server.url(QStringLiteral("/r")));
        // Silence alone would end nothing here: the time-out is longer than the test.
        request.setTransferTimeout(60000);
        std::unique_ptr<QNetworkReply> reply(session.get(request));
        const QPointer<ReplyLimit> limit = ReplyLimit::attach(reply.get(), 1024, std::chrono::milliseconds(deadlineMs));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 15000);
        QVERIFY(limit);
        const std::optional<NetworkError> found = limit->failure();
        QCOMPARE(found ? found->description() : QString(), failure);
        if (failure.isEmpty())
            QCOMPARE(reply->readAll(), body);
        else
            QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    }
};

QTEST_GUILESS_MAIN(TestReplyLimit)
#include "tst_ReplyLimit.moc"
