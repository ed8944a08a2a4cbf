#include "UI/Selection/SelectionToolbarController.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Permissions.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Capture/Office/OfficeEditSession.h"
#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/ScriptRunner.h"
#include "Capture/Selection/ClipboardSelectionCandidate.h"
#include "Capture/Selection/SelectionAction.h"
#include "Hotkey/HotkeySpec.h"
#include "Platform/FloatingWindowHints.h"
#include "Platform/Pasteboard.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/CaptureError.h"
#include "Translate/ErrorDescription.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Selection/QuickTriggerMonitor.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "UI/Selection/SelectionToolbarModel.h"
#include "UI/Selection/SelectionToolbarView.h"
#include "Util/Localization.h"
#include "Util/ProductIdentity.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

bool holds(const QRectF& frame, const QPointF& point)
{
    return point.x() >= frame.x() && point.x() < frame.x() + frame.width() && point.y() >= frame.y()
        && point.y() < frame.y() + frame.height();
}

bool isOwnApplication(const Platform::RunningApplication& app)
{
    return app.bundleIdentifier && ProductIdentity::familyBundleIDs.contains(*app.bundleIdentifier);
}

std::optional<Platform::RunningApplication> frontmost()
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    return workspace ? workspace->frontmostApplication() : std::nullopt;
}

QPointF pointerLocation()
{
    auto* screens = Platform::Services::get<Platform::Screens>();
    return screens ? screens->pointerLocation() : QPointF();
}

QList<Platform::Screens::Screen> screenList()
{
    auto* screens = Platform::Services::get<Platform::Screens>();
    return screens ? screens->screens() : QList<Platform::Screens::Screen>();
}

} // namespace

// ---- Readers ----

SelectionToolbarController::Readers SelectionToolbarController::Readers::defaults()
{
    Readers r;
    r.selection = [](Platform::RunningApplication app) { return SelectionSnapshot::capture(std::move(app)); };
    r.clipboardCandidate = [](const Platform::RunningApplication& app) {
        return ClipboardSelectionCandidate::candidate(app);
    };
    // An Office suite's selection is read whole through its copy, when an action is chosen: its
    // focused paragraph would give only its own part of the selection.
    r.officeCandidate = [](const Platform::RunningApplication& app) { return OfficeEditSession::candidate(app); };
    r.readOffice = [](std::shared_ptr<OfficeEditSession> session, RequestContext context) -> QCoro::Task<SelectionSnapshot> {
        QCoro::Task<SelectionSnapshot> reading = session->capture(context);
        co_return co_await reading;
    };
    r.readClipboard = [](std::shared_ptr<ClipboardSelectionCandidate> candidate,
                         RequestContext context) -> QCoro::Task<SelectionSnapshot> {
        QCoro::Task<SelectionSnapshot> reading = candidate->capture(context);
        co_return co_await reading;
    };
    return r;
}

// ---- Texts ----

QString SelectionToolbarController::readingTitle(const QString& appName)
{
    return Lf("Read %1$@ selection", appName);
}

QString SelectionToolbarController::readingDetail()
{
    return L("Reading currently selected text...");
}

QString SelectionToolbarController::copiedDetail()
{
    return L("Selection copied");
}

QString SelectionToolbarController::noSelectionMessage()
{
    return L("Please select the text first; if the current application does not provide selection, you can use "
             "screenshot translation.");
}

QString SelectionToolbarController::panelTitle()
{
    return L("Veltora Pro word delineation toolbar");
}

// ---- The controller ----

SelectionToolbarController& SelectionToolbarController::shared()
{
    static SelectionToolbarController* instance = new SelectionToolbarController;
    return *instance;
}

SelectionToolbarController::SelectionToolbarController(QObject* parent)
    : QObject(parent)
    , m_model(new SelectionToolbarModel(this))
    , m_readers(Readers::defaults())
    , m_sleeper(Sleeper(sleepFor))
{
}

SelectionToolbarController::~SelectionToolbarController()
{
    m_pendingToken.cancel();
    m_hotkeyToken.cancel();
    removeEventMonitors();
    delete m_panel.data();
}

