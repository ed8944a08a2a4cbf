// The clipboard panel on a real X server with openbox, the real clipboard, synthetic keys and
// accessibility: the clipboard hotkey opens it at the pointer with the keyboard, typing filters,
// Return pastes into mousepad, a keystroke held back while the focus moves types nothing
// anywhere, a click elsewhere closes an unpinned panel, and the quick actions open and close it.

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Clipboard/ClipboardHistoryStore.h"
#include "Capture/Selection/WriteBackSession.h"
#include "Hotkey/HotkeyCenter.h"
#include "Hotkey/HotkeyRegistration.h"
#include "Platform/InputMonitor.h"
#include "Platform/Linux/LinuxGlobalHotkeys.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Services.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/CapsuleQuickPanel.h"
#include "UI/Clipboard/ClipboardHistoryController.h"
#include "UI/Clipboard/ClipboardHistoryUIState.h"
#include "UI/Clipboard/ClipboardHistoryView.h"
#include "UI/Clipboard/ClipboardVisibleItems.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/Workbench/VeltoActions.h"

#include "support/DesktopApps.h"
#include "support/DesktopWindows.h"
#include "support/PreferencesSandbox.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

namespace {

// Blocks until the xdotool process has ended and returns true only for exit code 0.
// QProcess::execute gives a negative value when the program cannot be started or crashes, so a
// machine without xdotool fails the calling QVERIFY. This process runs no event loop meanwhile, so
// callers poll with QTRY_ macros for the effect.
bool xdotool(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

ClipboardHistoryController& controller()
{
    return ClipboardHistoryController::shared();
}

} // namespace

class TestClipboardPanelX11 : public QObject {
    Q_OBJECT

    TestSupport::DesktopApps m_apps;
    // Created in initTestCase and kept for the whole run, because the test functions press the
    // hotkeys registered through it.
    std::unique_ptr<HotkeyCenter> m_center;
    QProcess* m_editor = nullptr;
    // Set again by each editorInFront() call and empty if that call failed. The tests dereference
    // it, so a QVERIFY(editorInFront()) has to come first.
    std::optional<Platform::RunningApplication> m_editorApp;
    QString m_editorWindow;

    bool editorInFront()
    {
        m_editorApp = m_apps.bringForward(m_editor, &m_editorWindow);
        return m_editorApp.has_value();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The reset comes before AppSettings::shared() is read below, so the hotkeys are built
        // from the sandboxed preferences.
        PreferencesSandbox::reset();
        QVERIFY(m_apps.install());
        ClipboardHistoryController::installEntryPoints();
        m_center = std::make_unique<HotkeyCenter>(std::make_shared<Platform::LinuxGlobalHotkeys>());
        installHotkeys(*m_center, HotkeyPreferences::fromSettings(AppSettings::shared()), HotkeyActions::shared());
        // A reported issue stops the run here: Qt Test skips the test functions when initTestCase
        // fails, and they depend on ctrl+alt+v.
        QCOMPARE(m_center->registrationIssues(), QStringList());

        ClipboardHistoryStore& store = ClipboardHistoryStore::shared();
        // Loading has to finish before anything is recorded, so that the three entries are added
        // to a settled history.
        store.waitForLoad();
        // Only the second text contains "pasted", which gives the search exactly one hit. It is
        // not the last one recorded either, so simply pasting the newest entry would put the wrong
        // text into the editor.
        for (const char* text : {"An older line", "Pasted back from the panel", "Something else entirely"})
            store.recordText(QString::fromUtf8(text), std::nullopt, std::nullopt, ClipboardCategory::clipboardID);

        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/clipboard-XXXXXX.txt"));
        // Without this the file would be deleted when the local object goes out of scope at the
        // end of this method, while mousepad still has it open.
        file.setAutoRemove(false);
        QVERIFY(file.open());
        file.close();
        m_editor = m_apps.start(QStringLiteral("mousepad"), {QStringLiteral("--disable-server"), file.fileName()});
        QVERIFY(editorInFront());
        QVERIFY(TestSupport::DesktopApps::focusedInputShowing(*m_editorApp, QString()));
    }

    void cleanupTestCase()
    {
        controller().hide();
        m_center->unregisterAll();
        m_apps.programs.stopAll();
    }

