// The studio canvas on the real desktop, used as a person would with real X input (xdotool): a
// frameless window over the frozen screen, a selection dragged out, tools picked on the toolbar
// and drawn with, the selection moved and resized, and the toolbar dragged by its grip. The test
// plays the session's part: it places the toolbar when the selection or the tool changes.
#include "Platform/ScreenGeometry.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Screen/Studio/ScreenBackdrop.h"
#include "UI/Screen/Studio/ScreenshotCanvasView.h"
#include "UI/Screen/Studio/ScreenshotStudioState.h"
#include "UI/Screen/Studio/ScreenshotToolbarView.h"
#include "support/DesktopWindows.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTest>

using namespace Platform;

namespace {

// Runs xdotool to its end while this process keeps handling its events.
bool xdotool(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    // When xdotool is not installed or cannot be run, this wait fails and the helper returns
    // false, which each caller passes up to a QVERIFY.
    if (!process.waitForStarted(5000))
        return false;
    QElapsedTimer timer;
    timer.start();
    // The window under test lives in this process, so a blocking wait for the tool would leave its
    // mouse and key events unhandled until xdotool had ended. QTest::qWait runs the event loop in
    // slices of 10 ms instead, so each press and move is handled about when it is sent.
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 20000)
        QTest::qWait(10);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Gives the words of one pointer step, so (10, 20) becomes "mousemove 10 20 sleep 0.05". xdotool
// takes several commands on one command line, so drag and click chain these lists and append their
// button commands. The pause keeps neighbouring positions from reaching the window as one jump.
QStringList moveTo(const QPoint& p)
{
    return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("sleep"),
            QStringLiteral("0.05")};
}

// Something recognisable to freeze: coloured bands and a line of text.
class Desk final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor bands[] = {QColor(0x2e, 0x86, 0xc1), QColor(0x27, 0xae, 0x60), QColor(0xf3, 0x9c, 0x12),
                                QColor(0x8e, 0x44, 0xad)};
        // Each band is one pixel wider than a quarter because the divisions round down. At a width
        // of 1366, band 1 starts at 341 and would end at 681, while band 2 starts at 683; the
        // extra pixel covers column 682.
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRect(i * width() / 4, 0, width() / 4 + 1, height()), bands[i]);
        QFont font = p.font();
        font.setPixelSize(28);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, width(), height()), Qt::AlignCenter, QStringLiteral("A frozen screen"));
    }
};

} // namespace

class TestStudioCanvasX11 : public QObject {
    Q_OBJECT

private:
    // The canvas and the toolbar are given this object's address, so it is declared before
    // m_window and is destroyed after it.
    ScreenshotStudioState m_state;
    std::unique_ptr<QWidget> m_window;
    // The test never deletes the canvas or the toolbar itself. Both exist from initTestCase until
    // cleanupTestCase destroys the window.
    ScreenshotCanvasView* m_canvas = nullptr;
    ScreenshotToolbarView* m_toolbar = nullptr;
    // The first screen's visible frame in canvas coordinates, which both callbacks hand to
    // positionToolbar.
    QRectF m_visible;
    // Counts the calls of onToolChanged, so that pickTool can tell a click that has been handled
    // from one still on its way.
    int m_toolChanges = 0;

    // Canvas points have y pointing up from the lower-left corner of all screens. toWidget turns
    // them into widget coordinates and mapToGlobal into the desktop position that xdotool needs,
    // so the tests can state every position in canvas points.
    QPoint global(const QPointF& canvasPoint) const
    {
        return m_canvas->mapToGlobal(m_canvas->toWidget(canvasPoint)).toPoint();
    }
    static QPoint centreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

