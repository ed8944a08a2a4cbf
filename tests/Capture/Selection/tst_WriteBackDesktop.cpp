// Writing into real applications and reading their inputs through the clipboard, in the desktop
// session: the Qt fixture and mousepad read and driven through AT-SPI, keys from xdotool and
// XTEST, and the user's clipboard held by xclip.
#include "Capture/Selection/WriteBackSession.h"
#include "Platform/Linux/LinuxAccessibility.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/Linux/LinuxSyntheticKeys.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "UI/Selection/InputComposerController.h"
#include "support/AwaitTask.h"
#include "support/DesktopApps.h"
#include "support/DesktopWindows.h"
#include "support/ProgramsUnderTest.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Platform;
using Mode = WriteBackMode;

// Starts real programs, selects text in them with synthetic keys, then writes into or reads from
// the focused input through a WriteBackSession. What the target holds afterwards is read back from
// the target itself over accessibility, and the clipboard tests also check that the user's content
// has returned. Keys and focus changes arrive asynchronously, so a test waits until a session
// shows the expected text or selection before it acts on it. The slots share one desktop fixture,
// which has to be installed before the first of them runs and which starts the programs they use.
Q_DECLARE_METATYPE(Mode)

namespace {

// Offered as HTML, so putting back nothing but plain text would fail usersClipboardIsBack, which
// compares these exact bytes.
const QByteArray usersHtml = "<b>the user's</b> clipboard";

void xdotool(const QStringList& args)
{
    TestSupport::runTool(QStringLiteral("xdotool"), args);
}

QString attributeText(const AccessibleElement& element, const QString& name)
{
    return AX::string(Services::require<Accessibility>().attribute(element, name)).value_or(QStringLiteral("<none>"));
}

// Stays optional so that it compares directly with session->selection(); no reported range gives
// nullopt.
std::optional<AccessibleTextRange> selectionOf(const AccessibleElement& element)
{
    return AX::range(Services::require<Accessibility>().attribute(element, QStringLiteral("AXSelectedTextRange")));
}

// Turns the outcome into text: "<written>" when the task returns, otherwise the refusal's own
// message, so a failed QCOMPARE prints why the write was refused. Only CaptureError is caught
// here.
QString write(const std::shared_ptr<WriteBackSession>& session, const QString& text, Mode mode)
{
    try {
        TestSupport::awaitTask(session->write(text, mode, RequestContext{}));
    } catch (const CaptureError& error) {
        return error.description();
    }
    return QStringLiteral("<written>");
}

// Goes through the shared controller, so a sleeper set on that controller also governs the pauses
// of this read. An empty optional means the read gave no text.
std::optional<QString> readThroughClipboard(const std::shared_ptr<WriteBackSession>& session)
{
    return TestSupport::awaitTask(InputComposerController::shared().readInputViaClipboard(session, RequestContext{}));
}

} // namespace

// Qt Test runs the slots in the order of their declaration, and a failed check returns from its
// slot at once. Anything that must happen even after a failure therefore belongs before the check
// or in cleanupTestCase.
class TestWriteBackDesktop : public QObject {
    Q_OBJECT

    TestSupport::DesktopApps m_desktop;

    QProcess* start(const QString& program, const QStringList& args, const QByteArray& input = {})
    {
        return m_desktop.start(program, args, input);
    }

    static void stop(QProcess* process) { TestSupport::ProgramsUnderTest::stop(process); }

    // Both targets are offered again, with the user's bytes.
    bool usersClipboardIsBack()
    {
        // One target per line. The entries are compared whole, and an empty last entry from a
        // trailing newline does no harm, since only membership is tested.
        const QList<QByteArray> targets = TestSupport::clipboardTarget(QStringLiteral("TARGETS")).split('\n');
        return targets.contains("TARGETS") && targets.contains("text/html")
               && TestSupport::clipboardTarget(QStringLiteral("text/html")) == usersHtml;
    }

    // A fixture in front with its first line focused; its application.
    RunningApplication startFixture(QProcess*& fixture, QStringList args)
    {
        // Set through the reference before any waiting, so the caller can compare process ids and
        // stop the program even when no window came to the front.
        fixture = start(QStringLiteral(VELTORA_TEXT_FIXTURE), args);
        // Waits for the first output, at most 15 s. The result is not looked at: bringForward
        // decides, and when it finds nothing the default RunningApplication fails the caller's
        // process id check.
        fixture->waitForReadyRead(15000);
        return m_desktop.bringForward(fixture).value_or(RunningApplication{});
    }

