// The capsule controller on Qt's offscreen screen: when the panel shows, its size per face, the
// observers that re-anchor it, the pill's zones, the accessibility label, the dismissal of the
// expanded capsule and files dropped on it.
#include "CapsuleFixture.h"

#include "Platform/Fakes/FakeInputMonitor.h"
#include "UI/Capsule/CapsulePlacement.h"
#include "UI/Capsule/CapsuleView.h"
#include "Util/Localization.h"

#include "support/OffscreenScreens.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace CapsuleTest;

// QTest carries data columns in a QVariant, which needs the type to be known to the meta-object
// system.
Q_DECLARE_METATYPE(EdgeDockZone)

namespace {

// Another window of the application that counts what reaches it.
class Counter : public QWidget {
public:
    // Large enough for the click at (10, 10) to land inside. The two counts tell whether an event
    // was passed on to its window or swallowed on the way.
    Counter() { resize(200, 100); }
    int keys = 0;
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

// Most checks follow one pattern: build a Fixture, install the controller, change a preference or
// a piece of state, let queued observers run with settle(), then look at the panel. Where a check
// comes without settle(), the change is expected to act at once, and adding one would weaken the
// test.
class TestCapsuleController : public QObject {
    Q_OBJECT

    std::shared_ptr<CapsuleTest::Screens> m_screens;

private Q_SLOTS:
    void init()
    {
        // Preferences are shared by the whole process, so each test starts from a clean sandbox
        // instead of what the last one set.
        m_screens = resetWorld();
        // A fixed place on the one screen, so that results do not hang on where the real pointer
        // is.
        m_screens->pointer = QPointF(100, 100);
        Localization::setCurrentLanguage(QStringLiteral("en"));
    }

    void sync_data()
    {
        QTest::addColumn<bool>("suspended");
        QTest::addColumn<bool>("showCapsule");
        QTest::addColumn<bool>("workbenchInFront");
        QTest::addColumn<bool>("visible");

        QTest::newRow("shown") << false << true << false << true;
        QTest::newRow("suspended for a capture") << true << true << false << false;
        // Each of the two reasons to hide also has a row of its own; here they come together.
        QTest::newRow("suspended beats everything") << true << true << true << false;
        QTest::newRow("preference off") << false << false << false << false;
        QTest::newRow("workbench in front") << false << true << true << false;
    }

    void sync()
    {
        QFETCH(bool, suspended);
        QFETCH(bool, showCapsule);
        QFETCH(bool, workbenchInFront);
        QFETCH(bool, visible);

        Fixture f;
        f.controller.install();
        settle();
        QVERIFY(f.controller.panel()->isVisible());
        // The pose, the walk and the hover are switched on while the panel shows, so that the
        // hidden rows have something to clear.
        f.controller.performDeskPose(CapsuleController::deskPoseMs);
        f.controller.setPetWalking(true);
        f.controller.setPetHovered(true);

        f.workbench->inFront = workbenchInFront;
        f.controller.setSuspendedForCapture(suspended);
        AppSettings::shared().setShowCapsule(showCapsule);
        f.controller.sync();
        settle();
        QCOMPARE(f.controller.panel()->isVisible(), visible);
        // A hidden pet must not keep walking, posing or being hovered. The visible row says
        // nothing about these flags.
        if (!visible) {
            QVERIFY(!f.controller.petWalking());
            QVERIFY(!f.controller.petHovered());
            QVERIFY(!f.controller.petDeskPose());
        }
    }

    void preferenceHidesAtOnceAndWorkbenchLeavingShows()
    {
        Fixture f;
        f.controller.install();
        settle();
        AppSettings::shared().setShowCapsule(false);
        // No settle() in between: the preference takes effect within the setter call.
        QVERIFY(!f.controller.panel()->isVisible());
        AppSettings::shared().setShowCapsule(true);
        QVERIFY(f.controller.panel()->isVisible());

        // Through the run state's seam, as the capture tools reach it.
        const auto seam = f.state.seams().capsule;
        QVERIFY(seam);
        // Setting the flag and applying it are two steps here, so each change is followed by a
        // sync().
        seam->setSuspendedForCapture(true);
        seam->sync();
        QVERIFY(!f.controller.panel()->isVisible());
        seam->setSuspendedForCapture(false);
        seam->sync();
        QVERIFY(f.controller.panel()->isVisible());
    }

