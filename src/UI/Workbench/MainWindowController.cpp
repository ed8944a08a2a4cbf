/*
 * Owns the one workbench window and decides when it exists, where it stands and what happens
 * around showing and hiding it. Showing picks the pane, builds the window on first use, places it,
 * maps it, requests focus and then syncs the capsule. The window forwards its close, state, move,
 * resize and expose events to the controller, which turns them into delayed frame saves, capsule
 * syncs and a corrected placement. Placement works on the outer frame in y-up coordinates, so it
 * depends on the decoration margins held in m_frameMargins, which can only be measured once the
 * window is on screen.
 */
#include "UI/Workbench/MainWindowController.h"

#include "App/AppDelegate.h"
#include "App/AppSettings.h"
#include "App/Capsule/TargetMonitor.h"
#include "Platform/FloatingWindowHints.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/Captions/LivePane.h"
#include "UI/Documents/DocumentsPane.h"
#include "UI/Office/OfficeInlineResult.h"
#include "UI/Office/OfficeReadingWindows.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Screen/ScreenWorkspacePane.h"
#include "UI/Settings/AccountSignInView.h"
#include "UI/Settings/OnboardingView.h"
#include "UI/Settings/SettingsPane.h"
#include "UI/Shell/MainMenuController.h"
#include "UI/Workbench/AIPane.h"
#include "UI/Workbench/HomePane.h"
#include "UI/Workbench/MainView.h"
#include "UI/Workbench/TranslatePane.h"
#include "UI/Workbench/VeltoActions.h"
#include "UI/Workbench/WebsitesPane.h"
#include "UI/Workbench/WorkbenchPanes.h"
#include "UI/Workbench/WorkbenchPlacement.h"
#include "Util/UserDefaults.h"

#include <QCloseEvent>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>
#include <QWindowStateChangeEvent>

// The window reports what happens to it to its controller.
class WorkbenchWindow final : public QMainWindow {
public:
    explicit WorkbenchWindow(MainWindowController* controller)
        : m_controller(controller)
    {
        setObjectName(QStringLiteral("workbenchWindow"));
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The base class runs first because it settles whether the event is accepted; a refused
        // close must not count as one.
        QMainWindow::closeEvent(event);
        if (event->isAccepted() && m_controller)
            m_controller->windowWillClose();
    }
    void changeEvent(QEvent* event) override
    {
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && m_controller)
            m_controller->windowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState(), windowState());
        // Activation has arrived, so the delayed second request in activate() has nothing left to
        // do.
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_controller)
            m_controller->m_activationPending = false;
    }
    void moveEvent(QMoveEvent* event) override
    {
        QMainWindow::moveEvent(event);
        if (m_controller)
            m_controller->windowFrameChanged();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QMainWindow::resizeEvent(event);
        if (m_controller)
            m_controller->windowFrameChanged();
    }
    // ensureWindow() installs this filter on the native QWindow, since expose events go there and
    // not to the widget. The event is passed on, so Qt still handles it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed() && m_controller)
            m_controller->windowExposed();
        return QMainWindow::eventFilter(watched, event);
    }

private:
    QPointer<MainWindowController> m_controller;
};

namespace {

Platform::Screens* screensService()
{
    // Can be null; the callers check and then leave the window's position alone.
    return Platform::Services::get<Platform::Screens>();
}

} // namespace

MainWindowController& MainWindowController::shared()
{
    // Created on the first call and never deleted, so the destructor does not run for this
    // instance.
    static MainWindowController* const controller = new MainWindowController(AppState::shared(), AppSettings::shared());
    return *controller;
}

void MainWindowController::install()
{
    MainWindowController& controller = shared();
    // The controller lives as long as the process: the seam does not own it.
    AppState::shared().seams().workbench
        = std::shared_ptr<WorkbenchPresenter>(&controller, [](WorkbenchPresenter*) {});

    // The pane factories have to be registered before show() builds a MainView, which takes its
    // pane views from WorkbenchPanes.
    installPanes();
    AccountSignInView::install();
    OnboardingView::install();
    OfficeReadingWindows::install();
    OfficeInlineResult::install();
    DocumentsPane::setQuickActions({
        [] { VeltoActions::contextualTranslation(); },
        [] { VeltoActions::selectionTranslation(); },
        [] { VeltoActions::contextualSummary(); },
    });
}

