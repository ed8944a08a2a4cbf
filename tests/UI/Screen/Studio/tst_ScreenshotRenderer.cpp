// The studio's drawing rules, checked on the pixels they produce: the composite of the frozen
// screens, every tool in the y-up canvas space, the privacy filters and how often they run, the
// toolbar's place, and the image put on the clipboard.
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Services.h"
#include "UI/Screen/Studio/ScreenshotCanvasView.h"
#include "UI/Screen/Studio/ScreenshotRenderer.h"
#include "UI/Screen/Studio/ScreenshotStudioState.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTest>

namespace {

// A backdrop whose quarters differ: red top-left, green top-right, blue bottom-left, yellow
// bottom-right, as the screen shows them.
QImage quarters(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Halves are rounded down and the right and lower quarters take the rest, so odd sizes are
    // covered too. That matters because the new image's pixels are not initialised.
    const int w = size.width() / 2, h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

// Black and white squares of `cell` pixels.
QImage checkerboard(QSize size, int cell)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The square at the top-left corner is white: with a cell of 3, columns 0 to 2 are white and 3
    // to 5 black in the first row. Both values are opaque, so they are the same premultiplied or
    // not.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, ((x / cell + y / cell) % 2) ? 0xff000000 : 0xffffffff);
    return image;
}

// The width, font size and intensity are fixed defaults that expected values below rely on, such
// as the strength 15 of a plain mosaic mark. Tests that need others change the returned mark.
ScreenshotAnnotation mark(ScreenshotTool tool, QPointF start, QPointF end, int colorIndex = 0)
{
    ScreenshotAnnotation annotation;
    annotation.tool = tool;
    annotation.start = start;
    annotation.end = end;
    annotation.color = ScreenshotColor::paletteEntry(colorIndex);
    annotation.lineWidth = 3.5;
    annotation.fontSize = 18;
    annotation.intensity = 15;
    return annotation;
}

// The marks drawn over `base` (the bitmap of `selection` at `scale`), as the studio renders its
// final image.
QImage render(const QList<ScreenshotAnnotation>& annotations, const QImage& base, const QRectF& selection, double scale,
              ScreenshotRenderer::FilteredCache* cache = nullptr)
{
    // The marks go onto a copy, so the filters read the untouched base and not pixels already
    // drawn over.
    QImage out = base.copy();
    QPainter painter(&out);
    // Turns y-up canvas points into pixels counted from the top. For a selection of 100 × 60 at
    // the origin and scale 2, the point (40, 30) lands on pixel (80, 60), since (60 - 30) × 2 =
    // 60.
    painter.setTransform(ScreenshotRenderer::selectionTransform(selection, scale));
    ScreenshotRenderer::drawAnnotations(annotations, painter, selection, base, scale, cache);
    return out;
}

QImage transparent(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A pixel with the faintest alpha counts, so a "nothing drawn" result also rules out stray
// antialiased edges. It makes sense just for images that started out transparent.
bool anythingDrawn(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

// One call of the filter observer. The strength is in pixels of the bitmap, after the scale has
// been applied, not the intensity stored in the mark.
struct FilterRun {
    QString tool;
    double strength;
    // qFuzzyCompare is relative and does not work against 0; the strengths expected in this file
    // are all above it.
    bool operator==(const FilterRun& other) const { return tool == other.tool && qFuzzyCompare(strength, other.strength); }
};

} // namespace

// Lets marks travel through the QTest data tables, which store their values as QVariant.
Q_DECLARE_METATYPE(ScreenshotAnnotation)

namespace QTest {
// Makes a failed comparison print the runs as text. It has to stand before the tests that compare
// them, so the specialisation is known when QCOMPARE is instantiated.
template <>
char* toString(const FilterRun& run)
{
    // QTest frees the returned text with delete[], which matches the new[] inside qstrdup. A
    // pointer into the temporary QByteArray would dangle.
    return qstrdup(QStringLiteral("%1 %2").arg(run.tool).arg(run.strength).toUtf8().constData());
}
} // namespace QTest

// The tests that count filter runs read `runs`, which the observer set in init fills while the
// renderer works.
class TestScreenshotRenderer : public QObject {
    Q_OBJECT

    QList<FilterRun> runs;

private Q_SLOTS:
    void init()
    {
        runs.clear();
        // The observer belongs to the renderer as a whole, not to one call, so cleanup takes it
        // out again after each test. It captures `this` and must not outlive the test object.
        ScreenshotRenderer::setFilterObserver(
            [this](ScreenshotTool tool, double strength) { runs.append({tool.rawValue(), strength}); });
    }

    void cleanup() { ScreenshotRenderer::setFilterObserver({}); }

    void compositesTheBackdropsUnderTheSelection()
    {
        // A screen of 100 × 60 points at scale 2, hence an image of 200 × 120 pixels.
        const ScreenBackdrop backdrop{QRectF(0, 0, 100, 60), 2, quarters({200, 120})};
        const auto whole = ScreenshotRenderer::compositeBaseImage({backdrop}, QPointF(0, 0), QRectF(0, 0, 100, 60), 2);
        QVERIFY(whole);
        QCOMPARE(whole->size(), QSize(200, 120));
        QCOMPARE(whole->format(), QImage::Format_ARGB32_Premultiplied);
        // Upright: the screen's top-left quarter stays top-left.
        QCOMPARE(whole->pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(whole->pixelColor(190, 110), QColor(Qt::yellow));

        // The lower-right quarter in the y-up space, from a screen placed right of the overlay's
        // origin.
        const ScreenBackdrop moved{QRectF(300, 0, 100, 60), 2, quarters({200, 120})};
        // The selection is relative to the overlay's origin: x 50 plus 300 is 350, the middle of
        // the moved screen, and y 0 to 30 is its lower half in y-up space. The output scale of 1
        // is independent of the screen's 2, so 100 × 60 source pixels shrink to 50 × 30.
        const auto corner = ScreenshotRenderer::compositeBaseImage({moved}, QPointF(300, 0), QRectF(50, 0, 50, 30), 1);
        QVERIFY(corner);
        QCOMPARE(corner->size(), QSize(50, 30));
        QCOMPARE(corner->pixelColor(25, 15), QColor(Qt::yellow));

        // Pixels no screen covers stay transparent.
        const auto beside = ScreenshotRenderer::compositeBaseImage({backdrop}, QPointF(0, 0), QRectF(-20, 10, 40, 20), 1);
        QVERIFY(beside);
        // The selection starts at x -20, so its first 20 columns lie left of the screen; column 5
        // is x -15.
        QCOMPARE(qAlpha(beside->pixel(5, 10)), 0);
        // Column 35 is x 15, and row 10 counted down from the top edge at y 30 is y 20. That is in
        // the lower left quarter of the screen.
        QCOMPARE(beside->pixelColor(35, 10), QColor(Qt::blue));
    }

    void bitmapSizes_data()
    {
        QTest::addColumn<QSizeF>("selection");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("pixels");
        // 0.3 would round to 0, but a side is at least one pixel, so a tiny selection still gives
        // a usable bitmap.
        QTest::newRow("0.3 × 0.3 at 1") << QSizeF(0.3, 0.3) << 1.0 << QSize(1, 1);
        QTest::newRow("100 × 60 at 2") << QSizeF(100, 60) << 2.0 << QSize(200, 120);
        // 100.5 becomes 101, while 60.25 goes down to 60.
        QTest::newRow("halves round up") << QSizeF(100.5, 60.25) << 1.0 << QSize(101, 60);
        // 333 × 1.5 = 499.5, rounded to 500, and 10 × 1.5 = 15.
        QTest::newRow("at 1.5") << QSizeF(333, 10) << 1.5 << QSize(500, 15);
    }

    void bitmapSizes()
    {
        QFETCH(QSizeF, selection);
        QFETCH(double, scale);
        QFETCH(QSize, pixels);
        // Without any backdrop the bitmap is still made, and the selection's corner at (7, 9) has
        // no effect on its size.
        const auto image = ScreenshotRenderer::compositeBaseImage({}, QPointF(), QRectF(QPointF(7, 9), selection), scale);
        QVERIFY(image);
        QCOMPARE(image->size(), pixels);
    }

    void filterRuns_data()
    {
        QTest::addColumn<QList<ScreenshotAnnotation>>("annotations");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QList<FilterRun>>("expected");
        // A mark covering `rect` with its own intensity. The default rectangle is well above the
        // smallest size that is drawn.
        auto privacy = [](ScreenshotTool tool, double intensity, QRectF rect = QRectF(10, 10, 30, 20)) {
            ScreenshotAnnotation annotation = mark(tool, rect.topLeft(), rect.bottomRight());
            annotation.intensity = intensity;
            return annotation;
        };
        // 0.5 × 2 = 1 pixel, which is raised to the least strength of 2.
        QTest::newRow("blur 0.5 at scale 2 uses 2 pixels")
            << QList{privacy(ScreenshotTool::blur, 0.5)} << 2.0 << QList<FilterRun>{{"blur", 2}};
        // 15 × 2 = 30 and 15.2 × 2 = 30.4, which also counts as 30, so the second mark reuses the
        // first one's filtered image although it lies elsewhere.
        QTest::newRow("two mosaic-15 marks share a run")
            << QList{privacy(ScreenshotTool::mosaic, 15), privacy(ScreenshotTool::mosaic, 15.2, QRectF(50, 5, 20, 20))}
            << 2.0 << QList<FilterRun>{{"mosaic", 30}};
        // The runs come in the order of the marks.
        QTest::newRow("mosaic 15 and 9 run twice")
            << QList{privacy(ScreenshotTool::mosaic, 15), privacy(ScreenshotTool::mosaic, 9)} << 1.0
            << QList<FilterRun>{{"mosaic", 15}, {"mosaic", 9}};
        // Equal strength is not enough to share a run; the tool has to match as well.
        QTest::newRow("blur and mosaic of one strength")
            << QList{privacy(ScreenshotTool::blur, 14), privacy(ScreenshotTool::mosaic, 14)} << 1.0
            << QList<FilterRun>{{"blur", 14}, {"mosaic", 14}};
        // 1.5 is below the smallest width of 2, so the mark is skipped before its filter is run.
        QTest::newRow("too narrow to draw") << QList{privacy(ScreenshotTool::mosaic, 15, QRectF(10, 10, 1.5, 30))} << 1.0
                                            << QList<FilterRun>{};
    }

    void filterRuns()
    {
        QFETCH(QList<ScreenshotAnnotation>, annotations);
        QFETCH(double, scale);
        QFETCH(QList<FilterRun>, expected);
        const QRectF selection(0, 0, 100, 60);
        // The base must be the bitmap of this selection at this scale, here 100 × 60 or 200 × 120
        // pixels, because the filtered copy is laid over the selection.
        const QImage base = checkerboard(ScreenshotRenderer::bitmapSize(selection.size(), scale), 3);
        render(annotations, base, selection, scale);
        QCOMPARE(runs, expected);
        // Each call filters afresh, unless the caller hands its cache in.
        runs.clear();
        // The same runs a second time show that nothing is remembered between two calls without a
        // cache.
        render(annotations, base, selection, scale);
        QCOMPARE(runs, expected);
    }

    void aCachedFilterIsNotRunAgainAndNoBaseMeansNoFilter()
    {
        const QRectF selection(0, 0, 100, 60);
        const QImage base = checkerboard({100, 60}, 3);
        const QList<ScreenshotAnnotation> marks{mark(ScreenshotTool::mosaic, {10, 10}, {60, 50})};
        QImage grey(100, 60, QImage::Format_ARGB32_Premultiplied);
        grey.fill(Qt::gray);
        // The key is the tool's name and the strength in pixels, 15 × 1 here. The plain grey could
        // not come from filtering a black and white pattern exactly, so finding it in the result
        // shows the cached image was used.
        ScreenshotRenderer::FilteredCache cache{{QStringLiteral("mosaic-15"), grey}};
        const QImage out = render(marks, base, selection, 1, &cache);
        QVERIFY(runs.isEmpty());
        QCOMPARE(out.pixelColor(30, 30), QColor(Qt::gray));
        // Outside the mark, the base stays.
        QCOMPARE(out.pixel(80, 30), base.pixel(80, 30));

        QImage canvas = transparent({100, 60});
        QPainter painter(&canvas);
        painter.setTransform(ScreenshotRenderer::selectionTransform(selection, 1));
        // With no base there is nothing to filter, so the privacy mark is left out instead of
        // being drawn as something else.
        ScreenshotRenderer::drawAnnotations(marks, painter, selection, std::nullopt, 1);
        // Painting is ended before the pixels are read, so nothing is still pending on the image.
        painter.end();
        QVERIFY(runs.isEmpty());
        QVERIFY(!anythingDrawn(canvas));
    }

    // The canvas keeps the filtered images between paints: a blur and a mosaic mark are
    // filtered once however often it repaints, and after an undo (which empties the cache, as
    // the session does) only the mark that remains is filtered again.
    void theCanvasFiltersEachMarkOnce()
    {
        const QRectF frame(0, 0, 300, 200);
        ScreenshotStudioState state;
        // The canvas keeps a pointer to `state`, which is declared first and so is destroyed after
        // it.
        ScreenshotCanvasView canvas(frame.size(), {ScreenBackdrop{frame, 1, checkerboard({300, 200}, 3)}}, {}, &state);
        // Both marks below lie inside this selection, which spans x 20 to 220 and y 20 to 170.
        canvas.setSelectionRect(QRectF(20, 20, 200, 150));
        ScreenshotAnnotation blur = mark(ScreenshotTool::blur, {30, 30}, {100, 90});
        blur.intensity = 8;
        state.commitAnnotation(blur);
        state.commitAnnotation(mark(ScreenshotTool::mosaic, {110, 40}, {200, 150}));
        const QList<FilterRun> both{{QStringLiteral("blur"), 8}, {QStringLiteral("mosaic"), 15}};
        // grab() paints the widget at once into a pixmap without showing it, so each call stands
        // for one repaint.
        canvas.grab();
        QCOMPARE(runs, both);
        canvas.grab();
        // `runs` was not cleared in between: a second filtering would have been added to the list
        // and broken the comparison.
        QCOMPARE(runs, both);

        state.undo();
        // The test empties the cache itself, as undo() is called on the state and not through the
        // session.
        canvas.clearFilteredImages();
        runs.clear();
        // The first repaint filters the blur mark again and the second finds it in the cache,
        // hence a single run for two repaints.
        canvas.grab();
        canvas.grab();
        QCOMPARE(runs, (QList<FilterRun>{{QStringLiteral("blur"), 8}}));
    }

    void theFiltersHideTheDetail()
    {
        const QImage base = checkerboard({120, 80}, 2);
        for (ScreenshotTool tool : {ScreenshotTool::mosaic, ScreenshotTool::blur}) {
            const auto filtered = ScreenshotRenderer::filteredImage(base, tool, 12, 1);
            QVERIFY(filtered);
            QCOMPARE(filtered->size(), base.size());
            // The 2-pixel squares are gone: every pixel is near the average grey, the edges
            // included (they repeat the edge pixels instead of fading to transparent).
            for (const QPoint& p : {QPoint(60, 40), QPoint(0, 0), QPoint(119, 79), QPoint(0, 40)}) {
                const QColor color = filtered->pixelColor(p);
                QCOMPARE(color.alpha(), 255);
                // Red must lie between 89 and 167. The black and white of the base, 0 and 255, are
                // both far outside, so an unfiltered pixel fails.
                QVERIFY2(std::abs(color.red() - 128) < 40, qPrintable(QStringLiteral("%1 at %2,%3: %4")
                                                                         .arg(tool.rawValue())
                                                                         .arg(p.x())
                                                                         .arg(p.y())
                                                                         .arg(color.red())));
            }
        }
        // Mosaic cells are flat, laid out from (150, 150) above the lower-left corner: a cell of
        // 16 spans x 46…61 across the border of the red and green quarters (2 red columns, 14
        // green ones), and holds their average.
        const auto cells = ScreenshotRenderer::filteredImage(quarters({96, 96}), ScreenshotTool::mosaic, 16, 1);
        // The point 150 is the middle of a cell: that cell starts at 150 - 8 = 142, and six cells
        // of 16 further left is 46. Counted up from the bottom, another starts at 94, so the two
        // top rows of the 96 share a cell.
        QVERIFY(cells);
        QCOMPARE(cells->pixel(46, 0), cells->pixel(61, 1));
        // 2 of 16 columns are red, 255 × 2 / 16 = 31.9, and 14 are green, 255 × 14 / 16 = 223.1.
        QCOMPARE(cells->pixelColor(46, 0), QColor(32, 223, 0));
        // Column 45 is the last of the cell before, 30 to 45, which is red throughout.
        QCOMPARE(cells->pixelColor(45, 0), QColor(Qt::red));
        // A tool that is not a privacy filter gives no image.
        QVERIFY(!ScreenshotRenderer::filteredImage(base, ScreenshotTool::arrow, 12, 1));
    }

    void privacyMarksLieUnderVectorMarks()
    {
        const QRectF selection(0, 0, 100, 60);
        const QImage base = checkerboard({200, 120}, 2);
        const ScreenshotAnnotation arrow = mark(ScreenshotTool::arrow, {10, 30}, {90, 30});
        // The mosaic covers the whole selection, so the arrow stays visible only if it is drawn
        // later, although it comes first in the list.
        const ScreenshotAnnotation mosaic = mark(ScreenshotTool::mosaic, {0, 0}, {100, 60});
        const QImage arrowFirst = render({arrow, mosaic}, base, selection, 2);
        // On the shaft, at canvas (40, 30): the arrow's red, not the mosaic's grey.
        QCOMPARE(arrowFirst.pixel(80, 60), ScreenshotColor::paletteEntry(0).toColor().rgba());
        // Away from it, the mosaic.
        const QColor covered = arrowFirst.pixelColor(80, 20);
        // Squares of 2 pixels averaged by the mosaic give a grey between the two limits; bare
        // black or white from the base would fail.
        QVERIFY(covered.red() > 40 && covered.red() < 215);
        // The order between a privacy mark and a vector mark makes no difference to any pixel.
        QCOMPARE(arrowFirst, render({mosaic, arrow}, base, selection, 2));
    }

    void nothingOutsideTheSelection()
    {
        // A selection in the middle of a larger canvas: marks that run past it are cut.
        QImage canvas = transparent({200, 100});
        QPainter painter(&canvas);
        painter.setTransform(QTransform(1, 0, 0, -1, 0, 100)); // the canvas's own flip
        const QRectF selection(50, 25, 100, 50);
        // The line runs across the full canvas from x 0 to 200, while the selection covers x 50 to
        // 150. A vector mark needs no base, so none is given.
        ScreenshotRenderer::drawAnnotations({mark(ScreenshotTool::line, {0, 50}, {200, 50})}, painter, selection,
                                            std::nullopt, 1);
        painter.end();
        QCOMPARE(qAlpha(canvas.pixel(20, 50)), 0);
        QCOMPARE(qAlpha(canvas.pixel(100, 50)), 255);
        QCOMPARE(qAlpha(canvas.pixel(180, 50)), 0);
    }

    void sizeThresholds_data()
    {
        QTest::addColumn<ScreenshotAnnotation>("annotation");
        QTest::addColumn<bool>("draws");
        // Rectangles and ellipses need at least 2 in both width and height, and exactly 2 is
        // enough. The other side here is 30, so the narrow one decides.
        QTest::newRow("rectangle 1.5 wide") << mark(ScreenshotTool::rectangle, {10, 10}, {11.5, 40}) << false;
        QTest::newRow("rectangle 2 wide") << mark(ScreenshotTool::rectangle, {10, 10}, {12, 40}) << true;
        QTest::newRow("ellipse 1.9 high") << mark(ScreenshotTool::ellipse, {10, 10}, {40, 11.9}) << false;
        // The arrow needs more length than the line: 3 is too short for it but enough for a line,
        // which is refused at 1.9.
        QTest::newRow("arrow of length 3") << mark(ScreenshotTool::arrow, {10, 10}, {13, 10}) << false;
        QTest::newRow("arrow of length 4") << mark(ScreenshotTool::arrow, {10, 10}, {14, 10}) << true;
        QTest::newRow("line of length 3") << mark(ScreenshotTool::line, {10, 10}, {13, 10}) << true;
        QTest::newRow("line of length 1.9") << mark(ScreenshotTool::line, {10, 10}, {11.9, 10}) << false;
        // A pen mark is made of its points; start and end are left at the origin and do not
        // matter. A single point still leaves a dot.
        ScreenshotAnnotation dot = mark(ScreenshotTool::pen, {}, {});
        dot.points = {QPointF(30, 30)};
        QTest::newRow("pen, one point") << dot << true;
        QTest::newRow("pen, no points") << mark(ScreenshotTool::pen, {}, {}) << false;
        // Line breaks at the ends are cut before drawing, which leaves nothing of this text.
        ScreenshotAnnotation breaks = mark(ScreenshotTool::text, {10, 10}, {10, 10});
        breaks.text = QStringLiteral("\n\r\n");
        QTest::newRow("text of line breaks") << breaks << false;
        ScreenshotAnnotation spaces = breaks;
        spaces.text = QStringLiteral("  hello\n");
        QTest::newRow("text with spaces") << spaces << true;
        // Start and end are the same point, yet the badge is drawn, because its size comes from
        // the font size and not from a drag.
        QTest::newRow("badge") << mark(ScreenshotTool::stepNumber, {40, 40}, {40, 40}) << true;
    }

    void sizeThresholds()
    {
        QFETCH(ScreenshotAnnotation, annotation);
        QFETCH(bool, draws);
        // isDrawable and the drawing itself are checked against the same expectation, so a
        // threshold changed in one place alone makes a row fail.
        QCOMPARE(ScreenshotRenderer::isDrawable(annotation), draws);
        QImage canvas = transparent({100, 60});
        QPainter painter(&canvas);
        painter.setTransform(ScreenshotRenderer::selectionTransform(QRectF(0, 0, 100, 60), 1));
        ScreenshotRenderer::drawAnnotations({annotation}, painter, QRectF(0, 0, 100, 60), std::nullopt, 1);
        painter.end();
        QCOMPARE(anythingDrawn(canvas), draws);
    }

    void arrowHeads_data()
    {
        QTest::addColumn<double>("lineWidth");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("head");
        // 4.2 × 3.5 = 14.7. The limit of 0.55 × 100 = 55 is far away.
        QTest::newRow("4.2 × 3.5") << 3.5 << 100.0 << 14.7;
        // The limit of 0.55 × 20 = 11 wins over both 14.7 and the minimum of 13, so the head of a
        // short arrow cannot take up its whole length.
        QTest::newRow("0.55 × 20") << 3.5 << 20.0 << 11.0;
        // 4.2 × 2 = 8.4 is raised to 13.
        QTest::newRow("at least 13") << 2.0 << 100.0 << 13.0;
    }

    void arrowHeads()
    {
        QFETCH(double, lineWidth);
        QFETCH(double, length);
        QFETCH(double, head);
        const QPointF start(10, 20);
        // (0.6, 0.8) has length 1, so the arrow is exactly `length` long while pointing in a
        // slanted direction. A mix-up of x and y would not cancel out.
        const QPointF end(10 + length * 0.6, 20 + length * 0.8);
        const auto arrow = ScreenshotRenderer::arrowGeometry(start, end, lineWidth);
        QCOMPARE(arrow.headLength, head);
        // The corners stand 0.44 × head either side of the base, which lies a head's length back.
        const QPointF base = (arrow.corner1 + arrow.corner2) / 2;
        QCOMPARE(QLineF(base, end).length(), head);
        QCOMPARE(QLineF(arrow.corner1, arrow.corner2).length(), 0.88 * head);
        // The shaft ends inside the head, 0.72 of its length from the tip and so ahead of the
        // base, which leaves no gap between the two. For a head of 11 that is 7.92.
        QCOMPARE(QLineF(arrow.shaftEnd, end).length(), 0.72 * head);
    }

    void stepBadges()
    {
        // 14 × 0.68 = 9.52 is raised to the smallest radius, 11. At 24 the product, 16.32, is used
        // as it is.
        QCOMPARE(ScreenshotRenderer::stepBadgeRadius(14), 11.0);
        QCOMPARE(ScreenshotRenderer::stepBadgeFontSize(14), 12.1);
        QCOMPARE(ScreenshotRenderer::stepBadgeRadius(24), 24 * 0.68);
        // Palette entry 6 gets a black label and the others a white one, so a new or moved colour
        // needs a look at this index.
        for (int i = 0; i < ScreenshotColor::palette().size(); ++i)
            QCOMPARE(ScreenshotRenderer::stepBadgeLabelColor(ScreenshotColor::palette().at(i)),
                     QColor(i == 6 ? Qt::black : Qt::white));

        // On the pixels: dark digits on the white badge, none on the red one.
        auto darkPixels = [](int colorIndex) {
            ScreenshotAnnotation badge = mark(ScreenshotTool::stepNumber, {50, 50}, {50, 50}, colorIndex);
            badge.fontSize = 60;
            badge.stepNumber = 8;
            QImage canvas = transparent({100, 100});
            // The grey replaces the transparent ground because a transparent pixel reads as black
            // to qGray and would be counted as dark.
            canvas.fill(Qt::gray);
            QPainter painter(&canvas);
            painter.setTransform(ScreenshotRenderer::selectionTransform(QRectF(0, 0, 100, 100), 1));
            ScreenshotRenderer::drawAnnotations({badge}, painter, QRectF(0, 0, 100, 100), std::nullopt, 1);
            painter.end();
            int dark = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    dark += qGray(canvas.pixel(x, y)) < 60 ? 1 : 0;
            return dark;
        };
        // Entry 6 is the white badge, where the digit alone is dark. On the red one of entry 0
        // neither badge nor digit may fall below a grey of 60.
        QVERIFY(darkPixels(6) > 50);
        QCOMPARE(darkPixels(0), 0);
    }

    void textIsUprightFromItsLowerLeftCorner()
    {
        // The line break at the end is cut, but the spaces in front stay, as they are part of what
        // was typed.
        QCOMPARE(ScreenshotRenderer::drawnText(QStringLiteral("  hello\n")), QStringLiteral("  hello"));
        // Breaks are cut from the front too, with carriage returns among them; the one between the
        // lines is kept.
        QCOMPARE(ScreenshotRenderer::drawnText(QStringLiteral("\r\n\nx\ny\n")), QStringLiteral("x\ny"));
        QCOMPARE(ScreenshotRenderer::drawnText(QStringLiteral(" \n")), QStringLiteral(" "));

        // Palette entry 7 has to be a dark colour, as ink is counted below only under a grey of
        // 60.
        ScreenshotAnnotation text = mark(ScreenshotTool::text, {20, 20}, {20, 20}, 7);
        text.text = QStringLiteral("T");
        text.fontSize = 60;
        QImage canvas = transparent({200, 120});
        QPainter painter(&canvas);
        painter.setTransform(ScreenshotRenderer::selectionTransform(QRectF(0, 0, 200, 120), 1));
        ScreenshotRenderer::drawAnnotations({text}, painter, QRectF(0, 0, 200, 120), std::nullopt, 1);
        painter.end();
        canvas.save(TestFiles::artifactPath(QStringLiteral("screenshot-text.png")));
        // Dark pixels of the letter: all above and right of the corner (canvas y 20 is row 100).
        QRect ink;
        // Joining each dark pixel's rectangle gives the bounds of the letter. The alpha limit
        // keeps out the soft edges and also the transparent ground, whose grey value is 0.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x)
                if (qAlpha(canvas.pixel(x, y)) > 200 && qGray(canvas.pixel(x, y)) < 60)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        // Row 120 - 20 = 100 is the baseline of the check: the letter may not go below it or left
        // of column 20. The limit on the top catches a letter drawn far too high or too large.
        QVERIFY2(ink.bottom() <= 100 && ink.left() >= 20 && ink.top() > 20, qPrintable(QStringLiteral("%1,%2 %3×%4")
                                                                               .arg(ink.x())
                                                                               .arg(ink.y())
                                                                               .arg(ink.width())
                                                                               .arg(ink.height())));
        // Upright: the T's bar is at the top, so the top row of ink is wider than the bottom one.
        auto inkWidth = [&canvas](int y) {
            int n = 0;
            for (int x = 0; x < 200; ++x)
                n += qAlpha(canvas.pixel(x, y)) > 200 && qGray(canvas.pixel(x, y)) < 60 ? 1 : 0;
            return n;
        };
        // Measured two rows in from either end, where the edges are not antialiased. In a T drawn
        // upside down the wide row would be at the bottom.
        QVERIFY(inkWidth(ink.top() + 2) > 2 * inkWidth(ink.bottom() - 2));
    }

    void toolbarFrames_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<QRectF>("expected");
        // Below, the bar would start at 10 - 10 - 48 = -48, off the screen, so it goes 10 above
        // the top edge: 10 + 120 + 10 = 140. It is centred on the selection: 500 - 340 = 160.
        QTest::newRow("above: no room below") << QRectF(300, 10, 400, 120) << QRectF(0, 0, 1440, 900)
                                              << QRectF(160, 140, 680, 48);
        // There is room below: 260 - 10 - 48 = 202. The centre 550 - 340 gives x 210.
        QTest::newRow("below") << QRectF(200, 260, 700, 300) << QRectF(0, 0, 1200, 800) << QRectF(210, 202, 680, 48);
        // Neither below nor above has room, so the bar lies 12 above the lower edge of the visible
        // area: x is 720 - 340 = 380.
        QTest::newRow("inside: the selection fills the screen")
            << QRectF(0, 0, 1440, 900) << QRectF(0, 0, 1440, 900) << QRectF(380, 12, 680, 48);
        // Centred it would start at 1350 - 340 = 1010 and run off the screen. The margin of 12
        // puts it at 1440 - 12 - 680 = 748.
        QTest::newRow("kept inside on the right") << QRectF(1300, 400, 100, 100) << QRectF(0, 0, 1440, 900)
                                                  << QRectF(748, 342, 680, 48);
        // The bar is wider than the screen. The right margin would ask for 600 - 12 - 680 = -92,
        // so the left margin wins and the bar runs over on the right.
        QTest::newRow("too narrow: left margin") << QRectF(100, 400, 100, 100) << QRectF(0, 0, 600, 900)
                                                 << QRectF(12, 342, 680, 48);
    }

    void toolbarFrames()
    {
        QFETCH(QRectF, selection);
        QFETCH(QRectF, visible);
        QFETCH(QRectF, expected);
        QCOMPARE(ScreenshotRenderer::toolbarFrame(selection, QSizeF(680, 48), visible), expected);
    }

    void softwareRendering_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::optional<QByteArray>>("variable");
        QTest::addColumn<bool>("software");
        // Both conditions are needed: the exact argument in the list and a variable that is
        // exactly "1".
        const QStringList regression{QStringLiteral("veltora-pro"), QStringLiteral("--regression")};
        const QStringList plain{QStringLiteral("veltora-pro")};
        QTest::newRow("regression with 1") << regression << std::optional<QByteArray>("1") << true;
        QTest::newRow("1 without regression") << plain << std::optional<QByteArray>("1") << false;
        QTest::newRow("regression with true") << regression << std::optional<QByteArray>("true") << false;
        QTest::newRow("regression with 1.0") << regression << std::optional<QByteArray>("1.0") << false;
        // A variable that is not set and one that is set but empty are separate inputs, and both
        // mean no.
        QTest::newRow("regression, not set") << regression << std::optional<QByteArray>() << false;
        QTest::newRow("regression, empty") << regression << std::optional<QByteArray>("") << false;
        // The argument is compared as a whole; an added value makes it a different one.
        QTest::newRow("--regression=1") << QStringList{QStringLiteral("veltora-pro"), QStringLiteral("--regression=1")}
                                        << std::optional<QByteArray>("1") << false;
    }

    void softwareRendering()
    {
        QFETCH(QStringList, arguments);
        QFETCH(std::optional<QByteArray>, variable);
        QFETCH(bool, software);
        // Arguments and variable are passed in, so the rows need not change the environment or
        // command line of the test process.
        QCOMPARE(ScreenshotRenderer::softwareRenderingFor(arguments, variable), software);
        // This test runs without --regression.
        QVERIFY(!ScreenshotRenderer::usesSoftwareRendering());
    }

    void copyToPasteboard()
    {
        auto pasteboard = std::make_shared<Platform::FakePasteboard>();
        Platform::Services::install<Platform::Pasteboard>(pasteboard);
        QImage image = quarters({64, 40});
        // A ratio of 2 would make programs that honour it show the picture at 32 × 20. The copy
        // must keep its 64 × 40 pixels and go over with a ratio of 1.
        image.setDevicePixelRatio(2);
        ScreenshotRenderer::copyToPasteboard(image);
        // Both encodings and the image itself go over in one write, so no other program can see
        // the clipboard half filled.
        QCOMPARE(pasteboard->writes, 1);
        QCOMPARE(pasteboard->types(), QStringList({QStringLiteral("image/png"), QStringLiteral("image/tiff")}));
        for (const QString& type : pasteboard->types()) {
            QBuffer buffer;
            buffer.setData(*pasteboard->data(type));
            QImageReader reader(&buffer);
            const QImage read = reader.read();
            QCOMPARE(read.size(), QSize(64, 40));
            // The lower right quarter is still yellow, so the encoded picture has not been turned
            // over.
            QCOMPARE(read.pixelColor(50, 30), QColor(Qt::yellow));
        }
        QCOMPARE(pasteboard->image.size(), QSize(64, 40));
        QCOMPARE(pasteboard->image.devicePixelRatio(), 1.0);

        // An image that cannot be encoded goes over as the image alone.
        ScreenshotRenderer::copyToPasteboard(QImage());
        // The write still takes place and replaces the first one: the PNG and TIFF from before are
        // gone and no type is listed.
        QCOMPARE(pasteboard->writes, 2);
        QVERIFY(pasteboard->types().isEmpty());
        // The services are shared by the whole process, so the fake is taken out before the next
        // test.
        Platform::Services::clear();
    }

    // Every tool over a sample backdrop, for a person to look at.
    void allTenToolsOverABackdrop()
    {
        const QRectF selection(0, 0, 100, 60);
        const ScreenBackdrop backdrop{selection, 2, checkerboard({200, 120}, 8)};
        const auto base = ScreenshotRenderer::compositeBaseImage({backdrop}, QPointF(), selection, 2);
        QVERIFY(base);
        QList<ScreenshotAnnotation> marks;
        // The marks are laid out side by side so that none hides another; coordinates are y-up, so
        // those with y from 34 to 56 appear in the upper half.
        marks << mark(ScreenshotTool::rectangle, {4, 34}, {30, 56}, 0) << mark(ScreenshotTool::ellipse, {34, 34}, {60, 56}, 1)
              << mark(ScreenshotTool::line, {64, 36}, {96, 56}, 2) << mark(ScreenshotTool::arrow, {4, 4}, {30, 28}, 3);
        ScreenshotAnnotation pen = mark(ScreenshotTool::pen, {}, {}, 4);
        pen.points = {QPointF(34, 6), QPointF(40, 20), QPointF(46, 8), QPointF(52, 22), QPointF(58, 6)};
        ScreenshotAnnotation highlighter = mark(ScreenshotTool::highlighter, {}, {}, 2);
        highlighter.points = {QPointF(34, 28), QPointF(60, 28)};
        ScreenshotAnnotation text = mark(ScreenshotTool::text, {64, 20}, {64, 20}, 6);
        text.text = QStringLiteral("Hi\nyo");
        text.fontSize = 9;
        ScreenshotAnnotation badge = mark(ScreenshotTool::stepNumber, {90, 10}, {90, 10}, 5);
        badge.fontSize = 14;
        badge.stepNumber = 3;
        // At scale 2 the intensity of 4 becomes cells of 8 pixels, as large as the squares of the
        // base. The blur's 3 becomes 6.
        ScreenshotAnnotation mosaic = mark(ScreenshotTool::mosaic, {60, 0}, {80, 14});
        mosaic.intensity = 4;
        ScreenshotAnnotation blur = mark(ScreenshotTool::blur, {80, 20}, {100, 34});
        blur.intensity = 3;
        marks << pen << highlighter << text << badge << mosaic << blur;
        // One mark for every tool; the count catches one that was made but not added to the list.
        QCOMPARE(marks.size(), 10);
        const QImage out = render(marks, *base, selection, 2);
        QCOMPARE(out.size(), QSize(200, 120));
        QVERIFY(out.save(TestFiles::artifactPath(QStringLiteral("screenshot-all-tools.png"))));
    }
};

// The application object this creates is needed by the canvas widget and by the fonts of text and
// badges.
QTEST_MAIN(TestScreenshotRenderer)
#include "tst_ScreenshotRenderer.moc"
