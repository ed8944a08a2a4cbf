// The probes and the browser relaunch from a terminal, against the running application in the
// desktop session: each tool asks the running instance, which does the work where its driven
// browser and its view of the desktop live; the tool writes the report. Without a running
// instance the tool says so, and its report too.
#include "support/DesktopWindows.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramsUnderTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Standard output is not kept, because the probes write their results to the file given with
// --out. A status of -1 stands for a timeout or a crash.
struct Run {
    int status = -1;
    QByteArray err;
};

// A missing or unreadable file reads as empty. drivenBrowsers() relies on that for processes that
// vanish between the listing and the read.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process ids of the driven Chromium's main process: the one started with our profile and
// no process type of its own.
QStringList drivenBrowsers(const QString& profileRoot)
{
    QProcess pgrep;
    // With -f the whole command line is searched, and the bare -- keeps pgrep from taking the
    // pattern, which itself starts with dashes, as an option. The root is only the start of the
    // path, so a profile in a folder below it matches too.
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), QStringLiteral("--"), QStringLiteral("--user-data-dir=") + profileRoot});
    pgrep.waitForFinished(5000);
    // A process that is ending reads an empty command line, and one the browser has just forked
    // still reads the browser's own until it starts its helper: neither is a browser.
    QHash<QString, QString> parents;
    for (const QByteArray& pid : pgrep.readAllStandardOutput().split('\n')) {
        if (pid.isEmpty())
            continue;
        const QString id = QString::fromLatin1(pid);
        const QByteArray command = readAll(QStringLiteral("/proc/%1/cmdline").arg(id));
        if (command.isEmpty() || command.contains("--type="))
            continue;
        const QByteArray status = readAll(QStringLiteral("/proc/%1/status").arg(id));
        const qsizetype at = status.indexOf("\nPPid:");
        // The 7 covers the line break, "PPid:" and the tab. For "\nPPid:\t412\n" the number starts
        // at + 7, the next break is at + 10, and the length is 3, giving 412. A status that is
        // already gone leaves the parent empty.
        const QByteArray parent = at < 0 ? QByteArray() : status.mid(at + 7, status.indexOf('\n', at + 7) - at - 7).trimmed();
        parents.insert(id, QString::fromLatin1(parent));
    }
    QStringList mains;
    // This needs the finished map, hence a second pass. If 400 has parent 1 and its fresh fork 412
    // still shows the same command line, 412 is dropped because its parent 400 is in the map, and
    // the result is 400 alone.
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        if (!parents.contains(it.value()))
            mains.append(it.key());
    }
    // QHash gives no fixed order, and the relaunch test compares two of these lists directly.
    mains.sort();
    return mains;
}

} // namespace

