// The pet on a manual clock: its reactions to taps, the desk pose, the idle and roaming loops,
// the walk, and its menu. Qt's offscreen screen is 1440 × 900.
#include "CapsuleFixture.h"

#include "App/Capsule/TargetMonitor.h"
#include "UI/Capsule/CapsulePlacement.h"
#include "Util/UserDefaults.h"

#include "support/OffscreenScreens.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace CapsuleTest;

namespace {

// Hands out the given numbers in order (as fractions of each draw's range), then 0.5.
CapsuleController::RandomSource scripted(std::shared_ptr<std::deque<double>> fractions)
{
    // The deque is shared with the test through the pointer, so each draw uses up one number for
    // good, whichever range it is for. A test must therefore list its numbers in the order the
    // controller draws. With 0.25 over 42 to 72 this returns 42 + 0.25 × 30 = 49.5.
    return [fractions](double lo, double hi) {
        double f = 0.5;
        if (!fractions->empty()) {
            f = fractions->front();
            fractions->pop_front();
        }
        return lo + f * (hi - lo);
    };
}

// Flattens a menu into one string per entry, so that order, separators and check marks can all be
// compared in a single list. A checked "Automatic roaming" becomes "Automatic roaming [x]", and a
// separator becomes "-".
QStringList titles(QMenu* menu)
{
    QStringList out;
    for (QAction* action : menu->actions()) {
        QString title = action->isSeparator() ? QStringLiteral("-") : action->text();
        if (action->isCheckable())
            title += action->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
        out << title;
    }
    return out;
}

// Matches the full text exactly and returns the first hit, or null when no action carries that
// title. Submenus are not searched.
QAction* actionTitled(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

} // namespace

// Each test builds its own Fixture and moves time by advancing that fixture's clock, so waits of
// minutes cost nothing and fall on exact milliseconds. Settings, however, are reached through
// AppSettings::shared() and outlive a Fixture, so tests that change them count on init() for a
// fresh start.
class TestPetBehaviour : public QObject {
    Q_OBJECT

    std::shared_ptr<CapsuleTest::Screens> m_screens;

private Q_SLOTS:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees the settings or pointer position of the one before.
    void init()
    {
        m_screens = resetWorld();
        // Parks the pointer away from the frames the tests place, such as 260 × 120 at (500, 300).
        // A pointer over the pet keeps it from walking, as the "under the pointer" row of noWalk()
        // shows.
        m_screens->pointer = QPointF(5, 890);
    }

    // The first tap poses and then every third one. The count runs on through poses that have come
    // and gone.
    void tapsOneFourAndSevenPose()
    {
        Fixture f;
        f.controller.show();
        QList<int> posed;
        for (int tap = 1; tap <= 7; ++tap) {
            f.controller.petWasClicked();
            QCOMPARE(f.controller.petTapSequence(), tap);
            if (f.controller.petDeskPose())
                posed << tap;
            // Lets a pose run out before the next tap. Otherwise the pose from tap 1 would still
            // be showing at tap 2 and be counted again.
            f.clock->advance(CapsuleController::deskPoseMs);
            QVERIFY(!f.controller.petDeskPose());
        }
        QCOMPARE(posed, (QList<int>{1, 4, 7}));
    }

    void poseLastsItsDurationAndRestartsIt()
    {
        Fixture f;
        f.controller.show();
        f.controller.performDeskPose(CapsuleController::deskPoseMs);
        f.clock->advance(4000);
        f.controller.performDeskPose(CapsuleController::deskPoseMs);
        f.clock->advance(5000);
        // By now 9000 ms have passed since the first call but only 5000 since the second. The pose
        // still holds because the second call replaced the first deadline; if that deadline were
        // still live, it would have ended the pose already. At 5800 ms after the second call it
        // must be over, so the duration lies between those two figures.
        QVERIFY(f.controller.petDeskPose());
        f.clock->advance(800);
        QVERIFY(!f.controller.petDeskPose());
    }

    // While work is running a tap still raises the count and ends a walk, but does not start a
    // pose. The walking flag is set by hand here, so no real walk is needed.
    void busyTapCountsWithoutPose()
    {
        Fixture f;
        f.controller.show();
        f.makeBusy();
        f.controller.setPetWalking(true);
        f.controller.petWasClicked();
        QCOMPARE(f.controller.petTapSequence(), 1);
        QVERIFY(!f.controller.petWalking());
        QVERIFY(!f.controller.petDeskPose());
    }

