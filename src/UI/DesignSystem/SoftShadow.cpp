/*
 * Draws a blurred, tinted copy of a rounded card's shape behind the widget the effect is set on. A
 * paint goes through draw(), which renders the shadow only when size, spec or scale differ from
 * the cached ones, then paints the source on top. The same margin formula serves the bounding
 * rectangle, the rendered image and its placement, so the three must change together. The static
 * functions also work without an effect and return plain images.
 */
#include "UI/DesignSystem/SoftShadow.h"

#include "UI/DesignSystem/RoundedShape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Three deviations on each side hold practically the whole blur; rounding up keeps the margin
// whole, so 2.5 gives 8.
double marginFor(double blurRadius)
{
    return std::ceil(blurRadius * 3.0);
}

// One box blur pass over the alpha channel, along rows (horizontal) or columns.
void boxBlur(std::vector<float>& alpha, int width, int height, int radius, bool horizontal)
{
    // A radius of zero would average each sample with itself only.
    if (radius < 1)
        return;
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    // The pass writes back in place, so it sums from a copy of the line; otherwise blurred values
    // would feed into later sums.
    std::vector<float> line(static_cast<size_t>(length));
    const float norm = 1.0f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return horizontal ? alpha[size_t(l) * size_t(width) + size_t(i)] : alpha[size_t(i) * size_t(width) + size_t(l)]; };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[size_t(i)] : 0.0f;
        for (int i = 0; i < length; ++i) {
            at(i) = sum * norm;
            // Sliding the window drops one sample and adds one, so the cost per pixel does not
            // grow with the radius.
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0)
                sum -= line[size_t(out)];
            if (in < length)
                sum += line[size_t(in)];
        }
    }
}

} // namespace

SoftShadowEffect::SoftShadowEffect(QObject* parent)
    : QGraphicsEffect(parent)
{
}

void SoftShadowEffect::setSpec(const Spec& spec)
{
    if (spec == m_spec)
        return;
    m_spec = spec;
    // The blur and offset decide how far the effect paints, so Qt must learn the new bounds before
    // the repaint. The cache needs no reset here because draw() compares specs.
    updateBoundingRect();
    update();
}

QRectF SoftShadowEffect::boundingRectFor(const QRectF& sourceRect) const
{
    const double m = marginFor(m_spec.blurRadius);
    // The union keeps the card itself inside the bounds when a large offset moves the shadow away
    // from it.
    return sourceRect.united(sourceRect.translated(m_spec.offset).adjusted(-m, -m, m, m));
}

QImage SoftShadowEffect::render(const QSizeF& size, const Spec& spec, double scale)
{
    const double margin = marginFor(spec.blurRadius);
    // Adding 0.5 before the cut to int rounds to the nearest pixel.
    const QSize pixels((size.width() + 2 * margin) * scale + 0.5, (size.height() + 2 * margin) * scale + 0.5);
    if (pixels.isEmpty())
        return QImage();
    QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        // Only the alpha of this fill is read afterwards; the shadow's own colour is applied after
        // the blur.
        p.fillPath(RoundedShape::continuous(QRectF(QPointF(margin, margin), size), spec.cornerRadius), Qt::black);
    }
    const int w = shape.width();
    const int h = shape.height();
    std::vector<float> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * size_t(w) + size_t(x)] = float(qAlpha(row[x])) / 255.0f;
    }
    // Three box passes approximate a Gaussian; box radius from the deviation in device pixels.
    const double sigma = spec.blurRadius * scale;
    // Three boxes of radius r have a combined variance of r(r + 1), and this solves that for sigma
    // squared. A sigma of 4 gives 3.53, rounded to 4.
    const int box = int(std::lround(std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) / 2.0 - 0.5));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha, w, h, box, true);
        boxBlur(alpha, w, h, box, false);
    }
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    const QColor c = spec.color;
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float a = alpha[size_t(y) * size_t(w) + size_t(x)] * float(c.alphaF());
            // The image format stores premultiplied colour, so the tint is scaled by the blurred
            // alpha.
            row[x] = qPremultiply(qRgba(c.red(), c.green(), c.blue(), int(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f))));
        }
    }
    out.setDevicePixelRatio(scale);
    return out;
}

QImage SoftShadowEffect::shadowOf(const QImage& source, double blurRadius, const QColor& color)
{
    if (source.isNull())
        return QImage();
    const QImage shape = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = shape.width();
    const int h = shape.height();
    std::vector<float> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * size_t(w) + size_t(x)] = float(qAlpha(row[x])) / 255.0f;
    }
    // The radius is in points while the pixels are the device's, so it grows with the image's own
    // ratio.
    const double sigma = blurRadius * shape.devicePixelRatio();
    const int box = int(std::lround(std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) / 2.0 - 0.5));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha, w, h, box, true);
        boxBlur(alpha, w, h, box, false);
    }
    QImage out(shape.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float a = alpha[size_t(y) * size_t(w) + size_t(x)] * float(color.alphaF());
            row[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(),
                                        int(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f))));
        }
    }
    out.setDevicePixelRatio(shape.devicePixelRatio());
    return out;
}

void SoftShadowEffect::draw(QPainter* painter)
{
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    if (m_spec.color.alpha() > 0 && !source.isEmpty()) {
        const double scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The first draw finds a null cache and renders.
        if (m_cache.isNull() || m_cacheSize != source.size() || !(m_cacheSpec == m_spec) || m_cacheScale != scale) {
            m_cache = render(source.size(), m_spec, scale);
            m_cacheSize = source.size();
            m_cacheSpec = m_spec;
            m_cacheScale = scale;
        }
        const double margin = marginFor(m_spec.blurRadius);
        // The image starts one margin before the card, so its top left moves back by that much
        // after the offset.
        painter->drawImage(source.topLeft() + m_spec.offset - QPointF(margin, margin), m_cache);
    }
    // Runs even when no shadow is drawn, since the widget appears only through this call.
    drawSource(painter);
}
#include "moc_SoftShadow.cpp"