    void leavingTheApplicationShowsItBehindTheWorkbench()
    {
        Fixture f;
        f.workbench->inFront = true;
        f.controller.install();
        settle();
        // The panel is made when it is first needed, so with the workbench in front from the start
        // there may be none yet.
        QVERIFY(!f.controller.panel() || !f.controller.panel()->isVisible());

        // Another application comes to the front: the workbench is no longer in front.
        f.workbench->inFront = false;
        // Emitted by hand, since no other application exists on the offscreen screen. The signal
        // is what makes the controller ask the workbench again.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        settle();
        QVERIFY(f.controller.panel()->isVisible());
        f.workbench->inFront = true;
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        settle();
        QVERIFY(!f.controller.panel()->isVisible());
    }

    void panelCreatedLaterIsSizedForItsFace()
    {
        AppSettings::shared().setShowCapsule(false);
        AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
        Fixture f;
        f.controller.install();
        settle();
        // With the preference off, installing does not create a panel at all, so the next step has
        // to create it and size it in one go.
        QVERIFY(!f.controller.panel());
        AppSettings::shared().setShowCapsule(true);
        // The pill is 62 by 160 on a 1440 by 900 screen: x = 1440 - 62 = 1378 puts it against the
        // right edge, and y = (900 - 160) / 2 = 370 centres it.
        QCOMPARE(f.controller.panelFrame(), QRectF(1378, 370, 62, 160));
    }

    void expandedCapsuleShownAgainKeepsItsSize()
    {
        Fixture f;
        f.controller.install();
        settle();
        f.state.setCapsuleExpanded(true);
        settle();
        QCOMPARE(f.controller.panelFrame().size(), QSizeF(368, 330));
        QCOMPARE(f.controller.panel()->view()->face(), CapsuleView::Face::expanded);
        QVERIFY(f.controller.hasExpandedDismissMonitors());

        AppSettings::shared().setShowCapsule(false);
        settle();
        QVERIFY(!f.controller.panel()->isVisible());
        // Hiding by preference leaves the expanded state alone, which is why the panel must come
        // back at 368 by 330 and not at the pet's 260 by 120.
        QVERIFY(f.state.capsuleExpanded());
        AppSettings::shared().setShowCapsule(true);
        settle();
        QVERIFY(f.controller.panel()->isVisible());
        QCOMPARE(f.controller.panelFrame().size(), QSizeF(368, 330));
    }

    void switchingToThePillEndsWalkAndPoseBeforeShrinking()
    {
        Fixture f;
        f.controller.install();
        settle();
        f.controller.performDeskPose(CapsuleController::deskPoseMs);
        QVERIFY(f.controller.petDeskPose());
        f.controller.setPetWalking(true);

        // The handlers note the panel's size at the moment each flag is cleared, which makes the
        // order of the steps visible afterwards.
        QList<QSizeF> sizesWhenCleared;
        connect(&f.controller, &CapsuleController::petWalkingChanged, this,
                [&] { sizesWhenCleared << f.controller.panelFrame().size(); });
        connect(&f.controller, &CapsuleController::petDeskPoseChanged, this,
                [&] { sizesWhenCleared << f.controller.panelFrame().size(); });
        AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
        settle();
        QVERIFY(!f.controller.petWalking());
        QVERIFY(!f.controller.petDeskPose());
        // Both entries show the pet's size, so the walk and the pose ended before the panel
        // shrank. Had the shrinking come first, an entry would read 62 by 160.
        QCOMPARE(sizesWhenCleared, (QList<QSizeF>{QSizeF(260, 120), QSizeF(260, 120)}));
        QCOMPARE(f.controller.panelFrame().size(), QSizeF(62, 160));
        QCOMPARE(f.controller.panel()->view()->face(), CapsuleView::Face::pill);
    }

