// The workbench window on a real X server with openbox: it maps active with its menu, Ctrl+W
// hides it, its size survives the controller, minimising hands over to the capsule, and the
// quick actions of its panes give the front back to an xterm before they run.

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Capsule/TargetMonitor.h"
#include "App/RunSeams.h"
#include "Capture/LastActiveAppTracker.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Documents/DocumentsPane.h"
#include "UI/Shell/MainMenuController.h"
#include "UI/Workbench/MainView.h"
#include "UI/Workbench/MainWindowController.h"
#include "UI/Workbench/VeltoActions.h"

#include "support/DesktopWindows.h"
#include "support/PreferencesSandbox.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTest>

namespace {

// Put in as seams().capsule for the whole run, so syncs only ever grows. A test therefore notes
// the count before an action and waits for a larger one, rather than for a fixed number.
class CountingCapsule final : public CapsulePresenter {
public:
    void sync() override { ++syncs; }
    void syncSize() override {}
    int syncs = 0;
};

// The page runs the quick actions start, noted by name.
class RecordingWorkflows final : public PageWorkflows {
public:
    // Holds the names in call order. It is compared as a whole list, so an extra, missing or
    // reordered call fails just as a wrong one does.
    QStringList calls;
    QCoro::Task<> translatePage(RunHandle run, std::optional<CaptureKind>, RequestContext) override
    {
        // Nothing is awaited in the body, so the name is noted and the run has begun and finished
        // before control goes back to the caller.
        calls << QStringLiteral("translatePage");
        run.begin();
        run.finish();
        co_return;
    }
    QCoro::Task<> summarizePage(RunHandle run, RequestContext) override
    {
        calls << QStringLiteral("summarizePage");
        run.begin();
        run.finish();
        co_return;
    }
    QCoro::Task<> smartTranslate(RunHandle, RequestContext) override
    {
        calls << QStringLiteral("smartTranslate");
        co_return;
    }
    QCoro::Task<> injectBilingual(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> restorePage(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> retranslate(RunHandle, RequestContext) override { co_return; }
};

// Gives the X window id in decimal, a form xdotool takes as its window argument. winId() creates
// the native window if there is none yet.
QString windowId(const QWidget* window)
{
    return QString::number(window->winId());
}

} // namespace

class tst_WorkbenchX11 : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::LinuxWorkspace> m_workspace;
    std::shared_ptr<CountingCapsule> m_capsule;
    std::shared_ptr<RecordingWorkflows> m_workflows;
    // Declared before m_controller, so it is destroyed after it. The controller's menu bar source
    // reads this pointer.
    std::unique_ptr<MainMenuController> m_menu;
    std::unique_ptr<MainWindowController> m_controller;
    QProcess m_terminal;
    QString m_terminalWindow;
    // Kept apart from the page runs in m_workflows, so a button can be checked for what it started
    // on one side and for starting nothing on the other.
    QStringList m_features;

    // Asks the workspace rather than Qt which process is in front. With no front application it
    // returns the id of a default RunningApplication, so a caller that polls simply tries again.
    qint64 frontPid() const
    {
        return m_workspace->frontmostApplication().value_or(Platform::RunningApplication{}).processIdentifier;
    }

    // A fresh controller as the application's workbench, with the main menu.
    void newController()
    {
        // The new controller is built before the assignment destroys the old one, so a window
        // pointer taken from the previous controller must not be used after this call.
        m_controller = std::make_unique<MainWindowController>(AppState::shared(), AppSettings::shared());
        // The menu is looked up at each call through this, so m_menu must exist by the time the
        // controller asks for it; initTestCase creates it first.
        m_controller->setMenuBarSource([this] { return m_menu->menuBar(); });
        // The deleter does nothing because m_controller owns the object. The seam is only valid
        // while that controller lives, which is why the two are replaced together.
        AppState::shared().seams().workbench
            = std::shared_ptr<WorkbenchPresenter>(m_controller.get(), [](WorkbenchPresenter*) {});
    }

