/*
 * Turns the frozen screens under a selection, and the marks on it, into pixels. compositeBaseImage
 * paints the screens into a bitmap; drawAnnotations then shows filtered copies of such a bitmap
 * through the privacy marks and draws the remaining marks above them with drawVectorAnnotation.
 * Marks are in canvas points with y up, so whatever has a natural top, images and text, is flipped
 * back locally just before it is drawn. Sizes in pixels come from bitmapSize, which the transform
 * shares so that both agree on the rounded height. The toolbar's placement and the clipboard
 * export stand apart from this path.
 */
#include "UI/Screen/Studio/ScreenshotRenderer.h"

#include "Platform/Pasteboard.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/ImageBlur.h"
#include "Util/CommandLine.h"
#include "Util/Log.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One process-wide slot, returned by reference so that setFilterObserver can assign it and
// filteredImage can call it. It starts empty, which means nobody is told.
std::function<void(ScreenshotTool, double)>& filterObserver()
{
    static std::function<void(ScreenshotTool, double)> observer;
    return observer;
}

// The rectangle spanned by two points.
QRectF spanned(const QPointF& a, const QPointF& b)
{
    // The points may come in any order, so a drag up or to the left works too: (50, 20) and (10,
    // 80) give x 10, y 20, width 40, height 60.
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// Draws `image` into a rectangle of the y-up canvas space with its first row at the top.
void drawUpright(QPainter& painter, const QRectF& rect, const QImage& image)
{
    // The local origin moves to the rectangle's top edge and y is turned downwards. For a
    // rectangle at y 100 with height 50, local 0 lands on 150 and local 50 on 100, so the first
    // image row is on top.
    painter.save();
    painter.translate(rect.x(), rect.y() + rect.height());
    painter.scale(1, -1);
    painter.drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
    painter.restore();
}

// The system font at `pixels` device-independent pixels on `device`. Sizes are fractional (a
// badge's 12.1), so they are set in points through the device's own resolution.
QFont fontOfPixels(double pixels, QFont::Weight weight, const QPaintDevice* device)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72;
    // A point is 1/72 inch, so 12.1 pixels at 96 dpi become 9.075 points. Without a usable
    // resolution 72 makes points equal pixels. The floor of 0.5 keeps the size positive, as Qt
    // requires.
    font.setPointSizeF(std::max(pixels, 0.5) * 72.0 / dpi);
    font.setWeight(weight);
    return font;
}


// Squares of `cell` pixels, each the average of the pixels it covers. The grid is laid out as
// the system's pixellate filter lays it out: centred on (150, 150) from the image's lower-left
// corner, so the squares stay where they are when the selection grows upwards or to the right.
QImage pixellated(const QImage& source, double cell)
{
    const int width = source.width();
    const int height = source.height();
    // Left edge of square 0, also used as its lower edge. With a cell of 20 it is 140, so square 0
    // covers pixels 140 to 159, pixel 139 belongs to square -1 and pixel 0 to square -7. Indices
    // can therefore be negative and are shifted by the smallest one before use.
    const double origin = 150 - cell / 2;
    std::vector<int> column(width);
    std::vector<int> row(height);
    for (int x = 0; x < width; ++x)
        column[x] = int(std::floor((x + 0.5 - origin) / cell));
    for (int y = 0; y < height; ++y)
        row[y] = int(std::floor((height - (y + 0.5) - origin) / cell));
    // Column indices never fall as x grows, so the first and last entries are the extremes. This
    // needs at least one pixel; filteredImage turns null images away before calling, and its
    // minimum strength keeps the cell from being zero.
    const int firstColumn = column.front();
    const int columns = column.back() - firstColumn + 1;
    const int lastRow = row.back(); // rows count upwards, so the bottom row has the smallest index
    const int rows = row.front() - lastRow + 1;
    std::vector<double> sums(size_t(columns) * rows * 4, 0.0);
    std::vector<int> counts(size_t(columns) * rows, 0);
    auto cellOf = [&](int x, int y) { return size_t(row[y] - lastRow) * columns + (column[x] - firstColumn); };
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t c = cellOf(x, y);
            // The channels are premultiplied, so plain sums already weight each colour by its
            // opacity, and a fully transparent pixel adds no colour to its square.
            sums[c * 4] += qAlpha(line[x]);
            sums[c * 4 + 1] += qRed(line[x]);
            sums[c * 4 + 2] += qGreen(line[x]);
            sums[c * 4 + 3] += qBlue(line[x]);
            ++counts[c];
        }
    }
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t c = cellOf(x, y);
            // Never zero, because this very pixel was counted into the square in the first pass.
            // Squares cut off by the image's edge have smaller counts and average just the pixels
            // they really cover.
            const double n = counts[c];
            line[x] = qRgba(int(std::lround(sums[c * 4 + 1] / n)), int(std::lround(sums[c * 4 + 2] / n)),
                            int(std::lround(sums[c * 4 + 3] / n)), int(std::lround(sums[c * 4] / n)));
        }
    }
    return out;
}