void MainWindowController::installPanes()
{
    HomePane::installPanes();
    // Factories return a new widget on each call because MainView builds a pane anew whenever it
    // is selected again; the given parent owns the result.
    WorkbenchPanes::setPaneFactory(AppState::MainPane::screen, [](QWidget* parent) -> QWidget* {
        return new ScreenWorkspacePane(GlobalOverlayController::shared(), TargetMonitor::shared(),
                                       AppSettings::shared(), parent);
    });
    WorkbenchPanes::setPaneFactory(AppState::MainPane::ai, &AIPane::make);
    LivePane::install();
    WorkbenchPanes::setPaneFactory(AppState::MainPane::settings, &SettingsPane::make);
    WorkbenchPanes::setPaneFactory(AppState::MainPane::documents,
                                   [](QWidget* parent) -> QWidget* { return new DocumentsPane(parent); });
    WorkbenchPanes::setPaneFactory(AppState::MainPane::translate, [](QWidget* parent) -> QWidget* {
        return new TranslatePane(AppState::shared(), AppSettings::shared(), TargetMonitor::shared(), parent);
    });
    WorkbenchPanes::setPaneFactory(AppState::MainPane::websites, [](QWidget* parent) -> QWidget* {
        return new WebsitesPane(AppSettings::shared(), TargetMonitor::shared(), parent);
    });
}

