// Reading another application's selection into a snapshot, the keyboard-selection test, and the
// read-later selection of an application read through its Copy item, on the platform's stand-ins.
#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/Selection/ClipboardSelectionCandidate.h"
#include "Capture/Selection/SelectionAction.h"
#include "Capture/Selection/SelectionSnapshot.h"
#include "Capture/Selection/WriteBackSession.h"
#include "Platform/Fakes/FakeAccessibility.h"
#include "Platform/Fakes/FakeInputMonitor.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "support/AwaitTask.h"

#include <QTest>

using namespace Platform;

namespace {

// Only an application with this identifier gets a clipboard candidate; the row "another
// application" changes nothing but this.
const QString weChat = QStringLiteral("com.tencent.xinWeChat");

// Two formats, so that a restore which saved only the plain text would not compare equal in
// clipboardIsTheUsers.
PasteboardContents usersClipboard()
{
    return {PasteboardEntry{QStringLiteral("text/plain"), "the user's text"},
            PasteboardEntry{QStringLiteral("text/html"), "<i>the user's text</i>"}};
}

// How the focused input looks in one row of the snapshot table.
struct Input {
    // The defaults describe a writable input with "world" selected. A row copies them and changes
    // only what it is about. When this is false the input still exists, but the application does
    // not name it as focused.
    bool focused = true;
    QString role = QStringLiteral("AXTextArea");
    QString subrole;
    // Without a value the attribute is not set at all, which differs from an attribute that is set
    // to an empty string. The same goes for selectedText and range.
    std::optional<QString> value = QStringLiteral("Hello world");
    std::optional<QString> selectedText = QStringLiteral("world");
    // Start and length: in "Hello world", 5 characters from 6 are "world", in agreement with
    // selectedText.
    std::optional<AccessibleTextRange> range = AccessibleTextRange{6, 5};
    bool valueSettable = true;
    // Counted from the top of the screen, as the accessibility side reports it; Expected holds the
    // same rectangle counted from the bottom.
    std::optional<QRectF> bounds = QRectF(100, 50, 200, 20);
    // PRIMARY: its text and whether the application itself owns it.
    std::optional<QString> primary;
    // If false, PRIMARY is given to process 4242, which is not the application being captured.
    bool primaryOwnedByApp = true;
    QString bundleIdentifier = QStringLiteral("org.example.Editor");
};

// The defaults are the result for an unchanged Input. The rows fill this struct by position, so a
// field added in the middle would shift their values. The y of the bounds is the primary screen's
// height less the lower edge: 900 - (50 + 20) = 830.
struct Expected {
    bool snapshot = true;
    QString text = QStringLiteral("world");
    bool canWrite = true;
    bool session = true;
    bool note = false;
    std::optional<QRectF> bounds = QRectF(100, 830, 200, 20);
};

} // namespace

// The test table passes its columns through QVariant, which needs both types declared. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(Expected)

