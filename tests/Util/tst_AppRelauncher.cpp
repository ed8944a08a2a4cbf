// Restarting the application: the start of the new instance, the delayed ordinary quit, the
// single-instance lock, and a start that fails.
#include "Util/AppRelauncher.h"

#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Replaces the parts of AppRelauncher that would end the test process with functions that only
// note their names, so that m_events shows the order of the steps.
class TestAppRelauncher : public QObject {
    Q_OBJECT

    QStringList m_events;
    QList<std::chrono::milliseconds> m_delays;
    // The action handed to schedule. A test calls it by hand, so nobody waits for the real delay,
    // and null means that no quit was planned.
    std::function<void()> m_pending;

    // Leaves env.start alone, so a test either sets its own or goes through the real start.
    void record()
    {
        AppRelauncher::Environment& env = AppRelauncher::environment();
        env.schedule = [this](std::chrono::milliseconds delay, std::function<void()> action) {
            m_events << QStringLiteral("schedule");
            m_delays << delay;
            m_pending = std::move(action);
        };
        env.terminate = [this] { m_events << QStringLiteral("terminate"); };
        AppRelauncher::setSingleInstanceLock({[this] { m_events << QStringLiteral("release lock"); },
                                              [this] { m_events << QStringLiteral("reacquire lock"); }});
    }

private Q_SLOTS:
    // The reset comes before record(), as it would otherwise wipe the replacements just installed.
    void init()
    {
        AppRelauncher::resetEnvironment();
        m_events.clear();
        m_delays.clear();
        m_pending = nullptr;
        LogCapture::clear();
        record();
    }
    void cleanup()
    {
        AppRelauncher::resetEnvironment();
        AppRelauncher::setSingleInstanceLock({});
    }

    void successQuitsNormallyAfterTheDelay()
    {
        QString program;
        // Filled beforehand, so an empty list afterwards proves that start received no arguments.
        QStringList arguments{QStringLiteral("not replaced")};
        AppRelauncher::environment().start = [&](const QString& p, const QStringList& a, QString*) {
            m_events << QStringLiteral("start");
            program = p;
            arguments = a;
            return true;
        };
        AppRelauncher::relaunch();
        QCOMPARE(program, QCoreApplication::applicationFilePath());
        QVERIFY2(arguments.isEmpty(), "the new instance starts without arguments");
        QCOMPARE(m_delays, QList<std::chrono::milliseconds>{std::chrono::milliseconds(800)});
        // The lock is released before the start, so the new instance does not find it still held
        // by the old one.
        QCOMPARE(m_events, (QStringList{QStringLiteral("release lock"), QStringLiteral("start"), QStringLiteral("schedule")}));
        QVERIFY(m_pending);
        // Running the saved action stands for the 800 ms having passed; only then may the
        // application quit.
        m_pending();
        QCOMPARE(m_events.last(), QStringLiteral("terminate"));
        QVERIFY(LogCapture::take().isEmpty());
    }

    void failedStartLogsOnceAndKeepsRunning()
    {
        AppRelauncher::environment().executable = QStringLiteral("/nonexistent/veltora-pro");
        AppRelauncher::relaunch();
        const QList<LogCapture::Record> records = LogCapture::take();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().priority, LOG_ERR);
        QVERIFY2(records.first().text.startsWith(QLatin1String("[app] relaunch failed: ")), qPrintable(records.first().text));
        QVERIFY(records.first().text.contains(QLatin1String("/nonexistent/veltora-pro")));
        // After a failed start the lock is taken back, and with neither schedule nor terminate in
        // the list the application goes on running.
        QCOMPARE(m_events, (QStringList{QStringLiteral("release lock"), QStringLiteral("reacquire lock")}));
        QVERIFY(!m_pending);
    }

    void startsTheExecutableDetached()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString marker = dir.filePath(QStringLiteral("started"));
        // The space in the name checks that the path is passed on whole and not split into a
        // program and an argument.
        const QString program = dir.filePath(QStringLiteral("fake instance"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes its argument count to a file next to itself, so the file shows both
        // that it ran and how it was called.
        script.write("#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/started\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        AppRelauncher::environment().executable = program;
        AppRelauncher::relaunch();
        QVERIFY(LogCapture::take().isEmpty());
        // Gives an empty result until the file exists. The process is detached and cannot be
        // waited for, so QTRY_COMPARE calls this repeatedly.
        auto written = [&marker] {
            QFile result(marker);
            return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
        };
        QTRY_COMPARE(written(), QByteArray("0\n")); // started, with no arguments
    }
};

QTEST_GUILESS_MAIN(TestAppRelauncher)
#include "tst_AppRelauncher.moc"