    void snapReanchorsOnceTheMenuDoes()
    {
        AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
        Fixture f;
        f.controller.install();
        settle();
        QCOMPARE(f.controller.panelFrame().topLeft(), QPointF(1378, 370));

        // Released left of the centre: the slide starts, and the dock edge's observer leaves it alone.
        f.controller.setPanelFrame(QRectF(300, 400, 62, 160));
        // The pill's centre is at 300 + 62 / 2 = 331, left of the screen's middle at 720, so it
        // docks at the leading edge. The setting changes at once, while the frame moves only as
        // the clock advances.
        f.controller.snapPillToScreenEdge(true);
        QCOMPARE(AppSettings::shared().capsuleDockEdge(), CapsuleDockEdge::leading);
        settle();
        // The dock edge's observer has run by now. If it re-anchored the panel, the pill would
        // already be at the edge and the slide would be lost.
        QCOMPARE(f.controller.panelFrame().topLeft(), QPointF(300, 400));
        f.clock->advance(100);
        const double halfway = f.controller.panelFrame().x();
        // Halfway the pill must be strictly between start and edge. The exact place depends on the
        // easing and is not checked.
        QVERIFY2(halfway > 0 && halfway < 300, qPrintable(QString::number(halfway)));
        // Overwrites the saved origin during the slide, so the value read at the end can only have
        // been written when the slide finished.
        UserDefaults::standard().setValue(CapsuleController::originKey, QStringLiteral("{1, 1}"));
        f.clock->advance(100);
        // After 200 in all the slide is over: x has reached 0 and the height of 400 is unchanged.
        QCOMPARE(f.controller.panelFrame().topLeft(), QPointF(0, 400));
        QCOMPARE(f.storedOrigin(), QStringLiteral("{0, 400}"));
        QCOMPARE(f.clock->pendingCount() > 0, true); // the pet loops wait on the same clock

        // The menu's switch re-anchors the pill at the other edge, at the same height.
        f.controller.toggleDockEdge();
        settle();
        // Back at 1440 - 62 = 1378, with y still 400 from the drag and not the centred 370.
        QCOMPARE(f.controller.panelFrame().topLeft(), QPointF(1378, 400));
    }

    void zones_data()
    {
        // Points are given from the tab's top left corner with y growing downwards; zones()
        // converts them to the panel's window.
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("edge");
        QTest::addColumn<EdgeDockZone>("zone");

        QTest::newRow("translate") << QPointF(27, 66) << "trailing" << EdgeDockZone::translate;
        // At x 27 the button reaches down to y 84 inclusive, and 85 already belongs to the body.
        QTest::newRow("translate, bound included") << QPointF(27, 84) << "trailing" << EdgeDockZone::translate;
        QTest::newRow("body past the bound") << QPointF(27, 85) << "trailing" << EdgeDockZone::body;
        QTest::newRow("expand") << QPointF(27, 107) << "trailing" << EdgeDockZone::expand;
        QTest::newRow("outside the tab") << QPointF(51, 80) << "trailing" << EdgeDockZone::none;
        // The very corner still counts as body, so the tab is hit as a full rectangle.
        QTest::newRow("body at the tab's corner") << QPointF(0, 0) << "trailing" << EdgeDockZone::body;
        QTest::newRow("leading translate") << QPointF(23, 84) << "leading" << EdgeDockZone::translate;
        // Docked leading, the buttons sit 4 further left, at x 23 instead of 27. At y 84, the
        // button's lowest point, only the centre column is inside, so x 27 falls on the body.
        QTest::newRow("leading misses the trailing centre") << QPointF(27, 84) << "leading" << EdgeDockZone::body;
        QTest::newRow("leading expand") << QPointF(23, 123) << "leading" << EdgeDockZone::expand;
        QTest::newRow("leading outside") << QPointF(23, 161) << "leading" << EdgeDockZone::none;
    }

