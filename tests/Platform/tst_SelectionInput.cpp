// The clipboard guard, the input revision, synthetic keys and native text menus against a real X
// server: other clipboard owners (xclip), real XTEST keys and clicks (xdotool and our own), a Qt
// fixture application and mousepad read through AT-SPI.
#include "Capture/Documents/GuardedDocument.h"
#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/Selection/NativeTextMenu.h"
#include "Capture/Selection/OfficeClipboardBridge.h"
#include "Platform/Linux/LinuxAccessibility.h"
#include "Platform/Linux/LinuxInputMonitor.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/Linux/LinuxSyntheticKeys.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Services.h"
#include "support/AwaitTask.h"
#include "support/DesktopWindows.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

using namespace Platform;
using Bridge = OfficeClipboardBridge;

namespace {

// Drives the clipboard guard, the input monitor, synthetic keys and the menu lookup on a live X
// display, with other programs as clipboard owners, key sources and targets. initTestCase
// registers the Linux services, installs the interaction state and starts a fixture window that
// later slots reuse. The slots act through xdotool, xclip or the bridge, then poll the change
// count, the revision or the monitor's signal. They share one display, focus and clipboard, so
// they set up what they depend on themselves, and settle() lets earlier events drain before a
// baseline is read.
constexpr quint32 keyA = 0;
// Key codes as the bridge and SyntheticKeys take them and InputEvent reports them. Zero is a real
// key here, so a code must not be tested for truth; InputEvent carries it as an optional.
constexpr quint32 keyC = 8;

void xdotool(const QStringList& args)
{
    TestSupport::runTool(QStringLiteral("xdotool"), args);
}

bool activate(const QString& window)
{
    return TestSupport::activateWindow(window);
}

// A document named by its application and the title its focused window had when it was taken.
struct WindowDocument final : GuardedDocument {
    RunningApplication app;
    QString title;

    // Goes from the process to its accessible element, to the focused window, to that window's
    // title. A step that finds nothing gives an empty string.
    static QString currentTitle(const RunningApplication& app)
    {
        Accessibility& ax = Services::require<Accessibility>();
        const auto element = ax.applicationElement(app.processIdentifier);
        if (!element)
            return {};
        const auto window = AX::element(ax.attribute(*element, QStringLiteral("AXFocusedWindow")));
        return window ? AX::string(ax.attribute(*window, QStringLiteral("AXTitle"))).value_or(QString()) : QString();
    }
    // The title is read afresh at each call. An empty one never matches: a failed lookup is empty
    // as well, and the two would otherwise compare equal.
    bool matchesCurrent() const override { return !title.isEmpty() && currentTitle(app) == title; }
    RunningApplication application() const override { return app; }
    bool isWriter() const override { return false; }
};

// Another X client owning the clipboard on a connection of its own, which it never serves: only
// who owns the selection matters here.
struct SelectionOwner {
    // A null display name means the one in DISPLAY. xcb_connect returns an object even when it
    // fails, so the error is asked for separately and the destructor disconnects in either case.
    xcb_connection_t* conn = xcb_connect(nullptr, nullptr);
    xcb_window_t window = 0;
    xcb_atom_t clipboard = 0;

    SelectionOwner()
    {
        // Leaves the atom at 0, which valid() reports as false.
        if (xcb_connection_has_error(conn))
            return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
        window = xcb_generate_id(conn);
        // A selection is owned by a window, but that window need not be shown: this one is
        // input-only and never mapped.
        xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        // 9 is the length of the name, which the protocol sends without a terminator. The 0 before
        // it asks the server to create the atom if it does not exist yet.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, 9, "CLIPBOARD"), nullptr);
        clipboard = atom ? atom->atom : 0;
        free(atom);
    }
    ~SelectionOwner() { xcb_disconnect(conn); }
    bool valid() const { return clipboard != 0; }

    // `owner` is this client's window or none; done once the server has handled it.
    void own(xcb_window_t owner)
    {
        xcb_set_selection_owner(conn, owner, clipboard, XCB_CURRENT_TIME);
        // The server handles one connection's requests in order, so the reply to this harmless
        // query proves that the ownership request before it is done. Waiting for the reply also
        // flushes xcb's output buffer, where that request could otherwise stay.
        free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
    }
};

} // namespace

