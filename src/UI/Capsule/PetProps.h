#pragma once

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

class QPainter;

// The desk the pet bumps into during its desk pose, drawn in an 88 × 44 box: a wooden top, a leg
// and, on impact, three orange sparks; on impact the whole desk lifts by 2 and tilts by 2.2°
// about its trailing edge. `impact` runs from 0 (at rest) to 1 (hit), so the view can ease it.
namespace PetDeskProp {

inline constexpr QSizeF size{88, 44};
// Where the sparks sit in the box (at full size).
inline constexpr QRectF sparksRect{25, 12, 12, 8};

void paint(QPainter& painter, const QPointF& topLeft, double impact);

} // namespace PetDeskProp

// The outline of the pet's speech bubble: a rounded body with 9 points left below it for a tail
// near its left end. `insetAmount` pulls the outline in, so a stroke drawn inside the edge follows
// it; the tail's horizontal positions stay put.
struct PetSpeechBubbleShape {
    double insetAmount = 0;

    QRectF body(const QRectF& rect) const;
    QPolygonF tail(const QRectF& rect) const;
    QPainterPath path(const QRectF& rect) const;
    PetSpeechBubbleShape inset(double amount) const { return {insetAmount + amount}; }
};
