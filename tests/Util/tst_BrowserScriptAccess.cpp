// The steps shown to allow page scripts in a browser, what errors mean for the browser settings'
// check, and starting the browser instance that page scripts run in.
#include "Capture/CaptureError.h"
#include "Platform/FakeBrowserBridge.h"
#include "Platform/FakeWorkspace.h"
#include "Platform/Services.h"
#include "Util/AppleScriptError.h"
#include "Util/BrowserScriptAccess.h"

#include "support/AwaitTask.h"

#include <QTest>

using Check = BrowserScriptAccess::Check;
using Kind = Check::Kind;

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");

// Sets the two fields the tests need and leaves the rest at their defaults. The relaunch test
// builds the same pid and bundle id twice, once to register the application and once to ask about
// it, so the two values have to count as the same application.
Platform::RunningApplication instance(qint64 pid, const QString& bundleID)
{
    Platform::RunningApplication a;
    a.processIdentifier = pid;
    a.bundleIdentifier = bundleID;
    return a;
}

} // namespace

// Gives a failed QCOMPARE readable text in the form kind(message), for example failed(disk full).
// The returned buffer comes from QTest::toString, so the test framework frees it.
char* toString(const Check& check)
{
    // Indexed by the numeric value of kind, so the names must stay in the order of the enum. A new
    // kind needs its name at the same position.
    static const char* names[] = {"automationDenied", "failed", "ready", "notInstalled", "notRunning", "webpageRequired", "switchOff"};
    return QTest::toString(QString::fromLatin1(names[int(check.kind)]) + QLatin1Char('(') + check.message + QLatin1Char(')'));
}

class TestBrowserScriptAccess : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeBrowserBridge> m_bridge;
    std::shared_ptr<Platform::FakeWorkspace> m_workspace;

private Q_SLOTS:
    // Runs before each test function, so recorded launches and installed browsers do not carry
    // over. The members keep the same objects that the services hand to the code under test, which
    // lets a test script them first and inspect them afterwards.
    void init()
    {
        m_bridge = std::make_shared<Platform::FakeBrowserBridge>();
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::BrowserBridge>(m_bridge);
        Platform::Services::install<Platform::Workspace>(m_workspace);
    }
    // Runs after a failed test too, so the global registry does not pass a fake on to the next
    // test.
    void cleanup() { Platform::Services::clear(); }

    // The errors are wrapped without being thrown. Two of them are CaptureErrors with different
    // results, so the mapping has to look at the case of the error and not just at its type.
    void checkFromOtherErrors()
    {
        const BrowserProfile arc = *BrowserProfile::profile(QStringLiteral("company.thebrowser.Browser"));
        QCOMPARE(Check::fromError(std::make_exception_ptr(CaptureError::javascriptFromAppleEventsDisabled(arc))),
                 Check::of(Kind::switchOff));
        // An application that is not running asks for a web page here; it does not map to the
        // notRunning kind.
        QCOMPARE(Check::fromError(std::make_exception_ptr(AppleScriptError::notRunning(QStringLiteral("Safari")))),
                 Check::of(Kind::webpageRequired));
        QCOMPARE(Check::fromError(std::make_exception_ptr(CaptureError::noTarget())),
                 Check::failed(QStringLiteral("The foreground application window cannot be found.")));
        QCOMPARE(Check::fromError(std::make_exception_ptr(std::runtime_error("disk full"))), Check::failed(QStringLiteral("disk full")));
    }

    void instructionsNameTheDrivenWindow()
    {
        QCOMPARE(BrowserScriptAccess::instructions(*BrowserProfile::profile(chromium)),
                 QStringLiteral("Veltora Pro runs page scripts only in the Chromium window that it opens with its own profile: "
                                "open that window with Relaunch in the browser settings."));
        // The spaces pin the browser's name directly before the word window, without repeating the
        // whole sentence.
        QVERIFY(BrowserScriptAccess::instructions(*BrowserProfile::profile(QStringLiteral("com.microsoft.edgemac")))
                    .contains(QLatin1String(" Edge window ")));
        // The disabled-scripting error carries them.
        QCOMPARE(CaptureError::javascriptFromAppleEventsDisabled(*BrowserProfile::profile(QStringLiteral("com.brave.Browser")))
                     .description(),
                 QStringLiteral("Browser scripting is disabled in Brave. Veltora Pro runs page scripts only in the Brave window "
                                "that it opens with its own profile: open that window with Relaunch in the browser settings."));
    }

    void relaunchStartsTheDrivenInstanceOnce()
    {
        // Without an installed browser relaunch starts nothing, as the next test shows, so this
        // has to come first.
        m_workspace->setInstalled(chromium, QStringLiteral("/apps/chromium.desktop"));
        // The user's own instance runs and stays untouched.
        m_workspace->addRunning(instance(9, chromium));
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(chromium));
        QCOMPARE(m_bridge->launched, QStringList{chromium});
        // The instance must open with a visible window.
        QVERIFY(!m_bridge->launchOptions.first().headless);
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(chromium));
        // The list still holds one entry after the second call: the instance already started is
        // not launched again.
        QCOMPARE(m_bridge->launched, QStringList{chromium});
        QVERIFY(m_workspace->openedLocations.isEmpty());
        QVERIFY(!m_workspace->isTerminated(instance(9, chromium)));
    }

    // Firefox is installed and still not launched, while Chromium has a profile but is not
    // installed in this test. The three calls share one list of launches, so the checks at the end
    // cover them together.
    void relaunchDoesNothingForUnscriptableOrMissingBrowsers()
    {
        m_workspace->setInstalled(QStringLiteral("org.mozilla.firefox"), QStringLiteral("/apps/firefox.desktop"));
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(QStringLiteral("org.mozilla.firefox")));
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(chromium)); // not installed
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(QStringLiteral("org.gnome.Epiphany")));
        QVERIFY(m_bridge->launched.isEmpty());
        QVERIFY(m_workspace->openedLocations.isEmpty());
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBrowserScriptAccess)
#include "tst_BrowserScriptAccess.moc"
