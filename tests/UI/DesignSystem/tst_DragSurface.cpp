// How the drag surface tells gestures apart, driven by mouse events and a manual clock: drags,
// single, double and triple clicks, immediate clicks, right clicks, hover and the pointer
// position. The same gestures with real X input are in tst_FloatingPanelMouse.
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The four counters are rendered as one string, so a single QCOMPARE proves that the expected
// gesture arrived and that the other three kinds did not.
struct Counts {
    int drag = 0;
    int click = 0;
    int doubleClick = 0;
    int right = 0;
    QString text() const
    {
        return QStringLiteral("drag %1 click %2 double %3 right %4").arg(drag).arg(click).arg(doubleClick).arg(right);
    }
};

// Holds a panel filled by one drag view, with hooks that count gestures and log hover and moves.
// The hooks capture this, so they are valid only while the fixture lives; a test that outlives its
// fixture has to install its own hook.
class Fixture {
public:
    Fixture()
        : clock(std::make_shared<ManualUiClock>())
    {
        auto* layout = new QVBoxLayout(&panel);
        // Without margins the view covers the whole panel, so a position in the view is also the
        // position in the window.
        layout->setContentsMargins(0, 0, 0, 0);
        FloatingPanelDragHandle handle;
        handle.onDrag = [this] { ++counts.drag; };
        handle.onClick = [this] { ++counts.click; };
        handle.onDoubleClick = [this] { ++counts.doubleClick; };
        handle.onRightClick = [this](const QMouseEvent& event) {
            ++counts.right;
            lastRightButton = event.button();
        };
        handle.onHover = [this](bool inside) { log << (inside ? QStringLiteral("hover") : QStringLiteral("exit")); };
        handle.onMove = [this](QPointF p) { log << QStringLiteral("move %1 %2").arg(p.x()).arg(p.y()); };
        view = handle.makeView(&panel);
        // The view's waits run on the manual clock from here on. Time stands still until a test
        // calls advance(), which makes the checks before and after a delay exact.
        view->setClock(clock);
        layout->addWidget(view);
        panel.setGeometry(200, 150, 160, 40);
    }

    // Returns the result instead of checking it here: a QVERIFY in a helper would leave only the
    // helper, and the test would go on with a window that is not on screen.
    bool show()
    {
        panel.show();
        return QTest::qWaitForWindowExposed(&panel);
    }

    QPointF global(QPointF local) const { return QPointF(view->mapToGlobal(local.toPoint())); }

    // Takes the global position as given and works out the local one from where the view is now.
    // Once a drag has moved the panel by (10, 4), a pointer at (30, 10) from the press is only
    // (20, 6) further along inside the view. sendEvent is synchronous, so the hooks for this event
    // have run when it returns.
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF globalPos)
    {
        const QPointF local = globalPos - QPointF(view->mapToGlobal(QPoint()));
        const QPointF inWindow = local + QPointF(view->mapTo(&panel, QPoint()));
        QMouseEvent event(type, local, inWindow, globalPos, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }

    // Runs a small script: P press, R release, X right press, M<dx>,<dy> move the pressed
    // pointer to an offset from where it was pressed, W<ms> let the clock run.
    void run(const QString& script)
    {
        // Taken once, before the first step, in global coordinates. The M offsets therefore stay
        // relative to the press point even while the panel moves under the pointer.
        const QPointF start = global(QPointF(view->width() / 2.0, view->height() / 2.0));
        QPointF at = start;
        bool down = false;
        // Skipping empty parts guarantees that step.at(0) exists. Letters without a branch below
        // are ignored.
        for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QChar op = step.at(0);
            if (op == QLatin1Char('P')) {
                at = start;
                send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
                down = true;
            } else if (op == QLatin1Char('R')) {
                // Released at the last M position, or at the press point if there was no move. As
                // in Qt's own events, the released button is no longer part of the held buttons.
                send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
                down = false;
            } else if (op == QLatin1Char('X')) {
                send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
                send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
            } else if (op == QLatin1Char('M')) {
                // Both numbers are required: "M10,4" splits into 10 and 4, and the code indexes
                // both without a check.
                const QStringList xy = step.mid(1).split(QLatin1Char(','));
                at = start + QPointF(xy[0].toDouble(), xy[1].toDouble());
                // A move names no button of its own; the held buttons alone tell a drag from a
                // hover. Without a P before it, M is a plain hover move.
                send(QEvent::MouseMove, Qt::NoButton, down ? Qt::LeftButton : Qt::NoButton, at);
            } else if (op == QLatin1Char('W')) {
                clock->advance(step.mid(1).toLongLong());
            }
        }
    }

    std::shared_ptr<ManualUiClock> clock;
    VeltoFocusablePanel panel;
    // Sits in the panel's layout and is deleted with the panel, so this pointer must not be
    // deleted or used after it.
    FloatingPanelDragView* view = nullptr;
    Counts counts;
    QStringList log;
    Qt::MouseButton lastRightButton = Qt::NoButton;
};

} // namespace

