// Probing whether a browser can be scripted, the steps shown to allow it, and relaunching it
// with the running-instance list and the pause between checks under the test's control.
#include "Capture/CaptureError.h"
#include "Platform/FakeScriptHost.h"
#include "Platform/FakeWorkspace.h"
#include "Platform/Services.h"
#include "Util/AppleScriptError.h"
#include "Util/BrowserScriptAccess.h"

#include "support/AwaitTask.h"

#include <QTest>

using Check = BrowserScriptAccess::Check;
using Kind = Check::Kind;
using Platform::FakeScriptHost;
using Outcome = Platform::ScriptHost::Outcome;
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Check)

namespace {

const QString chrome = QStringLiteral("com.google.Chrome");

Platform::RunningApplication instance(qint64 pid, const QString& bundleID)
{
    Platform::RunningApplication a;
    a.processIdentifier = pid;
    a.bundleIdentifier = bundleID;
    return a;
}

} // namespace

char* toString(const Check& check)
{
    static const char* names[] = {"automationDenied", "failed", "ready", "notInstalled", "notRunning", "webpageRequired", "switchOff"};
    return QTest::toString(QString::fromLatin1(names[int(check.kind)]) + QLatin1Char('(') + check.message + QLatin1Char(')'));
}

class TestBrowserScriptAccess : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeScriptHost> m_host;
    std::shared_ptr<Platform::FakeWorkspace> m_workspace;
    QList<std::chrono::milliseconds> m_sleeps;