// The tests build on one another and run in the order declared: the first needs no instance
// running, the relaunch test starts the application and its browser, and the two probes then use
// them. Moving or running one alone changes what it finds.
class tst_ToolProbes : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Given to the application and the tools alike, so that they find each other through the same
    // runtime folder.
    QProcessEnvironment m_env;
    // Started by the relaunch test and kept running for the later ones until cleanupTestCase().
    QProcess m_app;
    LoopbackHttpServer m_server;
    TestSupport::ProgramsUnderTest m_programs;

    // A tool run from a terminal, while this process keeps serving the page.
    Run tool(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), arguments);
        QElapsedTimer clock;
        clock.start();
        // The event loop keeps turning so that the page can be served while the tool waits. After
        // 90 seconds the tool is killed and the default Run, with status -1, is returned.
        while (process.state() != QProcess::NotRunning && clock.elapsed() < 90000)
            QTest::qWait(50);
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardError()};
    }

    QString report(const QString& name) const { return m_root.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_env = QProcessEnvironment::systemEnvironment();
        // Mode 0700 leaves access to the owner alone, which the XDG base directory rules demand of
        // the runtime folder.
        for (const char* folder : {"config", "data", "cache", "runtime"}) {
            QVERIFY(QDir(m_root.path()).mkdir(QLatin1String(folder)));
            ::chmod(QFile::encodeName(m_root.filePath(QLatin1String(folder))).constData(), 0700);
        }
        // With folders of its own, the instance under test keeps its settings, browser profile and
        // socket apart from those of the user's session.
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data")));
        m_env.insert(QStringLiteral("XDG_CACHE_HOME"), m_root.filePath(QStringLiteral("cache")));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.filePath(QStringLiteral("runtime")));
        // The tests compare English messages, so the language must not follow the machine.
        m_env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));

        QVERIFY(m_server.listen());
        m_server.setFailTestOnUnclaimed(false);
        // Every path gets the same page, so the browser's extra requests, for an icon for
        // instance, are answered as well.
        m_server.setHandler([](const LoopbackServer::Request&) {
            return LoopbackServer::Response::text(
                200, "<!doctype html><title>Probe page</title><p>The first paragraph of the probe page.</p>"
                     "<p>A second paragraph, a little longer than the first one.</p>",
                "text/html; charset=utf-8");
        });
    }

    void cleanupTestCase()
    {
        if (m_app.state() != QProcess::NotRunning) {
            // The application is asked to end first and is killed only if it is still there after
            // ten seconds.
            m_app.terminate();
            if (!m_app.waitForFinished(10000))
                m_app.kill();
        }
    }

    void withoutARunningInstance()
    {
        const Run run = tool({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--probe-capture"),
                              QStringLiteral("--out"), report(QStringLiteral("none.txt"))});
        // The exit code is 0 even though nothing was probed, so the failure shows in the texts
        // alone: standard error has the message with a line break, and the report has it after
        // FAIL and without one.
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QByteArray("Veltora Pro is not running. Start it, then run the tool again.\n"));
        QCOMPARE(readAll(report(QStringLiteral("none.txt"))),
                 QByteArray("FAIL Veltora Pro is not running. Start it, then run the tool again."));
    }

    void relaunchStartsTheDrivenBrowserOnce()
    {
        m_app.setProcessEnvironment(m_env);
        m_app.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), {});
        QVERIFY(m_app.waitForStarted());
        // The socket file is the sign that the instance can be reached; a tool run before it
        // exists could report that no instance is running.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_root.filePath(QStringLiteral("runtime/veltora-pro.sock"))), 20000);

        const QString profiles = m_root.filePath(QStringLiteral("data"));
        QCOMPARE(tool({QStringLiteral("--relaunch-browser"), QStringLiteral("org.chromium.Chromium")}).status, 0);
        QTRY_COMPARE_WITH_TIMEOUT(drivenBrowsers(profiles).size(), 1, 20000);
        const QStringList first = drivenBrowsers(profiles);
        QCOMPARE(tool({QStringLiteral("--relaunch-browser"), QStringLiteral("org.chromium.Chromium")}).status, 0);
        // That no second browser appears cannot be polled for, since the check would pass at once.
        // The pause gives one time to show up, and the comparison of process ids then also catches
        // a browser that was replaced.
        QTest::qWait(1500);
        QCOMPARE(drivenBrowsers(profiles), first);
    }

    void theBrowserProbeReadsTheDrivenPage()
    {
        // Uses the browser left by the relaunch test and fails here if that test did not leave
        // exactly one.
        const QStringList browsers = drivenBrowsers(m_root.filePath(QStringLiteral("data")));
        QCOMPARE(browsers.size(), 1);
        QString window;
        // The macro evaluates the expression again at each try, so the assignment inside it leaves
        // window with the id that finally made it true.
        QTRY_VERIFY_WITH_TIMEOUT(!(window = TestSupport::windowOfProcess(browsers.first().toLongLong())).isEmpty(), 20000);
        QVERIFY(TestSupport::activateWindow(window));
        // Ctrl+L puts the focus in the address bar, then the address is typed and entered. Each
        // execute call waits for its command, which keeps the keys in order; the page itself is
        // served later, while tool() and qWait turn the event loop.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("ctrl+l")});
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--window"), window,
                                                     m_server.url(QStringLiteral("/probe")).toString()});
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Return")});

        const QString path = report(QStringLiteral("browser.txt"));
        QByteArray text;
        // The page loads in its own time, so the probe is repeated up to 20 times with half a
        // second between tries. Every run must exit with 0; only the title is waited for.
        for (int attempt = 0; attempt < 20; ++attempt) {
            QCOMPARE(tool({QStringLiteral("--probe-browser"), QStringLiteral("--out"), path}).status, 0);
            text = readAll(path);
            if (text.endsWith("title=Probe page"))
                break;
            QTest::qWait(500);
        }
        // The loop also ends when its tries run out, so the title is checked again here along with
        // the start of the line.
        QVERIFY2(text.startsWith("OK Chromium blocks=") && text.endsWith(" title=Probe page"), text.constData());
        QVERIFY2(!text.contains("blocks=0 "), text.constData());
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask drops the file type bits; what remains must be read and write for the owner and
        // nothing for others.
        QCOMPARE(int(info.st_mode & 0777), 0600);
    }

    void theCaptureProbeReadsTheFrontWindow()
    {
        QProcess* fixture = m_programs.start(QStringLiteral(VELTORA_TEXT_FIXTURE),
                                             {QStringLiteral("--window-title"), QStringLiteral("Probe fixture"),
                                              QStringLiteral("--text"), QStringLiteral("Recognise this sentence on the screen.")});
        // Waits for the first output of the fixture before looking for its window.
        QVERIFY(fixture->waitForReadyRead(20000));
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = TestSupport::windowOfProcess(fixture->processId())).isEmpty(), 10000);
        // The probe reads whichever window is in front, and the previous test left the browser
        // there.
        QVERIFY(TestSupport::activateWindow(window));

        const QString path = report(QStringLiteral("capture.txt"));
        QCOMPARE(tool({QStringLiteral("--probe-capture"), QStringLiteral("--out"), path}).status, 0);
        const QStringList lines = QString::fromUtf8(readAll(path)).split(u'\n');
        // The lines are shown whole on failure, and the count keeps the at(0) and at(1) calls
        // below within range.
        QVERIFY2(lines.size() >= 8, qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("front=")), qPrintable(lines.at(0)));
        QCOMPARE(lines.at(1), QStringLiteral("winTitle=Probe fixture"));
        // Finds the first line with the prefix. A missing line gives an empty string, so the
        // checks below fail with the whole report shown.
        const auto line = [&](const QString& prefix) {
            for (const QString& l : lines)
                if (l.startsWith(prefix))
                    return l;
            return QString();
        };
        QVERIFY2(line(QStringLiteral("AX: OK blocks=")).contains(QStringLiteral("Recognise this sentence")), qPrintable(lines.join(u'\n')));
        // For OCR and AUTO an OK line is enough. Their text is not compared, so small differences
        // in recognition do not fail the test, while the AX line must hold the sentence itself.
        QVERIFY2(line(QStringLiteral("OCR: OK blocks=")).size() > 0, qPrintable(lines.join(u'\n')));
        QVERIFY2(line(QStringLiteral("AUTO: OK kind=")).size() > 0, qPrintable(lines.join(u'\n')));
    }
};

QTEST_MAIN(tst_ToolProbes)
#include "tst_ToolProbes.moc"