class TestDragSurface : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and undoes the interval set by singleClickWaitsForTheShorterDelay. At
    // 400 ms the waiting click is due after 280 ms, which theWaitingClickCallsTheCurrentHook
    // relies on.
    void init() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(400); }

    // The scripts send plain presses only, no double-click events, so a double in the expected
    // text comes from the view pairing presses itself. A row where atOnce and settled differ is
    // one that ends with a click still waiting.
    void gestures_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("immediate");
        QTest::addColumn<QString>("atOnce");  // counts right after the last event
        QTest::addColumn<QString>("settled"); // counts once every wait is over
        QTest::addColumn<QPoint>("moved");
        auto none = QStringLiteral("drag 0 click 0 double 0 right 0");
        QTest::newRow("click") << "P R" << false << none << "drag 0 click 1 double 0 right 0" << QPoint();
        QTest::newRow("double click") << "P R P R" << false << "drag 0 click 0 double 1 right 0"
                                      << "drag 0 click 0 double 1 right 0" << QPoint();
        // The third click pairs with the second one, so three clicks make two doubles and no
        // single click is left over.
        QTest::newRow("triple click") << "P R P R P R" << false << "drag 0 click 0 double 2 right 0"
                                      << "drag 0 click 0 double 2 right 0" << QPoint();
        // W500 outlasts the delay, so the first click is already counted when the second press
        // comes. The second one is still waiting at the end, hence 1 at once and 2 when settled.
        QTest::newRow("two slow clicks") << "P R W500 P R" << false << "drag 0 click 1 double 0 right 0"
                                         << "drag 0 click 2 double 0 right 0" << QPoint();
        QTest::newRow("immediate clicks") << "P R P R" << true << "drag 0 click 2 double 0 right 0"
                                          << "drag 0 click 2 double 0 right 0" << QPoint();
        QTest::newRow("right click cancels the waiting click")
            << "P R W100 X" << false << "drag 0 click 0 double 0 right 1" << "drag 0 click 0 double 0 right 1" << QPoint();
        // Two moves make one drag, reported once. The panel ends at the last offset (30, 10), not
        // at the sum of both, (40, 14).
        QTest::newRow("drag") << "P M10,4 M30,10 R" << false << "drag 1 click 0 double 0 right 0"
                              << "drag 1 click 0 double 0 right 0" << QPoint(30, 10);
        QTest::newRow("one pixel is a drag") << "P M1,0 R" << false << "drag 1 click 0 double 0 right 0"
                                             << "drag 1 click 0 double 0 right 0" << QPoint(1, 0);
        // What counts is where the pointer is at the release: back at the start there is no
        // displacement, so the panel is where it was and the gesture is a click.
        QTest::newRow("drag back to the start is a click") << "P M25,5 M0,0 R" << false << none
                                                           << "drag 0 click 1 double 0 right 0" << QPoint();
        // The second press drops the waiting click, and the drag that follows prevents a double. A
        // double is thus settled at the release, not at the second press.
        QTest::newRow("a drag between two presses") << "P R P M20,0 R" << false << "drag 1 click 0 double 0 right 0"
                                                    << "drag 1 click 0 double 0 right 0" << QPoint(20, 0);
    }

    void gestures()
    {
        QFETCH(QString, script);
        QFETCH(bool, immediate);
        QFETCH(QString, atOnce);
        QFETCH(QString, settled);
        QFETCH(QPoint, moved);
        Fixture f;
        f.view->immediateClick = immediate;
        QVERIFY(f.show());
        // Read after showing, because the window manager may place the panel elsewhere than asked;
        // only the difference to this point is compared.
        const QPoint origin = f.panel.pos();
        f.run(script);
        QCOMPARE(f.counts.text(), atOnce);
        // Far beyond the longest delay, so a click that should have been cancelled would show up
        // in the settled counts.
        f.clock->advance(1000);
        QCOMPARE(f.counts.text(), settled);
        QCOMPARE(f.panel.pos() - origin, moved);
        if (f.counts.right)
            QCOMPARE(f.lastRightButton, Qt::RightButton);
    }

    // The toolkit's position of a newly placed window can lag behind the window manager's; the
    // pointer event's own coordinates say where the window really is.
    void dragStartsFromWhereThePointerSaysTheWindowIs()
    {
        Fixture f;
        QVERIFY(f.show());
        const QPointF real(500, 400); // the window's true origin, unlike f.panel.pos()
        const QPointF inWindow(40, 20);
        // Builds its events without mapToGlobal, unlike Fixture::send, so that the global position
        // can disagree with the toolkit's idea of where the window is.
        auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF delta) {
            const QPointF local = inWindow - QPointF(f.view->mapTo(&f.panel, QPoint())) + delta;
            QMouseEvent event(type, local, inWindow + delta, real + inWindow + delta, button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(f.view, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {});
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(30, 10));
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(30, 10));
        // The pointer ends at (570, 430) and holds the window at (40, 20), which gives (530, 410).
        // Starting from the (200, 150) the fixture asked for would give (230, 160) instead.
        QCOMPARE(f.panel.pos(), QPoint(530, 410));
        QCOMPARE(f.counts.drag, 1);
    }

    void singleClickWaitsForTheShorterDelay_data()
    {
        QTest::addColumn<int>("doubleClickTime");
        QTest::addColumn<int>("delay");
        // The delay is the double-click time, but at most 280 ms: 500 is cut to 280, while 200
        // stays as it is.
        QTest::newRow("long double-click time") << 500 << 280;
        QTest::newRow("short double-click time") << 200 << 200;
    }

    void singleClickWaitsForTheShorterDelay()
    {
        QFETCH(int, doubleClickTime);
        QFETCH(int, delay);
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickTime);
        QCOMPARE(FloatingPanelDragView::singleClickDelayMs(), delay);
        Fixture f;
        QVERIFY(f.show());
        f.run(QStringLiteral("P R"));
        // One millisecond short of the delay nothing may fire; the next one reaches it exactly.
        // For the 500 ms row that is 279 and then 280.
        f.clock->advance(delay - 1);
        QCOMPARE(f.counts.click, 0);
        f.clock->advance(1);
        QCOMPARE(f.counts.click, 1);
    }

    // The hooks are exchanged while a click is waiting. The click has to look up its hook when it
    // fires; a copy taken at the release would raise the fixture's counter instead of replaced.
    void theWaitingClickCallsTheCurrentHook()
    {
        Fixture f;
        QVERIFY(f.show());
        f.run(QStringLiteral("P R"));
        int replaced = 0;
        FloatingPanelDragHandle update;
        update.onDrag = [] {};
        update.onClick = [&replaced] { ++replaced; };
        update.updateView(f.view);
        f.clock->advance(280);
        QCOMPARE(f.counts.click, 0);
        QCOMPARE(replaced, 1);
    }

    void aSurfaceOffScreenIgnoresPresses()
    {
        Fixture f;
        QVERIFY(f.show());
        f.run(QStringLiteral("P R"));
        f.panel.hide();
        // A press that cannot belong to a visible panel does not cancel the waiting click.
        f.run(QStringLiteral("P R"));
        f.clock->advance(1000);
        // The one click is from before the panel was hidden. Had the hidden press counted, it
        // would have dropped that click or turned it into a double.
        QCOMPARE(f.counts.text(), QStringLiteral("drag 0 click 1 double 0 right 0"));
    }

    void destroyedSurfaceDropsItsWaitingClick()
    {
        auto f = std::make_unique<Fixture>();
        QVERIFY(f->show());
        // A second owner keeps the clock alive after the fixture is gone, so that time can still
        // be advanced past the due click.
        auto clock = f->clock;
        int clicks = 0;
        // Counts in a local of the test, because the fixture's own counters are destroyed together
        // with the view.
        f->view->onClick = [&clicks] { ++clicks; };
        f->run(QStringLiteral("P R"));
        f.reset();
        clock->advance(1000);
        QCOMPARE(clicks, 0);
    }

    void hoverReportsTheNormalisedPosition()
    {
        Fixture f;
        QVERIFY(f.show());
        const QSizeF size = f.view->size();
        // The top right corner maps to (1, 1): x grows to the right and y grows upwards, against
        // the widget's own y axis. Entering logs both the hover and this first position.
        QEnterEvent corner(QPointF(size.width(), 0), QPointF(size.width(), 0), f.global(QPointF(size.width(), 0)));
        QCoreApplication::sendEvent(f.view, &corner);
        f.run(QStringLiteral("M0,0"));  // the centre
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(f.view, &leave);
        // The extra parentheses keep the commas in the braces from being read as further macro
        // arguments. Leaving reports the exit and then puts the position back to the centre.
        QCOMPARE(f.log, (QStringList{QStringLiteral("hover"), QStringLiteral("move 1 1"), QStringLiteral("move 0 0"),
                                     QStringLiteral("exit"), QStringLiteral("move 0 0")}));

        // Beyond the edges the position is clamped; the bottom-left corner is (-1, -1).
        QCOMPARE(*FloatingPanelDragView::normalizedPosition(QPointF(-30, 500), QSizeF(100, 20)), QPointF(-1, -1));
        // x is 75 / 100 * 2 - 1 = 0.5 and y is 1 - 5 / 20 * 2 = 0.5.
        QCOMPARE(*FloatingPanelDragView::normalizedPosition(QPointF(75, 5), QSizeF(100, 20)), QPointF(0.5, 0.5));

        // A surface without area reports hover and the exit point, never a position.
        f.log.clear();
        f.view->setFixedWidth(0);
        // Makes sure the width is really zero before the events are sent; otherwise the ordinary
        // path would be tested again.
        QCOMPARE(f.view->width(), 0);
        QEnterEvent enter(QPointF(0, 5), QPointF(0, 5), f.global(QPointF(0, 5)));
        QCoreApplication::sendEvent(f.view, &enter);
        QCoreApplication::sendEvent(f.view, &leave);
        QCOMPARE(f.log, (QStringList{QStringLiteral("hover"), QStringLiteral("exit"), QStringLiteral("move 0 0")}));
    }

    void dragAreaIsATitleOverTheSurface()
    {
        int drags = 0;
        FloatingPanelDragArea area(QStringLiteral("Title"), QStringLiteral("character.bubble"), [&drags] { ++drags; });
        area.resize(300, 40);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The strip keeps its own height of 28 although 40 was asked for. The points checked below
        // use y = 14, its middle.
        QCOMPARE(area.height(), 28);
        QCOMPARE(area.toolTip(), QStringLiteral("Press and hold the title bar and drag the floating layer"));
        QCOMPARE(area.dragView()->geometry(), area.rect());
        // The icon and the title take no clicks: every point of the strip is the surface.
        QCOMPARE(area.childAt(QPoint(5, 14)), area.dragView());
        QCOMPARE(area.childAt(QPoint(40, 14)), area.dragView());
        QCOMPARE(area.dragView()->cursor().shape(), Qt::OpenHandCursor);
        // Calls the hook directly, without a gesture, to show that the callback given to the area
        // is wired to its view.
        area.dragView()->onDrag();
        QCOMPARE(drags, 1);
    }
};

QTEST_MAIN(TestDragSurface)
#include "tst_DragSurface.moc"
