// The page model of Office reading: which block a point hits, translations applied under the
// page's ticket, and what clearing and invalidating keep.

#include "UI/Office/OfficeReadingPage.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Grows the rect as the union of the lines, so a block of several lines also covers the gaps
// between them. Lines at y 200 and y 260, each 18 high, give one rect from 200 to 278, which is
// how a point can be inside a block yet on none of its lines.
OfficeReadBlock block(int id, const QString& text, const QList<QRectF>& lines)
{
    OfficeReadBlock b;
    b.id = id;
    b.source = text;
    b.lines = lines;
    for (const QRectF& line : lines)
        b.rect = b.rect.isNull() ? line : b.rect.united(line);
    return b;
}

// "First line" and "Second line", 22 points apart: two blocks; and a third one of two lines.
OfficePageSnapshot twoLinePage()
{
    // Each id equals the block's position in the list, so the id a hit returns and the index given
    // to apply mean the same block. The lines run from x 100 to 300, and the layout is spreadsheet
    // so that a reset to document can be seen.
    return OfficePageSnapshot{QRectF(90, 80, 600, 400),
                              {block(0, QStringLiteral("First line"), {QRectF(100, 100, 200, 18)}),
                               block(1, QStringLiteral("Second line"), {QRectF(100, 140, 200, 18)}),
                               block(2, QStringLiteral("Two lines"), {QRectF(100, 200, 200, 18), QRectF(100, 260, 200, 18)})},
                              OfficePageLayout::spreadsheet};
}

// One entry per block in page order, with a dash where no translation is stored. An empty
// translation stays an empty string and so remains distinct from a missing one.
QStringList translations(const OfficeReadingPage& page)
{
    QStringList out;
    for (const OfficeReadBlock& b : page.blocks())
        out.append(b.translation.value_or(QStringLiteral("-")));
    return out;
}

} // namespace

