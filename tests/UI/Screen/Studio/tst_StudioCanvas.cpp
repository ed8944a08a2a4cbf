// The studio canvas, headless, driven with mouse events placed from canvas points (y up): the
// selection's thresholds, handles, moves and flips, marks and their thresholds, the inline text
// editor, the size badge, the toolbar's place, and the backing scale.
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Screen/Studio/ScreenshotCanvasView.h"
#include "UI/Screen/Studio/ScreenshotStudioState.h"
#include "UI/Screen/Studio/ScreenshotToolbarView.h"
#include "support/PreferencesSandbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

// Lets the optional travel through QVariant, which addColumn and QFETCH need for the rows with or
// without a tool. The macro has to stand outside any namespace and before its first use, hence
// above the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<ScreenshotTool>)

namespace {

const QSizeF canvasSize(1200, 800);

// The size is in pixels, not points: a backdrop 600 × 800 points at scale 2 is given an image of
// 1200 × 1600.
QImage filled(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A canvas of 1200 × 800 points with its state, and the callbacks it made.
struct Studio {
    // The canvas is handed a pointer to the state, so the state has to be built first and
    // destroyed last. The order of the member declarations, not of this list, brings that about.
    // Both callbacks capture this, so a Studio has to stay where it was built.
    explicit Studio(QList<ScreenBackdrop> backdrops = {}, QPointF origin = {})
        : state(std::make_shared<ManualUiClock>())
        , canvas(canvasSize, std::move(backdrops), origin, &state)
    {
        canvas.onSelectionChanged = [this](QRectF rect, bool dragging) { changes.append({rect, dragging}); };
        canvas.onQuickConfirm = [this] { ++confirms; };
    }

    // Turns a canvas point into widget coordinates and delivers the event at once, so a test can
    // check the result on its next line. The event goes to the canvas itself and not to a child
    // lying under the point. `buttons` is what is held after the event: left for a press, nothing
    // for a release.
    void send(QEvent::Type type, const QPointF& point, Qt::MouseButtons buttons)
    {
        const QPointF local = canvas.toWidget(point);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, canvas.mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    }
    void press(const QPointF& p) { send(QEvent::MouseButtonPress, p, Qt::LeftButton); }
    void move(const QPointF& p) { send(QEvent::MouseMove, p, Qt::LeftButton); }
    void release(const QPointF& p) { send(QEvent::MouseButtonRelease, p, Qt::NoButton); }
    // Differs from move() only in that no button is held, which makes it pointing rather than
    // dragging.
    void hover(const QPointF& p) { send(QEvent::MouseMove, p, Qt::NoButton); }
    // A press, moves in steps of about a point, and a release.
    void drag(const QPointF& from, const QPointF& to, int steps = 10)
    {
        press(from);
        // The steps are equal parts of the way, so their length is the distance over `steps`. From
        // (300, 300) to (340, 330) is 50 points, or 1.25 a step at 40 steps. The last move already
        // lands on `to`, and the release repeats that point.
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (double(i) / steps));
        release(to);
    }
    void click(const QPointF& p)
    {
        press(p);
        release(p);
    }
    // Follows Qt's own order: press, release, double click, release. The second press comes as
    // MouseButtonDblClick and not as a further MouseButtonPress.
    void doubleClick(const QPointF& p)
    {
        click(p);
        send(QEvent::MouseButtonDblClick, p, Qt::LeftButton);
        release(p);
    }

    ScreenshotStudioState state;
    ScreenshotCanvasView canvas;
    QList<QPair<QRectF, bool>> changes;
    int confirms = 0;
};

// Fills `points` as well, though a rectangle drawn with the mouse has none, so that moving a mark
// can be checked on its start, its end and its points alike.
ScreenshotAnnotation shape(const QPointF& start, const QPointF& end)
{
    ScreenshotAnnotation annotation;
    annotation.tool = ScreenshotTool::rectangle;
    annotation.start = start;
    annotation.end = end;
    annotation.points = {start, end};
    annotation.lineWidth = 3.5;
    return annotation;
}

// Asks which kind of interaction the canvas holds without reading its fields; where the handle or
// anchor matters, the tests use std::get_if instead.
template <class T>
bool is(const DragInteraction::Value& value)
{
    return std::holds_alternative<T>(value);
}

} // namespace

