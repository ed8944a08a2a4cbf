/*
 * Lays translated lines over a page at the places of their originals. draw() goes through the
 * blocks one at a time: it shifts a line's rectangle to the media box's corner, fills it with the
 * colour sampledBackground() finds around the line, and writes the translation on top.
 * fittedFontSize() chooses the size by measuring trial lines, and textColor() chooses black or
 * white from the sampled colour. Both spaces occur here: rectangles keep the page's upward y until
 * the fill, while the painter and the bitmap count downward.
 */
#include "Capture/Documents/PDFTranslatedLayoutView.h"

#include "Capture/Documents/PDFTranslationPageView.h"

#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

QSizeF PDFTranslatedLayoutView::pageSize() const
{
    // The small allowance keeps rounding noise from adding a point: 612.0000001 stays 612, while
    // 595.28 becomes 596.
    return QSizeF(std::max(1.0, std::ceil(mediaBounds.width() - 1e-6)), std::max(1.0, std::ceil(mediaBounds.height() - 1e-6)));
}

void PDFTranslatedLayoutView::draw(QPainter& painter) const
{
    const QRectF viewBounds(0, 0, mediaBounds.width(), mediaBounds.height());
    // The flip uses the rounded height, so the fraction gained by rounding lies at the top and the
    // lower-left corners coincide. With a media height of 841.89 the page is 842 high, and a box
    // from 800 to 812 starts 842 - 812 = 30 from the top.
    const double pageHeight = pageSize().height();
    for (const auto& [block, translation] : blocks) {
        // An empty or unchanged translation gets no patch, so the source line stays visible.
        if (translation.isEmpty() || translation == block.text)
            continue;
        const QRectF moved = block.bounds.translated(-mediaBounds.left(), -mediaBounds.top()).intersected(viewBounds);
        if (moved.isEmpty())
            continue;
        const QRectF box = moved.adjusted(-0.4, -0.25, 0.4, 0.25).intersected(viewBounds);
        if (box.isEmpty())
            continue;
        // Takes the unshifted rectangle, because the sampling subtracts the media box's origin
        // itself.
        const QColor background = sampledBackground(block.bounds);
        // From the page's upward space to the painter's downward one.
        const QRectF onPage(box.left(), pageHeight - (box.top() + box.height()), box.width(), box.height());
        painter.fillRect(onPage, background);

        const double size = fittedFontSize(translation, box, languageCode);
        const PDFPageText::Line line = PDFPageText::line(translation, PDFPageText::font(size, languageCode));
        // The clip cuts off text too large even at the smallest size; restoring keeps it from
        // applying to the next line.
        painter.save();
        painter.setClipRect(onPage);
        painter.setPen(textColor(background));
        line.draw(painter, onPage.topLeft());
        painter.restore();
    }
}

QColor PDFTranslatedLayoutView::sampledBackground(const QRectF& around) const
{
    if (pageBitmap.isNull() || pageBitmap.width() < 1 || pageBitmap.height() < 1)
        return Qt::white;
    const double xs[] = {around.left() + 1, around.center().x(), around.right() - 1};
    // The rectangle is upward: top() is its lower edge.
    const double ys[] = {around.top() - 1.5, around.top() + around.height() + 1.5};

    struct Bucket {
        int count = 0;
        double red = 0, green = 0, blue = 0;
    };
    // Keys in the order first met, since QHash has no stable order; with the strict comparison
    // below, this decides ties.
    QList<int> order;
    QHash<int, Bucket> buckets;
    const double mediaWidth = std::max(mediaBounds.width(), 1.0);
    const double mediaHeight = std::max(mediaBounds.height(), 1.0);
    const double mediaTop = mediaBounds.top() + mediaBounds.height();
    for (double x : xs) {
        for (double y : ys) {
            const double column = (pageBitmap.width() - 1) * (x - mediaBounds.left()) / mediaWidth;
            const double row = (pageBitmap.height() - 1) * (mediaTop - y) / mediaHeight;
            if (!std::isfinite(column) || !std::isfinite(row))
                continue;
            const long c = long(std::trunc(column));
            const long r = long(std::trunc(row));
            // Truncation moves -0.4 to pixel 0, so only positions a whole pixel or more outside
            // are dropped.
            if (column <= -1 || row <= -1 || c < 0 || r < 0 || c >= pageBitmap.width() || r >= pageBitmap.height())
                continue;
            const QColor sample = pageBitmap.pixelColor(int(c), int(r)).toRgb();
            const float red = sample.redF(), green = sample.greenF(), blue = sample.blueF();
            // Each channel gives 0 to 12, making the key a three-digit number in base 13: white is
            // 12 * 169 + 12 * 13 + 12 = 2196.
            const int key = int(red * 12) * 169 + int(green * 12) * 13 + int(blue * 12);
            if (!buckets.contains(key))
                order << key;
            Bucket& bucket = buckets[key];
            ++bucket.count;
            bucket.red += red;
            bucket.green += green;
            bucket.blue += blue;
        }
    }
    if (order.isEmpty())
        return Qt::white;
    int best = order.first();
    for (int key : order)
        if (buckets.value(key).count > buckets.value(best).count)
            best = key;
    const Bucket& bucket = buckets[best];
    return QColor::fromRgbF(float(bucket.red / bucket.count), float(bucket.green / bucket.count),
                            float(bucket.blue / bucket.count), 1.0f);
}

double PDFTranslatedLayoutView::fittedFontSize(const QString& text, const QRectF& box, const QString& languageCode)
{
    double lower = 4;
    double best = 4;
    // A box 12 high starts at 11.04, so the first trial is 7.52. The floor of 5 keeps the range
    // wide enough for at least one trial.
    double upper = std::clamp(box.height() * 0.92, 5.0, 22.0);
    while (upper - lower > 0.25) {
        const double middle = (lower + upper) / 2;
        const PDFPageText::Line line = PDFPageText::line(text, PDFPageText::font(middle, languageCode));
        if (line.width <= box.width() + 0.5 && line.height <= box.height() + 0.5) {
            best = lower = middle;
        } else {
            upper = middle;
        }
    }
    return best;
}

QColor PDFTranslatedLayoutView::textColor(const QColor& background)
{
    const QColor rgb = background.isValid() ? background.toRgb() : QColor(Qt::white);
    const double luminance = 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF();
    return luminance < 0.48 ? QColor(Qt::white) : QColor(Qt::black);
}
