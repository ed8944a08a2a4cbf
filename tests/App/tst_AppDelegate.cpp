/*
 * Drives AppDelegate through launch, URL handling, hotkey changes, menu keys and shutdown with its
 * services replaced. Recorder supplies functions that append a text to one shared list, so a test
 * can compare both what was called and in which order; its flags decide what the delegate is told
 * about the account. A typical test launches the delegate, clears the list and then checks the
 * entries left by one action. Other state lives in the AppState and AppSettings singletons, so
 * init() resets the preferences and three AppState values before each test function and data row.
 * The last tests exercise the tray popover without a delegate.
 */
#include "App/AppDelegate.h"
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "Hotkey/HotkeyCenter.h"
#include "Hotkey/HotkeyRegistration.h"
#include "Hotkey/HotkeySpec.h"
#include "Platform/Fakes/FakeGlobalHotkeys.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/Services.h"
#include "UI/Shell/HotkeyField.h"
#include "UI/Shell/MainMenuController.h"
#include "UI/Shell/TrayIconController.h"

#include "support/PreferencesSandbox.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Services that record every call, in order, in one list.
struct Recorder {
    // A plain step leaves its bare name; a call with an argument adds it after a colon, such as
    // "browser:" followed by the address.
    QStringList calls;
    // The flags are read when a service is called, not when services() runs, so a test can change
    // them after the delegate has been built.
    bool signedIn = false;
    bool expired = false;
    // Makes the next refresh turn expired on, to imitate a session that the refresh finds ended.
    bool expiredAfterRefresh = false;
    bool passwordSignIn = true;
    std::optional<QUrl> registerPage = QUrl(QStringLiteral("https://portal.example/register"));
    std::optional<QUrl> signInPage = QUrl(QStringLiteral("https://portal.example/sign-in"));
    bool acceptCallback = false;

    // The functions capture this, so the Recorder has to stay in place and outlive the delegate
    // that holds them. The tests declare it before the delegate, which is therefore destroyed
    // first.
    AppDelegateServices services()
    {
        AppDelegateServices s;
        // Makes a service that just logs its name. The inner lambda keeps the bare pointer, which
        // works because the names are string literals and last for the whole run.
        auto rec = [this](const char* name) { return [this, name] { calls << QString::fromLatin1(name); }; };
        s.startLastActiveAppTracker = rec("tracker");
        s.startTargetMonitor = rec("targetMonitor");
        s.makeTranslationBridgeView = [this] {
            calls << QStringLiteral("bridgeView");
            return new QLabel;
        };
        s.installCapsule = rec("capsule");
        s.syncCapsule = rec("capsuleSync");
        s.installSelectionToolbar = rec("toolbar");
        s.stopSelectionToolbar = rec("toolbarStop");
        s.installQuickTrigger = rec("quickTrigger");
        s.stopQuickTrigger = rec("quickTriggerStop");
        s.startClipboardMonitoring = rec("clipboard");
        s.stopClipboardMonitoring = rec("clipboardStop");
        s.startUpdateCheck = rec("updateCheck");
        s.startUsageReports = rec("usageReports");
        s.startWebSessionWatcher = rec("webSessionWatcher");
        // A missing pane is written as "last", which keeps a call that names no pane apart from
        // one that asks for home.
        s.showWorkbench = [this](std::optional<AppState::MainPane> pane) {
            calls << QStringLiteral("workbench:") + (pane ? pane->rawValue() : QStringLiteral("last"));
        };
        // expired changes before done() runs, so the callback sees the state after the refresh.
        // done() runs inside this call and not later, which lets a test check the outcome straight
        // after openURLs(). An empty function is skipped.
        s.refreshAccount = [this](std::function<void()> done) {
            calls << QStringLiteral("refresh");
            if (expiredAfterRefresh)
                expired = true;
            if (done)
                done();
        };
        s.isSignedIn = [this] { return signedIn; };
        s.sessionExpired = [this] { return expired; };
        s.nativePasswordSignInAvailable = [this] { return passwordSignIn; };
        s.signInBrowserURL = [this](bool registering) { return registering ? registerPage : signInPage; };
        s.handleExternalAuthCallbackURL = [this](const QUrl& url) {
            calls << QStringLiteral("callback:") + url.toString();
            return acceptCallback;
        };
        s.openInBrowser = [this](const QUrl& url) { calls << QStringLiteral("browser:") + url.toString(); };
        s.registerHotkeys = rec("hotkeys");
        s.makePopoverContent = [] { return static_cast<QWidget*>(nullptr); };
        return s;
    }
};

