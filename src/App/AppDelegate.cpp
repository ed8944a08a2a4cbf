/*
 * Wires the application together at launch, routes the URLs handed to it and shuts services down
 * at quit. Launching publishes the delegate, fills the shared seams and action tables, installs
 * windows, menus and hotkeys, starts the services and then replays URLs that came too early.
 * Subsystems are reached largely through the AppDelegateServices hooks, which a caller can replace
 * and for which defaults() supplies the real ones. Changed hotkey settings reach registration
 * through a debounce timer.
 */
#include "App/AppDelegate.h"

#include "App/Account/AccountSessionStore.h"
#include "App/Account/AutomaticUpdateChecker.h"
#include "App/Account/ProductTelemetry.h"
#include "App/AppSettings.h"
#include "App/Capsule/TargetMonitor.h"
#include "App/Clipboard/ClipboardHistoryStore.h"
#include "App/RunSeams.h"
#include "App/Web/WebSessionWatcher.h"
#include "App/Workflows/AppPageWorkflows.h"
#include "App/Workflows/FrontDocumentWorkflows.h"
#include "Capture/CaptureRouter.h"
#include "Capture/LastActiveAppTracker.h"
#include "Hotkey/HotkeyCenter.h"
#include "Hotkey/HotkeyRegistration.h"
#include "Translate/Engines/OnDeviceTranslationBridge.h"
#include "Translate/TranslationCache.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Clipboard/ClipboardHistoryController.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Selection/InputComposerController.h"
#include "UI/Selection/QuickTriggerMonitor.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "UI/Selection/SelectionAccessibilityNotice.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "UI/Settings/UpdatePrompt.h"
#include "UI/Shell/MainMenuController.h"
#include "UI/Shell/TranslationBridgeView.h"
#include "UI/Shell/TrayIconController.h"
#include "UI/Shell/TrayPopoverView.h"
#include "UI/Web/ContextResultController.h"
#include "UI/Workbench/MainWindowController.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/AppIdentity.h"
#include "Util/Log.h"
#include "Util/Network/NetworkSession.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The front application as the capture router sees it, read afresh on every call.
class RouterFrontApp final : public FrontAppSource {
public:
    std::optional<QString> frontAppName() const override
    {
        if (const auto front = CaptureRouter::frontApp())
            return front->name;
        return std::nullopt;
    }
};

QPointer<QWidget>& bridgeWindow()
{
    // The pointer clears itself when the window is destroyed, so a later install builds a new one.
    // It is shared by all delegates, and the delegate's destructor leaves the window alone.
    static QPointer<QWidget> window;
    return window;
}

QString paneName(const std::optional<AppState::MainPane>& pane)
{
    return pane ? pane->rawValue() : QStringLiteral("(last shown)");
}

// Runs on its own once started; the caller hears of its end through `done`.
QCoro::Task<> refreshAccountThenCall(std::function<void()> done)
{
    // The outcome is not handed to the callback, so callers look at the store's state afterwards,
    // as showSignInIfExpired does. The callback is a by-value parameter and so survives the
    // suspension.
    co_await AccountSessionStore::shared().refreshFromCloud(NetworkSession::shared());
    if (done)
        done();
}

} // namespace