// Each private slot is a test, run once for every row of its _data partner if it has one. Tests
// build their own Studio, so selection, marks and recorded callbacks never pass from one to the
// next; only process-wide things such as installed services could.
class TestStudioCanvas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PreferencesSandbox::reset(); }
    // Runs before every test and every row. It takes away the fake screens that
    // theScreenUnderTheSelectionOrThePointer installs, which would otherwise still supply a
    // pointer position to the tests after it.
    void init() { Platform::Services::uninstall<Platform::Screens>(); }

    void smallDragsLeaveNoSelection_data()
    {
        QTest::addColumn<QPointF>("to");
        QTest::newRow("click") << QPointF(300, 300);
        // One short side is enough to lose the selection: this drag is 100 points high but only 11
        // wide. A side of 12 is kept, as the next test shows, so the limit lies between the two.
        QTest::newRow("11 wide") << QPointF(311, 400);
        QTest::newRow("11 high") << QPointF(420, 289);
        QTest::newRow("11 x 11 backwards") << QPointF(289, 311);
    }
    void smallDragsLeaveNoSelection()
    {
        QFETCH(QPointF, to);
        // A white screen: the dimmed screen and the hint's capsule are told apart by their greys.
        Studio s({ScreenBackdrop{QRectF(0, 0, 1200, 800), 1, filled(QSize(1200, 800), Qt::white)}});
        // Raised beforehand so that the check below proves the drag lowered the flag, and not
        // merely that it was never set.
        s.state.setHasSelection(true);
        s.drag(QPointF(300, 300), to);
        QCOMPARE(s.canvas.selectionRect(), QRectF());
        QVERIFY(!s.state.hasSelection());
        QVERIFY(is<DragInteraction::None>(s.canvas.interaction()));
        // Dropping a selection that is too small is reported too: the last call carries an empty
        // rectangle with the dragging flag down.
        QCOMPARE(s.changes.last(), qMakePair(QRectF(), false));

        const QImage shot = s.canvas.grab().toImage();
        // 255 × 0.68 = 173.4, which is stored as 173.
        QCOMPARE(qRed(shot.pixel(5, 5)), 173); // white under black at 32 %
        // The hint sits on the middle of the screen: its capsule's left end is darker still.
        QCOMPARE(s.canvas.initialHintFrame(QSizeF(400, 17)).center(), QPointF(600, 400));
        // Takes the darkest pixel on the left half of the middle row, so the test need not know
        // how wide the hint's text comes out in the font at hand. The bare dimmed screen would
        // give 173, far above the limit of 70.
        int darkest = 255;
        for (int x = 300; x < 600; ++x)
            darkest = std::min(darkest, qRed(shot.pixel(x, 400)));
        QVERIFY2(darkest < 70, qPrintable(QString::number(darkest)));
    }

    void selectionSizesAndTheToolbar_data()
    {
        QTest::addColumn<double>("side");
        QTest::addColumn<bool>("toolbarShown");
        // From 12 to 15 points a selection exists but is too small for the toolbar; 16 is the
        // first size here that shows it.
        QTest::newRow("12") << 12.0 << false;
        QTest::newRow("15") << 15.0 << false;
        QTest::newRow("16") << 16.0 << true;
    }
    void selectionSizesAndTheToolbar()
    {
        QFETCH(double, side);
        QFETCH(bool, toolbarShown);
        Studio s;
        s.canvas.attachToolbar(new ScreenshotToolbarView(&s.state, {}));
        QVERIFY(s.canvas.toolbarView()->isHidden());
        // Drags right and down. With y up the end point is the lower edge, so the expected
        // rectangle starts at y = 400 − side and has a positive height.
        s.drag(QPointF(500, 400), QPointF(500 + side, 400 - side));
        QCOMPARE(s.canvas.selectionRect(), QRectF(500, 400 - side, side, side));
        QVERIFY(s.state.hasSelection());
        // Every step of the drag was told with the flag up, the release with it down.
        QVERIFY(s.changes.size() >= 3);
        for (qsizetype i = 0; i + 1 < s.changes.size(); ++i)
            QVERIFY(s.changes.at(i).second);
        QVERIFY(!s.changes.last().second);
        s.canvas.positionToolbar(QRectF(QPointF(), canvasSize), false, false);
        QCOMPARE(!s.canvas.toolbarView()->isHidden(), toolbarShown);
    }

    void handlesComeFirstInTheirOrder()
    {
        Studio s;
        // 14 points square: a press between the top-left and top handles is within reach of both.
        s.canvas.setSelectionRect(QRectF(100, 100, 14, 14));
        // The top-left handle at (100, 114) is 3 points away and the top one at (107, 114) is 4.
        // The selection's upper edge is y = 114, since y grows upwards.
        s.press(QPointF(103, 114));
        auto* resizing = std::get_if<DragInteraction::ResizingSelection>(&s.canvas.interaction());
        QVERIFY(resizing);
        QCOMPARE(resizing->handle, ResizeHandle::topLeft);
        // The anchor is the corner opposite the grabbed one, here the bottom right, and it stays
        // put while the other corner follows the pointer.
        QCOMPARE(resizing->anchor, QPointF(114, 100));
        s.release(QPointF(103, 114));

        // Whatever the tool, a handle resizes and no mark is begun.
        s.canvas.setSelectionRect(QRectF(200, 200, 300, 200));
        for (const ScreenshotTool& tool : ScreenshotTool::allCases()) {
            s.state.setActiveTool(tool);
            s.press(QPointF(496, 300)); // 4 points from the right handle
            // Fetched again after each press: the pointer leads into the canvas's own variant and
            // no longer holds once a release has changed the interaction.
            resizing = std::get_if<DragInteraction::ResizingSelection>(&s.canvas.interaction());
            QVERIFY2(resizing, qPrintable(tool.rawValue()));
            QCOMPARE(resizing->handle, ResizeHandle::right);
            QVERIFY(!s.canvas.draftAnnotation());
            QVERIFY(!s.canvas.activeTextField());
            s.release(QPointF(496, 300));
        }
        QVERIFY(s.state.annotations().isEmpty());
    }

    void resizingFlipsAndKeepsItsAxis_data()
    {
        QTest::addColumn<QPointF>("grab");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("expected");
        const QRectF r(200, 200, 100, 100);
        // The opposite corner (200, 200) stays fixed. The pointer ends at (150, 120), so the
        // result spans x 150 to 200 and y 120 to 200, which is 50 × 80 with positive sides.
        QTest::newRow("top right past bottom left") << QPointF(300, 300) << QPointF(150, 120) << QRectF(150, 120, 50, 80);
        QTest::newRow("bottom left past top right") << QPointF(200, 200) << QPointF(340, 330) << QRectF(300, 300, 40, 30);
        // An edge handle follows one axis only. The pointer's x of 420 is ignored and the width
        // stays 100, while the top edge passes the fixed bottom at 200 and ends at 120, leaving a
        // height of 80.
        QTest::newRow("top, sideways and down past the bottom") << QPointF(250, 300) << QPointF(420, 120)
                                                                 << QRectF(200, 120, 100, 80);
        // The right edge at x = 300 is fixed and the left one crosses it to 380, giving a width of
        // 80. The pointer's y of 700 changes nothing.
        QTest::newRow("left, up and past the right") << QPointF(200, 250) << QPointF(380, 700)
                                                      << QRectF(300, 200, 80, 100);
        Q_UNUSED(r);
    }
    void resizingFlipsAndKeepsItsAxis()
    {
        QFETCH(QPointF, grab);
        QFETCH(QPointF, to);
        QFETCH(QRectF, expected);
        Studio s;
        s.canvas.setSelectionRect(QRectF(200, 200, 100, 100));
        s.drag(grab, to);
        QCOMPARE(s.canvas.selectionRect(), expected);
        QCOMPARE(s.changes.last(), qMakePair(expected, false));
    }

    void movingStopsAtTheEdgesAndCarriesTheMarks()
    {
        Studio s;
        s.canvas.setSelectionRect(QRectF(100, 100, 200, 100));
        // The commits and undos up to the press leave one mark at (120, 120) in place and one at
        // (200, 130) waiting to be redone.
        s.state.commitAnnotation(shape(QPointF(120, 120), QPointF(150, 150)));
        s.state.commitAnnotation(shape(QPointF(200, 130), QPointF(260, 180)));
        s.state.undo();
        s.state.commitAnnotation(shape(QPointF(200, 130), QPointF(260, 180)));
        s.state.undo(); // one mark on the redo stack, which stays where it is

        s.press(QPointF(150, 150));
        QVERIFY(is<DragInteraction::MovingSelection>(s.canvas.interaction()));
        QCOMPARE(s.canvas.cursor().shape(), Qt::ClosedHandCursor);
        // The second point is held to (0, 800), a shift of (−150, 650) from the press. That would
        // put the selection at (−50, 750), so it stops at (0, 700), where its height of 100 still
        // fits under 800.
        for (const QPointF& p : {QPointF(100, 300), QPointF(-500, 5000)})
            s.move(p);
        // The pointer is held to the canvas, the selection to the bounds, and the size stays.
        QCOMPARE(s.canvas.selectionRect(), QRectF(0, 700, 200, 100));
        s.release(QPointF(-500, 5000));
        QCOMPARE(s.state.annotations().size(), 1);
        // The mark moves by what the selection really moved, (−100, 600), and not by the pointer's
        // way: (120, 120) becomes (20, 720).
        QCOMPARE(s.state.annotations().first().start, QPointF(20, 720));
        QCOMPARE(s.state.annotations().first().end, QPointF(50, 750));
        QCOMPARE(s.state.annotations().first().points, QList<QPointF>({QPointF(20, 720), QPointF(50, 750)}));
        QCOMPARE(s.state.redoStack().first().start, QPointF(200, 130));

        // The far corner stops too.
        s.drag(QPointF(50, 750), QPointF(5000, -300));
        // The pointer is held to (1200, 0), and the selection stops at x = 1200 − 200 and y = 0.
        // It has moved by (1000, −700), which takes the mark from (20, 720) to (1020, 20).
        QCOMPARE(s.canvas.selectionRect(), QRectF(1000, 0, 200, 100));
        QCOMPARE(s.state.annotations().first().start, QPointF(1020, 20));
    }

    void aPressOutside()
    {
        Studio s;
        const QRectF selection(200, 200, 300, 200);
        s.canvas.setSelectionRect(selection);
        s.state.commitAnnotation(shape(QPointF(220, 220), QPointF(260, 260)));
        s.state.commitAnnotation(shape(QPointF(300, 220), QPointF(360, 260)));
        s.state.undo();

        s.state.setActiveTool(ScreenshotTool::arrow);
        // With a tool chosen, a drag that starts outside the selection does nothing at all: no
        // mark, no new selection, and the redo stack is kept.
        s.drag(QPointF(700, 600), QPointF(800, 700));
        QCOMPARE(s.canvas.selectionRect(), selection);
        QCOMPARE(s.state.annotations().size(), 1);
        QCOMPARE(s.state.redoStack().size(), 1);
        // This also shows that setSelectionRect makes no callback; only changes made with the
        // mouse are recorded in `changes`.
        QVERIFY(s.changes.isEmpty());

        // Without a tool the user starts over.
        s.state.setActiveTool(std::nullopt);
        // The press alone discards the marks and the redo stack and starts an empty rectangle at
        // the pointer, reported with the dragging flag up before any move arrives.
        s.press(QPointF(700, 600));
        QVERIFY(s.state.annotations().isEmpty());
        QVERIFY(s.state.redoStack().isEmpty());
        QCOMPARE(s.canvas.selectionRect(), QRectF(700, 600, 0, 0));
        QCOMPARE(s.changes.last(), qMakePair(QRectF(700, 600, 0, 0), true));
        s.move(QPointF(900, 700));
        s.release(QPointF(900, 700));
        QCOMPARE(s.canvas.selectionRect(), QRectF(700, 600, 200, 100));
    }

    void marksAndTheirThresholds_data()
    {
        QTest::addColumn<std::optional<ScreenshotTool>>("tool");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("committed");
        QTest::newRow("pen, a click") << std::optional<ScreenshotTool>(ScreenshotTool::pen) << QPointF(300, 300) << QPointF(300, 300) << false;
        QTest::newRow("pen, a stroke") << std::optional<ScreenshotTool>(ScreenshotTool::pen) << QPointF(300, 300) << QPointF(340, 330) << true;
        // Too small at 2 × 2 and kept at 3 × 3 in the next row, so the limit for a dragged shape
        // lies between them.
        QTest::newRow("rectangle, 2 x 2") << std::optional<ScreenshotTool>(ScreenshotTool::rectangle) << QPointF(300, 300)
                                          << QPointF(302, 302) << false;
        QTest::newRow("rectangle, 3 x 3") << std::optional<ScreenshotTool>(ScreenshotTool::rectangle) << QPointF(300, 300)
                                          << QPointF(303, 303) << true;
        QTest::newRow("mosaic") << std::optional<ScreenshotTool>(ScreenshotTool::mosaic) << QPointF(300, 300) << QPointF(380, 250) << true;
        // The end is held inside the selection.
        QTest::newRow("arrow out of the selection") << std::optional<ScreenshotTool>(ScreenshotTool::arrow) << QPointF(300, 300)
                                                    << QPointF(900, 900) << true;
    }
    void marksAndTheirThresholds()
    {
        QFETCH(std::optional<ScreenshotTool>, tool);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(bool, committed);
        Studio s;
        const QRectF selection(200, 200, 300, 200);
        s.canvas.setSelectionRect(selection);
        s.state.setActiveTool(tool);
        // Stroke size and colour are set before the drag because the mark takes them from the
        // state; the checks further down read them back from the mark.
        s.state.setStrokeSize(ScreenshotStrokeSize::large);
        s.state.setSelectedColorIndex(3);
        s.drag(from, to, 40);
        QVERIFY(!s.canvas.draftAnnotation());
        QVERIFY(is<DragInteraction::None>(s.canvas.interaction()));
        QCOMPARE(s.state.annotations().size(), committed ? 1 : 0);
        QCOMPARE(s.canvas.selectionRect(), selection);
        // Drawing, whether or not it leaves a mark, counts as no change of the selection.
        QVERIFY(s.changes.isEmpty());
        if (!committed)
            return;
        const ScreenshotAnnotation& mark = s.state.annotations().first();
        QCOMPARE(mark.tool, *tool);
        QCOMPARE(mark.start, from);
        // The selection ends at x = 500 and y = 400, so the arrow dragged to (900, 900) ends at
        // (500, 400). No row goes below the lower limits, so only the upper ones are worked out
        // here.
        const QPointF end(std::min(to.x(), 500.0), std::min(to.y(), 400.0));
        QCOMPARE(mark.end, end);
        QCOMPARE(mark.color, ScreenshotColor::paletteEntry(3));
        // The large stroke size sets both the line width of 6 and the font size of 24, and the
        // mark carries both even when it has no text.
        QCOMPARE(mark.lineWidth, 6.0);
        QCOMPARE(mark.fontSize, 24.0);
        QCOMPARE(mark.intensity, s.state.currentIntensity());
        if (tool->usesDragPoints()) {
            // Forty steps of 1.25 points: a point is kept only 1.5 points or more from the last.
            QVERIFY(mark.points.size() >= 2);
            QCOMPARE(mark.points.first(), from);
            for (qsizetype i = 1; i < mark.points.size(); ++i) {
                const QPointF d = mark.points.at(i) - mark.points.at(i - 1);
                QVERIFY(std::hypot(d.x(), d.y()) >= 1.5);
            }
            // A step of 1.25 is too short and is skipped; the next lies 2.5 from the last kept
            // point and stays. About every second step survives, some 21 points with the start.
            QVERIFY(mark.points.size() < 40);
        } else {
            QVERIFY(mark.points.isEmpty());
        }
    }

    void stepBadgesCommitAtOnce()
    {
        Studio s;
        s.canvas.setSelectionRect(QRectF(200, 200, 300, 200));
        s.state.setActiveTool(ScreenshotTool::stepNumber);
        // A click without any movement is enough here, whereas a pen click leaves nothing. The
        // numbers count up from 1 in the order the badges are placed.
        s.click(QPointF(250, 250));
        s.click(QPointF(300, 250));
        QCOMPARE(s.state.annotations().size(), 2);
        QCOMPARE(s.state.annotations().at(0).stepNumber, 1);
        QCOMPARE(s.state.annotations().at(1).stepNumber, 2);
        QCOMPARE(s.state.annotations().at(1).start, QPointF(300, 250));
        QCOMPARE(s.state.annotations().at(1).intensity, 15.0);
    }

    void aDoubleClickConfirmsOnlyWithoutATool()
    {
        Studio s;
        s.canvas.setSelectionRect(QRectF(200, 200, 300, 200));
        // The first click of the pair falls inside the selection with no tool, where a press
        // begins a move. As the pointer does not travel, the rectangle comes through unchanged.
        s.doubleClick(QPointF(300, 300));
        QCOMPARE(s.confirms, 1);
        QCOMPARE(s.canvas.selectionRect(), QRectF(200, 200, 300, 200));
        s.state.setActiveTool(ScreenshotTool::rectangle);
        s.doubleClick(QPointF(300, 300));
        // Still 1 from the first double click, so the one made with the rectangle tool did not
        // confirm.
        QCOMPARE(s.confirms, 1);
    }

    void theTextEditor()
    {
        Studio s;
        const QRectF selection(200, 200, 300, 200);
        s.canvas.setSelectionRect(selection);
        s.state.setActiveTool(ScreenshotTool::text);
        s.state.setSelectedColorIndex(2);

        // Near the top right corner: pulled inside, x at most maxX − 130, y at most maxY − 30.
        s.click(QPointF(480, 395));
        QLineEdit* field = s.canvas.activeTextField();
        QVERIFY(field);
        // The field's geometry is in widget coordinates with y down. After conversion y goes up,
        // so topLeft() is the corner the eye sees at the bottom left.
        const QRectF frame = s.canvas.toCanvas(QRectF(field->geometry()));
        QCOMPARE(frame.topLeft(), QPointF(370, 370));
        QCOMPARE(frame.width(), 124.0); // 500 − 370 − 6, within 120 to 260
        QCOMPARE(field->placeholderText(), QStringLiteral("Enter text…"));
        // The blanks at both ends are dropped from the mark's text and the one between the words
        // is kept.
        QTest::keyClicks(field, QStringLiteral("  Hello studio "));
        QTest::keyClick(field, Qt::Key_Return);
        // Asks the canvas again and does not touch `field`, which is good only for as long as this
        // editor is open.
        QVERIFY(!s.canvas.activeTextField());
        QCOMPARE(s.state.annotations().size(), 1);
        const ScreenshotAnnotation text = s.state.annotations().first();
        QCOMPARE(text.tool, ScreenshotTool(ScreenshotTool::text));
        QCOMPARE(text.text, QStringLiteral("Hello studio"));
        // The mark does not start on the field's corner (370, 370) but 2 points further right and
        // 4 further up.
        QCOMPARE(text.start, QPointF(372, 374));
        QCOMPARE(text.color, ScreenshotColor::paletteEntry(2));
        QCOMPARE(text.fontSize, 18.0);

        // Near the bottom left corner (off its handle) the lower limits hold.
        s.click(QPointF(202, 214));
        // The field's corner lies 4 points inside the selection on both axes, even though the
        // click was at x = 202, only 2 points in.
        QCOMPARE(s.canvas.toCanvas(QRectF(s.canvas.activeTextField()->geometry())).topLeft(), QPointF(204, 204));

        // Blanks make nothing; Escape throws the text away; a click elsewhere commits.
        QTest::keyClicks(s.canvas.activeTextField(), QStringLiteral("   "));
        QTest::keyClick(s.canvas.activeTextField(), Qt::Key_Return);
        s.click(QPointF(300, 300));
        QTest::keyClicks(s.canvas.activeTextField(), QStringLiteral("gone"));
        QTest::keyClick(s.canvas.activeTextField(), Qt::Key_Escape);
        QVERIFY(!s.canvas.activeTextField());
        // Covers both attempts above: neither the blanks with Return nor the text left with Escape
        // has added to the one mark.
        QCOMPARE(s.state.annotations().size(), 1);
        s.click(QPointF(300, 300));
        QTest::keyClicks(s.canvas.activeTextField(), QStringLiteral("kept"));
        // Clears the tool first, so the click that commits has no text tool with which to open
        // another editor.
        s.state.setActiveTool(std::nullopt);
        s.click(QPointF(350, 250));
        QVERIFY(!s.canvas.activeTextField());
        QCOMPARE(s.state.annotations().size(), 2);
        QCOMPARE(s.state.annotations().last().text, QStringLiteral("kept"));
    }

    void theSizeBadge_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QRectF>("expected");
        const double w = 60; // text 44 wide plus 16
        // The badge stands 8 points above the selection: 200 + 100 + 8 = 308.
        QTest::newRow("above") << QRectF(100, 200, 300, 100) << QRectF(100, 308, w, 24);
        // Above the selection it would start at 808, past the canvas. It goes inside instead, 6
        // points under the top edge: 800 − 6 − 24 = 770.
        QTest::newRow("touching the top: inside") << QRectF(100, 700, 300, 100) << QRectF(100, 770, w, 24);
        // The place inside would again be 770, but that is lower than the selection itself. The
        // bottom edge plus 6 wins: 780 + 6 = 786.
        QTest::newRow("short at the top: not below the bottom + 6") << QRectF(100, 780, 300, 20)
                                                                    << QRectF(100, 786, w, 24);
        QTest::newRow("left edge") << QRectF(0, 200, 300, 100) << QRectF(6, 308, w, 24);
        // The selection's left edge at 1180 leaves no room for 60 points, so the badge is pushed
        // back to 1200 − 6 − 60 = 1134.
        QTest::newRow("right edge") << QRectF(1180, 200, 20, 100) << QRectF(1200 - 6 - w, 308, w, 24);
    }
    void theSizeBadge()
    {
        QFETCH(QRectF, selection);
        QFETCH(QRectF, expected);
        QCOMPARE(ScreenshotCanvasView::dimensionBadgeFrame(selection, QRectF(QPointF(), canvasSize), 44), expected);
        // Each side is rounded to the nearest whole number: 699.5 gives 700 and 300.4 gives 300.
        QCOMPARE(ScreenshotCanvasView::dimensionText(QRectF(10, 10, 699.5, 300.4)), QStringLiteral("700 x 300"));
    }

    void theToolbarBesideTheSelection()
    {
        Studio s;
        s.canvas.attachToolbar(new ScreenshotToolbarView(&s.state, {}));
        s.canvas.setSelectionRect(QRectF(200, 260, 700, 300));
        const QRectF visible(QPointF(), canvasSize);
        s.canvas.positionToolbar(visible, false, false);
        QVERIFY(!s.canvas.toolbarView()->isHidden());
        QRectF frame = s.canvas.toolbarFrame();
        QVERIFY2(frame.width() >= 480 && frame.height() >= 44, qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
        // With y up, top() is the lower edge and top() + height() the upper one. The toolbar
        // therefore lies wholly below the selection, whose bottom is at 260.
        QVERIFY(frame.top() + frame.height() <= 260);
        QCOMPARE(s.canvas.lastToolbarTopY(), frame.top() + frame.height());

        // A click on the disabled undo button stays with the toolbar: the selection is kept.
        auto* toolbar = static_cast<ScreenshotToolbarView*>(s.canvas.toolbarView());
        QVERIFY(!toolbar->undoButton()->isEnabled());
        // The button lies outside the selection and no tool is chosen. A press that got through to
        // the canvas would start a new selection there, which the two checks below would notice.
        QTest::mouseClick(toolbar->undoButton(), Qt::LeftButton, {}, toolbar->undoButton()->rect().center());
        QCOMPARE(s.canvas.selectionRect(), QRectF(200, 260, 700, 300));
        QVERIFY(s.changes.isEmpty());

        // Dragged far away it stops 8 points inside the canvas.
        s.canvas.moveToolbar(QSizeF(-5000, 5000));
        frame = s.canvas.toolbarFrame();
        QCOMPARE(frame.topLeft(), QPointF(8, 800 - 8 - frame.height()));
        QCOMPARE(*s.canvas.lastToolbarTopY(), 792.0);
        s.canvas.moveToolbar(QSizeF(5000, -5000));
        QCOMPARE(s.canvas.toolbarFrame().topLeft(), QPointF(1200 - 8 - frame.width(), 8));
        // Brings the toolbar up from the bottom edge, so that it has room to grow downwards in the
        // next step.
        s.canvas.moveToolbar(QSizeF(-300, 400));
        const QRectF moved = s.canvas.toolbarFrame();

        // A tool brings the options bar: the toolbar grows downwards from the same top.
        s.state.setActiveTool(ScreenshotTool::pen);
        s.canvas.positionToolbar(visible, true, false);
        const QRectF grown = s.canvas.toolbarFrame();
        QVERIFY(grown.height() > moved.height() + 30);
        // The upper edge and the left side stay where the drag left them: positioning again after
        // a move does not put the toolbar back beside the selection.
        QCOMPARE(grown.top() + grown.height(), moved.top() + moved.height());
        QCOMPARE(grown.left(), moved.left());

        // Hidden, it does not move.
        s.canvas.setSelectionRect(QRectF(200, 260, 15, 300));
        s.canvas.positionToolbar(visible, false, false);
        QVERIFY(s.canvas.toolbarView()->isHidden());
        s.canvas.moveToolbar(QSizeF(10, 10));
        QCOMPARE(s.canvas.toolbarFrame(), grown);
    }

    void theCursorFollowsThePointer_data()
    {
        QTest::addColumn<std::optional<ScreenshotTool>>("tool");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("shape");
        using T = std::optional<ScreenshotTool>;
        QTest::newRow("top handle") << T() << QPointF(350, 398) << int(Qt::SizeVerCursor);
        // The handle at (200, 300) is 3 points away and takes precedence over the chosen tool's
        // cursor.
        QTest::newRow("left handle with a tool") << T(ScreenshotTool::pen) << QPointF(203, 300) << int(Qt::SizeHorCursor);
        QTest::newRow("corner") << T() << QPointF(500, 200) << int(Qt::CrossCursor);
        QTest::newRow("inside, no tool") << T() << QPointF(300, 300) << int(Qt::OpenHandCursor);
        QTest::newRow("inside, text") << T(ScreenshotTool::text) << QPointF(300, 300) << int(Qt::IBeamCursor);
        QTest::newRow("inside, blur") << T(ScreenshotTool::blur) << QPointF(300, 300) << int(Qt::CrossCursor);
        QTest::newRow("outside") << T() << QPointF(800, 700) << int(Qt::CrossCursor);
    }
    void theCursorFollowsThePointer()
    {
        QFETCH(std::optional<ScreenshotTool>, tool);
        QFETCH(QPointF, at);
        QFETCH(int, shape);
        Studio s;
        s.canvas.setSelectionRect(QRectF(200, 200, 300, 200));
        s.state.setActiveTool(tool);
        s.hover(at);
        QCOMPARE(int(s.canvas.cursor().shape()), shape);
    }

    void theScreenUnderTheSelectionOrThePointer()
    {
        // A studio with no screens and no window renders at 2.
        Studio none;
        QCOMPARE(none.canvas.backdropScale(), 2.0);

        // Two screens side by side, the right one at scale 2 and 180 points lower.
        const QList<ScreenBackdrop> backdrops{
            ScreenBackdrop{QRectF(0, 0, 600, 800), 1, filled(QSize(600, 800), Qt::white)},
            ScreenBackdrop{QRectF(600, -180, 600, 800), 2, filled(QSize(1200, 1600), Qt::white)}};
        // The origin is added to a canvas point to get a screen point. Canvas y = 0 is therefore
        // screen y = −180, the bottom of the right screen.
        Studio s(backdrops, QPointF(0, -180));
        auto screens = std::make_shared<Platform::FakeScreens>();
        Platform::Services::install<Platform::Screens>(screens);
        // The pointer is in screen coordinates. The test keeps its own share of the installed
        // object, so setting this field changes what the canvas sees from then on.
        screens->pointer = QPointF(900, 100);
        QCOMPARE(s.canvas.backdropScale(), 2.0); // no selection: the pointer's screen
        screens->pointer = QPointF(5000, 5000);
        QCOMPARE(s.canvas.backdropScale(), 1.0); // under no screen: the first
        s.canvas.setSelectionRect(QRectF(700, 300, 200, 100)); // centre (800, 350) + origin → (800, 170)
        QCOMPARE(s.canvas.backdropScale(), 2.0);
        s.canvas.setSelectionRect(QRectF(100, 300, 200, 100));
        screens->pointer = QPointF(900, 100);
        // The selection's centre (200, 350) is (200, 170) on the left screen. It decides the scale
        // even though the pointer is on the right one.
        QCOMPARE(s.canvas.backdropScale(), 1.0);

        // The start hint sits on the middle of the pointer's screen, in canvas points.
        s.canvas.setSelectionRect(QRectF());
        const QRectF hint = s.canvas.initialHintFrame(QSizeF(300, 20));
        // The right screen's middle is (900, 220) in screen coordinates; taking off the origin's
        // −180 gives y = 400 on the canvas.
        QCOMPARE(hint.center(), QPointF(900, 400));
        // The capsule adds 28 to the text's width and 16 to its height.
        QCOMPARE(hint.size(), QSizeF(328, 36));
    }

    void paintingTheSelection()
    {
        // A backdrop of two colours; the selection shows it undimmed, the rest is dimmed.
        QImage image = filled(QSize(1200, 800), QColor(40, 160, 240));
        // The temporary painter ends with this statement, so the image is finished before the
        // backdrop takes it.
        QPainter(&image).fillRect(QRect(600, 0, 600, 800), QColor(250, 250, 250));
        Studio s({ScreenBackdrop{QRectF(0, 0, 1200, 800), 1, image}});
        s.canvas.setSelectionRect(QRectF(500, 200, 200, 200));

        QImage shot = s.canvas.grab().toImage();
        // Pixel rows count down from the top. The selection's y from 200 to 400 is rows 400 to
        // 600, and row 500 is its middle.
        QCOMPARE(QColor(shot.pixel(550, 500)), QColor(40, 160, 240)); // inside, left half
        QCOMPARE(QColor(shot.pixel(650, 500)), QColor(250, 250, 250));
        // 40 × 0.64 = 25.6, hence 26 with one step of tolerance for rounding. The dimming is 36 %
        // beside a selection and 32 % with none.
        QVERIFY(qAbs(qRed(shot.pixel(100, 700)) - 26) <= 1); // outside, 40 dimmed by 36 %
        // Plain painting does not build the cached base; it comes only with a mark that needs the
        // pixels beneath it.
        QVERIFY(!s.canvas.cachedSelectionBase());

        // A mosaic mark needs the screens under the selection, made once for the rectangle.
        ScreenshotAnnotation mosaic = shape(QPointF(520, 220), QPointF(680, 380));
        mosaic.tool = ScreenshotTool::mosaic;
        mosaic.intensity = 24;
        s.state.commitAnnotation(mosaic);
        shot = s.canvas.grab().toImage();
        QVERIFY(s.canvas.cachedSelectionBase());
        // At scale 1 the base has one pixel for each point of the 200 × 200 selection.
        QCOMPARE(s.canvas.cachedSelectionBase()->size(), QSize(200, 200));
        QCOMPARE(s.canvas.cachedSelectionRectForBase(), QRectF(500, 200, 200, 200));
        // Cells across the colour edge mix the two colours.
        const QColor mixed(shot.pixel(600, 500));
        QVERIFY(mixed.red() > 40 && mixed.red() < 250);
        // Any change of the selection drops it.
        s.drag(QPointF(600, 300), QPointF(610, 310));
        QVERIFY(!s.canvas.cachedSelectionBase());
    }
};

// Creates the QApplication that widgets need and runs the slots. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestStudioCanvas)
#include "tst_StudioCanvas.moc"