// Records the two steps the delegate builds itself.
class RecordingDelegate : public AppDelegate {
public:
    RecordingDelegate(Recorder& recorder)
        : AppDelegate(recorder.services())
        , m_recorder(recorder)
    {
    }

protected:
    // Logs first and then runs the base version, so the launch goes on with a real status item
    // while its place in the order is recorded.
    void installStatusBarItem() override
    {
        m_recorder.calls << QStringLiteral("statusItem");
        AppDelegate::installStatusBarItem();
    }
    void installMainMenu() override
    {
        m_recorder.calls << QStringLiteral("mainMenu");
        AppDelegate::installMainMenu();
    }

private:
    Recorder& m_recorder;
};

// The event is built straight in the caller's variable. Callers need such a named variable because
// handleKeyPress() takes a pointer.
QKeyEvent keyPress(Qt::Key key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
}

} // namespace

class tst_AppDelegate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before the first delegate exists, so a registration pass that really runs
        // meets the fake and not the system's global shortcuts.
        Platform::Services::install<Platform::GlobalHotkeys>(std::make_shared<Platform::FakeGlobalHotkeys>());
    }

    void init()
    {
        PreferencesSandbox::reset();
        // AppState is a singleton, so a sheet or tab left by one test would be seen by the next.
        // With onboarding off here, the start-up test can show that launch turns it on.
        AppState::shared().setShowOnboarding(false);
        AppState::shared().setShowAccountSignIn(false);
        AppState::shared().setSettingsTab(AppState::SettingsTab::general);
    }

    void startupRunsEveryStepInOrderAndQueuedURLsLast()
    {
        Recorder recorder;
        recorder.acceptCallback = false;
        RecordingDelegate delegate(recorder);
        QCOMPARE(AppDelegate::shared(), nullptr);
        // URLs that arrive before launch are queued. The list stays empty until
        // applicationDidFinishLaunching(), where all three come out in order of arrival, across
        // both calls, after the last start-up step.
        delegate.openURLs({QUrl(QStringLiteral("https://a.example/1"))});
        delegate.openURLs({QUrl(QStringLiteral("https://a.example/2")), QUrl(QStringLiteral("https://a.example/3"))});
        QVERIFY(recorder.calls.isEmpty());

        delegate.applicationDidFinishLaunching();
        // Each refused callback leaves a single entry. An accepted one would add the settings pane
        // and a refresh, as the "callback accepted" row in urls_data() shows.
        const QStringList expected = {
            QStringLiteral("tracker"), QStringLiteral("targetMonitor"), QStringLiteral("bridgeView"),
            QStringLiteral("statusItem"), QStringLiteral("mainMenu"), QStringLiteral("hotkeys"),
            QStringLiteral("capsule"), QStringLiteral("toolbar"), QStringLiteral("quickTrigger"),
            QStringLiteral("clipboard"), QStringLiteral("workbench:home"), QStringLiteral("webSessionWatcher"),
            QStringLiteral("refresh"), QStringLiteral("updateCheck"), QStringLiteral("usageReports"),
            QStringLiteral("callback:https://a.example/1"), QStringLiteral("callback:https://a.example/2"),
            QStringLiteral("callback:https://a.example/3"),
        };
        QCOMPARE(recorder.calls, expected);
        QCOMPARE(AppDelegate::shared(), &delegate);
        QVERIFY(delegate.didFinishLaunching());
        QVERIFY(delegate.pendingLaunchURLs().isEmpty());
        // Onboarding was never completed in a fresh profile.
        QVERIFY(AppState::shared().showOnboarding());

        // The hidden window exists once, off screen and one point large.
        QWidget* bridge = AppDelegate::translationBridgeWindow();
        QVERIFY(bridge);
        QCOMPARE(bridge->geometry(), QRect(-20000, -20000, 1, 1));

        // After launch URLs are handled at once, and a second start-up run does nothing.
        recorder.calls.clear();
        delegate.openURLs({QUrl(QStringLiteral("https://a.example/4"))});
        delegate.applicationDidFinishLaunching();
        QCOMPARE(recorder.calls, QStringList{QStringLiteral("callback:https://a.example/4")});
        QCOMPARE(AppDelegate::translationBridgeWindow(), bridge);
    }

    void onboardingCompletedIsNotShownAgain()
    {
        // The preference has to be set before launch, since launch turns onboarding on in a fresh
        // profile. The workbench opens on home either way.
        AppSettings::shared().setHasCompletedOnboarding(true);
        Recorder recorder;
        AppDelegate delegate(recorder.services());
        delegate.applicationDidFinishLaunching();
        QVERIFY(!AppState::shared().showOnboarding());
        QVERIFY(recorder.calls.contains(QStringLiteral("workbench:home")));
    }

    void urls_data()
    {
        // The inputs come first: the URL and the flags copied into the Recorder. The outcome
        // follows: the calls in order, whether the sign-in sheet is shown, and whether the account
        // tab is chosen.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("passwordSignIn");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("expiredAfterRefresh");
        QTest::addColumn<bool>("registerPage");
        QTest::addColumn<bool>("acceptCallback");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("signInShown");
        QTest::addColumn<bool>("accountTab");

        const QString settings = QStringLiteral("workbench:settings");
        const QString reg = QStringLiteral("browser:https://portal.example/register");
        const QString signIn = QStringLiteral("browser:https://portal.example/sign-in");
        const QString refresh = QStringLiteral("refresh");
        QTest::newRow("connect, signed out") << "veltorapro://auth/connect" << true << false << false << false << true << false
                                             << QStringList{settings} << true << true;
        // With a registration page the browser is the whole answer: no workbench, no sheet, and
        // the settings tab stays on general. Without one, as in the next row, the link is treated
        // like a plain connect.
        QTest::newRow("sign-up opens the registration page only") << "veltorapro://auth/connect?mode=signup" << true << false
                                                                   << false << false << true << false << QStringList{reg} << false << false;
        QTest::newRow("sign-up without a registration page signs in") << "veltorapro://auth/connect?mode=signup" << true
                                                                       << false << false << false << false << false
                                                                       << QStringList{settings} << true << true;
        QTest::newRow("other mode signs in") << "veltorapro://auth/connect?mode=login" << true << false << false << false << true
                                             << false << QStringList{settings} << true << true;
        // The query holds both login and signup. The first value decides, so this is a sign-in
        // although signup follows.
        QTest::newRow("only the first mode counts") << "veltorapro://auth/connect?mode=login&mode=signup" << true << false << false
                                                    << false << true << false << QStringList{settings} << true << true;
        QTest::newRow("signed in: refresh, session fine") << "veltorapro://auth/connect" << true << true << false << false << true
                                                          << false << QStringList{settings, refresh} << false << true;
        // The calls are the same as in the row above; the difference is the sheet. The session
        // looks fine before the refresh and ended after it, so the check has to be made again once
        // the refresh is done.
        QTest::newRow("signed in: refresh finds it expired") << "veltorapro://auth/connect" << true << true << false << true
                                                             << true << false << QStringList{settings, refresh} << true << true;
        // The session is already known to have ended, so there is no refresh and the sheet appears
        // at once.
        QTest::newRow("expired session: sign-in at once") << "veltorapro://auth/connect" << true << true << true << false << true
                                                          << false << QStringList{settings} << true << true;
        // The sign-in page in the browser takes the place of the sheet, while the settings pane
        // still opens on the account tab.
        QTest::newRow("no password sign-in: browser") << "veltorapro://auth/connect" << false << false << false << false << true
                                                      << false << QStringList{settings, signIn} << false << true;
        // The callback is offered to the handler first, and its acceptance leads to the settings
        // pane and the refresh.
        QTest::newRow("callback accepted") << "veltorapro://auth/callback?code=1" << true << false << false << false << true << true
                                           << QStringList{QStringLiteral("callback:veltorapro://auth/callback?code=1"), settings, refresh}
                                           << false << true;
        // The trailing slash gives the URL the path "/", so it is not taken for the connect link.
        // It is offered as a callback, refused, and nothing else happens.
        QTest::newRow("other URL dropped") << "veltorapro://auth/connect/" << true << false << false << false << true << false
                                           << QStringList{QStringLiteral("callback:veltorapro://auth/connect/")} << false << false;
        QTest::newRow("other scheme offered") << "https://auth/connect" << true << false << false << false << true << false
                                              << QStringList{QStringLiteral("callback:https://auth/connect")} << false << false;
    }

    void urls()
    {
        QFETCH(QString, url);
        Recorder recorder;
        QFETCH(bool, passwordSignIn);
        QFETCH(bool, signedIn);
        QFETCH(bool, expired);
        QFETCH(bool, expiredAfterRefresh);
        QFETCH(bool, registerPage);
        QFETCH(bool, acceptCallback);
        recorder.passwordSignIn = passwordSignIn;
        recorder.signedIn = signedIn;
        recorder.expired = expired;
        if (!registerPage)
            recorder.registerPage.reset();
        recorder.acceptCallback = acceptCallback;
        AppDelegate delegate(recorder.services());
        delegate.applicationDidFinishLaunching();
        // Launch itself changes shared state and logs many calls, so both are set back before the
        // URL under test is opened.
        AppState::shared().setShowAccountSignIn(false);
        AppState::shared().setSettingsTab(AppState::SettingsTab::general);
        // This has to wait until launch is over. Launch makes a refresh of its own, which would
        // already turn expired on, and the row "signed in: refresh finds it expired" would then
        // take the path without a refresh.
        recorder.expiredAfterRefresh = expiredAfterRefresh;
        recorder.calls.clear();

        delegate.openURLs({QUrl(url)});
        QTEST(recorder.calls, "calls");
        QTEST(AppState::shared().showAccountSignIn(), "signInShown");
        QFETCH(bool, signInShown);
        // Launch turned onboarding on in this fresh profile, so showing the sign-in sheet has to
        // close it. Rows without the sheet leave onboarding unchecked.
        if (signInShown)
            QVERIFY(!AppState::shared().showOnboarding());
        QTEST(AppState::shared().settingsTab() == AppState::SettingsTab::account, "accountTab");
    }

    void onlyWebAddressesOpenInTheBrowser_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://portal.example/sign-in?x=1" << true;
        // QUrl turns the scheme into lower case when it parses the address, so "HTTP" counts as
        // http.
        QTest::newRow("http, upper-case scheme") << "HTTP://127.0.0.1:8080/" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("desktop launcher") << "file:///usr/share/applications/xterm.desktop" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("our own scheme") << "veltorapro://auth/connect" << false;
        // Three slashes leave the host empty, so a web scheme alone is not enough.
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("relative") << "/tmp/x.html" << false;
    }

    void onlyWebAddressesOpenInTheBrowser()
    {
        QFETCH(QString, url);
        QTEST(AppDelegateServices::opensInBrowser(QUrl(url)), "opens");
    }

    void hotkeyPreferenceChangesAreDebounced()
    {
        Recorder recorder;
        AppDelegate delegate(recorder.services());
        delegate.applicationDidFinishLaunching();
        recorder.calls.clear();
        AppSettings& settings = AppSettings::shared();

        // Subscribing alone starts no pass.
        QTest::qWait(3 * AppDelegate::hotkeyDebounceMs);
        // qWait() keeps the event loop running, so a timer started by the subscription would have
        // fired within three times the interval.
        QCOMPARE(recorder.calls.count(QStringLiteral("hotkeys")), 0);

        settings.setHotkeyPanel(HotkeySpec{17, HotkeySpec::commandMask | HotkeySpec::optionMask});
        settings.setHotkeyOCR(HotkeySpec{31, HotkeySpec::commandMask | HotkeySpec::shiftMask});
        settings.setHotkeyClipboardTranslation(HotkeySpec{8, HotkeySpec::commandMask | HotkeySpec::shiftMask});
        // The three changes are made without a return to the event loop, so no delayed pass can
        // have run yet. They end up in a single one.
        QCOMPARE(recorder.calls.count(QStringLiteral("hotkeys")), 0);
        QTRY_COMPARE(recorder.calls.count(QStringLiteral("hotkeys")), 1);
        // Reaching 1 does not rule out another pass that is still waiting, so this gives a late
        // one time to show up.
        QTest::qWait(3 * AppDelegate::hotkeyDebounceMs);
        QCOMPARE(recorder.calls.count(QStringLiteral("hotkeys")), 1);

        // Negating the current value makes this a real change whatever the default is.
        settings.setInputInPlaceEnabled(!settings.inputInPlaceEnabled());
        QTRY_COMPARE(recorder.calls.count(QStringLiteral("hotkeys")), 2);

        // The workbench shortcut is read at each press, never registered.
        settings.setHotkeyWorkbench(HotkeySpec{11, HotkeySpec::commandMask | HotkeySpec::shiftMask});
        QTest::qWait(3 * AppDelegate::hotkeyDebounceMs);
        QCOMPARE(recorder.calls.count(QStringLiteral("hotkeys")), 2);
    }

    void realRegistrationPassRunsThroughTheDelegate()
    {
        // The default pass registers the preferences' hotkeys with the center, and the recorder
        // field's pass reaches the running delegate. The other services record into `recorder`,
        // which must outlive the delegate.
        Recorder recorder;
        AppDelegateServices services = recorder.services();
        // The default function takes the place of the logging one, so "hotkeys" no longer appears
        // in the list and the center is checked instead.
        services.registerHotkeys = AppDelegateServices::defaults().registerHotkeys;
        AppDelegate delegate(services);
        delegate.applicationDidFinishLaunching();
        QVERIFY(!HotkeyCenter::shared().registeredSpecs().isEmpty());
        // Emptied first, so that the specs found afterwards come from runApplicationPass() and not
        // from launch.
        HotkeyCenter::shared().unregisterAll();
        QVERIFY(HotkeyRegistration::runApplicationPass());
        QVERIFY(!HotkeyCenter::shared().registeredSpecs().isEmpty());

        delegate.applicationWillTerminate();
        QVERIFY(HotkeyCenter::shared().registeredSpecs().isEmpty());
    }

    void shutdownStopsEverythingInOrder()
    {
        Recorder recorder;
        AppDelegate delegate(recorder.services());
        delegate.applicationDidFinishLaunching();
        // Opens the popover, because its dismiss monitors go away when it is closed and there
        // would be nothing left for the shutdown to remove.
        delegate.statusItem()->leftClick();
        QVERIFY(delegate.statusItem()->hasDismissMonitors());
        QVERIFY(delegate.mainMenu()->hasWorkbenchShortcutMonitor());
        recorder.calls.clear();

        delegate.applicationWillTerminate();
        // The stops follow the order in which launch started these services: toolbar, quick
        // trigger, clipboard.
        QCOMPARE(recorder.calls, (QStringList{QStringLiteral("toolbarStop"), QStringLiteral("quickTriggerStop"),
                                              QStringLiteral("clipboardStop")}));
        QVERIFY(!delegate.statusItem()->hasDismissMonitors());
        QVERIFY(!delegate.mainMenu()->hasWorkbenchShortcutMonitor());
    }

    void reopenShowsTheWorkbenchWhereItWas()
    {
        Recorder recorder;
        AppDelegate delegate(recorder.services());
        delegate.applicationDidFinishLaunching();
        recorder.calls.clear();
        // Launch asks for home, while a reopen names no pane and so logs "last". The refresh comes
        // from becoming active.
        delegate.applicationShouldHandleReopen();
        delegate.applicationDidBecomeActive();
        QCOMPARE(recorder.calls, (QStringList{QStringLiteral("workbench:last"), QStringLiteral("refresh")}));
    }

    void menuKeyEquivalentsAreTheReservedKeys()
    {
        Recorder recorder;
        AppDelegate delegate(recorder.services());
        delegate.applicationDidFinishLaunching();
        QSet<HotkeySpec> keys;
        for (QAction* action : delegate.mainMenu()->actions()) {
            // An action without a shortcut has no combination to read, and [0] below needs at
            // least one.
            if (action->shortcut().isEmpty())
                continue;
            const QKeyCombination combination = action->shortcut()[0];
            QCOMPARE(combination.keyboardModifiers(), Qt::ControlModifier);
            const auto code = Platform::KeyCodeTable::virtualKeyCodeFromQtKey(combination.key());
            // The lookup may find no code. QVERIFY leaves the test in that case, before *code is
            // read.
            QVERIFY(code);
            keys.insert(HotkeySpec{*code, HotkeySpec::commandMask});
        }
        // Comparing sets ignores the order of the menu but works both ways: a reserved key without
        // an action fails, and so does an action on a key that is not reserved.
        QCOMPARE(keys, HotkeySpec::workbenchReservedKeys());
        QCOMPARE(delegate.mainMenu()->actions().size(), 20);
    }

    void menuActions()
    {
        Recorder recorder;
        AppDelegate delegate(recorder.services());
        delegate.applicationDidFinishLaunching();
        MainMenuController* menu = delegate.mainMenu();
        recorder.calls.clear();

        auto ctrl3 = keyPress(Qt::Key_3, Qt::ControlModifier);
        // A true result means that the menu used the key. Ctrl+3 leads to documents and Ctrl+6 to
        // live, which the list confirms below.
        QVERIFY(menu->handleKeyPress(&ctrl3));
        auto ctrl6 = keyPress(Qt::Key_6, Qt::ControlModifier);
        QVERIFY(menu->handleKeyPress(&ctrl6));
        // Edit keys stay with the focused field; plain keys pass.
        auto ctrlC = keyPress(Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!menu->handleKeyPress(&ctrlC));
        auto plain3 = keyPress(Qt::Key_3, Qt::NoModifier);
        QVERIFY(!menu->handleKeyPress(&plain3));
        QCOMPARE(recorder.calls, (QStringList{QStringLiteral("workbench:documents"), QStringLiteral("workbench:live")}));

        recorder.calls.clear();
        // About has no window of its own here: it opens the settings pane on the permissions tab.
        delegate.showAbout();
        QCOMPARE(AppState::shared().settingsTab(), AppState::SettingsTab::permissions);
        delegate.showOnboarding();
        QVERIFY(AppState::shared().showOnboarding());
        QCOMPARE(recorder.calls, (QStringList{QStringLiteral("workbench:settings"), QStringLiteral("workbench:home")}));

        // Taking the starting value makes the two toggles work with either default, and the second
        // one brings the setting back to it.
        const bool shown = AppSettings::shared().showCapsule();
        delegate.toggleCapsule();
        QCOMPARE(AppSettings::shared().showCapsule(), !shown);
        // Compared as an optional, so a value missing from storage cannot pass for false.
        QCOMPARE(UserDefaults::standard().boolValue(QStringLiteral("qx.showCapsule")), std::optional<bool>(!shown));
        delegate.toggleCapsule();
        QCOMPARE(AppSettings::shared().showCapsule(), shown);
        QCOMPARE(recorder.calls.count(QStringLiteral("capsuleSync")), 2);
    }

    void workbenchShortcut()
    {
        Recorder recorder;
        AppDelegate delegate(recorder.services());
        delegate.applicationDidFinishLaunching();
        MainMenuController* menu = delegate.mainMenu();
        const auto bKey = Platform::KeyCodeTable::virtualKeyCodeFromQtKey(Qt::Key_B);
        QVERIFY(bKey);
        AppSettings::shared().setHotkeyWorkbench(HotkeySpec{*bKey, HotkeySpec::commandMask | HotkeySpec::shiftMask});
        recorder.calls.clear();

        auto press = keyPress(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        auto repeat = keyPress(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier, true);
        QVERIFY(menu->handleKeyPress(&press));
        // Repeats from a held key are handled too, so they go no further, but they don't open the
        // workbench again: three handled events leave one entry.
        QVERIFY(menu->handleKeyPress(&repeat));
        QVERIFY(menu->handleKeyPress(&repeat));
        QCOMPARE(recorder.calls, QStringList{QStringLiteral("workbench:home")});

        // A changed preference counts from the next press.
        AppSettings::shared().setHotkeyWorkbench(HotkeySpec{*bKey, HotkeySpec::commandMask});
        // The preference is now Ctrl+B without Shift, so the same Ctrl+Shift+B press no longer
        // matches. One extra modifier is enough to fail.
        QVERIFY(!menu->handleKeyPress(&press));

        // A recording shortcut field takes the combination instead.
        AppSettings::shared().setHotkeyWorkbench(HotkeySpec{*bKey, HotkeySpec::commandMask | HotkeySpec::shiftMask});
        // The preference matches the press again, so a refusal now has to come from the field. The
        // window must be exposed and active, and the field focused, before the click starts the
        // recording.
        HotkeyField field;
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.activateWindow();
        field.setFocus();
        QTest::mouseClick(&field, Qt::LeftButton);
        QTRY_VERIFY(field.isRecording());
        recorder.calls.clear();
        QVERIFY(!menu->handleKeyPress(&press));
        QVERIFY(recorder.calls.isEmpty());
    }

    void statusItemPopover()
    {
        int built = 0;
        // Numbering the labels tells a newly built content from a kept one. The second opening
        // below has to show "content 2", so closing does not save the widget for later.
        TrayIconController item([&built] {
            ++built;
            return new QLabel(QStringLiteral("content %1").arg(built));
        });
        item.install();
        QSignalSpy workbench(&item, &TrayIconController::workbenchRequested);

        item.leftClick();
        QVERIFY(item.isPopoverShown());
        QVERIFY(item.hasDismissMonitors());
        // Sized by its content.
        QCOMPARE(item.popover()->size(), TrayIconController::popoverSize(item.popover()->findChild<QLabel*>()));
        // The left click toggles: with the popover open it closes it and takes the monitors down
        // as well.
        item.leftClick();
        QVERIFY(!item.isPopoverShown());
        QVERIFY(!item.hasDismissMonitors());
        item.leftClick();
        QCOMPARE(built, 2);
        QVERIFY(item.popover()->findChild<QLabel*>()->text() == QStringLiteral("content 2"));

        // Right click: closes it and asks for the workbench.
        item.rightClick();
        QVERIFY(!item.isPopoverShown());
        QCOMPARE(workbench.count(), 1);

        // Escape closes it and goes no further; other keys reach the content.
        item.leftClick();
        QVERIFY(QTest::qWaitForWindowExposed(item.popover()));
        QWidget* content = item.popover()->findChild<QLabel*>();
        QVERIFY(content);
        QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // The filter is called directly with the popover's native window. False lets the event
        // travel on to the content, and true ends it there.
        QVERIFY(!item.eventFilter(item.popover()->windowHandle(), &other));
        QVERIFY(item.isPopoverShown());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(item.eventFilter(item.popover()->windowHandle(), &escape));
        QVERIFY(!item.isPopoverShown());
        QVERIFY(!item.hasDismissMonitors());

        // A click inside the popover keeps it; a click in another window of ours closes it and
        // still reaches that window.
        item.leftClick();
        QVERIFY(QTest::qWaitForWindowExposed(item.popover()));
        QTest::mouseClick(item.popover()->findChild<QLabel*>(), Qt::LeftButton);
        QVERIFY(item.isPopoverShown());
        // Counts the presses it receives. If closing the popover swallowed the click, the count
        // would stay at 0.
        struct ClickTarget : QWidget {
            int presses = 0;
            void mousePressEvent(QMouseEvent*) override { ++presses; }
        } other2;
        other2.setGeometry(0, 0, 100, 100);
        other2.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other2));
        // Sent to the QWindow and not to the widget, so the press goes through window-level
        // handling before the widget gets it.
        QTest::mouseClick(other2.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!item.isPopoverShown());
        QCOMPARE(other2.presses, 1);
    }

    void popoverPlacement_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("frame");
        // Centring a popover 332 wide under this icon would run past the right edge at 1280, so it
        // moves back to 1280 - 332 = 948. The top is 4 + 24 plus a gap of 4, which gives 32.
        QTest::newRow("below a top-right icon, kept on screen") << QRect(1250, 4, 24, 24) << QRect(1280 - 332, 32, 332, 500);
        // The centre of a QRect rounds down: 600 to 619 gives 609, and 609 - 332 / 2 = 443. The
        // top is 0 + 20 + 4 = 24.
        QTest::newRow("centred below a middle icon") << QRect(600, 0, 20, 20) << QRect(443, 24, 332, 500);
        // The icon ends at the bottom edge, 776 + 24 = 800, which leaves no room below. The
        // popover goes above with the same gap: 776 - 4 - 500 = 272.
        QTest::newRow("above a bottom icon") << QRect(600, 776, 20, 24) << QRect(443, 272, 332, 500);
    }

    void popoverPlacement()
    {
        QFETCH(QRect, anchor);
        // The screen area is a fixed 1280 by 800 passed as an argument, so the display of the
        // machine running the test has no influence.
        QTEST(TrayIconController::popoverGeometry(anchor, QRect(0, 0, 1280, 800), QSize(332, 500)), "frame");
    }
};

// The widgets and exposed windows above need a full QApplication, which this macro creates.
QTEST_MAIN(tst_AppDelegate)
#include "tst_AppDelegate.moc"