// Asks for a host as well as a web scheme, so file paths, mail links and custom schemes are
// refused before the desktop can start whatever program is registered for them.
bool AppDelegateServices::opensInBrowser(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// Each hook looks up its singleton when it is called, so building this table creates none of them.
AppDelegateServices AppDelegateServices::defaults()
{
    AppDelegateServices s;
    s.startLastActiveAppTracker = [] { LastActiveAppTracker::shared().start(); };
    s.startTargetMonitor = [] { TargetMonitor::shared().start(); };
    s.loadTranslationCache = [] { TranslationCache::shared(); };
    s.makeTranslationBridgeView = [] {
        return static_cast<QWidget*>(new TranslationBridgeView(&OnDeviceTranslationBridge::shared()));
    };
    s.installCapsule = [] { CapsuleController::shared().install(); };
    s.syncCapsule = [] { CapsuleController::shared().sync(); };
    // Toolbar and accessibility notice are installed and stopped as a pair; whatever is added here
    // needs its counterpart in stopSelectionToolbar.
    s.installSelectionToolbar = [] {
        SelectionToolbarController::shared().install();
        SelectionAccessibilityNotice::shared().install();
    };
    s.stopSelectionToolbar = [] {
        SelectionToolbarController::shared().stop();
        SelectionAccessibilityNotice::shared().stop();
    };
    s.installQuickTrigger = [] { QuickTriggerMonitor::shared().install(); };
    s.stopQuickTrigger = [] { QuickTriggerMonitor::shared().stop(); };
    s.startClipboardMonitoring = [] {
        ClipboardHistoryStore::shared().startMonitoring();
        ClipboardHistoryController::prepareSharedWhenIdle();
    };
    // Quitting waits for the last recording and the last archive write.
    s.stopClipboardMonitoring = [] {
        ClipboardHistoryStore& store = ClipboardHistoryStore::shared();
        // Monitoring stops first so that no new recording joins while this waits. Recordings are
        // awaited before writes, since one that finishes late could still lead to a write.
        store.stopMonitoring();
        store.waitForRecordings();
        store.waitForWrites();
    };
    s.startUpdateCheck = [] {
        UpdatePrompt::install();
        AutomaticUpdateChecker::start();
    };
    s.startUsageReports = [] { ProductTelemetry::start(); };
    s.startWebSessionWatcher = [] { WebSessionWatcher::shared().startMonitoring(); };
    s.showWorkbench = [](std::optional<AppState::MainPane> pane) {
        // With a window seam, no pane means the one AppState holds. Without a seam the requested
        // pane is only stored, so a later call without a pane opens on it.
        if (const auto& workbench = AppState::shared().seams().workbench) {
            Log::debug(QStringLiteral("workbench window: shown (pane %1)").arg(paneName(pane)));
            workbench->show(pane.value_or(AppState::shared().mainPane()));
            return;
        }
        if (pane)
            AppState::shared().setMainPane(*pane);
        Log::debug(QStringLiteral("workbench window: not available yet (pane %1)").arg(paneName(pane)));
    };
    s.refreshAccount = [](std::function<void()> done) { refreshAccountThenCall(std::move(done)); };
    // The store's own rule; AccountSessionStore::isSignedIn asks this hook, so it must not.
    s.isSignedIn = [] { return AccountSessionStore::shared().hasSignedInAccount(); };
    s.sessionExpired = [] {
        return AccountSessionStore::shared().syncIssue().kind() == AccountSyncIssue::Kind::sessionExpired;
    };
    s.nativePasswordSignInAvailable = [] { return AccountSessionStore::shared().nativePasswordSignInAvailable(); };
    s.signInBrowserURL = [](bool registering) { return AccountSessionStore::shared().signInBrowserURL(registering); };
    s.handleExternalAuthCallbackURL = [](const QUrl& url) {
        return AccountSessionStore::shared().handleExternalAuthCallbackURL(url);
    };
    s.openInBrowser = [](const QUrl& url) {
        // Checked inside the hook, so each caller that goes through it is covered. Only the scheme
        // is logged, which keeps query values out of the log.
        if (!opensInBrowser(url)) {
            Log::warn(QStringLiteral("Address not opened in the browser: scheme \"%1\" is neither http nor https")
                          .arg(url.scheme()));
            return;
        }
        QDesktopServices::openUrl(url);
    };
    // The global function, not AppDelegate::installHotkeys, which itself calls this hook.
    s.registerHotkeys = [] { ::installHotkeys(); };
    s.makePopoverContent = [] {
        return static_cast<QWidget*>(
            new TrayPopoverView(AppState::shared(), AppSettings::shared(), GlobalOverlayController::shared()));
    };
    return s;
}

AppDelegate::AppDelegate(AppDelegateServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // Each change restarts the timer, so a burst of changes ends in one registration,
    // hotkeyDebounceMs after the last of them.
    m_hotkeyDebounce.setSingleShot(true);
    m_hotkeyDebounce.setInterval(hotkeyDebounceMs);
    connect(&m_hotkeyDebounce, &QTimer::timeout, this, &AppDelegate::installHotkeys);
}

AppDelegate::~AppDelegate()
{
    // Only the published delegate clears the shared slot and the hotkey pass; destroying another
    // instance must not cut off the running one.
    if (sharedSlot() == this) {
        HotkeyRegistration::setApplicationPass({});
        sharedSlot() = nullptr;
    }
    // The tray icon is created without a parent, so this delete is what frees it.
    delete m_statusItem.data();
    delete m_mainMenu.data();
}

TrayIconController* AppDelegate::statusItem() const
{
    return m_statusItem.data();
}

MainMenuController* AppDelegate::mainMenu() const
{
    return m_mainMenu.data();
}

QWidget* AppDelegate::translationBridgeWindow()
{
    return bridgeWindow().data();
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The flag is raised only near the end, so URLs that arrive during the launch are queued
    // instead of meeting half-installed parts.
    if (m_didFinishLaunching)
        return;
    // Published early, because code called further down may ask for the shared delegate, as
    // AccountSessionStore::isSignedIn does.
    sharedSlot() = this;
    // Looks the delegate up when it runs instead of capturing this, so a pass requested after
    // destruction does nothing.
    HotkeyRegistration::setApplicationPass([] {
        if (auto* delegate = AppDelegate::shared())
            delegate->installHotkeys();
    });
    // Every Linux application is a regular one (task bar and menus); nothing to switch here.

    m_services.startLastActiveAppTracker();
    m_services.startTargetMonitor();
    // Seams are filled only where they are empty, here and below, so one that was set beforehand,
    // for example by a test, stays in place.
    if (!AppState::shared().seams().frontApp)
        AppState::shared().seams().frontApp = std::make_shared<RouterFrontApp>();
    if (!AppState::shared().seams().documents)
        AppState::shared().seams().documents = std::make_shared<FrontDocumentWorkflows>();
    if (!AppState::shared().seams().pages)
        AppState::shared().seams().pages = std::make_shared<AppPageWorkflows>();
    if (!AppState::shared().seams().contextResult) {
        // The panel lives as long as the process: the seam does not own it.
        AppState::shared().seams().contextResult =
            std::shared_ptr<ContextResultPresenter>(&ContextResultController::shared(), [](ContextResultPresenter*) {});
    }
    // Has to come before showWorkbench further down, which can show a window only once the
    // workbench seam is set.
    if (!AppState::shared().seams().workbench)
        MainWindowController::install();
    if (!SelectionCardController::shared().panel())
        SelectionCardController::shared().setPresenter(
            std::make_shared<SelectionCardPanel>(SelectionCardController::shared()));
    // This hook may be left empty; those called without a test have to be set.
    if (m_services.loadTranslationCache)
        m_services.loadTranslationCache();
    installTranslationBridgeWindow();
    installStatusBarItem();
    installMainMenu();
    // HotkeyActions and VeltoActions are separate tables that share some entries.
    // startInputComposer and showSelectionToolbar stand in both and lead to the same controller
    // calls, so a change to one belongs in the other too.
    HotkeyActions::shared().startInputComposer = [] { InputComposerController::shared().start(); };
    HotkeyActions::shared().translateFocusedInputInPlace = [] {
        InputComposerController::shared().translateFocusedInputInPlace();
    };
    VeltoActions::features().startInputComposer = [] { InputComposerController::shared().start(); };
    RegionOCRController::installEntryPoints();
    OfficeReadingController::installEntryPoints();
    ClipboardHistoryController::installEntryPoints();
    HotkeyActions::shared().showSelectionToolbar = [] { SelectionToolbarController::shared().showForSelection(); };
    HotkeyActions::shared().translateText = [](const QString& text, const QString& label) {
        SelectionCardController::shared().translateText(text, label);
    };
    VeltoActions::features().showSelectionToolbar = [] { SelectionToolbarController::shared().showForSelection(); };
    VeltoActions::features().translateSelection = [] {
        SelectionToolbarController::shared().performWhenShown(SelectionAction::translate);
    };
    if (!AppState::shared().seams().summaryCard)
        AppState::shared().seams().summaryCard = SelectionCardController::summaryPresenter();
    // Comes after the action tables are filled, so a hotkey pressed right after registration finds
    // its action.
    installHotkeys();
    observeSettings();
    m_services.installCapsule();
    m_services.installSelectionToolbar();
    m_services.installQuickTrigger();
    m_services.startClipboardMonitoring();
    m_services.showWorkbench(AppState::MainPane::home);
    if (!AppSettings::shared().hasCompletedOnboarding())
        AppState::shared().setShowOnboarding(true);
    m_services.startWebSessionWatcher();
    startAccountRefresh();
    m_services.startUpdateCheck();
    m_services.startUsageReports();

    // The cast gives null under a plain QCoreApplication, which has no activation state to follow.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                applicationDidBecomeActive();
        });
    }
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);

    // Raised before the replay, because openURLs would otherwise append the same URLs to the queue
    // again. The exchange leaves the member empty, so none is handled twice.
    m_didFinishLaunching = true;
    const QList<QUrl> queued = std::exchange(m_launchURLs, {});
    openURLs(queued);
}

