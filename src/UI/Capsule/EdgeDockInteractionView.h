#pragma once

#include "App/Capsule/CapsuleDockEdge.h"
#include "UI/Capsule/EdgeDockZone.h"

#include <QPainterPath>
#include <QString>
#include <QWidget>

#include <functional>

// The transparent layer over the pill's tab that follows the pointer: it reports the zone the
// pointer is in, shows that zone's tooltip and sets its cursor. It handles no press at all: the
// capsule panel takes presses on the tab and reads the same zone function. Its input region is
// the tab's outline, so the pointer over the tab's cut-away corners counts as outside it.
class EdgeDockInteractionView : public QWidget {
    Q_OBJECT

public:
    explicit EdgeDockInteractionView(QWidget* parent = nullptr);

    CapsuleDockEdge dockEdge() const { return m_dockEdge; }
    QString translateTooltip() const { return m_translateTooltip; }
    QString expandTooltip() const { return m_expandTooltip; }
    QString bodyTooltip() const { return m_bodyTooltip; }
    EdgeDockZone hoveredZone() const { return m_hoveredZone; }
    // The tab's outline in the view, last built for its size; empty until the view had a size.
    const QPainterPath& hitRegionPath() const { return m_hitRegionPath; }

    // Rebuilds the outline for the current size and dock edge; a view without area keeps the
    // outline it had. The view takes hits over its whole rectangle either way.
    void updateHitRegionPath();
    // The pointer is at `local` (this view's coordinates): the zone, its tooltip and cursor.
    void updateHover(const QPointF& local, const QPoint& global);
    // The pointer left the view.
    void pointerExited();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend struct EdgeDockInteractionHandle;
    void showTooltip(const QString& text, const QPoint& global);

    CapsuleDockEdge m_dockEdge = CapsuleDockEdge::trailing;
    QString m_translateTooltip;
    QString m_expandTooltip;
    QString m_bodyTooltip;
    std::function<void(EdgeDockZone)> m_onHoverZone = [](EdgeDockZone) {};
    EdgeDockZone m_hoveredZone = EdgeDockZone::none;
    QPainterPath m_hitRegionPath;
};

// What the pill hands its interaction view on every update.
struct EdgeDockInteractionHandle {
    CapsuleDockEdge dockEdge = CapsuleDockEdge::trailing;
    QString translateTooltip;
    QString expandTooltip;
    QString bodyTooltip;
    std::function<void(EdgeDockZone)> onHoverZone;

    // Copies the fields into the view; a new dock edge rebuilds its input region and re-reads
    // the cursor under the pointer.
    void sync(EdgeDockInteractionView& view) const;
};