class TestSelectionSnapshot : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeAccessibility> m_ax;
    // The fakes are made anew in init(), which Qt Test runs before each function and each data
    // row, so their logs and counters never carry over.
    std::shared_ptr<FakeWorkspace> m_workspace;
    std::shared_ptr<FakePasteboard> m_board;
    std::shared_ptr<FakePrivacyAccess> m_privacy;
    std::shared_ptr<FakeScreens> m_screens;
    std::shared_ptr<FakeInputMonitor> m_monitor;
    // Unlike the fakes, this object lives as long as the test class, so snapshots() sets its
    // bundle identifier again for each row.
    RunningApplication m_app{501, 9, 0, QStringLiteral("org.example.Editor"), QStringLiteral("Editor")};
    AccessibleElement m_application;
    AccessibleElement m_input;

    // WeChat: its window and its Edit menu's Copy item.
    RunningApplication m_weChat{601, 5, 0, weChat, QStringLiteral("WeChat")};
    AccessibleElement m_weChatApplication;
    AccessibleElement m_window;
    AccessibleElement m_copy;
    // Empty after a successful read, otherwise the reason for the refusal.
    QString m_message;
    // One entry for each wait between polls of the clipboard, so its size is the number of polls.
    QList<std::chrono::nanoseconds> m_sleeps;
    // Runs inside each wait. A test uses it to change the clipboard, the input or the token while
    // a read is under way.
    std::function<void()> m_duringSleep;

    // Built from the leaf up, since an element takes its children when it is added: item, menu,
    // bar title, bar. It also sets m_copy, which the action handlers compare with.
    AccessibleElement weChatMenuBar()
    {
        // An enabled item with the title, the key and the modifiers of Command-C; in the macOS
        // accessibility API a modifier value of 0 means Command alone. Clearing AXEnabled is
        // enough for no candidate to be made.
        m_copy = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuItem")},
                            {QStringLiteral("AXTitle"), QStringLiteral("Copy")},
                            {QStringLiteral("AXEnabled"), true},
                            {QStringLiteral("AXMenuItemCmdChar"), QStringLiteral("c")},
                            {QStringLiteral("AXMenuItemCmdModifiers"), 0.0}});
        const AccessibleElement menu = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenu")},
                                          {QStringLiteral("AXChildren"), QList<AccessibleElement>{m_copy}}});
        const AccessibleElement title = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuBarItem")},
                                           {QStringLiteral("AXChildren"), QList<AccessibleElement>{menu}}});
        return m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuBar")},
                          {QStringLiteral("AXChildren"), QList<AccessibleElement>{title}}});
    }

    std::optional<SelectionSnapshot> capture(const RunningApplication& app)
    {
        return TestSupport::awaitTask(SelectionSnapshot::capture(app));
    }

    // The candidate's read, or its refusal in m_message.
    std::optional<SelectionSnapshot> read(const std::shared_ptr<ClipboardSelectionCandidate>& candidate,
                                          RequestContext context = {})
    {
        // A message left by an earlier read in the same test must not be taken for the outcome of
        // this one.
        m_message.clear();
        try {
            return TestSupport::awaitTask(candidate->capture(context));
        } catch (const CaptureError& error) {
            m_message = error.description();
        } catch (const CancellationError&) {
            // A cancellation has no text of its own, so it gets a marker that differs from the
            // refusal messages. Other exceptions are not caught and fail the test.
            m_message = QStringLiteral("<cancelled>");
        }
        return std::nullopt;
    }

    // The user copies `text` when Copy is pressed.
    void copyGives(const QString& text)
    {
        // The text is written during the press itself, before the first wait. Reads that use this
        // still record one poll, because the candidate waits once before it looks.
        m_ax->onAction = [this, text](const AccessibleElement& item, const QString&) {
            if (item == m_copy)
                m_board->writeStringFromOtherProgram(text);
            return true;
        };
    }

    bool clipboardIsTheUsers() const { return m_board->contents() == usersClipboard(); }

