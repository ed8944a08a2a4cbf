#include "UI/DesignSystem/RoundedShape.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace RoundedShape {

namespace {

// A continuous corner reaches this many radii along each edge.
constexpr double reach = 1.52866483;

} // namespace

QPainterPath continuous(const QRectF& rect, double radius)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    const double r = std::min(radius, std::min(rect.width(), rect.height()) / 2.0 / reach);
    const double l = rect.left();
    const double t = rect.top();
    const double rr = rect.right();
    const double b = rect.bottom();

    // One corner as three cubic pieces, described for the top-right corner in offsets from the
    // corner point ((dx, dy) measured inwards); the other corners are the same by symmetry.
    struct P {
        double along; // distance from the corner along the edge being left
        double in;    // distance from that edge
    };
    auto corner = [&](auto toPoint) {
        path.cubicTo(toPoint(P{1.08849323 * r, 0}), toPoint(P{0.86840689 * r, 0.02022654 * r}),
                     toPoint(P{0.66993427 * r, 0.06549600 * r}));
        path.lineTo(toPoint(P{0.63149399 * r, 0.07491100 * r}));
        path.cubicTo(toPoint(P{0.37282392 * r, 0.16905899 * r}), toPoint(P{0.16905899 * r, 0.37282392 * r}),
                     toPoint(P{0.07491100 * r, 0.63149399 * r}));
        path.lineTo(toPoint(P{0.06549600 * r, 0.66993427 * r}));
        path.cubicTo(toPoint(P{0.02022654 * r, 0.86840689 * r}), toPoint(P{0, 1.08849323 * r}),
                     toPoint(P{0, reach * r}));
    };

    path.moveTo(l + reach * r, t);
    path.lineTo(rr - reach * r, t);
    corner([&](P p) { return QPointF(rr - p.along, t + p.in); });
    path.lineTo(rr, b - reach * r);
    corner([&](P p) { return QPointF(rr - p.in, b - p.along); });
    path.lineTo(l + reach * r, b);
    corner([&](P p) { return QPointF(l + p.along, b - p.in); });
    path.lineTo(l, t + reach * r);
    corner([&](P p) { return QPointF(l + p.in, t + p.along); });
    path.closeSubpath();
    return path;
}

QPainterPath strokeInside(const QRectF& rect, double radius, double lineWidth)
{
    const double half = lineWidth / 2.0;
    return continuous(rect.adjusted(half, half, -half, -half), std::max(radius - half, 0.0));
}

void drawInsideStroke(QPainter& painter, const QRectF& rect, double radius, double lineWidth, const QBrush& brush)
{
    QPen pen(brush, lineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(strokeInside(rect, radius, lineWidth));
    painter.restore();
}

QRegion region(const QRectF& rect, double radius)
{
    return QRegion(continuous(rect, radius).toFillPolygon().toPolygon());
}

} // namespace RoundedShape