SelectionCardController& SelectionToolbarController::card() const
{
    return m_card ? *m_card : SelectionCardController::shared();
}

OfficeReadingController& SelectionToolbarController::readingBar() const
{
    return m_readingBar ? *m_readingBar : OfficeReadingController::shared();
}

QuickActionStatus& SelectionToolbarController::status() const
{
    return m_status ? *m_status : QuickActionStatus::shared();
}

bool SelectionToolbarController::isTrusted()
{
    auto* privacy = Platform::Services::get<Platform::PrivacyAccess>();
    return privacy && privacy->isAccessibilityTrusted(false);
}

void SelectionToolbarController::expandCapsule()
{
    AppState& state = AppState::shared();
    state.setCapsuleExpanded(true);
    if (const std::shared_ptr<CapsulePresenter> capsule = state.seams().capsule)
        capsule->sync();
}

int SelectionToolbarController::monitorCount() const
{
    return (m_globalMonitor ? 1 : 0) + (m_localMonitor ? 1 : 0);
}

void SelectionToolbarController::install()
{
    if (monitorCount() > 0)
        return;
    OfficeInteractionState::shared().install();
    installEventMonitors();
    if (!m_observers.isEmpty())
        return;
    if (auto* workspace = Platform::Services::get<Platform::Workspace>()) {
        m_lastActivated = workspace->frontmostApplication();
        m_observers.append(connect(workspace, &Platform::Workspace::applicationActivated, this,
                                   &SelectionToolbarController::applicationActivated, Qt::QueuedConnection));
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_observers.append(connect(app, &QGuiApplication::applicationStateChanged, this,
                                   [this](Qt::ApplicationState state) {
                                       if (state == Qt::ApplicationActive)
                                           refreshMonitorsIfAccessibilityChanged();
                                   }));
    }
    m_lastShowSetting = AppSettings::shared().showSelectionToolbar();
    m_observers.append(connect(&AppSettings::shared(), &AppSettings::showSelectionToolbarChanged, this,
                               &SelectionToolbarController::showSettingChanged, Qt::QueuedConnection));
}

void SelectionToolbarController::stop()
{
    cancelPending();
    m_hotkeyToken.cancel();
    m_hotkeyReading = false;
    removeEventMonitors();
    for (const QMetaObject::Connection& observer : std::as_const(m_observers))
        disconnect(observer);
    m_observers.clear();
    hide();
}

void SelectionToolbarController::applicationActivated(const Platform::RunningApplication& application)
{
    // The desktop repeats the announcement for the application already in front (another of its
    // windows, a batch of changes read at its end): only a switch counts.
    const bool repeat = m_lastActivated && m_lastActivated->isSameInstance(application);
    m_lastActivated = application;
    if (repeat || isOwnApplication(application))
        return;
    cancelPending();
    if (!m_model->pinned())
        hide();
    card().dismissIfUnpinned();
}

void SelectionToolbarController::showSettingChanged(bool value)
{
    // Only real changes count: the store announces every assignment.
    if (value == m_lastShowSetting)
        return;
    m_lastShowSetting = value;
    if (value)
        return;
    cancelPending();
    hide();
}

void SelectionToolbarController::installEventMonitors()
{
    m_installedWithAccessibility = isTrusted();
    if (const std::shared_ptr<Platform::InputMonitor> monitor = Platform::Services::shared<Platform::InputMonitor>()) {
        if (monitor->start()) {
            QPointer<SelectionToolbarController> self(this);
            // The event has gone to its application already; it is handled on a later turn.
            m_globalMonitor = connect(monitor.get(), &Platform::InputMonitor::inputObserved, this,
                                      [self](const Platform::InputEvent& event) {
                                          QMetaObject::invokeMethod(
                                              self.data(),
                                              [self, event] {
                                                  if (self)
                                                      self->handle(event, false);
                                              },
                                              Qt::QueuedConnection);
                                      });
        }
    }
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        m_localMonitor = true;
    }
}

void SelectionToolbarController::removeEventMonitors()
{
    if (m_globalMonitor)
        disconnect(m_globalMonitor);
    m_globalMonitor = {};
    if (m_localMonitor) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
    m_localMonitor = false;
}