    void zones()
    {
        QFETCH(QPointF, point);
        QFETCH(QString, edge);
        QFETCH(EdgeDockZone, zone);
        const CapsuleDockEdge dock = edge == QLatin1String("leading") ? CapsuleDockEdge::leading : CapsuleDockEdge::trailing;
        // The geometry is tested on its own first; below, the same point goes through the panel,
        // which adds its own conversion.
        QCOMPARE(CapsuleController::pillZone(point, dock), zone);

        // The same point in the panel's window coordinates (y up, the tab 12 in when trailing).
        AppSettings::shared().setCapsuleDockEdge(dock);
        Fixture f;
        // For (27, 84) docked trailing this gives (27 + 12, 160 - 84) = (39, 76); for (23, 84)
        // docked leading there is no inset, so it gives (23, 76).
        const QPointF window(point.x() + (dock == CapsuleDockEdge::trailing ? 12 : 0), 160 - point.y());
        // The panel is created without install(), as only its conversion is needed and it does not
        // have to show.
        const auto inWindow = f.controller.ensurePanel()->pillZone(window);
        QCOMPARE(inWindow.value_or(EdgeDockZone::none), zone);
        // Outside the tab the panel answers with no value rather than with `none`.
        QCOMPARE(inWindow.has_value(), zone != EdgeDockZone::none);
    }

    void accessibilityLabel()
    {
        Fixture f;
        f.controller.install();
        settle();
        QVERIFY(!f.state.busy());
        // With no run going, the label is the quick action's title and detail joined by a dot.
        QCOMPARE(f.controller.panel()->accessibleName(), f.status.title() + QStringLiteral(" · ") + f.status.detail());
        QCOMPARE(f.controller.panel()->windowTitle(), QStringLiteral("Veltora Pro Alien Pet"));

        f.status.begin(QStringLiteral("Translate files"), QStringLiteral("Reading a.txt…"));
        settle();
        QCOMPARE(f.controller.panel()->accessibleName(), QStringLiteral("Translate files · Reading a.txt…"));
        f.status.begin(QStringLiteral("Translate files"), QString());
        settle();
        // An empty detail leaves the separator in place.
        QCOMPARE(f.controller.panel()->accessibleName(), QStringLiteral("Translate files · "));

        f.makeBusy();
        settle();
        // A running page job takes precedence: the label changes to the run's own text although
        // the quick action has not ended.
        QCOMPARE(f.controller.panel()->accessibleName(), f.state.capsuleStatusText());
        QVERIFY(f.state.capsuleStatusText().startsWith(QStringLiteral("Reading")));

        Localization::setCurrentLanguage(QStringLiteral("zh-Hans"));
        // The test refreshes the label itself after the language change, and the window title is
        // translated along with it.
        f.controller.updateAccessibilityLabel();
        QCOMPARE(f.controller.panel()->windowTitle(), QStringLiteral("Veltora Pro 外星人宠物"));
        Localization::setCurrentLanguage(QStringLiteral("en"));
    }

    void containsOnlyWhileVisible()
    {
        Fixture f;
        // Before install() there is no visible panel, so no point is inside.
        QVERIFY(!f.controller.contains(QPointF(600, 50)));
        f.controller.install();
        settle();
        QVERIFY(f.controller.contains(QPointF(600, 50)));
        // At the same height as the hit above, so only the horizontal position decides.
        QVERIFY(!f.controller.contains(QPointF(100, 50)));
        QVERIFY(f.state.seams().capsule->contains(QPointF(600, 50)));
        AppSettings::shared().setShowCapsule(false);
        // Checked without settle(): the answer must follow the preference at once, with no late
        // turn in which a hidden panel still claims the point.
        QVERIFY(!f.controller.contains(QPointF(600, 50)));
    }

