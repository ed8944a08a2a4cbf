// The page overlay's drawing: where each translation goes on document and spreadsheet pages, the
// font fitted to its box, and what reaches the pixels.

#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Office/OfficePageCanvas.h"
#include "UI/Office/OfficeTextLayout.h"

#include "support/TestFiles.h"

#include <QPainter>
#include <QTest>

namespace {

// Starts at the origin, so page and viewport coordinates coincide in the slot tests; drawing()
// uses a shifted viewport instead.
const QRectF viewport(0, 0, 800, 600);

// The default translation is present but empty, which is not the same as std::nullopt: the first
// draws a box, the second nothing. With lines, the block has a single line as tall as itself, so
// the row height and the block height agree.
OfficeReadBlock block(int id, const QRectF& rect, std::optional<QString> translation = QString(),
                      bool withLines = true)
{
    OfficeReadBlock b;
    b.id = id;
    b.source = QStringLiteral("Source %1").arg(id);
    b.rect = rect;
    if (withLines)
        b.lines = {rect};
    b.translation = std::move(translation);
    return b;
}

// Passing only DrawChildren leaves out the widget's own window background, so pixels the canvas
// does not paint stay transparent. opaquePixels depends on that, and on the fill, since a new
// QImage starts uninitialised.
QImage render(OfficePageCanvas& canvas, const QSize& size)
{
    canvas.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    canvas.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Counts each pixel that is not fully transparent, so a faint antialiased edge counts too. The
// area may reach past the image; it is clipped first. The bounds are inclusive because QRect's
// bottom() and right() are the last row and column inside it.
int opaquePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

} // namespace

class TestOfficePageCanvas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void documentSlots_data()
    {
        QTest::addColumn<QList<OfficeReadBlock>>("blocks");
        QTest::addColumn<QRectF>("expected"); // of the first block
        // Spans 100 to 300 across and 100 to 120 down. In the right neighbour row the slot
        // therefore ends at 97 + 228 = 325, 5 before 330, while its bottom stays at 220, as for
        // the lone paragraph.
        const OfficeReadBlock paragraph = block(0, QRectF(100, 100, 200, 20));
        // Stacked 50 apart: ends 4 above the second paragraph, whose own slot begins 2 above it.
        QTest::newRow("stacked") << QList{paragraph, block(1, QRectF(100, 150, 200, 20))} << QRectF(97, 98, 260, 48);
        // A neighbour on the right overlapping vertically: stops 5 before it.
        QTest::newRow("right neighbour") << QList{paragraph, block(1, QRectF(330, 105, 200, 20))}
                                         << QRectF(97, 98, 228, 122);
        // A neighbour closer than the paragraph's own width allows: the paragraph's width stays.
        QTest::newRow("close neighbour") << QList{paragraph, block(1, QRectF(302, 90, 200, 20))}
                                         << QRectF(97, 98, 200, 122);
        // Alone: 3 left of it, 260 wide, from 2 above to 100 below.
        QTest::newRow("lone") << QList{paragraph} << QRectF(97, 98, 260, 122);
        // At the viewport's edge: cut to the viewport.
        QTest::newRow("edge") << QList{block(0, QRectF(700, 560, 200, 20))} << QRectF(697, 558, 103, 39);
    }

    void documentSlots()
    {
        QFETCH(QList<OfficeReadBlock>, blocks);
        QFETCH(QRectF, expected);
        // The list includes the block itself, so slot must not treat a paragraph as its own
        // neighbour.
        QCOMPARE(OfficePageCanvas::slot(blocks.first(), blocks, viewport), expected);
        // True only for the stacked row, where the second top, 150, lies below the first bottom,
        // 120. The neighbours at 105 and 90 are beside the paragraph and skip this check.
        if (blocks.size() > 1 && blocks.at(1).rect.top() > blocks.first().rect.bottom()) {
            // The slots of stacked paragraphs never meet.
            const QRectF second = OfficePageCanvas::slot(blocks.at(1), blocks, viewport);
            // 148 here, against a first slot ending at 146, which leaves a gap of 2.
            QCOMPARE(second.top(), blocks.at(1).rect.top() - 2);
            QVERIFY(!second.intersects(expected));
        }
    }