    // Presses at `from`, moves in equal steps and releases at `to`, all in one xdotool run. Each
    // position is computed from `from`, so rounding to whole pixels does not add up, and the last
    // step lands exactly on `to`. With 12 steps, a drag by (120, 60) moves by (10, 5) each time.
    bool drag(const QPoint& from, const QPoint& to, int steps = 12)
    {
        QStringList args = moveTo(from);
        args << QStringLiteral("mousedown") << QStringLiteral("1");
        for (int i = 1; i <= steps; ++i)
            args << moveTo(from + (to - from) * (double(i) / steps));
        args << QStringLiteral("mouseup") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.1");
        return xdotool(args);
    }
    bool click(const QPoint& at)
    {
        return xdotool(moveTo(at) << QStringLiteral("click") << QStringLiteral("1") << QStringLiteral("sleep")
                                  << QStringLiteral("0.1"));
    }
    // Clicks the tool's button and waits for one more tool change. The click travels through the X
    // server, so it may not have been handled when xdotool ends. On true, onToolChanged has run in
    // full and the toolbar is already placed for the tool.
    bool pickTool(ScreenshotTool tool)
    {
        const int before = m_toolChanges;
        if (!click(centreOf(m_toolbar->toolButton(tool))))
            return false;
        return QTest::qWaitFor([&] { return m_toolChanges == before + 1; }, 5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        PreferencesSandbox::reset();
        Services::install<Screens>(std::make_shared<LinuxScreens>());
        Services::install<ScreenGrabber>(std::make_shared<LinuxScreenGrabber>());

        // Freeze a screen that shows the desk, then take the desk away as the studio comes up.
        const QList<Screens::Screen> screens = Services::require<Screens>().screens();
        QVERIFY(!screens.isEmpty());
        const QRectF primary = ScreenGeometry::primaryGeometry();
        Desk desk;
        // Bypassing the window manager lets the desk cover the whole primary screen, without a
        // frame and without being moved clear of desktop panels.
        desk.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
        desk.setGeometry(primary.toRect());
        desk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desk));
        // An exposed window is not necessarily on the screen yet, since a compositor may still be
        // fading it in. The capture would then freeze a half-drawn desk.
        QTest::qWait(300);
        const QList<ScreenBackdrop> backdrops = ScreenBackdrop::captureAllScreensNow();
        QCOMPARE(backdrops.size(), screens.size());
        desk.hide();

        QRectF all;
        for (const Screens::Screen& screen : screens)
            all = all.united(screen.frame);
        const QPointF origin = all.topLeft(); // y up: the lower-left corner
        // Shifts the frame so that the canvas starts at zero. With a 1920 wide screen to the left
        // of the primary one, origin.x() is -1920 and a frame at x 0 moves to x 1920.
        m_visible = screens.first().visibleFrame.translated(-origin);

        m_window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        m_window->setGeometry(ScreenGeometry::fromYUp(all, primary).toRect());
        m_canvas = new ScreenshotCanvasView(all.size(), backdrops, origin, &m_state, m_window.get());