class TestSelectionInput : public QObject {
    Q_OBJECT

    std::shared_ptr<LinuxPasteboard> m_board;
    std::shared_ptr<LinuxInputMonitor> m_monitor;
    std::shared_ptr<LinuxWorkspace> m_workspace;
    // Whatever start() launched, so that cleanupTestCase can end the programs of a slot that
    // stopped at a failed check.
    QList<QProcess*> m_processes;
    QProcess* m_fixture = nullptr;
    QString m_fixtureWindow;

    QProcess* start(const QString& program, const QStringList& args, const QByteArray& input = {})
    {
        auto* process = new QProcess(this);
        process->start(program, args);
        // Null, the default, leaves the program's input open. An empty but non-null array would
        // still close it.
        if (!input.isNull()) {
            process->write(input);
            // xclip reads its input to the end before it takes the selection, so without this it
            // would never own the clipboard. QProcess closes the channel after the pending data is
            // written.
            process->closeWriteChannel();
        }
        m_processes.append(process);
        return process;
    }

    // xclip in the foreground, owning the clipboard until another client takes it.
    QProcess* ownClipboardWithXclip(const QByteArray& data, const QString& target = {})
    {
        // Without -quiet xclip moves to the background in a process of its own, and the QProcess
        // could neither kill it nor tell whether it still owns the clipboard.
        QStringList args{QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard")};
        if (!target.isEmpty())
            args << QStringLiteral("-t") << target;
        QProcess* xclip = start(QStringLiteral("xclip"), args, data);
        return xclip;
    }

    QProcess* startFixture(const QStringList& args)
    {
        QProcess* fixture = start(QStringLiteral(VELTORA_TEXT_FIXTURE), args);
        // Waits for the fixture's first output. The result is not looked at here; callers that
        // depend on it read the line and compare it with "ready".
        fixture->waitForReadyRead(15000);
        return fixture;
    }

    // A window that cannot be activated gives a default RunningApplication, so callers compare the
    // process identifier before they rely on the focus.
    RunningApplication frontApplication(const QString& window)
    {
        if (!activate(window))
            return {};
        return m_workspace->frontmostApplication().value_or(RunningApplication{});
    }

    static quint64 revision() { return OfficeInteractionState::shared().revision(); }

    // Lets the monitor take in whatever the server has delivered by now.
    static void settle() { QTest::qWait(400); }

private Q_SLOTS:
    void initTestCase()
    {
        // Kept as members besides being registered, so the checks read the same instances that the
        // services hand out.
        m_board = std::make_shared<LinuxPasteboard>();
        m_monitor = std::make_shared<LinuxInputMonitor>();
        m_workspace = std::make_shared<LinuxWorkspace>();
        Services::install<Pasteboard>(m_board);
        Services::install<InputMonitor>(m_monitor);
        Services::install<Workspace>(m_workspace);
        Services::install<SyntheticKeys>(std::make_shared<LinuxSyntheticKeys>());
        Services::install<Accessibility>(std::make_shared<LinuxAccessibility>());
        OfficeInteractionState::shared().install();
        QVERIFY(OfficeInteractionState::shared().isInstalled());

        m_fixture = startFixture({QStringLiteral("--window-title"), QStringLiteral("Fixture Editor")});
        QCOMPARE(m_fixture->readLine().trimmed(), QByteArray("ready"));
        m_fixtureWindow = TestSupport::windowOfProcess(m_fixture->processId());
        QVERIFY(!m_fixtureWindow.isEmpty());
    }

    void cleanupTestCase()
    {
        for (QProcess* process : std::as_const(m_processes)) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                // Waits for the process to be gone, so that no QProcess is destroyed while its
                // program still runs.
                process->waitForFinished(5000);
            }
        }
        Services::clear();
    }

    void guardPutsAnotherOwnersTargetsBack_data()
    {
        QTest::addColumn<QString>("xclipTarget");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("data");
        // An empty xclipTarget leaves out -t, and the text is then expected under UTF8_STRING.
        QTest::newRow("text") << QString() << QStringLiteral("UTF8_STRING") << QByteArray("plain text from xclip");
        QTest::newRow("html") << QStringLiteral("text/html") << QStringLiteral("text/html") << QByteArray("<b>rich</b> text");
    }

    void guardPutsAnotherOwnersTargetsBack()
    {
        QFETCH(QString, xclipTarget);
        QFETCH(QString, target);
        QFETCH(QByteArray, data);
        const qint64 started = m_board->changeCount();
        ownClipboardWithXclip(data, xclipTarget);
        // start() does not wait for xclip, so the change count shows when it has taken the
        // clipboard. The baseline was read before the launch and cannot miss the change.
        QTRY_VERIFY(m_board->changeCount() > started);
        const QList<QByteArray> targetsBefore = TestSupport::clipboardTarget(QStringLiteral("TARGETS")).split('\n');
        QVERIFY2(targetsBefore.contains(target.toLatin1()), targetsBefore.join(' ').constData());

        const qint64 countBefore = m_board->changeCount();
        // The body writes, then stores the resulting count in `owned`, which marks the change as
        // ours. Here nothing follows it and the old contents return; in
        // clipboardWrittenByAnotherClientMeanwhileStays the count has moved on and the newer copy
        // is kept.
        const QString result = TestSupport::awaitTask(
            Bridge::shared().withClipboard([](Bridge::Board board, Bridge::OwnedChangeCount owned) -> QCoro::Task<QString> {
                board->setString(QStringLiteral("temporary text of ours"));
                *owned = board->changeCount();
                // Leaves the clipboard ours for a while, so that the server's echo of the write
                // can arrive before the restore.
                co_await sleepFor(std::chrono::milliseconds(200), CancelToken());
                co_return board->string().value_or(QString());
            }));
        QCOMPARE(result, QStringLiteral("temporary text of ours"));

        // Our write and our restore are two changes, each counted once, echoes included.
        settle();
        // From 5, our write makes 6 and the restore 7. An echo counted as a change of its own
        // would give 8 or more.
        QCOMPARE(m_board->changeCount(), countBefore + 2);
        const QList<QByteArray> targetsAfter = TestSupport::clipboardTarget(QStringLiteral("TARGETS")).split('\n');
        QVERIFY2(targetsAfter.contains(target.toLatin1()), targetsAfter.join(' ').constData());
        QVERIFY(targetsAfter.contains("TARGETS"));
        // Read by a separate client, so this covers the bytes that the board really serves and not
        // just the target names it lists.
        QCOMPARE(TestSupport::clipboardTarget(target), data);
    }

    // A copy in LibreOffice after a clipboard of ours: it clears the selection, and a moment later
    // takes it. Both are changes; the second was lost while Qt still believed we owned it.
    void clearedThenTakenByAnotherClientIsCounted()
    {
        SelectionOwner other;
        QVERIFY(other.valid());
        m_board->setString(QStringLiteral("ours"));
        settle();
        const qint64 ours = m_board->changeCount();

        other.own(XCB_NONE);
        settle();
        // A new baseline after the clearing, so the wait below cannot be met by the first change.
        // With `ours` at 4 and `cleared` at 5, the count has to pass 5.
        const qint64 cleared = m_board->changeCount();
        QVERIFY(cleared > ours);
        other.own(other.window);
        QTRY_VERIFY_WITH_TIMEOUT(m_board->changeCount() > cleared, 2000);
    }

    void clipboardWrittenByAnotherClientMeanwhileStays()
    {
        ownClipboardWithXclip("the user's clipboard");
        QTRY_COMPARE(m_board->string(), QStringLiteral("the user's clipboard"));
        // Captured by reference in the body below; awaitTask returns once the task has finished,
        // so the variable outlives its use.
        QProcess* later = nullptr;
        TestSupport::awaitTask(Bridge::shared().withClipboard(
            [this, &later](Bridge::Board board, Bridge::OwnedChangeCount owned) -> QCoro::Task<> {
                board->setString(QStringLiteral("ours"));
                *owned = board->changeCount();
                later = ownClipboardWithXclip("copied meanwhile");
                // Holds the body open until xclip has really taken the clipboard, for at most 150
                // times 20 ms, or 3 seconds. Returning sooner would end the guard while our text
                // was still the current one, and the case would not be tested.
                for (int i = 0; i < 150 && board->changeCount() == *owned; ++i)
                    co_await sleepFor(std::chrono::milliseconds(20), CancelToken());
            }));
        // xclip exits when it loses the selection, so its still running shows that the guard did
        // not take the clipboard back.
        QVERIFY(later && later->state() == QProcess::Running);
        QCOMPARE(TestSupport::clipboardTarget(QStringLiteral("UTF8_STRING")), QByteArray("copied meanwhile"));
    }

    void revisionCountsTheUsersInputButNotOurs()
    {
        QVERIFY(activate(m_fixtureWindow));
        const RunningApplication fixture = m_workspace->frontmostApplication().value_or(RunningApplication{});
        // Input in our own windows is not counted, so the slot first makes sure that the fixture
        // has the focus.
        QCOMPARE(fixture.processIdentifier, m_fixture->processId());
        settle();

        quint64 before = revision();
        xdotool({QStringLiteral("key"), QStringLiteral("End")});
        QTRY_VERIFY(revision() > before);
        before = revision();
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_fixtureWindow, QStringLiteral("200"),
                 QStringLiteral("300"), QStringLiteral("click"), QStringLiteral("1")});
        QTRY_VERIFY(revision() > before);
        before = revision();
        // X reports the wheel as buttons; 5 is one step down.
        xdotool({QStringLiteral("click"), QStringLiteral("5")});
        QTRY_VERIFY(revision() > before);

        // Our own Ctrl+C, posted into the fixture, leaves the revision where it is.
        settle();
        // Read after settling, so that late events of the wheel step are not taken for the effect
        // of our own keys.
        before = revision();
        QVERIFY(Bridge::shared().key(keyC, Bridge::commandFlag, fixture));
        settle();
        QCOMPARE(revision(), before);
        QVERIFY(SyntheticKeyLedger::shared().isEmpty()); // every injected event was seen and recognised

        // The same keys from another program are the user's.
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")});
        QTRY_VERIFY(revision() > before);
    }

    void monitorReportsKeysWithModifiersAndRepeats()
    {
        QVERIFY(activate(m_fixtureWindow));
        settle();
        QSignalSpy seen(m_monitor.get(), &InputMonitor::inputObserved);
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+c")});
        // A key pressed again before it is released is the keyboard's repeat.
        xdotool({QStringLiteral("keydown"), QStringLiteral("x"), QStringLiteral("keydown"), QStringLiteral("x"),
                 QStringLiteral("keyup"), QStringLiteral("x")});
        // Two events for c and three for x (down, repeated down, up). Ctrl and Shift show up in
        // the flags of c and not as events of their own, which would make the count larger.
        QTRY_COMPARE(seen.size(), 5);
        QList<InputEvent> events;
        for (const QList<QVariant>& arguments : std::as_const(seen))
            events.append(arguments.first().value<InputEvent>());
        QCOMPARE(events.at(0).kind, InputEvent::Kind::keyDown);
        QCOMPARE(events.at(0).keyCode, std::optional<quint32>(keyC));
        QCOMPARE(events.at(0).modifierFlags, InputMonitor::commandFlag | InputMonitor::shiftFlag);
        QVERIFY(!events.at(0).isOwn);
        QCOMPARE(events.at(1).kind, InputEvent::Kind::keyUp);
        // Event 2 is the first press of x. xdotool has released Ctrl and Shift by then, so no flag
        // may linger.
        QCOMPARE(events.at(2).modifierFlags, 0u);
        QVERIFY(!events.at(2).isRepeat);
        QVERIFY(events.at(3).isRepeat);
        QCOMPARE(events.at(4).kind, InputEvent::Kind::keyUp);
    }

    // Moves with the left button down are drags, between the press and the release; the press
    // alone counts as input. A move without a button is no event.
    void monitorReportsDragsOfTheLeftButton()
    {
        QVERIFY(activate(m_fixtureWindow));
        // Puts the pointer inside the fixture before the spy exists, so this move is not among the
        // recorded events.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_fixtureWindow, QStringLiteral("100"),
                 QStringLiteral("100")});
        settle();
        QSignalSpy seen(m_monitor.get(), &InputMonitor::inputObserved);
        const quint64 before = revision();
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        // Lets the press be taken in before the pointer moves, so the moves are seen with the
        // button already down.
        settle();
        xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("30"), QStringLiteral("0")});
        xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("30"), QStringLiteral("10")});
        settle();
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        settle();
        xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("20"), QStringLiteral("0")});
        settle();
        QStringList kinds;
        for (const QList<QVariant>& arguments : std::as_const(seen)) {
            const InputEvent event = arguments.first().value<InputEvent>();
            const QString kind = event.kind == InputEvent::Kind::leftMouseDown      ? QStringLiteral("down")
                                 : event.kind == InputEvent::Kind::leftMouseDragged ? QStringLiteral("drag")
                                 : event.kind == InputEvent::Kind::leftMouseUp      ? QStringLiteral("up")
                                                                                    : QStringLiteral("other");
            // Folds a run of drags into one entry, since the number of motion events is not fixed:
            // down, drag, drag, up becomes down, drag, up. Other kinds are kept each time, so a
            // doubled press still fails the comparison.
            if (kinds.isEmpty() || kinds.last() != kind || kind != QLatin1String("drag"))
                kinds.append(kind);
        }
        QCOMPARE(kinds, (QStringList{"down", "drag", "up"}));
        QCOMPARE(revision(), before + 1);
    }

    void inputInOurOwnWindowsDoesNotCount()
    {
        QLineEdit own;
        own.setWindowTitle(QStringLiteral("Own window"));
        own.resize(300, 60);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        // On X11 winId() is the window's X identifier, which xdotool accepts in decimal.
        const QString window = QString::number(own.winId());
        QVERIFY(activate(window));
        settle();
        const quint64 before = revision();
        xdotool({QStringLiteral("key"), QStringLiteral("x")});
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("20"), QStringLiteral("20"),
                 QStringLiteral("click"), QStringLiteral("1")});
        // Shows that the key did arrive, so the unchanged revision below means input that was
        // ignored and not input that was lost.
        QTRY_COMPARE(own.text(), QStringLiteral("x"));
        settle();
        QCOMPARE(revision(), before);
    }

    void keyAimedAtAnApplicationWithoutTheFocusIsNotPosted()
    {
        QVERIFY(activate(m_fixtureWindow));
        // Taken while the fixture is in front. Once the terminal is activated, it describes an
        // application that still runs but no longer has the focus.
        const RunningApplication fixture = m_workspace->frontmostApplication().value_or(RunningApplication{});
        QCOMPARE(fixture.processIdentifier, m_fixture->processId());
        // Running sleep in place of a shell keeps the window open and quiet for two minutes.
        QProcess* terminal = start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("Other terminal"),
                                                             QStringLiteral("-e"), QStringLiteral("sleep"), QStringLiteral("120")});
        const QString terminalWindow = TestSupport::windowOfProcess(terminal->processId());
        QVERIFY(!terminalWindow.isEmpty());
        const RunningApplication other = frontApplication(terminalWindow);
        QCOMPARE(other.processIdentifier, terminal->processId());
        settle();

        QSignalSpy seen(m_monitor.get(), &InputMonitor::inputObserved);
        QVERIFY(!Bridge::shared().key(keyA, 0, fixture));
        settle();
        QCOMPARE(seen.size(), 0);
        // A refused key must leave no entry behind, because no event would ever come to match it.
        QVERIFY(SyntheticKeyLedger::shared().isEmpty());

        // Aimed at the application that has the focus, the same key is posted, and seen as ours.
        QVERIFY(Bridge::shared().key(keyA, 0, other));
        QTRY_VERIFY(!seen.isEmpty());
        QVERIFY(seen.first().first().value<InputEvent>().isOwn);
        terminal->kill();
        terminal->waitForFinished(5000);
    }

    // Select All and Copy posted into a Qt application under other layouts: a key is meant by
    // what it types, so Ctrl+A is not Ctrl+Q under French and Ctrl+C not Ctrl+J under Dvorak.
    void postedKeysTypeTheirCharacterInTheLayoutInUse_data()
    {
        QTest::addColumn<QStringList>("layout");
        // Each row holds the arguments for setxkbmap; a variant takes two more.
        QTest::newRow("us") << QStringList{QStringLiteral("us")};
        QTest::newRow("fr") << QStringList{QStringLiteral("fr")};
        QTest::newRow("dvorak") << QStringList{QStringLiteral("us"), QStringLiteral("-variant"), QStringLiteral("dvorak")};
    }

    void postedKeysTypeTheirCharacterInTheLayoutInUse()
    {
        QFETCH(QStringList, layout);
        // A failed check returns from the slot at once, so the layout is reset by a guard and not
        // by a last statement. Otherwise the slots after it would type in French or Dvorak.
        const auto restore = qScopeGuard([] {
            TestSupport::runTool(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
        });
        TestSupport::runTool(QStringLiteral("setxkbmap"), layout);
        QProcess* fixture = startFixture({QStringLiteral("--class"), QStringLiteral("layout-fixture"), QStringLiteral("--text"),
                                          QStringLiteral("quatre zebres")});
        QCOMPARE(fixture->readLine().trimmed(), QByteArray("ready"));
        const QString window = TestSupport::windowOfProcess(fixture->processId());
        const RunningApplication app = frontApplication(window);
        QCOMPARE(app.processIdentifier, fixture->processId());
        // The previous row leaves the same words on the clipboard. Without this write the next row
        // would pass even if its keys did nothing.
        m_board->setString(QStringLiteral("before"));
        settle();

        SyntheticKeys& keys = Services::require<SyntheticKeys>();
        QCOMPARE(keys.press(keyA, InputMonitor::commandFlag, app), SyntheticKeys::Result::posted);
        QCOMPARE(keys.press(keyC, InputMonitor::commandFlag, app), SyntheticKeys::Result::posted);
        QTRY_COMPARE(m_board->string(), std::optional<QString>(QStringLiteral("quatre zebres")));
        // Ctrl+Q would have closed the fixture, so its still running shows that Select All arrived
        // as Ctrl+A.
        QCOMPARE(fixture->state(), QProcess::Running);
        fixture->kill();
        fixture->waitForFinished(5000);
    }

    void textMenuOfTheFixture()
    {
        const RunningApplication fixture = frontApplication(m_fixtureWindow);
        QCOMPARE(fixture.processIdentifier, m_fixture->processId());
        Accessibility& ax = Services::require<Accessibility>();
        const QList<std::pair<NativeTextMenu::Action, QString>> expected{{NativeTextMenu::Action::copy, QStringLiteral("Copy")},
                                                                        {NativeTextMenu::Action::paste, QStringLiteral("Paste")},
                                                                        {NativeTextMenu::Action::selectAll, QStringLiteral("Select All")}};
        for (const auto& [action, title] : expected) {
            std::optional<AccessibleElement> item;
            // The lookup is repeated until the item turns up, and each try assigns `item`, so the
            // element used below is the latest one.
            QTRY_VERIFY((item = NativeTextMenu::item(action, fixture)).has_value());
            // Qt marks the mnemonic in a menu title with an ampersand, so "&Copy" is compared as
            // "Copy".
            QCOMPARE(AX::string(ax.attribute(*item, QStringLiteral("AXTitle"))).value_or(QString()).remove(QLatin1Char('&')), title);
        }

        QProcess* bare = startFixture({QStringLiteral("--no-menu-bar"), QStringLiteral("--class"), QStringLiteral("bare-fixture")});
        const QString bareWindow = TestSupport::windowOfProcess(bare->processId());
        const RunningApplication bareApp = frontApplication(bareWindow);
        QCOMPARE(bareApp.processIdentifier, bare->processId());
        // Waits until the accessibility service knows this process. Otherwise the items could be
        // missing because the application was not registered yet, and not because it has no menu
        // bar.
        QTRY_VERIFY(ax.applicationElement(bare->processId()).has_value());
        for (const auto& [action, title] : expected)
            QVERIFY2(!NativeTextMenu::item(action, bareApp), qPrintable(title));
        bare->kill();
        bare->waitForFinished(5000);
    }

    void mousepadsMenuAndCopySelection()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("note.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Hello mousepad world");
        file.close();
        ownClipboardWithXclip("the user's clipboard");
        QTRY_COMPARE(m_board->string(), QStringLiteral("the user's clipboard"));

        // Without --disable-server mousepad may pass the file to an instance already running and
        // exit, and this process would have no window to find.
        QProcess* mousepad = start(QStringLiteral("mousepad"), {QStringLiteral("--disable-server"), file.fileName()});
        const QString window = TestSupport::windowOfProcess(mousepad->processId());
        QVERIFY(!window.isEmpty());
        const RunningApplication app = frontApplication(window);
        QCOMPARE(app.processIdentifier, mousepad->processId());
        Accessibility& ax = Services::require<Accessibility>();
        // Select All is enabled without a selection, so finding it shows that the menu can be
        // read. Only then does a missing Copy say anything about the selection.
        QTRY_VERIFY_WITH_TIMEOUT(NativeTextMenu::item(NativeTextMenu::Action::selectAll, app).has_value(), 15000);
        QVERIFY(NativeTextMenu::item(NativeTextMenu::Action::paste, app).has_value());
        // Nothing is selected yet: Copy is there but disabled.
        QVERIFY(!NativeTextMenu::item(NativeTextMenu::Action::copy, app).has_value());

        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        std::optional<AccessibleElement> copy;
        // item() finds Copy now that the entry is enabled, though the menu itself has not changed.
        QTRY_VERIFY((copy = NativeTextMenu::item(NativeTextMenu::Action::copy, app)).has_value());
        QVERIFY(ax.performAction(*copy, QStringLiteral("AXPress")));
        QTRY_COMPARE(m_board->string(), QStringLiteral("Hello mousepad world"));

        // The guarded copy of the same selection gives the text back and the user's clipboard too.
        ownClipboardWithXclip("the user's clipboard");
        // Waits for xclip to own the clipboard again, so that this text, and not the one just
        // copied, is what the guard has to bring back.
        QTRY_COMPARE(m_board->string(), QStringLiteral("the user's clipboard"));
        settle();
        auto document = std::make_shared<WindowDocument>();
        document->app = app;
        // Read by the same function that matchesCurrent() calls, so the document matches for as
        // long as that window keeps the focus and its title.
        document->title = WindowDocument::currentTitle(app);
        QVERIFY(!document->title.isEmpty());
        // Taken after settling, so the Ctrl+A above is already counted. The comparison below then
        // shows that the guarded copy added no input of its own.
        const quint64 taken = revision();
        const QString text = TestSupport::awaitTask(
            Bridge::shared().withClipboard([document, taken](Bridge::Board board, Bridge::OwnedChangeCount owned) {
                // Hands back the task of copySelection itself, so the guard stays open until the
                // copy is finished.
                return Bridge::shared().copySelection(document, taken, board, owned, RequestContext{});
            }));
        QCOMPARE(text, QStringLiteral("Hello mousepad world"));
        QCOMPARE(revision(), taken);
        QCOMPARE(TestSupport::clipboardTarget(QStringLiteral("UTF8_STRING")), QByteArray("the user's clipboard"));
        mousepad->kill();
        mousepad->waitForFinished(5000);
    }
};

// A full QApplication, since the slots show a QLineEdit; it needs a display to connect to.
QTEST_MAIN(TestSelectionInput)
#include "tst_SelectionInput.moc"
