// The Office edit session on the platform's stand-ins: a small editor behind the synthetic keys
// that copies its selection as plain text and RTF, pastes, moves its caret and extends its
// selection the way a word processor does, so every write is checked on the document it leaves.

#include "Capture/Office/OfficeEditSession.h"

#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/Selection/OfficeClipboardBridge.h"
#include "Platform/Fakes/FakeAccessibility.h"
#include "Platform/Fakes/FakeInputMonitor.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeSyntheticKeys.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "support/AwaitTask.h"
#include "support/CaptureErrorText.h"
#include "support/FakeOfficeEditor.h"

#include <QTest>

using namespace Platform;
using Session = OfficeEditSession;
using Bridge = OfficeClipboardBridge;

namespace {

// Drives an Office edit session from candidate through capture to write and checks the document,
// caret, key presses and clipboard it leaves. Before each test, init installs new platform fakes
// and an editor. Every synthetic key then goes first to the editor, which acts on the document and
// the fake clipboard, next to the input monitor as a marked key, and last to an optional hook of
// the test. A write session comes only from a capture, and a capture needs a candidate, so the
// helpers must be used in that order.
const QString wps = QStringLiteral("com.kingsoft.wpsoffice.mac");
// The same process id ties the fakes together: the running application, its focused window, its
// accessibility element and the target of each key press.
constexpr qint64 officePid = 4242;
constexpr quint32 documentWindow = 0x2200005;

// Fixed id and start time let separate calls describe the same process, which matters because
// showDocument and candidateSession each build their own copy. The localized name differs from the
// "WPS" the tests expect in a snapshot, so a session that simply passed this name on would fail.
RunningApplication application(const QString& bundle = wps)
{
    RunningApplication app;
    app.processIdentifier = officePid;
    app.processStartTime = 9000;
    app.bundleIdentifier = bundle;
    app.localizedName = QStringLiteral("LibreOffice");
    return app;
}

using Editor = TestSupport::FakeOfficeEditor;

using TestSupport::messageOf;

} // namespace

