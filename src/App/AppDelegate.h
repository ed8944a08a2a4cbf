#pragma once

#include "App/AppState.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class MainMenuController;
class TrayIconController;
class QMenuBar;
class QWidget;

// What the delegate starts and stops in the parts of the application that other subsystems own.
// Each hook is filled by its subsystem at start-up; an empty hook logs (debug) that its part is
// not available yet and does nothing, so the application runs with whatever has been built.
struct AppDelegateServices {
    std::function<void()> startLastActiveAppTracker;
    std::function<void()> startTargetMonitor;
    // Starts reading the translation cache file, so the first translation finds it loaded.
    std::function<void()> loadTranslationCache;
    // The view the on-device engine binds its session to, hosted by the hidden bridge window.
    std::function<QWidget*()> makeTranslationBridgeView;
    std::function<void()> installCapsule;
    std::function<void()> syncCapsule;
    std::function<void()> installSelectionToolbar;
    std::function<void()> stopSelectionToolbar;
    std::function<void()> installQuickTrigger;
    std::function<void()> stopQuickTrigger;
    // Clipboard polling, the update check and the usage reports each test the command line
    // (--regression, the browser host) and the usage-statistics switch themselves.
    std::function<void()> startClipboardMonitoring;
    std::function<void()> stopClipboardMonitoring;
    std::function<void()> startUpdateCheck;
    std::function<void()> startUsageReports;
    std::function<void()> startWebSessionWatcher;
    // Shows the workbench window on `pane`, or on the pane it showed last.
    std::function<void(std::optional<AppState::MainPane> pane)> showWorkbench;
    // The account: refresh from the account service (calls `done` when finished, on the main
    // thread), the sign-in state, the browser sign-in and registration pages, and browser sign-in
    // callbacks.
    std::function<void(std::function<void()> done)> refreshAccount;
    std::function<bool()> isSignedIn;
    std::function<bool()> sessionExpired;
    std::function<bool()> nativePasswordSignInAvailable;
    std::function<std::optional<QUrl>(bool registering)> signInBrowserURL;
    std::function<bool(const QUrl& url)> handleExternalAuthCallbackURL;
    // Opens an address in the user's default browser. The default opens only http and https
    // addresses (`opensInBrowser`): handing file: or a launcher's address to the desktop would
    // run or open something local on the word of whoever supplied the address.
    std::function<void(const QUrl& url)> openInBrowser;
    // The global hotkeys' registration pass.
    std::function<void()> registerHotkeys;
    // The root view of the status item's popover, built anew each time it opens.
    std::function<QWidget*()> makePopoverContent;

    // Every hook with its default: the pieces that exist (the hotkey pass, the account store's
    // password sign-in test, the run state's workbench, the desktop's browser) and a logged
    // "not available yet" for the rest.
    static AppDelegateServices defaults();
    // Whether the default `openInBrowser` hands `url` to the browser: http or https with a host.
    static bool opensInBrowser(const QUrl& url);
};

// The application's delegate in the normal run: brings the process up in a fixed order once the
// event loop runs, owns the status item, its popover and the main menu, keeps the global hotkeys
// in step with their preferences, accepts the application's URLs and takes everything down
// again when the application quits. One per process; others reach it through shared().
class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(AppDelegateServices services = AppDelegateServices::defaults(), QObject* parent = nullptr);
    ~AppDelegate() override;

    // The running delegate; none in the command-line modes and before start-up.
    static AppDelegate* shared();

    // The start-up sequence; main() schedules it for the event loop's first turn.
    void applicationDidFinishLaunching();
    // URLs to handle; queued in arrival order until launching has finished.
    void openURLs(const QList<QUrl>& urls);
    // Another launch of the application without URLs: show the workbench where it was.
    void applicationShouldHandleReopen();
    void applicationDidBecomeActive();
    // The shutdown; connected to the application's aboutToQuit.
    void applicationWillTerminate();

    // Unregisters and registers every global hotkey from the current preferences.
    void installHotkeys();

    // The popover of the status item.
    void closePopover();
    void removePopoverDismissMonitors();
    TrayIconController* statusItem() const;
    MainMenuController* mainMenu() const;

    bool didFinishLaunching() const { return m_didFinishLaunching; }
    QList<QUrl> pendingLaunchURLs() const { return m_launchURLs; }

    // The hidden window that hosts the on-device engine's view; created once per process.
    static QWidget* translationBridgeWindow();

    // Menu actions.
    void showAbout();
    void showOnboarding();
    void showSettings();
    void showWorkspace();
    void showPane(AppState::MainPane pane);
    void toggleCapsule();

    AppDelegateServices& services() { return m_services; }

    // The quiet time after the last hotkey-preference change before the hotkeys are registered again.
    static constexpr int hotkeyDebounceMs = 50;

protected:
    virtual void installStatusBarItem();
    virtual void installMainMenu();

private:
    // Where shared() finds the delegate; defined apart from the rest (AppDelegate+Shared.cpp).
    static QPointer<AppDelegate>& sharedSlot();
    void observeSettings();
    void installTranslationBridgeWindow();
    void handleURL(const QUrl& url);
    void startAccountRefresh(std::function<void()> then = {});
    void showSignInIfExpired();

    AppDelegateServices m_services;
    QPointer<TrayIconController> m_statusItem;
    QPointer<MainMenuController> m_mainMenu;
    QTimer m_hotkeyDebounce;
    QList<QMetaObject::Connection> m_settingsConnections;
    bool m_didFinishLaunching = false;
    bool m_terminated = false;
    QList<QUrl> m_launchURLs;
};