MainWindowController::MainWindowController(AppState& state, AppSettings& settings, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_settings(settings)
    , m_menuBarSource([]() -> QMenuBar* {
        // Looked up when the window is built, not when the controller is, so the delegate and its
        // menu may appear in between. If either is missing, the window gets no menu bar from here.
        AppDelegate* delegate = AppDelegate::shared();
        MainMenuController* menu = delegate ? delegate->mainMenu() : nullptr;
        return menu ? menu->menuBar() : nullptr;
    })
{
    // Each move or resize restarts this timer, so a long drag leads to one write, frameSaveDelayMs
    // after its last event.
    m_frameSave.setSingleShot(true);
    m_frameSave.setInterval(frameSaveDelayMs);
    connect(&m_frameSave, &QTimer::timeout, this, &MainWindowController::saveFrame);
}

MainWindowController::~MainWindowController()
{
    if (m_window) {
        // The adopted menu belongs to the menu controller, which may outlive this window.
        if (QMenuBar* bar = m_window->menuWidget() ? qobject_cast<QMenuBar*>(m_window->menuWidget()) : nullptr) {
            bar->hide();
            // setMenuBar() made the window the bar's parent; without this, deleting the window
            // would delete the bar too.
            bar->setParent(nullptr);
        }
        delete m_window;
    }
}

QMainWindow* MainWindowController::window() const
{
    // Null until ensureWindow() has run.
    return m_window;
}

MainView* MainWindowController::mainView() const
{
    return m_view;
}

void MainWindowController::ensureWindow()
{
    if (m_window)
        return;
    m_window = new WorkbenchWindow(this);
    m_window->setWindowTitle(QStringLiteral("Veltora Pro"));
    // Closing only hides the window, so the same window and view serve the next show().
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->setMinimumSize(minimumSize);
    // The fallback size, which restoreSavedSize() replaces if a usable frame was saved.
    m_window->resize(initialSize);
    if (QMenuBar* bar = m_menuBarSource ? m_menuBarSource() : nullptr)
        m_window->setMenuBar(bar);

    m_view = new MainView(m_state, m_settings, m_window);
    m_window->setCentralWidget(m_view);
    m_window->addToolBar(Qt::TopToolBarArea, m_view->toolBar());
    connect(m_view, &MainView::hideRequested, this, &MainWindowController::hide);
    // Forces the native window into existence; before that windowHandle() is null and the next
    // line would crash.
    m_window->winId();
    m_window->windowHandle()->installEventFilter(m_window);

    // A saved frame keeps its size; the window is centred all the same.
    restoreSavedSize();
    const QList<Platform::Screens::Screen> screens = screensService() ? screensService()->screens()
                                                                      : QList<Platform::Screens::Screen>();
    const QPointF pointer = screensService() ? screensService()->pointerLocation() : QPointF();
    if (const auto target = WorkbenchPlacement::targetScreen(screens, pointer)) {
        const QRectF centred = WorkbenchPlacement::centred(frameInYUp().size(), target->visibleFrame);
        setFrameInYUp(WorkbenchPlacement::clampedToVisibleFrame(centred, target->visibleFrame));
    }
}

void MainWindowController::restoreSavedSize()
{
    // The value reads "x y width height". From "120 80 1100 700" only 1100 by 700 is used. A
    // missing value, another number of parts, or a size that is not a positive integer leaves the
    // current size as it is.
    const std::optional<QString> saved = UserDefaults::standard().stringValue(frameAutosaveName);
    if (!saved)
        return;
    const QStringList parts = saved->split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return;
    bool wide = false;
    bool high = false;
    const int width = parts[2].toInt(&wide);
    const int height = parts[3].toInt(&high);
    if (wide && high && width > 0 && height > 0)
        m_window->resize(width, height);
}

void MainWindowController::saveFrame()
{
    // A direct call from hide() or windowWillClose() makes a pending delayed save redundant.
    m_frameSave.stop();
    if (!m_window)
        return;
    // For a maximised window this is the geometry it returns to, so the full-screen size is not
    // stored as the user's own. It excludes decorations, matching the resize() in
    // restoreSavedSize().
    const QRect frame = m_window->normalGeometry().isValid() ? m_window->normalGeometry() : m_window->geometry();
    UserDefaults::standard().setValue(frameAutosaveName, QStringLiteral("%1 %2 %3 %4")
                                                             .arg(frame.x())
                                                             .arg(frame.y())
                                                             .arg(frame.width())
                                                             .arg(frame.height()));
}

QRectF MainWindowController::frameInYUp() const
{
    // The outer frame, decorations included. With margins of 30 on top and 1 on the other sides, a
    // client area of 1000 by 700 gives 1002 by 731. Needs an existing window.
    const QRect frame = m_window->geometry().marginsAdded(m_frameMargins);
    return ScreenGeometry::toYUp(QRectF(frame), ScreenGeometry::primaryGeometry());
}

void MainWindowController::setFrameInYUp(const QRectF& frame)
{
    const QRectF inQt = ScreenGeometry::fromYUp(frame, ScreenGeometry::primaryGeometry());
    // The inverse of frameInYUp(): setGeometry() takes the client area, so the margins come off
    // again after rounding to whole pixels.
    m_window->setGeometry(inQt.toRect().marginsRemoved(m_frameMargins));
}

void MainWindowController::learnFrameMargins()
{
    if (!m_window || !m_window->isVisible())
        return;
    // A frame starting at y 100 around a client area starting at y 130 gives a top margin of 30.
    // QRect's right() and bottom() are one less than the true edge, but that cancels out in the
    // differences.
    const QRect frame = m_window->frameGeometry();
    const QRect client = m_window->geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    // Right after mapping, Qt may still report a placeholder frame smaller than the window.
    const auto plausible = [](int margin) { return margin >= 0 && margin <= 200; };
    // One implausible side rejects the whole measurement and the earlier margins stay.
    if (plausible(margins.left()) && plausible(margins.top()) && plausible(margins.right()) && plausible(margins.bottom()))
        m_frameMargins = margins;
}

void MainWindowController::show(AppState::MainPane pane)
{
    // Set before the window is built, so a new view starts on the requested pane.
    if (pane != m_state.mainPane())
        m_state.setMainPane(pane);
    ensureWindow();
    // Clears only the minimised bit, so a maximised window comes back maximised.
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);

    // Takes effect only if the window is already visible; on a first show windowExposed() measures
    // the margins later and corrects the placement.
    learnFrameMargins();
    if (Platform::Screens* screens = screensService()) {
        const QRectF placed = WorkbenchPlacement::placedForShow(frameInYUp(), screens->screens(), screens->pointerLocation());
        setFrameInYUp(placed);
    }
    // On the desktop the user is on, never the other way round.
    Platform::moveToCurrentDesktop(m_window->windowHandle());
    m_window->show();
    activate();
    syncCapsule();
}