class TestOfficeEditSession : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeWorkspace> m_workspace;
    // The tests keep their own pointers to the installed services, so they can steer a fake or
    // read its records while the session uses it.
    std::shared_ptr<FakePrivacyAccess> m_access;
    std::shared_ptr<FakeAccessibility> m_ax;
    std::shared_ptr<FakePasteboard> m_board;
    std::shared_ptr<FakeSyntheticKeys> m_keys;
    std::shared_ptr<FakeInputMonitor> m_monitor;
    // Holds the document text together with anchor and caret, the two ends of the selection. Equal
    // ends mean that nothing is selected.
    Editor m_editor;
    // Called after the editor has handled a press.
    std::function<void(const FakeSyntheticKeys::Press&)> m_afterPress;
    // Two formats, so that putting back the plain text alone does not pass as restoring the
    // clipboard.
    const PasteboardContents m_users{PasteboardEntry{QStringLiteral("text/plain"), "the user's clipboard"},
                                     PasteboardEntry{QStringLiteral("text/html"), "<b>the user's clipboard</b>"}};

    // Sets the application, focused window, title and key target together, so that they agree on
    // the program in front. Tests call it again after init to switch to another title or bundle.
    void showDocument(const QString& title, const QString& bundle = wps)
    {
        const RunningApplication app = application(bundle);
        m_workspace->addRunning(app);
        m_workspace->setFrontmost(app);
        m_workspace->setFocusedWindow(officePid, documentWindow);
        m_workspace->setWindowTitle(documentWindow, title);
        m_keys->focused = app;
    }

    // Registers an element and makes it the focused one of the application. The element is added
    // first because the application's attributes refer to it. A test that never calls this runs
    // with no focused element.
    void focus(const QString& role, const QString& subrole = QString())
    {
        QHash<QString, AXValue> attributes{{QStringLiteral("AXRole"), role}};
        if (!subrole.isEmpty())
            attributes.insert(QStringLiteral("AXSubrole"), subrole);
        const AccessibleElement focused = m_ax->add(attributes);
        const AccessibleElement app = m_ax->add({{QStringLiteral("AXFocusedUIElement"), focused}});
        m_ax->setApplication(officePid, app);
    }

    // Returns null when no candidate is offered, so a test has to check the pointer before using
    // it. It asks for the default bundle, whatever showDocument was last given.
    std::shared_ptr<Session> candidateSession()
    {
        const std::optional<SelectionSnapshot> snapshot = Session::candidate(application());
        if (!snapshot || !snapshot->officeCandidate)
            return nullptr;
        return snapshot->officeCandidate;
    }

    // Runs the coroutine to its end before returning. Tests that expect a failure wrap the call in
    // messageOf, which turns the outcome into a text to compare.
    SelectionSnapshot capture(const std::shared_ptr<Session>& session)
    {
        QCoro::Task<SelectionSnapshot> task = session->capture();
        return TestSupport::awaitTask(task);
    }

    // The task is awaited inside this call, so the text passed by reference outlives it.
    void write(const std::shared_ptr<SelectionWritingSession>& session, const QString& text, WriteBackMode mode)
    {
        QCoro::Task<> task = session->write(text, mode, RequestContext{});
        TestSupport::awaitTask(task);
    }

    // A write session for the editor's selection, read as the user would have it read.
    std::shared_ptr<SelectionWritingSession> writeSession()
    {
        // Goes through a real capture, which presses the copy key. Tests that count presses
        // therefore clear the list after calling this. The result is null if there is no candidate
        // or the selection cannot be written.
        const std::shared_ptr<Session> candidate = candidateSession();
        if (!candidate)
            return nullptr;
        const SelectionSnapshot snapshot = capture(candidate);
        return snapshot.writeSession;
    }

    // Counts the presses since the list was last cleared, whatever their modifiers.
    int pressesOf(quint32 keyCode) const
    {
        return int(std::count_if(m_keys->presses.cbegin(), m_keys->presses.cend(),
                                 [keyCode](const FakeSyntheticKeys::Press& p) { return p.keyCode == keyCode; }));
    }

