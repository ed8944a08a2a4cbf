#pragma once

#include <QPointF>
#include <QRectF>

// Converts between the three coordinate spaces of screens and windows:
// - Qt's global space (the X root window's): top-left origin at the virtual desktop's corner;
// - the top-left space: points, origin at the primary screen's top-left corner, y down (screen
//   grabs, window bounds, positioned lines);
// - the y-up space: origin at the primary screen's bottom-left corner, y up (screen frames,
//   the pointer, panels placed by the application's logic).
// Placement logic stays in the top-left or y-up space; Qt's space is met only at the window edge.
// `primary` is the primary screen's geometry in Qt's global space.
namespace ScreenGeometry {

QPointF toYUp(const QPointF& qtPoint, const QRectF& primary);
QRectF toYUp(const QRectF& qtRect, const QRectF& primary);
QPointF fromYUp(const QPointF& yUpPoint, const QRectF& primary);
QRectF fromYUp(const QRectF& yUpRect, const QRectF& primary);

QRectF toTopLeft(const QRectF& qtRect, const QRectF& primary);
QRectF fromTopLeft(const QRectF& topLeftRect, const QRectF& primary);

// Between the y-up and top-left spaces: y = (maxY of the first screen's y-up frame) − maxY.
// The same formula works both ways.
QRectF flipped(const QRectF& rect, double firstScreenMaxY);

// A point of a window between its own y-up space and its widget space (y down): y = height − y.
// The same formula works both ways.
QPointF flippedInWindow(const QPointF& point, double windowHeight);

// The primary screen's geometry in Qt's global space; empty without a screen.
QRectF primaryGeometry();

} // namespace ScreenGeometry