void MainWindowController::activate()
{
    m_window->raise();
    m_window->activateWindow();
    m_activationPending = !m_window->isActiveWindow();
    // A window manager may not focus a window it has only just mapped; ask once more, unless
    // the window was activated, hidden or minimised meanwhile (asking would undo the user's
    // minimise).
    QTimer::singleShot(150, this, [this] {
        // The exchange clears the flag as it is read, so when several calls overlap, the first
        // timer to fire uses up the one retry.
        if (std::exchange(m_activationPending, false) && m_window && m_window->isVisible() && !m_window->isMinimized()
            && !m_window->isActiveWindow()) {
            m_window->raise();
            m_window->activateWindow();
        }
    });
}

bool MainWindowController::isInFront() const
{
    if (!m_window || !m_window->isVisible() || m_window->isMinimized())
        return false;
    // The window itself, or a sheet or dialog of it, is active. The application being active is
    // not enough on X11: the capsule's own menu activates it while the workbench stays behind
    // another application's window.
    for (const QWidget* active = QApplication::activeWindow(); active; active = active->parentWidget()) {
        if (active == m_window)
            return true;
    }
    return false;
}

void MainWindowController::orderOut()
{
    // Stops the delayed request in activate() from acting on a window that was just put away.
    m_activationPending = false;
    if (m_window && m_window->isVisible())
        m_window->hide();
    // The capsule made way for the window; no activation change may follow to bring it back.
    syncCapsuleLater();
}

void MainWindowController::bringBackKeyAndActive()
{
    // Unlike show(), this never builds a window and leaves the pane, the placement and the capsule
    // untouched.
    if (!m_window)
        return;
    m_window->show();
    activate();
}

void MainWindowController::hide()
{
    m_activationPending = false;
    if (m_window) {
        // Saved while still visible; a window that is already hidden has no new frame to record.
        if (m_window->isVisible())
            saveFrame();
        m_window->hide();
    }
    syncCapsuleLater();
}

void MainWindowController::syncCapsule()
{
    // Does nothing while no capsule presenter is registered.
    if (const std::shared_ptr<CapsulePresenter>& capsule = m_state.seams().capsule)
        capsule->sync();
}

void MainWindowController::syncCapsuleLater()
{
    // The capsule decides from the window's state, which is final only after this turn.
    QTimer::singleShot(0, this, &MainWindowController::syncCapsule);
}

void MainWindowController::windowWillClose()
{
    // Recorded only if the running task itself opened the window; closing a window the user had
    // opened, or closing it when idle, leaves the flag alone.
    if (m_state.busy() && m_state.windowOpenedByCurrentRun())
        m_state.setUserClosedWindowDuringRun(true);
    saveFrame();
    syncCapsuleLater();
}

void MainWindowController::windowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    const bool wasMinimized = oldState & Qt::WindowMinimized;
    const bool isMinimized = newState & Qt::WindowMinimized;
    // Only crossing the minimised boundary matters here; maximising, for example, matches neither
    // branch. Minimising syncs the capsule a turn later, restoring syncs it at once.
    if (isMinimized && !wasMinimized) {
        m_activationPending = false;
        syncCapsuleLater();
    }
    else if (!isMinimized && wasMinimized)
        syncCapsule();
}

void MainWindowController::windowFrameChanged()
{
    // Geometry set while the window is hidden, such as the placement in ensureWindow(), does not
    // start a save.
    if (m_window && m_window->isVisible())
        m_frameSave.start();
}

void MainWindowController::windowExposed()
{
    // The window manager's decorations are known once the window is on screen; a frame placed
    // before that may put the title bar out of reach, so it is placed again with them.
    const QMargins before = m_frameMargins;
    learnFrameMargins();
    // Expose events repeat, and without this check each would clamp the window again, pulling back
    // one the user had moved partly off screen. It also ends the cycle when the new placement
    // causes another expose.
    if (m_frameMargins == before)
        return;
    if (Platform::Screens* screens = screensService()) {
        // Clamps without centring again, so the window moves no further than the newly known
        // decorations require.
        if (const auto target = WorkbenchPlacement::targetScreen(screens->screens(), screens->pointerLocation()))
            setFrameInYUp(WorkbenchPlacement::clampedToVisibleFrame(frameInYUp(), target->visibleFrame));
    }
}
#include "moc_MainWindowController.cpp"