    void spreadsheetSlots()
    {
        const OfficeReadBlock cell = block(0, QRectF(100, 100, 80, 20));
        const OfficeReadBlock right = block(1, QRectF(190, 100, 80, 20));
        const OfficeReadBlock below = block(2, QRectF(100, 130, 80, 20));
        const QList<OfficeReadBlock> three{cell, right, below};
        // The slot starts 4 left of the cell and 3 above it. It ends at 186 and 127, which are the
        // neighbours' 190 and 130 less the same 4 and 3, so the slots share edges without a gap.
        const QRectF first = OfficePageCanvas::spreadsheetSlot(cell, three, viewport);
        QCOMPARE(first, QRectF(96, 97, 90, 30));
        // Neighbours touch the first slot's edges exactly, never overlap it.
        QCOMPARE(OfficePageCanvas::spreadsheetSlot(right, three, viewport).left(), first.right());
        QCOMPARE(OfficePageCanvas::spreadsheetSlot(below, three, viewport).top(), first.bottom());

        // Alone: 220 wide, down to 2.4 rows below its top.
        QCOMPARE(OfficePageCanvas::spreadsheetSlot(cell, {cell}, viewport), QRectF(96, 97, 220, 51));
        // No line rectangles: the row is the block's own height.
        const OfficeReadBlock bare = block(0, QRectF(100, 100, 80, 30), QString(), false);
        // 2.4 × 30 = 72 below the top, plus the 3 above it, gives 75. The cell before, 20 high,
        // gives 48 + 3 = 51 the same way.
        QCOMPARE(OfficePageCanvas::spreadsheetSlot(bare, {bare}, viewport), QRectF(96, 97, 220, 75));
        // Near the viewport's corner: 2 points inside its right and bottom edges.
        const OfficeReadBlock corner = block(0, QRectF(700, 580, 80, 12));
        // Both limits apply: uncut, the slot would be 220 wide and 3 + 2.4 × 12 = 31.8 high,
        // reaching 916 and 608.8. It is cut at 798 and 598.
        QCOMPARE(OfficePageCanvas::spreadsheetSlot(corner, {corner}, viewport), QRectF(696, 577, 102, 21));
    }

    void fittedSizes()
    {
        // Large enough for "ok" at each size tried, so the first four checks see the starting size
        // and no shrinking.
        const QSizeF roomy(400, 200);
        using Layout = OfficePageLayout;
        // Without line rectangles the size comes from the block's height: 13.6 is 0.68 of 20. With
        // a line of the same height the start is 17, or 0.85 of it.
        QCOMPARE(OfficePageCanvas::fittedSize(QStringLiteral("ok"), block(0, QRectF(0, 0, 50, 20), {}, false), roomy,
                                              Layout::document),
                 13.6);
        // The same block starts smaller on a spreadsheet, at 0.7 of the document size: 13.6 × 0.7
        // = 9.52.
        QCOMPARE(OfficePageCanvas::fittedSize(QStringLiteral("ok"), block(0, QRectF(0, 0, 50, 20), {}, false), roomy,
                                              Layout::spreadsheet),
                 9.52);
        // A line of 40 would give 34 at the ratio of 0.85, so this shows the upper limit of 20.
        QCOMPARE(OfficePageCanvas::fittedSize(QStringLiteral("ok"), block(0, QRectF(0, 0, 50, 40)), roomy,
                                              Layout::document),
                 20.0);
        // A line of 5 is too low for readable text; the size is raised to 9 instead of following
        // it down.
        QCOMPARE(OfficePageCanvas::fittedSize(QStringLiteral("ok"), block(0, QRectF(0, 0, 50, 5)), roomy,
                                              Layout::spreadsheet),
                 9.0);
        // 1500 characters, which do not fit a box of 200 by 40 even at the smallest size, so
        // shrinking runs to its end.
        const QString longText = QString(QStringLiteral("far too long for the box ")).repeated(60);
        // Down to the floor exactly (17 − 16 × 0.5), or the step that passes it (13.6 → 8.6).
        QCOMPARE(OfficePageCanvas::fittedSize(longText, block(0, QRectF(0, 0, 50, 20)), QSizeF(200, 40),
                                              Layout::document),
                 9.0);
        // Steps of 0.5 from 13.6 reach 9.1, still above the floor of 9, and the next one ends at
        // 8.6. The size is compared in whole hundredths, hence 860.
        QCOMPARE(qRound(OfficePageCanvas::fittedSize(longText, block(0, QRectF(0, 0, 50, 20), {}, false),
                                                     QSizeF(200, 40), Layout::document)
                        * 100),
                 860);
        // A text that fits part-way down stops there.
        const double middle = OfficePageCanvas::fittedSize(QString(QStringLiteral("word ")).repeated(30),
                                                           block(0, QRectF(0, 0, 50, 20)), QSizeF(200, 80),
                                                           Layout::document);
        // Strictly between the start and the floor, so it was the fit that ended the shrinking.
        // The message prints the size if the check fails.
        QVERIFY2(middle < 17 && middle > 9, qPrintable(QString::number(middle)));
        // Measures the text again at the returned size and the box's width: its height must stay
        // within the box's 80.
        QVERIFY(OfficePageCanvas::measure(QString(QStringLiteral("word ")).repeated(30), middle, 200,
                                          Layout::document)
                <= 80);
    }