void AppDelegate::installTranslationBridgeWindow()
{
    if (bridgeWindow())
        return;
    // A borderless one-point window far off screen: the on-device engine's view needs a live
    // window, and the user must never see, click or switch to it.
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                                            | Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint);
    window->setObjectName(QStringLiteral("translationBridgeWindow"));
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowOpacity(0.0);
    // A null view is accepted; the window is then shown empty.
    if (QWidget* view = m_services.makeTranslationBridgeView()) {
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Stops the layout from imposing the view's minimum size on the window.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->addWidget(view);
    }
    // The view's own size hints must not grow the window.
    window->setFixedSize(1, 1);
    window->setGeometry(-20000, -20000, 1, 1);
    window->show();
    // The window system may pick its own place when a window is first shown, so the position is
    // set once more afterwards.
    window->move(-20000, -20000);
    bridgeWindow() = window;
    Log::debug(QStringLiteral("translation bridge window installed"));
}

void AppDelegate::installStatusBarItem()
{
    // The hook itself is handed over, not a finished widget, so building the popover's content is
    // left to the controller.
    m_statusItem = new TrayIconController(m_services.makePopoverContent);
    connect(m_statusItem, &TrayIconController::workbenchRequested, this, [this] { m_services.showWorkbench(std::nullopt); });
    m_statusItem->install();
}