    void idleLoopWaits()
    {
        // With roaming off, only the idle loop is left to draw from the scripted numbers. A
        // roaming walk would take some of them and shift the waits.
        AppSettings::shared().setPetRoaming(false);
        // Idle waits after a pose: the first draw at 0.25 of 42…72 s, the second at 0.9.
        auto fractions = std::make_shared<std::deque<double>>(std::deque<double>{0.25, 0.9});
        Fixture f(scripted(fractions));
        f.controller.install();
        settle();
        QList<qint64> poses;
        const qint64 start = f.clock->nowMs();
        // The signal fires when a pose ends as well as when it starts, so the flag is checked and
        // only starts are recorded, in milliseconds since the loops were installed and settled.
        connect(&f.controller, &CapsuleController::petDeskPoseChanged, this, [&] {
            if (f.controller.petDeskPose())
                poses << f.clock->nowMs() - start;
        });
        // Moves in steps of 100 ms up to an absolute time after the start. The expected times are
        // multiples of 100, so a step lands on each of them.
        const auto runUntil = [&](qint64 ms) {
            while (f.clock->nowMs() - start < ms)
                f.clock->advance(100);
        };
        runUntil(8900);
        QVERIFY(poses.isEmpty());
        runUntil(9000);
        QCOMPARE(poses, QList<qint64>{9000});
        // 9 + 49.5 s.
        runUntil(58500);
        QCOMPARE(poses, (QList<qint64>{9000, 58500}));

        // While the conditions fail the loop looks again every 3 s: the next look at
        // 58.5 + 69 = 127.5 s finds the pet hovered, and 3 s later it poses.
        f.controller.setPetHovered(true);
        // Goes past the look at 127.5 s while the pet is still hovered, so that look fails.
        // Hovering then ends at 129 s, but the pose waits for the next look at 127.5 + 3 = 130.5
        // s.
        runUntil(129000);
        QCOMPARE(poses.size(), 2);
        f.controller.setPetHovered(false);
        runUntil(130500);
        QCOMPARE(poses.last(), 130500);
    }

    void busyPetPosesWithinThreeSecondsOfBeingFree()
    {
        AppSettings::shared().setPetRoaming(false);
        Fixture f;
        f.controller.install();
        settle();
        f.makeBusy();
        f.clock->advance(9000);
        // The looks at 9 s and 12 s both find the pet busy, so the next one is due at 15 s. Work
        // is cancelled right after the 12 s look, which gives the longest possible wait of a full
        // 3000 ms, hence the checks at 2999 and one more.
        f.clock->advance(3000);
        QVERIFY(!f.controller.petDeskPose());
        f.state.cancel();
        QVERIFY(!f.state.busy());
        f.clock->advance(2999);
        QVERIFY(!f.controller.petDeskPose());
        f.clock->advance(1);
        QVERIFY(f.controller.petDeskPose());
    }

    void roamTargets_data()
    {
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("walks");
        QTest::addColumn<QPointF>("target");

        // Targets are worked out for a pet of 260 × 120 kept 10 away from each edge. In this frame
        // x may run from 10 to 1440 − 260 − 10 = 1170 and y from 10 to 900 − 120 − 10 = 770. Here
        // y grows upward, so a small y is near the bottom.
        const QRectF a(0, 0, 1440, 900);
        QTest::newRow("drawn distance") << a << QPointF(500, 300) << 200.0 << 30.0 << true << QPointF(700, 330);
        QTest::newRow("kept 10 from the right") << a << QPointF(1000, 300) << 300.0 << 0.0 << true << QPointF(1170, 300);
        // Clamping alone would leave the pet at 10 and make a walk of no length. When it already
        // stands at the limit it is drawn towards, it goes 110 the other way instead: 10 + 110 =
        // 120.
        QTest::newRow("pressed left, drawn left: 110 right") << a << QPointF(10, 300) << -200.0 << 0.0 << true
                                                            << QPointF(120, 300);
        QTest::newRow("pressed left, drawn right") << a << QPointF(10, 300) << 200.0 << 0.0 << true << QPointF(210, 300);
        QTest::newRow("pressed right, drawn right: 110 left") << a << QPointF(1170, 300) << 150.0 << 0.0 << true
                                                              << QPointF(1060, 300);
        // The draw gives 20 − 52 = −32, which is raised to the lower limit of 10, while x still
        // moves the full 200.
        QTest::newRow("kept 10 from the bottom") << a << QPointF(500, 20) << 200.0 << -52.0 << true << QPointF(700, 10);
        // A width of 281 leaves x between 10 and 281 − 270 = 11, so the drawn 200 shrinks to a
        // single pixel and still counts as a walk. At 280 both limits are 10 and there is no walk
        // at all.
        QTest::newRow("frame just wide enough") << QRectF(0, 0, 281, 900) << QPointF(10, 300) << 200.0 << 0.0 << true
                                                << QPointF(11, 300);
        QTest::newRow("frame narrower than the pet plus 20") << QRectF(0, 0, 280, 900) << QPointF(10, 300) << 200.0
                                                             << 0.0 << false << QPointF();
        // The same rule applies to height: 120 + 20 = 140 leaves no room, even though the frame is
        // wide enough.
        QTest::newRow("frame too low") << QRectF(0, 0, 1440, 140) << QPointF(10, 10) << 200.0 << 0.0 << false
                                       << QPointF();
    }

