// The Office page capture: the paper search on window images, the grouping of recognised lines
// into blocks, and the capture's road through the window list, the window's own image and the
// recogniser, on the platform fakes.

#include "Capture/Office/OfficePageCapture.h"
#include "Platform/Fakes/FakeTextRecognizer.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"

#include "support/AwaitTask.h"

#include <QPainter>
#include <QTest>

using namespace Platform;
using Line = OCRCapture::PositionedLine;

namespace {

const QString wps = QStringLiteral("com.kingsoft.wpsoffice.mac");
constexpr quint32 documentWindow = 0x2200005;
// The origin is away from (0, 0) so that window and screen coordinates cannot be mixed up
// unnoticed: a point at x 63 in the window is at x 163 on the screen.
const QRectF documentFrame(100, 50, 800, 600);

// The process number has to agree with the focused window and with the entry in the window list,
// both set in init(). The start time must not be 0, or no identity can be captured.
RunningApplication office()
{
    RunningApplication app;
    app.processIdentifier = 4242;
    app.processStartTime = 9000;
    app.bundleIdentifier = wps;
    return app;
}

// Grey, with a white rectangle (in points) drawn at `density` pixels per point.
QImage page(const QSizeF& points, const QRectF& white, double density = 1)
{
    // The image has no device pixel ratio set, so painting is in pixels and the rectangle is
    // scaled by hand below. At density 2 a page of 1000 × 800 points has 2000 × 1600 pixels.
    QImage image(int(points.width() * density), int(points.height() * density), QImage::Format_RGB32);
    // This grey must not count as paper: with an empty white rectangle the whole image stays grey
    // and the search has to fall back to its default area.
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    painter.fillRect(QRectF(white.x() * density, white.y() * density, white.width() * density,
                            white.height() * density),
                     Qt::white);
    return image;
}

// Texts are read as UTF-8 because one of the rows holds a dash outside ASCII.
QList<Line> lines(std::initializer_list<std::pair<const char*, QRectF>> list)
{
    QList<Line> out;
    for (const auto& [text, rect] : list)
        out.append(Line{QString::fromUtf8(text), rect});
    return out;
}

QStringList sources(const QList<OfficeReadBlock>& blocks)
{
    QStringList out;
    for (const OfficeReadBlock& block : blocks)
        out.append(block.source);
    return out;
}

} // namespace

// run() sends an identity through OfficePageCapture::capture() and turns the result into a string,
// so success, cancellation and errors can stand in one table column. The paper search and the
// grouping are also tested directly, without the services. The capture tests start from the
// working set of fakes that init() builds and change one of them.
class TestOfficePageCapture : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeWorkspace> m_workspace;
    std::shared_ptr<FakePrivacyAccess> m_access;
    std::shared_ptr<FakeScreenGrabber> m_grabber;
    std::shared_ptr<FakeTextRecognizer> m_recognizer;

    OfficeDocumentIdentity identity()
    {
        const std::optional<OfficeDocumentIdentity> found = OfficeDocumentIdentity::capture(office());
        // QVERIFY cannot be used in a function that returns a value, as it leaves with a bare
        // return, so a broken fixture stops the program here.
        if (!found)
            qFatal("the fixture document has no identity");
        return *found;
    }

    // The capture's outcome: "" on success (the snapshot in `snapshot`), "cancelled", or the
    // error's message.
    QString run(OfficeDocumentIdentity document, OfficePageSnapshot* snapshot = nullptr, RequestContext ctx = {})
    {
        // A cancelled capture and a failed one arrive as different exceptions and are kept apart.
        // The caller's snapshot is written only on success, so after a failure it still has its
        // initial value.
        try {
            const OfficePageSnapshot result = TestSupport::awaitTask(OfficePageCapture::capture(document, ctx));
            if (snapshot)
                *snapshot = result;
            return QString();
        } catch (const CancellationError&) {
            return QStringLiteral("cancelled");
        } catch (const CaptureError& error) {
            return error.message();
        }
    }

