// The capsule and the workbench window together in the desktop session (Xvfb, openbox), as the
// user meets them: "Open workbench" from the pet's menu, and the workbench raised from another
// window of ours (the clipboard panel's way), bring the window to the front and the pet gives
// way; a click inside the workbench leaves it hidden, and it comes back with another application.
#include "CapsuleFixture.h"

#include "Capture/LastActiveAppTracker.h"
#include "Platform/Linux/LinuxInputMonitor.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "UI/Workbench/MainWindowController.h"
#include "support/DesktopWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QTest>

using namespace CapsuleTest;

namespace {

bool xdotool(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForStarted(5000))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 15000)
        QTest::qWait(10);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool clickAt(const QPoint& root, int button = 1)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(root.x()), QString::number(root.y()),
                    QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"), QString::number(button),
                    QStringLiteral("sleep"), QStringLiteral("0.1")});
}

} // namespace

class TestCapsuleWorkbenchX11 : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::LinuxWorkspace> m_workspace;
    std::unique_ptr<QuickActionStatus> m_status;
    std::unique_ptr<CapsuleController> m_capsule;
    std::unique_ptr<MainWindowController> m_workbench;
    QProcess m_terminal;
    QString m_terminalWindow;

    bool capsuleShown() const { return m_capsule->panel() && m_capsule->panel()->isVisible(); }

    // The terminal in front, the workbench behind it, the capsule shown over both.
    void terminalInFront()
    {
        QVERIFY(TestSupport::activateWindow(m_terminalWindow));
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);
        QTRY_VERIFY(capsuleShown());
        QVERIFY(QTest::qWaitForWindowExposed(m_capsule->panel()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        resetWorld();
        m_workspace = std::make_shared<Platform::LinuxWorkspace>();
        Platform::Services::install<Platform::Workspace>(m_workspace);
        Platform::Services::install<Platform::Screens>(std::make_shared<Platform::LinuxScreens>());
        Platform::Services::install<Platform::InputMonitor>(std::make_shared<Platform::LinuxInputMonitor>());
        LastActiveAppTracker::shared().start();
        AppSettings::shared().setPetRoaming(false);

        MainWindowController::install();
        m_workbench = std::make_unique<MainWindowController>(AppState::shared(), AppSettings::shared());
        AppState::shared().seams().workbench
            = std::shared_ptr<WorkbenchPresenter>(m_workbench.get(), [](WorkbenchPresenter*) {});
        m_status = std::make_unique<QuickActionStatus>();
        m_capsule = std::make_unique<CapsuleController>(AppSettings::shared(), AppState::shared(), *m_status,
                                                        std::make_shared<ManualUiClock>(),
                                                        CapsuleController::seededRandom(7));
        m_capsule->setActions(CapsuleActions::defaults());

        m_terminal.start(QStringLiteral("xterm"), {QStringLiteral("-geometry"), QStringLiteral("60x10+40+40"),
                                                   QStringLiteral("-e"), QStringLiteral("sleep"), QStringLiteral("300")});
        QVERIFY(m_terminal.waitForStarted(10000));
        m_terminalWindow = TestSupport::windowOfProcess(m_terminal.processId());
        QVERIFY(!m_terminalWindow.isEmpty());
        QVERIFY(TestSupport::activateWindow(m_terminalWindow));
        m_capsule->install();
        settle();
        QTRY_VERIFY(capsuleShown());
    }

    void cleanupTestCase()
    {
        m_capsule.reset();
        AppState::shared().seams() = RunSeams();
        m_workbench.reset();
        if (m_terminal.state() != QProcess::NotRunning) {
            m_terminal.kill();
            m_terminal.waitForFinished(5000);
        }
        Platform::Services::clear();
    }

    void openWorkbenchFromThePetMenuHidesThePet()
    {
        terminalInFront();
        VeltoPetPanel* panel = m_capsule->panel();
        const QPoint pet = panel->mapToGlobal(QPoint(48, panel->height() - 54));
        QVERIFY(clickAt(pet, 3));
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* open = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Open workbench"))
                open = action;
        }
        QVERIFY(open);
        QVERIFY(clickAt(menu->mapToGlobal(menu->actionGeometry(open).center())));

        QMainWindow* window = m_workbench->window();
        QTRY_VERIFY(window && window->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(window, 10000));
        QTRY_VERIFY(m_workbench->isInFront());
        QTRY_VERIFY(!capsuleShown());
        QVERIFY(!m_capsule->petWalking());

        // A click inside the workbench leaves the pet away.
        QVERIFY(clickAt(window->mapToGlobal(QPoint(window->width() / 2, window->height() / 2))));
        QTest::qWait(400);
        QVERIFY(!capsuleShown());

        // Another application in front brings it back.
        terminalInFront();
    }

    // The workbench raised from another of our windows, while the application is already active
    // (the clipboard panel's "Send to AI assistant" and its gear): no application switch follows.
    void workbenchRaisedFromAnotherWindowOfOursHidesThePet()
    {
        terminalInFront();
        m_workbench->hide();
        QWidget other(nullptr, Qt::Tool);
        other.setWindowTitle(QStringLiteral("a panel of ours"));
        other.setGeometry(700, 100, 300, 200);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other, 5000));
        QTRY_VERIFY(capsuleShown());

        m_workbench->show(AppState::MainPane::ai);
        QVERIFY(QTest::qWaitForWindowActive(m_workbench->window(), 10000));
        QTRY_VERIFY(!capsuleShown());
        other.hide();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestCapsuleWorkbenchX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CapsuleWorkbenchX11.moc"