    void drawing()
    {
        OfficePageCanvas canvas;
        // The blocks are in page coordinates and the viewport starts at 50, 50, so the paragraph
        // at 100, 100 appears at 50, 50 on the canvas. The pixel positions below are canvas
        // positions.
        canvas.setViewport(QRectF(50, 50, 600, 400));
        // The white background and the dark ink checked below exist only in the light appearance,
        // so it must not follow the system's.
        VeltoTheme::setForcedAppearance(&canvas, VeltoTheme::Appearance::Light);

        // Without a translation nothing is drawn: the page shows through.
        canvas.setBlocks({block(0, QRectF(100, 100, 200, 20), std::nullopt)});
        QCOMPARE(opaquePixels(render(canvas, QSize(600, 400)), QRect(0, 0, 600, 400)), 0);
        QVERIFY(canvas.drawnRegion().isEmpty());

        // An empty translation still draws its box over the paragraph, in the text background.
        canvas.setBlocks({block(0, QRectF(100, 100, 200, 20))});
        QImage image = render(canvas, QSize(600, 400));
        // 150, 60 lies inside the paragraph, which covers 50 to 250 and 50 to 70 on the canvas.
        // The box begins 2 above it, at 48, so the top 40 rows must stay clear.
        QCOMPARE(image.pixelColor(150, 60).rgb(), QColor(Qt::white).rgb());
        QCOMPARE(opaquePixels(image, QRect(0, 0, 600, 40)), 0);
        QVERIFY(canvas.drawnRegion().contains(QPoint(150, 60)));

        // Too long at the floor size: the last visible line ends cut, nothing leaves the slot.
        const QString longText = QString(QStringLiteral("translated words that never end ")).repeated(40);
        // The second paragraph has no translation and paints nothing, so each pixel counted below
        // belongs to the first one's box.
        const QList<OfficeReadBlock> crowded{block(0, QRectF(100, 100, 200, 20), longText),
                                             block(1, QRectF(100, 150, 200, 20), std::nullopt)};
        canvas.setBlocks(crowded);
        // Asks for the placement separately from the painting, so the pixels can be held against
        // it. Its slot is already in canvas coordinates and is used on the image directly.
        const std::optional<OfficePageCanvas::Drawn> drawn
            = OfficePageCanvas::place(crowded.first(), crowded, canvas.viewport(), OfficePageLayout::document);
        QVERIFY(drawn);
        QCOMPARE(drawn->fontSize, 9.0);
        image = render(canvas, QSize(600, 400));
        // Rounds outwards, so edge pixels that the slot covers only in part count as inside it.
        const QRect slot = drawn->slot.toAlignedRect();
        // All painted pixels less those in the slot leaves the ones outside it, which must be
        // none.
        QCOMPARE(opaquePixels(image, QRect(0, 0, 600, 400)) - opaquePixels(image, slot), 0);
        // A scratch image, so the drawing can be repeated for its return value without touching
        // the image under test.
        QImage lines(slot.size(), QImage::Format_ARGB32_Premultiplied);
        lines.fill(Qt::transparent);
        QPainter painter(&lines);
        const int shown = OfficeTextLayout::draw(painter, longText, OfficePageCanvas::fontOfSize(9),
                                                 QRectF(QPointF(3, 2), drawn->text.size()), 2);
        painter.end();
        QVERIFY(shown >= 2);
        // Dark ink reaches the bottom line of the box: the text was cut there, not at its end.
        int ink = 0;
        // Looks at the lowest 15 rows of the slot. A gray value below 128 counts as ink against
        // the light box, and asking for more than 20 such pixels keeps a few stray ones from
        // passing.
        for (int y = slot.bottom() - 14; y <= slot.bottom(); ++y)
            for (int x = slot.left(); x <= slot.right(); ++x)
                ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
        // Confirms the premise: at size 9 the whole text is taller than its box, so something had
        // to be cut.
        QVERIFY(OfficePageCanvas::measure(longText, 9, drawn->text.width(), OfficePageLayout::document)
                > drawn->text.height());
    }