    // Shows the window on `pane` and waits until openbox made it the active window.
    bool showActive(AppState::MainPane pane)
    {
        m_controller->show(pane);
        QMainWindow* window = m_controller->window();
        // Qt's own view of activation comes first. The wait below then asks the workspace, which
        // may learn of the change at a different moment and is what the hand-over checks compare
        // against.
        if (!window || !QTest::qWaitForWindowActive(window, 10000))
            return false;
        return QTest::qWaitFor([&] { return frontPid() == QCoreApplication::applicationPid(); }, 5000);
    }

    // This is an action as well as a check: it activates the xterm's window and reports whether
    // that worked.
    bool terminalInFront() { return TestSupport::activateWindow(m_terminalWindow); }

private Q_SLOTS:
    void initTestCase()
    {
        PreferencesSandbox::reset();
        // The same object is kept here and installed as the service, so frontPid() asks the
        // workspace that the application code gets.
        m_workspace = std::make_shared<Platform::LinuxWorkspace>();
        QVERIFY(m_workspace->isAvailable());
        Platform::Services::install<Platform::Workspace>(m_workspace);
        Platform::Services::install<Platform::Screens>(std::make_shared<Platform::LinuxScreens>());
        LastActiveAppTracker::shared().start();

        m_capsule = std::make_shared<CountingCapsule>();
        m_workflows = std::make_shared<RecordingWorkflows>();
        AppState::shared().seams().capsule = m_capsule;
        AppState::shared().seams().pages = m_workflows;
        // These handlers only note their names. They capture this, so they must not be called once
        // the test object is gone.
        VeltoActions::features().showSelectionToolbar = [this] { m_features << QStringLiteral("showSelectionToolbar"); };
        VeltoActions::features().translateSelection = [this] { m_features << QStringLiteral("translateSelection"); };
        MainWindowController::install(); // the panes this build has

        m_menu = std::make_unique<MainMenuController>(nullptr);
        m_menu->install();

        // Another application with a document open, as the user's.
        m_terminal.start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("Minutes.txt"), QStringLiteral("-e"),
                                                   QStringLiteral("sleep"), QStringLiteral("300")});
        // A started process need not have a window yet, so the window is looked up separately by
        // process id. The xterm lives as long as its sleep, 300 seconds, and the tests that need
        // it must fit in that time.
        QVERIFY(m_terminal.waitForStarted(10000));
        m_terminalWindow = TestSupport::windowOfProcess(m_terminal.processId());
        QVERIFY(!m_terminalWindow.isEmpty());
        QVERIFY(terminalInFront());
    }

    void cleanupTestCase()
    {
        // The controller goes before the menu that its menu bar source refers to.
        m_controller.reset();
        m_menu.reset();
        // Qt Test also calls this after a failed initTestCase, when the xterm may never have
        // started; the last test may have ended it too.
        if (m_terminal.state() != QProcess::NotRunning) {
            m_terminal.kill();
            m_terminal.waitForFinished(5000);
        }
        // Drops the capsule, the workflows and the workbench pointer. The controller is already
        // gone, but releasing that pointer only runs the empty deleter.
        AppState::shared().seams() = RunSeams();
        Platform::Services::clear();
    }

    void mapsActiveWithItsMenuAndCtrlWHides()
    {
        newController();
        QVERIFY(showActive(AppState::MainPane::home));
        QMainWindow* window = m_controller->window();
        // The size with nothing saved. Qt Test runs the slots in declaration order, so this has to
        // stay ahead of the test that leaves 1000 by 700 in the settings.
        QCOMPARE(window->size(), QSize(1120, 760));
        QCOMPARE(window->windowTitle(), QStringLiteral("Veltora Pro"));
        // QMainWindow::menuBar() creates an empty bar when none was set, so a non-null result
        // would prove little; the pointers must match.
        QCOMPARE(window->menuBar(), m_menu->menuBar());
        QVERIFY(m_menu->menuBar()->isVisible());
        // The title bar is on screen.
        QVERIFY(window->frameGeometry().top() >= 0);
        QVERIFY(m_controller->isInFront());

        const int syncs = m_capsule->syncs;
        // The key goes through the X server to whichever window has the focus, so the window must
        // be active first. Qt handles it later in its event loop, hence the polling below.
        TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                                        QStringLiteral("ctrl+w")});
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
        QTRY_VERIFY(m_capsule->syncs > syncs);
        QVERIFY(!m_controller->isInFront());
        // The window is kept for the next show.
        QVERIFY(showActive(AppState::MainPane::home));
        // The same pointer shows that Ctrl+W hid the window and did not destroy it.
        QCOMPARE(m_controller->window(), window);
    }

    void sizeSavedByOneControllerComesBackInAnother()
    {
        newController();
        QVERIFY(showActive(AppState::MainPane::home));
        // Resizes from outside the process, as a window manager would. The tool waits for the X
        // window to change, and the next line waits for Qt to hear of it.
        TestSupport::runTool(QStringLiteral("xdotool"),
                             {QStringLiteral("windowsize"), QStringLiteral("--sync"), windowId(m_controller->window()),
                              QStringLiteral("1000"), QStringLiteral("700")});
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->window()->size(), QSize(1000, 700), 5000);
        // Saved after the resize settles, without hiding the window.
        QTest::qWait(MainWindowController::frameSaveDelayMs + 300);

        // Nothing passes directly from the old controller to this one, so a window of 1000 by 700
        // instead of 1120 by 760 must come from what was saved.
        newController();
        QVERIFY(showActive(AppState::MainPane::home));
        QCOMPARE(m_controller->window()->size(), QSize(1000, 700));
    }

    // Another window of ours being active (the capsule's menu, a panel) leaves the workbench
    // behind: only the window itself or a sheet of it counts as in front.
    void inFrontOnlyWhileItsOwnWindowIsActive()
    {
        newController();
        QVERIFY(showActive(AppState::MainPane::home));
        QVERIFY(m_controller->isInFront());

        // Qt::Dialog makes this a window of its own in spite of the parent, and the parent is what
        // ties it to the workbench.
        QWidget sheet(m_controller->window(), Qt::Dialog);
        sheet.resize(300, 200);
        sheet.show();
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet, 5000));
        QVERIFY(m_controller->isInFront());
        sheet.hide();

        // Has no parent, which is the difference from the sheet that the test is about.
        QWidget other;
        other.setWindowTitle(QStringLiteral("another window of ours"));
        other.resize(300, 200);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other, 5000));
        // The application is still active and the workbench still visible, so neither fact can be
        // what makes isInFront() false here.
        QCOMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        QVERIFY(m_controller->window()->isVisible());
        QVERIFY(!m_controller->isInFront());
    }

    void minimisingHandsOverToTheCapsule()
    {
        newController();
        QVERIFY(showActive(AppState::MainPane::home));
        QMainWindow* window = m_controller->window();
        const int syncs = m_capsule->syncs;
        TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QStringLiteral("--sync"), windowId(window)});
        // Qt still reports a minimised window as visible, so isVisible() could not tell this state
        // from the normal one.
        QTRY_VERIFY_WITH_TIMEOUT(window->isMinimized(), 5000);
        QTRY_VERIFY(m_capsule->syncs > syncs);
        QVERIFY(!m_controller->isInFront());

        // Showing restores it, in front again.
        QVERIFY(showActive(AppState::MainPane::home));
        QVERIFY(!window->isMinimized());
        QVERIFY(m_controller->isInFront());
    }

    void documentsButtonsAndTheCapsulesWorkbenchButton()
    {
        newController();
        QVERIFY(terminalInFront());
        // Reads the target now instead of waiting for a timer. With the xterm titled Minutes.txt
        // in front, the kind must come out as document.
        TargetMonitor::shared().tick();
        QCOMPARE(TargetMonitor::shared().kind(), TargetMonitor::Kind::document);

        // One button and the exact lists its press must leave. The name both picks the button and
        // labels a failure; an empty list means nothing of that sort may be noted.
        struct Press {
            const char* button;
            QStringList runs;
            QStringList features;
        };
        const QList<Press> presses = {
            {"visible page", {QStringLiteral("translatePage")}, {}},
            {"selection", {}, {QStringLiteral("showSelectionToolbar"), QStringLiteral("translateSelection")}},
            {"summary", {QStringLiteral("summarizePage")}, {}},
        };
        for (const Press& press : presses) {
            // Without clearing, the third round would find translatePage and summarizePage where
            // only summarizePage is expected.
            m_workflows->calls.clear();
            m_features.clear();
            // Needed in each round, because the press before it hid the window.
            QVERIFY(showActive(AppState::MainPane::documents));
            auto* pane = qobject_cast<DocumentsPane*>(m_controller->mainView()->paneView());
            QVERIFY(pane);
            // QByteArray compares the text, where two plain char pointers would compare addresses.
            // A name other than the first two falls through to the summary button.
            VeltoButton* button = QByteArray(press.button) == "visible page" ? pane->docVisiblePageButton()
                                  : QByteArray(press.button) == "selection" ? pane->docSelectionButton()
                                                                             : pane->docSummaryButton();
            QVERIFY2(button->isEnabled(), press.button);
            // Taken after the window is shown and just before the click, so syncs caused by
            // showing do not count.
            const int syncs = m_capsule->syncs;
            // The click is delivered before this call returns, so the window can be checked as
            // hidden without waiting. Activating the xterm goes through openbox and is polled.
            QTest::mouseClick(button, Qt::LeftButton);
            // The window steps aside at once, the xterm comes forward, and the action runs there.
            QVERIFY2(!m_controller->window()->isVisible(), press.button);
            // The capsule that made way for the window comes back without waiting for an
            // activation change, which X11 need not deliver.
            QTRY_VERIFY2(m_capsule->syncs > syncs, press.button);
            QTRY_COMPARE_WITH_TIMEOUT(frontPid(), m_terminal.processId(), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(m_workflows->calls, press.runs, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(m_features, press.features, 5000);
            QCOMPARE(AppState::shared().contextError(), std::nullopt);
        }

        // The capsule's workbench button brings the window back where the user left it.
        QVERIFY(!m_controller->window()->isVisible());
        // No pane is passed, so finding documents afterwards shows that the pane outlasted the
        // hiding.
        CapsuleActions::defaults().openWorkbench();
        QVERIFY(QTest::qWaitForWindowActive(m_controller->window(), 10000));
        QCOMPARE(AppState::shared().mainPane(), AppState::MainPane::documents);
        QVERIFY(qobject_cast<DocumentsPane*>(m_controller->mainView()->paneView()));
    }

    // Last: it ends the xterm.
    void handBackFromTheWorkbench()
    {
        newController();
        QVERIFY(terminalInFront());
        QVERIFY(showActive(AppState::MainPane::screen));
        int ran = 0;
        // The window hides within the call itself, while the callback is waited for; ran goes from
        // 0 to 1.
        VeltoActions::inContext([&] { ++ran; });
        QVERIFY(!m_controller->window()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(frontPid(), m_terminal.processId(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(ran, 1, 5000);

        // With no other application to go back to, the window returns on its pane and says why.
        m_terminal.kill();
        // The process must be gone before the next hand-over, or there could still be an
        // application to go back to.
        QVERIFY(m_terminal.waitForFinished(5000));
        QVERIFY(showActive(AppState::MainPane::screen));
        // The start looks the same as before: the window hides at once. It comes back only when
        // the hand-over fails.
        VeltoActions::inContext([&] { ++ran; });
        QVERIFY(!m_controller->window()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->window()->isVisible(), 5000);
        // Still 1 from the first hand-over, so the second callback had not run by the time the
        // window was back.
        QCOMPARE(ran, 1);
        QCOMPARE(AppState::shared().mainPane(), AppState::MainPane::screen);
        QCOMPARE(AppState::shared().contextError(), std::optional(VeltoActions::handBackFailedMessage()));
        // The state and the banner are checked separately, since an error could be set without
        // being shown.
        ContextErrorBanner* banner = m_controller->mainView()->contextErrorBanner();
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->messageView()->text(), VeltoActions::handBackFailedMessage());
        QVERIFY(QTest::qWaitForWindowActive(m_controller->window(), 10000));
    }
};

// The application object must exist before any widget. The test is declared after it and so
// destroyed first, along with any window it still holds. The exit code is zero only when no test
// failed.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tst_WorkbenchX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WorkbenchX11.moc"
