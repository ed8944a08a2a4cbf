#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QRegion>

class QPainter;
class QBrush;

// Rounded rectangles with continuous corners: the curvature eases into the straight edges
// instead of jumping from a line to a circular arc, which is what makes the cards and panels
// read as soft rather than merely rounded.
namespace RoundedShape {

// The outline of `rect` with continuous corners of `radius` (0 or less gives the plain rectangle).
QPainterPath continuous(const QRectF& rect, double radius);

// The same shape inset by half a line width, so that a stroke of that width lies wholly inside
// the original shape.
QPainterPath strokeInside(const QRectF& rect, double radius, double lineWidth);

// Strokes `rect` inside its edge with continuous corners (square joins, miter limit 10).
void drawInsideStroke(QPainter& painter, const QRectF& rect, double radius, double lineWidth, const QBrush& brush);

// A pixel region covering the shape, for window shapes and child clipping.
QRegion region(const QRectF& rect, double radius);

} // namespace RoundedShape
