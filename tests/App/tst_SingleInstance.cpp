/*
 * Tests how a second start passes its URLs to the running instance over a local socket, with a
 * lock file deciding which instance owns the socket path. The first tests use objects in this
 * process, the later ones start the built application as child processes. Each run gets its own
 * temporary folder and socket path, so no socket or lock carries over. Blocking senders run on
 * worker threads while the test thread keeps its event loop turning, because the receiving objects
 * live on that thread. Plain POSIX calls create the awkward states: a stale socket, a lock without
 * a socket, a stopped process.
 */
#include "App/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtConcurrent>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The sending side blocks, so it runs on a worker while this thread serves.
bool handOffFromWorker(const QString& path, const QList<QUrl>& urls)
{
    auto future = QtConcurrent::run([path, urls] { return SingleInstance::handOff(path, urls, 3000); });
    // qWait() runs the event loop. Calling result() at once would block the thread that has to
    // accept and answer, and the sender would wait out its 3000 ms.
    while (!future.isFinished())
        QTest::qWait(10);
    return future.result();
}

// A second start in this process: it blocks while it hands off, so it runs on a worker.
std::pair<SingleInstance::Outcome, QString> startFromWorker(const QString& path, const QList<QUrl>& urls, int timeoutMs)
{
    // The instance is created, used and destroyed on the worker, as a QObject belongs to the
    // thread that made it. Its failure text is therefore copied out before the lambda ends.
    auto future = QtConcurrent::run([path, urls, timeoutMs] {
        SingleInstance second(path);
        const SingleInstance::Outcome outcome = second.handOffOrListen(urls, timeoutMs);
        return std::make_pair(outcome, second.failureDescription());
    });
    while (!future.isFinished())
        QTest::qWait(10);
    return future.result();
}

