#include "UI/Capsule/CapsuleController.h"

#include "App/AppDelegate.h"
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Platform/InputMonitor.h"
#include "Platform/FloatingWindowHints.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "Platform/SessionLock.h"
#include "UI/Capsule/CapsulePlacement.h"
#include "UI/Workbench/VeltoActions.h"
#include "UI/Capsule/VeltoPetPanel.h"
#include "Util/CommandLine.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/UserDefaults.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QThread>
#include <QWindow>

// The capsule as the run state and the capture tools reach it.
class CapsuleController::Seam final : public CapsulePresenter {
public:
    explicit Seam(CapsuleController* controller)
        : m_controller(controller)
    {
    }
    void sync() override
    {
        if (m_controller)
            m_controller->sync();
    }
    void syncSize() override
    {
        if (m_controller)
            m_controller->syncSize();
    }
    void setSuspendedForCapture(bool suspended) override
    {
        if (m_controller)
            m_controller->setSuspendedForCapture(suspended);
    }
    bool contains(const QPointF& point) const override { return m_controller && m_controller->contains(point); }

private:
    QPointer<CapsuleController> m_controller;
};

CapsuleActions CapsuleActions::defaults()
{
    CapsuleActions actions;
    actions.contextualTranslation = [] { VeltoActions::contextualTranslation(); };
    actions.contextualSummary = [] { VeltoActions::contextualSummary(); };
    actions.openWorkbench = [] {
        if (AppDelegate* delegate = AppDelegate::shared()) {
            delegate->services().showWorkbench(std::nullopt);
            return;
        }
        if (const auto& workbench = AppState::shared().seams().workbench)
            workbench->show(AppState::shared().mainPane());
    };
    return actions;
}

CapsuleController& CapsuleController::shared()
{
    static CapsuleController* const controller
        = new CapsuleController(AppSettings::shared(), AppState::shared(), QuickActionStatus::shared(), UiClock::system(),
                                seededRandom(QRandomGenerator::system()->generate()));
    return *controller;
}

CapsuleController::CapsuleController(AppSettings& settings, AppState& state, QuickActionStatus& status,
                                     std::shared_ptr<UiClock> clock, RandomSource random, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_state(state)
    , m_status(status)
    , m_clock(clock ? std::move(clock) : UiClock::system())
    , m_random(random ? std::move(random) : seededRandom(QRandomGenerator::system()->generate()))
    , m_actions(CapsuleActions::defaults())
{
    // A walk or a drag still under way at quit keeps the place it has reached.
    if (auto* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (!m_pendingOrigin)
                return;
            storePendingOrigin();
            UserDefaults::standard().flush();
        });
    }
}

CapsuleController::~CapsuleController()
{
    storePendingOrigin();
    removeExpandedDismissMonitors();
    for (const auto& task : {m_roamTask, m_idleActionTask, m_deskPoseTask, m_walkTask, m_snapTask}) {
        if (task)
            task->cancel();
    }
    delete m_panel.data();
}

CapsuleController::RandomSource CapsuleController::seededRandom(quint32 seed)
{
    auto generator = std::make_shared<QRandomGenerator>(seed);
    return [generator](double lo, double hi) { return lo + generator->generateDouble() * (hi - lo); };
}