// Every test builds its own page and loads the same snapshot, so no ticket or translation passes
// from one test to the next.
class TestOfficeReadingPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows fix a slack of 4 points around each line, with the limit itself still a hit. The
    // expected value is a block id, or -1 for no hit.
    void hit_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("block");
        QTest::newRow("inside the second line") << QPointF(150, 146) << 1;
        QTest::newRow("right of every line") << QPointF(400, 146) << -1;
        // 129 is 11 points below the first line's bottom at 118 and 11 above the second line's top
        // at 140, so neither line reaches it.
        QTest::newRow("between the lines") << QPointF(150, 129) << -1;
        QTest::newRow("3 points above the second") << QPointF(150, 137) << 1;
        // The left edge is x 100: 96 is exactly 4 points away and hits, while 95.5 in the next row
        // misses.
        QTest::newRow("4 points left") << QPointF(96, 146) << 1;
        QTest::newRow("4.5 points left") << QPointF(95.5, 146) << -1;
        QTest::newRow("4 points right") << QPointF(304, 110) << 0;
        QTest::newRow("4.5 points right") << QPointF(304.5, 110) << -1;
        // Inside the block's rectangle but between its two lines, far from both.
        QTest::newRow("between a block's own lines") << QPointF(150, 240) << -1;
        // y 270 falls in the line from 260 to 278. The hit names the block, not the line, so any
        // line of a block gives the same id.
        QTest::newRow("the block's second line") << QPointF(150, 270) << 2;
    }
    void hit()
    {
        QFETCH(QPointF, point);
        QFETCH(int, block);
        OfficeReadingPage page;
        page.load(twoLinePage());
        const std::optional<OfficeReadBlock> found = page.hit(point);
        // No block has the id -1, so it can stand for an empty result in the comparison.
        QCOMPARE(found ? found->id : -1, block);
    }

    // Loading publishes the viewport, then the blocks, then the layout, under a new ticket.
    void loadPublishesInOrder()
    {
        OfficeReadingPage page;
        const QUuid initial = page.ticket();
        QStringList order;
        // The three handlers write to one shared list, which keeps the order between different
        // signals. They are connected before load, or its signals would be missed.
        connect(&page, &OfficeReadingPage::viewportChanged, this, [&] { order << QStringLiteral("viewport"); });
        connect(&page, &OfficeReadingPage::blocksChanged, this, [&] { order << QStringLiteral("blocks"); });
        connect(&page, &OfficeReadingPage::layoutChanged, this, [&] { order << QStringLiteral("layout"); });
        const QUuid ticket = page.load(twoLinePage());
        // Comparing the whole list also shows that each of the three signals came exactly once.
        QCOMPARE(order, (QStringList{"viewport", "blocks", "layout"}));
        QVERIFY(ticket != initial);
        QCOMPARE(page.ticket(), ticket);
        QCOMPARE(page.layout(), OfficePageLayout::spreadsheet);
        QCOMPARE(page.completed(), 0);
    }

    // Texts and indices pair up by position. The stored column describes all three blocks, so a
    // row also shows which blocks stayed untouched.
    void apply_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("completed");
        QTest::newRow("two blocks") << QStringList{"A", "B"} << QList<int>{0, 1} << true << QStringList{"A", "B", "-"} << 2;
        // All three indices exist here; the batch is refused only because there are two texts for
        // them.
        QTest::newRow("lengths differ") << QStringList{"A", "B"} << QList<int>{0, 1, 2} << false << QStringList{"-", "-", "-"} << 0;
        // With three blocks, 3 is the first index out of range. Index 0 is valid but must not be
        // stored either: a batch goes in whole or not at all.
        QTest::newRow("index at the count, valid ones before it") << QStringList{"A", "B"} << QList<int>{0, 3} << false
                                                                  << QStringList{"-", "-", "-"} << 0;
        QTest::newRow("negative index") << QStringList{"A"} << QList<int>{-1} << false << QStringList{"-", "-", "-"} << 0;
        QTest::newRow("nothing") << QStringList{} << QList<int>{} << true << QStringList{"-", "-", "-"} << 0;
        // The completed count is of blocks with a translation, not of stores. Block 2 is written
        // twice, which gives two change signals but a count of 1.
        QTest::newRow("twice the same block, the later wins") << QStringList{"A", "B"} << QList<int>{2, 2} << true
                                                              << QStringList{"-", "-", "B"} << 1;
        QTest::newRow("an empty translation counts") << QStringList{""} << QList<int>{1} << true
                                                     << QStringList{"-", "", "-"} << 1;
    }
    void apply()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, indices);
        QFETCH(bool, accepted);
        QFETCH(QStringList, stored);
        QFETCH(int, completed);
        OfficeReadingPage page;
        const QUuid ticket = page.load(twoLinePage());
        // Created after load, so the blocksChanged signal from loading is not counted.
        QSignalSpy changes(&page, &OfficeReadingPage::blocksChanged);
        QCOMPARE(page.apply(texts, indices, ticket), accepted);
        QCOMPARE(translations(page), stored);
        QCOMPARE(page.completed(), completed);
        // Each store is a change of its own.
        QCOMPARE(changes.size(), accepted ? indices.size() : 0);
        // Applying leaves the ticket alone, accepted or not, so further batches of the same run
        // can still use it.
        QCOMPARE(page.ticket(), ticket);
    }

    // After clearing or invalidating, a late result under the old ticket is refused.
    void oldTicketsAreRefused()
    {
        OfficeReadingPage page;
        QUuid ticket = page.load(twoLinePage());
        QVERIFY(page.apply({QStringLiteral("A")}, {0}, ticket));

        page.clearTranslations();
        QVERIFY(page.ticket() != ticket);
        QCOMPARE(page.blocks().size(), 3);
        QCOMPARE(translations(page), (QStringList{"-", "-", "-"}));
        QCOMPARE(page.completed(), 0);
        // The index and the lengths are valid and the blocks are still there, so the old ticket is
        // what gets this batch refused.
        QVERIFY(!page.apply({QStringLiteral("B")}, {1}, ticket));
        QCOMPARE(page.completed(), 0);

        // Clearing has already issued a new ticket; read from the page, it is good for the next
        // batch without another load.
        ticket = page.ticket();
        QVERIFY(page.apply({QStringLiteral("C")}, {2}, ticket));
        page.invalidate();
        QVERIFY(!page.apply({QStringLiteral("D")}, {0}, ticket));
        QVERIFY(page.blocks().isEmpty());
        QCOMPARE(page.completed(), 0);
    }

    // Invalidating empties the blocks and resets the layout but keeps the viewport.
    void invalidateKeepsTheViewport()
    {
        OfficeReadingPage page;
        page.load(twoLinePage());
        const QUuid ticket = page.ticket();
        page.invalidate();
        QCOMPARE(page.viewport(), QRectF(90, 80, 600, 400));
        QVERIFY(page.blocks().isEmpty());
        QCOMPARE(page.layout(), OfficePageLayout::document);
        QVERIFY(page.ticket() != ticket);
        // This point hits block 1 on the loaded page, so finding nothing shows that hit testing
        // follows the emptied blocks.
        QCOMPARE(page.hit(QPointF(150, 146)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestOfficeReadingPage)
#include "tst_OfficeReadingPage.moc"