// Tests the lock by trying to take it without waiting. flock() locks belong to the open file
// description, so this also detects a holder in the same process. If the try succeeds, the lock
// was free, and closing the descriptor gives it back.
bool lockIsHeld(const QString& socketPath)
{
    // Opened without O_CREAT: a lock file that does not exist counts as not held, and the probe
    // leaves no file behind.
    const int fd = ::open(QFile::encodeName(SingleInstance::lockPathFor(socketPath)).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // errno is read at once, before close() can change it. Only EWOULDBLOCK means that someone
    // else has the lock; another error counts as not held.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool isSocket(const QString& path)
{
    struct stat info {};
    // lstat() does not follow links, so a symbolic link to a socket does not pass for the socket
    // itself.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

class tst_SingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Runs before each test function and each data row. emplace() first destroys the previous
        // QTemporaryDir, which deletes its folder and what was left in it. The mode 0700 set below
        // matters, because a folder that others can write to makes the start fail.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        ::chmod(QFile::encodeName(m_dir->path()).constData(), 0700);
        m_path = m_dir->filePath(QStringLiteral("veltora-pro.sock"));
    }

    void handsURLsToTheRunningInstanceInOrder()
    {
        SingleInstance running(m_path);
        QCOMPARE(running.handOffOrListen({}), SingleInstance::Outcome::Primary);
        QVERIFY(running.isListening());
        // Only the owner may open the socket.
        QCOMPARE(QFile::permissions(m_path) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());

        // The spy must exist before the hand-off, as it records only signals emitted after its
        // creation.
        QSignalSpy received(&running, &SingleInstance::urlsReceived);
        // The second URL carries an encoded blank, so comparing the lists also shows that %20
        // survives the transfer.
        const QList<QUrl> urls = {QUrl(QStringLiteral("veltorapro://auth/connect?mode=signup")),
                                  QUrl(QStringLiteral("veltorapro://auth/callback?code=a%20b"))};
        QVERIFY(handOffFromWorker(m_path, urls));
        // Read without further waiting: the signal must have been emitted by the time the sender
        // has its answer.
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
        // The address starts zeroed, which supplies the terminating NUL, so only the bytes of the
        // path are copied. The path must be shorter than sun_path.
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // bind() creates the socket file and close() does not remove it. Without listen(), a
        // connection to it is refused, which is what marks it as stale.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFile::exists(m_path));

        SingleInstance instance(m_path);
        // The URL is offered for hand-off, but nobody can take it, so the result is Primary and
        // not HandedOff.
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
        // Destroyed only after the new instance owns the path. A destructor that removed the file
        // without regard to release() would delete the socket of the new instance.
        old.reset();
        QVERIFY(QFile::exists(m_path));
        QSignalSpy received(&fresh, &SingleInstance::urlsReceived);
        // An existing file alone proves little; a completed hand-off shows that the path still
        // leads to the new listener.
        QVERIFY(handOffFromWorker(m_path, {QUrl(QStringLiteral("veltorapro://auth/connect"))}));
        QCOMPARE(received.count(), 1);
    }

    void refusesAFolderOthersCanWrite()
    {
        ::chmod(QFile::encodeName(m_dir->path()).constData(), 0777);
        SingleInstance instance(m_path);
        // No other instance exists, so the folder's mode alone decides: with 0777 the start must
        // fail instead of becoming primary.
        QCOMPARE(instance.handOffOrListen({}), SingleInstance::Outcome::Failed);
        QVERIFY(!instance.isListening());
    }

    void badInputIsDropped()
    {
        SingleInstance running(m_path);
        // Listens directly, without trying a hand-off first, because this test only needs the
        // receiving side.
        QVERIFY(running.listen());
        QSignalSpy received(&running, &SingleInstance::urlsReceived);

        // Lines that are not URLs are skipped; the rest arrive.
        auto send = [this](const QByteArray& bytes) {
            // The path is copied into the lambda, so the worker does not read the test object from
            // another thread.
            return QtConcurrent::run([path = m_path, bytes] {
                QLocalSocket socket;
                socket.connectToServer(path);
                if (!socket.waitForConnected(2000))
                    return QByteArray();
                socket.write(bytes);
                socket.waitForBytesWritten(2000);
                QByteArray reply;
                // Ends when the other side closes the connection or sends nothing for 2000 ms. An
                // empty result therefore means that no answer came, whichever of the two happened.
                while (socket.waitForReadyRead(2000))
                    reply += socket.readAll();
                return reply;
            });
        };
        // One URL per line, and an empty line ends the message. The middle line is not a valid URL
        // and must not spoil the one before it.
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

    void onlyTheLockHolderTouchesTheSocketPath_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("socket gone") << QString();
        QTest::newRow("plain file") << QStringLiteral("file");
        QTest::newRow("folder") << QStringLiteral("folder");
    }

    void onlyTheLockHolderTouchesTheSocketPath()
    {
        // The running instance holds the lock while its socket is gone or something else sits at
        // the path: a second start reports that it cannot hand off and leaves the path alone.
        QFETCH(QString, blocker);
        SingleInstance running(m_path);
        QCOMPARE(running.handOffOrListen({}), SingleInstance::Outcome::Primary);
        // Removing the file ends neither the listening socket nor the lock; new connections merely
        // have no path to reach it by.
        QVERIFY(QFile::remove(m_path));
        if (blocker == QLatin1String("file")) {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
        } else if (blocker == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(m_path));
        }

        // The hand-off cannot succeed here, so a short limit of 300 ms keeps the test quick.
        const auto [outcome, reason] = startFromWorker(m_path, {QUrl(QStringLiteral("veltorapro://auth/connect"))}, 300);
        QCOMPARE(outcome, SingleInstance::Outcome::Failed);
        QVERIFY(reason.contains(QLatin1String("does not answer")));
        QVERIFY(running.isPrimary());
        // With no blocker, nothing may have been created at the path; with one, it must still be
        // there. The checks below make sure it is the same kind of thing with the same content.
        QCOMPARE(QFileInfo::exists(m_path), !blocker.isEmpty());
        QCOMPARE(QFileInfo(m_path).isDir(), blocker == QLatin1String("folder"));
        if (blocker == QLatin1String("file")) {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("kept"));
        }
    }

    void handOffWaitsForAnInstanceThatIsStillStarting()
    {
        // The lock is taken but the socket comes a moment later, as while the running instance
        // starts: the second start keeps trying instead of giving up or taking over.
        const int fd = ::open(QFile::encodeName(SingleInstance::lockPathFor(m_path)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        QLocalServer late;
        QByteArray received;
        // A minimal receiver that speaks the same protocol. Data may arrive in pieces, so it is
        // gathered until the empty line that ends a message, and only then answered.
        connect(&late, &QLocalServer::newConnection, &late, [&late, &received] {
            QLocalSocket* socket = late.nextPendingConnection();
            connect(socket, &QLocalSocket::readyRead, socket, [socket, &received] {
                received += socket->readAll();
                if (received.endsWith("\n\n"))
                    socket->write("ok\n");
            });
        });
        // Fires from the event loop that startFromWorker() runs while it waits. 400 ms lies well
        // inside the 3000 ms the second start is given, so its early attempts find no socket and a
        // later one succeeds.
        QTimer::singleShot(400, &late, [&late, this] { QVERIFY(late.listen(m_path)); });

        const auto [outcome, reason] = startFromWorker(m_path, {QUrl(QStringLiteral("veltorapro://auth/connect"))}, 3000);
        ::close(fd);
        QCOMPARE(outcome, SingleInstance::Outcome::HandedOff);
        // The URL and its line break, then the empty line that ends the message.
        QCOMPARE(received, QByteArray("veltorapro://auth/connect\n\n"));
    }

    // The built application, started as the desktop starts it.
    void secondStartOfTheApplicationNeverRunsBeside_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reported");
        const QString url = QStringLiteral("veltorapro://auth/connect");
        // One argument may hold at most 128 KiB, so the oversized hand-off takes three.
        const QString longUrl = QStringLiteral("veltorapro://auth/callback?code=") + QString(100 * 1024, QLatin1Char('x'));
        QTest::newRow("first instance stopped") << QStringLiteral("stopped") << QStringList{url} << QStringLiteral("does not answer");
        QTest::newRow("socket path blocked") << QStringLiteral("blocked") << QStringList{url} << QStringLiteral("does not answer");
        QTest::newRow("input over the cap") << QString() << QStringList{longUrl, longUrl, longUrl} << QStringLiteral("too long");
    }

    void secondStartOfTheApplicationNeverRunsBeside()
    {
        QFETCH(QString, trouble);
        QFETCH(QStringList, arguments);
        QFETCH(QString, reported);
        QProcess first;
        startApplication(first, {});
        QVERIFY(waitForPrimary(first));
        const QString moved = m_path + QStringLiteral(".moved");
        if (trouble == QLatin1String("stopped")) {
            ::kill(pid_t(first.processId()), SIGSTOP);
        } else if (trouble == QLatin1String("blocked")) {
            // Renamed rather than deleted: the listening socket stays bound to the file, so moving
            // it back makes the first instance reachable again.
            QVERIFY(QFile::rename(m_path, moved));
            QVERIFY(QDir().mkdir(m_path));
        }

        QProcess second;
        startApplication(second, arguments);
        // 20000 ms is only an upper bound; what counts is that the process ends by itself.
        QVERIFY2(second.waitForFinished(20000), "the second start kept running");
        const QString error = QString::fromUtf8(second.readAllStandardError());
        // A crash would also end the process. A normal exit with code 1 and the message on
        // standard error shows a failure that was noticed and reported.
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(error.contains(QStringLiteral("veltora-pro: ")) && error.contains(reported), qPrintable(error));

        // The first instance still owns both, and a plain start reaches it again.
        if (trouble == QLatin1String("stopped")) {
            ::kill(pid_t(first.processId()), SIGCONT);
        } else if (trouble == QLatin1String("blocked")) {
            // The second start must have left the folder alone. rmdir() succeeds only on an empty
            // folder, so it also shows that nothing was put inside.
            QVERIFY(QFileInfo(m_path).isDir());
            QVERIFY(QDir().rmdir(m_path));
            QVERIFY(QFile::rename(moved, m_path));
        }
        QVERIFY(lockIsHeld(m_path));
        QProcess reopen;
        startApplication(reopen, {});
        QVERIFY(reopen.waitForFinished(20000));
        // Exit code 0 means the plain start reached the first instance and handed over, and the
        // first one must still be running afterwards.
        QCOMPARE(reopen.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        stopApplication(first);
    }

    void deadApplicationIsReplacedAtOnce()
    {
        // A killed instance leaves its socket behind but not its lock.
        QProcess first;
        startApplication(first, {});
        QVERIFY(waitForPrimary(first));
        first.kill();
        // The kernel drops the lock when the process ends, so the test waits for that end before
        // it starts the next instance.
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(isSocket(m_path));

        QProcess next;
        startApplication(next, {QStringLiteral("veltorapro://auth/connect")});
        // The stale file already satisfies isSocket(), so here it is the lock that tells when the
        // new instance has taken over.
        QVERIFY(waitForPrimary(next));
        QProcess reopen;
        startApplication(reopen, {});
        QVERIFY(reopen.waitForFinished(20000));
        QCOMPARE(reopen.exitCode(), 0);
        stopApplication(next);
        QCOMPARE(next.exitStatus(), QProcess::NormalExit);
        QCOMPARE(next.exitCode(), 0);
        // Unlike a killed instance, one that ends in order removes its socket file.
        QVERIFY(!QFileInfo::exists(m_path));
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
        // "C:/x" parses as a URL with the scheme "c", so having a scheme is not enough for an
        // argument to be picked up.
        QTest::newRow("flags and files are not URLs")
            << QStringList{QStringLiteral("veltora-pro"), QStringLiteral("--lang"), QStringLiteral("/tmp/a.txt"),
                           QStringLiteral("plain"), QStringLiteral("C:/x")}
            << QStringList{};
        // The first argument is skipped by position, even when it looks like a URL.
        QTest::newRow("argument 0 is the program") << QStringList{QStringLiteral("veltorapro://auth/connect")} << QStringList{};
    }

    void urlsFromTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QStringList found;
        for (const QUrl& url : launchURLsFromArguments(arguments))
            found << url.toString();
        // QTEST compares with the "urls" column directly, so that column needs no QFETCH.
        QTEST(found, "urls");
    }

private:
    void startApplication(QProcess& process, const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Sends the child to the temporary folder, where its socket and lock are expected at
        // m_path. Without this the test would meet an instance of the user's own session.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), arguments);
        // A failure returns from this helper only, not from the calling test, so callers go on to
        // check the process themselves.
        QVERIFY(process.waitForStarted());
    }

    // The application listens once it holds the lock, before its start-up sequence.
    bool waitForPrimary(QProcess& process)
    {
        // At most 400 rounds of 50 ms, about 20 seconds, and it stops early if the process ends.
        // The error output printed below then gives the cause.
        for (int i = 0; i < 400 && process.state() == QProcess::Running; ++i) {
            // Both are needed: a socket file may be left from an instance that is gone, and a lock
            // may be taken before the socket exists.
            if (isSocket(m_path) && lockIsHeld(m_path))
                return true;
            QTest::qWait(50);
        }
        qWarning() << process.readAllStandardError();
        return false;
    }

    static void stopApplication(QProcess& process)
    {
        // Asks for an orderly exit first, so the application can clean up. It is killed only after
        // 15 seconds, and the last wait collects the process before the QProcess goes away.
        process.terminate();
        if (!process.waitForFinished(15000))
            process.kill();
        process.waitForFinished(5000);
    }

    // Optional so that init() can replace the folder for each run; m_path is valid only as long as
    // this folder exists.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