    // Writes one picture for each pair of appearance and layout, to be looked at; nothing compares
    // their pixels. The test fails only if a picture cannot be saved, and QVERIFY then returns
    // before the remaining ones are written.
    void renders()
    {
        const QString paragraphs[] = {QStringLiteral("季度报告显示，各地区的销售额均有增长。"),
                                      QStringLiteral("我们的团队将在周一上午讨论下一步的路线图。"),
                                      QStringLiteral("请在周五之前把意见发给我。")};
        for (const auto appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
            for (const auto layout : {OfficePageLayout::document, OfficePageLayout::spreadsheet}) {
                OfficePageCanvas canvas;
                VeltoTheme::setForcedAppearance(&canvas, appearance);
                canvas.setViewport(QRectF(0, 0, 640, 300));
                canvas.setPageLayout(layout);
                QList<OfficeReadBlock> blocks;
                if (layout == OfficePageLayout::document) {
                    for (int i = 0; i < 3; ++i)
                        blocks.append(block(i, QRectF(40, 30 + 70 * i, 420, 36), paragraphs[i]));
                } else {
                    // Ids run from 0 to 8, and the texts rotate and vary in length: row 2, column
                    // 1 gets id 7 and the first 7 characters of paragraph 0. Rows are 28 apart,
                    // closer than the 2.4 rows a lone cell may use (33.6), so the row below limits
                    // each slot in the upper two.
                    for (int row = 0; row < 3; ++row)
                        for (int column = 0; column < 3; ++column)
                            blocks.append(block(row * 3 + column, QRectF(30 + 150 * column, 40 + 28 * row, 60, 14),
                                                paragraphs[(row + column) % 3].left(6 + column)));
                }
                canvas.setBlocks(blocks);
                QImage image(640, 300, QImage::Format_ARGB32_Premultiplied);
                // A gray page instead of the helper's transparent fill, so that the boxes stand
                // out from what they cover in both appearances.
                image.fill(appearance == VeltoTheme::Appearance::Light ? QColor(220, 224, 230) : QColor(60, 64, 70));
                canvas.resize(640, 300);
                canvas.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
                // Layout and appearance both go into the name, as in office-canvas-sheet-dark.png;
                // without either, one picture would overwrite another.
                const QString name = QStringLiteral("office-canvas-%1-%2.png")
                                         .arg(layout == OfficePageLayout::document ? QStringLiteral("document")
                                                                                   : QStringLiteral("sheet"),
                                              appearance == VeltoTheme::Appearance::Light ? QStringLiteral("light")
                                                                                          : QStringLiteral("dark"));
                QVERIFY(image.save(TestFiles::artifactPath(name)));
            }
        }
    }
};

QTEST_MAIN(TestOfficePageCanvas)
#include "tst_OfficePageCanvas.moc"
