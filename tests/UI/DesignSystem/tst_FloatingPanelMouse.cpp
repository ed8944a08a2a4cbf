// A floating panel in the desktop session, handled with real X input (xdotool as the user): a
// drag on its title strip moves it, clicks, double clicks and right clicks reach their hooks
// once, after the waits the manual clock releases, and a text field in the panel takes typing
// while the application's main window stays inactive.
#include "Platform/Compositor.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Runs xdotool to its end while this process keeps handling its events.
bool xdotool(const QStringList& args, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    // Also the way out when xdotool cannot be started; callers wrap the call in QVERIFY, so the
    // test fails there.
    if (!process.waitForStarted(5000))
        return false;
    QElapsedTimer timer;
    timer.start();
    // The input that xdotool produces is meant for windows of this very process. Waiting with
    // qWait keeps the event loop turning, so the panel handles presses and moves while the script
    // is still running.
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 15000)
        QTest::qWait(10);
    if (output)
        *output = process.readAllStandardOutput();
    // The exit code means something only after a normal exit, so both are checked.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Returns arguments instead of running them, so callers can append a click or further moves and
// have the whole gesture done by one xdotool process. The short sleep separates the move from what
// follows it.
QStringList at(const QPoint& global)
{
    return {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
            QStringLiteral("sleep"), QStringLiteral("0.1")};
}

// The window's position on the root window as the X server has it.
QPoint serverPosition(QWidget* window)
{
    QByteArray out;
    if (!xdotool({QStringLiteral("getwindowgeometry"), QString::number(window->winId())}, &out))
        return QPoint(-1, -1);
    // The minus signs are allowed for because a window can lie partly left of or above the root
    // window's origin. Failure gives (-1, -1), which a QTRY_COMPARE on a real position simply
    // tries again.
    const auto match = QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(QString::fromUtf8(out));
    return match.hasMatch() ? QPoint(match.captured(1).toInt(), match.captured(2).toInt()) : QPoint(-1, -1);
}

// A complete panel as the tests use it: a shell holding the title strip above a text field, with
// counters for the gestures. The hooks capture this, so the object has to stay where it was built;
// the tests keep it on the heap and refer to it by reference.
struct Panel {
    Panel()
        : clock(std::make_shared<ManualUiClock>())
        , window(Qt::WindowStaysOnTopHint)
    {
        auto* shell = new FloatingPanelShell(14);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(12, 4, 12, 12);
        area = new FloatingPanelDragArea(QStringLiteral("Veltora Pro"), QStringLiteral("character.bubble"),
                                         [this] { ++drags; });
        column->addWidget(area);
        field = new QLineEdit;
        column->addWidget(field);
        shell->setContent(content);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(shell);

        FloatingPanelDragView* view = area->dragView();
        // The input is real but the view's waits are not: a click stays pending until a test
        // advances this clock, however slow the session is.
        view->setClock(clock);
        // The drag hook went in through the area's constructor; the other three are set on the
        // view itself.
        view->onClick = [this] { ++clicks; };
        view->onDoubleClick = [this] { ++doubleClicks; };
        view->onRightClick = [this](const QMouseEvent& event) {
            ++rightClicks;
            rightButton = event.button();
        };
        // init() waits for exactly this position, so the two have to be changed together.
        window.setGeometry(300, 220, 320, 110);
    }

    // A point near the right end of the strip, at half its height. It is worked out from the
    // panel's present position, so take it before a drag and not during one.
    QPoint strip() const { return area->mapToGlobal(QPoint(area->width() - 60, area->height() / 2)); }

    std::shared_ptr<ManualUiClock> clock;
    VeltoFocusablePanel window;
    FloatingPanelDragArea* area = nullptr;
    QLineEdit* field = nullptr;
    int drags = 0;
    int clicks = 0;
    int doubleClicks = 0;
    int rightClicks = 0;
    Qt::MouseButton rightButton = Qt::NoButton;
};

} // namespace

class TestFloatingPanelMouse : public QObject {
    Q_OBJECT

private:
    // Rebuilt for each test, so the counters start at zero and no waiting click or moved window
    // carries over.
    std::unique_ptr<Panel> m_panel;

private Q_SLOTS:
    // Installed once, before the first panel is built; the test for the shaped panel looks the
    // service up again.
    void initTestCase() { Platform::Services::install<Platform::Compositor>(std::make_shared<Platform::LinuxCompositor>()); }