void SelectionToolbarController::refreshMonitorsIfAccessibilityChanged()
{
    if (m_installedWithAccessibility || !isTrusted())
        return;
    removeEventMonitors();
    installEventMonitors();
    // The double-copy trigger's key monitor saw nothing without the permission either.
    QuickTriggerMonitor& trigger = QuickTriggerMonitor::shared();
    if (!trigger.installedWithAccessibility() && isTrusted()) {
        trigger.stop();
        trigger.install();
    }
}

bool SelectionToolbarController::eventFilter(QObject* watched, QEvent* event)
{
    // Every event reaches its window first and is then passed on to widgets, each time through
    // the application's filters: the window's turn sees each one once.
    if (!watched || !watched->isWindowType())
        return false;
    Platform::InputEvent input;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            input.kind = Platform::InputEvent::Kind::leftMouseDown;
        else if (mouse->button() == Qt::RightButton)
            input.kind = Platform::InputEvent::Kind::rightMouseDown;
        else
            return false;
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        input.kind = Platform::InputEvent::Kind::keyDown;
        if (key->key() == Qt::Key_Escape)
            input.keyCode = escapeKeyCode;
        input.isRepeat = key->isAutoRepeat();
    } else {
        return false;
    }
    handle(input, true);
    return false;
}

SelectionToolbarView* SelectionToolbarController::view() const
{
    return m_view.data();
}

bool SelectionToolbarController::isVisible() const
{
    return m_panel && m_panel->isVisible();
}

QRectF SelectionToolbarController::frame() const
{
    if (!m_panel)
        return {};
    return ScreenGeometry::toYUp(QRectF(m_panel->geometry()), ScreenGeometry::primaryGeometry());
}

bool SelectionToolbarController::overOwnInterface(const QPointF& point) const
{
    if (isVisible() && holds(frame(), point))
        return true;
    if (readingBar().contains(point))
        return true;
    const std::shared_ptr<CapsulePresenter> capsule = AppState::shared().seams().capsule;
    return capsule && capsule->contains(point);
}

bool SelectionToolbarController::overCard(const QPointF& point) const
{
    const SelectionCardController& controller = card();
    if (controller.embedded())
        return readingBar().contains(point);
    const SelectionCardPresenter* panel = controller.panel();
    return panel && panel->isVisible() && holds(panel->frame(), point);
}

void SelectionToolbarController::handle(const Platform::InputEvent& event, bool local)
{
    using Kind = Platform::InputEvent::Kind;
    // Our own synthetic keys (the Office reader's copy) are not the user's doing; a drag is
    // judged by its release.
    if (event.isOwn || event.kind == Kind::leftMouseDragged)
        return;

    if (event.kind == Kind::keyDown && event.keyCode == escapeKeyCode) {
        OfficeReadingController& bar = readingBar();
        if (const std::shared_ptr<SelectionCardModel> result = bar.result(); result && result->writing())
            return;
        cancelPending();
        hide();
        if (bar.isReading()) {
            if (bar.selection() || bar.result())
                bar.returnToPage();
            else
                bar.stop();
        }
        card().hide();
        return;
    }
    if (event.kind == Kind::keyDown) {
        if (local)
            return;
        // The selection hotkey's own key is no typing: its press decides about the toolbar.
        if (isSelectionHotkey(event))
            return;
        cancelPending();
        if (!m_model->pinned())
            hide();
        card().dismissIfUnpinned();
        return;
    }
    if (event.kind == Kind::leftMouseDown || event.kind == Kind::rightMouseDown) {
        const QPointF p = pointerLocation();
        cancelPending();
        if (!overCard(p) && !overOwnInterface(p)) {
            if (!m_model->pinned())
                hide();
            card().dismissIfUnpinned();
        }
        m_mouseStart = local ? std::nullopt : std::optional<QPointF>(p);
        return;
    }
    if (local)
        return;

    // Whether the gesture selects anything comes first: every click and key release on the
    // desktop arrives here, and the checks after it wait on D-Bus and the X server.
    const QPointF p = pointerLocation();
    bool selects = false;
    if (event.kind == Kind::leftMouseUp) {
        selects = event.clickCount > 1;
        if (!selects && m_mouseStart)
            selects = isSelectionDrag(*m_mouseStart, p);
        m_mouseStart.reset();
    } else if (event.kind == Kind::keyUp && event.keyCode) {
        selects = SelectionGesture::isKeyboardSelection(quint16(*event.keyCode), event.modifierFlags);
    }
    if (!selects)
        return;
    if (!AppSettings::shared().showSelectionToolbar() || overCard(p) || overOwnInterface(p) || !isTrusted())
        return;
    const std::optional<Platform::RunningApplication> front = frontmost();
    if (!front || isOwnApplication(*front))
        return;
    schedule(*front, p);
}

