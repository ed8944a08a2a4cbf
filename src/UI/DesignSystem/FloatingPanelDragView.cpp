/*
 * Turns raw mouse events into panel moves and gesture callbacks. A left press records the window
 * origin and the pointer, moves shift the window by the pointer's offset from there, and the
 * release decides: a changed origin is a drag, otherwise the click count and immediateClick choose
 * the hook. A lone click waits on the clock, and a further left or right press cancels that wait.
 * Both press handlers must lead to pressed(), since the count and the drag start are set there.
 * The handle fills in the hooks and makes sure that none is left empty.
 */
#include "UI/DesignSystem/FloatingPanelDragView.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

#include <algorithm>

namespace {

constexpr int longestSingleClickDelayMs = 280;

} // namespace

FloatingPanelDragView::FloatingPanelDragView(QWidget* parent)
    : QWidget(parent)
    , onDrag([] {})
    , onClick([] {})
    , onDoubleClick([] {})
    , onRightClick([](const QMouseEvent&) {})
    , onHover([](bool) {})
    , onMove([](QPointF) {})
    , m_cursor(Qt::OpenHandCursor)
    , m_clock(UiClock::system())
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setCursor(m_cursor);
}

void FloatingPanelDragView::setSurfaceCursor(const QCursor& cursor)
{
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    setCursor(m_cursor);
}

void FloatingPanelDragView::setClock(std::shared_ptr<UiClock> clock)
{
    m_clock = clock ? std::move(clock) : UiClock::system();
}

int FloatingPanelDragView::singleClickDelayMs()
{
    // The shorter time wins: an interval of 400 ms gives a wait of 280, an interval of 200 gives
    // 200.
    return std::min(QGuiApplication::styleHints()->mouseDoubleClickInterval(), longestSingleClickDelayMs);
}

std::optional<QPointF> FloatingPanelDragView::normalizedPosition(const QPointF& point, const QSizeF& size)
{
    // Written as a negated comparison so that NaN sizes are refused too, before the divisions
    // below.
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    const double halfWidth = size.width() * 0.5;
    const double halfHeight = size.height() * 0.5;
    // On a 200 by 28 surface the point (150, 7) gives x = 50 / 100 = 0.5 and y = 7 / 14 = 0.5.
    const double x = (point.x() - halfWidth) / halfWidth;
    // Widget coordinates grow downwards; the reported position grows upwards.
    const double y = (halfHeight - point.y()) / halfHeight;
    return QPointF(std::clamp(x, -1.0, 1.0), std::clamp(y, -1.0, 1.0));
}

int FloatingPanelDragView::countClick(const QPointF& globalPosition)
{
    const qint64 now = m_clock->nowMs();
    const auto* hints = QGuiApplication::styleHints();
    const QPointF delta = globalPosition - m_lastPressGlobal;
    // A press continues the series only if it is close to the previous press in both time and
    // place. Each is compared with the press just before it, so a third quick press counts 3; one
    // that is late or too far away starts again at 1.
    const bool continues = m_hasPressed && now - m_lastPressMs <= hints->mouseDoubleClickInterval()
                           && std::max(std::abs(delta.x()), std::abs(delta.y())) <= hints->mouseDoubleClickDistance();
    m_clickCount = continues ? m_clickCount + 1 : 1;
    m_hasPressed = true;
    m_lastPressMs = now;
    m_lastPressGlobal = globalPosition;
    return m_clickCount;
}

void FloatingPanelDragView::pressed(QMouseEvent* event)
{
    event->accept();
    // A surface that is not on screen has no window to move.
    if (!isVisible())
        return;
    if (event->button() == Qt::RightButton) {
        // A right press withdraws a left click that is still waiting, so the two are not both
        // reported.
        if (m_pendingClick)
            m_pendingClick->cancel();
        // The hook is copied before the call, so one that replaces onRightClick does not destroy
        // the function that is running.
        if (auto hook = onRightClick)
            hook(*event);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Withdrawing the waiting click here keeps a quick double click from also reporting a single
    // one.
    if (m_pendingClick)
        m_pendingClick->cancel();
    m_pressing = true;
    // Where the window is, as the pointer event itself says: the toolkit's idea of a new
    // top-level window's position can lag behind the window manager's placement.
    m_pressWindowOrigin = (event->globalPosition() - event->scenePosition()).toPoint();
    m_windowOrigin = m_pressWindowOrigin;
    m_pressGlobal = event->globalPosition();
    countClick(m_pressGlobal);
}

void FloatingPanelDragView::mousePressEvent(QMouseEvent* event)
{
    pressed(event);
}

void FloatingPanelDragView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Multi-clicks are counted here on our own clock; to us the second press is just a press.
    pressed(event);
}