void AppDelegate::installMainMenu()
{
    m_mainMenu = new MainMenuController(this);
    m_mainMenu->install();
}

// The launch, the debounce timer and the application pass set in HotkeyRegistration all meet here,
// so replacing the registerHotkeys hook covers the three of them.
void AppDelegate::installHotkeys()
{
    m_services.registerHotkeys();
}

void AppDelegate::observeSettings()
{
    // Qt signals carry no current value on connecting, so subscribing itself starts no pass.
    AppSettings& settings = AppSettings::shared();
    auto restart = [this] { m_hotkeyDebounce.start(); };
    // A setting that affects hotkeys needs its signal in this list; one left out would take effect
    // only with a pass started for another reason.
    m_settingsConnections = {
        connect(&settings, &AppSettings::inputInPlaceEnabledChanged, this, restart),
        connect(&settings, &AppSettings::hotkeyPanelChanged, this, restart),
        connect(&settings, &AppSettings::hotkeyRegionChanged, this, restart),
        connect(&settings, &AppSettings::hotkeyRegionExtractChanged, this, restart),
        connect(&settings, &AppSettings::hotkeyInputChanged, this, restart),
        connect(&settings, &AppSettings::hotkeyInjectChanged, this, restart),
        connect(&settings, &AppSettings::hotkeyOCRChanged, this, restart),
        connect(&settings, &AppSettings::hotkeySummarizeChanged, this, restart),
        connect(&settings, &AppSettings::hotkeyClipboardChanged, this, restart),
        connect(&settings, &AppSettings::hotkeyInputInPlaceChanged, this, restart),
        connect(&settings, &AppSettings::hotkeyClipboardTranslationChanged, this, restart),
    };
}

void AppDelegate::openURLs(const QList<QUrl>& urls)
{
    // Arrival order is kept, and the launch replays the queue once everything is installed.
    if (!m_didFinishLaunching) {
        m_launchURLs.append(urls);
        return;
    }
    for (const QUrl& url : urls)
        handleURL(url);
}