void CapsuleController::later(std::function<void()> action)
{
    QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

// ---- Life cycle

void CapsuleController::install()
{
    // The wiring happens once; a later call only brings the panel in line with the settings.
    if (m_installed) {
        sync();
        syncSize();
        return;
    }
    m_installed = true;

    const auto onShowCapsule = [this](bool value) {
        if (m_lastShowCapsule == value)
            return;
        m_lastShowCapsule = value;
        sync();
    };
    m_cancellables << connect(&m_settings, &AppSettings::showCapsuleChanged, this, onShowCapsule);
    onShowCapsule(m_settings.showCapsule());

    m_lastStyle = m_settings.capsuleStyle();
    m_cancellables << connect(&m_settings, &AppSettings::capsuleStyleChanged, this, [this](const CapsuleStyle& style) {
        if (m_lastStyle == style)
            return;
        m_lastStyle = style;
        later([this, style] {
            if (style == CapsuleStyle::pill) {
                setPetWalking(false);
                stopDeskPose();
            }
            syncSize();
        });
    });

    m_lastDockEdge = m_settings.capsuleDockEdge();
    m_cancellables << connect(&m_settings, &AppSettings::capsuleDockEdgeChanged, this,
                              [this](const CapsuleDockEdge& edge) {
                                  if (m_lastDockEdge == edge)
                                      return;
                                  m_lastDockEdge = edge;
                                  // The snap has placed the pill itself; anchoring again would cut its slide short.
                                  if (!m_isSnappingDockEdge)
                                      later([this] { syncSize(); });
                              });

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_cancellables << connect(app, &QGuiApplication::applicationStateChanged, this,
                                  [this](Qt::ApplicationState) { later([this] { sync(); }); });
        // Between our own windows the application stays active: the workbench raised from the
        // pet's menu or from the clipboard panel becomes the active window only when the
        // window manager has moved the activation, well after the call that asked for it.
        m_cancellables << connect(app, &QGuiApplication::focusWindowChanged, this,
                                  [this](QWindow*) { later([this] { sync(); }); });
    }

    m_stateCancellable = connect(&m_state, &AppState::changed, this, [this] { later([this] { updateAccessibilityLabel(); }); });
    const auto labelLater = [this] { later([this] { updateAccessibilityLabel(); }); };
    m_cancellables << connect(&m_status, &QuickActionStatus::phaseChanged, this, labelLater);
    m_cancellables << connect(&m_status, &QuickActionStatus::titleChanged, this, labelLater);
    m_cancellables << connect(&m_status, &QuickActionStatus::detailChanged, this, labelLater);
    updateAccessibilityLabel();

    const auto onExpanded = [this] {
        const bool expanded = m_state.capsuleExpanded();
        if (m_lastExpanded == expanded)
            return;
        m_lastExpanded = expanded;
        later([this, expanded] {
            syncSize();
            removeExpandedDismissMonitors();
            if (expanded)
                installExpandedDismissMonitors();
        });
    };
    m_expandedCancellable = connect(&m_state, &AppState::capsuleExpandedChanged, this, onExpanded);
    onExpanded();

    m_petLoopsWanted = !CommandLine::contains(QStringLiteral("--regression"));
    if (m_petLoopsWanted) {
        startRoamLoop();
        startIdleLoop();
    }

    // Behind the screen locker nobody sees the capsule: it neither draws nor wakes up for the pet.
    if (const auto lock = Platform::Services::shared<Platform::SessionLock>()) {
        m_cancellables << connect(lock.get(), &Platform::SessionLock::lockedChanged, this,
                                  &CapsuleController::setSessionLocked);
        lock->start();
        m_sessionLocked = lock->isLocked();
    }

    if (!m_state.seams().capsule)
        m_state.seams().capsule = std::make_shared<Seam>(this);

    sync();
    syncSize();
}

bool CapsuleController::workbenchInFront() const
{
    const auto& workbench = m_state.seams().workbench;
    return workbench && workbench->isInFront();
}

bool CapsuleController::shouldShow() const
{
    return !m_suspendedForCapture && !m_sessionLocked && m_settings.showCapsule() && !workbenchInFront();
}

void CapsuleController::setSessionLocked(bool locked)
{
    if (locked == m_sessionLocked)
        return;
    m_sessionLocked = locked;
    if (locked)
        stopPetLoops();
    sync();
    // The loops start from their first waits, as after launch.
    if (!locked && m_petLoopsWanted) {
        startRoamLoop();
        startIdleLoop();
    }
}

void CapsuleController::sync()
{
    if (shouldShow()) {
        show();
        // Hidden, the expanded panel lost its dismiss monitors; shown again, a click elsewhere
        // must still close it.
        if (m_state.capsuleExpanded() && !m_localMonitor)
            installExpandedDismissMonitors();
        return;
    }
    // The workbench taking the front from a visible quick panel is the user turning to something
    // else, as a click outside it is: the panel closes and does not come back with the next
    // application in front. A capture or the screen locker only hides it for a while.
    if (m_panel && m_panel->isVisible() && m_state.capsuleExpanded() && workbenchInFront())
        m_state.setCapsuleExpanded(false);
    setPetWalking(false);
    m_petHovered = false;
    stopDeskPose();
    removeExpandedDismissMonitors();
    if (m_panel)
        m_panel->hide();
}

void CapsuleController::show()
{
    VeltoPetPanel* panel = ensurePanel();
    positionIfNeeded();
    if (!panel->isVisible())
        Platform::keepOnEveryDesktop(panel->windowHandle());
    panel->show();
    panel->raise();
    // A window manager may still be settling the stacking of the window it just mapped. A panel
    // hidden in the meantime (by sync() or a capture) stays hidden.
    later([this] {
        if (m_panel && m_panel->isVisible() && shouldShow()) {
            m_panel->show();
            m_panel->raise();
        }
    });
}

VeltoPetPanel* CapsuleController::ensurePanel()
{
    if (m_panel)
        return m_panel;
    auto* panel = new VeltoPetPanel(*this, m_state, m_settings);
    panel->winId();
    // Sized for its face now, so a panel first shown after launch does not start at the pet's size.
    const QSizeF size = targetSize();
    panel->resize(qRound(size.width()), qRound(size.height()));
    m_panel = panel;
    updateAccessibilityLabel();
    return panel;
}

VeltoPetPanel* CapsuleController::panel() const
{
    return m_panel.data();
}

