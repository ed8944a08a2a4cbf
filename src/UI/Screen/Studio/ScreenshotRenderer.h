#pragma once

#include "UI/Screen/Studio/ScreenBackdrop.h"
#include "UI/Screen/Studio/ScreenshotAnnotation.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <functional>
#include <optional>

class QPainter;

// The drawing rules of the screenshot studio, shared by the live canvas and the final image that
// is copied, saved, pinned or recognised.
//
// Drawing happens in the canvas space: points, origin at the lower left of the studio, y up. A
// painter is brought into it by one transform (selectionTransform for a bitmap of the selection;
// the canvas flips its own height), and text is drawn upright, un-flipped at its own origin.
// Bitmaps are premultiplied ARGB. Main thread only, apart from the pure helpers.
class ScreenshotRenderer {
public:
    // Filtered images of the selection by key ("mosaic-15", "blur-14").
    using FilteredCache = QHash<QString, QImage>;

    // True only when the process runs with --regression and VELTORA_REGRESSION_SOFTWARE_RENDERING
    // is exactly "1"; settled once per process. The filters always run on the processor here; the
    // flag tells the callers that pass it on (the scanner's useCPU).
    static bool usesSoftwareRendering();
    // The rule for given arguments and value of the variable (none when it is not set).
    static bool softwareRenderingFor(const QStringList& arguments, const std::optional<QByteArray>& variable);

    // The backdrops under `selectionRect` as a bitmap of selection × scale pixels (each side
    // rounded half away from zero, at least 1). Each backdrop is drawn into its frame moved by
    // −overlayOrigin; pixels no backdrop covers stay transparent. None when the bitmap cannot
    // be made.
    static std::optional<QImage> compositeBaseImage(const QList<ScreenBackdrop>& backdrops, const QPointF& overlayOrigin,
                                                    const QRectF& selectionRect, double scale);
    // The size of that bitmap.
    static QSize bitmapSize(const QSizeF& selectionSize, double scale);
    // Maps canvas points into a bitmap of `selectionRect` at `scale` (the bitmap's y down).
    static QTransform selectionTransform(const QRectF& selectionRect, double scale);

    // Draws the marks into a painter already in the canvas space, clipped to `selectionRect`.
    // Privacy marks (mosaic, blur) are drawn first, each revealing its own rectangle of the
    // filtered `baseImage` (the bitmap of the selection), and every other mark over them, each
    // group in list order. A filter runs only for a key missing from `filteredCache`, and its
    // image is added there, so a caller that keeps the cache between paints filters each mark
    // once; without a cache each call filters afresh, once per key.
    static void drawAnnotations(const QList<ScreenshotAnnotation>& annotations, QPainter& painter,
                                const QRectF& selectionRect, const std::optional<QImage>& baseImage, double scale,
                                FilteredCache* filteredCache = nullptr);

    // The frame of the studio toolbar of `toolbarSize` for a selection, kept 12 points inside
    // `visible` (the visible frame of the selection's screen, canvas space): below the
    // selection when it fits, else above, else inside near its bottom edge.
    static QRectF toolbarFrame(const QRectF& selectionRect, const QSizeF& toolbarSize, const QRectF& visible);

    // Puts a finished image on the clipboard: PNG and TIFF data and the image itself; only the
    // image when it cannot be encoded as PNG.
    static void copyToPasteboard(const QImage& image);

    // --- The pieces of the rules, for the canvas and the tests.

    // The filtered image of the same size, or none for a tool that is no filter. The strength
    // is intensity × scale pixels, at least 2.
    static std::optional<QImage> filteredImage(const QImage& image, ScreenshotTool kind, double intensity, double scale);
    // The key of a privacy mark's filtered image.
    static QString filterKey(const ScreenshotAnnotation& annotation);
    // Called with the tool and strength (pixels) of every filter run; empty to stop.
    static void setFilterObserver(std::function<void(ScreenshotTool, double)> observer);

    struct ArrowGeometry {
        double headLength = 0;
        QPointF shaftEnd;
        QPointF corner1;
        QPointF corner2;
    };
    static ArrowGeometry arrowGeometry(const QPointF& start, const QPointF& end, double lineWidth);

    // A text mark's words as drawn: without leading and trailing line breaks (spaces stay).
    static QString drawnText(const QString& text);

    static double stepBadgeRadius(double fontSize);
    static double stepBadgeFontSize(double fontSize);
    // Black on the white palette colour (red, green and blue all above 0.85), white otherwise.
    static QColor stepBadgeLabelColor(const ScreenshotColor& color);

    // Whether a mark of this geometry draws anything (rectangles and ellipses at least 2 × 2,
    // lines 2 long, arrows 4, free-hand marks a point, text a character after trimming).
    static bool isDrawable(const ScreenshotAnnotation& annotation);

private:
    static void drawVectorAnnotation(const ScreenshotAnnotation& annotation, QPainter& painter);
    static void drawSmoothStroke(const QList<QPointF>& points, const QColor& color, double lineWidth, QPainter& painter);
    static void drawText(const ScreenshotAnnotation& annotation, QPainter& painter);
    static void drawStepBadge(const ScreenshotAnnotation& annotation, QPainter& painter);
};
