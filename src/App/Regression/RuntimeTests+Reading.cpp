/*
 * Feeds hand-placed lines, rectangles, paths and titles to the pure functions behind Office
 * reading and compares the results, with no window or document open. The first part runs in
 * sequence on one page model: load hands out a ticket, apply accepts translations only with the
 * current one, and clearing or invalidating makes it stale. The later parts are independent of
 * each other and of that page. Coordinates of lines and blocks grow downwards.
 */
#include "App/Regression/RuntimeTests+Reading.h"

#include "App/Regression/RegressionAssert.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Capture/Office/OfficeDocumentIdentity.h"
#include "Capture/Office/OfficePage.h"
#include "Capture/Office/OfficePageCapture.h"
#include "Capture/Screen/OCRCapture.h"
#include "Capture/Selection/OfficeClipboardBridge.h"
#include "UI/Office/OfficePageCanvas.h"
#include "UI/Office/OfficeReadingPage.h"
#include "UI/Selection/SelectionCardController.h"

#include <QDir>
#include <QFileInfo>

namespace RuntimeTests {

namespace {

using Line = OCRCapture::PositionedLine;

// Goes through UTF-8 so that literals with non-ASCII text would also arrive intact.
Line line(const char* text, double x, double y, double width, double height) {
    return Line{QString::fromUtf8(text), QRectF(x, y, width, height)};
}

// What a hover at `point` finds: the hit block's source, or its translation.
std::optional<QString> sourceAt(const OfficeReadingPage& page, const QPointF& point) {
    const std::optional<OfficeReadBlock> block = page.hit(point);
    return block ? std::optional(block->source) : std::nullopt;
}

// Empty in two cases: no block lies under the point, or the block has no translation yet.
std::optional<QString> translationAt(const OfficeReadingPage& page, const QPointF& point) {
    const std::optional<OfficeReadBlock> block = page.hit(point);
    return block ? block->translation : std::nullopt;
}

// Taking the placement function as a parameter lets the document and spreadsheet layouts share one
// loop. Results keep the order of the blocks, so slot 2 belongs to block 2.
QList<QRectF> slotsOf(const QList<OfficeReadBlock>& blocks, const QRectF& viewport,
                      QRectF (*slot)(const OfficeReadBlock&, const QList<OfficeReadBlock>&, const QRectF&)) {
    QList<QRectF> placed;
    for (const OfficeReadBlock& block : blocks)
        placed.append(slot(block, blocks, viewport));
    return placed;
}

// A file path as the platform spells the file: dot segments removed and the symbolic links of
// the part that exists resolved; what does not exist yet stays as written.
QString resolvedFilePath(const QString& path) {
    QString existing = QDir::cleanPath(path);
    QStringList missing;
    // Canonical paths exist only for files that exist, so names are moved off the end until an
    // existing ancestor remains. If /tmp/A is absent, /tmp/A/report.docx leaves /tmp, with A and
    // report.docx put back afterwards. The path must be absolute, so that the walk ends at the
    // root at the latest.
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        missing.prepend(info.fileName());
        existing = info.path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return missing.isEmpty() ? canonical : QDir(canonical).filePath(missing.join(QLatin1Char('/')));
}

} // namespace

void testOfficeHoverHitsAndDocumentAmbiguity() {
    // Hover on the page model, and translations that arrive for an older page.
    OfficeReadingPage page;
    // The first line ends at y 118 and the second starts at 140. That gap of 22 exceeds the line
    // height of 18, so two blocks are expected.
    const QList<OfficeReadBlock> pageBlocks = OfficePageCapture::group(
        {line("First line", 100, 100, 200, 18), line("Second line", 100, 140, 200, 18)});
    const QUuid ticket = page.load(OfficePageSnapshot{QRectF(0, 0, 600, 500), pageBlocks, OfficePageLayout::document});
    const QPointF onSecondLine(150, 146);
    XCTAssertEqual(sourceAt(page, onSecondLine), std::optional<QString>(QStringLiteral("Second line")));
    // Both lines end at x 300, so 400 is beside the text; y 129 in the next check is the middle of
    // the gap between the lines.
    XCTAssertTrue(!page.hit(QPointF(400, 146)));
    XCTAssertTrue(!page.hit(QPointF(150, 129)));

    XCTAssertTrue(page.apply({QStringLiteral("第一行"), QStringLiteral("第二行")}, {0, 1}, ticket));
    // Hovering must only read: asking again and again may not use up or change the translation.
    for (int i = 0; i < 1000; ++i)
        XCTAssertEqual(translationAt(page, onSecondLine), std::optional<QString>(QStringLiteral("第二行")));

    page.clearTranslations();
    // Clearing made the ticket from load stale, so an answer in the former language is refused
    // even though the blocks are still there.
    XCTAssertFalse(page.apply({QStringLiteral("旧语言")}, {0}, ticket));
    XCTAssertTrue(!translationAt(page, onSecondLine));

    // This ticket is current when taken, so the refusal that follows is due to the invalidation
    // alone, which also leaves no block to hit.
    const QUuid lateTicket = page.ticket();
    page.invalidate();
    XCTAssertFalse(page.apply({QStringLiteral("迟到结果")}, {0}, lateTicket));
    XCTAssertTrue(!page.hit(onSecondLine));

    // Grouping into blocks, and where their translations go.
    const QRectF viewport(0, 0, 500, 400);
    const QList<OfficeReadBlock> paragraphs = OfficePageCapture::group(
        {line("Line one", 20, 20, 180, 16), line("Line two", 20, 42, 180, 16), line("Next paragraph", 20, 110, 180, 16)});
    XCTAssertEqual(paragraphs.size(), qsizetype(2));
    // An empty list becomes an empty optional, so a wrong grouping is reported as a mismatch and
    // first() is not called on nothing.
    XCTAssertEqual(paragraphs.isEmpty() ? std::nullopt : std::optional(paragraphs.first().lines.size()),
                   std::optional<qsizetype>(2));
    const QList<QRectF> documentSlots = slotsOf(paragraphs, viewport, &OfficePageCanvas::slot);
    // The size is checked before indexing; a wrong block count has already been reported above.
    if (documentSlots.size() >= 2)
        XCTAssertTrue(documentSlots[1].top() > documentSlots[0].bottom());

    // Cells 50 points apart across and 30 apart down must stay separate. The expected order is row
    // by row, so slot 1 is right of slot 0 and slot 2 is below it.
    const QList<OfficeReadBlock> cells = OfficePageCapture::group({line("A1", 20, 20, 60, 15), line("B1", 130, 20, 70, 15),
                                                                   line("A2", 20, 65, 60, 15), line("B2", 130, 65, 70, 15)});
    const QList<QRectF> cellSlots = slotsOf(cells, viewport, &OfficePageCanvas::spreadsheetSlot);
    if (cellSlots.size() >= 3) {
        XCTAssertTrue(cellSlots[0].right() <= cellSlots[1].left());
        XCTAssertTrue(cellSlots[0].bottom() <= cellSlots[2].top());
    }

    // A panel kept on its screen, one document among candidate paths, and replaced text.
    const QRectF screen(-1000, -200, 1000, 700);
    // The panel starts out at x -20 to 800 and y 900 to 980, while the screen ends at x 0 and y
    // 500. It is 820 wide on a screen of 1000, so moving it is enough.
    XCTAssertTrue(screen.contains(SelectionCardController::clamped(QRectF(-20, 900, 820, 80), screen)));

    // Equal names in different folders leave the document undecided, so no path is returned. Two
    // spellings of one file, as in the next check, are a single candidate.
    XCTAssertTrue(!DocumentCapture::uniquePath({QStringLiteral("/tmp/A/report.docx"), QStringLiteral("/tmp/B/report.docx")}));
    XCTAssertEqual(
        DocumentCapture::uniquePath({QStringLiteral("/tmp/A/report.docx"), QStringLiteral("/tmp/A/./report.docx")}),
        std::optional<QString>(resolvedFilePath(QStringLiteral("/tmp/A/report.docx"))));

    // A carriage return with line feed must become one break, not two, and a lone carriage return
    // also counts as a break.
    XCTAssertEqual(OfficeClipboardBridge::normalized(QStringLiteral("One\r\nTwo\rThree")), QStringLiteral("One\nTwo\nThree"));
    // The replacement follows the line end of the selection: one is added when the source had it,
    // none when it had none, and an existing one is not doubled.
    XCTAssertEqual(OfficeClipboardBridge::replacementText(QStringLiteral("译文"), QStringLiteral("原文\n")),
                   QStringLiteral("译文\n"));
    XCTAssertEqual(OfficeClipboardBridge::replacementText(QStringLiteral("译文"), QStringLiteral("短语")),
                   QStringLiteral("译文"));
    XCTAssertEqual(OfficeClipboardBridge::replacementText(QStringLiteral("译文\n"), QStringLiteral("原文\n")),
                   QStringLiteral("译文\n"));

    // The last extension decides. A trailing program name is dropped and case is ignored, while a
    // last extension outside the Office formats gives an empty string, even with .docx before it.
    XCTAssertEqual(OfficeDocumentIdentity::titleExtension(QStringLiteral("Report.docx.xlsx")), QStringLiteral("xlsx"));
    XCTAssertEqual(OfficeDocumentIdentity::titleExtension(QStringLiteral("Report.DOCX - WPS Office")),
                   QStringLiteral("docx"));
    XCTAssertEqual(OfficeDocumentIdentity::titleExtension(QStringLiteral("Report.xlsx.pptx")), QStringLiteral("pptx"));
    XCTAssertEqual(OfficeDocumentIdentity::titleExtension(QStringLiteral("Report.docx.txt")), QString());
}

} // namespace RuntimeTests
