#include "UI/Capsule/PetProps.h"

#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/SoftShadow.h"

#include <QLinearGradient>
#include <QPainter>

namespace PetDeskProp {

void paint(QPainter& p, const QPointF& topLeft, double impact)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(topLeft);
    if (impact > 0) {
        // Lifted and tilted about the middle of its trailing edge.
        const QPointF pivot(size.width(), size.height() / 2);
        p.translate(0, -2 * impact);
        p.translate(pivot);
        p.rotate(2.2 * impact);
        p.translate(-pivot);
    }

    // The top, with its shadow below and a dark lip along its lower edge.
    const QRectF top(0, 0, size.width(), 12);
    const QPainterPath topShape = RoundedShape::continuous(top, 4);
    {
        // The top's shape never changes: its shadow is blurred once for each pixel density.
        static QImage shadow;
        const double scale = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        const double margin = 8;
        if (shadow.isNull() || shadow.devicePixelRatio() != scale) {
            QImage shape((QSizeF(top.width() + 2 * margin, top.height() + 2 * margin) * scale).toSize(),
                         QImage::Format_ARGB32_Premultiplied);
            shape.setDevicePixelRatio(scale);
            shape.fill(Qt::transparent);
            QPainter s(&shape);
            s.setRenderHint(QPainter::Antialiasing);
            s.translate(margin, margin);
            s.fillPath(topShape, Qt::black);
            s.end();
            shadow = SoftShadowEffect::shadowOf(shape, 1, QColor::fromRgbF(0, 0, 0, 0.28f));
        }
        // Its edges lie in the transparent margin: without antialiasing a tilted copy stays one
        // span a row, which Qt's raster engine keeps on this thread.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawImage(QPointF(-margin, -margin + 2), shadow);
        p.setRenderHint(QPainter::Antialiasing);
    }
    QLinearGradient wood(top.topLeft(), top.bottomLeft());
    wood.setColorAt(0, QColor::fromRgbF(0.76f, 0.57f, 0.36f));
    wood.setColorAt(1, QColor::fromRgbF(0.48f, 0.31f, 0.18f));
    p.fillPath(topShape, wood);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0, 0, 0, 0.38f));
    p.drawRoundedRect(QRectF(0, top.bottom() - 2, top.width(), 2), 1, 1);

    // The leg, under the trailing end.
    p.fillPath(RoundedShape::continuous(QRectF(size.width() - 7 - 5, 9, 7, 35), 2), QColor::fromRgbF(0.36f, 0.23f, 0.14f));

    // The sparks grow from half size about their bottom centre as they fade in.
    if (impact > 0) {
        p.save();
        p.setOpacity(p.opacity() * impact);
        const QPointF anchor(sparksRect.center().x(), sparksRect.bottom());
        const double grow = 0.5 + 0.5 * impact;
        p.translate(anchor);
        p.scale(grow, grow);
        p.translate(-anchor);
        const QColor orange(255, 149, 0);
        const auto spark = [&](double x, double height, double angle) {
            p.save();
            const QRectF box(x, sparksRect.bottom() - 4 - height / 2, 2, height);
            p.translate(box.center());
            p.rotate(angle);
            p.translate(-box.center());
            p.setBrush(orange);
            p.drawRoundedRect(box, 1, 1);
            p.restore();
        };
        spark(sparksRect.left(), 7, -24);
        spark(sparksRect.left() + 5, 8, 0);
        spark(sparksRect.left() + 10, 7, 24);
        p.restore();
    }
    p.restore();
}

} // namespace PetDeskProp

QRectF PetSpeechBubbleShape::body(const QRectF& rect) const
{
    const double i = insetAmount;
    return QRectF(rect.left() + i, rect.top() + i, rect.width() - 2 * i, rect.height() - 9 - 2 * i);
}

QPolygonF PetSpeechBubbleShape::tail(const QRectF& rect) const
{
    const double baseY = body(rect).bottom() - 1;
    return QPolygonF({QPointF(rect.left() + 18, baseY), QPointF(rect.left() + 11, rect.bottom() - insetAmount),
                      QPointF(rect.left() + 32, baseY)});
}

QPainterPath PetSpeechBubbleShape::path(const QRectF& rect) const
{
    QPainterPath tailPath;
    tailPath.addPolygon(tail(rect));
    tailPath.closeSubpath();
    // One outline, so a stroke along it draws no seam where the tail meets the body.
    return RoundedShape::continuous(body(rect), 13).united(tailPath);
}
