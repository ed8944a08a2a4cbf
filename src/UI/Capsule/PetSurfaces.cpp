/*
 * Turns raw mouse events on two transparent widgets into plain callbacks. In the click surface
 * each press cancels a waiting open, and the left release either opens at once or schedules an
 * open on the shared clock, so the order press, release, double-click press, release decides the
 * outcome. The drag surface keeps no pointer state: it converts each position to a look and passes
 * it on.
 */
#include "UI/Capsule/PetSurfaces.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

#include <algorithm>

PetBubbleClickSurface::PetBubbleClickSurface(std::shared_ptr<UiClock> clock, QWidget* parent)
    : QWidget(parent)
    , m_clock(std::move(clock))
{
    setCursor(Qt::PointingHandCursor);
}

qint64 PetBubbleClickSurface::singleClickDelayMs()
{
    return std::min<qint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 280);
}

void PetBubbleClickSurface::cancelPending()
{
    // Does nothing when no click waits, so every press may call it.
    if (m_pending)
        m_pending->cancel();
    m_pending.reset();
}

void PetBubbleClickSurface::mousePressEvent(QMouseEvent* event)
{
    cancelPending();
    m_secondClick = false;
    event->accept();
}

void PetBubbleClickSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click as this event; its release opens.
    cancelPending();
    m_secondClick = true;
    event->accept();
}

void PetBubbleClickSurface::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    cancelPending();
    if (m_secondClick) {
        m_secondClick = false;
        m_onOpen();
        return;
    }
    // The clock can fire after the widget is destroyed; the guarded pointer then reads null and
    // nothing is called.
    QPointer<PetBubbleClickSurface> self(this);
    m_pending = m_clock->schedule(singleClickDelayMs(), [self] {
        if (!self)
            return;
        // Cleared first, so the handler already sees no pending click.
        self->m_pending.reset();
        self->m_onOpen();
    });
}

PetDragSurface::PetDragSurface(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
}

// On a 100 × 50 surface the point (75, 10) gives x = (75 − 50) / 50 = 0.5 and y = (25 − 10) / 25 =
// 0.6.
std::optional<QPointF> PetDragSurface::look(const QPointF& local, const QSizeF& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    const double x = (local.x() - size.width() / 2) / (size.width() / 2);
    // Widget coordinates grow downwards; the look grows upwards.
    const double y = (size.height() / 2 - local.y()) / (size.height() / 2);
    return QPointF(std::clamp(x, -1.0, 1.0), std::clamp(y, -1.0, 1.0));
}

void PetDragSurface::updateLook(const QPointF& local)
{
    if (const auto point = look(local, QSizeF(size())))
        m_onMove(*point);
}

void PetDragSurface::enterEvent(QEnterEvent* event)
{
    m_onHover(true);
    updateLook(event->position());
    QWidget::enterEvent(event);
}

void PetDragSurface::leaveEvent(QEvent* event)
{
    m_onHover(false);
    // Leaving recentres the look, since no further move arrives to do so.
    m_onMove(QPointF(0, 0));
    QWidget::leaveEvent(event);
}

void PetDragSurface::mouseMoveEvent(QMouseEvent* event)
{
    updateLook(event->position());
    QWidget::mouseMoveEvent(event);
}
#include "moc_PetSurfaces.cpp"