private Q_SLOTS:
    void init()
    {
        m_host = std::make_shared<FakeScriptHost>();
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::ScriptHost>(m_host);
        Platform::Services::install<Platform::Workspace>(m_workspace);
        m_sleeps.clear();
        BrowserScriptAccess::setSleepForTesting([this](std::chrono::milliseconds d) -> QCoro::Task<void> {
            m_sleeps.append(d);
            co_return;
        });
    }
    void cleanup()
    {
        BrowserScriptAccess::setSleepForTesting({});
        Platform::Services::clear();
    }

    void probeWithoutScript_data()
    {
        QTest::addColumn<QString>("bundleID");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("running");
        QTest::addColumn<Check>("check");
        QTest::newRow("firefox, installed and running") << QStringLiteral("org.mozilla.firefox") << true << true
                                                        << Check::of(Kind::notInstalled);
        QTest::newRow("not in the table") << QStringLiteral("org.chromium.Chromium") << true << true << Check::of(Kind::notInstalled);
        QTest::newRow("not installed") << chrome << false << true << Check::of(Kind::notInstalled);
        QTest::newRow("installed, not running") << chrome << true << false << Check::of(Kind::notRunning);
    }
    void probeWithoutScript()
    {
        QFETCH(QString, bundleID);
        QFETCH(bool, installed);
        QFETCH(bool, running);
        QFETCH(Check, check);
        if (installed)
            m_workspace->setInstalled(bundleID, QStringLiteral("/apps/browser.desktop"));
        if (running)
            m_workspace->addRunning(instance(7, bundleID));
        QCOMPARE(TestSupport::awaitTask(BrowserScriptAccess::probe(bundleID)), check);
        QVERIFY2(m_host->sources.isEmpty(), "no script may be sent before the browser is known to run");
    }

    void probeAnswers_data()
    {
        QTest::addColumn<QString>("bundleID");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<Check>("check");
        const QString unexpected = QStringLiteral("The browser returned an unexpected result. Open a regular webpage and check again.");
        QTest::newRow("marker with line feed") << chrome << FakeScriptHost::text(QStringLiteral("veltora-browser-ready\n"))
                                               << Check::of(Kind::ready);
        QTest::newRow("other answer") << chrome << FakeScriptHost::text(QStringLiteral("ready")) << Check::failed(unexpected);
        QTest::newRow("empty answer") << chrome << FakeScriptHost::nothing() << Check::failed(unexpected);
        QTest::newRow("error 12, empty message") << chrome << FakeScriptHost::failure(12, QString()) << Check::of(Kind::switchOff);
        QTest::newRow("safari's refusal")
            << QStringLiteral("com.apple.Safari")
            << FakeScriptHost::failure(8, QStringLiteral("You must enable the 'Allow JavaScript from Apple Events' option in "
                                                         "Safari's Develop menu."))
            << Check::of(Kind::switchOff);
        QTest::newRow("automation refused")
            << chrome << FakeScriptHost::failure(-1743, QStringLiteral("Not authorized to send Apple events to Google Chrome."))
            << Check::automationDenied(QStringLiteral("Browser automation is not yet allowed for Chrome. Open System Settings → "
                                                      "Privacy & Security → Automation, enable Chrome under Veltora Pro, then "
                                                      "try web translation again."));
        QTest::newRow("page forbids JavaScript")
            << chrome << FakeScriptHost::failure(1, QStringLiteral("JavaScript is not allowed on this page."))
            << Check::failed(QStringLiteral("AppleScript execution failed (1): JavaScript is not allowed on this page."));
        QTest::newRow("no window") << QStringLiteral("com.apple.Safari") << FakeScriptHost::text(QStringLiteral("__QX_NO_WINDOW__"))
                                   << Check::of(Kind::webpageRequired);
        QTest::newRow("no web page") << chrome << FakeScriptHost::text(QStringLiteral("__QX_NEEDS_WEB_PAGE__"))
                                     << Check::of(Kind::webpageRequired);
        QTest::newRow("quit meanwhile") << QStringLiteral("com.brave.Browser") << FakeScriptHost::failure(-600, QString())
                                        << Check::failed(QStringLiteral("Brave is not running."));
        QTest::newRow("no scripting on this desktop")
            << chrome << FakeScriptHost::notCompiled()
            << Check::failed(QStringLiteral("AppleScript execution failed (-1): Unable to compile script"));
    }
    void probeAnswers()
    {
        QFETCH(QString, bundleID);
        QFETCH(Outcome, outcome);
        QFETCH(Check, check);
        m_workspace->setInstalled(bundleID, QStringLiteral("/apps/browser.desktop"));
        m_workspace->addRunning(instance(7, bundleID));
        m_host->enqueue(outcome);
        QCOMPARE(TestSupport::awaitTask(BrowserScriptAccess::probe(bundleID)), check);
        QCOMPARE(m_host->sources.size(), 1);
        const QString& script = m_host->sources.first();
        QVERIFY(script.contains(QLatin1String("\"'veltora-browser-ready'\"")));
        QVERIFY2(script.contains(QLatin1String("__QX_NEEDS_WEB_PAGE__")), "the probe requires a web page");
    }

    void checkFromOtherErrors()
    {
        const BrowserProfile arc = *BrowserProfile::profile(QStringLiteral("company.thebrowser.Browser"));
        QCOMPARE(Check::fromError(std::make_exception_ptr(CaptureError::javascriptFromAppleEventsDisabled(arc))),
                 Check::of(Kind::switchOff));
        QCOMPARE(Check::fromError(std::make_exception_ptr(AppleScriptError::notRunning(QStringLiteral("Safari")))),
                 Check::of(Kind::webpageRequired));
        QCOMPARE(Check::fromError(std::make_exception_ptr(CaptureError::noTarget())),
                 Check::failed(QStringLiteral("The foreground application window cannot be found.")));
        QCOMPARE(Check::fromError(std::make_exception_ptr(std::runtime_error("disk full"))), Check::failed(QStringLiteral("disk full")));
    }

    void instructions()
    {
        const QString safariText = QStringLiteral("In Safari Settings → Advanced, turn on Show features for web developers. "
                                                  "Then under Developer → Automation, enable Allow JavaScript from Apple Events.");
        BrowserProfile safariLike{QStringLiteral("com.apple.SafariTechnologyPreview"), QStringLiteral("Safari Technology Preview"),
                                  QStringLiteral("Safari TP"), BrowserProfile::Dialect::safari};
        QCOMPARE(BrowserScriptAccess::instructions(safariLike), safariText);
        QCOMPARE(BrowserScriptAccess::instructions(*BrowserProfile::profile(QStringLiteral("com.microsoft.edgemac"))),
                 QStringLiteral("In Microsoft Edge, choose View → Developer and enable Allow JavaScript from Apple Events."));
        QCOMPARE(BrowserScriptAccess::instructions(*BrowserProfile::profile(QStringLiteral("company.thebrowser.Browser"))),
                 QStringLiteral("In Arc, look for Allow JavaScript from Apple Events under Settings → Advanced or View → Developer."));
        QCOMPARE(BrowserScriptAccess::instructions(*BrowserProfile::profile(QStringLiteral("com.brave.Browser"))),
                 QStringLiteral("In the browser’s menu bar, choose View → Developer and enable Allow JavaScript from Apple Events."));
    }

    void relaunchOpensABrowserThatIsNotRunning()
    {
        m_workspace->setInstalled(chrome, QStringLiteral("/apps/google-chrome.desktop"));
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(chrome));
        QCOMPARE(m_workspace->openedLocations, QStringList{QStringLiteral("/apps/google-chrome.desktop")});
        QVERIFY(m_host->sources.isEmpty());
    }

    void relaunchDoesNothingForUnscriptableOrMissingBrowsers()
    {
        m_workspace->setInstalled(QStringLiteral("org.mozilla.firefox"), QStringLiteral("/apps/firefox.desktop"));
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(QStringLiteral("org.mozilla.firefox")));
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(chrome)); // not installed
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(QStringLiteral("org.gnome.Epiphany")));
        QVERIFY(m_workspace->openedLocations.isEmpty());
        QVERIFY(m_host->sources.isEmpty());
    }

    void relaunchGivesUpWhenQuittingFails()
    {
        m_workspace->setInstalled(chrome, QStringLiteral("/apps/google-chrome.desktop"));
        m_workspace->addRunning(instance(9, chrome));
        m_host->enqueue(FakeScriptHost::failure(-1743, QStringLiteral("Not authorized")));
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(chrome));
        QCOMPARE(m_host->sources, QStringList{QStringLiteral("tell application \"Google Chrome\" to quit")});
        QVERIFY(m_sleeps.isEmpty());
        QVERIFY(m_workspace->openedLocations.isEmpty());
    }

    void relaunchWaitsForTheQuitThenReopens()
    {
        m_workspace->setInstalled(chrome, QStringLiteral("/apps/google-chrome.desktop"));
        const auto running = instance(9, chrome);
        m_workspace->addRunning(running);
        m_host->enqueue(FakeScriptHost::nothing());
        // The first list comes from the running check before the script; the browser ends while
        // the third check after the quit waits.
        m_workspace->onListRunning = [this, running](const QString&) {
            if (m_workspace->runningQueries == 4)
                m_workspace->terminate(running);
        };
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(chrome));
        QCOMPARE(m_sleeps, (QList<std::chrono::milliseconds>{std::chrono::milliseconds(400), std::chrono::milliseconds(400)}));
        QCOMPARE(m_workspace->openedLocations, QStringList{QStringLiteral("/apps/google-chrome.desktop")});
    }

    void relaunchStopsAfterTwentyChecksWithoutReopening()
    {
        m_workspace->setInstalled(chrome, QStringLiteral("/apps/google-chrome.desktop"));
        m_workspace->addRunning(instance(9, chrome));
        m_host->enqueue(FakeScriptHost::nothing());
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(chrome));
        QCOMPARE(m_sleeps.size(), 20);
        std::chrono::milliseconds waited{0};
        for (const auto d : std::as_const(m_sleeps))
            waited += d;
        QCOMPARE(waited.count(), 8000);
        QVERIFY(m_workspace->openedLocations.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBrowserScriptAccess)
#include "tst_BrowserScriptAccess.moc"
