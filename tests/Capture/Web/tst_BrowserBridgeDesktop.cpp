// The driven Chromium with real windows on the test desktop: starting it through the settings'
// relaunch, the readiness check at each stage, the tab that scripts run in as focus moves between
// its windows and to another application, the workspace's view of its windows, and a second
// Chromium of the user's own that must never be scripted.
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Platform/Linux/LinuxBrowserBridge.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Services.h"

#include "support/AwaitTask.h"
#include "support/LoopbackHttpServer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using Kind = BrowserScriptAccess::Check::Kind;

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");

BrowserScriptCapture capture()
{
    return BrowserScriptCapture{*BrowserProfile::profile(chromium), QStringLiteral("ticket")};
}

QString run(const QString& script)
{
    try {
        return QStringLiteral("value:") + TestSupport::awaitTask(capture().executeJavaScript(script, false));
    } catch (const CaptureError& e) {
        return QStringLiteral("error:") + e.description();
    } catch (const ScriptRunError& e) {
        return QStringLiteral("error:") + e.description();
    }
}

Kind probe()
{
    return TestSupport::awaitTask(BrowserScriptAccess::probe(chromium)).kind;
}

QByteArray tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(15000))
        p.kill();
    return p.readAllStandardOutput().trimmed();
}

// A window whose title contains `title`, once it is mapped.
QString findWindow(const QString& title)
{
    for (int attempt = 0; attempt < 150; ++attempt) {
        const QByteArray out = tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                QStringLiteral("--name"), title});
        if (!out.isEmpty())
            return QString::fromLatin1(out.split('\n').first());
        QTest::qWait(100);
    }
    return {};
}

// Openbox may briefly report no active window between switches, and a fresh window can take the
// focus back: retry until the window is active and stays so.
bool activate(const QString& window)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        if (tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}) == window.toLatin1()) {
            QTest::qWait(300);
            if (tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}) == window.toLatin1())
                return true;
        }
        QTest::qWait(100);
    }
    return false;
}

// Brings the browser window forward and clicks into its page, as a user does: a tab opened by the
// program keeps the keyboard in its address field until then.
bool focusPage(const QString& window)
{
    if (!activate(window))
        return false;
    tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("200"),
                                     QStringLiteral("300"), QStringLiteral("click"), QStringLiteral("1")});
    return true;
}

} // namespace

class TestBrowserBridgeDesktop : public QObject {
    Q_OBJECT

    LoopbackHttpServer m_server;
    std::shared_ptr<Platform::LinuxBrowserBridge> m_bridge;
    std::shared_ptr<Platform::LinuxWorkspace> m_workspace;
    QList<QProcess*> m_processes;

    QString page(const QString& name)
    {
        return m_server.url(QLatin1Char('/') + name).toString();
    }

