/*
 * Decides whether a mouse event on the compact capsule belongs to the panel or to the view below
 * it, and turns the panel's own events into clicks, drags and menus. An application-wide event
 * filter passes mouse events to the router, which starts a tracking on a left press, feeds it
 * moves and ends it on release. The tracking record, fixed at the press, is the only state carried
 * between these steps; the controller does the moving, snapping and resizing. Files dragged over
 * the window follow a separate path through the drag events.
 */
#include "UI/Capsule/VeltoPetPanel.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "Platform/Compositor.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/CapsulePlacement.h"
#include "UI/Capsule/CapsuleView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

VeltoPetPanel::VeltoPetPanel(CapsuleController& controller, AppState& state, AppSettings& settings)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_controller(controller)
    , m_state(state)
    , m_settings(settings)
    , m_view(new CapsuleView(controller, state, settings, this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Decided before the native window exists: the visual is chosen when it is created.
    const auto* compositor = Platform::Services::get<Platform::Compositor>();
    // Translucency is requested only when a compositor can blend the window with what lies behind
    // it.
    if (compositor && compositor->isActive()) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    setMouseTracking(true);
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The controller sizes the window for its face; the faces' sizes must not push it around.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_view);
    // The views get their presses only when the panel lets them through, so the panel sees every
    // mouse event of its widgets first.
    QCoreApplication::instance()->installEventFilter(this);
}

VeltoPetPanel::~VeltoPetPanel()
{
    // The application object may already be gone when the panel is destroyed during shutdown.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

std::optional<EdgeDockZone> VeltoPetPanel::pillZone(const QPointF& windowPoint) const
{
    return CapsulePlacement::pillZoneInWindow(windowPoint, m_settings.capsuleDockEdge());
}

QList<QUrl> VeltoPetPanel::extractFileURLs(const QMimeData* data)
{
    QList<QUrl> files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls()) {
        // A trailing slash marks a folder by its URL alone; the file system is asked only about
        // the remaining local paths.
        if (!url.isLocalFile() || url.path().endsWith(QLatin1Char('/')) || QFileInfo(url.toLocalFile()).isDir())
            continue;
        files.append(url);
    }
    return files;
}

QPointF VeltoPetPanel::globalPointer(const QMouseEvent* event)
{
    return ScreenGeometry::toYUp(event->globalPosition(), ScreenGeometry::primaryGeometry());
}

bool VeltoPetPanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sits on the application, so it also sees events for other windows and for objects
    // that are not widgets; those pass untouched.
    if (!widget || widget->window() != this)
        return false;
    return route(widget, static_cast<QMouseEvent*>(event));
}

bool VeltoPetPanel::route(QWidget* receiver, QMouseEvent* event)
{
    const QEvent::Type type = event->type();
    // Checked before the expanded state, so a sequence that has begun is still finished here.
    // While it runs, moves and releases of other buttons are swallowed and never reach the views.
    if (isTracking()) {
        if (type == QEvent::MouseMove) {
            trackMove(globalPointer(event));
            return true;
        }
        if (type == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) {
            // The release position counts as a last move, so the panel ends exactly under the
            // pointer and a late jump past the threshold still becomes a drag.
            trackMove(globalPointer(event));
            endTracking();
            return true;
        }
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return true;
        // A press while tracking means the release never came (the grab was taken away): that
        // sequence ends as if released, and this press starts anew.
        endTracking();
    }
    if (m_state.capsuleExpanded())
        return false;

    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && event->button() == Qt::LeftButton) {
        const QPointF local = receiver == this ? event->position() : receiver->mapTo(this, event->position());
        // The hit areas measure y up from the bottom edge: in a window 100 high, a local y of 30
        // becomes 70.
        const QPointF windowPoint(local.x(), height() - local.y());
        const int clickCount = type == QEvent::MouseButtonDblClick ? 2 : 1;
        if (m_settings.capsuleStyle() == CapsuleStyle::pill) {
            if (const auto zone = pillZone(windowPoint)) {
                beginTracking(Tracking::pill, event, clickCount, *zone);
                return true;
            }
            // A press outside the pill's zones goes on to the view that received it.
            return false;
        }
        if (CapsulePlacement::petHitArea.contains(windowPoint)) {
            beginTracking(Tracking::pet, event, clickCount, EdgeDockZone::none);
            return true;
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress && event->button() == Qt::RightButton) {
        m_controller.showPetMenu(event->globalPosition().toPoint());
        return true;
    }
    // The matching press was taken for the menu, so the views must not get a release without its
    // press.
    if (type == QEvent::MouseButtonRelease && event->button() == Qt::RightButton)
        return true;
    return false;
}

// Replaces the whole record, so no drag or detach flag survives from an earlier sequence. The grab
// keeps moves and the release coming once the pointer has left the window.
void VeltoPetPanel::beginTracking(Tracking::Kind kind, QMouseEvent* event, int clickCount, EdgeDockZone zone)
{
    m_tracking = Tracking();
    m_tracking.kind = kind;
    m_tracking.pressPointer = globalPointer(event);
    m_tracking.startOrigin = m_controller.panelFrame().topLeft();
    m_tracking.clickCount = clickCount;
    m_tracking.zone = zone;
    grabMouse();
}