QSizeF CapsuleController::currentCompactSize()
{
    return CapsulePlacement::compactSize(AppSettings::shared().capsuleStyle());
}

QSizeF CapsuleController::targetSize() const
{
    return CapsulePlacement::targetSize(m_settings.capsuleStyle(), m_state.capsuleExpanded());
}

void CapsuleController::syncSize()
{
    if (!m_panel)
        return;
    const QRectF old = panelFrame();
    const auto screen = CapsulePlacement::screenOrMain(screens(), old);
    const QRectF frame = CapsulePlacement::resizedFrame(
        m_settings.capsuleStyle(), m_state.capsuleExpanded(), m_settings.capsuleDockEdge(), old, targetSize(),
        screen ? std::optional<QRectF>(screen->visibleFrame) : std::nullopt);
    setPanelFrame(frame);
}

bool CapsuleController::contains(const QPointF& point) const
{
    return m_panel && m_panel->isVisible() && panelFrame().contains(point);
}

QString CapsuleController::accessibilityLabel() const
{
    if (m_state.busy())
        return m_state.capsuleStatusText();
    return m_status.title() + QStringLiteral(" · ") + m_status.detail();
}

void CapsuleController::updateAccessibilityLabel()
{
    if (!m_panel)
        return;
    m_panel->setAccessibleName(accessibilityLabel());
    m_panel->setWindowTitle(L("Veltora Pro Alien Pet"));
}

void CapsuleController::windowDidMove()
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (!m_panel)
        return;
    const QPointF origin = panelFrame().topLeft();
    // A walk or a drag moves the panel many times a second; the preferences file is written once
    // the move has ended.
    if (m_movesUnderway > 0) {
        m_pendingOrigin = origin;
        return;
    }
    // The window manager's own report of a move already stored.
    if (m_storedOrigin == origin && !m_pendingOrigin)
        return;
    storeOrigin(origin);
}

void CapsuleController::beginMove()
{
    ++m_movesUnderway;
}

void CapsuleController::endMove()
{
    if (m_movesUnderway == 0)
        return;
    if (--m_movesUnderway == 0)
        storePendingOrigin();
}

void CapsuleController::storePendingOrigin()
{
    if (const auto origin = std::exchange(m_pendingOrigin, std::nullopt); origin && origin != m_storedOrigin)
        storeOrigin(*origin);
}

// ---- Dismissing the expanded capsule

void CapsuleController::installExpandedDismissMonitors()
{
    removeExpandedDismissMonitors();
    if (const auto monitor = Platform::Services::shared<Platform::InputMonitor>()) {
        monitor->start();
        m_globalMonitor = connect(monitor.get(), &Platform::InputMonitor::inputObserved, this,
                                  [this](const Platform::InputEvent& event) {
                                      using Kind = Platform::InputEvent::Kind;
                                      if (event.kind != Kind::leftMouseDown && event.kind != Kind::rightMouseDown)
                                          return;
                                      later([this] {
                                          if (m_state.capsuleExpanded())
                                              m_state.setCapsuleExpanded(false);
                                      });
                                  });
    }
    QCoreApplication::instance()->installEventFilter(this);
    m_localMonitor = true;
}

void CapsuleController::removeExpandedDismissMonitors()
{
    if (m_globalMonitor)
        disconnect(m_globalMonitor);
    m_globalMonitor = {};
    if (m_localMonitor && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_localMonitor = false;
}

bool CapsuleController::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_localMonitor || !m_state.capsuleExpanded())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_state.setCapsuleExpanded(false);
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button != Qt::LeftButton && button != Qt::RightButton)
            return false;
        // Qt hands a press to the window and then to the widget; either names the window.
        QWindow* window = qobject_cast<QWindow*>(watched);
        Qt::WindowType type = Qt::Widget;
        if (window) {
            type = window->type();
        } else if (auto* widget = qobject_cast<QWidget*>(watched)) {
            QWidget* top = widget->window();
            window = top->windowHandle();
            type = top->windowType();
        }
        const bool inCapsule = m_panel && window && window == m_panel->windowHandle();
        // Menus, pop-ups and tool tips sit at the pop-up level and keep the capsule open.
        const bool popupLevel = type == Qt::Popup || type == Qt::ToolTip;
        if (!inCapsule && !popupLevel)
            m_state.setCapsuleExpanded(false);
        return false;
    }
    default:
        return false;
    }
}

// ---- Pet state

void CapsuleController::setPetWalking(bool walking)
{
    if (m_petWalking == walking)
        return;
    m_petWalking = walking;
    Q_EMIT petWalkingChanged();
}

void CapsuleController::setFileDropTargeted(bool targeted)
{
    if (m_fileDropTargeted == targeted)
        return;
    m_fileDropTargeted = targeted;
    Q_EMIT isFileDropTargetedChanged();
}
#include "moc_CapsuleController.cpp"