// Text drawn upright into the painter's current (y-down, un-flipped) space, with the soft shadow
// of the studio's text marks: black at 0.35, blurred by 2 points, 1 point below.
void drawShadowedText(QPainter& painter, const QRectF& box, double pixels, QFont::Weight weight, const QString& text,
                      const QColor& color, int flags)
{
    const QTransform toDevice = painter.deviceTransform();
    // The length of one horizontal unit after the transform, which stays positive under the
    // vertical flips used here. The lower bound keeps the blur radius above zero when the painter
    // is scaled down to almost nothing.
    const double deviceScale = std::max(std::hypot(toDevice.m11(), toDevice.m12()), 0.01);
    const QRectF shadowBox = box.translated(0, 1);
    // Room for the blur to fade out on each side: at a device scale of 2 this is 12 + 2 = 14
    // pixels. A smaller margin would cut the shadow off in a visible straight edge.
    const int margin = int(std::ceil(2 * 3 * deviceScale)) + 2;
    const QRect layerRect = toDevice.mapRect(shadowBox).toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage layer(layerRect.size(), QImage::Format_ARGB32_Premultiplied);
    // Beyond 64 Mi pixels, or when the layer cannot be allocated, the shadow is left out and the
    // text below is still drawn.
    if (!layer.isNull() && layerRect.width() * qint64(layerRect.height()) < 64LL * 1024 * 1024) {
        layer.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the blur works on the layer's pixels.
            QPainter shadow(&layer);
            shadow.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            // The painter's own mapping comes first, then the shift to the layer's corner: with
            // the layer at (300, 200), device point (310, 215) falls on layer pixel (10, 15).
            shadow.setTransform(toDevice * QTransform::fromTranslate(-layerRect.x(), -layerRect.y()));
            shadow.setFont(fontOfPixels(pixels, weight, &layer));
            shadow.setPen(QColor(0, 0, 0, int(std::lround(0.35 * 255))));
            shadow.drawText(shadowBox, flags, text);
        }
        // A shadow's blur radius of 2 spreads about one standard deviation of 1.
        ImageBlur::blurInPlace(layer, deviceScale);
        painter.save();
        painter.resetTransform();
        painter.drawImage(layerRect.topLeft(), layer);
        painter.restore();
    }
    painter.setFont(fontOfPixels(pixels, weight, painter.device()));
    painter.setPen(color);
    painter.drawText(box, flags, text);
}

} // namespace

bool ScreenshotRenderer::softwareRenderingFor(const QStringList& arguments, const std::optional<QByteArray>& variable)
{
    // Both are required: the argument without the variable, or the variable with a value other
    // than exactly "1", gives false.
    return CommandLine::contains(arguments, QStringLiteral("--regression")) && variable && *variable == "1";
}

bool ScreenshotRenderer::usesSoftwareRendering()
{
    // Evaluated on the first call and kept for the life of the process, so a later change of the
    // environment has no effect.
    static const bool software = [] {
        const char* name = "VELTORA_REGRESSION_SOFTWARE_RENDERING";
        const std::optional<QByteArray> variable =
            qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
        return softwareRenderingFor(CommandLine::arguments(), variable);
    }();
    return software;
}

// 700 x 300 points at a scale of 1.5 give 1050 x 450 pixels. Each side is worked out alone: a
// product that is not finite or is below 1 becomes 1, so an empty selection still gives a valid
// one-pixel size, and large sides are capped at 1048576.
QSize ScreenshotRenderer::bitmapSize(const QSizeF& selectionSize, double scale)
{
    auto side = [scale](double points) {
        const double pixels = points * scale;
        if (!std::isfinite(pixels) || pixels < 1)
            return 1;
        return int(std::min<double>(std::lround(pixels), 1 << 20));
    };
    return QSize(side(selectionSize.width()), side(selectionSize.height()));
}

