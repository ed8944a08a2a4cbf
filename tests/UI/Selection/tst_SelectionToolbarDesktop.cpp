// The selection toolbar and the double-copy trigger in the desktop session, over real mousepad and
// xterm windows, with the real input monitor, accessibility, clipboard and a result card whose
// translations come from a chat engine on a loopback server. And pictures of the toolbar.
#include "App/AppSettings.h"
#include "App/QuickActionStatus.h"
#include "Hotkey/HotkeyCenter.h"
#include "Platform/Compositor.h"
#include "Platform/Linux/LinuxAccessibility.h"
#include "Platform/Linux/LinuxGlobalHotkeys.h"
#include "Platform/Linux/LinuxInputMonitor.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/Linux/LinuxSyntheticKeys.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/TranslationCache.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Selection/QuickTriggerMonitor.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "UI/Selection/SelectionToolbarModel.h"
#include "UI/Selection/SelectionToolbarView.h"
#include "Util/Localization.h"
#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/DesktopWindows.h"
#include "support/ElidedTitles.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"
#include "support/ProgramsUnderTest.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace Platform;
using TestSupport::runTool;

namespace {

// The tool's output is dropped, so a key or click that went astray shows only as a timeout in the
// waits that follow each call.
void xdotool(const QStringList& args)
{
    runTool(QStringLiteral("xdotool"), args);
}

// Activates a window and lets the desktop's announcement of the switch arrive, as it does long
// before a user starts selecting.
bool activate(const QString& window)
{
    if (!TestSupport::activateWindow(window))
        return false;
    QTest::qWait(300);
    return true;
}

// The id stays text because it is compared directly with the strings that windowOfProcess returned
// for mousepad and xterm.
QString activeWindow()
{
    return QString::fromLatin1(runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}));
}

// Clicks `count` times at a point of Qt's global space.
void clickAt(const QPoint& at, int count)
{
    // The click command below carries no coordinates and lands wherever the pointer stands, so the
    // move has to come first.
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    // 80 ms between the presses keeps them one multi-click: a count of 2 selects a word, a count
    // of 1 is a plain press on a button.
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
             QStringLiteral("80"), QStringLiteral("1")});
}

} // namespace

// Drives one shared setup through a chain of desktop scenarios. initTestCase wires the toolbar,
// the card and the double-copy trigger to real platform services and starts the two programs; the
// tests then inject keys and clicks with xdotool and wait for the controllers to react. Qt Test
// runs the slots in the order they are declared, and state carries over: the Escape test, for
// instance, needs the card that the double-click test left open. Tests that need a clean start
// call resetSurfaces first.
class TestSelectionToolbarDesktop : public QObject {
    Q_OBJECT

    std::shared_ptr<LinuxWorkspace> m_workspace;
    std::unique_ptr<LoopbackHttpServer> m_server;
    // The card and the toolbar hold this as a raw pointer, so it is declared before them and
    // outlives both.
    std::unique_ptr<QuickActionStatus> m_status;
    std::unique_ptr<SelectionCardController> m_card;
    // Built on a reference to the card and then handed to it as its presenter; kept here so that
    // cardShown can ask whether it is on screen.
    std::shared_ptr<SelectionCardPanel> m_cardPanel;
    std::unique_ptr<SelectionToolbarController> m_toolbar;
    std::unique_ptr<QuickTriggerMonitor> m_trigger;
    // Stays null until the hotkey test creates it, so no earlier test runs with the global key
    // registered.
    std::unique_ptr<HotkeyCenter> m_hotkeys;
    // Counts key arrivals apart from their effect, so a key that never came can be told from a
    // toolbar that did not react.
    int m_hotkeyPresses = 0;
    // Starts mousepad, xterm and xclip; the QProcess pointers below come from it, and stopAll ends
    // the programs.
    TestSupport::ProgramsUnderTest m_programs;
    QTemporaryDir m_dir;
    QProcess* m_mousepad = nullptr;
    QString m_mousepadWindow;
    QProcess* m_xterm = nullptr;
    QString m_xtermWindow;
    // Counts every firing of the trigger, including those after which no card opens.
    int m_doubleCopies = 0;

    // Valid only between initTestCase and cleanupTestCase, since the controller is dereferenced
    // without a check.
    SelectionToolbarController& toolbar() { return *m_toolbar; }

    bool cardShown() const { return m_cardPanel->isVisible(); }

