// The DevTools conversation over a real pipe pair: answers whose id is not one of ours (not a
// whole number, out of range, not a number) are dropped like any malformed message, and the call
// still gets its own answer.
#include "Platform/Linux/CdpConnection.h"

#include "support/AwaitTask.h"

#include <QJsonDocument>
#include <QTest>

#include <unistd.h>

class TestCdpConnection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void idsThatAreNotOursAnswerNoCall()
    {
        int commands[2];
        int answers[2];
        QCOMPARE(::pipe(commands), 0);
        QCOMPARE(::pipe(answers), 0);
        Platform::CdpConnection connection(answers[0], commands[1]);

        QJsonObject result;
        bool done = false;
        auto calling = [&]() -> QCoro::Task<> {
            result = co_await connection.call(QStringLiteral("Runtime.evaluate"));
            done = true;
        };
        QCoro::Task<> task = calling();
        QTRY_VERIFY(!done);

        char buffer[512] = {};
        const ssize_t n = ::read(commands[0], buffer, sizeof buffer - 1);
        QVERIFY(n > 0);
        QCOMPARE(QJsonDocument::fromJson(QByteArray(buffer, int(n) - 1)).object().value(QStringLiteral("id")).toInteger(), 1);

        const QByteArray hostile = QByteArrayLiteral("{\"id\":1.5,\"result\":{\"from\":\"1.5\"}}") + '\0'
            + QByteArrayLiteral("{\"id\":1e300,\"result\":{\"from\":\"1e300\"}}") + '\0'
            + QByteArrayLiteral("{\"id\":-1e300,\"result\":{\"from\":\"-1e300\"}}") + '\0'
            + QByteArrayLiteral("{\"id\":\"1\",\"result\":{\"from\":\"text\"}}") + '\0'
            + QByteArrayLiteral("{\"id\":1,\"result\":{\"from\":\"ours\"}}") + '\0';
        QCOMPARE(::write(answers[1], hostile.constData(), size_t(hostile.size())), ssize_t(hostile.size()));
        QTRY_VERIFY(done);
        QCOMPARE(result.value(QStringLiteral("from")).toString(), QStringLiteral("ours"));
        ::close(commands[0]);
        ::close(answers[1]);
    }
};

QTEST_GUILESS_MAIN(TestCdpConnection)
#include "tst_CdpConnection.moc"