    void hotkeyOpensAtThePointerWithTheKeyboard()
    {
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300")}));
        // The panel is placed relative to the pointer, so the hotkey must wait until this process
        // sees the new position too.
        QTRY_COMPARE(QCursor::pos(), QPoint(400, 300));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+v")}));
        QTRY_VERIFY(controller().isVisible());
        VeltoFocusablePanel* panel = controller().panel();
        // The position check below builds on this size: 35 % of 404 is 141.4 and 28 % of 612 is
        // 171.36, so a pointer at (400, 300) puts the top left corner near (259, 129), give or
        // take a pixel for rounding.
        QCOMPARE(panel->size(), QSize(404, 612));
        // The pointer 35 % from the left and 28 % from the top (the screen has no panels here).
        QVERIFY2(qAbs(panel->x() - (400 - 141)) <= 1 && qAbs(panel->y() - (300 - 171)) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(panel->x()).arg(panel->y())));
        // A visible panel need not have the keyboard yet. Typing before it is active could send
        // the letters to the editor instead.
        QTRY_VERIFY(panel->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), controller().view()->searchField());
        QCOMPARE(controller().previousApp()->processIdentifier, m_editorApp->processIdentifier);

        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("pasted")}));
        QTRY_COMPARE(controller().ui().searchQuery(), QStringLiteral("pasted"));
        // The query changes before the filtered list is sure to have caught up, so the count is
        // read only after this wait.
        controller().visibleItems().waitForCurrent();
        QCOMPARE(controller().visibleItems().items().size(), 1);

        // The hotkey again closes it.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+v")}));
        QTRY_VERIFY(!controller().isVisible());
    }

    void returnPastesIntoTheEditor()
    {
        QVERIFY(editorInFront());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+v")}));
        QTRY_VERIFY(controller().isVisible());
        QTRY_VERIFY(controller().panel()->isActiveWindow());
        // The query typed in the previous test outlives the closing of the panel. This test
        // therefore depends on running after it: the list is still narrowed to the one entry that
        // Return pastes.
        QCOMPARE(controller().ui().searchQuery(), QStringLiteral("pasted"));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QTRY_VERIFY(!controller().isVisible());
        const auto session =
            TestSupport::DesktopApps::focusedInputShowing(*m_editorApp, QStringLiteral("Pasted back from the panel"));
        QVERIFY(session);
        // Comparing the whole value also shows that none of the search letters or hotkey presses
        // ended up in the editor.
        QCOMPARE(session->originalValue(), QStringLiteral("Pasted back from the panel"));
        QCOMPARE(m_apps.board->string().value_or(QString()), QStringLiteral("Pasted back from the panel"));
    }

    void aHeldKeystrokeTypesNothingOnceTheFocusMoved()
    {
        // With a manual clock the delay between closing the panel and sending the keystroke ends
        // only when advance() is called, which leaves room to move the focus in between.
        auto clock = std::make_shared<ManualUiClock>();
        controller().setClock(clock);
        QProcess* xterm = m_apps.start(QStringLiteral("xterm"), {});
        const QString xtermWindow = TestSupport::windowOfProcess(xterm->processId());
        QVERIFY(!xtermWindow.isEmpty());
        QVERIFY(editorInFront());
        controller().show();
        QTRY_VERIFY(controller().panel()->isActiveWindow());

        // Counts key-down events with key code 9 seen by the monitor. It is started and connected
        // before Return is pressed, so a keystroke sent too early would be counted as well.
        int pastes = 0;
        auto monitor = Platform::Services::shared<Platform::InputMonitor>();
        QVERIFY(monitor->start());
        connect(monitor.get(), &Platform::InputMonitor::inputObserved, this, [&](const Platform::InputEvent& event) {
            if (event.kind == Platform::InputEvent::Kind::keyDown && event.keyCode == 9u)
                ++pastes;
        });
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QTRY_VERIFY(!controller().isVisible());
        // The editor came forward; before the keystroke, the user moves to the terminal.
        QTRY_COMPARE(m_apps.workspace->frontmostApplication()->processIdentifier, m_editorApp->processIdentifier);
        QVERIFY(TestSupport::activateWindow(xtermWindow));
        // The terminal must be reported as frontmost before the clock moves, or the delay could
        // end while the editor still counts as the target.
        QTRY_COMPARE(m_apps.workspace->frontmostApplication()->processIdentifier, xterm->processId());
        clock->advance(ClipboardHistoryController::pasteDelayMs);
        // Real time has to pass for a key event to travel through the X server to the monitor. A
        // zero read straight after advance() would prove nothing.
        QTest::qWait(300);
        QCOMPARE(pastes, 0);
        // The controller is shared by the test functions, so a manual clock left in place would
        // stall the delays of later ones.
        controller().setClock(UiClock::system());
        // The lambda holds a reference to the local counter, so the connection must not outlive
        // this function.
        monitor->disconnect(this);
        QVERIFY(editorInFront());
        QCOMPARE(TestSupport::DesktopApps::focusedInputShowing(*m_editorApp, QStringLiteral("Pasted back from the panel"))
                     ->originalValue(),
                 QStringLiteral("Pasted back from the panel"));
    }

    void aClickElsewhereClosesOnlyAnUnpinnedPanel()
    {
        QVERIFY(editorInFront());
        // The panel follows the pointer. With the offsets checked in the hotkey test its corner
        // lands near (559, 229), which leaves (60, 120) outside it.
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("400")}));
        controller().show();
        QVERIFY(QTest::qWaitForWindowExposed(controller().panel()));
        // Into the editor, well away from the panel.
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("60"), QStringLiteral("120"), QStringLiteral("click"),
                         QStringLiteral("1")}));
        QTRY_VERIFY(!controller().isVisible());

        controller().ui().setPinned(true);
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("400")}));
        controller().show();
        QVERIFY(QTest::qWaitForWindowExposed(controller().panel()));
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("60"), QStringLiteral("120"), QStringLiteral("click"),
                         QStringLiteral("1")}));
        // A panel that stays open gives no change to poll for, so a fixed wait gives it time to
        // close wrongly before the check.
        QTest::qWait(500);
        QVERIFY(controller().isVisible());
        // Pinning is shared state, and the next test starts by toggling: a panel left open would
        // be closed by its first call.
        controller().ui().setPinned(false);
        controller().hide();
    }

    void quickActionsOpenAndClose()
    {
        VeltoActions::clipboard();
        QTRY_VERIFY(controller().isVisible());
        // The same action toggles the panel. Opening is polled for, but closing must be complete
        // when the call returns.
        VeltoActions::clipboard();
        QVERIFY(!controller().isVisible());

        CapsuleQuickPanel quick(CapsuleController::shared(), AppState::shared(), AppSettings::shared());
        // value() yields a null pointer when there are fewer than four tiles, which the next line
        // turns into a failure instead of a crash. Reordering the tiles means changing this index.
        VeltoButton* tile = quick.tiles().value(3);
        QVERIFY(tile);
        tile->click();
        QTRY_VERIFY(controller().isVisible());
        tile->click();
        QVERIFY(!controller().isVisible());
    }
};

QTEST_MAIN(TestClipboardPanelX11)
#include "tst_ClipboardPanelX11.moc"
