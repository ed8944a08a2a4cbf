// The guarded write into another application's input and the read through its Select All and
// Copy, on the platform's stand-ins: an input whose Edit menu acts on it, a clipboard that holds
// the user's contents, and waits that take no time.
#include "Capture/Selection/WriteBackSession.h"
#include "Platform/Fakes/FakeAccessibility.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeSyntheticKeys.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "UI/Selection/InputComposerController.h"
#include "support/AwaitTask.h"

#include <QTest>

using namespace Platform;
using Mode = WriteBackMode;

// Registers the enum with Qt's meta types, which the addColumn<Mode> and QFETCH in
// writesInEachMode need to carry it in a QVariant.
Q_DECLARE_METATYPE(Mode)

namespace {

// The two attributes that carry the input's state. The onSet handler in init() also matches on
// rangeName to recognise a request to move the selection.
const QString valueName = QStringLiteral("AXValue");
const QString rangeName = QStringLiteral("AXSelectedTextRange");

// Two entries, not one, so that a restore which brought back the plain text but lost the HTML
// would not compare equal.
PasteboardContents usersClipboard()
{
    return {PasteboardEntry{QStringLiteral("text/plain"), "the user's text"},
            PasteboardEntry{QStringLiteral("text/html"), "<i>the user's text</i>"}};
}

} // namespace