private Q_SLOTS:
    void init()
    {
        m_ax = std::make_shared<FakeAccessibility>();
        m_workspace = std::make_shared<FakeWorkspace>();
        m_board = std::make_shared<FakePasteboard>();
        m_privacy = std::make_shared<FakePrivacyAccess>();
        m_screens = std::make_shared<FakeScreens>();
        m_monitor = std::make_shared<FakeInputMonitor>();
        // The starting state allows everything; a test takes away the one condition it is about.
        m_privacy->accessibilityTrusted = true;
        // The two screens differ in height, so flipping by the wrong one shows: the default bounds
        // would end up at 600 - 70 = 530 instead of 830.
        m_screens->list = {FakeScreens::Screen{QStringLiteral("primary"), QRectF(0, 0, 1440, 900),
                                               QRectF(0, 0, 1440, 875), 2},
                           FakeScreens::Screen{QStringLiteral("side"), QRectF(1440, 0, 1000, 600),
                                               QRectF(1440, 0, 1000, 600), 1}};
        Services::install<Accessibility>(m_ax);
        Services::install<Workspace>(m_workspace);
        Services::install<Pasteboard>(m_board);
        Services::install<PrivacyAccess>(m_privacy);
        Services::install<Screens>(m_screens);
        Services::install<InputMonitor>(m_monitor);
        // The shared state outlives each test while the monitor is new, so it is installed again
        // after the services. Clicks and keys sent through m_monitor then reach the revision that
        // candidates check.
        OfficeInteractionState::shared().install();
        // Written as another program would do it, so the board's reads and clears are still zero
        // when a test begins.
        m_board->writeFromOtherProgram(usersClipboard());
        m_sleeps.clear();
        m_duringSleep = nullptr;
        // Replaces the real waiting: the duration is noted, the hook runs and a finished task is
        // returned, so a read that polls 24 times takes no real time. The lambda holds this object
        // and is set anew for each test.
        ClipboardSelectionCandidate::setSleeper([this](std::chrono::nanoseconds duration, CancelToken token) {
            m_sleeps.append(duration);
            if (m_duringSleep)
                m_duringSleep();
            // The candidate's waits are not cut short by the caller's cancellation.
            if (token.isCancelled())
                qFatal("a poll was given a cancelled token");
            // The inner lambda captures nothing and gets the token as a parameter. Parameters are
            // copied into the coroutine's frame, whereas captures belong to the temporary lambda,
            // which is gone after this statement.
            return [](CancelToken) -> QCoro::Task<> { co_return; }(token);
        });

        // Left without attributes: snapshots() fills it from its row, so what a row omits is
        // really absent.
        m_input = m_ax->add();
        m_application = m_ax->add();
        m_ax->setApplication(m_app.processIdentifier, m_application);
        m_workspace->addRunning(m_app);
        // The editor is in front at first, so a test about WeChat has to bring that application
        // forward before asking for a candidate.
        m_workspace->setFrontmost(m_app);

        m_window = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXWindow")},
                              {QStringLiteral("AXTitle"), QStringLiteral("Chats")}});
        // The application names no focused element. A candidate is still made, since the password
        // check only turns away a focus that is known to be secure.
        m_weChatApplication = m_ax->add({{QStringLiteral("AXMenuBar"), weChatMenuBar()},
                                         {QStringLiteral("AXFocusedWindow"), m_window}});
        m_ax->setApplication(m_weChat.processIdentifier, m_weChatApplication);
        m_workspace->addRunning(m_weChat);
    }

    void cleanupTestCase() { Services::clear(); }

    void snapshots_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<Expected>("expected");
        const Input base;
        const Expected writable;
        // The other fields keep their defaults and are not compared, because snapshots() returns
        // as soon as the absence of a snapshot is confirmed.
        const Expected none{false};

        QTest::newRow("a word in a writable input") << base << writable;
        Input in = base;
        // Four blank characters that really stand at 5 to 9 of the value set below. Selection,
        // range and value agree, so only the blankness can be the reason for the refusal.
        in.selectedText = QStringLiteral(" \n\t ");
        in.range = AccessibleTextRange{5, 4};
        in.value = QStringLiteral("Hello \n\t world");
        QTest::newRow("blank selection") << in << none;
        in = base;
        // Role and subrole are tried in separate rows, as either one alone must be enough to
        // refuse.
        in.subrole = QStringLiteral("AXSecureTextField");
        QTest::newRow("password by subrole") << in << none;
        in = base;
        in.role = QStringLiteral("AXSecureTextField");
        QTest::newRow("password by role") << in << none;
        in = base;
        in.bundleIdentifier = QStringLiteral("com.brannic.Quillet");
        QTest::newRow("one of our own applications") << in << none;

        // Nothing selected in the input: the PRIMARY selection the application kept after the
        // user deselected is not offered.
        in = base;
        // An empty string inside the optional: the input does report its selection, and it is
        // empty. That rules out PRIMARY, whereas a missing attribute, as in the terminal row, lets
        // it through.
        in.selectedText = QString();
        in.range = AccessibleTextRange{3, 0};
        in.primary = QStringLiteral("deselected a moment ago");
        QTest::newRow("PRIMARY beside an input with nothing selected") << in << none;
        // A focused element without text (a terminal): the application's PRIMARY, read-only.
        in = base;
        // With no value, selected text or range, the element says nothing about a selection, and
        // the application's PRIMARY is taken instead.
        in.role = QStringLiteral("AXTerminal");
        in.value = std::nullopt;
        in.selectedText = std::nullopt;
        in.range = std::nullopt;
        in.bounds = std::nullopt;
        in.valueSettable = false;
        in.primary = QStringLiteral("from the terminal");
        Expected primary{true, QStringLiteral("from the terminal"), false, false, false, std::nullopt};
        QTest::newRow("PRIMARY of the same application") << in << primary;
        // The input stays as in the row before; only the owner changes from 501 to 4242, and the
        // same text is refused.
        in.primaryOwnedByApp = false;
        QTest::newRow("PRIMARY of another application") << in << none;
        in = base;
        in.focused = false;
        // Spaces and the line ending around the text are kept. Only a selection that is blank
        // throughout is dropped.
        in.primary = QStringLiteral("  kept as it is \n");
        Expected unfocused{true, QStringLiteral("  kept as it is \n"), false, false, false, std::nullopt};
        QTest::newRow("no focused element") << in << unfocused;

        in = base;
        // A rectangle without height marks no place on the screen, so it is treated like missing
        // bounds. The text stays writable, because writing does not depend on them.
        in.bounds = QRectF(100, 50, 200, 0);
        Expected noBounds = writable;
        noBounds.bounds = std::nullopt;
        QTest::newRow("zero-height bounds") << in << noBounds;
        in.bounds = std::nullopt;
        QTest::newRow("no bounds") << in << noBounds;

        in = base;
        // The selected text of an element that is not an input can be read, and its bounds are
        // kept, but no session is made. There is no note either.
        in.role = QStringLiteral("AXStaticText");
        Expected readOnly{true, QStringLiteral("world"), false, false, false};
        QTest::newRow("not an input: no session") << in << readOnly;
        in = base;
        // The input is of the right kind, so a session exists, but without the stored value the
        // selection cannot be checked against it. Writing is off and the note says so.
        in.value = std::nullopt;
        Expected unverifiable{true, QStringLiteral("world"), false, true, true};
        QTest::newRow("no stored value") << in << unverifiable;
        in = base;
        // The value has 11 characters and the range runs from 20 to 25, so it is as little use for
        // checking as a missing value.
        in.range = AccessibleTextRange{20, 5};
        QTest::newRow("range outside the value") << in << unverifiable;
        in = base;
        // Text that cannot be set gets no session and no note, the same result as for an element
        // that is not an input.
        in.valueSettable = false;
        QTest::newRow("value not settable") << in << readOnly;
    }

    void snapshots()
    {
        QFETCH(Input, input);
        QFETCH(Expected, expected);
        m_app.bundleIdentifier = input.bundleIdentifier;
        // Attributes are set only where the row has them, so that a missing one is missing for the
        // code under test as well. The link from the application to the input comes last and
        // decides whether the input is found.
        m_ax->set(m_input, QStringLiteral("AXRole"), input.role);
        if (!input.subrole.isEmpty())
            m_ax->set(m_input, QStringLiteral("AXSubrole"), input.subrole);
        if (input.value)
            m_ax->set(m_input, QStringLiteral("AXValue"), *input.value);
        if (input.selectedText)
            m_ax->set(m_input, QStringLiteral("AXSelectedText"), *input.selectedText);
        if (input.range)
            m_ax->set(m_input, QStringLiteral("AXSelectedTextRange"), *input.range);
        m_ax->setSettable(m_input, QStringLiteral("AXValue"), input.valueSettable);
        m_ax->setBounds(m_input, input.bounds);
        if (input.focused)
            m_ax->set(m_application, QStringLiteral("AXFocusedUIElement"), m_input);
        if (input.primary)
            m_board->primary = SelectedText{*input.primary, input.primaryOwnedByApp ? m_app.processIdentifier : 4242};

        const std::optional<SelectionSnapshot> snapshot = capture(m_app);
        QCOMPARE(snapshot.has_value(), expected.snapshot);
        // Holds for the two password rows, one marked by subrole and one by role.
        if (!input.subrole.isEmpty() || input.role == QLatin1String("AXSecureTextField")) {
            // A password field is never read.
            const QStringList allowed{m_input.path + QStringLiteral(" AXRole"), m_input.path + QStringLiteral(" AXSubrole")};
            // A log entry is the element's path, a space and the attribute. The space belongs to
            // the prefix, so an element whose path merely begins with the same characters is not
            // mistaken for the input.
            for (const QString& read : std::as_const(m_ax->readLog))
                QVERIFY2(!read.startsWith(m_input.path + QLatin1Char(' ')) || allowed.contains(read), qPrintable(read));
        }
        if (!snapshot)
            return;
        QCOMPARE(snapshot->text, expected.text);
        QCOMPARE(snapshot->canWrite, expected.canWrite);
        QCOMPARE(bool(snapshot->writeSession), expected.session);
        QCOMPARE(snapshot->readOnlyNote.has_value(), expected.note);
        if (expected.note)
            QCOMPARE(*snapshot->readOnlyNote, SelectionSnapshot::unverifiableNote());
        QCOMPARE(snapshot->bounds, expected.bounds);
        QCOMPARE(snapshot->appID, 501);
        QCOMPARE(snapshot->appName, QStringLiteral("Editor"));
        QCOMPARE(snapshot->targetDescription, SelectionSnapshot::originalSelectionDescription());
        // This text has already been read, so neither of the candidates for a later read may be
        // attached.
        QVERIFY(!snapshot->clipboardCandidate && !snapshot->officeCandidate);
    }

    void givesUpWithoutTrustOrOnceEnded()
    {
        m_ax->set(m_input, QStringLiteral("AXSelectedText"), QStringLiteral("world"));
        m_ax->set(m_application, QStringLiteral("AXFocusedUIElement"), m_input);
        // First shows that a capture works in this state, so the refusals below can only come from
        // the one thing changed before each.
        QVERIFY(capture(m_app));
        m_privacy->accessibilityTrusted = false;
        QVERIFY(!capture(m_app));
        // Trust is given back, which leaves the ended application as the only reason for the last
        // refusal.
        m_privacy->accessibilityTrusted = true;
        m_workspace->terminate(m_app);
        QVERIFY(!capture(m_app));
    }

    void keyboardSelection_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<bool>("selects");
        // Key 0 is the A key, so a code of zero is a real key here and not a missing one.
        const uint command = InputMonitor::commandFlag, shift = InputMonitor::shiftFlag,
                   option = InputMonitor::optionFlag;
        QTest::newRow("Command-A") << 0 << command << true;
        QTest::newRow("Command-Shift-A") << 0 << (command | shift) << true;
        QTest::newRow("A alone") << 0 << 0u << false;
        QTest::newRow("Shift-A") << 0 << shift << false;
        QTest::newRow("left arrow alone") << 123 << 0u << false;
        QTest::newRow("Shift-Option-right arrow") << 124 << (shift | option) << true;
        // Command with an arrow moves the caret; without Shift nothing is selected.
        QTest::newRow("Command-left arrow") << 123 << command << false;
        // Each of these keys selects when Shift is held. The codes are not a plain range: 117,
        // Forward Delete, lies between 116 and 119 and must give false, as the last row checks.
        for (int key : {115, 116, 119, 121, 123, 124, 125, 126})
            QTest::addRow("Shift-%d", key) << key << shift << true;
        QTest::newRow("Shift-Return") << 36 << shift << false;
        QTest::newRow("Shift-Forward Delete") << 117 << shift << false;
    }

    void keyboardSelection()
    {
        QFETCH(int, key);
        QFETCH(uint, modifiers);
        QFETCH(bool, selects);
        QCOMPARE(SelectionGesture::isKeyboardSelection(quint16(key), modifiers), selects);
    }

    void actionsOnOffer()
    {
        using A = SelectionAction;
        // The argument says whether the selection can be written. Polish and replace appear only
        // if it can, ahead of copy. Comparing whole lists fixes the order as well as the members.
        QCOMPARE(A::available(false), QList<A>({A::translate, A::explain, A::summarize, A::copy}));
        QCOMPARE(A::available(true), QList<A>({A::translate, A::explain, A::summarize, A::polish, A::replace, A::copy}));
        QCOMPARE(A::fromRawValue(QStringLiteral("polish")), std::optional<A>(A::polish));
        // Raw values are matched with their exact case; an unknown one gives no action instead of
        // a default.
        QCOMPARE(A::fromRawValue(QStringLiteral("Polish")), std::nullopt);
    }

    void candidateIsMadeOnlyForWeChatInFront_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("another application") << "other";
        QTest::newRow("no trust") << "trust";
        QTest::newRow("not in front") << "front";
        QTest::newRow("password field by role") << "role";
        QTest::newRow("password field by subrole") << "subrole";
        QTest::newRow("no Copy item") << "copy";
        QTest::newRow("no focused window") << "window";
    }

    void candidateIsMadeOnlyForWeChatInFront()
    {
        QFETCH(QString, change);
        m_workspace->setFrontmost(m_weChat);
        // An ordinary text field has the focus, so that the two password rows can change its role
        // or subrole and nothing else.
        const AccessibleElement field = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXTextField")}});
        m_ax->set(m_weChatApplication, QStringLiteral("AXFocusedUIElement"), field);
        // Shows that the unchanged state does give a candidate. Otherwise a refusal below would
        // prove nothing about the row's change.
        QVERIFY(ClipboardSelectionCandidate::candidate(m_weChat));
        // A copy, so the row "other" changes the identifier passed in while the process and its
        // elements stay those of WeChat.
        RunningApplication app = m_weChat;
        if (change == QLatin1String("other")) {
            app.bundleIdentifier = QStringLiteral("com.example.Chat");
        } else if (change == QLatin1String("trust")) {
            m_privacy->accessibilityTrusted = false;
        } else if (change == QLatin1String("front")) {
            m_workspace->setFrontmost(m_app);
        } else if (change == QLatin1String("role")) {
            m_ax->set(field, QStringLiteral("AXRole"), QStringLiteral("AXSecureTextField"));
        } else if (change == QLatin1String("subrole")) {
            m_ax->set(field, QStringLiteral("AXSubrole"), QStringLiteral("AXSecureTextField"));
        } else if (change == QLatin1String("copy")) {
            m_ax->set(m_copy, QStringLiteral("AXEnabled"), false);
        } else if (change == QLatin1String("window")) {
            // An empty value takes the place of the window, so the application no longer names a
            // focused one.
            m_ax->set(m_weChatApplication, QStringLiteral("AXFocusedWindow"), AXValue{});
        }
        QVERIFY(!ClipboardSelectionCandidate::candidate(app));
        // Neither the candidate made above nor the refusal may have read or cleared the clipboard;
        // that is left to the read itself.
        QCOMPARE(m_board->reads, 0);
        QCOMPARE(m_board->clears, 0);
    }

    void readsThroughTheCopyItem()
    {
        m_workspace->setFrontmost(m_weChat);
        const std::optional<SelectionSnapshot> later = ClipboardSelectionCandidate::candidate(m_weChat);
        QVERIFY(later);
        QVERIFY(later->text.isEmpty());
        QCOMPARE(later->appID, 601);
        QCOMPARE(later->appName, QStringLiteral("WeChat"));
        QVERIFY(!later->canWrite && !later->writeSession && !later->bounds && !later->readOnlyNote);
        QCOMPARE(later->targetDescription, SelectionSnapshot::originalSelectionDescription());
        QVERIFY(later->clipboardCandidate);
        QCOMPARE(later->clipboardCandidate->title(), QStringLiteral("Chats"));

        // The copied text keeps its white space, and the user's clipboard comes back.
        const QString copied = QStringLiteral("  see you at 9 \n");
        int polls = 0;
        // The press is accepted but copies nothing yet. The text arrives later, as from an
        // application that copies in its own time.
        m_ax->onAction = [&](const AccessibleElement& item, const QString&) { return item == m_copy; };
        // The first two waits leave the clipboard unchanged and the third brings the text, so the
        // read has to go on polling and then stop.
        m_duringSleep = [&] {
            if (++polls == 3)
                m_board->writeStringFromOtherProgram(copied);
        };
        const std::optional<SelectionSnapshot> snapshot = read(later->clipboardCandidate);
        QVERIFY2(snapshot, qPrintable(m_message));
        QCOMPARE(snapshot->text, copied);
        QCOMPARE(snapshot->appID, 601);
        // The result carries no candidate any more, which marks it as read and not as waiting to
        // be read.
        QVERIFY(!snapshot->canWrite && !snapshot->writeSession && !snapshot->clipboardCandidate);
        QCOMPARE(snapshot->targetDescription, ClipboardSelectionCandidate::readDescription());
        QCOMPARE(snapshot->readOnlyNote, ClipboardSelectionCandidate::readOnlyNote());
        // Three waits of 50 ms and no fourth: polling ends with the look that finds the copy.
        QCOMPARE(m_sleeps, QList<std::chrono::nanoseconds>(3, std::chrono::milliseconds(50)));
        QVERIFY(clipboardIsTheUsers());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("polls");
        // The longest text that is accepted; the row with one more character is refused.
        const QString limit = QString(12000, QLatin1Char('x'));
        // Twelve thousand characters of two code units each (e and a combining acute accent).
        QString emoji;
        // Each round adds two UTF-16 units that form one visible character, giving 24,000 units in
        // all. The row passes only if the limit counts characters and not the length of the
        // string.
        for (int i = 0; i < 12000; ++i)
            emoji += QStringLiteral("e\u0301");
        QTest::newRow("12,000 characters") << limit << QString() << 1;
        QTest::newRow("12,000 characters of 24,000 units") << emoji << QString() << 1;
        QTest::newRow("12,001 characters") << limit + QLatin1Char('y') << ClipboardSelectionCandidate::tooLongMessage() << 1;
        QTest::newRow("white space only") << QStringLiteral(" \n ") << ClipboardSelectionCandidate::notTextMessage() << 1;
        // A null string stands for a copy that never comes. The read gives up after 24 waits,
        // which at 50 ms each is 1.2 seconds.
        QTest::newRow("nothing copied") << QString() << ClipboardSelectionCandidate::notReadMessage() << 24;
    }

    void refusals()
    {
        QFETCH(QString, copy);
        QFETCH(QString, message);
        QFETCH(int, polls);
        m_workspace->setFrontmost(m_weChat);
        const auto later = ClipboardSelectionCandidate::candidate(m_weChat);
        QVERIFY(later);
        // Only the null string takes the other branch, where the press succeeds but the clipboard
        // never changes.
        if (!copy.isNull())
            copyGives(copy);
        else
            m_ax->onAction = [](const AccessibleElement&, const QString&) { return true; };
        const std::optional<SelectionSnapshot> snapshot = read(later->clipboardCandidate);
        QCOMPARE(m_message, message);
        // An empty message means that the row expects success, so a snapshot must be there exactly
        // when no message is.
        QCOMPARE(snapshot.has_value(), message.isEmpty());
        if (snapshot)
            QCOMPARE(snapshot->text, copy);
        QCOMPARE(m_sleeps.size(), polls);
        // Checked for refusals as well as successes: once the copy has been pressed, the user's
        // content has to come back whatever became of the text.
        QVERIFY(clipboardIsTheUsers());
    }

    // A password manager's Ctrl+C: the secret is never read, whatever value the mark has, and the
    // user's clipboard comes back.
    void passwordManagerCopyIsRefused_data()
    {
        QTest::addColumn<QByteArray>("hint");
        QTest::newRow("secret") << QByteArray("secret");
        QTest::newRow("1") << QByteArray("1");
    }
    void passwordManagerCopyIsRefused()
    {
        QFETCH(QByteArray, hint);
        m_workspace->setFrontmost(m_weChat);
        const auto later = ClipboardSelectionCandidate::candidate(m_weChat);
        QVERIFY(later);
        // Sets the handler itself because copyGives writes only a string, and here the mark has to
        // arrive together with the text.
        m_ax->onAction = [this, hint](const AccessibleElement& item, const QString&) {
            if (item == m_copy)
                m_board->writeFromOtherProgram({{QStringLiteral("text/plain"), "hunter2"},
                                                {QStringLiteral("x-kde-passwordManagerHint"), hint}});
            return true;
        };
        QVERIFY(!read(later->clipboardCandidate));
        QCOMPARE(m_message, ClipboardSelectionCandidate::concealedMessage());
        QVERIFY(clipboardIsTheUsers());
    }

    void inputElsewhereFailsBeforeTheClipboardIsTouched_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a click elsewhere") << "click";
        QTest::newRow("a key press elsewhere") << "key";
        QTest::newRow("another window") << "window";
        QTest::newRow("another title") << "title";
        QTest::newRow("another application in front") << "front";
        QTest::newRow("the application quit") << "quit";
    }

    void inputElsewhereFailsBeforeTheClipboardIsTouched()
    {
        QFETCH(QString, change);
        m_workspace->setFrontmost(m_weChat);
        const auto later = ClipboardSelectionCandidate::candidate(m_weChat);
        QVERIFY(later);
        // The copy would succeed if the item were pressed, so the read fails only because the
        // change is noticed beforehand.
        copyGives(QStringLiteral("hello"));
        // The click and the key press reach the candidate through the input count. The other
        // changes involve no input and are found by comparing the window, its title, the
        // application in front and whether it still runs.
        if (change == QLatin1String("click"))
            m_monitor->sendMouse(InputEvent::Kind::leftMouseDown);
        else if (change == QLatin1String("key"))
            m_monitor->sendKeyDown(4);
        else if (change == QLatin1String("window"))
            m_ax->set(m_weChatApplication, QStringLiteral("AXFocusedWindow"), m_ax->add());
        else if (change == QLatin1String("title"))
            m_ax->set(m_window, QStringLiteral("AXTitle"), QStringLiteral("Another chat"));
        else if (change == QLatin1String("front"))
            m_workspace->setFrontmost(m_app);
        else
            m_workspace->terminate(m_weChat);
        // Taken after the change and just before the read, so the comparison covers the read
        // alone.
        const int clears = m_board->clears, writes = m_board->writes;
        QVERIFY(!read(later->clipboardCandidate));
        QCOMPARE(m_message, ClipboardSelectionCandidate::changedMessage());
        QCOMPARE(m_board->clears, clears);
        QCOMPARE(m_board->writes, writes);
        // Not even the Copy item was pressed, so the application had no chance to replace the
        // clipboard.
        QVERIFY(m_ax->actions.isEmpty());
    }

    void changeDuringThePollsLeavesTheNewClipboard()
    {
        // The user clicks elsewhere while the copy is awaited: the copy arrives but is not taken,
        // and whatever changed the clipboard meanwhile stays.
        m_workspace->setFrontmost(m_weChat);
        const auto later = ClipboardSelectionCandidate::candidate(m_weChat);
        QVERIFY(later);
        copyGives(QStringLiteral("hello"));
        // The click comes during the first wait, when "hello" is already on the clipboard. The
        // state was fine at the press, so only a second check after the wait can notice it.
        m_duringSleep = [&] { m_monitor->sendMouse(InputEvent::Kind::leftMouseDown); };
        QVERIFY(!read(later->clipboardCandidate));
        QCOMPARE(m_message, ClipboardSelectionCandidate::changedMessage());
        // The user's earlier content is not put back in this case. After input elsewhere, the
        // clipboard may hold something the user has just copied, and a restore would overwrite it.
        QCOMPARE(m_board->string(), QStringLiteral("hello"));
    }

    void cancellationIsSeenOnceTheCopyArrived()
    {
        m_workspace->setFrontmost(m_weChat);
        const auto later = ClipboardSelectionCandidate::candidate(m_weChat);
        QVERIFY(later);
        m_ax->onAction = [](const AccessibleElement&, const QString&) { return true; };
        CancelToken token;
        int polls = 0;
        // The token is cancelled in the first wait, yet the copy comes only in the fourth. If the
        // read stopped at once, the late copy would land on the clipboard after the restore and
        // replace the user's content. So polling goes on to the fourth wait, and only then is the
        // cancellation reported.
        m_duringSleep = [&] {
            ++polls;
            if (polls == 1)
                token.cancel();
            if (polls == 4)
                m_board->writeStringFromOtherProgram(QStringLiteral("late copy"));
        };
        // The context holds a copy of the token that shares its state, so the cancel() in the hook
        // reaches the read already running.
        QVERIFY(!read(later->clipboardCandidate, RequestContext{token, {}}));
        QCOMPARE(m_message, QStringLiteral("<cancelled>"));
        QCOMPARE(polls, 4);
        QVERIFY(clipboardIsTheUsers());

        // Cancelled before it starts: nothing happens at all.
        m_ax->actions.clear();
        QVERIFY(!read(later->clipboardCandidate, RequestContext{token, {}}));
        QCOMPARE(m_message, QStringLiteral("<cancelled>"));
        QVERIFY(m_ax->actions.isEmpty());
    }
};

// No window is opened and the platform services are all fakes, so an application object without a
// GUI is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestSelectionSnapshot)
#include "tst_SelectionSnapshot.moc"
