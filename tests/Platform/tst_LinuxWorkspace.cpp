// The front application on a real X server with openbox: two windows of different classes are
// activated with xdotool, the tracker and the target monitor follow with the mapped bundle
// identifiers and titles, and this application's own window is never taken as the target.
#include "App/Capsule/TargetMonitor.h"
#include "Capture/LastActiveAppTracker.h"
#include "Capture/ScriptRunner.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Services.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRasterWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "support/AwaitTask.h"
#include "support/DesktopWindows.h"

#include <QTest>

#include <csignal>

using Platform::RunningApplication;

namespace {

QByteArray run(const QString& program, const QStringList& args)
{
    return TestSupport::runTool(program, args);
}

bool activate(const QString& window)
{
    return TestSupport::activateWindow(window);
}

QString findWindow(const QString& instanceName)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Visible means openbox has managed and mapped it, and given it the focus it gives new windows.
        const QByteArray out = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                               QStringLiteral("--classname"), QStringLiteral("^%1$").arg(instanceName)});
        if (!out.isEmpty())
            return QString::fromLatin1(out.split('\n').first());
        QTest::qWait(100);
    }
    return {};
}

} // namespace

class TestLinuxWorkspace : public QObject {
    Q_OBJECT

    QTemporaryDir m_xdg;
    std::shared_ptr<Platform::LinuxWorkspace> m_workspace;
    QList<QProcess*> m_terminals;