    void roamTargets()
    {
        QFETCH(QRectF, visible);
        QFETCH(QPointF, origin);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(bool, walks);
        QFETCH(QPointF, target);
        const auto result = CapsulePlacement::roamTarget(QRectF(origin, QSizeF(260, 120)), visible, dx, dy);
        // Rows without a walk carry an empty point as their target, so the point is compared only
        // when a walk is expected.
        QCOMPARE(result.has_value(), walks);
        if (walks)
            QCOMPARE(*result, target);
    }

    // The pet's walk keeps off our own open panels: the drawn way, else the other way, else none.
    void roamKeepsOffOwnPanels_data()
    {
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<double>("dx");
        QTest::addColumn<QList<QRectF>>("panels");
        QTest::addColumn<bool>("walks");
        QTest::addColumn<QPointF>("target");

        const QList<QRectF> none;
        QTest::newRow("nothing open") << QPointF(500, 300) << 200.0 << none << true << QPointF(700, 300);
        // Going right, the pet would cover x from 700 to 960 and run into the card that starts at
        // 800. Going left by the same 200, it covers 300 to 560 and is clear.
        QTest::newRow("a card on the way: the other way")
            << QPointF(500, 300) << 200.0 << QList<QRectF>{QRectF(800, 250, 300, 200)} << true << QPointF(300, 300);
        // A drawn 250 to the right covers 750 to 1010 and meets the thin panel at 770. To the left
        // it covers 250 to 510 and overlaps the second panel, which reaches to 260, by ten pixels.
        // Neither way is left, so the pet stays.
        QTest::newRow("blocked both ways")
            << QPointF(500, 300) << 250.0 << QList<QRectF>{QRectF(770, 300, 20, 40), QRectF(0, 280, 260, 40)} << false
            << QPointF();
        QTest::newRow("panels far away") << QPointF(500, 300) << 200.0 << QList<QRectF>{QRectF(0, 700, 200, 100)}
                                         << true << QPointF(700, 300);
        // The pet at 500 to 760 already overlaps the panel at 450 to 650, and this must not hold
        // it in place. Its landing frame starts at 700 and is clear of the panel.
        QTest::newRow("standing on a panel: walks off it")
            << QPointF(500, 300) << 200.0 << QList<QRectF>{QRectF(450, 280, 200, 100)} << true << QPointF(700, 300);
    }

    void roamKeepsOffOwnPanels()
    {
        QFETCH(QPointF, origin);
        QFETCH(double, dx);
        QFETCH(QList<QRectF>, panels);
        QFETCH(bool, walks);
        QFETCH(QPointF, target);
        const auto result = CapsulePlacement::roamTargetAvoiding(QRectF(origin, QSizeF(260, 120)),
                                                                 QRectF(0, 0, 1440, 900), dx, 0, panels);
        QCOMPARE(result.has_value(), walks);
        if (walks)
            QCOMPARE(*result, target);
    }