// Tells two kinds of URL apart. The application's own scheme with host "auth" and path "/connect"
// asks for the sign-in or sign-up screen; anything else is offered to the account store as the
// answer to a browser sign-in.
void AppDelegate::handleURL(const QUrl& url)
{
    const bool connectRequest = url.scheme() == AppIdentity::urlScheme && url.host() == QStringLiteral("auth")
                                && url.path() == QStringLiteral("/connect");
    if (!connectRequest) {
        // A URL the store does not accept ends here, without bringing up a window. An accepted one
        // leads to the account tab and a refresh.
        if (!m_services.handleExternalAuthCallbackURL(url))
            return;
        AppState::shared().setSettingsTab(AppState::SettingsTab::account);
        m_services.showWorkbench(AppState::MainPane::settings);
        startAccountRefresh();
        return;
    }

    // The query is split while still encoded and each item decoded afterwards, so an escaped
    // separator cannot break a value: "mode=a%26b" stays one item with the value "a&b".
    const QList<std::pair<QString, QString>> items = QUrlQuery(url.query(QUrl::FullyEncoded)).queryItems(QUrl::FullyDecoded);
    std::optional<QString> mode;
    for (const auto& [name, value] : items) {
        // The first "mode" wins: "mode=signup&mode=other" counts as a sign-up.
        if (name == QStringLiteral("mode")) {
            mode = value;
            break;
        }
    }
    // A missing mode is nullopt and equals no string, so it is treated as a sign-in. A sign-up for
    // which there is no page falls through to the same path.
    if (mode == QStringLiteral("signup")) {
        if (const auto page = m_services.signInBrowserURL(true)) {
            m_services.openInBrowser(*page);
            return;
        }
    }

    AppState::shared().setSettingsTab(AppState::SettingsTab::account);
    m_services.showWorkbench(AppState::MainPane::settings);
    if (m_services.nativePasswordSignInAvailable()) {
        // An account that looks signed in is refreshed first, and the sign-in view appears only if
        // that shows the session to have expired. With no account, or a session already known to
        // be expired, it appears at once.
        if (m_services.isSignedIn() && !m_services.sessionExpired()) {
            // The refresh can end after the delegate is gone; the guarded pointer is null then and
            // the callback does nothing.
            QPointer<AppDelegate> self(this);
            startAccountRefresh([self] {
                if (self)
                    self->showSignInIfExpired();
            });
        } else {
            AppState::shared().setShowOnboarding(false);
            AppState::shared().setShowAccountSignIn(true);
        }
        return;
    }
    // Reached only when password sign-in is not offered. Without a browser page either, the
    // account tab opened above is all that happens.
    if (const auto page = m_services.signInBrowserURL(false))
        m_services.openInBrowser(*page);
}

void AppDelegate::showSignInIfExpired()
{
    if (!m_services.sessionExpired())
        return;
    // Onboarding is put away first so that the two views are not requested together.
    AppState::shared().setShowOnboarding(false);
    AppState::shared().setShowAccountSignIn(true);
}

// Launch and activation pass no callback; the empty function is handed on, and the default hook
// tests it before calling.
void AppDelegate::startAccountRefresh(std::function<void()> then)
{
    m_services.refreshAccount(std::move(then));
}

void AppDelegate::applicationShouldHandleReopen()
{
    m_services.showWorkbench(std::nullopt);
}

void AppDelegate::applicationDidBecomeActive()
{
    // Runs on each return to the foreground, so a change made meanwhile, such as a sign-in in the
    // browser, can be picked up.
    startAccountRefresh();
}

void AppDelegate::applicationWillTerminate()
{
    if (m_terminated)
        return;
    // Set before the work, so a repeated or nested call does nothing. Input sources such as
    // hotkeys go first, to keep the user from starting new work during the shutdown. The clipboard
    // comes last because its default hook blocks until pending recordings and writes are done.
    m_terminated = true;
    removePopoverDismissMonitors();
    HotkeyCenter::shared().unregisterAll();
    if (m_mainMenu)
        m_mainMenu->removeWorkbenchShortcutMonitor();
    m_services.stopSelectionToolbar();
    m_services.stopQuickTrigger();
    m_services.stopClipboardMonitoring();
}

void AppDelegate::closePopover()
{
    // The icon does not exist until the launch has installed it, so an earlier call does nothing.
    if (m_statusItem)
        m_statusItem->closePopover();
}

void AppDelegate::removePopoverDismissMonitors()
{
    if (m_statusItem)
        m_statusItem->removePopoverDismissMonitors();
}

void AppDelegate::showPane(AppState::MainPane pane)
{
    m_services.showWorkbench(pane);
}

void AppDelegate::showWorkspace()
{
    showPane(AppState::MainPane::home);
}

void AppDelegate::showSettings()
{
    showPane(AppState::MainPane::settings);
}

void AppDelegate::showAbout()
{
    // The tab is chosen before the pane is shown, so settings open directly on it.
    AppState::shared().setSettingsTab(AppState::SettingsTab::permissions);
    showPane(AppState::MainPane::settings);
}

void AppDelegate::showOnboarding()
{
    AppState::shared().setShowOnboarding(true);
    showPane(AppState::MainPane::home);
}

void AppDelegate::toggleCapsule()
{
    AppSettings& settings = AppSettings::shared();
    // The hook is passed no value, so the setting must already hold the new one when it runs.
    settings.setShowCapsule(!settings.showCapsule());
    m_services.syncCapsule();
}
#include "moc_AppDelegate.cpp"