        ScreenshotToolbarActions actions;
        actions.onToolChanged = [this] {
            ++m_toolChanges;
            m_canvas->commitActiveTextEditorIfNeeded();
            m_canvas->positionToolbar(m_visible, true, false);
        };
        actions.onDragBy = [this](QSizeF delta) { m_canvas->moveToolbar(delta); };
        m_toolbar = new ScreenshotToolbarView(&m_state, actions);
        m_canvas->attachToolbar(m_toolbar);
        // The toolbar is hidden for as long as the selection is being dragged, and the last call,
        // with dragging false, places it again.
        m_canvas->onSelectionChanged = [this](QRectF, bool dragging) {
            if (dragging)
                m_toolbar->hide();
            else
                m_canvas->positionToolbar(m_visible, false, false);
        };

        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // xdotool sends typed keys to the window that has the keyboard focus, so being visible is
        // not enough: "Hello" would end up in another window.
        QVERIFY(TestSupport::activateWindow(QString::number(m_window->winId())));
        // A window manager may move or resize the window after it is shown. The frozen pixels and
        // the positions from global() fit only when the window covers the screens exactly.
        QTRY_COMPARE(m_window->geometry(), ScreenGeometry::fromYUp(all, primary).toRect());
        m_canvas->setFocus();
    }

    void cleanupTestCase() { m_window.reset(); }

    // The tests below run in order, each on what the one before left.

    void dragASelection()
    {
        // Before the first drag: the dimmed screen with the start hint, for a person to look at.
        QVERIFY(m_canvas->grab().toImage().save(TestFiles::artifactPath(QStringLiteral("studio-canvas-hint.png"))));
        QVERIFY(drag(global(QPointF(200, 200)), global(QPointF(900, 600))));
        // The corners (200, 200) and (900, 600) give a width of 700 and a height of 400. The check
        // is retried because the release may still be in the event queue when xdotool ends.
        QTRY_COMPARE(m_canvas->selectionRect(), QRectF(200, 200, 700, 400));
        QVERIFY(m_state.hasSelection());
        QTRY_VERIFY(!m_toolbar->isHidden());
        // With y pointing up, top() is the bar's lower edge and top() + height() its upper one,
        // which may at most touch the selection's lower edge at 200.
        const QRectF bar = m_canvas->toolbarFrame();
        QVERIFY(bar.top() + bar.height() <= 200); // under the selection

        // The frozen screen shows through the selection where it was.
        const QImage shot = m_canvas->grab().toImage();
        // This point lies 50 from the selection's right edge and 40 from its upper one. Multiplied
        // by the backdrop's scale it becomes the pixel in the frozen image, so at a scale of 2, x
        // 850 is column 1700.
        const QPoint inside = m_canvas->toWidget(QPointF(850, 560)).toPoint();
        const QImage& frozen = m_canvas->backdrops().first().image;
        const double scale = m_canvas->backdrops().first().scale;
        QCOMPARE(QColor(shot.pixel(inside)), QColor(frozen.pixel((QPointF(inside) * scale).toPoint())));
    }

    void drawWithToolsPickedOnTheToolbar()
    {
        QVERIFY(pickTool(ScreenshotTool::rectangle));
        QCOMPARE(m_state.activeTool(), std::optional<ScreenshotTool>(ScreenshotTool::rectangle));
        QVERIFY(m_toolbar->optionsBar()->isVisibleTo(m_toolbar));
        // With a tool active, a drag inside the selection draws a mark; without one, the same
        // gesture moves the selection, as moveAndResizeTheSelection shows.
        QVERIFY(drag(global(QPointF(250, 250)), global(QPointF(400, 350))));
        QTRY_COMPARE(m_state.annotations().size(), 1);

        QVERIFY(pickTool(ScreenshotTool::arrow));
        QVERIFY(drag(global(QPointF(450, 300)), global(QPointF(600, 450))));
        QTRY_COMPARE(m_state.annotations().size(), 2);

        QVERIFY(pickTool(ScreenshotTool::pen));
        // The longer drag gives the pen more positions to record. The check below asks for only 10
        // points, because moves that arrive close together may be merged.
        QVERIFY(drag(global(QPointF(300, 520)), global(QPointF(520, 570)), 20));
        QTRY_COMPARE(m_state.annotations().size(), 3);

        QVERIFY(pickTool(ScreenshotTool::text));
        QVERIFY(click(global(QPointF(650, 520))));
        QTRY_VERIFY(m_canvas->activeTextField());
        // Letters typed before the editor has the focus would not reach it.
        QTRY_VERIFY(m_canvas->activeTextField()->hasFocus());
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("Hello")}));
        QTRY_COMPARE(m_canvas->activeTextField()->text(), QStringLiteral("Hello"));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QTRY_COMPARE(m_state.annotations().size(), 4);

        const QList<ScreenshotAnnotation>& marks = m_state.annotations();
        QCOMPARE(marks.at(0).tool, ScreenshotTool(ScreenshotTool::rectangle));
        QCOMPARE(marks.at(0).start, QPointF(250, 250));
        QCOMPARE(marks.at(0).end, QPointF(400, 350));
        QCOMPARE(marks.at(1).tool, ScreenshotTool(ScreenshotTool::arrow));
        QCOMPARE(marks.at(1).start, QPointF(450, 300));
        QCOMPARE(marks.at(1).end, QPointF(600, 450));
        QCOMPARE(marks.at(2).tool, ScreenshotTool(ScreenshotTool::pen));
        QVERIFY(marks.at(2).points.size() >= 10);
        QCOMPARE(marks.at(2).points.first(), QPointF(300, 520));
        QCOMPARE(marks.at(2).end, QPointF(520, 570));
        QCOMPARE(marks.at(3).tool, ScreenshotTool(ScreenshotTool::text));
        QCOMPARE(marks.at(3).text, QStringLiteral("Hello"));
        // The text mark starts 2 to the right of the click at (650, 520) and 8 below it, not on
        // it.
        QCOMPARE(marks.at(3).start, QPointF(652, 512));
    }

    void moveAndResizeTheSelection()
    {
        // Switching a tool off also calls onToolChanged, so pickTool's count holds here too.
        QVERIFY(pickTool(ScreenshotTool::text)); // the same tool again: no tool
        QVERIFY(!m_state.activeTool());
        // The drag by (40, -30) takes the selection from (200, 200) to (240, 170) and the marks
        // with it: the rectangle's start goes from (250, 250) to (290, 220), the text's from (652,
        // 512) to (692, 482).
        QVERIFY(drag(global(QPointF(800, 260)), global(QPointF(840, 230))));
        QTRY_COMPARE(m_canvas->selectionRect(), QRectF(240, 170, 700, 400));
        QCOMPARE(m_state.annotations().at(0).start, QPointF(290, 220));
        QCOMPARE(m_state.annotations().at(3).start, QPointF(692, 482));

        // The bottom-right handle, out and down.
        QVERIFY(drag(global(QPointF(940, 170)), global(QPointF(1000, 130))));
        // The handle sat at (940, 170), the right end of the lower edge. Moving it by (60, -40)
        // widens 700 to 760 and lowers the bottom to 130, so the height grows to 440 while the
        // upper edge stays at 570.
        QTRY_COMPARE(m_canvas->selectionRect(), QRectF(240, 130, 760, 440));
        QVERIFY(m_state.hasSelection());
        QTRY_VERIFY(!m_toolbar->isHidden());
    }

    void dragTheToolbarByItsGrip()
    {
        const QRectF before = m_canvas->toolbarFrame();
        const QPoint grip = centreOf(m_toolbar->grip());
        QVERIFY(drag(grip, grip + QPoint(-100, -30), 10));
        // Up on the screen is up in the canvas.
        QTRY_COMPARE(m_canvas->toolbarFrame(), before.translated(-100, 30));
        // The remembered value is the bar's upper edge in canvas coordinates, so it rises by the
        // same 30.
        QCOMPARE(*m_canvas->lastToolbarTopY(), before.top() + before.height() + 30);
        QCOMPARE(m_canvas->selectionRect(), QRectF(240, 130, 760, 440));
    }

    void pictureOfTheStudio()
    {
        // With the options bar, in both appearances, for a person to look at.
        QVERIFY(pickTool(ScreenshotTool::rectangle));
        QVERIFY(m_toolbar->optionsBar()->isVisibleTo(m_toolbar));
        for (auto [appearance, name] : {std::pair(VeltoTheme::Appearance::Light, "studio-canvas-light.png"),
                                        std::pair(VeltoTheme::Appearance::Dark, "studio-canvas-dark.png")}) {
            VeltoTheme::setForcedAppearance(m_toolbar, appearance);
            // Gives the widgets time to take on the new appearance before the picture is taken.
            QTest::qWait(50);
            const QImage shot = m_canvas->grab().toImage();
            QVERIFY(shot.save(TestFiles::artifactPath(QString::fromLatin1(name))));
        }
        VeltoTheme::setForcedAppearance(m_toolbar, std::nullopt);
    }
};

QTEST_MAIN(TestStudioCanvasX11)
#include "tst_StudioCanvasX11.moc"