private Q_SLOTS:
    void init()
    {
        // All fakes are made anew, so presses, clipboard reads and window titles from one test
        // cannot reach the next. They must exist before showDocument and the clipboard write
        // below, which use them directly.
        m_workspace = std::make_shared<FakeWorkspace>();
        m_access = std::make_shared<FakePrivacyAccess>();
        m_access->accessibilityTrusted = true;
        m_ax = std::make_shared<FakeAccessibility>();
        m_board = std::make_shared<FakePasteboard>();
        m_keys = std::make_shared<FakeSyntheticKeys>();
        m_monitor = std::make_shared<FakeInputMonitor>();
        Services::install<Workspace>(m_workspace);
        Services::install<PrivacyAccess>(m_access);
        Services::install<Accessibility>(m_ax);
        Services::install<Pasteboard>(m_board);
        Services::install<SyntheticKeys>(m_keys);
        Services::install<InputMonitor>(m_monitor);
        showDocument(QStringLiteral("Report.docx - LibreOffice Writer"));
        m_board->writeFromOtherProgram(m_users);
        m_editor = Editor{};
        m_afterPress = nullptr;
        // This closure links the fakes: a key pressed by the session changes the document or the
        // clipboard before the press returns, as if the program had handled it at once.
        m_keys->onPress = [this](const FakeSyntheticKeys::Press& press) {
            // The editor comes first, so the monitor and the hook see the document as it is after
            // the key.
            m_editor.press(press, *m_board);
            // The desktop reports the program's own keys back to the monitor, marked.
            m_monitor->sendKeyDown(press.keyCode, press.modifierFlags, true);
            if (m_afterPress)
                m_afterPress(press);
        };
        // Waits shrink to zero but still go through sleepFor with the caller's token, so the tests
        // run fast and cancelling a wait keeps working.
        const Sleeper quick = [](std::chrono::nanoseconds, CancelToken token) {
            return sleepFor(std::chrono::nanoseconds(0), token);
        };
        // The session class and the shared bridge each take their own sleeper, so both have to be
        // set.
        Session::setSleeper(quick);
        Bridge::shared().setSleeper(quick);
    }

    void cleanup()
    {
        // The bridge is one object shared by all tests. Work still under way here would run on
        // into the next test, after its services had been replaced.
        QVERIFY(!Bridge::shared().isBusy());
        Services::clear();
    }

    void candidate_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("subrole");
        QTest::addColumn<bool>("offered");
        const QString writer = QStringLiteral("Report.docx - LibreOffice Writer");
        // An empty role means that focus() is not called. The rows accept a missing focused
        // element and a text area, and refuse the kinds of field that hold a search or a form
        // entry rather than the document.
        QTest::newRow("no focused element") << wps << writer << QString() << QString() << true;
        QTest::newRow("the document body") << wps << writer << "AXTextArea" << QString() << true;
        QTest::newRow("a spreadsheet") << wps << "Plan.ods - LibreOffice Calc" << "AXTextArea" << QString() << true;
        // The title names the right program but carries no document extension, which is enough to
        // refuse it.
        QTest::newRow("no document extension") << wps << "Untitled 1 - LibreOffice Writer" << QString() << QString()
                                               << false;
        QTest::newRow("the find bar") << wps << writer << "AXSearchField" << QString() << false;
        QTest::newRow("a text field") << wps << writer << "AXTextField" << QString() << false;
        QTest::newRow("a combo box") << wps << writer << "AXComboBox" << QString() << false;
        QTest::newRow("a password field") << wps << writer << "AXTextField" << "AXSecureTextField" << false;
        // These titles do carry document extensions, so it must be the bundle that gets them
        // refused.
        QTest::newRow("Word") << "com.microsoft.Word" << "Report.docx - Microsoft Word" << QString() << QString() << false;
        QTest::newRow("Excel") << "com.microsoft.Excel" << "Plan.xlsx - Microsoft Excel" << QString() << QString()
                               << false;
    }

    void candidate()
    {
        QFETCH(QString, bundle);
        QFETCH(QString, title);
        QFETCH(QString, role);
        QFETCH(QString, subrole);
        QFETCH(bool, offered);
        showDocument(title, bundle);
        if (!role.isEmpty())
            focus(role, subrole);
        m_monitor->sendKeyDown(0);
        // Read before the candidate is made and compared with the candidate's own revision below.
        // Offering a candidate must record the current state of input, not count as input itself.
        const quint64 revision = OfficeInteractionState::shared().revision();

        const std::optional<SelectionSnapshot> snapshot = Session::candidate(application(bundle));
        QCOMPARE(snapshot.has_value(), offered);
        QVERIFY(OfficeInteractionState::shared().isInstalled());
        // Offering a candidate has no side effects: no key is pressed and the clipboard is not
        // read. Both are left to capture.
        QVERIFY(m_keys->presses.isEmpty());
        QCOMPARE(m_board->reads, 0);
        // A refused row has no snapshot, so the checks below would read an empty optional.
        if (!offered)
            return;
        QVERIFY(snapshot->text.isEmpty());
        QCOMPARE(snapshot->appID, qint32(officePid));
        QCOMPARE(snapshot->appName, QStringLiteral("WPS"));
        // At this stage the snapshot is only an offer. It has neither text nor a write session,
        // and officeCandidate is what a later capture starts from.
        QVERIFY(!snapshot->canWrite);
        QVERIFY(!snapshot->writeSession);
        QVERIFY(!snapshot->bounds);
        QVERIFY(!snapshot->readOnlyNote);
        QCOMPARE(snapshot->targetDescription, SelectionSnapshot::originalSelectionDescription());
        QVERIFY(snapshot->officeCandidate);
        QVERIFY(snapshot->officeCandidate->source().isEmpty());
        QCOMPARE(snapshot->officeCandidate->revision(), revision);
        QCOMPARE(snapshot->officeCandidate->document().title, title);
    }

    // Two limits are tested on both sides: up to 2,000 characters can be written back and up to
    // 12,000 can be read. Between them a snapshot still has a session, but with canWrite false and
    // a note saying why.
    void captureLimits_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("rtf");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("canWrite");
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("note");
        const QString docx = QStringLiteral("Report.docx - LibreOffice Writer");
        const QString none;
        const QString over = Session::overWriteLimitNote();
        const QString readOnly = Session::readOnlyNote();
        // The line break counts as a character: 1,999 letters and one break make exactly 2,000,
        // the largest selection that may be written.
        QTest::newRow("2,000 characters in a docx")
            << docx << QString(1999, QLatin1Char('a')) + QLatin1Char('\n') << true << none << true << true << none;
        QTest::newRow("2,001 characters in a docx")
            << docx << QString(2001, QLatin1Char('a')) << true << none << false << true << over;
        QTest::newRow("12,000 characters") << docx << QString(12000, QLatin1Char('a')) << true << none << false << true
                                           << over;
        // Each "é" here is two code units, one character.
        QTest::newRow("12,000 characters of two code units")
            << docx << QString(12000, QChar(0x65)).replace(QStringLiteral("e"), QStringLiteral("e\u0301")) << true
            << none << false << true << over;
        // Beyond the reading limit capture fails with an error, so the remaining columns of this
        // row are never compared.
        QTest::newRow("12,001 characters") << docx << QString(12001, QLatin1Char('a')) << true
                                           << Session::tooLongMessage() << false << false << none;
        // Workbooks, and copies without RTF, can be read but not written. Unlike a selection over
        // the write limit, they get no write session at all.
        QTest::newRow("an xlsx workbook") << "Plan.xlsx - LibreOffice Calc" << "North\t12" << true << none << false
                                          << false << readOnly;
        QTest::newRow("an ods workbook") << "Plan.ods - LibreOffice Calc" << "North\t12" << true << none << false
                                         << false << readOnly;
        QTest::newRow("a copy without RTF") << docx << "Hello" << false << none << false << false << readOnly;
    }

    void captureLimits()
    {
        QFETCH(QString, title);
        QFETCH(QString, selection);
        QFETCH(bool, rtf);
        QFETCH(QString, error);
        QFETCH(bool, canWrite);
        QFETCH(bool, session);
        QFETCH(QString, note);
        showDocument(title);
        m_editor.text = selection;
        // Puts the caret at the end of the text, so that the whole of it is selected. The
        // comparison with snapshot.text below depends on that.
        m_editor.caret = int(selection.size());
        m_editor.offersRtf = rtf;
        const std::shared_ptr<Session> candidate = candidateSession();
        QVERIFY(candidate);

        SelectionSnapshot snapshot;
        QCOMPARE(messageOf([&] { snapshot = capture(candidate); }), error.isEmpty() ? QStringLiteral("<no error>") : error);
        // Checked before the early return, because the user's clipboard has to be back in place
        // after a failed capture as well.
        QCOMPARE(m_board->contents(), m_users);
        // The candidate stays without source text even after a successful capture. The text goes
        // to the snapshot and its write session.
        QVERIFY(candidate->source().isEmpty());
        if (!error.isEmpty())
            return;
        QCOMPARE(snapshot.text, selection);
        QCOMPARE(snapshot.appName, QStringLiteral("WPS"));
        QCOMPARE(snapshot.canWrite, canWrite);
        QCOMPARE(bool(snapshot.writeSession), session);
        QCOMPARE(snapshot.readOnlyNote.value_or(QString()), note);
        QVERIFY(!snapshot.officeCandidate);
        QCOMPARE(snapshot.targetDescription, title + Session::capturedDescriptionSuffix());
        if (!session)
            return;
        // The write session carries on the candidate's title and revision. Keeping the old
        // revision means that input arriving after the candidate was offered still counts against
        // the write.
        QCOMPARE(snapshot.writeSession->insertionTitle(), candidate->insertionTitle());
        QCOMPARE(std::static_pointer_cast<Session>(snapshot.writeSession)->revision(), candidate->revision());
        if (!canWrite) {
            // Over the write limit, the session refuses before touching anything.
            m_keys->presses.clear();
            // The session exists, yet write refuses it before any key is pressed. Nothing was
            // tried, so hasAttemptedWrite stays false.
            QCOMPARE(messageOf([&] { write(snapshot.writeSession, QStringLiteral("Hola"), WriteBackMode::replaceSelection); }),
                     Session::notSupportedMessage());
            QVERIFY(m_keys->presses.isEmpty());
            QVERIFY(!snapshot.writeSession->hasAttemptedWrite());
        }
    }

    // Both rows send the same two keys and differ only in the mark that tells the program's own
    // keys from the user's.
    void inputElsewhereEndsTheCandidate_data()
    {
        QTest::addColumn<bool>("users");
        QTest::newRow("a key press of the user") << true;
        QTest::newRow("the program's own keys") << false;
    }

    void inputElsewhereEndsTheCandidate()
    {
        QFETCH(bool, users);
        m_editor.text = QStringLiteral("Hello world");
        QVERIFY(m_editor.select(QStringLiteral("world")));
        const std::shared_ptr<Session> candidate = candidateSession();
        QVERIFY(candidate);
        // The last argument is the mark. With users true the keys arrive unmarked and must end the
        // candidate, and with users false they must be ignored.
        m_monitor->sendKeyDown(0, 0, !users);
        m_monitor->sendKeyDown(Bridge::copyKeyCode, Bridge::commandFlag, !users);
        QString text;
        // When capture fails, the assignment never happens and text stays empty, which is what the
        // next comparison expects of the user row.
        const QString message = messageOf([&] { text = capture(candidate).text; });
        QCOMPARE(message, users ? Bridge::changedMessage() : QStringLiteral("<no error>"));
        QCOMPARE(text, users ? QString() : QStringLiteral("world"));
        // A candidate ended by the user's input is refused before the copy key is pressed.
        // Otherwise exactly one press, the copy, is made.
        QCOMPARE(m_keys->presses.size(), users ? 0 : 1);
        QCOMPARE(m_board->contents(), m_users);
    }

    // The column expected is the whole document afterwards, and pasted is the part that went in.
    // They are kept apart because line breaks are adjusted before pasting, so pasted can differ
    // from text.
    void write_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("wps"); // WPS Office's arrow keys, else LibreOffice's
        const int replace = int(WriteBackMode::replaceSelection);
        const int insert = int(WriteBackMode::insertAfterSelection);
        QTest::newRow("replace") << replace << "A Hello B" << "Hello" << "Hola" << "A Hola B" << "Hola" << false;
        // An insertion gets a line of its own. If the source has no final line break, one is put
        // in front, so "Hola." is pasted as "\nHola.".
        QTest::newRow("insert after a source without a line break")
            << insert << "Hello world.\nNext" << "Hello world." << "Hola." << "Hello world.\nHola.\nNext" << "\nHola." << false;
        QTest::newRow("insert after a source that ends the document")
            << insert << "Hello world." << "world." << "Hola." << "Hello world.\nHola." << "\nHola." << false;
        // Here the source already ends its line, so the break goes behind the text instead:
        // "Hola." is pasted as "Hola.\n" and "Next" stays on its own line.
        QTest::newRow("insert after a source ending with a line break")
            << insert << "Hello world.\nNext" << "Hello world.\n" << "Hola." << "Hello world.\nHola.\nNext" << "Hola.\n" << false;
        // The selection's leading breaks win over the text's own. The source starts with two and
        // the text with one, and two are pasted, neither one nor three.
        QTest::newRow("two leading line breaks kept against one")
            << replace << "X\n\nHello\nY" << "\n\nHello" << "\nHola" << "X\n\nHola\nY" << "\n\nHola" << false;
        QTest::newRow("a trailing line break kept") << replace << "Hello\nY" << "Hello\n" << "Hola" << "Hola\nY"
                                                    << "Hola\n" << false;
        // A break the text brings along is not added to the one kept from the selection: both end
        // with one and a single one is pasted.
        QTest::newRow("a text with its own trailing line break")
            << replace << "Hello\nY" << "Hello\n" << "Hola\n" << "Hola\nY" << "Hola\n" << false;
        // Both kinds of line ending become a plain line feed before pasting: "Uno\r\nDos\rTres"
        // goes in as "Uno\nDos\nTres".
        QTest::newRow("CR LF and a lone CR") << replace << "A Hello B" << "Hello" << "Uno\r\nDos\rTres"
                                             << "A Uno\nDos\nTres B" << "Uno\nDos\nTres" << false;
        QTest::newRow("WPS: replace") << replace << "A Hello B" << "Hello" << "Hola" << "A Hola B" << "Hola" << true;
        QTest::newRow("WPS: a trailing line break kept") << replace << "Hello\nY" << "Hello\n" << "Hola" << "Hola\nY"
                                                         << "Hola\n" << true;
        QTest::newRow("WPS: insert after a source without a line break")
            << insert << "Hello world.\nNext" << "Hello world." << "Hola." << "Hello world.\nHola.\nNext" << "\nHola."
            << true;
    }

    void write()
    {
        QFETCH(int, mode);
        QFETCH(QString, document);
        QFETCH(QString, selection);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(QString, pasted);
        // Inside this method wps is the row's flag and hides the bundle string of the same name.
        // The default argument of showDocument still means the string.
        QFETCH(bool, wps);
        if (wps)
            showDocument(QStringLiteral("Report.docx - WPS Office"));
        // The two switches choose how the editor moves its caret and copies a final line break.
        // They have to be set before writeSession(), whose capture already copies from the editor.
        m_editor.movesFromCaret = !wps;
        m_editor.dropsFinalLineBreak = !wps;
        m_editor.text = document;
        QVERIFY(m_editor.select(selection));
        const std::shared_ptr<SelectionWritingSession> session = writeSession();
        QVERIFY(session);
        // Forgets the copy made by the capture, so the counts below belong to the write alone.
        m_keys->presses.clear();

        QCOMPARE(messageOf([&] { write(session, text, WriteBackMode(mode)); }), QStringLiteral("<no error>"));
        QCOMPARE(m_editor.text, expected);
        // The caret stands after the pasted text, nothing selected.
        QCOMPARE(m_editor.anchor, m_editor.caret);
        // The text just left of the caret must end with what was pasted, so the caret stands
        // directly behind it.
        QCOMPARE(m_editor.text.left(m_editor.caret).right(pasted.size()), pasted);
        QVERIFY(session->hasAttemptedWrite());
        QCOMPARE(pressesOf(Session::pasteKeyCode), 1);
        const int inserted = WriteBackMode(mode) == WriteBackMode::insertAfterSelection ? 1 : 0;
        // One press per pasted character, and for an insertion one more, plus another when wps is
        // false. Replacing with "Hola" takes 4, inserting "\nHola." takes 6 + 1 + 1 = 8, or 7 with
        // wps true. This works because every character in the rows is a single UTF-16 unit.
        QCOMPARE(pressesOf(Session::leftArrowKeyCode), int(pasted.size()) + inserted + (wps ? 0 : inserted));
        // One copy before the paste checks that the selection is still the captured one, and one
        // after it reads the pasted text back.
        QCOMPARE(pressesOf(Bridge::copyKeyCode), 2);
        // Each key has to go to the document's process and carry the mark, or the monitor would
        // take it for the user's input.
        for (const FakeSyntheticKeys::Press& press : std::as_const(m_keys->presses)) {
            QCOMPARE(press.processIdentifier, officePid);
            QVERIFY(press.marked);
        }
        QCOMPARE(m_board->contents(), m_users);

        // One write per session.
        m_keys->presses.clear();
        // The session is used up by its first write. A second call is refused without pressing a
        // key, so the same text cannot go in twice.
        QCOMPARE(messageOf([&] { write(session, text, WriteBackMode(mode)); }), Session::notSupportedMessage());
        QVERIFY(m_keys->presses.isEmpty());
    }

    // The column consumed says whether the refusal came before or after the paste. Before it the
    // document is unchanged and the session counts as unused. After it the pasted text stays in
    // the document and the session is spent.
    void writeRefusals_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<QString>("expected");
        const QString unchanged = QStringLiteral("A Hello B");
        QTest::newRow("an empty text") << "empty" << Session::notSupportedMessage() << false << unchanged;
        QTest::newRow("replacing the whole input") << "input" << Session::notSupportedMessage() << false << unchanged;
        QTest::newRow("a text over 2,000 characters") << "long" << Session::notSupportedMessage() << false << unchanged;
        QTest::newRow("the selection changed") << "reselected" << Session::selectionChangedMessage() << false
                                               << unchanged;
        // The capture had RTF but the copy made for the write does not, so the write stops before
        // pasting.
        QTest::newRow("no RTF in the copy") << "no rtf" << Session::boundariesMessage() << false << unchanged;
        QTest::newRow("a click elsewhere before the write") << "click" << Bridge::changedMessage() << false << unchanged;
        // Accepted and pasted; a copy of line breaks alone reads as no text, so nothing confirms it.
        QTest::newRow("only line breaks") << "breaks" << Session::unverifiedMessage() << true << "A \n\n B";
        // LibreOffice moves the caret on from a selection made backwards: the text lands in front
        // of it, and the check of the character before the text says so.
        QTest::newRow("an insert after a backward selection")
            << "backwards" << Session::unverifiedMessage() << true << "A \nHolaHello B";
        // The editor drops the last character of the paste, so the text read back is "Hol" rather
        // than "Hola" and the write reports that it could not be confirmed.
        QTest::newRow("the paste differs") << "paste differs" << Session::unverifiedMessage() << true << "A Hol B";
        // The click comes after the paste, so "Hola" is already in the document and is not taken
        // out again.
        QTest::newRow("a click elsewhere while reselecting")
            << "click while reselecting" << Bridge::changedMessage() << true << "A Hola B";
    }

    void writeRefusals()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(bool, consumed);
        QFETCH(QString, expected);
        m_editor.text = QStringLiteral("A Hello B");
        QVERIFY(m_editor.select(QStringLiteral("Hello")));
        // The session is captured while everything is in order. Each situation is set up only
        // afterwards, so it is the write that has to notice it.
        const std::shared_ptr<SelectionWritingSession> session = writeSession();
        QVERIFY(session);
        m_keys->presses.clear();

        QString text = QStringLiteral("Hola");
        WriteBackMode mode = WriteBackMode::replaceSelection;
        if (situation == QLatin1String("empty"))
            text.clear();
        if (situation == QLatin1String("input"))
            mode = WriteBackMode::replaceInput;
        if (situation == QLatin1String("breaks"))
            text = QStringLiteral("\n\n");
        if (situation == QLatin1String("long"))
            text = QString(2001, QLatin1Char('x'));
        if (situation == QLatin1String("reselected"))
            QVERIFY(m_editor.select(QStringLiteral("Hello B")));
        if (situation == QLatin1String("backwards")) {
            // The same text stays selected, but the caret now stands at its start, as after
            // selecting backwards.
            std::swap(m_editor.anchor, m_editor.caret);
            mode = WriteBackMode::insertAfterSelection;
        }
        if (situation == QLatin1String("no rtf"))
            m_editor.offersRtf = false;
        if (situation == QLatin1String("click"))
            m_monitor->sendMouse(InputEvent::Kind::leftMouseDown);
        if (situation == QLatin1String("paste differs"))
            m_editor.pasteFilter = [](const QString& pasted) { return pasted.chopped(1); };
        // Clicks at the second left arrow, once the session is already stepping back over the
        // pasted text. The count equals 2 for one press only, so there is a single click.
        if (situation == QLatin1String("click while reselecting"))
            m_afterPress = [this](const FakeSyntheticKeys::Press& press) {
                if (press.keyCode == Session::leftArrowKeyCode && pressesOf(Session::leftArrowKeyCode) == 2)
                    m_monitor->sendMouse(InputEvent::Kind::leftMouseDown);
            };

        QCOMPARE(messageOf([&] { write(session, text, mode); }), message);
        QCOMPARE(session->hasAttemptedWrite(), consumed);
        QCOMPARE(m_editor.text, expected);
        // A refusal before the paste must not press the paste key at all, and a later one must not
        // press it again.
        QCOMPARE(pressesOf(Session::pasteKeyCode), consumed ? 1 : 0);
        if (situation == QLatin1String("paste differs")) {
            // What was pasted stays selected for the user to check.
            // (as many characters back as were meant to be pasted).
            QCOMPARE(m_editor.selected(), QStringLiteral(" Hol"));
            // The right arrow would collapse the selection, so it must not be pressed here.
            QCOMPARE(pressesOf(Session::rightArrowKeyCode), 0);
        }
        QCOMPARE(m_board->contents(), m_users);

        if (consumed) {
            // With the filter and the hook removed, nothing around the session stands in the way
            // of a second write, so the refusal has to come from the session itself.
            m_editor.pasteFilter = nullptr;
            m_afterPress = nullptr;
            m_keys->presses.clear();
            QCOMPARE(messageOf([&] { write(session, QStringLiteral("Hola"), WriteBackMode::replaceSelection); }),
                     Session::notSupportedMessage());
            QVERIFY(m_keys->presses.isEmpty());
        }
    }

    // Another program takes the clipboard during the write: what it put there stays.
    void clipboardTakenMeanwhileIsNotPutBack()
    {
        m_editor.text = QStringLiteral("A Hello B");
        QVERIFY(m_editor.select(QStringLiteral("Hello")));
        const std::shared_ptr<SelectionWritingSession> session = writeSession();
        QVERIFY(session);
        // The right arrow is pressed after the paste, to leave the selection. The other program
        // thus takes the clipboard late in the write, when putting the user's contents back would
        // overwrite its text.
        m_afterPress = [this](const FakeSyntheticKeys::Press& press) {
            if (press.keyCode == Session::rightArrowKeyCode)
                m_board->writeStringFromOtherProgram(QStringLiteral("copied by a clipboard manager"));
        };
        // Losing the clipboard at this point does not make the write fail, since the text is
        // already in the document.
        QCOMPARE(messageOf([&] { write(session, QStringLiteral("Hola"), WriteBackMode::replaceSelection); }),
                 QStringLiteral("<no error>"));
        QCOMPARE(m_editor.text, QStringLiteral("A Hola B"));
        QCOMPARE(m_board->string(), QStringLiteral("copied by a clipboard manager"));
    }
};

// Everything here runs on fakes without windows or fonts, so an application object without a GUI
// is enough.
QTEST_GUILESS_MAIN(TestOfficeEditSession)
#include "tst_OfficeEditSession.moc"