    QProcess* start(const QString& program, const QStringList& arguments)
    {
        auto* process = new QProcess(this);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program, arguments);
        m_processes.append(process);
        return process;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        m_server.setFailTestOnUnclaimed(false);
        m_server.setHandler([](const LoopbackHttpServer::Request& request) {
            const QString name = request.path().mid(1);
            if (name.isEmpty() || name.contains(QLatin1Char('.')))
                return LoopbackHttpServer::Response::text(404, "not here");
            return LoopbackHttpServer::Response::text(200, "<!doctype html><title>" + name.toUtf8() + "</title><p>" + name.toUtf8() + "</p>",
                                                      "text/html; charset=utf-8");
        });
        m_workspace = std::make_shared<Platform::LinuxWorkspace>();
        QVERIFY(m_workspace->isAvailable());
        m_bridge = std::make_shared<Platform::LinuxBrowserBridge>();
        Platform::Services::install<Platform::Workspace>(m_workspace);
        Platform::Services::install<Platform::BrowserBridge>(m_bridge);
    }
    void cleanupTestCase()
    {
        TestSupport::awaitTask(m_bridge->stop(chromium));
        for (QProcess* process : std::as_const(m_processes)) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
        }
        Platform::Services::clear();
    }

    void relaunchStartsOneDrivenInstance()
    {
        QCOMPARE(probe(), Kind::notRunning);
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(chromium));
        const qint64 pid = m_bridge->drivenProcessId(chromium);
        QVERIFY(pid > 0);
        struct stat folder {};
        QCOMPARE(::stat(QFile::encodeName(Platform::LinuxBrowserBridge::profileFolder(chromium)).constData(), &folder), 0);
        QVERIFY(S_ISDIR(folder.st_mode));
        QCOMPARE(folder.st_mode & 07777, mode_t(0700));
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(chromium));
        QCOMPARE(m_bridge->drivenProcessId(chromium), pid);

        // Its window belongs to the Chromium row, through the process we started.
        QTRY_VERIFY_WITH_TIMEOUT(!m_workspace->runningApplications(chromium).isEmpty(), 15000);
        const QList<Platform::RunningApplication> running = m_workspace->runningApplications(chromium);
        QCOMPARE(running.size(), 1);
        QCOMPARE(running.first().processIdentifier, pid);

        // Its first tab is the browser's own start page, no web page.
        QCOMPARE(probe(), Kind::webpageRequired);
        TestSupport::awaitTask(m_bridge->openTab(chromium, page(QStringLiteral("WindowA")), false));
        QCOMPARE(probe(), Kind::ready);
    }

    void scriptsRunInTheFocusedWindowsTab()
    {
        TestSupport::awaitTask(m_bridge->openTab(chromium, page(QStringLiteral("WindowB")), true));
        const QString windowA = findWindow(QStringLiteral("WindowA"));
        const QString windowB = findWindow(QStringLiteral("WindowB"));
        QVERIFY(!windowA.isEmpty());
        QVERIFY(!windowB.isEmpty());
        QVERIFY(windowA != windowB);

        QVERIFY(focusPage(windowA));
        QTRY_COMPARE(run(QStringLiteral("document.title")), QStringLiteral("value:WindowA"));
        QVERIFY(focusPage(windowB));
        QTRY_COMPARE(run(QStringLiteral("document.title")), QStringLiteral("value:WindowB"));

        // Focus moves to another application: the tab that had it stays the one used.
        start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("OtherApplication"), QStringLiteral("-e"),
                                        QStringLiteral("sleep"), QStringLiteral("120")});
        const QString terminal = findWindow(QStringLiteral("OtherApplication"));
        QVERIFY(activate(terminal));
        QCOMPARE(run(QStringLiteral("document.title")), QStringLiteral("value:WindowB"));
        QCOMPARE(run(QStringLiteral("window.__runs = 0; 'ok'")), QStringLiteral("value:ok"));
    }

    void usersOwnChromiumIsNeverScripted()
    {
        QTemporaryDir profile;
        QStringList arguments{QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--no-first-run"),
                              QStringLiteral("--no-default-browser-check")};
        if (::geteuid() == 0)
            arguments << QStringLiteral("--no-sandbox");
        arguments << page(QStringLiteral("UsersOwn"));
        QProcess* own = start(QStringLiteral("chromium"), arguments);
        const QString ownWindow = findWindow(QStringLiteral("UsersOwn"));
        QVERIFY(!ownWindow.isEmpty());
        QVERIFY(activate(ownWindow));
        QTRY_VERIFY(m_workspace->runningApplications(chromium).size() == 2);

        QVERIFY(run(QStringLiteral("window.__runs += 1; 'ran'")).startsWith(QLatin1String("error:Browser scripting is disabled in Chromium.")));
        QCOMPARE(probe(), Kind::switchOff);

        // Back in the driven window, the script above had not run there.
        QVERIFY(focusPage(findWindow(QStringLiteral("WindowB"))));
        QCOMPARE(run(QStringLiteral("String(window.__runs)")), QStringLiteral("value:0"));

        // With only the user's own instance left, scripting is off as far as the user can tell.
        TestSupport::awaitTask(m_bridge->stop(chromium));
        QCOMPARE(m_bridge->drivenProcessId(chromium), 0);
        QCOMPARE(probe(), Kind::switchOff);
        own->terminate();
        QVERIFY(own->waitForFinished(10000));
    }
};

QTEST_MAIN(TestBrowserBridgeDesktop)
#include "tst_BrowserBridgeDesktop.moc"