void SelectionToolbarController::cancelPending()
{
    m_pendingToken.cancel();
}

void SelectionToolbarController::startPending(std::function<QCoro::Task<>(CancelToken)> start)
{
    m_pendingToken.cancel();
    // The token is in place before the task runs its first steps: whatever happens while it
    // waits must find it.
    CancelToken token;
    m_pendingToken = token;
    // The old task, if it still runs, ends on its own once it sees its token.
    m_pendingTask.emplace(start(token));
}

void SelectionToolbarController::schedule(const Platform::RunningApplication& app, const QPointF& point)
{
    cancelPending();
    startPending([self = QPointer(this), app, point](CancelToken token) {
        return runSchedule(self, app, point, token);
    });
}

QCoro::Task<> SelectionToolbarController::runSchedule(QPointer<SelectionToolbarController> self,
                                                      Platform::RunningApplication app, QPointF point,
                                                      CancelToken cancel)
{
    const bool retries = app.bundleIdentifier == weChatBundleIdentifier;
    for (int attempt = 0; attempt < (retries ? 2 : 1); ++attempt) {
        if (!self)
            co_return;
        const int delay = attempt == 0 ? captureDelayMs : secondAttemptDelayMs;
        try {
            QCoro::Task<> waiting = self->m_sleeper(std::chrono::milliseconds(delay), cancel);
            co_await waiting;
        } catch (const CancellationError&) {
            co_return;
        }
        if (!self || cancel.isCancelled())
            co_return;
        if (!AppSettings::shared().showSelectionToolbar())
            co_return;
        const std::optional<Platform::RunningApplication> front = frontmost();
        if (!front || front->processIdentifier != app.processIdentifier)
            co_return;
        QCoro::Task<std::optional<SelectionSnapshot>> capturing = self->captureSelection(app);
        const std::optional<SelectionSnapshot> snapshot = co_await capturing;
        // Reading took a while: a newer gesture or a click may have come in between.
        if (!self || cancel.isCancelled())
            co_return;
        if (snapshot) {
            self->present(*snapshot, point);
            co_return;
        }
    }
}

QCoro::Task<std::optional<SelectionSnapshot>> SelectionToolbarController::captureSelection(Platform::RunningApplication app)
{
    if (app.bundleIdentifier == wpsBundleIdentifier && m_readers.officeCandidate)
        co_return m_readers.officeCandidate(app);
    if (m_readers.selection) {
        QCoro::Task<std::optional<SelectionSnapshot>> reading = m_readers.selection(app);
        std::optional<SelectionSnapshot> snapshot = co_await reading;
        if (snapshot)
            co_return snapshot;
    }
    co_return m_readers.clipboardCandidate ? m_readers.clipboardCandidate(app) : std::nullopt;
}

void SelectionToolbarController::showForSelection()
{
    // What the toolbar shows at the press: finding the same selection again must answer
    // visibly, not put the toolbar back where it already was.
    std::optional<SelectionSnapshot> shown;
    if (isVisible() && m_snapshot)
        shown = m_snapshot;
    cancelPending();
    m_hotkeyToken.cancel();
    m_hotkeyReading = false;
    m_afterHotkey.reset();
    hide();
    if (!isTrusted()) {
        Permissions::reportMissingAccessibility(L("Word translation"));
        return;
    }
    refreshMonitorsIfAccessibilityChanged();
    const std::optional<Platform::RunningApplication> front = ScriptRunner::frontmostApp();
    const CancelToken token;
    m_hotkeyToken = token;
    m_hotkeyReading = true;
    m_hotkeyTask.emplace(runHotkey(QPointer(this), front.value_or(Platform::RunningApplication()), token, shown));
}