    void escapeCollapsesOnlyAnExpandedCapsule()
    {
        Fixture f;
        f.controller.install();
        settle();
        Counter other;
        other.show();

        // While collapsed, Escape is left to whichever window has it.
        QTest::keyClick(&other, Qt::Key_Escape);
        QCOMPARE(other.keys, 1);

        f.state.setCapsuleExpanded(true);
        settle();
        QTest::keyClick(&other, Qt::Key_Escape);
        QVERIFY(!f.state.capsuleExpanded());
        // Still 1: the Escape that collapsed the capsule was used up and did not reach the other
        // window.
        QCOMPARE(other.keys, 1);
        settle();
        // The state collapses at once, but the monitors and the panel's size follow in a later
        // turn, hence the settle() before these checks.
        QVERIFY(!f.controller.hasExpandedDismissMonitors());
        QCOMPARE(f.controller.panelFrame().size(), QSizeF(260, 120));
        QTest::keyClick(&other, Qt::Key_Escape);
        QCOMPARE(other.keys, 2);
    }

    void clicksInsideOrInAMenuKeepItOpen()
    {
        Fixture f;
        f.controller.install();
        f.state.setCapsuleExpanded(true);
        settle();
        QWidget* face = f.controller.panel()->view()->faceWidget(CapsuleView::Face::expanded);
        QTest::mouseClick(face, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(f.state.capsuleExpanded());

        QMenu menu;
        menu.addAction(QStringLiteral("One"));
        // A menu is a window of its own, outside the panel's widgets, so a click in it could pass
        // for a click elsewhere. It must not, or choosing an item would close the capsule under
        // it.
        menu.popup(QPoint(50, 50));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::mouseClick(&menu, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(f.state.capsuleExpanded());
        menu.close();

        Counter other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // The right button is used to show that dismissal is not tied to the left one.
        QTest::mouseClick(&other, Qt::RightButton, {}, QPoint(10, 10));
        QVERIFY(!f.state.capsuleExpanded());
        QCOMPARE(other.presses, 1); // the click still reaches its window
    }

    void pressInAnotherApplicationCollapses()
    {
        auto monitor = std::make_shared<Platform::FakeInputMonitor>();
        // Installed before the controller expands, because expanding is what starts the listening.
        Platform::Services::install<Platform::InputMonitor>(monitor);
        Fixture f;
        f.controller.install();
        f.state.setCapsuleExpanded(true);
        settle();
        QVERIFY(monitor->isListening());

        // The monitor reports keys as well; one pressed in another application does not collapse
        // the capsule, only a mouse press does.
        monitor->sendKeyDown(0x35);
        settle();
        QVERIFY(f.state.capsuleExpanded());
        monitor->sendMouse(Platform::InputEvent::Kind::leftMouseDown);
        QVERIFY(f.state.capsuleExpanded()); // on the next turn
        settle();
        QVERIFY(!f.state.capsuleExpanded());

        // Hiding removes the monitors: a later press changes nothing.
        f.state.setCapsuleExpanded(true);
        settle();
        AppSettings::shared().setShowCapsule(false);
        // Sent right after hiding, without a turn in between, so the monitors must already be gone
        // when the preference setter returns.
        monitor->sendMouse(Platform::InputEvent::Kind::rightMouseDown);
        settle();
        QVERIFY(f.state.capsuleExpanded());
        // Services are shared by the whole process, so the fake is taken out again before the next
        // test.
        Platform::Services::uninstall<Platform::InputMonitor>();
    }

    // The workbench coming to the front over an open quick panel (raised from one of our own
    // windows: no application switch) closes it, and the panel does not come back open with the
    // next application in front. Hidden only by the preference, it comes back open, and a press
    // elsewhere still closes it.
    void quickPanelClosesWhenTheWorkbenchTakesTheFront()
    {
        auto monitor = std::make_shared<Platform::FakeInputMonitor>();
        Platform::Services::install<Platform::InputMonitor>(monitor);
        Fixture f;
        f.controller.install();
        f.state.setCapsuleExpanded(true);
        settle();
        QVERIFY(f.controller.panel()->isVisible());

        f.workbench->inFront = true;
        // Stands for a focus change between our own windows, the only signal the controller gets
        // here, as the application stays active.
        Q_EMIT qGuiApp->focusWindowChanged(nullptr);
        settle();
        QVERIFY(!f.controller.panel()->isVisible());
        QVERIFY(!f.state.capsuleExpanded());
        f.workbench->inFront = false;
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        settle();
        QVERIFY(f.controller.panel()->isVisible());
        // The pet's size, not 368 by 330: the panel returned collapsed.
        QCOMPARE(f.controller.panelFrame().size(), QSizeF(260, 120));

        f.state.setCapsuleExpanded(true);
        settle();
        AppSettings::shared().setShowCapsule(false);
        settle();
        AppSettings::shared().setShowCapsule(true);
        settle();
        // Unlike the workbench case above, hiding by preference keeps the expanded state, so the
        // dismissal monitors have to be set up again on showing.
        QVERIFY(f.state.capsuleExpanded());
        QVERIFY(f.controller.hasExpandedDismissMonitors());
        monitor->sendMouse(Platform::InputEvent::Kind::leftMouseDown);
        settle();
        QVERIFY(!f.state.capsuleExpanded());
        Platform::Services::uninstall<Platform::InputMonitor>();
    }

    void drops()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Folder"));
        // The folder has to exist on disk so that it can be recognised as one.
        QVERIFY(QDir().mkpath(folder));
        const QString file = dir.filePath(QStringLiteral("notes.txt"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("hello");
        out.close();

        Fixture f;
        f.controller.install();
        settle();
        VeltoPetPanel* panel = f.controller.panel();

        QMimeData folderOnly;
        // An existing folder and a path ending in a slash: neither counts as a file, so the drag
        // is refused and nothing lights up.
        folderOnly.setUrls({QUrl::fromLocalFile(folder), QUrl(QStringLiteral("file:///tmp/elsewhere/"))});
        QDragEnterEvent enterFolder(QPoint(10, 10), Qt::CopyAction, &folderOnly, Qt::LeftButton, {});
        QCoreApplication::sendEvent(panel, &enterFolder);
        QVERIFY(!enterFolder.isAccepted());
        QVERIFY(!f.controller.isFileDropTargeted());

        QMimeData mixed;
        // One usable local file among the three is enough to accept the drag; the folder and the
        // web address are sorted out at the drop.
        mixed.setUrls({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(file), QUrl(QStringLiteral("https://x.test/a.txt"))});
        // The source offers both copy and move. The panel has to settle on copy, since a move
        // would tell the source it may remove its original.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &mixed, Qt::LeftButton, {});
        QCoreApplication::sendEvent(panel, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QVERIFY(f.controller.isFileDropTargeted());

        QList<QUrl> dropped;
        // Starts as true, so the final check fails both when the handler never runs and when the
        // highlight is still on as it runs.
        bool highlightedWhenHandled = true;
        connect(&f.controller, &CapsuleController::filesDropped, this, [&](const QList<QUrl>& files) {
            dropped = files;
            highlightedWhenHandled = f.controller.isFileDropTargeted();
        });
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mixed, Qt::LeftButton, {});
        QCoreApplication::sendEvent(panel, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(dropped, QList<QUrl>{QUrl::fromLocalFile(file)});
        QVERIFY(!highlightedWhenHandled);

        // Leaving clears the highlight too.
        QCoreApplication::sendEvent(panel, &enter);
        QVERIFY(f.controller.isFileDropTargeted());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(panel, &leave);
        // A drag that leaves without a drop produces no drop event, so the highlight has to be
        // cleared here too.
        QVERIFY(!f.controller.isFileDropTargeted());
    }
};

// A main of its own, because the screens have to be set up before QApplication is built and picks
// its platform.
int main(int argc, char** argv)
{
    // Declared before the application, so the folder is removed only after the application is
    // gone.
    QTemporaryDir folder;
    // One screen of 1440 by 900 at scale 1. The frames expected above, such as x = 1378, are
    // worked out from this size and change with it.
    if (!TestSupport::useOffscreenScreens(folder, R"({"screens":[{"name":"A","x":0,"y":0,"width":1440,"height":900,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})"))
        return 1;
    QApplication app(argc, argv);
    TestCapsuleController test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CapsuleController.moc"