private Q_SLOTS:
    // Sets up a capture that succeeds: permission, a document in front, a matching window list
    // entry, a held window and an image with paper on it. The recogniser has no candidates yet, so
    // the snapshot has no blocks unless a test adds some.
    void init()
    {
        m_workspace = std::make_shared<FakeWorkspace>();
        m_access = std::make_shared<FakePrivacyAccess>();
        m_access->accessibilityTrusted = true;
        m_grabber = std::make_shared<FakeScreenGrabber>();
        m_recognizer = std::make_shared<FakeTextRecognizer>();
        Services::install<Workspace>(m_workspace);
        Services::install<PrivacyAccess>(m_access);
        Services::install<ScreenGrabber>(m_grabber);
        Services::install<TextRecognizer>(m_recognizer);
        m_workspace->addRunning(office());
        m_workspace->setFocusedWindow(4242, documentWindow);
        m_workspace->setWindowTitle(documentWindow, QStringLiteral("Report.docx - LibreOffice Writer"));
        m_workspace->setWindowFrame(documentWindow, documentFrame);
        // The entry carries two rectangles. The first reaches 19 points higher than the document's
        // frame, with y 31 and height 619 against 50 and 600, and the window must still be
        // recognised as the document's.
        m_workspace->setWindows({Workspace::WindowInfo{4242, 0, QStringLiteral("Report.docx - LibreOffice Writer"),
                                                       documentFrame.adjusted(0, -19, 0, 0), documentWindow,
                                                       documentFrame}});
        // The reading bar holds its window from the start.
        m_grabber->retainWindow(documentWindow);
        // The page is drawn at 1600 × 1200 pixels and scaled to whatever size was asked for, so
        // the paper keeps its place in the window for any request. The empty string beside the
        // image means that there was no error.
        m_grabber->windowAnswer = [](quint32, const QSize& pixels) {
            return ScreenGrabber::ScreenImage{page(documentFrame.size(), QRectF(60, 150, 640, 420), 2).scaled(pixels),
                                              QString()};
        };
    }

    void cleanup() { Services::clear(); }

    // ---- The paper search.

    void paperRect_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QRectF>("white");
        QTest::addColumn<double>("density");
        QTest::addColumn<QRectF>("paper");
        // The white band starts at 120, but the search begins at 140, so the paper is 140 to 770
        // high. Three points come off each edge: x 103, y 143, width 800 - 6 = 794, height 630 - 6
        // = 624.
        QTest::newRow("white band") << QSizeF(1000, 800) << QRectF(100, 120, 800, 650) << 1.0 << QRectF(103, 143, 794, 624);
        // Twice the pixels must give the same rectangle, since the result is in points.
        QTest::newRow("white band, twice the density") << QSizeF(1000, 800) << QRectF(100, 120, 800, 650) << 2.0 << QRectF(103, 143, 794, 624);
        // Without paper the default area is returned: 16 points free at the left, 24 at the right,
        // 140 at the top and 28 at the bottom, so 1000 × 800 leaves 960 × 632.
        QTest::newRow("dark page") << QSizeF(1000, 800) << QRectF() << 1.0 << QRectF(16, 140, 960, 632);
        // A third of 1000 is 333.3 points, so a run of 333 falls just short and the default area
        // is used.
        QTest::newRow("run not wider than a third") << QSizeF(1000, 800) << QRectF(100, 120, 333, 650) << 1.0 << QRectF(16, 140, 960, 632);
        // Both limits are met exactly: the run starts at 800, two thirds of 1200, and is 400 wide,
        // one third. It is not taken, and the default width is 1200 - 40 = 1160.
        QTest::newRow("run starting right of two thirds") << QSizeF(1200, 800) << QRectF(800, 120, 400, 650) << 1.0 << QRectF(16, 140, 1160, 632);
        // top 140, bottom 240: a band of 100 points is too short; 101 is enough.
        QTest::newRow("band of 100 points") << QSizeF(1000, 800) << QRectF(100, 120, 800, 120) << 1.0 << QRectF(16, 140, 960, 632);
        // The band counts from 140 to 241, which is 101 points; less 3 at the top and bottom, 95
        // remain.
        QTest::newRow("band of 101 points") << QSizeF(1000, 800) << QRectF(100, 120, 800, 121) << 1.0 << QRectF(103, 143, 794, 95);
        // Just above the sizes that are not read at all. The top margin shrinks with the height:
        // 0.28 × 250 = 70, which leaves 250 - 70 - 28 = 152 points.
        QTest::newRow("small window, read but dark") << QSizeF(320, 250) << QRectF() << 1.0 << QRectF(16, 70, 280, 152);
    }
    void paperRect()
    {
        QFETCH(QSizeF, size);
        QFETCH(QRectF, white);
        QFETCH(double, density);
        QFETCH(QRectF, paper);
        QCOMPARE(OfficePageCapture::paperRect(page(size, white, density), size), paper);
    }

    // Each row has one side exactly at its limit and the other well above, so either limit alone
    // is enough to skip the reading. The limits themselves, 300 wide and 240 high, still count as
    // too small.
    void smallWindowsAreNotRead_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QRectF>("paper");
        QTest::newRow("300 wide") << QSizeF(300, 800) << QRectF(16, 140, 260, 632);
        // The top margin is 0.28 × 240 = 67.2, and 240 - 67.2 - 28 leaves 144.8.
        QTest::newRow("240 high") << QSizeF(800, 240) << QRectF(16, 67.2, 760, 144.8);
    }
    void smallWindowsAreNotRead()
    {
        QFETCH(QSizeF, size);
        QFETCH(QRectF, paper);
        int draws = 0;
        // This overload asks for the bitmap only when it wants to look at it. The page offered
        // would be white all over, so an unwanted reading could show in the rectangle as well as
        // in the count.
        const QRectF found = OfficePageCapture::paperRect(size, [&draws](const QSize& bitmap) {
            ++draws;
            return page(bitmap, QRectF(QPointF(0, 0), bitmap));
        });
        QCOMPARE(found, paper);
        QCOMPARE(draws, 0);
        QCOMPARE(OfficePageCapture::defaultPaperRect(QSizeF(1000, 800)), QRectF(16, 140, 960, 632));
    }

    // ---- Grouping.

    void group_data()
    {
        QTest::addColumn<QList<Line>>("input");
        QTest::addColumn<QStringList>("blocks");
        // The first line ends at 118 and the next starts at 140. A gap of 22 is too wide to merge,
        // and later tests use this 40-point step to keep lines in separate blocks.
        QTest::newRow("gap of 22 points") << lines({{"First line", {100, 100, 200, 18}}, {"Second line", {100, 140, 200, 18}}})
                                          << QStringList{"First line", "Second line"};
        QTest::newRow("close lines merge") << lines({{"First line", {100, 100, 200, 18}}, {"Second line", {100, 120, 200, 18}}})
                                           << QStringList{"First line Second line"};
        // From 118 to 124 is a gap of 6 points, which still merges; the texts are joined with one
        // space.
        QTest::newRow("6 points apart merge") << lines({{"a", {100, 100, 200, 18}}, {"b", {100, 124, 200, 18}}})
                                              << QStringList{"a b"};
        QTest::newRow("52 points below") << lines({{"a", {100, 100, 200, 18}}, {"b", {100, 170, 200, 18}}})
                                         << QStringList{"a", "b"};
        // The input order does not count: the lines are sorted before they are grouped. Lines
        // beside each other are never joined, as they may be columns or cells.
        QTest::newRow("side by side on one row") << lines({{"right", {400, 103, 100, 18}}, {"left", {100, 100, 100, 18}}})
                                                 << QStringList{"left", "right"};
        // The second line starts 8.9 points lower, and half of the 18-point line height is 9, so
        // it is not taken as a following line although the left edges agree.
        QTest::newRow("less than half a line lower") << lines({{"a", {100, 100, 200, 18}}, {"b", {100, 108.9, 200, 18}}})
                                                     << QStringList{"a", "b"};
        // The tops differ by up to 2 points and would give C1, B1, A1 if sorted strictly from top
        // to bottom. Being this close they count as one row, which is read from left to right.
        QTest::newRow("cells 50 apart on a row") << lines({{"B1", {170, 100, 20, 14}}, {"A1", {100, 101, 20, 14}}, {"C1", {240, 99, 20, 14}}})
                                                 << QStringList{"A1", "B1", "C1"};
        // The gap is 2 points and the left edges agree; the heights of 18 and 30 are what keeps
        // the heading apart.
        QTest::newRow("taller line") << lines({{"body", {100, 100, 200, 18}}, {"Heading", {100, 120, 200, 30}}})
                                     << QStringList{"body", "Heading"};
        QTest::newRow("left edges apart") << lines({{"a", {100, 100, 200, 18}}, {"b", {130, 120, 200, 18}}})
                                          << QStringList{"a", "b"};
        QTest::newRow("tops 5 apart: left to right") << lines({{"b", {300, 100, 50, 18}}, {"a", {100, 105, 50, 18}}})
                                                     << QStringList{"a", "b"};
        // With the row above this fixes the limit: tops 5 points apart are still one row, 6 points
        // apart are two.
        QTest::newRow("tops 6 apart: top to bottom") << lines({{"b", {300, 100, 50, 18}}, {"a", {100, 106, 50, 18}}})
                                                     << QStringList{"b", "a"};
        // A text is judged blank without its spaces but kept with them, so the middle line comes
        // back as " a ".
        QTest::newRow("blank lines dropped, texts kept") << lines({{"  ", {100, 100, 200, 18}}, {" a ", {100, 120, 200, 18}}, {"\n", {100, 140, 200, 18}}})
                                                         << QStringList{" a "};
        QTest::newRow("no lines") << QList<Line>() << QStringList();
        // What a filled frame or a rule reads as is no text; numbers and signed cells are.
        QTest::newRow("marks of a fill dropped")
            << lines({{"—_", {0, 0, 900, 600}}, {"|", {300, 100, 4, 40}}, {"Total", {100, 100, 60, 18}}})
            << QStringList{"Total"};
        QTest::newRow("numbers and signs kept")
            << lines({{"-5", {100, 100, 20, 18}}, {"1,200.50", {100, 140, 70, 18}}, {"+0", {100, 180, 20, 18}}})
            << QStringList{"-5", "1,200.50", "+0"};
        // The box reads as a number, so the test for marks would let it through. Its height of 200
        // against 14 for the other lines is what rules it out.
        QTest::newRow("a box far taller than the page's lines dropped")
            << lines({{"A1", {100, 100, 20, 14}}, {"120", {0, 80, 320, 200}}, {"A2", {100, 130, 20, 14}}, {"A3", {100, 160, 20, 14}}})
            << QStringList{"A1", "A2", "A3"};
        // The title is 54 points high, exactly three times the 18 of the body, and has to survive
        // the check that drops oversized boxes.
        QTest::newRow("headings three lines high kept")
            << lines({{"Title", {100, 40, 300, 54}}, {"body", {100, 120, 200, 18}}, {"more", {100, 160, 200, 18}}})
            << QStringList{"Title", "body", "more"};
    }
    void group()
    {
        QFETCH(QList<Line>, input);
        QFETCH(QStringList, blocks);
        const QList<OfficeReadBlock> grouped = OfficePageCapture::group(input);
        QCOMPARE(sources(grouped), blocks);
        for (int i = 0; i < grouped.size(); ++i) {
            // Ids are the positions in the finished list, given after sorting, dropping and
            // merging, so they have no gaps.
            QCOMPARE(grouped.at(i).id, i);
            QCOMPARE(grouped.at(i).translation, std::nullopt);
            QVERIFY(!grouped.at(i).lines.isEmpty());
        }
    }

    void mergedBlockSpansItsLines()
    {
        const QList<OfficeReadBlock> blocks
            = OfficePageCapture::group(lines({{"First line", {100, 100, 200, 18}}, {"Second line", {102, 120, 180, 18}}}));
        QCOMPARE(blocks.size(), 1);
        // The block's rectangle is the union of its lines: from y 100 to 120 + 18 = 138, and from
        // x 100 to 300, which already covers the second line. The lines keep their own rectangles
        // beside it.
        QCOMPARE(blocks.first().rect, QRectF(100, 100, 200, 38));
        QCOMPARE(blocks.first().lines, (QList<QRectF>{{100, 100, 200, 18}, {102, 120, 180, 18}}));
    }

    void atMost180Lines()
    {
        QList<Line> input{Line{QStringLiteral("   "), QRectF(100, 0, 200, 18)}};
        for (int i = 0; i < 181; ++i)
            input.append(Line{QStringLiteral("line %1").arg(i), QRectF(100, 10 + 40 * i, 200, 18)});
        const QList<OfficeReadBlock> blocks = OfficePageCapture::group(input);
        QCOMPARE(blocks.size(), 180);
        QCOMPARE(blocks.last().source, QStringLiteral("line 179"));
    }

    void blockTextIsBounded()
    {
        const QString first(800, QLatin1Char('a'));
        // The joining space counts towards the limit of 1,600 characters: 800 + 1 + 799 just fits,
        // while 800 + 1 + 800 is 1,601 and stays in two blocks.
        for (const auto& [second, merged] : {std::pair{799, true}, std::pair{800, false}}) {
            const QList<OfficeReadBlock> blocks = OfficePageCapture::group(
                {Line{first, QRectF(100, 100, 600, 18)}, Line{QString(second, QLatin1Char('b')), QRectF(100, 120, 600, 18)}});
            QCOMPARE(blocks.size(), merged ? 1 : 2);
        }
        // The spaces of earlier joins count: 530 + 1 + 530 + 538 = 1,599, one more does not fit.
        const auto three = [](int last) {
            return OfficePageCapture::group({Line{QString(530, QLatin1Char('a')), QRectF(100, 100, 600, 18)},
                                             Line{QString(530, QLatin1Char('b')), QRectF(100, 120, 600, 18)},
                                             Line{QString(last, QLatin1Char('c')), QRectF(100, 140, 600, 18)}})
                .size();
        };
        // With both joining spaces the text is 530 + 1 + 530 + 1 + 538 = 1,600 characters. At 539
        // the third line begins a block of its own, and the first two stay merged.
        QCOMPARE(three(538), 1);
        QCOMPARE(three(539), 2);
    }

    // ---- The capture.

    void capturesThePaper()
    {
        // The recogniser's rectangles are fractions of the image it was given, with y measured
        // from the bottom edge, so the candidate with the larger y is the upper one.
        m_recognizer->result.candidates = {
            RecognizedText{QStringLiteral("Quarterly report"), 0.9f, QRectF(0.1, 0.8, 0.5, 0.05)},
            RecognizedText{QStringLiteral("Sales rose."), 0.9f, QRectF(0.1, 0.5, 0.5, 0.05)},
        };
        OfficePageSnapshot snapshot;
        QCOMPARE(run(identity(), &snapshot), QString());
        // The window of 800 × 600 points is asked for at two pixels per point.
        QCOMPARE(m_grabber->windowRequests, (QList<std::pair<quint32, QSize>>{{documentWindow, QSize(1600, 1200)}}));
        QCOMPARE(m_grabber->requests, QList<QRect>()); // never a screen grab
        // The white page at (60, 150, 640 × 420) of the window, less 3 points at each edge.
        QCOMPARE(snapshot.viewport, QRectF(163, 203, 634, 414));
        QCOMPARE(m_recognizer->images.size(), 1);
        // The recogniser gets the cropped paper, not the whole window: 634 × 414 points at two
        // pixels each.
        QCOMPARE(m_recognizer->images.first().size(), QSize(1268, 828));
        QCOMPARE(snapshot.layout, OfficePageLayout::document);
        QCOMPARE(sources(snapshot.blocks), (QStringList{"Quarterly report", "Sales rose."}));
        // The fractions are taken of the 634 × 414 viewport: x is 0.1 × 634 = 63.4, the width 0.5
        // × 634 = 317 and the height 0.05 × 414 = 20.7. The top is turned over, 1 - 0.8 - 0.05 =
        // 0.15, and 0.15 × 414 = 62.1.
        QCOMPARE(snapshot.blocks.first().rect, QRectF(163 + 63.4, 203 + 62.1, 317, 20.7));
    }

    void spreadsheetLayout_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<OfficePageLayout>("layout");
        QTest::newRow("xlsx") << QStringLiteral("Sheet.xlsx - LibreOffice Calc") << OfficePageLayout::spreadsheet;
        QTest::newRow("xls") << QStringLiteral("Sheet.xls") << OfficePageLayout::spreadsheet;
        QTest::newRow("ods") << QStringLiteral("Sheet.ods - LibreOffice Calc") << OfficePageLayout::spreadsheet;
        QTest::newRow("only the last extension") << QStringLiteral("Report.docx.xlsx") << OfficePageLayout::spreadsheet;
        QTest::newRow("docx with suffix") << QStringLiteral("Report.docx - LibreOffice Writer") << OfficePageLayout::document;
        QTest::newRow("no extension") << QStringLiteral("Untitled 1 - LibreOffice Writer") << OfficePageLayout::document;
    }
    void spreadsheetLayout()
    {
        QFETCH(QString, title);
        QFETCH(OfficePageLayout, layout);
        // Has to come before identity() is called, because the capture refuses a document whose
        // title has changed since.
        m_workspace->setWindowTitle(documentWindow, title);
        OfficePageSnapshot snapshot;
        QCOMPARE(run(identity(), &snapshot), QString());
        QCOMPARE(snapshot.layout, layout);
    }

    void failures_data()
    {
        // The fault is a key that failures() compares with its own strings. A misspelt one would
        // change nothing, and the row would run as a plain successful capture.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("outcome");
        // The message tells how far the capture got: this one belongs to checks made before the
        // window list is used, the other to a list that does not show the document's window.
        const QString unreadable = OfficePageCapture::unreadableMessage();
        const QString changed = OfficePageCapture::windowChangedMessage();
        QTest::newRow("no screen recording") << "permission" << unreadable;
        QTest::newRow("document no longer in front") << "retitled" << unreadable;
        QTest::newRow("no window frame") << "no frame" << unreadable;
        QTest::newRow("no window listed") << "no windows" << changed;
        QTest::newRow("two windows at the frame") << "two windows" << changed;
        QTest::newRow("another window of the process at the frame") << "window behind" << QString();
        QTest::newRow("another process's window") << "other process" << changed;
        QTest::newRow("frame 3.0 points off") << "3.0 off" << changed;
        QTest::newRow("frame 2.9 points off") << "2.9 off" << QString();
        QTest::newRow("document changes after the list") << "changes after list" << changed;
        QTest::newRow("the shot fails") << "shot fails" << QStringLiteral("the window is gone");
        // A change during the shot ends as a cancellation, with no message, whereas the same kind
        // of change before the shot is reported as an error.
        QTest::newRow("document changes during the shot") << "changes during shot" << QStringLiteral("cancelled");
        QTest::newRow("caller cancelled") << "cancelled" << QStringLiteral("cancelled");
        QTest::newRow("empty crop") << "tiny window" << OfficePageCapture::pageAreaMessage();
        QTest::newRow("recogniser fails") << "ocr fails" << Lf("OCR failed: %1$@", L("the text recogniser stopped with an error"));
        QTest::newRow("no text") << "no text" << QString();
    }
    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, outcome);
        // Taken before any fault is set, so it describes the document as it was when the capture
        // was asked for.
        const OfficeDocumentIdentity document = identity();
        // A copy: changes to it have no effect until they are handed back with setWindows().
        Workspace::WindowInfo listed = m_workspace->onScreenWindows().first();
        RequestContext ctx;
        if (fault == "permission")
            m_access->screenCapture = false;
        if (fault == "retitled")
            m_workspace->setWindowTitle(documentWindow, QStringLiteral("Other.docx - LibreOffice Writer"));
        if (fault == "no frame") {
            m_workspace->removeWindow(documentWindow);
            // The title is put back after the removal so that the missing frame is the fault
            // tested, not a changed document.
            m_workspace->setWindowTitle(documentWindow, document.title);
        }
        if (fault == "no windows")
            m_workspace->setWindows({});
        if (fault == "two windows" || fault == "window behind") {
            // Neither is the document's window, or one of them is.
            Workspace::WindowInfo second = listed;
            second.windowId = 0x2200099;
            // Two points off is still within the tolerance, so both entries fit the frame and only
            // the window id can tell them apart.
            second.frame.translate(2, 2);
            if (fault == "two windows")
                listed.windowId = 0x2200077;
            m_workspace->setWindows({listed, second});
        }
        if (fault == "other process") {
            listed.processIdentifier = 5000;
            m_workspace->setWindows({listed});
        }
        if (fault == "3.0 off" || fault == "2.9 off") {
            // The tolerance excludes its limit: 2.9 points of extra width pass, 3.0 do not.
            listed.frame.setWidth(listed.frame.width() + (fault == "3.0 off" ? 3.0 : 2.9));
            m_workspace->setWindows({listed});
        }
        if (fault == "changes after list") {
            auto workspace = m_workspace;
            // Runs when the capture asks for the window list, so the first check of the document
            // has already passed and the later one has to notice the new title.
            m_workspace->onListWindows = [workspace] {
                workspace->setWindowTitle(documentWindow, QStringLiteral("Other.docx - LibreOffice Writer"));
            };
        }
        if (fault == "shot fails")
            m_grabber->windowAnswer = [](quint32, const QSize&) {
                return ScreenGrabber::ScreenImage{QImage(), QStringLiteral("the window is gone")};
            };
        if (fault == "changes during shot") {
            auto workspace = m_workspace;
            // The answer from init() is copied before it is replaced, so the new function can
            // change the title and still deliver a good image.
            auto answer = m_grabber->windowAnswer;
            m_grabber->windowAnswer = [workspace, answer](quint32 window, const QSize& pixels) {
                workspace->setWindowTitle(documentWindow, QStringLiteral("Report.docx - LibreOffice Writer*"));
                return answer(window, pixels);
            };
        }
        if (fault == "cancelled") {
            auto answer = m_grabber->windowAnswer;
            // The copy shares its state with the token in the context, so cancelling it from
            // within the shot reaches the running capture. The image is still delivered, and the
            // capture must end as cancelled all the same.
            CancelToken token = ctx.token;
            m_grabber->windowAnswer = [token, answer](quint32 window, const QSize& pixels) mutable {
                token.cancel();
                return answer(window, pixels);
            };
        }
        if (fault == "tiny window") {
            // The frame and the list entry are shrunk together so that the window is still found.
            // The margins take more than its 10 points, which leaves nothing to crop.
            m_workspace->setWindowFrame(documentWindow, QRectF(100, 50, 10, 10));
            listed.frame = QRectF(100, 50, 10, 10);
            m_workspace->setWindows({listed});
        }
        if (fault == "ocr fails")
            m_recognizer->result.status = RecognitionResult::Status::failed;
        OfficePageSnapshot snapshot;
        QCOMPARE(run(document, &snapshot, ctx), outcome);
        if (outcome.isEmpty())
            QCOMPARE(snapshot.blocks, QList<OfficeReadBlock>());
        // Only a capture that reached the shot asked for an image, and never of the screen.
        QCOMPARE(m_grabber->requests, QList<QRect>());
    }

    // A window nobody holds yet is held for the one shot, and let go afterwards.
    void coldWindowIsHeldForTheShot()
    {
        // Undoes the hold from init(), so the capture has to take one itself.
        m_grabber->releaseWindow(documentWindow);
        QVERIFY(!m_grabber->holdsWindow(documentWindow));
        QCOMPARE(run(identity()), QString());
        // The fake notes at the shot whether the window was held; the check after it shows that
        // the capture gave up its own hold.
        QCOMPARE(m_grabber->heldAtShot, QList<bool>{true});
        QVERIFY(!m_grabber->holdsWindow(documentWindow));
        // A held window stays held.
        m_grabber->retainWindow(documentWindow);
        QCOMPARE(run(identity()), QString());
        // The capture may release only a hold it took itself, otherwise it would end the one the
        // reading bar relies on.
        QVERIFY(m_grabber->holdsWindow(documentWindow));
    }
};

QTEST_MAIN(TestOfficePageCapture)
#include "tst_OfficePageCapture.moc"
