#include "App/SingleInstance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The sending side blocks, so it runs on a worker while this thread serves.
bool handOffFromWorker(const QString& path, const QList<QUrl>& urls)
{
    auto future = QtConcurrent::run([path, urls] { return SingleInstance::handOff(path, urls, 3000); });
    while (!future.isFinished())
        QTest::qWait(10);
    return future.result();
}

} // namespace

class tst_SingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        ::chmod(QFile::encodeName(m_dir->path()).constData(), 0700);
        m_path = m_dir->filePath(QStringLiteral("app.sock"));
    }

    void handsURLsToTheRunningInstanceInOrder()
    {
        SingleInstance running(m_path);
        QCOMPARE(running.handOffOrListen({}), SingleInstance::Outcome::Primary);
        QVERIFY(running.isListening());
        // Only the owner may open the socket.
        QCOMPARE(QFile::permissions(m_path) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());

        QSignalSpy received(&running, &SingleInstance::urlsReceived);
        const QList<QUrl> urls = {QUrl(QStringLiteral("veltorapro://auth/connect?mode=signup")),
                                  QUrl(QStringLiteral("veltorapro://auth/callback?code=a%20b"))};
        QVERIFY(handOffFromWorker(m_path, urls));
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).value<QList<QUrl>>(), urls);

        // A plain second start hands over nothing: a reopen.
        QVERIFY(handOffFromWorker(m_path, {}));
        QCOMPARE(received.count(), 2);
        QVERIFY(received.at(1).at(0).value<QList<QUrl>>().isEmpty());
    }

    void staleSocketIsTakenOver()
    {
        // A socket file nobody listens on, as a crashed instance leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_path);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFile::exists(m_path));

        SingleInstance instance(m_path);
        QCOMPARE(instance.handOffOrListen({QUrl(QStringLiteral("veltorapro://auth/connect"))}), SingleInstance::Outcome::Primary);
        QVERIFY(instance.isListening());
    }

    void releasedSocketGoesToTheNewInstance()
    {
        // What a relaunch does: the old instance lets go first, so the new one becomes the running
        // instance instead of handing off to the old one, and the old one's exit leaves it alone.
        auto old = std::make_unique<SingleInstance>(m_path);
        QCOMPARE(old->handOffOrListen({}), SingleInstance::Outcome::Primary);
        old->release();
        SingleInstance fresh(m_path);
        QCOMPARE(fresh.handOffOrListen({}), SingleInstance::Outcome::Primary);
        old.reset();
        QVERIFY(QFile::exists(m_path));
        QSignalSpy received(&fresh, &SingleInstance::urlsReceived);
        QVERIFY(handOffFromWorker(m_path, {QUrl(QStringLiteral("veltorapro://auth/connect"))}));
        QCOMPARE(received.count(), 1);
    }

    void refusesAFolderOthersCanWrite()
    {
        ::chmod(QFile::encodeName(m_dir->path()).constData(), 0777);
        SingleInstance instance(m_path);
        QCOMPARE(instance.handOffOrListen({}), SingleInstance::Outcome::Failed);
        QVERIFY(!instance.isListening());
    }

    void badInputIsDropped()
    {
        SingleInstance running(m_path);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &SingleInstance::urlsReceived);

        // Lines that are not URLs are skipped; the rest arrive.
        auto send = [this](const QByteArray& bytes) {
            return QtConcurrent::run([path = m_path, bytes] {
                QLocalSocket socket;
                socket.connectToServer(path);
                if (!socket.waitForConnected(2000))
                    return QByteArray();
                socket.write(bytes);
                socket.waitForBytesWritten(2000);
                QByteArray reply;
                while (socket.waitForReadyRead(2000))
                    reply += socket.readAll();
                return reply;
            });
        };
        auto mixed = send("veltorapro://auth/connect\nnot a url%%\n\n");
        while (!mixed.isFinished())
            QTest::qWait(10);
        QCOMPARE(mixed.result(), QByteArray("ok\n"));
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).value<QList<QUrl>>(), QList<QUrl>{QUrl(QStringLiteral("veltorapro://auth/connect"))});

        // An endless message is cut off without an answer.
        auto flood = send(QByteArray(SingleInstance::maxMessageBytes + 10, 'a'));
        while (!flood.isFinished())
            QTest::qWait(10);
        QCOMPARE(flood.result(), QByteArray());
        QCOMPARE(received.count(), 1);
        QVERIFY(running.isListening());
    }

    void urlsFromTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("none") << QStringList{QStringLiteral("veltora-pro")} << QStringList{};
        QTest::newRow("scheme URLs in order")
            << QStringList{QStringLiteral("veltora-pro"), QStringLiteral("veltorapro://auth/connect"),
                           QStringLiteral("veltorapro://auth/callback?x=1")}
            << QStringList{QStringLiteral("veltorapro://auth/connect"), QStringLiteral("veltorapro://auth/callback?x=1")};
        QTest::newRow("flags and files are not URLs")
            << QStringList{QStringLiteral("veltora-pro"), QStringLiteral("--lang"), QStringLiteral("/tmp/a.txt"),
                           QStringLiteral("plain"), QStringLiteral("C:/x")}
            << QStringList{};
        QTest::newRow("argument 0 is the program") << QStringList{QStringLiteral("veltorapro://auth/connect")} << QStringList{};
    }

    void urlsFromTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QStringList found;
        for (const QUrl& url : launchURLsFromArguments(arguments))
            found << url.toString();
        QTEST(found, "urls");
    }

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