    void resetSurfaces()
    {
        // Both are hidden whatever state the previous test left them in; the wait lets the
        // toolbar's window really go before the next step.
        m_toolbar->hide();
        m_card->hide();
        QTRY_VERIFY(!toolbar().isVisible());
    }

    // mousepad in front, with the word "mousepad" selected through the keyboard; the word's box
    // in Qt's space.
    QRect selectWordInMousepad()
    {
        // QVERIFY returns without a value and cannot stand in a function that returns a QRect, so
        // failure is reported as an empty rectangle and each caller checks for that.
        if (!activate(m_mousepadWindow))
            return {};
        // The key counts fit the first line of note.txt, "Hello mousepad world": from the start of
        // the text, six steps right pass "Hello " and put the caret at column 6, and eight shifted
        // steps select columns 6 to 14, "mousepad". A change to the file's text must change these
        // counts too.
        QStringList keys{QStringLiteral("key"), QStringLiteral("ctrl+Home")};
        for (int i = 0; i < 6; ++i)
            keys << QStringLiteral("Right");
        for (int i = 0; i < 8; ++i)
            keys << QStringLiteral("shift+Right");
        xdotool(keys);
        // Asked once, after the window has been activated, so that the captures below read from
        // mousepad.
        std::optional<RunningApplication> app = m_workspace->frontmostApplication();
        std::optional<SelectionSnapshot> snapshot;
        QElapsedTimer timer;
        timer.start();
        // The injected keys take effect some time after xdotool returns, so the selection is
        // captured again every 100 ms until both the expected text and its box are there, for at
        // most ten seconds.
        while (timer.elapsed() < 10000) {
            snapshot = TestSupport::awaitTask(SelectionSnapshot::capture(*app));
            if (snapshot && snapshot->text == QLatin1String("mousepad") && snapshot->bounds)
                break;
            QTest::qWait(100);
        }
        if (!snapshot || !snapshot->bounds)
            return {};
        // The snapshot measures y upwards while Qt's y grows downwards; the primary screen's
        // geometry is the reference for the flip. The result can then be compared with widget
        // geometry and used as a click position.
        return ScreenGeometry::fromYUp(*snapshot->bounds, ScreenGeometry::primaryGeometry()).toRect();
    }

private Q_SLOTS:
    void initTestCase()
    {
        Localization::setCurrentLanguage(QStringLiteral("en"));
        // Preferences are reset and the cache emptied before anything reads them, so that neither
        // old settings nor a stored translation can decide a result.
        PreferencesSandbox::reset();
        TranslationCache::shared().clear();
        m_workspace = std::make_shared<LinuxWorkspace>();
        // The services go in before the controllers are built and installed, and before the first
        // require call below.
        Services::install<Workspace>(m_workspace);
        Services::install<Pasteboard>(std::make_shared<LinuxPasteboard>());
        Services::install<SyntheticKeys>(std::make_shared<LinuxSyntheticKeys>());
        Services::install<Accessibility>(std::make_shared<LinuxAccessibility>());
        Services::install<PrivacyAccess>(std::make_shared<LinuxPrivacyAccess>());
        Services::install<Screens>(std::make_shared<LinuxScreens>());
        Services::install<InputMonitor>(std::make_shared<LinuxInputMonitor>());
        Services::install<Compositor>(std::make_shared<LinuxCompositor>());
        Services::require<Accessibility>().followFocus();
        // Without accessibility no selection could be read. A failure here ends the setup, and Qt
        // Test then runs none of the tests.
        QVERIFY(Services::require<PrivacyAccess>().isAccessibilityTrusted(false));

        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listen());
        // The engine answers with the text in capitals, so "MOUSEPAD" on a card shows that
        // "mousepad" went to the server and came back.
        m_server->setHandler([](const LoopbackServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return text.toUpper(); });
        });
        AppSettings& settings = AppSettings::shared();
        settings.setEngineMode(EngineMode::customBYOK);
        // The address is read from the server after listen has succeeded, which is why the server
        // comes before the settings.
        settings.setOpenAIBaseURL(m_server->url(QStringLiteral("/v1")).toString());
        settings.setOpenAIKey(QStringLiteral("sk-test"));
        settings.setSourceLanguageCode(QStringLiteral("en"));
        settings.setTargetLanguageCode(QStringLiteral("de"));
        settings.setAutoDictionaryMode(false);
        settings.setMultiEngineCompareEnabled(false);
        // With no custom actions the toolbar holds just its built-in buttons, and the tests count
        // on that: six for a writable selection, four for a read-only one.
        settings.setCustomSelectionActions({});

        m_status = std::make_unique<QuickActionStatus>();
        m_card = std::make_unique<SelectionCardController>();
        // The panel needs the card to exist, and the card needs the panel as presenter, so they
        // are joined in two steps.
        m_cardPanel = std::make_shared<SelectionCardPanel>(*m_card);
        m_card->setPresenter(m_cardPanel);
        m_card->setStatus(m_status.get());
        m_toolbar = std::make_unique<SelectionToolbarController>();
        m_toolbar->setCard(m_card.get());
        m_toolbar->setStatus(m_status.get());
        SelectionCardController::EntrySurroundings surroundings;
        // Gives the card a way to put the toolbar away without knowing its controller; m_toolbar
        // is looked up when the call comes, not now.
        surroundings.hideSelectionToolbar = [this] { m_toolbar->hide(); };
        m_card->setEntrySurroundings(surroundings);
        m_trigger = std::make_unique<QuickTriggerMonitor>();
        // The card gets the clipboard's change count noted at the first press, a mark against
        // which it can tell whether the copies changed anything. The terminal test relies on this
        // to see no card open over old contents.
        m_trigger->setOnDoubleCopy([this] {
            ++m_doubleCopies;
            m_card->translateFromDoubleCopy(m_trigger->changeCountAtFirstPress());
        });
        // Installed last, when the card, the status and the callbacks are all in place, so the
        // first input event already finds complete wiring.
        m_toolbar->install();
        m_trigger->install();
        QCOMPARE(m_toolbar->monitorCount(), 2);
        QVERIFY(m_trigger->isInstalled());

        QFile file(m_dir.filePath(QStringLiteral("note.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Hello mousepad world\nsecond line\n");
        file.close();
        // With the server disabled mousepad does not pass the file to an instance that is already
        // running, so the window belongs to the process started here and can be found by its id.
        m_mousepad = m_programs.start(QStringLiteral("mousepad"), {QStringLiteral("--disable-server"), file.fileName()});
        m_mousepadWindow = TestSupport::windowOfProcess(m_mousepad->processId());
        QVERIFY(!m_mousepadWindow.isEmpty());
        // A shell that ignores Ctrl+C, so the double copy in the terminal leaves it running.
        m_xterm = m_programs.start(QStringLiteral("xterm"),
                                   {QStringLiteral("-geometry"), QStringLiteral("60x6+600+400"), QStringLiteral("-e"),
                                    QStringLiteral("sh"), QStringLiteral("-c"),
                                    QStringLiteral("trap '' INT; echo terminal line here; while :; do sleep 1; done")});
        m_xtermWindow = TestSupport::windowOfProcess(m_xterm->processId());
        QVERIFY(!m_xtermWindow.isEmpty());
    }

    void cleanupTestCase()
    {
        // Callers go before what they call: the hotkey's callback uses the toolbar, the trigger's
        // callback uses the card, and the toolbar holds a raw pointer to the card. The services
        // are cleared last. Resetting m_hotkeys does nothing if the hotkey test never ran.
        m_hotkeys.reset();
        m_trigger.reset();
        m_toolbar.reset();
        m_card.reset();
        m_cardPanel.reset();
        m_programs.stopAll();
        Services::clear();
    }

    // The desktop's raw events carry no click count: the monitor counts the presses itself, and
    // reports the left button's releases with the count of their press.
    void theMonitorCountsClicks()
    {
        QVERIFY(activate(m_mousepadWindow));
        QList<InputEvent> events;
        // The listener writes into a local list, so it is disconnected again as soon as the
        // expected events are in. Key events are left out, as only clicks are compared.
        const QMetaObject::Connection seen = connect(&Services::require<InputMonitor>(), &InputMonitor::inputObserved,
                                                     this, [&events](const InputEvent& event) {
                                                         if (!event.isKey())
                                                             events.append(event);
                                                     });
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_mousepadWindow, QStringLiteral("200"),
                 QStringLiteral("150"), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                 QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
        // Two clicks give four events, a press and a release each.
        QTRY_COMPARE(events.size(), 4);
        disconnect(seen);
        QList<std::pair<InputEvent::Kind, int>> got;
        for (const InputEvent& event : std::as_const(events))
            got.append({event.kind, event.clickCount});
        const QList<std::pair<InputEvent::Kind, int>> expected{{InputEvent::Kind::leftMouseDown, 1},
                                                                {InputEvent::Kind::leftMouseUp, 1},
                                                                {InputEvent::Kind::leftMouseDown, 2},
                                                                {InputEvent::Kind::leftMouseUp, 2}};
        QVERIFY(got == expected);
        // A press far from the last one, or long after it, starts again at one.
        events.clear();
        // The pointer is not moved before the next click, so it is the pause alone that makes the
        // count start again.
        QTest::qWait(600);
        const QMetaObject::Connection again = connect(&Services::require<InputMonitor>(), &InputMonitor::inputObserved,
                                                      this, [&events](const InputEvent& event) {
                                                          if (!event.isKey())
                                                              events.append(event);
                                                      });
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QTRY_COMPARE(events.size(), 2);
        disconnect(again);
        QCOMPARE(events.at(0).clickCount, 1);
        // The clicks on mousepad's text may have brought the toolbar up; it must not reach into
        // the next test.
        resetSurfaces();
    }

    void doubleClickedWordShowsTheToolbarUnderIt()
    {
        // This selection only serves to learn where the word lies on screen. Ctrl+End then drops
        // it, so that the toolbar seen later comes from the double click.
        const QRect word = selectWordInMousepad();
        QVERIFY(!word.isEmpty());
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+End")});
        QTRY_VERIFY(!toolbar().isVisible());
        clickAt(word.center(), 2);

        QTRY_VERIFY_WITH_TIMEOUT(toolbar().isVisible(), 5000);
        QCOMPARE(toolbar().snapshot()->text, QStringLiteral("mousepad"));
        QVERIFY(toolbar().snapshot()->canWrite);
        QCOMPARE(toolbar().view()->actionButtons().size(), 6);
        // Showing the toolbar must not take the keyboard from the program whose text is selected.
        QCOMPARE(activeWindow(), m_mousepadWindow);
        // QRect::bottom is the last row inside the rectangle, hence the 1 added below. A word with
        // top 100 and height 20 has its bottom at 119, so the bar is expected at 119 + 1 + 10 =
        // 130, and anything from 128 to 132 passes.
        const QRect bar = toolbar().panel()->geometry();
        // Below the word, 10 points apart, centred on it.
        QVERIFY2(qAbs(bar.top() - (word.bottom() + 1 + 10)) <= 2,
                 qPrintable(QStringLiteral("toolbar %1,%2 %3x%4, word %5,%6 %7x%8, snapshot bounds %9")
                                .arg(bar.x()).arg(bar.y()).arg(bar.width()).arg(bar.height())
                                .arg(word.x()).arg(word.y()).arg(word.width()).arg(word.height())
                                .arg(toolbar().snapshot()->bounds ? QStringLiteral("%1,%2").arg(toolbar().snapshot()->bounds->x()).arg(toolbar().snapshot()->bounds->y()) : QStringLiteral("none"))));
        // A word near the left edge leaves no room for a centred bar: one 300 wide centred on x =
        // 100 would begin at -50. A bar resting against the edge at 0 is therefore accepted too.
        QVERIFY(qAbs(bar.center().x() - word.center().x()) <= 2 || bar.left() == 0);

        // Translate opens the card with the engine's answer; mousepad stays in front.
        VeltoButton* translate = toolbar().view()->actionButtons().at(0);
        clickAt(translate->mapToGlobal(translate->rect().center()), 1);
        // The model has to exist before its state can be read, so there are two waits: one for the
        // card to open, one for the answer.
        QTRY_VERIFY_WITH_TIMEOUT(m_card->activeModel(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_card->activeModel()->state(), SelectionCardModel::State::done, 10000);
        QCOMPARE(m_card->activeModel()->translation(), QStringLiteral("MOUSEPAD"));
        QVERIFY(cardShown());
        QVERIFY(!toolbar().isVisible());
    }

    void escapeHidesToolbarAndCard()
    {
        // The card is the one opened by Translate in the test before, so this test cannot run
        // alone.
        QVERIFY(cardShown());
        const QRect word = selectWordInMousepad();
        QVERIFY(!word.isEmpty());
        // The toolbar is presented directly, without a click, since only its disappearance is
        // tested here. value() throws if the capture brought nothing.
        toolbar().present(TestSupport::awaitTask(SelectionSnapshot::capture(*m_workspace->frontmostApplication())).value(),
                          QPointF());
        QVERIFY(toolbar().isVisible());
        // Brings the card back to the front, so that one Escape has both surfaces to close.
        m_cardPanel->orderFront();
        // Escape goes to mousepad, not to the toolbar or the card, so both must learn of it
        // through the input monitor.
        QVERIFY(activate(m_mousepadWindow));
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY(!toolbar().isVisible());
        QTRY_VERIFY(!cardShown());
    }

    // Ctrl+Alt+W with the toolbar already showing the same selection answers visibly: the
    // toolbar comes under the pointer with Translate marked, and mousepad keeps the keyboard.
    void secondSelectionHotkeyBringsTheToolbarUnderThePointer()
    {
        resetSurfaces();
        m_hotkeys = std::make_unique<HotkeyCenter>(std::make_shared<LinuxGlobalHotkeys>());
        // The shortcut comes from the settings, which initTestCase reset; the test presses
        // Ctrl+Alt+W, so the default has to stay that combination.
        QVERIFY(m_hotkeys->registerHotkey(AppSettings::shared().hotkeyPanel(), QStringLiteral("panel"),
                                          [this] {
                                              ++m_hotkeyPresses;
                                              m_toolbar->showForSelection();
                                          }));
        const QRect word = selectWordInMousepad();
        QVERIFY(!word.isEmpty());
        // The keyboard selection may have shown the toolbar by itself: the first press is meant
        // to find it closed.
        QTest::qWait(500);
        toolbar().hide();
        // Later checks count from here, so the total from earlier presses does not matter.
        const int presses = m_hotkeyPresses;
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+w")});
        // First that the key arrived, then that the toolbar answered: a failure shows which half
        // broke.
        QTRY_COMPARE(m_hotkeyPresses, presses + 1);
        QTRY_VERIFY_WITH_TIMEOUT(toolbar().isVisible(), 5000);
        QCOMPARE(toolbar().snapshot()->text, QStringLiteral("mousepad"));
        // Below the word, 10 points apart (the window manager's report of the move may come a
        // moment after the window shows).
        QTRY_VERIFY(qAbs(toolbar().panel()->geometry().top() - (word.bottom() + 1 + 10)) <= 2);
        const QRect first = toolbar().panel()->geometry();
        // A first press shows the toolbar without marking an action; both the model and the drawn
        // ring are checked, since they could disagree.
        QVERIFY(!toolbar().model().firstActionFocused());
        QVERIFY(!toolbar().view()->actionButtons().at(0)->focusRingShown());

        // The pointer away from the word; the same selection, the same key.
        const QPoint pointer(first.center().x() - 120, first.bottom() + 160);
        xdotool({QStringLiteral("mousemove"), QString::number(pointer.x()), QString::number(pointer.y())});
        // The second press places the bar by the pointer, so the key is sent only once Qt reports
        // the new position. For a first bar at 100,130 sized 300x40, the centre is x = 249 and the
        // bottom 169, which puts the pointer at 129,329 and the expected top of the bar at 339.
        QTRY_COMPARE(QCursor::pos(), pointer);
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+w")});
        QTRY_COMPARE(m_hotkeyPresses, presses + 2);
        // The toolbar is already visible from the first press, so visibility cannot show that the
        // second was handled; the mark can.
        QTRY_VERIFY_WITH_TIMEOUT(toolbar().model().firstActionFocused(), 5000);
        QVERIFY(toolbar().isVisible());
        // Centred below the pointer, 10 points apart.
        QTRY_VERIFY(qAbs(toolbar().panel()->geometry().top() - (pointer.y() + 10)) <= 2);
        // Read only after the wait above, when the window manager has reported the move.
        const QRect second = toolbar().panel()->geometry();
        QVERIFY2(qAbs(second.top() - (pointer.y() + 10)) <= 2 && qAbs(second.center().x() - pointer.x()) <= 2,
                 qPrintable(QStringLiteral("toolbar %1,%2 %3x%4, pointer %5,%6")
                                .arg(second.x()).arg(second.y()).arg(second.width()).arg(second.height())
                                .arg(pointer.x()).arg(pointer.y())));
        VeltoButton* translate = toolbar().view()->actionButtons().at(0);
        QVERIFY(translate->focusRingShown());
        QCOMPARE(toolbar().snapshot()->text, QStringLiteral("mousepad"));
        QVERIFY(toolbar().snapshot()->bounds.has_value());
        QCOMPARE(activeWindow(), m_mousepadWindow);
        QVERIFY(m_status->phase() != QuickActionStatus::Phase::failed);

        // The marked action is the one the click runs, once the window manager has moved the bar.
        QTest::qWait(300);
        // The card may still hold the model of an earlier translation. Remembering it lets the
        // wait below tell a new run from the old result.
        const auto before = m_card->activeModel();
        clickAt(translate->mapToGlobal(translate->rect().center()), 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_card->activeModel() && m_card->activeModel() != before, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_card->activeModel()->state(), SelectionCardModel::State::done, 10000);
        QCOMPARE(m_card->activeModel()->translation(), QStringLiteral("MOUSEPAD"));

        // A new selection is presented beside the text again, unmarked.
        m_card->hide();
        QVERIFY(activate(m_mousepadWindow));
        // Selects the whole first line, "Hello mousepad world", so the snapshot's text differs
        // from the word used so far.
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Home"), QStringLiteral("shift+End")});
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+w")});
        // Visibility is tested first because a hidden toolbar has no snapshot to dereference; the
        // text then rules out a bar still showing the old selection.
        QTRY_VERIFY_WITH_TIMEOUT(toolbar().isVisible() && toolbar().snapshot()->text != QStringLiteral("mousepad"), 5000);
        QVERIFY(!toolbar().model().firstActionFocused());
        // The tests that follow run without the shortcut registered.
        m_hotkeys->unregisterAll();
    }

    void typingInMousepadHidesTheToolbar()
    {
        const QRect word = selectWordInMousepad();
        QVERIFY(!word.isEmpty());
        // Drops the keyboard selection, so the double click makes a new one.
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+End")});
        clickAt(word.center(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(toolbar().isVisible(), 5000);
        xdotool({QStringLiteral("key"), QStringLiteral("Right")});
        QTRY_VERIFY(!toolbar().isVisible());
        // Hiding also forgets the selection, so nothing can act on text that is no longer
        // selected.
        QCOMPARE(toolbar().snapshot(), std::nullopt);
    }

    void tripleClickedTerminalLineShowsFourButtons()
    {
        resetSurfaces();
        QVERIFY(activate(m_xtermWindow));
        // The coordinates are relative to the window and fall on the terminal's first row, where
        // the shell printed its line; three clicks select the whole line.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_xtermWindow, QStringLiteral("20"),
                 QStringLiteral("6"), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"),
                 QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
        QTRY_VERIFY_WITH_TIMEOUT(toolbar().isVisible(), 5000);
        // A line selected in a terminal can bring white space at its end, which does not matter
        // here.
        QCOMPARE(toolbar().snapshot()->text.trimmed(), QStringLiteral("terminal line here"));
        QVERIFY(!toolbar().snapshot()->canWrite);
        // Terminal text cannot be replaced, so the two buttons that a writable selection has in
        // addition are absent.
        QCOMPARE(toolbar().view()->actionButtons().size(), 4);
        QCOMPARE(activeWindow(), m_xtermWindow);

        // From the terminal's four buttons to mousepad's six: the wider row shows whole.
        const QRect word = selectWordInMousepad();
        QVERIFY(!word.isEmpty());
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+End")});
        QTRY_VERIFY(!toolbar().isVisible());
        clickAt(word.center(), 2);
        // Waiting for canWrite as well keeps a toolbar left from the terminal from passing for
        // mousepad's.
        QTRY_VERIFY_WITH_TIMEOUT(toolbar().isVisible() && toolbar().snapshot()->canWrite, 5000);
        QCOMPARE(toolbar().view()->actionButtons().size(), 6);
        QTRY_VERIFY(toolbar().panel()->width() >= toolbar().view()->minimumSizeHint().width());
        // The row is laid out again once the panel has widened: wait for that pass.
        const auto sizes = [this] {
            return QStringLiteral("%1 panel %2 min %3 hint %4 view %5")
                .arg(ElidedTitles::under(toolbar().panel()).join(QStringLiteral(" | ")))
                .arg(toolbar().panel()->width())
                .arg(toolbar().view()->minimumSizeHint().width())
                .arg(toolbar().view()->sizeHint().width())
                .arg(toolbar().view()->width())
                .toUtf8();
        };
        // The message is built by calling the lambda here, so the widths it reports are taken
        // after the wait and not before the layout pass.
        QTRY_VERIFY2_WITH_TIMEOUT(ElidedTitles::under(toolbar().panel()).isEmpty(), sizes().constData(), 3000);
    }

    void doubleCopyInMousepadOpensAWritableCard()
    {
        resetSurfaces();
        const QRect word = selectWordInMousepad();
        QVERIFY(!word.isEmpty());
        const auto before = m_card->activeModel();
        // Both presses go out in one xdotool call, close enough together to count as a double
        // copy.
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c"), QStringLiteral("ctrl+c")});
        QTRY_VERIFY_WITH_TIMEOUT(m_card->activeModel() != before, 5000);
        QCOMPARE(m_card->activeModel()->source(), QStringLiteral("mousepad"));
        // Holds on to this one model, so the checks below all speak of the same card.
        const auto model = m_card->activeModel();
        QVERIFY(model->canWrite());
        QCOMPARE(model->operation(), SelectionAction(SelectionAction::translate));
        QTRY_COMPARE_WITH_TIMEOUT(model->state(), SelectionCardModel::State::done, 10000);
        QCOMPARE(model->translation(), QStringLiteral("MOUSEPAD"));
        QVERIFY(cardShown());
    }

    // Ctrl+C interrupts in a terminal and copies nothing: what the clipboard held before, perhaps
    // long ago, is not what the user meant, and no card opens.
    void doubleCopyInTheTerminalLeavesTheOldClipboardAlone()
    {
        resetSurfaces();
        // On X11 the clipboard's contents live in the program that owns it, so xclip has to keep
        // running. It serves up to 20 requests before it exits, which leaves room for repeated
        // reads.
        QProcess* owner = m_programs.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                                     QStringLiteral("-loops"), QStringLiteral("20")},
                                           "copied long ago");
        QTRY_COMPARE(Services::require<Pasteboard>().string(), std::optional<QString>(QStringLiteral("copied long ago")));
        Q_UNUSED(owner);
        QVERIFY(activate(m_xtermWindow));
        const auto before = m_card->activeModel();
        const int fired = m_doubleCopies;
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c"), QStringLiteral("ctrl+c")});
        // The trigger itself must fire in the terminal too; this shows that the missing card is
        // the card's decision and not a lost key.
        QTRY_COMPARE_WITH_TIMEOUT(m_doubleCopies, fired + 1, 5000);
        // Nothing announces that a card will not open, so a fixed second is given for one to
        // appear.
        QTest::qWait(1000);
        QCOMPARE(m_card->activeModel(), before);
        QVERIFY(!cardShown());
    }

    // The toolbar as the user sees it: editable, pinned, with the two built-in custom actions.
    void pictureOfTheToolbar()
    {
        // The view is shown without a controller, so the model is filled by hand. It is declared
        // before the window and so outlives the view that points to it.
        SelectionToolbarModel model;
        model.setEditable(true);
        model.setPinned(true);
        model.setAppName(QStringLiteral("Mousepad"));
        model.setCustomActions(CustomSelectionAction::defaultActions());
        QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        window.setAttribute(Qt::WA_TranslucentBackground);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Adding the view to the layout makes the window its parent, which deletes it. The three
        // callbacks stay empty, as nothing is clicked.
        layout->addWidget(new SelectionToolbarView(&model, {}, {}, {}));
        // The width has to fit the model above: editable, with two custom actions.
        window.resize(int(SelectionToolbarController::wantedWidth(true, 2)), int(SelectionToolbarController::height));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const auto appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
            VeltoTheme::setForcedAppearance(&window, appearance);
            // Leaves time for the widgets to take on the new appearance before the picture is
            // taken.
            QTest::qWait(150);
            // grab renders the widget itself and not the screen, so other windows cannot show up
            // in the picture.
            const QImage image = window.grab().toImage();
            const QString suffix = appearance == VeltoTheme::Appearance::Light ? QStringLiteral("light") : QStringLiteral("dark");
            // The pictures are meant for looking at: the test fails only if one cannot be saved
            // and compares no pixels.
            QVERIFY(image.save(TestFiles::artifactPath(QStringLiteral("selection-toolbar-%1.png").arg(suffix))));
        }
    }
};

QTEST_MAIN(TestSelectionToolbarDesktop)
#include "tst_SelectionToolbarDesktop.moc"
