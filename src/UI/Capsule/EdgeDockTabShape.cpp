#include "UI/Capsule/EdgeDockTabShape.h"

#include <algorithm>

QPainterPath edgeDockOpenPath(const QRectF& rect, const CapsuleDockEdge& dockEdge, double filletX, double filletY,
                              double outerRadius)
{
    const double W = rect.width();
    const double H = rect.height();
    const double fx = std::min(0.42 * W, filletX);
    const double fy = std::min(0.22 * H, filletY);
    const double R = std::max(0.0, std::min({0.45 * (H - 2 * fy), W - fx, outerRadius}));
    // The cubic that best follows a quarter ellipse puts its controls this far along the tangents.
    constexpr double k = 0.55228475;
    constexpr double k1 = 1 - k;

    // u runs from the side facing the screen's interior (0) to the docked edge (W), v downwards.
    const bool trailing = dockEdge == CapsuleDockEdge::trailing;
    const auto at = [&](double u, double v) {
        return QPointF(trailing ? rect.left() + u : rect.right() - u, rect.top() + v);
    };

    QPainterPath path;
    path.moveTo(at(W, 0));
    path.cubicTo(at(W, k * fy), at(W - k1 * fx, fy), at(W - fx, fy));
    path.lineTo(at(R, fy));
    path.cubicTo(at(k1 * R, fy), at(0, fy + k1 * R), at(0, fy + R));
    path.lineTo(at(0, H - fy - R));
    path.cubicTo(at(0, H - fy - k1 * R), at(k1 * R, H - fy), at(R, H - fy));
    path.lineTo(at(W - fx, H - fy));
    path.cubicTo(at(W - k1 * fx, H - fy), at(W, H - k * fy), at(W, H));
    return path;
}

QPainterPath EdgeDockTabShape::path(const QRectF& rect) const
{
    QPainterPath path = edgeDockOpenPath(rect, dockEdge, filletX, filletY, outerRadius);
    path.closeSubpath();
    return path;
}

QPainterPath EdgeDockBorderPath::path(const QRectF& rect) const
{
    return edgeDockOpenPath(rect, dockEdge, filletX, filletY, outerRadius);
}
