#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointer>

// A soft drop shadow of a rounded card, drawn outside the widget's own rectangle (into its
// parent) like a shadow that takes no layout space. The shadow is the blurred shape of the card,
// cached per size, colour and scale, so repaints of the card's content cost one image draw.
class SoftShadowEffect final : public QGraphicsEffect {
    Q_OBJECT

public:
    struct Spec {
        double cornerRadius = 0;
        double blurRadius = 0; // the blur's spread; a Gaussian with this standard deviation
        QPointF offset;
        QColor color;
        bool operator==(const Spec&) const = default;
    };

    explicit SoftShadowEffect(QObject* parent = nullptr);
    void setSpec(const Spec& spec);
    const Spec& spec() const { return m_spec; }

    QRectF boundingRectFor(const QRectF& sourceRect) const override;

    // The blurred shape of a rounded rectangle of `size`, with a margin of three deviations on
    // every side, at `scale` device pixels per point.
    static QImage render(const QSizeF& size, const Spec& spec, double scale);
    // The shadow of any drawing: the alpha of `shape` blurred by `blurRadius` points and tinted
    // with `color`, the same size and scale as `shape` (leave room for the blur around the drawing).
    static QImage shadowOf(const QImage& shape, double blurRadius, const QColor& color);

protected:
    void draw(QPainter* painter) override;

private:
    Spec m_spec;
    QImage m_cache;
    QSizeF m_cacheSize;
    Spec m_cacheSpec;
    double m_cacheScale = 0;
};