// The fixture plays the other application. m_value and m_selection are its real state, show()
// publishes them as accessibility attributes, and the handlers set in init() change them when the
// code under test sets a range, presses a menu item or posts a key. Tests capture a session,
// disturb this state, often from inside a wait, and then check the message, the input, the
// clipboard and the recorded waits.
class TestWriteBackSession : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeAccessibility> m_ax;
    std::shared_ptr<FakeWorkspace> m_workspace;
    std::shared_ptr<FakePasteboard> m_board;
    std::shared_ptr<FakePrivacyAccess> m_privacy;
    std::shared_ptr<FakeSyntheticKeys> m_keys;
    const RunningApplication m_app{501, 9, 0, QStringLiteral("org.example.Editor"), QStringLiteral("Editor")};
    // Carries the id of the running test process, where m_app and m_other have fixed ids of their
    // own.
    const RunningApplication m_ourPanel{QCoreApplication::applicationPid(), 3, 0, QStringLiteral("com.brannic.VeltoraPro"),
                                        QStringLiteral("Veltora Pro")};
    const RunningApplication m_other{777, 4, 0, QStringLiteral("org.example.Other"), QStringLiteral("Other")};

    // The other application's input.
    AccessibleElement m_application;
    AccessibleElement m_input;
    // A direct assignment is not visible to the session until show() runs, which is why changes go
    // through type().
    QString m_value;
    // Location and length count QString units in m_value: {6, 5} in "Hello world" is "world", and
    // a length of 0 is a caret.
    AccessibleTextRange m_selection;
    // Its Edit menu.
    AccessibleElement m_menuBar;
    AccessibleElement m_copy;
    AccessibleElement m_paste;
    AccessibleElement m_selectAll;
    // When set, the onSet handler reports success but leaves m_selection alone, so the refusal
    // shows only to code that reads the range back.
    bool m_ignoresRangeSetting = false;
    // What the application makes of a pasted text.
    std::function<QString(const QString&)> m_reformat;
    // Counts presses of the Paste item, so a test can tell a write refused beforehand from one
    // whose text reached the input.
    int m_pastes = 0;

    // Every wait, in milliseconds, and what happens during one.
    QList<int> m_sleeps;
    // Gets the length of the wait, which tests compare with the wait constants to act at one
    // particular moment of a write or read.
    std::function<void(int ms)> m_duringSleep;

    // Sets the three attributes together, so the selected text agrees with the value and the
    // range: "Hello world" with {6, 5} publishes "world".
    void show()
    {
        m_ax->set(m_input, valueName, m_value);
        m_ax->set(m_input, rangeName, m_selection);
        m_ax->set(m_input, QStringLiteral("AXSelectedText"), m_value.mid(m_selection.location, m_selection.length));
    }

    // The user edits the input.
    void type(const QString& value, AccessibleTextRange selection)
    {
        m_value = value;
        m_selection = selection;
        show();
    }

    // Returns the element handle, by which the onAction handler later tells Copy, Paste and Select
    // All apart.
    AccessibleElement menuItem(const QString& title, const QString& key)
    {
        return m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuItem")},
                          {QStringLiteral("AXTitle"), title},
                          {QStringLiteral("AXEnabled"), true},
                          {QStringLiteral("AXMenuItemCmdChar"), key},
                          {QStringLiteral("AXMenuItemCmdModifiers"), 0.0}});
    }

    // The item stays in the menu's children and is merely disabled. noPasteItem relies on a
    // disabled item counting as not found.
    void removeMenuItem(const AccessibleElement& item) { m_ax->set(item, QStringLiteral("AXEnabled"), false); }

    // Only the link from the application to the menu bar goes. The item handles stay valid, so the
    // key handler in init() can still act through them.
    void removeMenuBar() { m_ax->set(m_application, QStringLiteral("AXMenuBar"), AXValue{}); }

    // Moves the focus within the editor alone; the frontmost application and the process with the
    // keyboard are separate state in m_workspace and m_keys.
    void focus(const AccessibleElement& element) { m_ax->set(m_application, QStringLiteral("AXFocusedUIElement"), element); }

    // Stands in for a real wait without suspending: it records the length, runs the hook, and
    // returns or throws at once.
    QCoro::Task<> step(std::chrono::nanoseconds duration, CancelToken token)
    {
        // The cast drops fractions, so a wait shorter than a millisecond would be recorded as 0.
        const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
        m_sleeps.append(ms);
        if (m_duringSleep)
            m_duringSleep(ms);
        // Checked after the hook, so that a cancel made during a wait ends that same wait.
        token.throwIfCancelled();
        co_return;
    }

    // The returned function keeps a pointer to this fixture, so it must not stay installed once
    // the tests are over; cleanup() replaces it.
    Sleeper sleeper()
    {
        return [this](std::chrono::nanoseconds duration, CancelToken token) { return step(duration, token); };
    }

    // Captures the input as it is at this moment, so a test must set up value, selection and role
    // first. A missing session aborts the run, which lets callers use the pointer without a check.
    std::shared_ptr<WriteBackSession> capture()
    {
        auto session = WriteBackSession::create(m_app);
        if (!session)
            qFatal("no session for the editor's input");
        return session;
    }

    // The write's refusal, or "<written>".
    QString write(const std::shared_ptr<WriteBackSession>& session, const QString& text, Mode mode,
                  RequestContext context = {})
    {
        try {
            // Runs the coroutine to its end here, and an exception thrown inside it comes out of
            // this call, which the catch clauses depend on.
            TestSupport::awaitTask(session->write(text, mode, context));
        } catch (const CaptureError& error) {
            // The description is what tests compare with the session's static message functions.
            return error.description();
        } catch (const CancellationError&) {
            return QStringLiteral("<cancelled>");
        }
        return QStringLiteral("<written>");
    }

    // An empty optional means that nothing was read, which is different from an input whose text
    // is empty.
    static std::optional<QString> read(const std::shared_ptr<WriteBackSession>& session)
    {
        return TestSupport::awaitTask(InputComposerController::shared().readInputViaClipboard(session, RequestContext{}));
    }

    // Compares the whole contents, both entries and their data, and not just the plain string.
    bool clipboardIsTheUsers() const { return m_board->contents() == usersClipboard(); }

    // Waits are told apart by length alone, so two kinds of wait with the same length would be
    // counted together.
    int count(int ms) const { return int(m_sleeps.count(ms)); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so every row
    // starts with new fakes and the same input.
    void init()
    {
        m_ax = std::make_shared<FakeAccessibility>();
        m_workspace = std::make_shared<FakeWorkspace>();
        m_board = std::make_shared<FakePasteboard>();
        m_privacy = std::make_shared<FakePrivacyAccess>();
        m_keys = std::make_shared<FakeSyntheticKeys>();
        m_privacy->accessibilityTrusted = true;
        Services::install<Accessibility>(m_ax);
        Services::install<Workspace>(m_workspace);
        Services::install<Pasteboard>(m_board);
        Services::install<PrivacyAccess>(m_privacy);
        Services::install<SyntheticKeys>(m_keys);
        m_workspace->addRunning(m_app);
        m_workspace->setFrontmost(m_app);
        // Which process gets posted keys is kept apart from which application is in front. A test
        // where the user leaves the editor sets both.
        m_keys->focused = m_app;
        // Put there as another program's copy, since these are the contents that a write or read
        // must bring back.
        m_board->writeFromOtherProgram(usersClipboard());

        m_input = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXTextArea")}});
        // The menu tree is built from the leaves up, because the AXChildren list of a parent holds
        // handles of elements that must already exist.
        m_copy = menuItem(QStringLiteral("Copy"), QStringLiteral("c"));
        m_paste = menuItem(QStringLiteral("Paste"), QStringLiteral("v"));
        m_selectAll = menuItem(QStringLiteral("Select All"), QStringLiteral("a"));
        const AccessibleElement menu = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenu")},
                                          {QStringLiteral("AXChildren"), QList<AccessibleElement>{m_copy, m_paste, m_selectAll}}});
        const AccessibleElement title = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuBarItem")},
                                           {QStringLiteral("AXChildren"), QList<AccessibleElement>{menu}}});
        m_menuBar = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuBar")},
                               {QStringLiteral("AXChildren"), QList<AccessibleElement>{title}}});
        m_application = m_ax->add({{QStringLiteral("AXMenuBar"), m_menuBar}});
        m_ax->setApplication(m_app.processIdentifier, m_application);
        focus(m_input);
        // The same fixture object serves all the tests, so plain members would otherwise keep what
        // the previous test left in them.
        m_ignoresRangeSetting = false;
        m_reformat = nullptr;
        m_pastes = 0;
        // Selects "world". It needs m_input, so it has to come after the element is made.
        type(QStringLiteral("Hello world"), {6, 5});

        // The returned bool is the application's answer to the request, which need not match what
        // it did.
        m_ax->onSet = [this](const AccessibleElement& element, const QString& name, const AXValue& value) {
            if (element == m_input && name == rangeName) {
                // An application that ignores the request still says it took it.
                if (!m_ignoresRangeSetting)
                    type(m_value, *AX::range(value));
                return true;
            }
            // A request for keyboard focus is accepted without moving anything, and a request to
            // set other attributes is refused.
            return name == QLatin1String("AXFocused");
        };
        // Plays the Edit menu. It looks at the item and not at the action's name, and it answers
        // true for an element it does not know.
        m_ax->onAction = [this](const AccessibleElement& item, const QString&) {
            if (item == m_selectAll) {
                // The range runs from 0 over the full length, so "Hello world" gives {0, 11}.
                type(m_value, {0, m_value.size()});
            } else if (item == m_copy) {
                // Arrives as another program's write, as a real copy in the editor would, so the
                // reader can tell it from its own changes to the clipboard.
                m_board->writeStringFromOtherProgram(m_value.mid(m_selection.location, m_selection.length));
            } else if (item == m_paste) {
                ++m_pastes;
                // Takes whatever the clipboard holds at the press. Without a string the paste
                // inserts nothing and just deletes the selection.
                QString text = m_board->string().value_or(QString());
                if (m_reformat)
                    text = m_reformat(text);
                // Replaces the selection and leaves the caret behind the new text: "Hello world"
                // with {6, 5} and "Welt" becomes "Hello Welt" with {10, 0}.
                type(m_value.replace(m_selection.location, m_selection.length, text), {m_selection.location + text.size(), 0});
            }
            return true;
        };
        // The input without menus: Ctrl+A and Ctrl+C do the same.
        m_keys->onPress = [this](const FakeSyntheticKeys::Press& press) {
            // Goes through m_ax->onAction as it is at the time of the press, so a test that
            // replaces that handler changes the keys as well. Other key codes do nothing.
            if (press.keyCode == InputComposerController::selectAllKeyCode)
                m_ax->onAction(m_selectAll, QStringLiteral("AXPress"));
            else if (press.keyCode == InputComposerController::copyKeyCode)
                m_ax->onAction(m_copy, QStringLiteral("AXPress"));
        };

        m_sleeps.clear();
        m_duringSleep = nullptr;
        // The session class and the shared controller each hold a sleeper of their own; with just
        // one replaced, the other would really wait and its waits would be missing from m_sleeps.
        WriteBackSession::setSleeper(sleeper());
        InputComposerController::shared().setSleeper(sleeper());
    }

    // Qt Test runs this after a failed test too, so the sleepers that point at the fixture and the
    // installed fakes do not stay behind.
    void cleanup()
    {
        WriteBackSession::setSleeper(sleepFor);
        InputComposerController::shared().setSleeper(sleepFor);
        Services::clear();
    }

    void capturesTheFocusedInput()
    {
        const auto session = capture();
        QCOMPARE(session->element(), m_input);
        QCOMPARE(session->originalValue(), QStringLiteral("Hello world"));
        QCOMPARE(session->selectedText(), QStringLiteral("world"));
        QCOMPARE(session->selection(), AccessibleTextRange({6, 5}));
        QVERIFY(!session->hasAttemptedWrite());
        QVERIFY(session->isFocused());

        // A range that is not a range value counts as none.
        m_ax->set(m_input, rangeName, QStringLiteral("{6, 5}"));
        // capture() aborts on a null session, so this also shows that an unreadable range does not
        // prevent a session; it only leaves the optional selection empty.
        QVERIFY(!capture()->selection());
    }

    // The last row uses a role that is otherwise accepted, so the missing access is the sole
    // reason for its refusal. An empty subrole leaves the attribute unset.
    void noSession_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("subrole");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("password field by role") << "AXSecureTextField" << "" << true;
        QTest::newRow("password field by subrole") << "AXTextField" << "AXSecureTextField" << true;
        QTest::newRow("no accessibility access") << "AXTextField" << "" << false;
    }

    void noSession()
    {
        QFETCH(QString, role);
        QFETCH(QString, subrole);
        QFETCH(bool, trusted);
        m_ax->set(m_input, QStringLiteral("AXRole"), role);
        if (!subrole.isEmpty())
            m_ax->set(m_input, QStringLiteral("AXSubrole"), subrole);
        m_privacy->accessibilityTrusted = trusted;
        QVERIFY(!WriteBackSession::create(m_app));
        QVERIFY(!WriteBackSession::create());
        // Nothing focused at all gives none either.
        m_privacy->accessibilityTrusted = true;
        // Access was given back first, so that in the last row the missing focus is what refuses
        // the session.
        m_ax->set(m_application, QStringLiteral("AXFocusedUIElement"), AXValue{});
        QVERIFY(!WriteBackSession::create(m_app));
    }

    // The rows fix the rule: the four text roles are editable even when the value is not reported
    // as settable, a web area is not even when it is, and another role or none goes by settable.
    void editableInputs_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("settable");
        QTest::addColumn<bool>("editable");
        QTest::newRow("text field") << "AXTextField" << false << true;
        QTest::newRow("text area") << "AXTextArea" << false << true;
        QTest::newRow("combo box") << "AXComboBox" << false << true;
        QTest::newRow("search field") << "AXSearchField" << false << true;
        QTest::newRow("web area with a settable value") << "AXWebArea" << true << false;
        QTest::newRow("another role, settable") << "AXGroup" << true << true;
        QTest::newRow("another role, not settable") << "AXGroup" << false << false;
        QTest::newRow("no role, settable") << "" << true << true;
    }

    void editableInputs()
    {
        QFETCH(QString, role);
        QFETCH(bool, settable);
        QFETCH(bool, editable);
        // A row without a role removes the attribute; a value holding an empty string would
        // instead be a role that can be read.
        m_ax->set(m_input, QStringLiteral("AXRole"), role.isEmpty() ? AXValue{} : AXValue{role});
        m_ax->setSettable(m_input, valueName, settable);
        QCOMPARE(capture()->isEditableInput(), editable);
    }

    void wholeInputIssues_data()
    {
        QTest::addColumn<QString>("value"); // "<none>": not readable as text
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("plainChildren");
        QTest::addColumn<QString>("nestedRole"); // the role of a grandchild, if any
        QTest::addColumn<QString>("issue");
        const QString embedded = WriteBackSession::embeddedObjectMessage();
        const QString unverifiable = WriteBackSession::unverifiableMessage();
        // Three plain children show that having children is no issue in itself. An empty issue
        // column means that the whole input may be replaced.
        QTest::newRow("plain input") << "text" << "AXTextArea" << 3 << "" << "";
        QTest::newRow("object replacement character") << "a \uFFFC b" << "AXTextArea" << 0 << "" << embedded;
        // wholeInputIssues() puts the image inside a group, so looking at the direct children
        // alone would miss it.
        QTest::newRow("image in the subtree") << "text" << "AXTextArea" << 2 << "AXImage" << embedded;
        QTest::newRow("attachment in the subtree") << "text" << "AXTextArea" << 0 << "AXAttachment" << embedded;
        QTest::newRow("value not readable as text") << "<none>" << "AXTextArea" << 0 << "" << unverifiable;
        QTest::newRow("not an input") << "text" << "AXGroup" << 0 << "" << unverifiable;
        // The input itself and 254 children: 255 elements, all examined.
        QTest::newRow("255 elements") << "text" << "AXTextArea" << 254 << "" << "";
        // One input and 255 children make 256, one more than is examined, so the input is refused
        // although nothing embedded was found.
        QTest::newRow("256 elements") << "text" << "AXTextArea" << 255 << "" << unverifiable;
        // The group holding the image would be the 257th element: never reached.
        QTest::newRow("image beyond the walk") << "text" << "AXTextArea" << 255 << "AXImage" << unverifiable;
    }

    void wholeInputIssues()
    {
        QFETCH(QString, value);
        QFETCH(QString, role);
        QFETCH(int, plainChildren);
        QFETCH(QString, nestedRole);
        QFETCH(QString, issue);
        if (value == QLatin1String("<none>"))
            m_ax->set(m_input, valueName, 42.0);
        else
            type(value, {0, 0});
        m_ax->set(m_input, QStringLiteral("AXRole"), role);
        QList<AccessibleElement> children;
        for (int i = 0; i < plainChildren; ++i)
            children.append(m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXStaticText")}}));
        if (!nestedRole.isEmpty()) {
            const AccessibleElement nested = m_ax->add({{QStringLiteral("AXRole"), nestedRole}});
            // Appended last, so the walk meets the group after all the plain children; the row
            // with an image beyond the limit depends on that order.
            children.append(m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXGroup")},
                                       {QStringLiteral("AXChildren"), QList<AccessibleElement>{nested}}}));
        }
        m_ax->set(m_input, QStringLiteral("AXChildren"), children);
        const auto session = capture();
        // No issue becomes a null string, which QString compares as equal to the empty string in
        // the rows.
        QCOMPARE(session->wholeInputWriteIssue().value_or(QString()), issue);
        if (!issue.isEmpty()) {
            // The write must refuse for the same reason that the query gives, and before anything
            // is pasted.
            QCOMPARE(write(session, QStringLiteral("Hallo Welt"), Mode::replaceInput), issue);
            QCOMPARE(m_pastes, 0);
        }
    }

    void writesInEachMode_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("value");
        QTest::newRow("replace the selection") << Mode::replaceSelection << "Hello Welt";
        // The text handed over is just "Welt"; the line break before it is added by the session.
        QTest::newRow("insert after the selection") << Mode::insertAfterSelection << "Hello world\nWelt";
        QTest::newRow("replace the input") << Mode::replaceInput << "Welt";
    }

    void writesInEachMode()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, value);
        const auto session = capture();
        QCOMPARE(session->insertionTitle(), QStringLiteral("Keep original and insert"));
        QCOMPARE(write(session, QStringLiteral("Welt"), mode), QStringLiteral("<written>"));
        QCOMPARE(m_value, value);
        QCOMPARE(m_pastes, 1);
        // The text to paste went over the clipboard, so the user's contents must be back by the
        // time the write returns.
        QVERIFY(clipboardIsTheUsers());
        QVERIFY(session->hasAttemptedWrite());
        QVERIFY(!session->isWriting());
        // The input was already focused: no activation wait.
        QCOMPARE(count(WriteBackSession::activationWaitMs), 0);
        // A session writes once. Without this refusal a repeated insert would put the text into
        // the input twice.
        QCOMPARE(write(session, QStringLiteral("Welt"), mode), WriteBackSession::alreadySentMessage());
        QCOMPARE(m_pastes, 1);
    }

    void typingBetweenCaptureAndWrite()
    {
        for (const Mode mode : {Mode::replaceSelection, Mode::replaceInput}) {
            type(QStringLiteral("Hello world"), {6, 5});
            const auto session = capture();
            // Both the value and the selection differ now, the caret being at 12 behind the added
            // character, and the message has to be the one about the content.
            type(QStringLiteral("Hello world!"), {12, 0});
            QCOMPARE(write(session, QStringLiteral("Welt"), mode), WriteBackSession::contentChangedMessage());
            QCOMPARE(m_value, QStringLiteral("Hello world!"));
            QCOMPARE(m_pastes, 0);
            QVERIFY(!session->hasAttemptedWrite());
            QVERIFY(clipboardIsTheUsers());
        }
        // Typed while the write waits for the application to come forward.
        m_workspace->setFrontmost(m_ourPanel);
        type(QStringLiteral("Hello world"), {6, 5});
        const auto session = capture();
        // Changes the value in the activation wait only, so a comparison made before that wait
        // would still match; the value has to be compared again after it.
        m_duringSleep = [this](int ms) {
            if (ms == WriteBackSession::activationWaitMs)
                type(QStringLiteral("Hello world, again"), {18, 0});
        };
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceInput), WriteBackSession::contentChangedMessage());
        QCOMPARE(m_value, QStringLiteral("Hello world, again"));
        QCOMPARE(m_pastes, 0);
    }

    void movedSelection()
    {
        const auto session = capture();
        // Selects "Hello" instead of "world" and leaves the value alone, so only the comparison of
        // selections can refuse.
        type(m_value, {0, 5});
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceSelection), WriteBackSession::selectionChangedMessage());
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::insertAfterSelection),
                 WriteBackSession::selectionChangedMessage());
        QCOMPARE(m_pastes, 0);
        // The whole value does not care where the selection is.
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceInput), QStringLiteral("<written>"));
        QCOMPARE(m_value, QStringLiteral("Welt"));
    }

    void applicationIgnoresSettingTheRange()
    {
        m_ignoresRangeSetting = true;
        auto session = capture();
        // The caret must go right after the selection, which the application does not do.
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::insertAfterSelection),
                 WriteBackSession::unrestorableSelectionMessage());
        QCOMPARE(m_pastes, 0);
        QVERIFY(clipboardIsTheUsers());
        // Nothing reached the input: the same session may try again.
        QVERIFY(!session->hasAttemptedWrite());
        // Counts all menu presses, so Select All was not tried in this mode either.
        QCOMPARE(m_ax->actions.size(), 0);

        // The whole value is selected through Select All instead.
        type(m_value, {0, 0});
        session = capture();
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceInput), QStringLiteral("<written>"));
        QCOMPARE(m_value, QStringLiteral("Welt"));
        QCOMPARE(m_ax->actions.first().first, m_selectAll);
        QCOMPARE(m_pastes, 1);
    }

    void noPasteItem()
    {
        removeMenuItem(m_paste);
        const auto session = capture();
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceSelection), WriteBackSession::pasteNotFoundMessage());
        QCOMPARE(m_value, QStringLiteral("Hello world"));
        QVERIFY(clipboardIsTheUsers());
        QVERIFY(!session->hasAttemptedWrite());
    }

    void valueThatNeverMatches()
    {
        // "Welt" arrives as "WELT", so the value becomes "Hello WELT" and does not match the
        // expected "Hello Welt" at any look.
        m_reformat = [](const QString& text) { return text.toUpper(); };
        const auto session = capture();
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceSelection), WriteBackSession::unconfirmedWriteMessage());
        // One wait for each look, and the write gives up after the last one instead of waiting on.
        QCOMPARE(count(WriteBackSession::verifyLookIntervalMs), WriteBackSession::verifyLooks);
        QCOMPARE(m_value, QStringLiteral("Hello WELT"));
        QVERIFY(session->hasAttemptedWrite());
        QVERIFY(clipboardIsTheUsers());
        // Even with an application that would now paste faithfully, the session stays spent,
        // because its text may already be in the input.
        m_reformat = nullptr;
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceSelection), WriteBackSession::alreadySentMessage());
        QCOMPARE(m_pastes, 1);
    }

    void refusedClipboardWrite()
    {
        // The board refuses the text to paste, yet it still takes back the saved contents, as the
        // last check shows.
        m_board->refusesStrings = true;
        const auto session = capture();
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceSelection), WriteBackSession::prepareFailedMessage());
        QCOMPARE(m_pastes, 0);
        QVERIFY(!session->hasAttemptedWrite());
        // Our clear is no one else's copy: the user's clipboard is back.
        QVERIFY(clipboardIsTheUsers());
    }

    void writeFromOurOwnPanel()
    {
        const auto session = capture();
        // The user looks at our panel; the editor will give its input the keyboard back.
        m_workspace->setFrontmost(m_ourPanel);
        // The focused element inside the editor has not changed, so isFocused() must also take
        // account of which application is in front.
        QVERIFY(!session->isFocused());
        QList<RunningApplication> activated;
        // Answering true lets the write go on; the handler in anotherApplicationInFront answers
        // false and the write gives up.
        m_workspace->onActivate = [&activated](const RunningApplication& app) {
            activated.append(app);
            return true;
        };
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceInput), QStringLiteral("<written>"));
        QCOMPARE(activated.size(), 1);
        QVERIFY(activated.first().isSameInstance(m_app));
        // The activation wait comes before all others, giving the editor time to come forward
        // before its input is used.
        QCOMPARE(m_sleeps.first(), WriteBackSession::activationWaitMs);
        QCOMPARE(m_value, QStringLiteral("Welt"));
    }

    void anotherApplicationInFront()
    {
        const auto session = capture();
        // With a foreign application in front the whole input is refused, whereas with our own
        // panel in front the same mode brings the editor forward and writes.
        m_workspace->setFrontmost(m_other);
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceInput), WriteBackSession::inputInactiveMessage());
        // The selection modes bring the input back first, and give up when it does not come.
        m_workspace->onActivate = [](const RunningApplication&) { return false; };
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceSelection), WriteBackSession::focusNotRestoredMessage());
        QVERIFY(!session->isWriting());
        QVERIFY(!session->hasAttemptedWrite());
        // A failure before the paste leaves the session able to write.
        m_workspace->onActivate = nullptr;
        // Without a handler the activation succeeds again, so the write goes through although
        // m_other was still in front.
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceSelection), QStringLiteral("<written>"));
        QCOMPARE(m_value, QStringLiteral("Hello Welt"));
    }

    void secondWriteWhileTheFirstRuns()
    {
        const auto session = capture();
        QString second;
        // Starts the second write from inside a wait of the first. The string stays empty until
        // the inner write returns, so the check stops a deeper nesting only because that write is
        // refused without waiting.
        m_duringSleep = [&](int) {
            if (second.isEmpty())
                second = write(session, QStringLiteral("Zwei"), Mode::replaceSelection);
        };
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceSelection), QStringLiteral("<written>"));
        QCOMPARE(second, WriteBackSession::alreadySentMessage());
        QCOMPARE(m_pastes, 1);
    }

    void closedApplicationAndCancellation()
    {
        auto session = capture();
        CancelToken token;
        // Cancels in a wait between two looks at the value, which is after the paste.
        m_duringSleep = [&token](int ms) {
            if (ms == WriteBackSession::verifyLookIntervalMs)
                token.cancel();
        };
        // The input gets "WeltWelt", so the value does not match and the write has to enter the
        // wait in which it is cancelled.
        m_reformat = [](const QString& text) { return text + text; };
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceSelection, RequestContext{token, {}}),
                 QStringLiteral("<cancelled>"));
        QVERIFY(!session->isWriting());
        // The cancel came too late to keep the text out, so the session still counts as used.
        QVERIFY(session->hasAttemptedWrite());
        QVERIFY(clipboardIsTheUsers());

        type(QStringLiteral("Hello world"), {6, 5});
        session = capture();
        // The session was captured while the editor ran, so the write itself has to notice that it
        // is gone.
        m_workspace->terminate(m_app);
        QCOMPARE(write(session, QStringLiteral("Welt"), Mode::replaceSelection), WriteBackSession::applicationClosedMessage());
    }

    // Reading the input through the clipboard.

    void readsThroughTheMenu()
    {
        // The double space, the trailing space and the line break would show any trimming, and the
        // selection in the middle would show a missing restore.
        type(QStringLiteral("Hello  world \n"), {2, 3});
        const auto session = capture();
        const std::optional<QString> text
            = read(session);
        QCOMPARE(text, QStringLiteral("Hello  world \n"));
        // Select All had widened the selection to the whole value, so this range is back only
        // because the read restored it.
        QCOMPARE(m_selection, AccessibleTextRange({2, 3}));
        QVERIFY(clipboardIsTheUsers());
        // Exactly one Select All and one Copy; the selection is restored by setting the range,
        // which is no menu action.
        QCOMPARE(m_ax->actions.size(), 2);
        QCOMPARE(m_sleeps.first(), InputComposerController::selectAllWaitMs);
        QVERIFY(m_keys->presses.isEmpty());
    }

    void readsThroughKeysWithoutMenus()
    {
        removeMenuBar();
        const auto session = capture();
        QCOMPARE(read(session),
                 QStringLiteral("Hello world"));
        // Both presses name the editor's process, and Select All has to come before Copy, or only
        // "world" would be copied.
        const QList<FakeSyntheticKeys::Press> expected{{InputComposerController::selectAllKeyCode, 0x100, m_app.processIdentifier},
                                                      {InputComposerController::copyKeyCode, 0x100, m_app.processIdentifier}};
        QCOMPARE(m_keys->presses, expected);
        QCOMPARE(m_selection, AccessibleTextRange({6, 5}));
        QVERIFY(clipboardIsTheUsers());
    }

    void readGivesNothing_data()
    {
        QTest::addColumn<bool>("menus");
        QTest::addColumn<QString>("what");
        QTest::newRow("focus moves away before the copy, keys") << false << "away";
        QTest::newRow("focus moves away before the copy, menu") << true << "away";
        // The keyboard focus stays in the application, so only the input's own focus check keeps
        // Ctrl+A out of the other field.
        QTest::newRow("focus moves to another input before the keys") << false << "other input";
        QTest::newRow("nothing copied") << true << "no copy";
        QTest::newRow("another clipboard operation runs") << true << "busy";
    }

    void readGivesNothing()
    {
        QFETCH(bool, menus);
        QFETCH(QString, what);
        if (!menus)
            removeMenuBar();
        const auto session = capture();
        if (what == QLatin1String("away")) {
            // Strikes after Select All and before Copy. Both the frontmost application and the
            // keyboard move, as they would when the user switches windows.
            m_duringSleep = [this](int ms) {
                if (ms == InputComposerController::selectAllWaitMs) {
                    m_workspace->setFrontmost(m_other);
                    m_keys->focused = m_other;
                }
            };
        } else if (what == QLatin1String("other input")) {
            // The user clicks into another field just as the read clears the clipboard.
            const AccessibleElement other = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXTextField")}});
            // Connected for one signal only; the later changes, such as the restore of the
            // contents, must not move the focus again. The element is captured by value because
            // the local handle is gone by the time a later signal could arrive.
            connect(m_board.get(), &Pasteboard::changed, this, [this, other] { focus(other); }, Qt::SingleShotConnection);
        } else if (what == QLatin1String("no copy")) {
            // Copy is there but copies nothing.
            m_ax->onAction = [this](const AccessibleElement& item, const QString&) {
                if (item == m_selectAll)
                    type(m_value, {0, m_value.size()});
                return true;
            };
        }
        // Starts with a text, so a read that did not run could not pass for one that gave nothing.
        std::optional<QString> text = QStringLiteral("<not read>");
        if (what == QLatin1String("busy")) {
            // Holds the clipboard for the length of the callback, so the read inside it finds
            // another operation running and gives up.
            TestSupport::awaitTask(OfficeClipboardBridge::shared().withClipboard(
                [&](OfficeClipboardBridge::Board, OfficeClipboardBridge::OwnedChangeCount) -> QCoro::Task<> {
                    // Named: g++ 12 destroys a temporary in a co_await expression twice.
                    const RequestContext context;
                    text = co_await InputComposerController::shared().readInputViaClipboard(session, context);
                }));
            // The read gave up before it touched the input, so not even Select All was pressed.
            QVERIFY(m_ax->actions.isEmpty());
        } else {
            text = read(session);
        }
        QCOMPARE(text, std::nullopt);
        QVERIFY(clipboardIsTheUsers());
        // Nothing was posted into the window the user went to.
        for (const FakeSyntheticKeys::Press& press : std::as_const(m_keys->presses))
            QCOMPARE(press.processIdentifier, m_app.processIdentifier);
        // When the focus leaves during the wait, Ctrl+A has already been posted without menus, but
        // the copy key must not follow.
        QVERIFY(m_keys->presses.size() <= 1);
        if (what == QLatin1String("other input"))
            QVERIFY(m_keys->presses.isEmpty());
        if (what == QLatin1String("no copy")) {
            // The read used up all its polls before it gave up. The editor stayed in front, so the
            // selection could be put back.
            QCOMPARE(count(InputComposerController::copyPollIntervalMs), InputComposerController::copyPolls);
            QCOMPARE(m_selection, AccessibleTextRange({6, 5}));
        }
    }

    void copyArrivingAfterTheFocusLeftStays()
    {
        const auto session = capture();
        // The copy has already reached the clipboard when the first poll wait starts, so the focus
        // is lost between the copy and the moment it would be read.
        m_duringSleep = [this](int ms) {
            if (ms == InputComposerController::copyPollIntervalMs)
                m_workspace->setFrontmost(m_other);
        };
        QCOMPARE(read(session), std::nullopt);
        // The whole value, copied after Select All, is still there; the user's earlier contents
        // are not put back in this case.
        QCOMPARE(m_board->string(), QStringLiteral("Hello world"));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc file has to be included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestWriteBackSession)
#include "tst_WriteBackSession.moc"