    void init()
    {
        m_panel = std::make_unique<Panel>();
        m_panel->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_panel->window));
        // Being exposed does not mean being in place yet: the window manager positions the window
        // on its own time. The tests aim the pointer at screen coordinates, so they start only
        // when the server reports the final position.
        QTRY_COMPARE(serverPosition(&m_panel->window), QPoint(300, 220));
    }

    void cleanup() { m_panel.reset(); }

    // The test session has no compositing manager: the panel is opaque and shaped to the
    // shell's rounded outline instead of painting black corners.
    void withoutACompositorThePanelIsShaped()
    {
        // States the condition this test depends on. With a compositor running, the checks below
        // would not apply.
        QVERIFY(!Platform::Services::require<Platform::Compositor>().isActive());
        QWidget& window = m_panel->window;
        QVERIFY(!window.testAttribute(Qt::WA_TranslucentBackground));
        const QRegion shape = window.mask();
        // A widget without a mask returns an empty region, so this shows that a shape was set at
        // all. The checks after it find two opposite corners cut away and the middles of the top
        // and left edges kept.
        QVERIFY(!shape.isEmpty());
        QVERIFY(!shape.contains(QPoint(0, 0)));
        QVERIFY(!shape.contains(QPoint(window.width() - 1, window.height() - 1)));
        QVERIFY(shape.contains(QPoint(window.width() / 2, 0)));
        QVERIFY(shape.contains(QPoint(0, window.height() / 2)));
    }

    void dragMovesThePanelWithoutAClick()
    {
        Panel& p = *m_panel;
        const QPoint origin = serverPosition(&p.window);
        const QPoint start = p.strip();
        QStringList script = at(start);
        script << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.05");
        // Four steps of (10, 8) end at (40, 32). The targets are root coordinates fixed before the
        // drag, so the panel moving along does not shift them.
        for (int step = 1; step <= 4; ++step)
            script << at(start + QPoint(10 * step, 8 * step));
        script << QStringLiteral("mouseup") << QStringLiteral("1");
        QVERIFY(xdotool(script));

        // xdotool may have finished before the last events are handled here, so the results are
        // waited for.
        QTRY_COMPARE(p.drags, 1);
        QTRY_COMPARE(serverPosition(&p.window), origin + QPoint(40, 32));
        // Qt's own position has to agree with the server's, or later popups and drags would start
        // from the wrong place.
        QTRY_COMPARE(p.window.pos(), origin + QPoint(40, 32));
        // Lets any click that was wrongly left waiting come due before the counters are checked.
        p.clock->advance(2000);
        QCOMPARE(p.clicks, 0);
        QCOMPARE(p.doubleClicks, 0);
        QCOMPARE(p.drags, 1);
    }

    void clickArrivesOnceAfterTheDelay()
    {
        Panel& p = *m_panel;
        const QPoint origin = serverPosition(&p.window);
        QVERIFY(xdotool(at(p.strip()) << QStringLiteral("click") << QStringLiteral("1")));
        // Waits until the release has been handled and the click is scheduled. Advancing the clock
        // earlier would use up the time before there was anything to fire.
        QTRY_COMPARE(p.clock->pendingCount(), 1);
        const int delay = FloatingPanelDragView::singleClickDelayMs();
        QVERIFY(delay <= 280);
        p.clock->advance(delay - 1);
        QCOMPARE(p.clicks, 0);
        p.clock->advance(1);
        QCOMPARE(p.clicks, 1);
        // More time must not deliver the same click again.
        p.clock->advance(2000);
        QCOMPARE(p.clicks, 1);
        QCOMPARE(p.drags, 0);
        QCOMPARE(serverPosition(&p.window), origin);
    }

    void doubleClickArrivesOnceWithoutAClick()
    {
        Panel& p = *m_panel;
        // The 80 ms between the clicks are real time. The manual clock stands still meanwhile, so
        // the first click cannot come due before the second press.
        QVERIFY(xdotool(at(p.strip()) << QStringLiteral("click") << QStringLiteral("--repeat") << QStringLiteral("2")
                                      << QStringLiteral("--delay") << QStringLiteral("80") << QStringLiteral("1")));
        QTRY_COMPARE(p.doubleClicks, 1);
        p.clock->advance(2000);
        QCOMPARE(p.doubleClicks, 1);
        QCOMPARE(p.clicks, 0);
        QCOMPARE(p.drags, 0);
    }

    void rightClickArrivesOnceAndCancelsTheWaitingClick()
    {
        Panel& p = *m_panel;
        QVERIFY(xdotool(at(p.strip()) << QStringLiteral("click") << QStringLiteral("1")));
        QTRY_COMPARE(p.clock->pendingCount(), 1);
        // No move is needed: the pointer is still on the strip from the command before.
        QVERIFY(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
        QTRY_COMPARE(p.rightClicks, 1);
        QCOMPARE(p.rightButton, Qt::RightButton);
        // The waiting click is taken off the clock, not merely ignored when it comes due.
        QCOMPARE(p.clock->pendingCount(), 0);
        p.clock->advance(2000);
        QCOMPARE(p.clicks, 0);
        QCOMPARE(p.rightClicks, 1);
    }

    void textFieldTakesTypingWhileTheMainWindowStaysInactive()
    {
        Panel& p = *m_panel;
        QWidget main;
        main.setWindowTitle(QStringLiteral("Veltora Pro main window"));
        new QLabel(QStringLiteral("main window"), &main);
        main.setGeometry(40, 60, 300, 200);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // Another application is in front when the user turns to the panel.
        QProcess other;
        other.start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("veltora-other-app"),
                                              QStringLiteral("-geometry"), QStringLiteral("40x8+700+450"),
                                              QStringLiteral("-e"), QStringLiteral("sleep"), QStringLiteral("60")});
        QVERIFY(other.waitForStarted(5000));
        // Ends xterm also when a failed check returns early from the test. Declared after the
        // process, so it runs before the process object is destroyed.
        auto stopOther = qScopeGuard([&other] {
            other.kill();
            other.waitForFinished(3000);
        });
        // Waits for the window with this title to appear and then for it to become active, as
        // xterm needs a moment after its process has started.
        QVERIFY(xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                         QStringLiteral("veltora-other-app"), QStringLiteral("windowactivate"), QStringLiteral("--sync")}));
        QTRY_VERIFY(!main.isActiveWindow());

        bool mainWasFocused = false;
        // Catches even a brief focus on the main window, which the checks at the end would miss.
        // Connected only now, so the activation when the main window was first shown does not
        // count.
        connect(qApp, &QGuiApplication::focusWindowChanged, &main, [&](QWindow* window) {
            if (window && window == main.windowHandle())
                mainWasFocused = true;
        });

        QVERIFY(p.window.canBecomeKey());
        QVERIFY(!p.window.canBecomeMain());
        const QPoint field = p.field->mapToGlobal(p.field->rect().center());
        QVERIFY(xdotool(at(field) << QStringLiteral("click") << QStringLiteral("1")));
        // Keys go to whichever window has the keyboard, so typing has to wait until the field has
        // it.
        QTRY_VERIFY(p.field->hasFocus());
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                         QStringLiteral("hello panel")}));
        QTRY_COMPARE(p.field->text(), QStringLiteral("hello panel"));

        QCOMPARE(QApplication::activeWindow(), &p.window);
        QVERIFY(!main.isActiveWindow());
        QVERIFY(!mainWasFocused);
        QByteArray active;
        // Asks the window manager's side as well, since Qt's activeWindow() tells only what this
        // process believes.
        QVERIFY(xdotool({QStringLiteral("getactivewindow")}, &active));
        QCOMPARE(active.trimmed().toULongLong(), quint64(p.window.winId()));
        // Clicking the field moved nothing and reported no gesture.
        QCOMPARE(p.drags + p.clicks + p.doubleClicks, 0);
    }

    void makeKeyTakesTheKeyboardFromAnotherApplication()
    {
        Panel& p = *m_panel;
        // init() has shown the panel already. Hidden first, it has to be brought up and given the
        // keyboard by makeKeyAndOrderFront() alone.
        p.window.hide();
        QProcess other;
        // The title differs from the one in the test before, so the search below cannot pick up a
        // window left from there.
        other.start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("veltora-other-app2"),
                                              QStringLiteral("-geometry"), QStringLiteral("40x8+700+450"),
                                              QStringLiteral("-e"), QStringLiteral("sleep"), QStringLiteral("60")});
        QVERIFY(other.waitForStarted(5000));
        auto stopOther = qScopeGuard([&other] {
            other.kill();
            other.waitForFinished(3000);
        });
        QVERIFY(xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                         QStringLiteral("veltora-other-app2"), QStringLiteral("windowactivate"), QStringLiteral("--sync")}));
        // The user types in the other application first, so it holds the latest user time.
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("x")}));
        // activeWindow() knows only this application's windows, so null means that the keyboard is
        // elsewhere.
        QTRY_VERIFY(QApplication::activeWindow() == nullptr);

        p.window.makeKeyAndOrderFront();
        // May come before the window is active: Qt remembers the focus widget and gives it the
        // keyboard on activation.
        p.field->setFocus();
        // Typing earlier could still send the letters to xterm.
        QTRY_COMPARE(QApplication::activeWindow(), &p.window);
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("abc")}));
        QTRY_COMPARE(p.field->text(), QStringLiteral("abc"));
    }
};

QTEST_MAIN(TestFloatingPanelMouse)
#include "tst_FloatingPanelMouse.moc"
