// The workbench window and its main view on Qt's offscreen platform with three screens: where the
// window goes, what the capsule is told and when, the sidebar, the engine line, the banner, the
// panes built anew and the sheets.

#include "App/Account/CloudSpeedTier.h"
#include "App/AppDelegate.h"
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/EngineMode.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Shell/MainMenuController.h"
#include "UI/Workbench/MainView.h"
#include "UI/Workbench/MainWindowController.h"
#include "UI/Workbench/VeltoActions.h"
#include "UI/Workbench/WorkbenchPanes.h"
#include "UI/Workbench/WorkbenchPlacement.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include "support/OffscreenScreens.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <stdexcept>

using Screen = Platform::Screens::Screen;

namespace {

// The offscreen screens below, in the y-up space: A is the primary, B a large screen right of
// it, C a screen smaller than the window's minimum.
const QRectF screenA(0, 0, 1280, 800);
// Qt's y runs down from the top of the primary, so a screen at Qt y 0 has its y-up bottom at 800 -
// 0 - height. B is 900 high and starts at -100, C is 500 high and starts at 300.
const QRectF screenB(1280, -100, 1440, 900);
const QRectF screenC(2720, 300, 800, 500);

// Where each sync of the capsule happened: in the call that asked for it (turn 0) or on a
// later turn of the event loop.
class TurnNotingCapsule final : public CapsulePresenter {
public:
    // Notes the turn and the setting as they are at the moment of the call, so a test can tell a
    // sync made too early from one that already saw the new value.
    void sync() override
    {
        turns.append(turn);
        showCapsuleAtSync.append(AppSettings::shared().showCapsule());
    }
    // Resizes are left out of the record, so the lists hold syncs only.
    void syncSize() override {}
    QList<int> turns;
    QList<bool> showCapsuleAtSync;
    // Set by the test, not by the event loop: 0 while it acts, 1 before it lets the loop run.
    int turn = 0;
};

// A page run the test holds open: it says whether it opened the workbench, can leave a page or
// fail, and ends when the gate opens.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // Wakes only a run that is already waiting. An emission before the run reaches its co_await is
    // lost, so a test must start the run first.
    void opened();
};

// The flags are read when a run starts, so they must be set before state.run(). Changing one later
// affects the next run only.
class HeldWorkflows final : public PageWorkflows {
public:
    Gate gate;
    bool opensWindow = false;
    bool fails = false;
    bool leavesPage = false;

