#pragma once

#include "App/Capsule/CapsuleDockEdge.h"

#include <QPainterPath>
#include <QRectF>

// The outline of a tab that hugs a screen edge: straight along the docked edge, flaring into it
// with concave quarter-ellipse fillets at top and bottom, and rounded towards the screen's
// interior. The path starts at the docked edge's top corner and ends at its bottom corner, left
// open, so a stroke of it draws no line along the screen edge. Fillets and corner shrink on small
// rectangles (fx ≤ 42 % of the width, fy ≤ 22 % of the height, the radius ≤ 45 % of the height
// left between the fillets and ≤ the width beside them) so the outline stays well formed.
QPainterPath edgeDockOpenPath(const QRectF& rect, const CapsuleDockEdge& dockEdge, double filletX, double filletY,
                              double outerRadius);

// The filled tab: the open outline closed along the docked edge.
struct EdgeDockTabShape {
    CapsuleDockEdge dockEdge = CapsuleDockEdge::trailing;
    double filletX = 18;
    double filletY = 22;
    double outerRadius = 22;

    QPainterPath path(const QRectF& rect) const;
};

// The tab's border: the open outline as it is.
struct EdgeDockBorderPath {
    CapsuleDockEdge dockEdge = CapsuleDockEdge::trailing;
    double filletX = 18;
    double filletY = 22;
    double outerRadius = 22;

    QPainterPath path(const QRectF& rect) const;
};