void SelectionToolbarController::performWhenShown(SelectionAction action)
{
    if (m_hotkeyReading && !m_hotkeyToken.isCancelled()) {
        m_afterHotkey = action;
        return;
    }
    perform(action);
}

bool SelectionToolbarController::isSelectionHotkey(const Platform::InputEvent& event)
{
    const HotkeySpec spec = AppSettings::shared().hotkeyPanel();
    constexpr quint32 held = HotkeySpec::commandMask | HotkeySpec::shiftMask | HotkeySpec::optionMask
                             | HotkeySpec::controlMask;
    return event.keyCode && *event.keyCode == spec.keyCode
           && (event.modifierFlags & held) == (spec.carbonModifiers & held);
}

bool SelectionToolbarController::sameSelection(const SelectionSnapshot& shown, const SelectionSnapshot& found)
{
    // A selection read later through the application (a clipboard copy) has no text yet: the same
    // application with the same kind of reader is all that can be told.
    return shown.appID == found.appID && shown.appName == found.appName && shown.text == found.text
           && bool(shown.clipboardCandidate) == bool(found.clipboardCandidate)
           && bool(shown.officeCandidate) == bool(found.officeCandidate);
}

void SelectionToolbarController::presentUnderPointer(const SelectionSnapshot& snapshot, const QPointF& point)
{
    SelectionSnapshot atPointer = snapshot;
    atPointer.bounds.reset();
    present(atPointer, point);
    if (!isVisible())
        return;
    m_snapshot = snapshot;
    m_model->setFirstActionFocused(true);
}

QCoro::Task<> SelectionToolbarController::runHotkey(QPointer<SelectionToolbarController> self,
                                                    Platform::RunningApplication app, CancelToken cancel,
                                                    std::optional<SelectionSnapshot> shown)
{
    std::optional<SelectionSnapshot> snapshot;
    // Reading the selection takes accessibility round trips; the hotkey itself does not wait.
    if (app.processIdentifier > 0 || app.windowId > 0) {
        QCoro::Task<std::optional<SelectionSnapshot>> capturing = self->captureSelection(app);
        snapshot = co_await capturing;
    }
    if (!self || cancel.isCancelled())
        co_return;
    self->m_hotkeyReading = false;
    const std::optional<SelectionAction> then = std::exchange(self->m_afterHotkey, std::nullopt);
    if (snapshot) {
        if (shown && sameSelection(*shown, *snapshot))
            self->presentUnderPointer(*snapshot, pointerLocation());
        else
            self->present(*snapshot, pointerLocation());
        if (then)
            self->perform(*then);
        co_return;
    }
    QuickActionStatus& status = self->status();
    const QUuid token = status.begin(L("Word delineation toolbar"), L("Translating…"));
    status.fail(token, noSelectionMessage(), QString());
    expandCapsule();
}

// ---- Presenting ----

double SelectionToolbarController::wantedWidth(bool editable, int customActions)
{
    double width = editable ? editableWidth : readOnlyWidth;
    if (customActions >= 1)
        width += 12 + 88 * std::min(customActions, 2);
    if (customActions >= 3)
        width += 34;
    return width;
}

bool SelectionToolbarController::isSelectionDrag(const QPointF& press, const QPointF& release)
{
    const QPointF moved = release - press;
    return std::hypot(moved.x(), moved.y()) >= minimumDrag;
}