void FloatingPanelDragView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_pressing) {
        if (event->buttons() & Qt::LeftButton) {
            // The target is always worked out from the press, not from the last move, so rounding
            // does not add up. A window at (100, 50) whose pointer goes from (110, 60) to (125,
            // 55) moves to (115, 45).
            const QPoint target = m_pressWindowOrigin + (event->globalPosition() - m_pressGlobal).toPoint();
            if (target != m_windowOrigin) {
                m_windowOrigin = target;
                window()->move(target);
            }
        }
        // While a press is held, the pointer position is not reported to onMove.
        return;
    }
    updateLook(event->position());
}

void FloatingPanelDragView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Releases of other buttons, or without a recorded left press, end no gesture.
    if (!m_pressing || event->button() != Qt::LeftButton)
        return;
    // Cleared before any hook runs, so a hook that leads to further mouse events finds the gesture
    // finished.
    m_pressing = false;

    // Any change of the origin is a drag, however small; back at the very same origin it is not.
    if (m_windowOrigin != m_pressWindowOrigin) {
        if (auto hook = onDrag)
            hook();
        return;
    }
    // Tested before the count, so with this option each press of a multi-click reports its own
    // click.
    if (immediateClick) {
        if (auto hook = onClick)
            hook();
        return;
    }
    // Third and later clicks of a series land here as well, each calling the double-click hook
    // again.
    if (m_clickCount >= 2) {
        if (auto hook = onDoubleClick)
            hook();
        return;
    }
    // The click hook is looked up when the wait ends, so one replaced meanwhile is the one called.
    QPointer<FloatingPanelDragView> self(this);
    // The wait starts at the release, not at the press. The guarded pointer covers a surface
    // destroyed before it ends.
    m_pendingClick = m_clock->schedule(singleClickDelayMs(), [self] {
        if (!self)
            return;
        if (auto hook = self->onClick)
            hook();
    });
}

void FloatingPanelDragView::enterEvent(QEnterEvent* event)
{
    if (auto hook = onHover)
        hook(true);
    updateLook(event->position());
}

void FloatingPanelDragView::leaveEvent(QEvent*)
{
    // Both hooks are copied before either runs, so the reset to the centre still goes to the old
    // onMove if the hover hook replaces it.
    auto hover = onHover;
    auto move = onMove;
    if (hover)
        hover(false);
    if (move)
        move(QPointF(0, 0));
}

void FloatingPanelDragView::updateLook(const QPointF& position)
{
    // A surface without area has no normalised position, so nothing is reported.
    if (const auto point = normalizedPosition(position, size())) {
        if (auto hook = onMove)
            hook(*point);
    }
}

FloatingPanelDragView* FloatingPanelDragHandle::makeView(QWidget* parent) const
{
    auto* view = new FloatingPanelDragView(parent);
    updateView(view);
    return view;
}

void FloatingPanelDragHandle::updateView(FloatingPanelDragView* view) const
{
    // An empty function becomes one that does nothing. The assignments replace the whole
    // configuration: a hook unset in the handle does not keep the view's earlier one.
    view->onDrag = onDrag ? onDrag : [] {};
    view->onClick = onClick ? onClick : [] {};
    view->onDoubleClick = onDoubleClick ? onDoubleClick : [] {};
    view->onRightClick = onRightClick ? onRightClick : [](const QMouseEvent&) {};
    view->onHover = onHover ? onHover : [](bool) {};
    view->onMove = onMove ? onMove : [](QPointF) {};
    view->immediateClick = immediateClick;
    view->setSurfaceCursor(cursor);
}
#include "moc_FloatingPanelDragView.cpp"