    // Runs up to the gate without waiting, so the window flag, the page or the failure is in place
    // before the run is suspended. It then stays unfinished until the test emits opened().
    QCoro::Task<> translatePage(RunHandle run, std::optional<CaptureKind>, RequestContext) override
    {
        run.begin();
        run.setWindowOpenedByCurrentRun(opensWindow);
        if (leavesPage) {
            CapturedPage page;
            page.title = QStringLiteral("A page");
            run.setPage(page);
        }
        // Thrown after begin() and before the gate: the run fails after it has started, and the
        // test need not open the gate to end it.
        if (fails)
            throw std::runtime_error("the page could not be read");
        // The run is held here. A test that lets its state go while a run waits would leave it
        // unfinished, so each one opens the gate first.
        co_await qCoro(&gate, &Gate::opened);
        run.finish();
    }
    // The other workflows end at once without touching their run handle; the tests here only start
    // page translations.
    QCoro::Task<> injectBilingual(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> restorePage(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> retranslate(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> smartTranslate(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> summarizePage(RunHandle, RequestContext) override { co_return; }
};

// Lets queued work finish. processEvents() does not deliver deferred deletes when no event loop is
// running, so these are sent by hand. Three rounds cover work that queues more work, such as a
// deletion that posts a layout request.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The window's frame (with its decorations) centred in a visible frame.
QRectF centredFrame(const QMainWindow* window, const QRectF& visible)
{
    // The frame's size, not the content's, since placement centres the window with its
    // decorations. An undecorated 1120 x 760 window on A would give x = 640 - 560 = 80 and y = 400
    // - 380 = 20.
    const QSizeF size = window->frameGeometry().size();
    return {visible.center().x() - size.width() / 2, visible.center().y() - size.height() / 2, size.width(),
            size.height()};
}

// Turns Qt's y-down frame into the space of the screen constants, so the result can be compared
// with screenA and screenB directly.
QRectF yUpFrame(const QMainWindow* window)
{
    return QRectF(ScreenGeometry::toYUp(QRectF(window->frameGeometry()), ScreenGeometry::primaryGeometry()));
}

} // namespace

// Tests of the controller work on the shared state and settings, which live as long as the
// program; init() and cleanup() put them back between tests. Tests of the main view mostly make an
// AppState of their own, yet still use the shared settings, so they too depend on the preferences
// being reset.
class tst_Workbench : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeScreens> m_screens;
    // New for each test, so its lists start empty. init() hands it to the shared state; a test
    // with its own state must set the seam itself.
    std::shared_ptr<TurnNotingCapsule> m_capsule;

    // A controller on the shared run state with the turn-noting capsule.
    std::unique_ptr<MainWindowController> makeController()
    {
        auto controller = std::make_unique<MainWindowController>(AppState::shared(), AppSettings::shared());
        // No menu bar source by default, so the window does not depend on a menu. The menu test
        // sets its own source before the first show.
        controller->setMenuBarSource({});
        return controller;
    }

private Q_SLOTS:
    // Reads the screens from Qt once and serves them through a fake. The geometry is then Qt's
    // own, while the tests can put the pointer wherever they need it.
    void initTestCase()
    {
        m_screens = std::make_shared<Platform::FakeScreens>();
        m_screens->list = Platform::LinuxScreens().screens();
        // The middle of A, so a test that does not move the pointer gets its window on the
        // primary.
        m_screens->pointer = QPointF(640, 400);
        Platform::Services::install<Platform::Screens>(m_screens);
    }

    // Clears what an earlier test may have left in the preferences, the pane factories and the
    // shared state. A test that needs another pointer, pane or setting changes it before it builds
    // its controller or view.
    void init()
    {
        PreferencesSandbox::reset();
        WorkbenchPanes::resetForTesting();
        m_screens->pointer = QPointF(640, 400);
        m_capsule = std::make_shared<TurnNotingCapsule>();
        AppState& state = AppState::shared();
        // Set before any controller exists, so the first sync of a test is already recorded.
        state.seams().capsule = m_capsule;
        state.setMainPane(AppState::MainPane::home);
        state.setContextError(std::nullopt);
        state.setShowOnboarding(false);
        state.setShowAccountSignIn(false);
    }

    // Fresh seams drop the capsule and any workbench presenter. The presenter may point at a
    // controller that went with the test's locals, so it must not stay for the next test. Settling
    // then runs what is still queued, so that it does not land in the next test.
    void cleanup()
    {
        AppState::shared().seams() = RunSeams();
        settle();
    }

    // ---- Placement, in the y-up points of the screens Qt reports

    void offscreenScreensInYUp()
    {
        // The numbers in the placement tables hold only for these three screens, so a difference
        // shows here first.
        QCOMPARE(m_screens->list.size(), 3);
        QCOMPARE(m_screens->list[0].frame, screenA);
        QCOMPARE(m_screens->list[1].frame, screenB);
        QCOMPARE(m_screens->list[2].frame, screenC);
    }

    // Screens are half-open: the left and bottom edges belong to a screen, the right and top edges
    // do not. Thus x = 1280 is B and not A, and each point lies on one screen at most.
    void targetScreen_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QString>("screen");
        QTest::newRow("inside the primary") << QPointF(100, 100) << QStringLiteral("A");
        QTest::newRow("inside the second") << QPointF(2000, 400) << QStringLiteral("B");
        QTest::newRow("on the seam: the left edge belongs to the right screen") << QPointF(1280, 400) << QStringLiteral("B");
        QTest::newRow("bottom edge inside") << QPointF(1300, -100) << QStringLiteral("B");
        // C spans y 300 to 800, and 800 itself is outside. No other screen covers x = 3000, so the
        // answer falls back to the main screen.
        QTest::newRow("top edge outside: above C is off every screen") << QPointF(3000, 800) << QStringLiteral("A");
        QTest::newRow("below A, off every screen: the main screen") << QPointF(100, -50) << QStringLiteral("A");
    }

    void targetScreen()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QString, screen);
        const auto target = WorkbenchPlacement::targetScreen(m_screens->list, pointer);
        QVERIFY(target);
        QCOMPARE(target->name, screen);
        // With no screens there is no main screen to fall back to, so the result is empty.
        QVERIFY(!WorkbenchPlacement::targetScreen({}, pointer));
    }

    // Centring takes the middle of the visible frame less half the window. For B that is (2000,
    // 350) less (560, 380), which gives (1440, -30); for A it is (640, 400) less the same, which
    // gives (80, 20).
    void placedForShow_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QRectF>("expected");
        // Kept at x = 60, although centring would give 80: a window already on the right screen is
        // not moved.
        QTest::newRow("already on the pointer's screen: stays")
            << QRectF(60, 20, 1120, 760) << QPointF(100, 100) << QRectF(60, 20, 1120, 760);
        QTest::newRow("pointer on another screen: centred in its visible frame")
            << QRectF(60, 20, 1120, 760) << QPointF(2000, 400) << QRectF(1440, -30, 1120, 760);
        QTest::newRow("from B back to A: centred")
            << QRectF(1440, -30, 1120, 760) << QPointF(100, 100) << QRectF(80, 20, 1120, 760);
        // Centring on C alone would give (2560, 170) at full size, which sticks out on every side.
        // The clamp then cuts the frame down to C itself.
        QTest::newRow("centred on a small screen, then shrunk to it")
            << QRectF(60, 20, 1120, 760) << QPointF(3000, 500) << QRectF(2720, 300, 800, 500);
        QTest::newRow("off every screen: centred on the pointer's")
            << QRectF(-5000, 20, 1120, 760) << QPointF(100, 100) << QRectF(80, 20, 1120, 760);
    }

    void placedForShow()
    {
        QFETCH(QRectF, frame);
        QFETCH(QPointF, pointer);
        QFETCH(QRectF, expected);
        QCOMPARE(WorkbenchPlacement::placedForShow(frame, m_screens->list, pointer), expected);
    }

    // Size is settled first, then position: grown to 840 x 560, cut to the visible frame, then
    // moved in by the least distance. Frames are y-up, so y is the bottom edge.
    void clamp_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<QRectF>("expected");
        // The largest x that fits is 1280 - 1120 = 160, and the bottom rises from -30 to 0.
        QTest::newRow("pulled in from another screen to the nearest edges")
            << QRectF(1500, -30, 1120, 760) << screenA << QRectF(160, 0, 1120, 760);
        // The top would be at 100 + 760 = 860, above A's 800, so y drops to 40 while x rises to 0.
        QTest::newRow("dragged partly off the left")
            << QRectF(-300, 100, 1120, 760) << screenA << QRectF(0, 40, 1120, 760);
        // The lower left corner stays and the frame grows right and up, to x = 940 and y = 660,
        // both still within A.
        QTest::newRow("grown to 840 x 560") << QRectF(100, 100, 600, 400) << screenA << QRectF(100, 100, 840, 560);
        QTest::newRow("shrunk to the visible frame") << QRectF(0, 0, 1600, 1000) << screenA << screenA;
        // 600 x 400 would first grow to 840 x 560, but C offers only 800 x 500, so the screen's
        // size is the last word.
        QTest::newRow("a visible frame smaller than the minimum wins")
            << QRectF(2800, 320, 600, 400) << screenC << QRectF(2720, 300, 800, 500);
    }

    void clamp()
    {
        QFETCH(QRectF, frame);
        QFETCH(QRectF, visible);
        QFETCH(QRectF, expected);
        QCOMPARE(WorkbenchPlacement::clampedToVisibleFrame(frame, visible), expected);
    }

    // Even the minimum size is not applied: 300 x 200 comes back as it was, since there is nothing
    // to place it on.
    void noScreenLeavesTheFrame()
    {
        const QRectF frame(-5000, 7000, 300, 200);
        QCOMPARE(WorkbenchPlacement::placedForShow(frame, {}, QPointF(1, 1)), frame);
    }

    // ---- The controller

    void firstShowBuildsTheWindowOnThePointersScreen()
    {
        m_screens->pointer = QPointF(2000, 400);
        auto controller = makeController();
        // The controller makes its window on the first show, not when it is constructed.
        QVERIFY(!controller->window());
        controller->show(AppState::MainPane::home);
        QMainWindow* window = controller->window();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Veltora Pro"));
        QCOMPARE(window->size(), QSize(1120, 760));
        QCOMPARE(window->minimumSize(), QSize(840, 560));
        QVERIFY(window->isVisible());
        // Only containment is asked for on the first show; the exact centring is checked after the
        // second.
        QVERIFY(screenB.contains(yUpFrame(window)));
        // A single sync, made within show() itself, with no turn of the event loop in between.
        QCOMPARE(m_capsule->turns, QList<int>{0});

        // Shown again with the pointer on A: centred there; closing hides and keeps the window.
        m_screens->pointer = QPointF(100, 100);
        window->close();
        QVERIFY(!window->isVisible());
        controller->show(AppState::MainPane::home);
        // The same window object, so whatever it holds survives a close.
        QCOMPARE(controller->window(), window);
        QCOMPARE(window->size(), QSize(1120, 760));
        QCOMPARE(yUpFrame(window), centredFrame(window, screenA));
    }

    void showWithoutAPaneKeepsPaneAndTab()
    {
        auto controller = makeController();
        AppState& state = AppState::shared();
        // The unique_ptr keeps ownership. The seam wants a shared_ptr, so it gets one whose
        // deleter does nothing; a real one would destroy the controller twice.
        state.seams().workbench = std::shared_ptr<WorkbenchPresenter>(controller.get(), [](WorkbenchPresenter*) {});
        int built = 0;
        // Counts how often the settings pane is made, to show that a second call without a pane
        // does not build it anew.
        WorkbenchPanes::setPaneFactory(AppState::MainPane::settings, [&](QWidget* parent) {
            ++built;
            return new QWidget(parent);
        });
        // Chosen before the workbench is shown, so that a show which fell back to a default pane
        // or tab would be noticed.
        state.setMainPane(AppState::MainPane::settings);
        state.setSettingsTab(AppState::SettingsTab::capture);
        const AppDelegateServices services = AppDelegateServices::defaults();

        // No pane is named, so the window comes forward and the state keeps the pane and tab it
        // has.
        services.showWorkbench(std::nullopt);
        QVERIFY(controller->window()->isVisible());
        QCOMPARE(state.mainPane(), AppState::MainPane::settings);
        QCOMPARE(state.settingsTab(), AppState::SettingsTab::capture);
        const QPointer<QWidget> pane = controller->mainView()->paneView();
        services.showWorkbench(std::nullopt);
        // Both the pointer and the count are checked: the same widget is still there, and no other
        // was built and thrown away.
        QCOMPARE(controller->mainView()->paneView(), pane.data());
        QCOMPARE(built, 1);

        // With a pane named, the state, the view and the title all move to it.
        services.showWorkbench(AppState::MainPane::home);
        QCOMPARE(state.mainPane(), AppState::MainPane::home);
        QCOMPARE(controller->mainView()->shownPane(), AppState::MainPane::home);
        QCOMPARE(controller->mainView()->paneTitle()->text(), AppState::MainPane(AppState::MainPane::home).title());
    }

    // The flag needs both conditions: a run must be going on, and that run must be the one that
    // opened the window.
    void closingDuringARun_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("runOpenedWindow");
        QTest::addColumn<bool>("flagged");
        QTest::newRow("a run that opened the window") << true << true << true;
        QTest::newRow("another run's") << true << false << false;
        QTest::newRow("idle") << false << false << false;
    }

    void closingDuringARun()
    {
        QFETCH(bool, running);
        QFETCH(bool, runOpenedWindow);
        QFETCH(bool, flagged);
        // Declared before the state and the controller, so it is destroyed after them. The same
        // order holds for the state, which must outlive the controller built on it.
        QuickActionStatus status;
        AppState state(status);
        auto workflows = std::make_shared<HeldWorkflows>();
        workflows->opensWindow = runOpenedWindow;
        state.seams().pages = workflows;
        state.seams().capsule = m_capsule;
        MainWindowController controller(state, AppSettings::shared());
        controller.setMenuBarSource({});
        controller.show(AppState::MainPane::home);
        if (running) {
            // The run goes as far as the gate and waits there, so the window is closed in the
            // middle of it.
            state.run(RunMode::panel, false);
            settle();
            QVERIFY(state.busy());
        }
        controller.window()->close();
        QCOMPARE(state.userClosedWindowDuringRun(), flagged);
        // Lets the run end while the state still exists. In the idle case nobody is waiting and
        // the signal does nothing.
        Q_EMIT workflows->gate.opened();
        settle();
    }

    void capsuleSyncTurns()
    {
        auto controller = makeController();
        // Before the window exists, hiding only asks the capsule, on the next turn.
        controller->hide();
        QVERIFY(!controller->window());
        // Checked before the loop has turned: a sync made inside hide() would already be in the
        // list.
        QVERIFY(m_capsule->turns.isEmpty());
        settle();
        QCOMPARE(m_capsule->turns.size(), 1);

        // One action, and whether its sync must come within the call (turn 0) or on a later turn
        // (turn 1).
        struct Step {
            const char* name;
            std::function<void()> act;
            bool atOnce;
        };
        // The order matters, since each step starts from the window state the one before it left:
        // restore needs a minimised window, and show again a closed one. Steps that bring the
        // window up sync at once; steps that take it away sync later.
        const QList<Step> steps = {
            {"show", [&] { controller->show(AppState::MainPane::home); }, true},
            {"minimise", [&] { controller->window()->showMinimized(); }, false},
            {"restore", [&] { controller->window()->showNormal(); }, true},
            {"close", [&] { controller->window()->close(); }, false},
            {"show again", [&] { controller->show(AppState::MainPane::home); }, true},
            {"hide", [&] { controller->hide(); }, false},
        };
        for (const Step& step : steps) {
            m_capsule->turns.clear();
            // The turn is 0 while the step acts and 1 while the loop runs. For "close" the list
            // must therefore be exactly {1}, and for "show" exactly {0}.
            m_capsule->turn = 0;
            step.act();
            m_capsule->turn = 1;
            settle();
            // Compares the whole list, so a missing sync fails as much as a second one or one on
            // the wrong turn.
            QVERIFY2(m_capsule->turns == QList<int>{step.atOnce ? 0 : 1}, step.name);
        }
        QVERIFY(!controller->isInFront());
    }

    void foldTurnsTheCapsuleOnThenHides()
    {
        // Off at first, so that the check after the click proves the fold button turned it on.
        AppSettings::shared().setShowCapsule(false);
        auto controller = makeController();
        controller->show(AppState::MainPane::documents);
        // Drops the sync made by show(), which saw the setting still off.
        m_capsule->showCapsuleAtSync.clear();
        QTest::mouseClick(controller->mainView()->foldButton(), Qt::LeftButton);
        QVERIFY(AppSettings::shared().showCapsule());
        QVERIFY(!controller->window()->isVisible());
        settle();
        // One sync, and it already saw the capsule switched on. Had it run before the setting
        // changed, the list would hold false.
        QCOMPARE(m_capsule->showCapsuleAtSync, QList<bool>{true});
    }

    void savedSizeComesBackCentred()
    {
        {
            // The inner scope destroys the first controller, so the second can know the size only
            // from the preferences.
            auto first = makeController();
            first->show(AppState::MainPane::home);
            first->window()->resize(1000, 700);
            first->hide();
        }
        // Skips the first two space-separated fields and compares the rest: "140 50 1000 700"
        // would give "1000 700".
        QCOMPARE(UserDefaults::standard().stringValue(MainWindowController::frameAutosaveName).value_or(QString()).section(' ', 2),
                 QStringLiteral("1000 700"));
        auto second = makeController();
        second->show(AppState::MainPane::home);
        QCOMPARE(second->window()->size(), QSize(1000, 700));
        // Only the size is restored; the position is worked out again from the pointer's screen.
        QCOMPARE(yUpFrame(second->window()), centredFrame(second->window(), screenA));
    }

    void growingContentLeavesTheFrame()
    {
        QPointer<QWidget> content;
        // The factory captures a local by reference, so it must not be called after this test has
        // returned.
        WorkbenchPanes::setPaneFactory(AppState::MainPane::ai, [&](QWidget* parent) {
            content = new QWidget(parent);
            return content.data();
        });
        auto controller = makeController();
        controller->show(AppState::MainPane::ai);
        settle();
        const QRect before = controller->window()->geometry();
        QVERIFY(content);
        // Larger than any of the three screens, so a window that followed its content would have
        // to change.
        content->setMinimumSize(2400, 3000);
        // The layout hears of the new minimum through a posted event, so the frame is compared
        // only after settling.
        content->updateGeometry();
        settle();
        QCOMPARE(controller->window()->geometry(), before);
    }

    void adoptsTheMainMenuWhicheverGoesFirst()
    {
        // The menu is rebuilt while the window shows it: the window shows the new bar.
        auto menu = std::make_unique<MainMenuController>(nullptr);
        menu->install();
        auto controller = makeController();
        // Takes the bar from the menu at the time of asking, so a rebuilt menu yields its new bar
        // and not a pointer to the old one.
        controller->setMenuBarSource([&] { return menu->menuBar(); });
        controller->show(AppState::MainPane::home);
        QCOMPARE(controller->window()->menuBar(), menu->menuBar());
        // A guarded pointer turns null when the bar is destroyed, which shows that the old bar is
        // really gone and not merely replaced in the window.
        const QPointer<QMenuBar> first = menu->menuBar();
        menu->install();
        // The old bar's deletion and the window's change to the new one may come on a later turn,
        // so both are checked after settling.
        settle();
        QVERIFY(!first);
        QVERIFY(menu->menuBar());
        QCOMPARE(controller->window()->menuBar(), menu->menuBar());
        QVERIFY(!menu->actions().isEmpty());

        // The window goes first: the menu keeps its bar.
        controller.reset();
        // QMainWindow owns the menu bar it is given and would normally delete it with itself; here
        // the bar must outlive the window.
        QVERIFY(menu->menuBar());

        // The menu goes first: the window loses its bar and lives on.
        controller = makeController();
        controller->setMenuBarSource([&] { return menu->menuBar(); });
        controller->show(AppState::MainPane::home);
        const QPointer<QMenuBar> adopted = menu->menuBar();
        QCOMPARE(controller->window()->menuBar(), adopted.data());
        menu.reset();
        QVERIFY(!adopted);
        controller->hide();
        // Showing another pane after the bar has gone proves that the window keeps no stale
        // pointer to it.
        controller->show(AppState::MainPane::editor);
        QVERIFY(controller->window()->isVisible());
    }

    // ---- The main view

    void sidebarRows()
    {
        QuickActionStatus status;
        AppState state(status);
        auto workflows = std::make_shared<HeldWorkflows>();
        state.seams().pages = workflows;
        MainView view(state, AppSettings::shared());
        view.resize(1120, 760);
        view.show();
        // The full sidebar at rest, in order; the translate pane is missing, as nothing has been
        // run, captured or failed yet.
        const QList<AppState::MainPane> idle = {AppState::MainPane::home,     AppState::MainPane::editor,
                                                AppState::MainPane::websites, AppState::MainPane::documents,
                                                AppState::MainPane::screen,   AppState::MainPane::ai,
                                                AppState::MainPane::live,     AppState::MainPane::settings};
        QCOMPARE(view.sidebarPanes(), idle);

        // A run adds the row at once; selecting it keeps it after the run.
        state.run(RunMode::panel, false);
        // No settle() before this: the row must be there as soon as run() returns, and makes nine
        // of the eight.
        QVERIFY(view.sidebarPanes().contains(AppState::MainPane::translate));
        QCOMPARE(view.sidebarPanes().size(), 9);
        // Rows and section headers share one list, so the row is found by its title. value(0)
        // gives null when there is none, which the next check catches.
        QListWidgetItem* row = view.sidebar()->findItems(AppState::MainPane(AppState::MainPane::translate).title(),
                                                         Qt::MatchExactly).value(0);
        QVERIFY(row);
        view.sidebar()->setCurrentItem(row);
        QCOMPARE(state.mainPane(), AppState::MainPane::translate);
        // Cancelling alone leaves the coroutine waiting, so the gate is opened too. The row then
        // stays only because it is selected.
        state.cancel();
        Q_EMIT workflows->gate.opened();
        settle();
        QVERIFY(!state.busy());
        QVERIFY(view.sidebarPanes().contains(AppState::MainPane::translate));
        // Leaving the pane removes the last reason for the row, and the sidebar returns to the
        // idle list.
        state.setMainPane(AppState::MainPane::home);
        QCOMPARE(view.sidebarPanes(), idle);

        // A failed run and a captured page each bring it back.
        workflows->fails = true;
        // The failure comes before the gate, so settling is enough to end this run.
        state.run(RunMode::panel, false);
        settle();
        QCOMPARE(state.phase().kind(), AppState::Phase::failed);
        QVERIFY(view.sidebarPanes().contains(AppState::MainPane::translate));

        // A second state, so that the failed phase of the first cannot be what brings the row
        // back.
        QuickActionStatus otherStatus;
        AppState withPage(otherStatus);
        auto pageWorkflows = std::make_shared<HeldWorkflows>();
        pageWorkflows->leavesPage = true;
        withPage.seams().pages = pageWorkflows;
        MainView pageView(withPage, AppSettings::shared());
        withPage.run(RunMode::panel, false);
        settle();
        // The run is over but the page it captured stays, and with it the row.
        withPage.cancel();
        Q_EMIT pageWorkflows->gate.opened();
        settle();
        QVERIFY(withPage.page());
        QVERIFY(!withPage.busy());
        QVERIFY(pageView.sidebarPanes().contains(AppState::MainPane::translate));
    }

    void clickOnTheEmptySidebarKeepsThePane()
    {
        QuickActionStatus status;
        AppState state(status);
        state.setMainPane(AppState::MainPane::documents);
        MainView view(state, AppSettings::shared());
        view.resize(1120, 760);
        view.show();
        // Item rectangles are reliable only once the window is shown and laid out, and the clicks
        // below are aimed by them.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QWidget* viewport = view.sidebar()->viewport();
        const QRect last = view.sidebar()->visualItemRect(view.sidebar()->item(view.sidebar()->count() - 1));
        // Forty pixels below the last row. The two checks that follow make sure the point lies
        // inside the viewport and on no item, or the click would prove nothing.
        const QPoint empty(viewport->width() / 2, last.bottom() + 40);
        QVERIFY(empty.y() < viewport->height());
        QVERIFY(!view.sidebar()->itemAt(empty));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, empty);
        QCOMPARE(state.mainPane(), AppState::MainPane::documents);
        // The highlight must stay as well as the pane, or the sidebar would show no choice while
        // the detail column shows documents.
        QCOMPARE(view.sidebar()->selectedItems().size(), 1);
        QCOMPARE(view.sidebar()->selectedItems().first()->text(),
                 AppState::MainPane(AppState::MainPane::documents).title());

        // A click on a row chooses its pane; a click on a section header does not.
        const QRect screenRow = view.sidebar()->visualItemRect(
            view.sidebar()->findItems(AppState::MainPane(AppState::MainPane::screen).title(), Qt::MatchExactly).value(0));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, screenRow.center());
        QCOMPARE(state.mainPane(), AppState::MainPane::screen);
        // The first item is a section header, so this click must leave the screen pane chosen just
        // before.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, view.sidebar()->visualItemRect(view.sidebar()->item(0)).center());
        QCOMPARE(state.mainPane(), AppState::MainPane::screen);
    }

    // The model counts only in custom mode, and is trimmed first: spaces and line breaks alone
    // count as not configured. In cloud mode the tier decides and the model is ignored.
    void engineLine_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("tier");
        QTest::addColumn<QString>("expected");
        QTest::newRow("custom, blank model") << "customBYOK" << " \n\t " << "fast" << "Custom model not configured";
        QTest::newRow("custom, padded model") << "customBYOK" << "  gpt-4o-mini \n" << "fast"
                                              << "Custom Model · gpt-4o-mini";
        QTest::newRow("cloud, fast") << "managedCloud" << "ignored" << "fast" << "Veltora Cloud · Fast";
        QTest::newRow("cloud, accurate") << "managedCloud" << "" << "accurate" << "Veltora Cloud · Accurate";
    }

    void engineLine()
    {
        QFETCH(QString, mode);
        QFETCH(QString, model);
        QFETCH(QString, tier);
        QFETCH(QString, expected);
        QuickActionStatus status;
        AppState state(status);
        AppSettings& settings = AppSettings::shared();
        MainView view(state, settings);
        // Set after the view exists: the badge and the footer follow each change.
        settings.setEngineMode(*EngineMode::fromRawValue(mode));
        settings.setOpenAIModel(model);
        settings.setCloudTier(*CloudSpeedTier::fromRawValue(tier));
        // The helper, the badge, its tooltip and the footer must agree, as they all name the same
        // engine.
        QCOMPARE(MainView::activeEngineDisplayName(settings), expected);
        QCOMPARE(view.engineBadge()->text(), expected);
        QCOMPARE(view.engineBadge()->toolTip(), expected);
        QCOMPARE(view.footerEngineLine()->text(), expected);
        QVERIFY(!view.footerEngineLine()->wrapping());
    }

    void longModelNameIsCutInTheBadge()
    {
        QuickActionStatus status;
        AppState state(status);
        AppSettings::shared().setEngineMode(EngineMode::customBYOK);
        const QString model = QStringLiteral("an-extremely-long-self-hosted-model-name-with-a-quantisation-suffix-q4-k-m");
        AppSettings::shared().setOpenAIModel(model);
        MainView view(state, AppSettings::shared());
        EngineBadge* badge = view.engineBadge();
        // U+2026 is the ellipsis: the drawn text is cut, while the tooltip keeps the whole model
        // name.
        QVERIFY(badge->displayedText().endsWith(QChar(0x2026)));
        // The limit applies to the text; 40 more is allowed for the rest of the badge.
        QVERIFY(badge->sizeHint().width() <= EngineBadge::maxTextWidth + 40);
        QCOMPARE(badge->sizeHint().height(), EngineBadge::badgeHeight);
        QVERIFY(badge->toolTip().endsWith(model));
    }

    // English headers are set in capitals with wider letter spacing. The Japanese, Chinese and
    // Korean ones keep their text and normal spacing.
    void sectionHeaders_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("spaced");
        QTest::newRow("en") << "en" << true;
        QTest::newRow("ja") << "ja" << false;
        QTest::newRow("zh-Hant") << "zh-Hant" << false;
        QTest::newRow("ko") << "ko" << false;
    }

    void sectionHeaders()
    {
        QFETCH(QString, language);
        QFETCH(bool, spaced);
        QuickActionStatus status;
        AppState state(status);
        MainView view(state, AppSettings::shared());
        // Changed after the view is built, so the headers must follow the language without a new
        // view.
        AppSettings::shared().setInterfaceLanguageCode(language);
        QStringList expected;
        // Looked up after the language change, so the expected texts are in the language under
        // test.
        for (const char* header : {"Workspace", "AI and live", "Application"})
            expected << (spaced ? L(header).toUpper() : L(header));
        QCOMPARE(view.sectionHeaders(), expected);
        const QFont font = view.sidebar()->item(0)->font();
        // Letter spacing is a floating-point value, so it is compared with a tolerance of 0.01.
        QVERIFY(qAbs(font.letterSpacing() - (spaced ? 0.6 : 0.0)) < 0.01);
        if (spaced)
            QCOMPARE(view.sectionHeaders().first(), QStringLiteral("WORKSPACE"));

        // Every heading fits the sidebar: drawn on one line, a longer one would be cut.
        view.resize(MainView::sidebarMinimumWidth + 600, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (int i = 0; i < view.sidebar()->count(); ++i) {
            QListWidgetItem* item = view.sidebar()->item(i);
            // Headers are the items without any flags, which also keeps them from being chosen;
            // the pane rows are skipped.
            if (item->flags() != Qt::NoItemFlags)
                continue;
            // The item's width less 28 in all: an item 200 wide leaves 172 for the text. The text
            // is measured in the item's own font, so the wider letter spacing counts too.
            const double room = view.sidebar()->visualItemRect(item).width() - 16 - 12;
            QVERIFY2(QFontMetricsF(item->font()).horizontalAdvance(item->text()) <= room, qPrintable(item->text()));
        }
    }

    void bannerOverAnyPane_data()
    {
        QTest::addColumn<AppState::MainPane>("pane");
        QTest::newRow("home") << AppState::MainPane(AppState::MainPane::home);
        QTest::newRow("documents") << AppState::MainPane(AppState::MainPane::documents);
        QTest::newRow("settings") << AppState::MainPane(AppState::MainPane::settings);
    }

    void bannerOverAnyPane()
    {
        QFETCH(AppState::MainPane, pane);
        QuickActionStatus status;
        AppState state(status);
        state.setMainPane(pane);
        MainView view(state, AppSettings::shared());
        view.resize(1120, 760);
        view.show();
        ContextErrorBanner* banner = view.contextErrorBanner();
        QVERIFY(!banner->isVisible());
        // The banner appears within this call; the checks below do not wait for the event loop.
        state.setContextError(QStringLiteral("Unable to switch back"));
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->messageView()->text(), QStringLiteral("Unable to switch back"));
        // The pane's top is mapped into the detail column to compare it with the banner's bottom.
        // The banner must take room above the pane and not cover it. QRect's bottom is the last
        // row inside, hence the strict comparison.
        QVERIFY(banner->geometry().bottom() < view.paneView()->mapTo(view.detailColumn(), QPoint(0, 0)).y());
        const QPointer<QWidget> paneView = view.paneView();
        // Closing clears the error in the state, not just the banner, and leaves the pane as the
        // same widget.
        QTest::mouseClick(banner->closeButton(), Qt::LeftButton);
        QCOMPARE(state.contextError(), std::nullopt);
        QVERIFY(!banner->isVisible());
        QCOMPARE(state.mainPane(), pane);
        QCOMPARE(view.paneView(), paneView.data());
    }

    void reselectedPaneIsNew()
    {
        QuickActionStatus status;
        AppState state(status);
        WorkbenchPanes::setPaneFactory(AppState::MainPane::home,
                                       [](QWidget* parent) { return new QWidget(parent); });
        MainView view(state, AppSettings::shared());
        // Guarded, so that it turns null once this first home pane is destroyed.
        const QPointer<QWidget> first = view.paneView();
        QVERIFY(first);

        // A pane without a factory says so, and nothing more.
        state.setMainPane(AppState::MainPane::live);
        QWidget* placeholder = view.paneView();
        QCOMPARE(placeholder->objectName(), QStringLiteral("unavailablePane"));
        // The placeholder's texts are gathered in the order of its children: the pane's title,
        // then the notice, and no third text.
        QStringList texts;
        for (VeltoText* text : placeholder->findChildren<VeltoText*>())
            texts << text->text();
        QCOMPARE(texts, (QStringList{AppState::MainPane(AppState::MainPane::live).title(),
                                     WorkbenchPanes::unavailableText()}));
        // No button either, so the placeholder offers nothing that could not work.
        QVERIFY(placeholder->findChildren<QAbstractButton*>().isEmpty());

        state.setMainPane(AppState::MainPane::home);
        settle();
        // The first pane is gone and home has a new widget: choosing a pane again builds it anew,
        // so a pane cannot keep its state in itself.
        QVERIFY(!first);
        QVERIFY(view.paneView());
        QCOMPARE(view.paneTitle()->text(), AppState::MainPane(AppState::MainPane::home).title());
    }

    void sidebarToggleSurvivesHiding()
    {
        auto controller = makeController();
        controller->show(AppState::MainPane::home);
        MainView* view = controller->mainView();
        QVERIFY(view->sidebarColumn()->isVisible());
        QTest::mouseClick(view->sidebarToggle(), Qt::LeftButton);
        QVERIFY(!view->sidebarColumn()->isVisible());
        controller->hide();
        controller->show(AppState::MainPane::editor);
        // A child of a hidden window counts as invisible too, so this is checked only after the
        // window is shown again. The visible detail column confirms that the sidebar alone is
        // folded.
        QVERIFY(!view->sidebarColumn()->isVisible());
        QVERIFY(view->detailColumn()->isVisible());
        QTest::mouseClick(view->sidebarToggle(), Qt::LeftButton);
        QVERIFY(view->sidebarColumn()->isVisible());
    }

    void sheets_data()
    {
        QTest::addColumn<WorkbenchPanes::Sheet>("sheet");
        QTest::newRow("onboarding") << WorkbenchPanes::Sheet::onboarding;
        QTest::newRow("account sign-in") << WorkbenchPanes::Sheet::accountSignIn;
    }

    // Each sheet follows a flag in the shared state, and the link works both ways: raising the
    // flag opens the sheet, clearing it closes the sheet, and closing the sheet clears the flag.
    void sheets()
    {
        QFETCH(WorkbenchPanes::Sheet, sheet);
        AppState& state = AppState::shared();
        auto flag = [&] {
            return sheet == WorkbenchPanes::Sheet::onboarding ? state.showOnboarding() : state.showAccountSignIn();
        };
        auto raise = [&](bool on) {
            if (sheet == WorkbenchPanes::Sheet::onboarding)
                state.setShowOnboarding(on);
            else
                state.setShowAccountSignIn(on);
        };
        auto controller = makeController();
        controller->show(AppState::MainPane::settings);
        MainView* view = controller->mainView();

        // No view for the sheet in this build: nothing is shown and the flag stays.
        raise(true);
        QVERIFY(!view->sheet(sheet));
        QVERIFY(flag());
        // Lowered first, so that raising it below is a real change and the view looks for the
        // sheet again, now with a factory.
        raise(false);

        WorkbenchPanes::setSheetFactory(sheet, [](QWidget* parent) { return new QWidget(parent); });
        raise(true);
        QPointer<QDialog> dialog = view->sheet(sheet);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // Window modality blocks the workbench window and leaves the program's other windows
        // usable, which is why the parent is checked as well.
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->parentWidget(), controller->window());

        // Closed by the user or the window manager: the flag goes with it.
        dialog->close();
        // The dialog is not deleted within close(), so the guarded pointer is read only after
        // settling.
        settle();
        QVERIFY(!flag());
        QVERIFY(!dialog);

        // Cleared by its owner: the sheet goes.
        raise(true);
        dialog = view->sheet(sheet);
        QVERIFY(dialog);
        raise(false);
        settle();
        QVERIFY(!dialog);
        // The pane behind the sheet is still the one chosen before it opened.
        QCOMPARE(state.mainPane(), AppState::MainPane::settings);
    }

    // ---- Renders of the whole window, light and dark

    void renders()
    {
        MainWindowController::install();
        auto controller = makeController();
        AppState& state = AppState::shared();
        m_screens->pointer = QPointF(2000, 400); // on B, which holds the whole canvas
        controller->show(AppState::MainPane::screen);
        QMainWindow* window = controller->window();
        // 850 is more than A's height of 800 but fits B's 900.
        window->resize(1140, 850);
        MainView* view = controller->mainView();

        struct Scene {
            const char* name;
            std::function<void()> arrange;
        };
        // The scenes build on one another: the error raised in the third is cleared in the fourth.
        // The fourth clicks the toggle only while the sidebar is visible, as a click on a folded
        // one would open it.
        const QList<Scene> scenes = {
            {"screen", [&] { state.setMainPane(AppState::MainPane::screen); }},
            {"documents", [&] { state.setMainPane(AppState::MainPane::documents); }},
            {"placeholder-context-error",
             [&] {
                 state.setMainPane(AppState::MainPane::ai);
                 state.setContextError(VeltoActions::handBackFailedMessage());
             }},
            {"sidebar-collapsed",
             [&] {
                 state.setContextError(std::nullopt);
                 state.setMainPane(AppState::MainPane::documents);
                 if (view->sidebarColumn()->isVisible())
                     QTest::mouseClick(view->sidebarToggle(), Qt::LeftButton);
             }},
        };
        for (const Scene& scene : scenes) {
            scene.arrange();
            QList<int> canvasLightness;
            for (const VeltoTheme::Appearance appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
                // Forced on this window, so the result does not depend on the appearance of the
                // machine running the test.
                VeltoTheme::setForcedAppearance(window, appearance);
                settle();
                const QImage image = window->grab().toImage();
                // The grabbed image is in device pixels; divided by its ratio it must match the
                // size asked for above, so the window was not clamped.
                QCOMPARE(image.size() / image.devicePixelRatio(), QSize(1140, 850));
                const bool dark = appearance == VeltoTheme::Appearance::Dark;
                QVERIFY(image.save(TestFiles::artifactPath(
                    QStringLiteral("workbench-%1-%2.png").arg(QLatin1String(scene.name), dark ? "dark" : "light"))));
                // A point 4 pixels in from the detail column's lower right corner, in window
                // coordinates.
                const QPoint inDetail = view->detailColumn()->mapTo(window, QPoint(view->detailColumn()->width() - 4,
                                                                                   view->detailColumn()->height() - 4));
                canvasLightness << QColor::fromRgb(image.pixel(inDetail)).lightness();
            }
            // The detail column's canvas follows the appearance.
            QVERIFY2(canvasLightness[0] > canvasLightness[1] + 60, scene.name);
        }
        // The last scene folded the sidebar, so the detail column must now start at the window's
        // left edge.
        QVERIFY(!view->sidebarColumn()->isVisible());
        QCOMPARE(view->detailColumn()->mapTo(window, QPoint(0, 0)).x(), 0);
        // Hands the appearance back, so that nothing stays forced after the test.
        VeltoTheme::setForcedAppearance(window, std::nullopt);
    }

    // ---- The first arrangement that fits

    void firstFit_data()
    {
        // The arrangements are 500, 300 and 100 wide, and the first that fits is shown. 499 misses
        // the widest by one and gets the 300; 40 is too narrow for all three and gets the last.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("shown");
        QTest::newRow("room for the widest") << 600 << 0;
        QTest::newRow("exactly the widest") << 500 << 0;
        QTest::newRow("the middle one") << 499 << 1;
        QTest::newRow("the narrowest") << 150 << 2;
        QTest::newRow("nothing fits: the last") << 40 << 2;
    }

    void firstFit()
    {
        QFETCH(int, width);
        QFETCH(int, shown);
        FirstFitLayout fit;
        QList<QWidget*> arrangements;
        QList<QWidget*> contents;
        for (const int ideal : {500, 300, 100}) {
            auto* arrangement = new QWidget;
            auto* row = new QHBoxLayout(arrangement);
            row->setContentsMargins(0, 0, 0, 0);
            auto* content = new QWidget(arrangement);
            // The heights come out as 100, 300 and 500, so a height tells which arrangement it was
            // taken from.
            content->setFixedSize(ideal, 600 - ideal); // narrower arrangements are taller
            row->addWidget(content);
            fit.addArrangement(arrangement);
            arrangements << arrangement;
            contents << content;
        }
        // 50 is lower than any arrangement, so only the width can decide which one is shown.
        fit.resize(width, 50);
        fit.show();
        QCOMPARE(fit.current(), arrangements[shown]);
        for (int i = 0; i < arrangements.size(); ++i)
            QCOMPARE(arrangements[i]->isVisible(), i == shown);
        // The height belongs to the arrangement chosen for that width: 100 at 600, 300 at 499, 500
        // at 40.
        QCOMPARE(fit.heightForWidth(width), 600 - contents[shown]->width());
        // The hints do not depend on the current choice: the preferred width is that of the widest
        // arrangement, the minimum that of the narrowest.
        QCOMPARE(fit.sizeHint().width(), 500);
        QCOMPARE(fit.minimumSizeHint().width(), 100);

        // The widest arrangement's content narrows while it is hidden: it is chosen again.
        contents[0]->setFixedSize(30, 520);
        // The change reaches the layout through posted events. At 30 wide the first arrangement
        // fits even the 40 of the last row, so it must win in every case.
        settle();
        QCOMPARE(fit.current(), arrangements[0]);
    }
};

// The tests use one application for the whole run, and the exit code is the one QTest returns.
int main(int argc, char** argv)
{
    // Three screens: A the primary, B taller and right of it, C smaller than the window's minimum.
    QTemporaryDir folder;
    // Must come before the QApplication, which loads the platform plugin and its screens when it
    // is constructed. The y values here are Qt's, running down, so all three screens share a top
    // edge. If the set-up fails, the tests do not run at all.
    if (!TestSupport::useOffscreenScreens(
            folder, R"({"screens":[{"name":"A","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
                        {"name":"B","x":1280,"y":0,"width":1440,"height":900,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
                        {"name":"C","x":2720,"y":0,"width":800,"height":500,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})"))
        return 1;
    QApplication app(argc, argv);
    tst_Workbench test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Workbench.moc"