QRectF SelectionToolbarController::placement(const PlacementInput& input)
{
    const QPointF anchor = input.bounds ? QPointF(input.bounds->center().x(), input.bounds->y()) : input.point;
    QRectF visible = SelectionCardPanel::visibleFrameFor(anchor, input.screens);
    const double wanted = std::max(wantedWidth(input.editable, input.customActions), input.contentWidth);
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    if (input.pinned) {
        for (const Platform::Screens::Screen& screen : input.screens) {
            if (holds(screen.frame, input.panelFrame.topLeft())) {
                visible = screen.visibleFrame;
                break;
            }
        }
        w = std::min(wanted, visible.width());
        h = std::min(height, visible.height());
        const QRectF& panel = input.panelFrame;
        x = panel.x() + wanted / 2 - w / 2;
        y = panel.y() + panel.height() - h;
        if (y < visible.y())
            y = panel.y() + panel.height() + 24;
    } else {
        w = std::min(wanted, visible.width());
        h = std::min(height, visible.height());
        if (!input.clipboardCandidate) {
            y = anchor.y() - h - gapBelow;
            if (y < visible.y())
                y = anchor.y() + offsetAbove;
        } else if (anchor.y() + gapAboveCopied + h <= visible.y() + visible.height()) {
            y = anchor.y() + gapAboveCopied;
            if (y < visible.y())
                y = anchor.y() + offsetAbove;
        } else {
            y = anchor.y() - h - gapBelow;
        }
        x = anchor.x() - w / 2;
    }
    x = std::min(std::max(x, visible.x()), visible.x() + visible.width() - w);
    y = std::min(std::max(y, visible.y()), visible.y() + visible.height() - h);
    return {x, y, w, h};
}

QWidget* SelectionToolbarController::ensurePanel()
{
    if (m_panel)
        return m_panel;
    // A floating bar that never takes the keyboard: the application the user selected in stays
    // the active one, with its selection.
    auto* panel = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                           | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    panel->setObjectName(QStringLiteral("selectionToolbarPanel"));
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setWindowTitle(panelTitle());
    panel->resize(int(readOnlyWidth), int(height));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    QPointer<SelectionToolbarController> self(this);
    m_view = new SelectionToolbarView(
        m_model,
        [self](SelectionAction action) {
            if (self)
                self->perform(action);
        },
        [self](const CustomSelectionAction& action) {
            if (self)
                self->performCustom(action);
        },
        [self] {
            if (self)
                self->hide();
        },
        panel);
    layout->addWidget(m_view);
    m_panel = panel;
    return panel;
}

void SelectionToolbarController::present(const SelectionSnapshot& snapshot, const QPointF& point)
{
    readingBar().orderOutHoverPanels();
    m_snapshot = snapshot;
    m_model->setFirstActionFocused(false);
    // A document selection of the Office suite goes to the reading bar, which runs the same
    // actions and shows their results inline; the floating toolbar stays away from it.
    if (readingBar().adoptSelection(snapshot)) {
        orderOut();
        return;
    }
    m_model->setEditable(snapshot.canWrite);
    m_model->setAppName(snapshot.appName);
    QList<CustomSelectionAction> enabled;
    for (const CustomSelectionAction& action : AppSettings::shared().customSelectionActions()) {
        if (action.enabled)
            enabled.append(action);
    }
    m_model->setCustomActions(enabled);
    QWidget* panel = ensurePanel();

    PlacementInput input;
    input.bounds = snapshot.bounds;
    input.point = point;
    input.clipboardCandidate = snapshot.clipboardCandidate != nullptr;
    input.editable = snapshot.canWrite;
    input.customActions = int(enabled.size());
    input.pinned = m_model->pinned();
    input.panelFrame = frame();
    input.screens = screenList();
    input.contentWidth = m_view->minimumSizeHint().width();
    const QRectF place = placement(input);
    panel->setGeometry(ScreenGeometry::fromYUp(place, ScreenGeometry::primaryGeometry()).toRect());
    panel->winId();
    Platform::keepOnEveryDesktop(panel->windowHandle());
    panel->show();
    panel->raise();
    panel->update();
    // A row rebuilt while the toolbar was hidden (six buttons after the terminal's four) may
    // measure wider once it is on screen: the toolbar then widens on the same anchor rather than
    // cutting its titles.
    const quint64 generation = ++m_presentGeneration;
    QTimer::singleShot(0, this, [this, input, generation]() mutable {
        if (generation != m_presentGeneration || !isVisible() || !m_view)
            return;
        const double needed = m_view->minimumSizeHint().width();
        if (needed <= m_panel->width())
            return;
        input.contentWidth = needed;
        m_panel->setGeometry(
            ScreenGeometry::fromYUp(placement(input), ScreenGeometry::primaryGeometry()).toRect());
    });
}

