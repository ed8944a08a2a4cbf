// The application as the desktop starts it: one running instance per session, URLs handed over
// by a second launch, the tray icon and its popover.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Screenshots go to the directory named by VELTORA_TEST_ARTIFACTS, or to the temp directory when
// it is unset; mkpath creates it because the external screenshot tool writes straight into it.
QString artifactsDir()
{
    const QString dir = qEnvironmentVariable("VELTORA_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    return dir;
}

// Blocks for up to 10 s and returns only standard output. A program that cannot start gives an
// empty string, so callers treat empty output as "nothing found".
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class tst_AppLaunch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // emplace() deletes the previous test's directory and makes a new one, so a socket left by
        // one test cannot be found by the next. cleanup() has already ended the process that used
        // the old one.
        m_runtime.emplace();
        ::chmod(QFile::encodeName(m_runtime->path()).constData(), 0700);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
        m_env.insert(QStringLiteral("VELTORA_PRO_DEBUG"), QStringLiteral("1"));
        m_log.clear();
    }

    void cleanup()
    {
        if (m_primary) {
            // A polite stop first, then a kill after 10 s, so a hung instance cannot outlive its
            // test. The pointer is null when a test failed before startPrimary().
            m_primary->terminate();
            if (!m_primary->waitForFinished(10000))
                m_primary->kill();
            m_primary.reset();
        }
    }

    void secondLaunchHandsItsURLToTheRunningInstance()
    {
        startPrimary(m_env);

        QProcess second;
        second.setProcessEnvironment(m_env);
        second.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), {QStringLiteral("veltorapro://auth/connect")});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        // m_log holds only the primary's stderr, so finding the pane there proves that the URL
        // crossed over from the second process.
        QVERIFY2(waitForLog(QStringLiteral("(pane settings)")), qPrintable(m_log));

        // A command-line mode runs on its own, never handing off.
        QProcess tool;
        tool.setProcessEnvironment(m_env);
        tool.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), {QStringLiteral("--dump-js"), QStringLiteral("veltorapro://auth/connect")});
        QVERIFY(tool.waitForFinished(15000));
        // Gives a wrongly forwarded URL time to arrive before counting. The log accumulates, so
        // the count must still be 1, from the first handover.
        QTest::qWait(300);
        readLog();
        QCOMPARE(m_log.count(QStringLiteral("(pane settings)")), 1);

        // A plain second start brings the running instance's workbench forward.
        QProcess reopen;
        reopen.setProcessEnvironment(m_env);
        reopen.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), QStringList{});
        QVERIFY(reopen.waitForFinished(15000));
        QCOMPARE(reopen.exitCode(), 0);
        QVERIFY2(waitForLog(QStringLiteral("(pane (last shown))")), qPrintable(m_log));
        QCOMPARE(m_primary->state(), QProcess::Running);
    }

    void trayIconOpensThePopover()
    {
        startPrimary(m_env);
        QTest::qWait(1500); // the tray host embeds the icon
        const QString before = artifactsDir() + QStringLiteral("/tray-icon.png");
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), before});
        QVERIFY(QFile::exists(before));

        // The tray host holds only our icon: click its middle.
        const QString ids = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("trayer")});
        QVERIFY2(!ids.trimmed().isEmpty(), "no tray host in this session");
        int x = -1, y = -1, w = 0, h = 0;
        // The search can list several windows, so the widest wins. A key missing from the output
        // reads as 0, and such a window never passes the width test. A window at X=1000, Y=0 sized
        // 24 by 24 is clicked at 1012, 12.
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString shell = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
            auto value = [&](const char* key) {
                const auto match = QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(key))).match(shell);
                return match.hasMatch() ? match.captured(1).toInt() : 0;
            };
            if (value("WIDTH") > w) {
                x = value("X");
                y = value("Y");
                w = value("WIDTH");
                h = value("HEIGHT");
            }
        }
        QVERIFY(w > 0 && h > 0);
        QVERIFY(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x + w / 2),
                                                              QString::number(y + h / 2), QStringLiteral("click"), QStringLiteral("1")})
                == 0);
        QVERIFY2(waitForLog(QStringLiteral("status item: popover opened")), qPrintable(m_log));
        // The log line and the visible window are separate events, so the window is polled for as
        // well.
        QTRY_VERIFY_WITH_TIMEOUT(!run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                  QStringLiteral("--name"), QStringLiteral("^Veltora Pro$")})
                                       .trimmed()
                                       .isEmpty(),
                                 5000);
        QTest::qWait(500);
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                     artifactsDir() + QStringLiteral("/tray-popover.png")});
    }

    void startsWithoutATrayHost()
    {
        // The offscreen platform has no system tray at all.
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        startPrimary(env);
        // No waiting here: the message has to be in the log by the time startPrimary() has seen
        // the workbench line.
        QVERIFY2(m_log.contains(QStringLiteral("no system tray")), qPrintable(m_log));

        QProcess reopen;
        reopen.setProcessEnvironment(env);
        reopen.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), QStringList{});
        QVERIFY(reopen.waitForFinished(15000));
        QCOMPARE(reopen.exitCode(), 0);
        QVERIFY2(waitForLog(QStringLiteral("(pane (last shown))")), qPrintable(m_log));
        QCOMPARE(m_primary->state(), QProcess::Running);
    }

private:
    // Returns once the window is logged as shown and the socket exists in this test's own runtime
    // directory, so later launches meet a running instance.
    void startPrimary(const QProcessEnvironment& env)
    {
        m_primary = std::make_unique<QProcess>();
        m_primary->setProcessEnvironment(env);
        m_primary->start(QStringLiteral(VELTORA_PRO_EXECUTABLE), QStringList{});
        QVERIFY(m_primary->waitForStarted());
        QVERIFY2(waitForLog(QStringLiteral("workbench window: shown (pane home)")), qPrintable(m_log));
        QVERIFY(QFile::exists(m_runtime->filePath(QStringLiteral("veltora-pro.sock"))));
    }

    void readLog() { m_log += QString::fromUtf8(m_primary->readAllStandardError()); }

    // Text logged earlier matches at once, so waiting for a repeat of the same line needs a count
    // instead. Output is read before the state check, so the last words of a process that has just
    // exited still count.
    bool waitForLog(const QString& text, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            readLog();
            if (m_log.contains(text))
                return true;
            if (m_primary->state() != QProcess::Running)
                return false;
            // qWait runs the event loop, which lets QProcess collect new output and notice an
            // exit; a plain sleep would do neither.
            QTest::qWait(50);
        }
        return false;
    }

    // Declared before m_primary and therefore destroyed after it, so the directory outlasts the
    // process using it.
    std::optional<QTemporaryDir> m_runtime;
    QProcessEnvironment m_env;
    std::unique_ptr<QProcess> m_primary;
    QString m_log;
};

// The test needs no GUI of its own, since the windows belong to the child processes.
QTEST_GUILESS_MAIN(tst_AppLaunch)
#include "tst_AppLaunch.moc"