    // An open floating window of ours (a result card, the composer's chips) counts; the capsule
    // itself and ordinary windows do not.
    void ownFloatingPanelsAreObstacles()
    {
        Fixture f;
        f.controller.show();
        f.controller.setPanelFrame(QRectF(500, 300, 260, 120));
        QWidget card(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        card.setGeometry(100, 100, 300, 200);
        QWidget ordinary;
        ordinary.setGeometry(700, 100, 300, 200);
        ordinary.show();
        // The capsule and the ordinary window are both visible here, and the card exists but has
        // not been shown, so this covers all three cases that must not count.
        QVERIFY(f.controller.ownPanelFrames().isEmpty());
        card.show();
        const QList<QRectF> frames = f.controller.ownPanelFrames();
        QCOMPARE(frames.size(), 1);
        // Only the size is compared, so this test says nothing about where the reported frame
        // lies.
        QCOMPARE(frames.first().size(), QSizeF(card.frameGeometry().size()));
    }

    void walkTakes36EasedSteps()
    {
        // dx drawn at 200 then turned left (the coin below one half), dy at 0: pressed against
        // the left limit, the pet walks 110 to the right instead.
        auto fractions = std::make_shared<std::deque<double>>(std::deque<double>{70.0 / 170, 0.2, 0.5});
        Fixture f(scripted(fractions));
        f.controller.show();
        f.controller.setPanelFrame(QRectF(10, 300, 260, 120));
        bool ended = false;
        f.controller.roamOneStep([&] { ended = true; });
        QVERIFY(f.controller.petWalking());
        // The first step is taken inside roamOneStep() itself, before the clock moves. Step n
        // therefore falls after n − 1 intervals, which is why 17 intervals lead to step 18 below.
        // Positions are rounded to whole pixels.
        QCOMPARE(f.controller.panelFrame().x(), double(qRound(10 + 110 * CapsulePlacement::walkProgress(1))));
        f.clock->advance(CapsuleController::walkStepMs * 17);
        QCOMPARE(f.controller.panelFrame().x(), double(qRound(10 + 110 * CapsulePlacement::walkProgress(18))));
        // 17 + 19 = 36 intervals in all: step 36 falls after 35 of them, and the walk is over by
        // the next, when the callback has run and the flag is cleared.
        f.clock->advance(CapsuleController::walkStepMs * 19);
        QVERIFY(ended);
        QVERIFY(!f.controller.petWalking());
        QCOMPARE(f.controller.panelFrame().topLeft(), QPointF(120, 300));
        QCOMPARE(f.storedOrigin(), QStringLiteral("{120, 300}"));
    }

    void aWalkStoresWhereItEndsOnce_data()
    {
        QTest::addColumn<bool>("expandMidway");
        QTest::newRow("walks to the end") << false;
        QTest::newRow("stopped by expanding") << true;
    }

    // The stored origin is written once per walk, when it ends, and not at every step. This holds
    // both for a walk that reaches its target and for one that expanding cuts short.
    void aWalkStoresWhereItEndsOnce()
    {
        QFETCH(bool, expandMidway);
        Fixture f;
        f.controller.show();
        f.controller.setPanelFrame(QRectF(500, 300, 260, 120));
        QStringList writes;
        // Connected after the pet has been placed, so that placing it is not counted. Other keys
        // are ignored, and each entry keeps the text stored at that moment.
        connect(&UserDefaults::standard(), &UserDefaults::changed, this, [&](const QString& key) {
            if (key == CapsuleController::originKey)
                writes << f.storedOrigin();
        });
        f.controller.roamOneStep();
        f.clock->advance(CapsuleController::walkStepMs * 10);
        // Midway nothing is written, yet the place is known: showing the panel again keeps it there.
        QVERIFY(writes.isEmpty());
        const QRectF midway = f.controller.panelFrame();
        QCOMPARE(f.controller.savedOrigin(), midway.topLeft());
        f.controller.positionIfNeeded();
        QCOMPARE(f.controller.panelFrame(), midway);
        if (expandMidway)
            f.state.setCapsuleExpanded(true);
        // 40 intervals are more than the 26 left of a 36-interval walk, so in both rows the walk
        // is certainly over.
        f.clock->advance(CapsuleController::walkStepMs * 40);
        QVERIFY(!f.controller.petWalking());
        const QPointF end = f.controller.panelFrame().topLeft();
        QCOMPARE(writes, QStringList{CapsulePlacement::originText(end)});
        // The window manager's later report of the same move writes nothing more.
        f.controller.windowDidMove();
        QCOMPARE(writes.size(), 1);
    }

    void noWalk_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::newRow("under the pointer") << "pointer";
        QTest::newRow("roaming off") << "roaming";
        QTest::newRow("pill") << "pill";
        QTest::newRow("expanded") << "expanded";
        QTest::newRow("at its desk") << "desk";
        QTest::newRow("hidden") << "hidden";
    }

