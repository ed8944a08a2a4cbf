#include "UI/Capsule/EdgeDockInteractionView.h"

#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/EdgeDockTabShape.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QToolTip>

EdgeDockInteractionView::EdgeDockInteractionView(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    // The capsule never becomes the active window, and Qt shows tooltips of inactive windows
    // only when asked to.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void EdgeDockInteractionView::updateHitRegionPath()
{
    if (width() <= 0 || height() <= 0)
        return;
    // The path is where the pill catches the pointer on screen (the window's shape follows the
    // tab); the view itself takes hits over its whole rectangle, so a press in the tab's fillets
    // still reaches the pill, which tells the body from its buttons by zone.
    m_hitRegionPath = EdgeDockTabShape{m_dockEdge, 18, 22, 22}.path(QRectF(rect()));
}

void EdgeDockInteractionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateHitRegionPath();
}

void EdgeDockInteractionView::updateHover(const QPointF& local, const QPoint& global)
{
    const EdgeDockZone zone = CapsuleController::pillZone(local, m_dockEdge);
    if (zone != m_hoveredZone) {
        m_hoveredZone = zone;
        m_onHoverZone(zone);
    }
    switch (zone) {
    case EdgeDockZone::body:
        showTooltip(m_bodyTooltip, global);
        setCursor(Qt::OpenHandCursor);
        break;
    case EdgeDockZone::translate:
        showTooltip(m_translateTooltip, global);
        setCursor(Qt::PointingHandCursor);
        break;
    case EdgeDockZone::expand:
        showTooltip(m_expandTooltip, global);
        setCursor(Qt::PointingHandCursor);
        break;
    case EdgeDockZone::none:
        showTooltip(QString(), global);
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void EdgeDockInteractionView::pointerExited()
{
    if (m_hoveredZone != EdgeDockZone::none) {
        m_hoveredZone = EdgeDockZone::none;
        m_onHoverZone(EdgeDockZone::none);
    }
    showTooltip(QString(), QPoint());
    setCursor(Qt::ArrowCursor);
}

void EdgeDockInteractionView::showTooltip(const QString& text, const QPoint& global)
{
    if (toolTip() == text)
        return;
    setToolTip(text);
    // A tooltip already on screen follows the zone at once instead of waiting for the next rest.
    if (QToolTip::isVisible()) {
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(global, text, this);
    }
}

void EdgeDockInteractionView::mouseMoveEvent(QMouseEvent* event)
{
    updateHover(event->position(), event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

void EdgeDockInteractionView::enterEvent(QEnterEvent* event)
{
    updateHover(event->position(), event->globalPosition().toPoint());
    QWidget::enterEvent(event);
}

void EdgeDockInteractionView::leaveEvent(QEvent* event)
{
    pointerExited();
    QWidget::leaveEvent(event);
}

void EdgeDockInteractionHandle::sync(EdgeDockInteractionView& view) const
{
    const CapsuleDockEdge oldEdge = view.m_dockEdge;
    view.m_dockEdge = dockEdge;
    view.m_translateTooltip = translateTooltip;
    view.m_expandTooltip = expandTooltip;
    view.m_bodyTooltip = bodyTooltip;
    view.m_onHoverZone = onHoverZone ? onHoverZone : [](EdgeDockZone) {};
    if (oldEdge != dockEdge) {
        view.updateHitRegionPath();
        // The buttons moved under a resting pointer: its zone and cursor follow without a move.
        if (view.underMouse()) {
            const QPoint global = QCursor::pos();
            view.updateHover(view.mapFromGlobal(QPointF(global)), global);
        }
    }
}
#include "moc_EdgeDockInteractionView.cpp"
