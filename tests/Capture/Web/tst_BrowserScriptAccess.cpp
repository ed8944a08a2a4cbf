// The steps shown to allow page scripts in a browser, what errors mean for the browser settings'
// check, and starting the browser instance that page scripts run in.
#include "Capture/ScriptRunError.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Platform/Fakes/FakeBrowserBridge.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"

#include "support/AwaitTask.h"

#include <QTest>

using Check = BrowserScriptAccess::Check;
using Kind = Check::Kind;

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");

// Sets only the process and bundle identifiers; the other fields keep their defaults. The relaunch
// test builds the same entry twice, once to add it and once to ask about it, so both calls must
// pass equal values.
Platform::RunningApplication instance(qint64 pid, const QString& bundleID)
{
    Platform::RunningApplication a;
    a.processIdentifier = pid;
    a.bundleIdentifier = bundleID;
    return a;
}

} // namespace

// QCOMPARE prints both sides of a mismatch through this overload. The buffer comes from
// QTest::toString, and the test framework releases it with delete[], so a pointer to static or
// local text must not be returned.
char* toString(const Check& check)
{
    // Indexed by the number of the kind, so the order must follow the enumerators of Kind, with
    // one name for each. A kind that is added or moved needs the same change here, or the output
    // shows a wrong name or reads past the end.
    static const char* names[] = {"automationDenied", "failed", "ready", "notInstalled", "notRunning", "webpageRequired", "switchOff"};
    // Index 1 with the message "disk full" prints as failed(disk full).
    return QTest::toString(QString::fromLatin1(names[int(check.kind)]) + QLatin1Char('(') + check.message + QLatin1Char(')'));
}

