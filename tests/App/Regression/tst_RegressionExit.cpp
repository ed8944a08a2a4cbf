// A regression run that ends while a test hangs, by the deadline or by a signal: the report
// still comes, nothing the test registered is left (folder, defaults suite, Keychain item in the
// session's keyring, child process) and the private root is gone.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

// The file is looked for before the time is checked, so one that is already there succeeds even
// with a limit of zero. QTest::qWait keeps the event loop turning between looks.
bool waitForFile(const QString& path, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(path)) {
        if (timer.elapsed() > milliseconds)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Asks through a separate secret-tool process, so the answer comes from the session's keyring and
// not from a store object in this process. Output of any kind counts as a hit.
bool keyringHolds(const QString& service) {
    QProcess lookup;
    lookup.start(QStringLiteral("secret-tool"),
                 {QStringLiteral("lookup"), QStringLiteral("service"), service, QStringLiteral("account"),
                  QStringLiteral("probe")});
    lookup.waitForFinished(10000);
    return !lookup.readAllStandardOutput().isEmpty();
}

// Signal 0 delivers nothing and just tests whether the process can be signalled. The guard matters
// because kill() takes 0 and negative numbers as process groups, and toLongLong() turns unreadable
// text into 0.
bool processAlive(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

class tst_RegressionExit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anUnfinishedRunReportsAndCleansUp_data() {
        QTest::addColumn<QString>("mode");
        // Zero means that no signal is sent and the probe has to end by its own deadline.
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("reason");
        QTest::newRow("deadline") << QStringLiteral("timeout") << 0 << QStringLiteral("Regression suite timed out");
        QTest::newRow("SIGTERM") << QStringLiteral("signal") << int(SIGTERM) << QStringLiteral("Regression suite interrupted");
        QTest::newRow("SIGINT") << QStringLiteral("signal") << int(SIGINT) << QStringLiteral("Regression suite interrupted");
    }
    void anUnfinishedRunReportsAndCleansUp() {
        QFETCH(QString, mode);
        QFETCH(int, signal);
        QFETCH(QString, reason);
        // Two folders, because the probe writes its ready and drained files into work, while
        // temporary must be empty at the end.
        QTemporaryDir work;
        QTemporaryDir temporary;
        QVERIFY(work.isValid() && temporary.isValid());

        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(VELTORA_REGRESSION_PROBE), {mode, work.path()});
        QVERIFY(probe.waitForStarted());
        QVERIFY2(waitForFile(work.filePath(QStringLiteral("ready")), 20000), probe.readAllStandardError().constData());
        QFile readyFile(work.filePath(QStringLiteral("ready")));
        QVERIFY(readyFile.open(QIODevice::ReadOnly));
        const QStringList ready = QString::fromUtf8(readyFile.readAll()).split(QLatin1Char('\n'));
        // Four fields without a closing newline, which split() would turn into a fifth, empty one.
        QCOMPARE(ready.size(), 4);
        const QString folder = ready.at(0);
        const QString service = ready.at(2);
        const qint64 child = ready.at(3).toLongLong();
        if (signal) {
            // Everything is there while the test hangs (a run with a deadline may already be over).
            QVERIFY(QFileInfo::exists(folder) && QFileInfo::exists(ready.at(1)));
            QVERIFY(keyringHolds(service));
            QVERIFY(processAlive(child));
            ::kill(pid_t(probe.processId()), signal);
        }
        QVERIFY(probe.waitForFinished(20000));
        // A process killed by SIGTERM or SIGINT would count as CrashExit, so the probe has to
        // catch the signal and exit by itself.
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 1);
        // The reason for the end counts as a failure too: one recorded mismatch plus the reason
        // makes 2.
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()),
                 QStringLiteral("FAIL: 甲 != 乙\nFAIL: %1\nFAIL: 2 assertions\n").arg(reason));

        QFile drained(work.filePath(QStringLiteral("drained")));
        QVERIFY(drained.open(QIODevice::ReadOnly));
        // The whole text is compared, so the order of the two lines matters as well.
        QCOMPARE(QString::fromUtf8(drained.readAll()),
                 QStringLiteral("last\nfirst folder=0 suite=0 keychain=0\n"));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!keyringHolds(service));
        QVERIFY(!processAlive(child));
        QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_RegressionExit)
#include "tst_RegressionExit.moc"
