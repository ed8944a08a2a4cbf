/*
 * Draws one frame of a busy indicator from its arguments alone: no state is kept here, so motion
 * comes from repeated calls with a changing phase.
 */
#include "UI/DesignSystem/ActivitySpinner.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace ActivitySpinner {

void paint(QPainter& painter, const QRectF& box, const QColor& color, double phase)
{
    constexpr int spokes = 12;
    const double size = std::min(box.width(), box.height());
    if (size <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center());
    const double outer = size / 2;
    const double inner = outer * 0.48;
    // The modulo wraps full turns: phase 0.25 gives spoke 3, and phase 1.0 gives spoke 0 again.
    const int lead = int(std::floor(phase * spokes)) % spokes;
    for (int i = 0; i < spokes; ++i) {
        // Spokes behind the leading one fade out, like a trail.
        const int behind = (lead - i + spokes) % spokes;
        QColor c = color;
        // With lead 3, spoke 3 keeps the full alpha, spoke 2 about 93% of it, and spoke 4, eleven
        // steps behind, 25%.
        c.setAlphaF(color.alphaF() * float(1.0 - 0.75 * behind / double(spokes - 1)));
        QPen pen(c, std::max(1.0, size * 0.09), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // The quarter turn taken off puts spoke 0 at the top.
        const double angle = 2 * M_PI * i / spokes - M_PI / 2;
        painter.drawLine(QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                         QPointF(std::cos(angle) * outer * 0.92, std::sin(angle) * outer * 0.92));
    }
    painter.restore();
}

} // namespace ActivitySpinner