    // For tests where the value alone identifies the input. Those that need a particular selection
    // poll WriteBackSession::create themselves.
    static std::shared_ptr<WriteBackSession> captureWhenShown(const RunningApplication& app, const QString& value)
    {
        return TestSupport::DesktopApps::focusedInputShowing(app, value);
    }

    // With --disable-server mousepad does not hand the file to an instance that is already
    // running, so the window belongs to the process started here and process ids can be compared.
    // Returns nullptr when the window could not be brought forward.
    QProcess* startMousepad(const QString& path)
    {
        QProcess* mousepad = start(QStringLiteral("mousepad"), {QStringLiteral("--disable-server"), path});
        return m_desktop.bringForward(mousepad) ? mousepad : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // When this check fails, Qt Test runs none of the test slots.
        QVERIFY(m_desktop.install());
    }

    void cleanupTestCase()
    {
        // Catches programs whose slot ended early: a failed check returns before the stop() at the
        // end of the slot.
        m_desktop.programs.stopAll();
        Services::clear();
    }

    // The selection is "beta", units 6 to 10 of "alpha beta gamma". Inserting after it puts a line
    // feed and the text at 10 and keeps the space that followed, giving "alpha beta", then "Beta-X
    // gamma" on a new line.
    void writesIntoTheFixture_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("value");
        QTest::newRow("replace the word") << Mode::replaceSelection << "alpha Beta-X gamma";
        QTest::newRow("insert after the word") << Mode::insertAfterSelection << "alpha beta\nBeta-X gamma";
        QTest::newRow("replace the input") << Mode::replaceInput << "Beta-X";
    }

    void writesIntoTheFixture()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, value);
        QProcess* fixture = nullptr;
        const RunningApplication app = startFixture(fixture, {QStringLiteral("--text"), QStringLiteral("alpha beta gamma")});
        // xdotool types into whichever window has the focus, so the fixture must be confirmed in
        // front before the first key is sent.
        QCOMPARE(app.processIdentifier, fixture->processId());
        // The user selects "beta".
        xdotool({QStringLiteral("key"), QStringLiteral("Home"), QStringLiteral("ctrl+Right"), QStringLiteral("shift+Right"),
                 QStringLiteral("shift+Right"), QStringLiteral("shift+Right"), QStringLiteral("shift+Right")});
        std::shared_ptr<WriteBackSession> session;
        // Evaluated again until it holds, creating a new session each time, so the one kept is the
        // one that saw the finished selection. A null session ends the condition before
        // selectedText() is called.
        QTRY_VERIFY_WITH_TIMEOUT((session = WriteBackSession::create(app)) && session->selectedText() == QStringLiteral("beta"),
                                 10000);
        // "alpha " is six units long, so ctrl+Right has to land on the "b" and not right behind
        // "alpha"; four steps with shift then cover "beta".
        QCOMPARE(session->selection(), AccessibleTextRange({6, 4}));
        QVERIFY(session->isEditableInput());
        QVERIFY(m_desktop.holdUsersClipboard(usersHtml));

        QCOMPARE(write(session, QStringLiteral("Beta-X"), mode), QStringLiteral("<written>"));
        // Read once, without retrying: a write that reports success must already be visible in the
        // input.
        QCOMPARE(attributeText(session->element(), QStringLiteral("AXValue")), value);
        QVERIFY(usersClipboardIsBack());
        stop(fixture);
    }

    // The session is captured while the fixture has the focus, then a window of this test process
    // takes it away. The write has to bring the fixture back by itself.
    void replacesTheInputWhileOurWindowIsInFront()
    {
        QProcess* fixture = nullptr;
        const RunningApplication app = startFixture(fixture, {QStringLiteral("--text"), QStringLiteral("draft text")});
        QCOMPARE(app.processIdentifier, fixture->processId());
        const auto session = captureWhenShown(app, QStringLiteral("draft text"));
        QVERIFY(session && session->originalValue() == QStringLiteral("draft text"));
        QVERIFY(m_desktop.holdUsersClipboard(usersHtml));

        QLineEdit panel;
        panel.setWindowTitle(QStringLiteral("Our panel"));
        panel.resize(300, 60);
        panel.show();
        // The window must be on screen before it can be activated by its id.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(TestSupport::activateWindow(QString::number(panel.winId())));
        // Shows that the panel really took the focus; otherwise the write below would succeed
        // without having to switch back.
        QVERIFY(!session->isFocused());

        QCOMPARE(write(session, QStringLiteral("final text"), Mode::replaceInput), QStringLiteral("<written>"));
        QCOMPARE(attributeText(session->element(), QStringLiteral("AXValue")), QStringLiteral("final text"));
        // After the write the target stays in front, not the panel.
        QCOMPARE(m_desktop.workspace->frontmostApplication().value_or(RunningApplication{}).processIdentifier, app.processIdentifier);
        QVERIFY(usersClipboardIsBack());
        stop(fixture);
    }

    void fixtureThatMisbehaves()
    {
        // It undoes our selection: the whole value goes through its Select All; a word cannot be
        // replaced, and nothing is pasted.
        QProcess* fixture = nullptr;
        RunningApplication app = startFixture(fixture, {QStringLiteral("--ignore-set-selection"), QStringLiteral("--text"),
                                                         QStringLiteral("one two")});
        QCOMPARE(app.processIdentifier, fixture->processId());
        auto session = captureWhenShown(app, QStringLiteral("one two"));
        QVERIFY(session);
        QVERIFY(m_desktop.holdUsersClipboard(usersHtml));
        QCOMPARE(write(session, QStringLiteral("three"), Mode::replaceInput), QStringLiteral("<written>"));
        QCOMPARE(attributeText(session->element(), QStringLiteral("AXValue")), QStringLiteral("three"));
        QVERIFY(usersClipboardIsBack());

        // Selects the last two letters of "three" with real keys, which work although the fixture
        // ignores selections set from outside.
        xdotool({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("shift+Left"), QStringLiteral("shift+Left")});
        QTRY_VERIFY_WITH_TIMEOUT((session = WriteBackSession::create(app)) && session->selectedText() == QStringLiteral("ee"),
                                 10000);
        // Inserting after "ee" needs the caret moved behind the selection, which this fixture does
        // not let happen, so the write is refused instead of pasting over the user's letters.
        QCOMPARE(write(session, QStringLiteral("four"), Mode::insertAfterSelection),
                 WriteBackSession::unrestorableSelectionMessage());
        QCOMPARE(attributeText(session->element(), QStringLiteral("AXValue")), QStringLiteral("three"));
        // The polling above created a new session, so this flag does not carry over from the first
        // write. False means the refusal came before anything was sent.
        QVERIFY(!session->hasAttemptedWrite());
        QVERIFY(usersClipboardIsBack());
        stop(fixture);

        // It pastes something else than it was given: the write is not confirmed, and not repeated.
        app = startFixture(fixture, {QStringLiteral("--reformat-paste"), QStringLiteral("--text"), QStringLiteral("quiet")});
        session = captureWhenShown(app, QStringLiteral("quiet"));
        QVERIFY(session);
        // "loud" was given and "LOUD" arrived, so the value differs from the expected one and the
        // session reports that it could not confirm the write.
        QCOMPARE(write(session, QStringLiteral("loud"), Mode::replaceInput), WriteBackSession::unconfirmedWriteMessage());
        QCOMPARE(attributeText(session->element(), QStringLiteral("AXValue")), QStringLiteral("LOUD"));
        // Unlike after the refusal above, the text did reach the input here, so the attempt counts
        // although the write ended in an error.
        QVERIFY(session->hasAttemptedWrite());
        // The clipboard was taken once, in the first half, so this also shows it surviving the
        // paste that went wrong.
        QVERIFY(usersClipboardIsBack());
        stop(fixture);
    }

    void passwordAndEmbeddedImage()
    {
        QProcess* fixture = nullptr;
        const RunningApplication app = startFixture(fixture, {QStringLiteral("--text"), QStringLiteral("visible")});
        QVERIFY(captureWhenShown(app, QStringLiteral("visible")));
        // Tab order: line, second, password, document, illustrated document.
        xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("t"), QStringLiteral("o"),
                 QStringLiteral("p")});
        // The focused password field must give no session. A null session alone does not say why,
        // so the lines below look up the focused element and check that it is the secure field.
        QTRY_VERIFY_WITH_TIMEOUT(!WriteBackSession::create(app), 10000);
        const auto application = Services::require<Accessibility>().applicationElement(app.processIdentifier);
        QVERIFY(application);
        const auto password
            = AX::element(Services::require<Accessibility>().attribute(*application, QStringLiteral("AXFocusedUIElement")));
        QVERIFY(password);
        QCOMPARE(attributeText(*password, QStringLiteral("AXSubrole")), QStringLiteral("AXSecureTextField"));
        QCOMPARE(attributeText(*password, QStringLiteral("AXValue")), QStringLiteral("<none>"));

        // From the password field the first Tab reaches the plain document and the second the
        // illustrated one.
        xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab")});
        std::shared_ptr<WriteBackSession> session;
        // Recognises the illustrated document by its text, because the focus passes through
        // another input on the way.
        QTRY_VERIFY_WITH_TIMEOUT((session = WriteBackSession::create(app)) && session->originalValue()
                                     && session->originalValue()->contains(QStringLiteral("after")),
                                 10000);
        // The input can be captured, but replacing all of it is ruled out: the text would take the
        // place of the embedded image as well.
        QCOMPARE(session->wholeInputWriteIssue(), WriteBackSession::embeddedObjectMessage());
        stop(fixture);
    }

    void writesIntoMousepad()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("note.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Hello 😀 mousepad world");
        // Flushes the buffered bytes to disk, so mousepad opens the complete text.
        file.close();
        QProcess* mousepad = startMousepad(file.fileName());
        QVERIFY(mousepad);
        const RunningApplication app = m_desktop.workspace->frontmostApplication().value_or(RunningApplication{});
        QCOMPARE(app.processIdentifier, mousepad->processId());
        // "mousepad" after the emoji: characters 8 to 16, UTF-16 units 9 to 17.
        QStringList keys{QStringLiteral("key"), QStringLiteral("ctrl+Home")};
        for (int i = 0; i < 8; ++i)
            keys << QStringLiteral("Right");
        for (int i = 0; i < 8; ++i)
            keys << QStringLiteral("shift+Right");
        xdotool(keys);
        std::shared_ptr<WriteBackSession> session;
        QTRY_VERIFY_WITH_TIMEOUT((session = WriteBackSession::create(app)) && session->selectedText() == QStringLiteral("mousepad"),
                                 15000);
        // Eight steps to the right cross nine UTF-16 units, because the emoji is one caret step
        // but two units. A session that passed on AT-SPI's character offsets would report 8 here.
        QCOMPARE(session->selection(), AccessibleTextRange({9, 8}));
        QVERIFY(m_desktop.holdUsersClipboard(usersHtml));

        // Its Paste item replaces the selection here, as Ctrl+V does.
        QCOMPARE(write(session, QStringLiteral("editor"), Mode::insertAfterSelection), QStringLiteral("<written>"));
        QCOMPARE(attributeText(session->element(), QStringLiteral("AXValue")), QStringLiteral("Hello 😀 mousepad\neditor world"));
        // A session sends its text once. A second write is refused, even with another mode, so
        // "editor" cannot end up in the document twice.
        QCOMPARE(write(session, QStringLiteral("editor"), Mode::replaceSelection), WriteBackSession::alreadySentMessage());
        QVERIFY(usersClipboardIsBack());
        stop(mousepad);
    }

    void readsMousepadThroughItsMenu()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("draft.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("first line\nsecond line\n");
        file.close();
        QProcess* mousepad = startMousepad(file.fileName());
        QVERIFY(mousepad);
        const RunningApplication app = m_desktop.workspace->frontmostApplication().value_or(RunningApplication{});
        // Down goes to the start of the second line and shift+End stops before its line feed.
        // "first line" and its line feed take 11 units, so the selection is 11 units from 11.
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("shift+End")});
        std::shared_ptr<WriteBackSession> session;
        QTRY_VERIFY_WITH_TIMEOUT((session = WriteBackSession::create(app)) && session->selectedText() == QStringLiteral("second line"),
                                 15000);
        QVERIFY(m_desktop.holdUsersClipboard(usersHtml));

        // The whole document is expected, final line feed included, although only its second line
        // is selected.
        QCOMPARE(readThroughClipboard(session).value_or(QStringLiteral("<none>")), QStringLiteral("first line\nsecond line\n"));
        // Reading selects everything, so the user's range has to be put back afterwards; polled
        // because mousepad may report it a little later.
        QTRY_COMPARE(selectionOf(session->element()), session->selection());
        QVERIFY(usersClipboardIsBack());
        stop(mousepad);
    }

    // Without a menu bar there are no Select All and Copy items to use, so the read depends on key
    // presses. That makes held modifiers and a change of focus matter, and the later parts try
    // both.
    void readsTheFixtureThroughKeys()
    {
        QProcess* fixture = nullptr;
        const RunningApplication app = startFixture(fixture, {QStringLiteral("--no-menu-bar"), QStringLiteral("--text"),
                                                               QStringLiteral("typed by hand")});
        xdotool({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("shift+Left"), QStringLiteral("shift+Left")});
        std::shared_ptr<WriteBackSession> session;
        QTRY_VERIFY_WITH_TIMEOUT((session = WriteBackSession::create(app)) && session->selectedText() == QStringLiteral("nd"),
                                 10000);
        QVERIFY(m_desktop.holdUsersClipboard(usersHtml));
        QCOMPARE(readThroughClipboard(session).value_or(QStringLiteral("<none>")), QStringLiteral("typed by hand"));
        // "typed by hand" has 13 units, so its last two letters start at 11.
        QTRY_COMPARE(selectionOf(session->element()), std::optional<AccessibleTextRange>(AccessibleTextRange{11, 2}));
        QVERIFY(usersClipboardIsBack());

        // The hotkey's Alt still held: the keys wait for it, and a read that it outlasts gives no
        // text rather than posting Ctrl+Alt+A.
        xdotool({QStringLiteral("keydown"), QStringLiteral("alt")});
        // Fires while the read below is waiting, so Alt is released in the middle of it and the
        // read can still finish.
        QTimer::singleShot(200, [] { xdotool({QStringLiteral("keyup"), QStringLiteral("alt")}); });
        QCOMPARE(readThroughClipboard(session).value_or(QStringLiteral("<none>")), QStringLiteral("typed by hand"));
        xdotool({QStringLiteral("keydown"), QStringLiteral("alt")});
        // Kept in a variable and compared after the keyup: a failed check returns at once and
        // would leave Alt pressed for the whole desktop.
        const std::optional<QString> whileHeld = readThroughClipboard(session);
        xdotool({QStringLiteral("keyup"), QStringLiteral("alt")});
        QCOMPARE(whileHeld.value_or(QStringLiteral("<none>")), QStringLiteral("<none>"));
        QTRY_COMPARE(selectionOf(session->element()), std::optional<AccessibleTextRange>(AccessibleTextRange{11, 2}));
        QVERIFY(usersClipboardIsBack());

        // The user switches to another window before the copy: no text, and no key goes there.
        QProcess* other = nullptr;
        const RunningApplication otherApp = startFixture(
            other, {QStringLiteral("--no-menu-bar"), QStringLiteral("--class"), QStringLiteral("other-fixture"),
                    QStringLiteral("--text"), QStringLiteral("someone else's text")});
        QVERIFY(otherApp.processIdentifier == other->processId());
        // Looked up in advance, so the sleeper below can switch windows with nothing but a
        // captured id.
        const QString otherWindow = TestSupport::windowOfProcess(other->processId());
        const auto otherSession = captureWhenShown(otherApp, QStringLiteral("someone else's text"));
        QVERIFY(otherSession);
        // The baseline for the end of the test: a Ctrl+A that landed in this window would change
        // its selection.
        const std::optional<AccessibleTextRange> otherSelection = otherSession->selection();
        QVERIFY(TestSupport::activateWindow(TestSupport::windowOfProcess(fixture->processId())));
        // The read has to begin with its own input focused, so that the switch during the read is
        // the only reason for it to give no text.
        QTRY_VERIFY(session->isFocused());
        // Recognises the pause after Select All by its length and switches windows at that moment,
        // between selecting and copying. It then sleeps as usual, so the timing of the read stays
        // the same.
        InputComposerController::shared().setSleeper([otherWindow](std::chrono::nanoseconds duration, CancelToken token) {
            if (duration == std::chrono::milliseconds(InputComposerController::selectAllWaitMs))
                TestSupport::activateWindow(otherWindow);
            return sleepFor(duration, token);
        });
        QCOMPARE(readThroughClipboard(session).value_or(QStringLiteral("<none>")), QStringLiteral("<none>"));
        // The controller is shared, so the replaced sleeper would otherwise stay in force for
        // later reads.
        InputComposerController::shared().setSleeper(sleepFor);
        // Gives a stray key time to arrive. Polling would not do, because an unchanged selection
        // matches immediately.
        QTest::qWait(300);
        QCOMPARE(selectionOf(otherSession->element()), otherSelection);
        QVERIFY(usersClipboardIsBack());
        stop(other);
        stop(fixture);
    }
};

// Creates a full application object, which the QLineEdit panel needs. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestWriteBackDesktop)
#include "tst_WriteBackDesktop.moc"