    // Each condition is set up after the pet has been placed and shown, so it alone is what stops
    // the walk.
    void noWalk()
    {
        QFETCH(QString, condition);
        Fixture f;
        f.controller.show();
        const QRectF frame(500, 300, 260, 120);
        f.controller.setPanelFrame(frame);
        if (condition == QLatin1String("pointer"))
            m_screens->pointer = QPointF(600, 350);
        else if (condition == QLatin1String("roaming"))
            AppSettings::shared().setPetRoaming(false);
        else if (condition == QLatin1String("pill"))
            AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
        else if (condition == QLatin1String("expanded"))
            f.state.setCapsuleExpanded(true);
        else if (condition == QLatin1String("desk"))
            f.controller.performDeskPose(CapsuleController::deskPoseMs);
        else if (condition == QLatin1String("hidden"))
            f.controller.panel()->hide();
        bool ended = false;
        f.controller.roamOneStep([&] { ended = true; });
        // The callback runs at once even when no walk starts. The clock has not moved, so a caller
        // that waits for the end of a walk also hears about one that never began.
        QVERIFY(ended);
        QVERIFY(!f.controller.petWalking());
        QCOMPARE(f.controller.panelFrame(), frame);
    }

    // Expanding freezes the frame where it is. The walking flag may take up to one more step to
    // clear, so the test allows one interval before checking it.
    void expandingStopsAWalk()
    {
        Fixture f;
        f.controller.show();
        f.controller.setPanelFrame(QRectF(500, 300, 260, 120));
        f.controller.roamOneStep();
        f.clock->advance(CapsuleController::walkStepMs * 5);
        QVERIFY(f.controller.petWalking());
        f.state.setCapsuleExpanded(true);
        const QRectF stopped = f.controller.panelFrame();
        f.clock->advance(CapsuleController::walkStepMs);
        QVERIFY(!f.controller.petWalking());
        f.clock->advance(CapsuleController::walkStepMs * 40);
        QCOMPARE(f.controller.panelFrame(), stopped);
    }

    void roamingLoopWalksAndPauses()
    {
        Fixture f;
        f.controller.install();
        settle();
        // Hovering is a separate flag from the pointer position that blocks walks, so the pet can
        // still roam while this is set. The pose has to be kept away because a pet at its desk
        // does not walk.
        f.controller.setPetHovered(true); // keeps the idle loop's desk pose out of the way
        QVERIFY(f.controller.loopsRunning());
        const QRectF start = f.controller.panelFrame();
        f.clock->advance(CapsuleController::roamFirstWaitMs - 1);
        QVERIFY(!f.controller.petWalking());
        f.clock->advance(1);
        QVERIFY(f.controller.petWalking());
        // The walk ends exactly 36 intervals after it starts, and the pause is counted from there.
        // If it ended earlier, the next walk would already be under way at the check one
        // millisecond before the pause is over.
        f.clock->advance(CapsuleController::walkStepMs * 36);
        QVERIFY(!f.controller.petWalking());
        QVERIFY(f.controller.panelFrame() != start);
        // The next walk starts 6 s after this one ended.
        f.clock->advance(CapsuleController::roamPauseMs - 1);
        QVERIFY(!f.controller.petWalking());
        f.clock->advance(1);
        QVERIFY(f.controller.petWalking());
    }

    // The regression argument turns off what the pet does by itself, not its reaction to the user.
    // The world is reset a second time, before the Fixture is built, to bring the argument in.
    void underRegressionNoLoopsButClicksPose()
    {
        resetWorld({QStringLiteral("veltora-pro"), QStringLiteral("--regression")});
        Fixture f;
        f.controller.install();
        settle();
        QVERIFY(!f.controller.loopsRunning());
        const QRectF start = f.controller.panelFrame();
        // Two minutes is well beyond the 9 s at which the idle loop would otherwise strike its
        // first pose.
        f.clock->advance(120000);
        QVERIFY(!f.controller.petDeskPose());
        QCOMPARE(f.controller.panelFrame(), start);
        f.controller.petWasClicked();
        QVERIFY(f.controller.petDeskPose());
    }

    void menu_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("edge");
        QTest::addColumn<bool>("roaming");
        QTest::addColumn<QStringList>("items");