    QProcess* startTerminal(const QString& instanceName, const QString& windowClass, const QString& title,
                            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        auto* process = new QProcess(this);
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral("xterm"), {QStringLiteral("-name"), instanceName, QStringLiteral("-class"), windowClass,
                                                 QStringLiteral("-T"), title, QStringLiteral("-e"), QStringLiteral("sleep"),
                                                 QStringLiteral("120")});
        m_terminals.append(process);
        return process;
    }

    static QString mappedBundle(const std::optional<RunningApplication>& app)
    {
        return app && app->bundleIdentifier ? *app->bundleIdentifier : QStringLiteral("<none>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed applications are whatever desktop files the XDG data folders hold: private
        // ones, so a LibreOffice or a Chromium installed on this machine cannot change the names
        // and launchers the test expects.
        QVERIFY(m_xdg.isValid());
        const QString dataHome = m_xdg.filePath(QStringLiteral("data"));
        const QString dataDirs = m_xdg.filePath(QStringLiteral("system"));
        QVERIFY(QDir().mkpath(dataHome) && QDir().mkpath(dataDirs));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(dataDirs));

        // An installed "browser": the desktop file is what the workspace knows of installed
        // applications, and its command line is quoted the way desktop files quote.
        const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QCOMPARE(applications, dataHome + QStringLiteral("/applications"));
        QVERIFY(QDir().mkpath(applications));
        QFile desktop(applications + QStringLiteral("/google-chrome.desktop"));
        QVERIFY(desktop.open(QIODevice::WriteOnly));
        desktop.write("[Desktop Entry]\nType=Application\nName=Google Chrome\n"
                      "Exec=xterm -name google-chrome -class Google-chrome -T \"Reopened - Google Chrome\" -e sleep 120 %U\n");
        desktop.close();

        m_workspace = std::make_shared<Platform::LinuxWorkspace>();
        QVERIFY(m_workspace->isAvailable());
        Platform::Services::install<Platform::Workspace>(m_workspace);
    }

    void cleanupTestCase()
    {
        for (QProcess* process : std::as_const(m_terminals)) {
            process->kill();
            process->waitForFinished(5000);
        }
        TargetMonitor::shared().resetForTesting();
        LastActiveAppTracker::shared().resetForTesting();
        Platform::Services::clear();
    }

    void followsActivationsAndIgnoresItsOwnWindow()
    {
        QProcess* chrome = startTerminal(QStringLiteral("google-chrome"), QStringLiteral("Google-chrome"),
                                         QStringLiteral("Example Domain - Google Chrome"));
        QProcess* writer = startTerminal(QStringLiteral("libreoffice-writer"), QStringLiteral("libreoffice-writer"),
                                         QStringLiteral("report.docx - LibreOffice Writer"));
        const QString chromeWindow = findWindow(QStringLiteral("google-chrome"));
        const QString writerWindow = findWindow(QStringLiteral("libreoffice-writer"));
        QVERIFY(!chromeWindow.isEmpty() && !writerWindow.isEmpty());

        LastActiveAppTracker& tracker = LastActiveAppTracker::shared();
        TargetMonitor& monitor = TargetMonitor::shared();
        tracker.start();
        monitor.start();

        QVERIFY(activate(chromeWindow));
        QTRY_COMPARE(mappedBundle(tracker.last()), QStringLiteral("com.google.Chrome"));
        QCOMPARE(tracker.last()->processIdentifier, chrome->processId());
        QTRY_COMPARE(monitor.kind(), TargetMonitor::Kind::web);
        QCOMPARE(monitor.appName(), QStringLiteral("Google Chrome")); // the installed desktop file's name
        QCOMPARE(monitor.windowTitle(), QStringLiteral("Example Domain - Google Chrome"));
        QVERIFY(ScriptRunner::isRunning(QStringLiteral("com.google.Chrome")));

        QVERIFY(activate(writerWindow));
        QTRY_COMPARE(mappedBundle(tracker.last()), QStringLiteral("com.kingsoft.wpsoffice.mac"));
        QTRY_COMPARE(monitor.kind(), TargetMonitor::Kind::document);
        QCOMPARE(monitor.appName(), QStringLiteral("libreoffice-writer"));
        QCOMPARE(monitor.windowTitle(), QStringLiteral("report.docx - LibreOffice Writer"));
        QCOMPARE(monitor.documentName(), QStringLiteral("report.docx"));
        QCOMPARE(mappedBundle(ScriptRunner::frontmostApp()), QStringLiteral("com.kingsoft.wpsoffice.mac"));

        // A switch away and back that is read only once it is over is still announced.
        QSignalSpy backAgain(m_workspace.get(), &Platform::Workspace::applicationActivated);
        for (const QString& window : {chromeWindow, writerWindow})
            run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        QTRY_VERIFY(!backAgain.isEmpty());
        QCOMPARE(mappedBundle(backAgain.last().first().value<RunningApplication>()), QStringLiteral("com.kingsoft.wpsoffice.mac"));

        // This application's own window comes to the front: it is announced, but the target stays.
        QSignalSpy activations(m_workspace.get(), &Platform::Workspace::applicationActivated);
        QRasterWindow own;
        own.setTitle(QStringLiteral("Veltora Pro test window.pdf"));
        own.resize(320, 200);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        QVERIFY(activate(QString::number(own.winId())));
        QTRY_VERIFY(!activations.isEmpty());

        // Every application with a window, each instance once, in the window manager's order:
        // this process, mapped last and with two windows, comes once and after both terminals.
        QRasterWindow second;
        second.resize(200, 100);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QList<qint64> listed;
        for (const RunningApplication& app : m_workspace->allRunningApplications()) {
            if (QList<qint64>{chrome->processId(), writer->processId(), QCoreApplication::applicationPid()}.contains(
                    app.processIdentifier))
                listed.append(app.processIdentifier);
        }
        QCOMPARE(listed.size(), 3);
        QCOMPARE(listed.last(), QCoreApplication::applicationPid());
        second.hide();
        const auto announced = activations.last().first().value<RunningApplication>();
        QCOMPARE(mappedBundle(announced), QStringLiteral("com.brannic.VeltoraPro"));
        QCOMPARE(mappedBundle(m_workspace->frontmostApplication()), QStringLiteral("com.brannic.VeltoraPro"));
        QCOMPARE(mappedBundle(tracker.last()), QStringLiteral("com.kingsoft.wpsoffice.mac"));
        monitor.tick();
        QCOMPARE(monitor.windowTitle(), QStringLiteral("report.docx - LibreOffice Writer"));
        QCOMPARE(monitor.kind(), TargetMonitor::Kind::document);
        QCOMPARE(mappedBundle(ScriptRunner::frontmostApp()), QStringLiteral("com.kingsoft.wpsoffice.mac"));

        // The last target quits while this application is in front.
        writer->kill();
        QVERIFY(writer->waitForFinished(5000));
        QTRY_VERIFY(m_workspace->isTerminated(*tracker.last()));
        monitor.tick();
        QCOMPARE(monitor.appName(), QString());
        QCOMPARE(monitor.windowTitle(), QString());
        QCOMPARE(monitor.kind(), TargetMonitor::Kind::application);

        chrome->kill();
        QVERIFY(chrome->waitForFinished(5000));
        QTRY_VERIFY(!ScriptRunner::isRunning(QStringLiteral("com.google.Chrome")));
    }

    // A browser of another desktop session of the same user (another X display) is not running
    // here, however the process looks; the same browser on this display is.
    void anotherDesktopSessionsBrowserIsNotRunningHere()
    {
        QProcess server;
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("640x480x24")});
        QVERIFY(server.waitForStarted());
        const auto stopServer = qScopeGuard([&server] {
            server.terminate();
            if (!server.waitForFinished(5000))
                server.kill();
        });
        QByteArray number;
        QTRY_VERIFY_WITH_TIMEOUT((number += server.readAllStandardOutput()).contains('\n'), 15000);
        const QString otherDisplay = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        QVERIFY(otherDisplay != qEnvironmentVariable("DISPLAY"));
        QProcessEnvironment other = QProcessEnvironment::systemEnvironment();
        other.insert(QStringLiteral("DISPLAY"), otherDisplay);
        QProcess* elsewhere = startTerminal(QStringLiteral("google-chrome"), QStringLiteral("Google-chrome"),
                                            QStringLiteral("Elsewhere - Google Chrome"), other);
        // Its window is up there.
        const auto shownThere = [&] {
            QProcess search;
            search.setProcessEnvironment(other);
            search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--classname"), QStringLiteral("^google-chrome$")});
            return search.waitForFinished(5000) && !search.readAllStandardOutput().trimmed().isEmpty();
        };
        QVERIFY(QTest::qWaitFor(shownThere, 15000));
        QVERIFY(!ScriptRunner::isRunning(QStringLiteral("com.google.Chrome")));
        QVERIFY(m_workspace->runningApplications(QStringLiteral("com.google.Chrome")).isEmpty());
        for (const RunningApplication& app : m_workspace->allRunningApplications())
            QVERIFY(app.processIdentifier != elsewhere->processId());

        QProcess* here = startTerminal(QStringLiteral("google-chrome"), QStringLiteral("Google-chrome"),
                                       QStringLiteral("Here - Google Chrome"));
        QVERIFY(!findWindow(QStringLiteral("google-chrome")).isEmpty());
        QVERIFY(ScriptRunner::isRunning(QStringLiteral("com.google.Chrome")));
        const QList<RunningApplication> instances = m_workspace->runningApplications(QStringLiteral("com.google.Chrome"));
        QCOMPARE(instances.size(), 1);
        QCOMPARE(instances.first().processIdentifier, here->processId());

        // A window of a client on another machine, shown on this display: its process number is
        // that machine's, so the instance is its window alone, running while the window is there.
        const QString hereWindow = findWindow(QStringLiteral("google-chrome"));
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), hereWindow, QStringLiteral("-f"), QStringLiteral("WM_CLIENT_MACHINE"),
                                      QStringLiteral("8s"), QStringLiteral("-set"), QStringLiteral("WM_CLIENT_MACHINE"),
                                      QStringLiteral("elsewhere.invalid")});
        QTRY_COMPARE(m_workspace->runningApplications(QStringLiteral("com.google.Chrome")).value(0).processIdentifier, 0);
        QCOMPARE(m_workspace->runningApplications(QStringLiteral("com.google.Chrome")).first().windowId, hereWindow.toUInt());
        QVERIFY(ScriptRunner::isRunning(QStringLiteral("com.google.Chrome")));
        for (QProcess* process : {here, elsewhere}) {
            process->kill();
            QVERIFY(process->waitForFinished(5000));
        }
        QTRY_VERIFY(!ScriptRunner::isRunning(QStringLiteral("com.google.Chrome")));
    }

    // The user's everyday browser opens from its installed desktop file (page scripts start a
    // driven instance of their own instead; that is the browser bridge's test).
    void openBrowserStartsAnInstalledBrowserThatIsNotRunning()
    {
        QVERIFY(BrowserScriptAccess::isInstalled(QStringLiteral("com.google.Chrome")));
        QVERIFY(!BrowserScriptAccess::isInstalled(QStringLiteral("com.apple.Safari")));
        QVERIFY(!ScriptRunner::isRunning(QStringLiteral("com.google.Chrome")));
        BrowserScriptAccess::openBrowser(QStringLiteral("com.google.Chrome"));
        QTRY_VERIFY_WITH_TIMEOUT(ScriptRunner::isRunning(QStringLiteral("com.google.Chrome")), 15000);
        const QList<RunningApplication> instances = m_workspace->runningApplications(QStringLiteral("com.google.Chrome"));
        QCOMPARE(instances.size(), 1);
        QCOMPARE(run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(instances.first().windowId)}),
                 QByteArray("Reopened - Google Chrome"));
        ::kill(pid_t(instances.first().processIdentifier), SIGTERM);
        QTRY_VERIFY(!ScriptRunner::isRunning(QStringLiteral("com.google.Chrome")));
    }
};

QTEST_MAIN(TestLinuxWorkspace)
#include "tst_LinuxWorkspace.moc"