// Qt applies the last call first: move the selection's corner to zero, scale and flip, then move
// down by the bitmap's height. For a selection at (100, 50) sized 700 x 300 and a scale of 2, the
// top left corner (100, 350) becomes (0, -600) and then pixel (0, 0), while (100, 50) becomes (0,
// 600).
QTransform ScreenshotRenderer::selectionTransform(const QRectF& selectionRect, double scale)
{
    const int height = bitmapSize(selectionRect.size(), scale).height();
    QTransform transform;
    transform.translate(0, height);
    transform.scale(scale, -scale);
    transform.translate(-selectionRect.x(), -selectionRect.y());
    return transform;
}

std::optional<QImage> ScreenshotRenderer::compositeBaseImage(const QList<ScreenBackdrop>& backdrops,
                                                             const QPointF& overlayOrigin, const QRectF& selectionRect,
                                                             double scale)
{
    if (!std::isfinite(scale) || scale <= 0)
        return std::nullopt;
    QImage bitmap(bitmapSize(selectionRect.size(), scale), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    // A new QImage has undefined contents. Parts of the selection that lie on no screen, such as
    // the gap beside a shorter one, stay transparent.
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(selectionTransform(selectionRect, scale));
    // Frames are global, so subtracting the overlay origin gives canvas points: with the origin at
    // (-1920, 0), a screen at (-1920, 0) is drawn at (0, 0). The bitmap's bounds cut off what lies
    // outside the selection.
    for (const ScreenBackdrop& backdrop : backdrops)
        drawUpright(painter, backdrop.frame.translated(-overlayOrigin), backdrop.image);
    // The painter must let go of the bitmap before it is moved into the return value.
    painter.end();
    return bitmap;
}

void ScreenshotRenderer::setFilterObserver(std::function<void(ScreenshotTool, double)> observer)
{
    filterObserver() = std::move(observer);
}

std::optional<QImage> ScreenshotRenderer::filteredImage(const QImage& image, ScreenshotTool kind, double intensity,
                                                        double scale)
{
    if (!kind.usesPrivacyIntensity() || image.isNull())
        return std::nullopt;
    // The intensity is in points and the filters work in pixels: 12 at a scale of 2 gives 24.
    // Results under 2 or not finite become 2, which also protects the division by the cell size in
    // pixellated.
    double strength = intensity * scale;
    if (!std::isfinite(strength) || strength < 2)
        strength = 2;
    // Told just before the filter runs, with the final strength in pixels. Marks served from the
    // cache in drawAnnotations do not get here.
    if (filterObserver())
        filterObserver()(kind, strength);
    // pixellated reads the scan lines as 32-bit premultiplied pixels, so the format has to be
    // settled first.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage filtered = kind == ScreenshotTool::blur ? ImageBlur::gaussianBlurred(source, strength) : pixellated(source, strength);
    // The result is later stretched over the whole selection, so one of another size would no
    // longer line up with the pixels beneath it.
    if (filtered.isNull() || filtered.size() != image.size())
        return std::nullopt;
    return filtered;
}

// Intensities are rounded to whole numbers: 11.6 and 12.4 share the key ending in 12, and the mark
// filtered first decides the image both show. Neither the base image nor the scale is part of the
// key, so a cache must be emptied when either changes.
QString ScreenshotRenderer::filterKey(const ScreenshotAnnotation& annotation)
{
    return annotation.tool.rawValue() + QLatin1Char('-') + QString::number(std::lround(annotation.intensity));
}

void ScreenshotRenderer::drawAnnotations(const QList<ScreenshotAnnotation>& annotations, QPainter& painter,
                                         const QRectF& selectionRect, const std::optional<QImage>& baseImage,
                                         double scale, FilteredCache* filteredCache)
{
    if (annotations.isEmpty())
        return;
    painter.save();
    painter.setClipRect(selectionRect, Qt::IntersectClip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);

    // Privacy marks lie under every other mark, whatever the order of the list.
    FilteredCache ownCache;
    // Without a cache from the caller a local one serves this call, so several marks of equal tool
    // and intensity still run the filter once.
    FilteredCache& cache = filteredCache ? *filteredCache : ownCache;
    for (const ScreenshotAnnotation& annotation : annotations) {
        if (!annotation.tool.usesPrivacyIntensity() || !baseImage)
            continue;
        const QRectF rect = spanned(annotation.start, annotation.end);
        if (rect.width() < 2 || rect.height() < 2)
            continue;
        const QString key = filterKey(annotation);
        // A missing key gives a null image. Failed filters are not stored, so such a mark is
        // skipped now and tried again on the next paint.
        QImage filtered = cache.value(key);
        if (filtered.isNull()) {
            const std::optional<QImage> made = filteredImage(*baseImage, annotation.tool, annotation.intensity, scale);
            if (!made)
                continue;
            filtered = *made;
            cache.insert(key, filtered);
        }
        painter.save();
        // The filtered image covers the whole selection and is drawn at full size; the clip alone
        // limits it to the mark. That keeps the filtered pixels over their originals wherever the
        // mark lies, and the restore brings back the selection's clip for the next one.
        painter.setClipRect(rect, Qt::IntersectClip);
        drawUpright(painter, selectionRect, filtered);
        painter.restore();
    }
    for (const ScreenshotAnnotation& annotation : annotations) {
        if (!annotation.tool.usesPrivacyIntensity())
            drawVectorAnnotation(annotation, painter);
    }
    painter.restore();
}

// The limits are canvas points and weed out accidental clicks. A drag from (10, 10) to (40, 11) is
// no rectangle, being 1 point high, but it is a line, being about 30 long. Text of blanks alone
// counts as drawable, since drawnText strips nothing but line breaks.
bool ScreenshotRenderer::isDrawable(const ScreenshotAnnotation& annotation)
{
    const QRectF rect = spanned(annotation.start, annotation.end);
    const double length = distance(annotation.start, annotation.end);
    switch (ScreenshotTool::Value(annotation.tool)) {
    case ScreenshotTool::rectangle:
    case ScreenshotTool::ellipse:
    case ScreenshotTool::mosaic:
    case ScreenshotTool::blur:
        return rect.width() >= 2 && rect.height() >= 2;
    case ScreenshotTool::line:
        return length >= 2;
    case ScreenshotTool::arrow:
        return length >= 4;
    case ScreenshotTool::pen:
    case ScreenshotTool::highlighter:
        return !annotation.points.isEmpty();
    case ScreenshotTool::text:
        return !drawnText(annotation.text).isEmpty();
    case ScreenshotTool::stepNumber:
        return true;
    }
    return false;
}

void ScreenshotRenderer::drawVectorAnnotation(const ScreenshotAnnotation& annotation, QPainter& painter)
{
    if (annotation.tool.usesPrivacyIntensity() || !isDrawable(annotation))
        return;
    const QColor color = annotation.color.toColor();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    switch (ScreenshotTool::Value(annotation.tool)) {
    case ScreenshotTool::rectangle:
        painter.setPen(QPen(color, annotation.lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
        painter.drawRect(spanned(annotation.start, annotation.end));
        break;
    case ScreenshotTool::ellipse:
        painter.setPen(QPen(color, annotation.lineWidth));
        painter.drawEllipse(spanned(annotation.start, annotation.end));
        break;
    case ScreenshotTool::line:
        painter.setPen(QPen(color, annotation.lineWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(annotation.start, annotation.end);
        break;
    case ScreenshotTool::arrow: {
        const ArrowGeometry arrow = arrowGeometry(annotation.start, annotation.end, annotation.lineWidth);
        painter.setPen(QPen(color, annotation.lineWidth, Qt::SolidLine, Qt::RoundCap));
        // The shaft stops inside the head, so its round cap does not stick out past the tip.
        painter.drawLine(annotation.start, arrow.shaftEnd);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({annotation.end, arrow.corner1, arrow.corner2}), Qt::WindingFill);
        break;
    }
    case ScreenshotTool::pen:
        drawSmoothStroke(annotation.points, color, annotation.lineWidth, painter);
        break;
    case ScreenshotTool::highlighter: {
        QColor marker = color;
        // Replaces the colour's own alpha rather than multiplying it. The stroke is 4.5 times the
        // line width but at least 12: a width of 4 gives 18, a width of 2 gives 12.
        marker.setAlphaF(0.36f);
        drawSmoothStroke(annotation.points, marker, std::max(annotation.lineWidth * 4.5, 12.0), painter);
        break;
    }
    case ScreenshotTool::text:
        drawText(annotation, painter);
        break;
    case ScreenshotTool::stepNumber:
        drawStepBadge(annotation, painter);
        break;
    case ScreenshotTool::mosaic:
    case ScreenshotTool::blur:
        break;
    }
    painter.restore();
}

void ScreenshotRenderer::drawSmoothStroke(const QList<QPointF>& points, const QColor& color, double lineWidth,
                                          QPainter& painter)
{
    if (points.isEmpty())
        return;
    painter.save();
    painter.setPen(QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (points.size() == 1) {
        // A click without a drag leaves a dot as wide as the stroke.
        painter.drawPoint(points.first());
    } else {
        QPainterPath path(points.first());
        if (points.size() == 2) {
            path.lineTo(points.at(1));
        } else {
            // Through the midpoints, with the recorded points as control points: a smooth line
            // that stays close to the hand's path.
            for (qsizetype i = 1; i + 1 < points.size(); ++i)
                path.quadTo(points.at(i), (points.at(i) + points.at(i + 1)) / 2);
            // The curves end at the midpoint of the last two points, so a straight piece covers
            // the rest. For (0, 0), (10, 0), (20, 10) there is one curve to (15, 5), bent towards
            // (10, 0), and then a line to (20, 10).
            path.lineTo(points.last());
        }
        painter.drawPath(path);
    }
    painter.restore();
}

ScreenshotRenderer::ArrowGeometry ScreenshotRenderer::arrowGeometry(const QPointF& start, const QPointF& end,
                                                                    double lineWidth)
{
    ArrowGeometry arrow;
    const double length = distance(start, end);
    // A width of 4 asks for a head of 16.8, which an arrow 100 long gets. One only 20 long is held
    // to 55 percent of its length, 11, so some shaft stays visible.
    arrow.headLength = std::min(std::max(4.2 * lineWidth, 13.0), 0.55 * length);
    // Equal end points have no direction; returning here avoids dividing by zero and folds the
    // whole arrow onto its end.
    if (length <= 0) {
        arrow.shaftEnd = arrow.corner1 = arrow.corner2 = end;
        return arrow;
    }
    const QPointF unit = (end - start) / length;
    const QPointF normal(-unit.y(), unit.x());
    // Along the x axis from 0 to 100 with a width of 5 the head is 21 long: the shaft ends at
    // 84.88, the head's base is at 79 and its corners lie 9.24 to either side.
    arrow.shaftEnd = end - unit * 0.72 * arrow.headLength;
    const QPointF base = end - unit * arrow.headLength;
    arrow.corner1 = base + normal * 0.44 * arrow.headLength;
    arrow.corner2 = base - normal * 0.44 * arrow.headLength;
    return arrow;
}

// Strips line breaks at both ends but keeps those inside and all blanks, so a break, " a", a
// break, "b" and a break become " a", a break and "b". Text made of breaks alone becomes empty,
// which isDrawable and drawText take as nothing to draw.
QString ScreenshotRenderer::drawnText(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    auto isBreak = [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029)
               || c == QChar(0x85) || c == QChar(0x0B) || c == QChar(0x0C);
    };
    while (first < last && isBreak(text.at(first)))
        ++first;
    while (last > first && isBreak(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

void ScreenshotRenderer::drawText(const ScreenshotAnnotation& annotation, QPainter& painter)
{
    const QString text = drawnText(annotation.text);
    if (text.isEmpty())
        return;
    const QFont font = fontOfPixels(annotation.fontSize, QFont::DemiBold, painter.device());
    const QFontMetricsF metrics(font, painter.device());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
    // The huge rectangle keeps lines from being wrapped or limited, so the result is the widest
    // line by the height of all lines. Drawing uses the same flags, otherwise the text might not
    // fit the measured box.
    const QSizeF size = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), flags, text).size();
    painter.save();
    // Un-flipped at the text's lower-left corner: the text grows up and to the right.
    painter.translate(annotation.start);
    painter.scale(1, -1);
    // In the flipped space negative y is up: a box 30 high with the mark's start at y 200 covers
    // 200 to 230 on the canvas.
    drawShadowedText(painter, QRectF(0, -size.height(), size.width(), size.height()), annotation.fontSize,
                     QFont::DemiBold, text, annotation.color.toColor(), flags);
    painter.restore();
}

double ScreenshotRenderer::stepBadgeRadius(double fontSize)
{
    // A font size of 20 gives 13.6, while 16 would give 10.88 and is raised to 11.
    return std::max(fontSize * 0.68, 11.0);
}

double ScreenshotRenderer::stepBadgeFontSize(double fontSize)
{
    // Taken from the limited radius, not from the font size, so the label keeps its proportion to
    // the circle: a font size of 16 gives 12.1.
    return stepBadgeRadius(fontSize) * 1.1;
}

QColor ScreenshotRenderer::stepBadgeLabelColor(const ScreenshotColor& color)
{
    // All three components must exceed 0.85. Of the palette just white does, and gets a black
    // label; yellow, with green at 0.8, keeps a white one. Alpha plays no part.
    const bool white = color.red > 0.85 && color.green > 0.85 && color.blue > 0.85;
    return white ? QColor(Qt::black) : QColor(Qt::white);
}

void ScreenshotRenderer::drawStepBadge(const ScreenshotAnnotation& annotation, QPainter& painter)
{
    const double radius = stepBadgeRadius(annotation.fontSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(annotation.color.toColor());
    painter.drawEllipse(annotation.start, radius, radius);
    QColor ring(Qt::white);
    ring.setAlphaF(0.92f);
    painter.setPen(QPen(ring, 1.5));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the disc's edge, so the ring reaches 0.75 points past the radius.
    painter.drawEllipse(annotation.start, radius, radius);

    const QString label = QString::number(annotation.stepNumber);
    const double pixels = stepBadgeFontSize(annotation.fontSize);
    const QFont font = fontOfPixels(pixels, QFont::Bold, painter.device());
    const QFontMetricsF metrics(font, painter.device());
    const QSizeF size(metrics.horizontalAdvance(label), metrics.height());
    // With the origin on the badge's centre the flip turns the label upright in place, and a box
    // symmetrical about zero keeps it centred.
    painter.translate(annotation.start);
    painter.scale(1, -1);
    painter.setFont(font);
    painter.setPen(stepBadgeLabelColor(annotation.color));
    painter.drawText(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), Qt::AlignCenter, label);
    painter.restore();
}

QRectF ScreenshotRenderer::toolbarFrame(const QRectF& selectionRect, const QSizeF& toolbarSize, const QRectF& visible)
{
    const double w = toolbarSize.width();
    const double h = toolbarSize.height();
    const double selMinY = selectionRect.y();
    const double selMaxY = selectionRect.y() + selectionRect.height();
    const double visMinX = visible.x();
    const double visMaxX = visible.x() + visible.width();
    const double visMinY = visible.y();
    const double visMaxY = visible.y() + visible.height();

    // Centred on the selection and kept 12 points inside the visible area. If the toolbar is too
    // wide for both margins, the inner max makes the left one win and the right side runs over.
    const double x = std::min(std::max(selectionRect.center().x() - w / 2, visMinX + 12),
                              std::max(visMinX + 12, visMaxX - w - 12));
    // Below the selection first, then above it, then inside its lower edge. In a visible area 800
    // high at y 0, a toolbar 50 high goes to 140 for a selection at y 200. For one from 40 to 340
    // that would be -20, so it goes to 350. For one from 0 to 800 neither fits and it sits at 12.
    double y = selMinY - 10 - h;
    if (y < visMinY + 12) {
        y = selMaxY + 10;
        if (y + h > visMaxY - 12)
            y = std::min(std::max(selMinY + 12, visMinY + 12), std::max(visMinY + 12, visMaxY - h - 12));
    }
    return QRectF(x, y, w, h);
}

void ScreenshotRenderer::copyToPasteboard(const QImage& image)
{
    Platform::Pasteboard* pasteboard = Platform::Services::get<Platform::Pasteboard>();
    if (!pasteboard) {
        Log::warn(QStringLiteral("screenshot not copied: no clipboard"));
        return;
    }
    // One point per pixel, whatever the image was drawn for.
    QImage copy = image;
    // Changing the ratio affects this copy alone; the caller's image keeps its own.
    copy.setDevicePixelRatio(1);

    auto encoded = [&copy](const char* format) -> std::optional<QByteArray> {
        QByteArray data;
        QBuffer buffer(&data);
        if (copy.isNull() || !buffer.open(QIODevice::WriteOnly) || !copy.save(&buffer, format))
            return std::nullopt;
        return data;
    };
    Platform::PasteboardContents contents;
    // TIFF is tried only once PNG has worked, so the contents hold both, PNG alone or nothing. The
    // image itself is passed on in each case.
    if (const auto png = encoded("PNG")) {
        contents.append({QString::fromLatin1(Platform::Pasteboard::pngType), *png});
        if (const auto tiff = encoded("TIFF"))
            contents.append({QString::fromLatin1(Platform::Pasteboard::tiffType), *tiff});
    }
    pasteboard->writeImage(copy, contents);
}