        // The first title is asked for instead of written out, so the rows follow whatever wording
        // TargetMonitor gives.
        const QString translate = TargetMonitor::shared().translateTitle();
        const QString summary = QStringLiteral("Summarize current content");
        QTest::newRow("pet") << "alien" << "trailing" << true
                             << QStringList{translate, summary, "-", "Switch to minimalist capsules",
                                            "Automatic roaming [x]", "Open workbench", "Hide pets"};
        QTest::newRow("pet, roaming off") << "alien" << "trailing" << false
                                          << QStringList{translate, summary, "-", "Switch to minimalist capsules",
                                                         "Automatic roaming [ ]", "Open workbench", "Hide pets"};
        // A pill has no roaming entry. In its place stands one for the screen side, which names
        // the side opposite to the current one: docked on the right, it offers the left.
        QTest::newRow("pill on the right") << "pill" << "trailing" << true
                                           << QStringList{translate, summary, "-", "Switch to alien pet",
                                                          "Adsorb to the left side of the screen", "Open workbench",
                                                          "Hidden capsule"};
        QTest::newRow("pill on the left") << "pill" << "leading" << true
                                          << QStringList{translate, summary, "-", "Switch to alien pet",
                                                         "Adsorb to the right side of the screen", "Open workbench",
                                                         "Hidden capsule"};
    }

    void menu()
    {
        QFETCH(QString, style);
        QFETCH(QString, edge);
        QFETCH(bool, roaming);
        QFETCH(QStringList, items);
        AppSettings::shared().setCapsuleStyle(style == QLatin1String("pill") ? CapsuleStyle::pill : CapsuleStyle::alien);
        AppSettings::shared().setCapsuleDockEdge(edge == QLatin1String("leading") ? CapsuleDockEdge::leading
                                                                                  : CapsuleDockEdge::trailing);
        AppSettings::shared().setPetRoaming(roaming);
        Fixture f;
        f.controller.show();
        // The caller owns the returned menu. It is declared after the Fixture and so is destroyed
        // before the controller its actions work on.
        std::unique_ptr<QMenu> menu(f.controller.makePetMenu());
        QCOMPARE(menu->title(), QStringLiteral("Veltora Pro"));
        QCOMPARE(titles(menu.get()), items);
    }

    void menuActions()
    {
        Fixture f;
        f.controller.show();
        std::unique_ptr<QMenu> menu(f.controller.makePetMenu());
        // Taken by position because its title comes from TargetMonitor, unlike the fixed titles
        // looked up below.
        menu->actions().at(0)->trigger();
        actionTitled(menu.get(), QStringLiteral("Summarize current content"))->trigger();
        actionTitled(menu.get(), QStringLiteral("Open workbench"))->trigger();
        QCOMPARE(f.calls, (QStringList{"translate", "summary", "workbench"}));
        actionTitled(menu.get(), QStringLiteral("Automatic roaming"))->trigger();
        QVERIFY(!AppSettings::shared().petRoaming());
        // The menu keeps the entries it was built with. After this switch to the pill style, "Hide
        // pets" can still be found and triggered in it.
        actionTitled(menu.get(), QStringLiteral("Switch to minimalist capsules"))->trigger();
        QCOMPARE(AppSettings::shared().capsuleStyle(), CapsuleStyle::pill);
        actionTitled(menu.get(), QStringLiteral("Hide pets"))->trigger();
        QVERIFY(!AppSettings::shared().showCapsule());

        // A second menu is needed because the entry for the screen side appears only in a menu
        // built while the pill style is set. It can be built even though the capsule has just been
        // turned off.
        std::unique_ptr<QMenu> pillMenu(f.controller.makePetMenu());
        actionTitled(pillMenu.get(), QStringLiteral("Adsorb to the left side of the screen"))->trigger();
        QCOMPARE(AppSettings::shared().capsuleDockEdge(), CapsuleDockEdge::leading);
    }
};

int main(int argc, char** argv)
{
    // Declared before the application so that the folder is removed only after the application is
    // gone.
    QTemporaryDir folder;
    // Must come before QApplication, since Qt loads its platform plugin and sets up its screens
    // while the application is being constructed. The tests' numbers depend on this one screen of
    // 1440 × 900 at a scale of 1.
    if (!TestSupport::useOffscreenScreens(folder, R"({"screens":[{"name":"A","x":0,"y":0,"width":1440,"height":900,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})"))
        return 1;
    QApplication app(argc, argv);
    TestPetBehaviour test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PetBehaviour.moc"