void VeltoPetPanel::trackMove(const QPointF& pointer)
{
    // Measured from the press, not from the previous move, so rounding or clamping of one step
    // doesn't add up over the drag.
    const QPointF delta = pointer - m_tracking.pressPointer;
    const double distance = std::hypot(delta.x(), delta.y());
    const QSizeF size = m_controller.panelFrame().size();
    if (m_tracking.kind == Tracking::pet) {
        // Once set, the flag stays for the sequence: returning to the press point doesn't turn the
        // drag back into a click, and the controller hears of the move's start only once.
        if (distance > CapsulePlacement::petDragThreshold && !m_tracking.dragging) {
            m_tracking.dragging = true;
            m_controller.beginMove();
        }
        if (!m_tracking.dragging)
            return;
        const QPointF origin = CapsulePlacement::petDragOrigin(m_tracking.startOrigin, delta, size,
                                                               m_controller.visibleFrameOfPanel());
        m_controller.setPanelFrame(QRectF(origin, size));
        return;
    }

    if (!m_tracking.dragging) {
        if (distance <= CapsulePlacement::pillDragThreshold)
            return;
        m_tracking.dragging = true;
        m_controller.beginMove();
        setCursor(Qt::ClosedHandCursor);
    }
    // Detaching lasts until the release. Until then x stays at the start; afterwards it follows
    // the full delta, so with a start of 1000 and a delta of −200 a detached pill sits at 800,
    // even if the pointer later comes back near the edge.
    if (std::abs(delta.x()) >= CapsulePlacement::pillDetachDistance)
        m_tracking.detached = true;
    const double x = m_tracking.detached ? m_tracking.startOrigin.x() + delta.x() : m_tracking.startOrigin.x();
    std::optional<QRectF> visible;
    // The vertical limits come from the screen under the pointer, which can differ from the
    // panel's; between screens the panel's own frame serves instead.
    if (const auto screen = CapsulePlacement::screenContaining(CapsuleController::screens(), pointer))
        visible = screen->visibleFrame;
    else
        visible = m_controller.visibleFrameOfPanel();
    const double y = CapsulePlacement::pillDragY(m_tracking.startOrigin.y(), delta.y(), size.height(), visible);
    m_controller.setPanelFrame(QRectF(QPointF(x, y), size));
}

void VeltoPetPanel::endTracking()
{
    releaseMouse();
    // The record is emptied before any controller call, so if one of them hides the panel, the
    // hide handler finds no tracking and doesn't end it a second time.
    const Tracking tracking = std::exchange(m_tracking, Tracking());
    // The drag's move ends with this tracking, after the clamp or the snap below has placed the panel.
    const auto endDrag = qScopeGuard([this, dragging = tracking.dragging] {
        if (dragging)
            m_controller.endMove();
    });
    if (tracking.kind == Tracking::pet) {
        if (tracking.dragging) {
            m_controller.setPetWalking(false);
            m_controller.stopDeskPose();
            m_controller.clampToVisibleScreen();
        } else if (tracking.clickCount < 2) {
            m_controller.petWasClicked();
        } else {
            m_controller.stopDeskPose();
            // The state changes before the size is synced, so the sync runs with the capsule
            // already expanded.
            m_state.setCapsuleExpanded(true);
            m_controller.syncSize();
        }
        return;
    }

    unsetCursor();
    // A dragged pill only snaps; the zone under the press is ignored, so a drag begun on a button
    // doesn't trigger it.
    if (tracking.dragging) {
        m_controller.snapPillToScreenEdge(true);
        return;
    }
    // This is the zone of the press, not of the release.
    switch (tracking.zone) {
    case EdgeDockZone::translate:
        m_controller.petTranslate();
        break;
    case EdgeDockZone::expand:
        m_controller.stopDeskPose();
        m_state.setCapsuleExpanded(true);
        m_controller.syncSize();
        break;
    case EdgeDockZone::body:
    case EdgeDockZone::none:
        break;
    }
}

void VeltoPetPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Ends the sequence by the same path as a release, so a hidden panel keeps neither the mouse
    // grab nor a stale tracking.
    if (isTracking())
        endTracking();
}

void VeltoPetPanel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_controller.windowDidMove();
}

void VeltoPetPanel::dragEnterEvent(QDragEnterEvent* event)
{
    if (extractFileURLs(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    m_controller.setFileDropTargeted(true);
    // Names a copy whatever the source proposed, so a source offering a move isn't told that its
    // files were moved.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void VeltoPetPanel::dragMoveEvent(QDragMoveEvent* event)
{
    if (extractFileURLs(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void VeltoPetPanel::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_controller.setFileDropTargeted(false);
    event->accept();
}

void VeltoPetPanel::dropEvent(QDropEvent* event)
{
    // A drop isn't followed by a leave event, so the highlight is cleared here, before the early
    // return for a drag without files.
    m_controller.setFileDropTargeted(false);
    const QList<QUrl> files = extractFileURLs(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_controller.handleDroppedFiles(files);
}
#include "moc_VeltoPetPanel.cpp"