void SelectionToolbarController::orderOut()
{
    if (m_panel)
        m_panel->hide();
}

void SelectionToolbarController::hide()
{
    orderOut();
    m_snapshot.reset();
    m_model->setPinned(false);
    m_model->setFirstActionFocused(false);
}

// ---- Actions ----

void SelectionToolbarController::perform(SelectionAction action)
{
    OfficeReadingController& bar = readingBar();
    if (bar.selection()) {
        bar.performSelection(action);
        return;
    }
    if (!m_snapshot)
        return;
    if (!m_snapshot->officeCandidate && !m_snapshot->clipboardCandidate) {
        if (action == SelectionAction::copy) {
            if (auto* pasteboard = Platform::Services::get<Platform::Pasteboard>())
                pasteboard->setString(m_snapshot->text);
            if (!m_model->pinned())
                hide();
            return;
        }
        orderOut();
        const SelectionSnapshot snapshot = *m_snapshot;
        card().perform(snapshot, action, false);
        return;
    }
    readDeferred(action, std::nullopt);
}

void SelectionToolbarController::performCustom(const CustomSelectionAction& action)
{
    if (!m_snapshot)
        return;
    if (!m_snapshot->officeCandidate && !m_snapshot->clipboardCandidate) {
        orderOut();
        const SelectionSnapshot snapshot = *m_snapshot;
        card().performCustom(snapshot, action);
        return;
    }
    readDeferred(std::nullopt, action);
}

void SelectionToolbarController::readDeferred(std::optional<SelectionAction> action,
                                              std::optional<CustomSelectionAction> custom)
{
    orderOut();
    const QUuid token = status().begin(readingTitle(m_snapshot->appName), readingDetail());
    startPending([self = QPointer(this), snapshot = *m_snapshot, action, custom, token](CancelToken cancel) {
        return runRead(self, snapshot, action, custom, token, cancel);
    });
}

QCoro::Task<> SelectionToolbarController::runRead(QPointer<SelectionToolbarController> self,
                                                  SelectionSnapshot snapshot, std::optional<SelectionAction> action,
                                                  std::optional<CustomSelectionAction> custom, QUuid token,
                                                  CancelToken cancel)
{
    SelectionSnapshot read;
    bool cancelled = false;
    std::optional<QString> failure;
    try {
        const Readers readers = self->m_readers;
        const RequestContext context{cancel, {}};
        if (snapshot.officeCandidate) {
            QCoro::Task<SelectionSnapshot> reading = readers.readOffice(snapshot.officeCandidate, context);
            read = co_await reading;
        } else {
            QCoro::Task<SelectionSnapshot> reading = readers.readClipboard(snapshot.clipboardCandidate, context);
            read = co_await reading;
        }
    } catch (const CancellationError&) {
        cancelled = true;
    } catch (...) {
        failure = localizedDescription(std::current_exception());
    }
    if (!self)
        co_return;
    QuickActionStatus& status = self->status();
    if (cancelled || cancel.isCancelled()) {
        status.cancel(token);
        co_return;
    }
    if (failure) {
        status.fail(token, *failure, QString());
        expandCapsule();
        co_return;
    }
    if (custom) {
        status.cancel(token);
        self->card().performCustom(read, *custom);
        co_return;
    }
    if (*action == SelectionAction::copy) {
        if (auto* pasteboard = Platform::Services::get<Platform::Pasteboard>())
            pasteboard->setString(read.text);
        // Another action's entry may have taken the status over meanwhile: it is left alone.
        status.complete(token, copiedDetail(), read.text, SelectionCardController::reopenTitle(), nullptr);
        co_return;
    }
    status.cancel(token);
    self->card().perform(read, *action, false);
}
#include "moc_SelectionToolbarController.cpp"
