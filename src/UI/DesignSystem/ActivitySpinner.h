#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The small indeterminate spinner of busy states: twelve spokes fading around the circle, the
// brightest at `phase` (0…1, one turn). Callers advance the phase with an animation of their own.
namespace ActivitySpinner {

void paint(QPainter& painter, const QRectF& box, const QColor& color, double phase);

} // namespace ActivitySpinner