class TestBrowserScriptAccess : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeBrowserBridge> m_bridge;
    std::shared_ptr<Platform::FakeWorkspace> m_workspace;

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. Fresh fakes matter because
    // the tests compare whole lists of launches and tabs, which would otherwise still hold entries
    // from earlier rows.
    void init()
    {
        m_bridge = std::make_shared<Platform::FakeBrowserBridge>();
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        // The services get the same objects that the fixture keeps, so a test can prepare the
        // fakes and afterwards read what the code under test did with them.
        Platform::Services::install<Platform::BrowserBridge>(m_bridge);
        Platform::Services::install<Platform::Workspace>(m_workspace);
    }
    void cleanup() { Platform::Services::clear(); }

    // The first two errors map to kinds of their own; the last two end as failed, with the error's
    // text as the message.
    void checkFromOtherErrors()
    {
        const BrowserProfile arc = *BrowserProfile::profile(QStringLiteral("company.thebrowser.Browser"));
        QCOMPARE(Check::fromError(std::make_exception_ptr(CaptureError::javascriptFromAppleEventsDisabled(arc, BrowserScriptAccess::instructions(arc)))),
                 Check::of(Kind::switchOff));
        // A browser that is not running is reported here as webpageRequired, not as the notRunning
        // kind.
        QCOMPARE(Check::fromError(std::make_exception_ptr(ScriptRunError::notRunning(QStringLiteral("Safari")))),
                 Check::of(Kind::webpageRequired));
        QCOMPARE(Check::fromError(std::make_exception_ptr(CaptureError::noTarget())),
                 Check::failed(QStringLiteral("The foreground application window cannot be found.")));
        QCOMPARE(Check::fromError(std::make_exception_ptr(std::runtime_error("disk full"))), Check::failed(QStringLiteral("disk full")));
    }

    // Every text that says where page scripts run names the status card's action, which works.
    void instructionsNameTheDrivenWindow()
    {
        QCOMPARE(BrowserScriptAccess::instructions(*BrowserProfile::profile(chromium)),
                 QStringLiteral("Veltora Pro runs page scripts only in the Chromium window that it opens with its own profile: "
                                "choose \"Open Veltora Pro's browser window\" to open this page there."));
        // The surrounding spaces require "Edge" as a whole word directly followed by "window".
        QVERIFY(BrowserScriptAccess::instructions(*BrowserProfile::profile(QStringLiteral("com.microsoft.edgemac")))
                    .contains(QLatin1String(" Edge window ")));
        // Firefox is never scripted: its text sends the page to the browser we drive.
        m_workspace->setInstalled(chromium, QStringLiteral("/apps/chromium.desktop"));
        // Chromium is marked as installed first, because this text names the browser that the page
        // would be sent to.
        QCOMPARE(BrowserScriptAccess::instructions(*BrowserProfile::profile(BrowserProfile::firefoxBundleID)),
                 QStringLiteral("Veltora Pro does not run page scripts in Firefox. Choose \"Open Veltora Pro's browser "
                                "window\" to open this page in the Chromium window that Veltora Pro opens with its own "
                                "profile."));
        // The disabled-scripting error carries them.
        const BrowserProfile brave = *BrowserProfile::profile(QStringLiteral("com.brave.Browser"));
        // The expected text is built from instructions() itself, so this checks only how the
        // description joins its own sentence to them; the wording is checked above.
        QCOMPARE(CaptureError::javascriptFromAppleEventsDisabled(brave, BrowserScriptAccess::instructions(brave)).description(),
                 QStringLiteral("Browser scripting is disabled in Brave. ") + BrowserScriptAccess::instructions(brave));
    }

    // The action opens the page of a window we cannot script in the driven window: the row's
    // own when it can be scripted, Chromium for Firefox; only web addresses are handed over.
    void openInOwnWindow_data()
    {
        // Each row lists its values in this column order. An entry of "opened" is a bundle
        // identifier, a space and the address; an empty list means that no tab opens and the call
        // yields false.
        QTest::addColumn<QString>("front");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("opened");
        const QString brave = QStringLiteral("com.brave.Browser");
        const QString page = QStringLiteral("https://news.example.com/story?f={a|b}");
        // Braces and the pipe are percent-encoded on the way: {a|b} arrives as %7Ba%7Cb%7D.
        QTest::newRow("Firefox goes to Chromium") << BrowserProfile::firefoxBundleID << QStringList{chromium} << page
                                                  << QStringList{chromium + QStringLiteral(" https://news.example.com/story?f=%7Ba%7Cb%7D")};
        // Chromium comes first in the installed list, yet Brave is expected: the row's own browser
        // wins whatever the order.
        QTest::newRow("a scriptable row keeps its own") << brave << QStringList{chromium, brave} << QStringLiteral("http://a.example/")
                                                        << QStringList{brave + QStringLiteral(" http://a.example/")};
        QTest::newRow("an uninstalled row falls back") << brave << QStringList{chromium} << QStringLiteral("http://a.example/")
                                                       << QStringList{chromium + QStringLiteral(" http://a.example/")};
        // The window still opens, but on about:blank, so the file's address does not reach the
        // browser.
        QTest::newRow("a file is not handed over") << chromium << QStringList{chromium} << QStringLiteral("file:///etc/passwd")
                                                   << QStringList{chromium + QStringLiteral(" about:blank")};
        QTest::newRow("no address known") << BrowserProfile::firefoxBundleID << QStringList{chromium} << QString()
                                          << QStringList{chromium + QStringLiteral(" about:blank")};
        QTest::newRow("no browser to drive") << BrowserProfile::firefoxBundleID << QStringList{} << page << QStringList{};
    }
    void openInOwnWindow()
    {
        QFETCH(QString, front);
        QFETCH(QStringList, installed);
        QFETCH(QString, address);
        QFETCH(QStringList, opened);
        for (const QString& bundleID : installed)
            m_workspace->setInstalled(bundleID, QStringLiteral("/apps/") + bundleID + QStringLiteral(".desktop"));
        const bool done = TestSupport::awaitTask(BrowserScriptAccess::openInOwnWindow(
            front, address.isEmpty() ? std::nullopt : std::optional<QString>(address)));
        // The result must be true exactly when the row expects a tab.
        QCOMPARE(done, !opened.isEmpty());
        QCOMPARE(m_bridge->openedTabs, opened);
        // A tab must also be brought forward, not just opened; only the number is compared.
        QCOMPARE(m_bridge->activatedTabs.size(), opened.size());
        if (!opened.isEmpty())
            QCOMPARE(m_bridge->launched, QStringList{opened.first().section(QLatin1Char(' '), 0, 0)});
    }

    void relaunchStartsTheDrivenInstanceOnce()
    {
        m_workspace->setInstalled(chromium, QStringLiteral("/apps/chromium.desktop"));
        // The user's own instance runs and stays untouched.
        m_workspace->addRunning(instance(9, chromium));
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(chromium));
        QCOMPARE(m_bridge->launched, QStringList{chromium});
        // The user has to see and use this window, so it must not start headless.
        QVERIFY(!m_bridge->launchOptions.first().headless);
        TestSupport::awaitTask(BrowserScriptAccess::relaunch(chromium));
        // The fake adds an entry for each launch, so a list that still has one entry shows that
        // the second call started nothing.
        QCOMPARE(m_bridge->launched, QStringList{chromium});
        // The start goes through the bridge alone; the workspace is not asked to open anything.
        QVERIFY(m_workspace->openedLocations.isEmpty());
        QVERIFY(!m_workspace->isTerminated(instance(9, chromium)));
    }

    // Firefox is installed but not scriptable, while Chromium is scriptable but not installed.
    // Each call must still finish normally, and the checks at the end cover all three together.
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

// Runs the tests under QCoreApplication, so no display is needed. The moc include has to stay
// below, because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestBrowserScriptAccess)
#include "tst_BrowserScriptAccess.moc"
