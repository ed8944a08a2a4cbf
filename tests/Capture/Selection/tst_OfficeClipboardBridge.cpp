// The pasteboard guard, the input revision and the document copy on the platform's stand-ins:
// the clipboard is put back unless somebody else wrote it, one operation runs at a time, and a
// copy gives up as soon as the user has moved on.
#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/Selection/OfficeClipboardBridge.h"
#include "Platform/Fakes/FakeInputMonitor.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeSyntheticKeys.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Services.h"
#include "support/AwaitTask.h"
#include "support/CaptureErrorText.h"

#include <QTest>

using namespace Platform;
using Bridge = OfficeClipboardBridge;

namespace {

PasteboardEntry entry(const char* type, const QByteArray& data)
{
    return PasteboardEntry{QString::fromLatin1(type), data};
}

// A document whose answers the test sets directly. The copy holds it through a shared pointer, so
// a test can change a field and the next check sees it.
struct TestDocument final : GuardedDocument {
    RunningApplication app;
    bool writer = false;
    // Set to false to act as if the user had moved to another document or selection since the copy
    // was requested.
    bool matches = true;
    bool matchesCurrent() const override { return matches; }
    RunningApplication application() const override { return app; }
    bool isWriter() const override { return writer; }
};

// An operation that writes its own text, as a copy or paste step does, and keeps the owned count.
QCoro::Task<QString> writeOwn(Bridge::Board board, Bridge::OwnedChangeCount owned)
{
    // The count is taken after the write, since the write itself changes it. A count from before
    // would make the operation's own text look like somebody else's, and the guard would then
    // leave it on the clipboard.
    board->setString(QStringLiteral("written by the operation"));
    *owned = board->changeCount();
    co_return QStringLiteral("done");
}

using TestSupport::messageOf;

} // namespace

// The bridge and the interaction state are shared objects that outlive a single test, while the
// fakes are new each time. That is why init() hooks everything up again, cleanup() checks that the
// bridge is free, and revisions are compared with an earlier reading and not with fixed numbers.
class TestOfficeClipboardBridge : public QObject {
    Q_OBJECT

    std::shared_ptr<FakePasteboard> m_board;
    std::shared_ptr<FakeSyntheticKeys> m_keys;
    std::shared_ptr<FakeWorkspace> m_workspace;
    std::shared_ptr<FakeInputMonitor> m_monitor;
    // One identity for the frontmost application, the keyboard focus and the document's owner. A
    // copy needs them to agree, and the tests for giving up make one of them differ.
    RunningApplication m_writer{4242, 7, 0, QStringLiteral("com.microsoft.Word"), QStringLiteral("Word")};
    // Called before each poll of a document copy, with the poll's number from 0.
    std::function<void(int)> m_beforePoll;
    // Counts calls of the sleeper installed in init(), one for each wait between polls.
    int m_polls = 0;

    std::shared_ptr<TestDocument> document(bool writer = false)
    {
        auto doc = std::make_shared<TestDocument>();
        doc->app = m_writer;
        doc->writer = writer;
        return doc;
    }

    // Runs the copy inside the clipboard guard, so each test covers both the copying and the
    // restoring. The caller passes the revision it read beforehand, and input counted after that
    // reading makes the copy give up. The lambda captures by value, so it does not depend on this
    // function's parameters staying alive.
    QCoro::Task<QString> copyGuarded(std::shared_ptr<TestDocument> doc, quint64 revision)
    {
        return Bridge::shared().withClipboard([doc, revision](Bridge::Board board, Bridge::OwnedChangeCount owned) {
            return Bridge::shared().copySelection(doc, revision, board, owned, RequestContext{});
        });
    }

private Q_SLOTS:
    void init()
    {
        m_board = std::make_shared<FakePasteboard>();
        m_keys = std::make_shared<FakeSyntheticKeys>();
        m_workspace = std::make_shared<FakeWorkspace>();
        m_monitor = std::make_shared<FakeInputMonitor>();
        Services::install<Pasteboard>(m_board);
        Services::install<SyntheticKeys>(m_keys);
        Services::install<Workspace>(m_workspace);
        Services::install<InputMonitor>(m_monitor);
        // Comes after the input monitor is installed, because the revision has to follow the
        // events that the tests send through this particular m_monitor.
        OfficeInteractionState::shared().install();
        m_workspace->setFrontmost(m_writer);
        m_keys->focused = m_writer;
        // Written as another program's data, so it plays the user's clipboard that has to come
        // back at the end.
        m_board->writeFromOtherProgram({entry("text/plain", "the user's clipboard")});
        m_polls = 0;
        m_beforePoll = nullptr;
        // Replaces the real waiting between polls. The hook runs before the counter goes up, so
        // the first poll is number 0. The sleep of zero length keeps the tests fast but still
        // passes through a real awaitable with the cancel token. The lambda is set anew for each
        // test because it captures the current test object.
        Bridge::shared().setSleeper([this](std::chrono::nanoseconds, CancelToken token) -> QCoro::Task<> {
            if (m_beforePoll)
                m_beforePoll(m_polls);
            ++m_polls;
            return sleepFor(std::chrono::nanoseconds(0), token);
        });
    }

    void cleanup()
    {
        // Checked after each test, including those whose operation throws: a bridge left busy
        // would refuse the operations of the tests that follow.
        QVERIFY(!Bridge::shared().isBusy());
        Services::clear();
    }

    void secondOperationIsRefusedAndLeavesTheFirstAlone()
    {
        const PasteboardContents before = m_board->contents();
        bool secondRan = false;
        // The task starts at once and runs up to its sleep, so it already holds the clipboard when
        // the next line asks whether the bridge is busy. It is not awaited until the second
        // operation has been refused.
        QCoro::Task<QString> first
            = Bridge::shared().withClipboard([](Bridge::Board board, Bridge::OwnedChangeCount owned) -> QCoro::Task<QString> {
                  board->setString(QStringLiteral("first"));
                  *owned = board->changeCount();
                  // This waits for real, because it calls sleepFor directly and not the bridge's
                  // replaced sleeper. The pause leaves the first operation unfinished while the
                  // second one tries to start.
                  co_await sleepFor(std::chrono::milliseconds(20), CancelToken());
                  co_return board->string().value_or(QString());
              });
        QVERIFY(Bridge::shared().isBusy());
        // Taken after the first operation has written, so any further write before the check below
        // would have to come from the second.
        const int writesBefore = m_board->writes;
        auto second = Bridge::shared().withClipboard([&secondRan](Bridge::Board, Bridge::OwnedChangeCount) -> QCoro::Task<int> {
            secondRan = true;
            co_return 1;
        });
        // The refusal arrives as an exception when the task is awaited. The three checks after it
        // show that the second body did not run, that nothing was written, and that the refusal
        // did not release the first operation's hold.
        QCOMPARE(messageOf([&] { TestSupport::awaitTask(second); }), Bridge::busyMessage());
        QVERIFY(!secondRan);
        QCOMPARE(m_board->writes, writesBefore);
        QVERIFY(Bridge::shared().isBusy());

        // The first operation reads its own text back after its pause, so "first" also shows that
        // nobody replaced it meanwhile.
        QCOMPARE(TestSupport::awaitTask(first), QStringLiteral("first"));
        QCOMPARE(m_board->contents(), before);
    }

    void clipboardComesBack_data()
    {
        QTest::addColumn<PasteboardContents>("contents");
        QTest::addColumn<QStringList>("unreadable");
        QTest::addColumn<PasteboardContents>("expected");
        // The image bytes are given with their length, and the last entry has a type but no data.
        // Restoring must keep such an empty entry, as well as the order of the types.
        const PasteboardContents several{entry("text/plain", "Hello"), entry("text/html", "<b>Hello</b>"),
                                         entry("image/png", QByteArray("\x89PNG\r\n", 6)),
                                         entry("application/x-custom", QByteArray())};
        QTest::newRow("several types in order") << several << QStringList() << several;
        QTest::newRow("empty") << PasteboardContents() << QStringList() << PasteboardContents();
        // A type whose data cannot be saved cannot be put back either. The remaining three still
        // return in their order, so one unreadable type does not cost the user the whole
        // clipboard.
        QTest::newRow("a type that cannot be read is left out")
            << several << QStringList{QStringLiteral("text/html")}
            << PasteboardContents{several.at(0), several.at(2), several.at(3)};
    }

    void clipboardComesBack()
    {
        QFETCH(PasteboardContents, contents);
        QFETCH(QStringList, unreadable);
        QFETCH(PasteboardContents, expected);
        // Replaces the text written by init(), so each row starts from its own contents.
        m_board->writeFromOtherProgram(contents);
        m_board->unreadableTypes = QSet<QString>(unreadable.cbegin(), unreadable.cend());
        QCOMPARE(TestSupport::awaitTask(Bridge::shared().withClipboard(writeOwn)), QStringLiteral("done"));
        // Made readable again before comparing, so a missing type is really gone from the board
        // and not just hidden by the fake.
        m_board->unreadableTypes.clear();
        QCOMPARE(m_board->contents(), expected);
    }

    void operationThatNeverTouchedTheClipboardStillRestoresIt()
    {
        const PasteboardContents before = m_board->contents();
        const int writes = m_board->writes;
        // A type known only to this test, so catching it shows that the operation's own exception
        // passes through the guard unchanged.
        struct OwnError {};
        bool caught = false;
        try {
            TestSupport::awaitTask(
                Bridge::shared().withClipboard([](Bridge::Board, Bridge::OwnedChangeCount) -> QCoro::Task<> {
                    // Suspending first makes the exception leave a coroutine that has already been
                    // resumed, not one still in its first run.
                    co_await sleepFor(std::chrono::nanoseconds(0), CancelToken());
                    throw OwnError{};
                }));
        } catch (const OwnError&) {
            caught = true;
        }
        QVERIFY(caught);
        // Exactly one write is the restore itself. The operation neither wrote nor set the owned
        // count, and the guard puts the contents back all the same.
        QCOMPARE(m_board->writes, writes + 1);
        QCOMPARE(m_board->contents(), before);
    }

    void userCopyDuringTheOperationStays()
    {
        TestSupport::awaitTask(Bridge::shared().withClipboard(
            [this](Bridge::Board board, Bridge::OwnedChangeCount owned) -> QCoro::Task<> {
                // The operation records its own change and only then does another program write.
                // The change count has moved past the owned one by the time the guard finishes, so
                // the newer contents win over the saved ones.
                board->clearContents();
                *owned = board->changeCount();
                co_await sleepFor(std::chrono::nanoseconds(0), CancelToken());
                m_board->writeStringFromOtherProgram(QStringLiteral("copied by the user meanwhile"));
            }));
        QCOMPARE(m_board->string(), QStringLiteral("copied by the user meanwhile"));
    }

    void inputRevisionCountsTheUsersInputElsewhere_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("counted");
        using K = InputEvent::Kind;
        QTest::newRow("key down") << int(K::keyDown) << false << true;
        QTest::newRow("left button") << int(K::leftMouseDown) << false << true;
        QTest::newRow("right button") << int(K::rightMouseDown) << false << true;
        QTest::newRow("other button") << int(K::otherMouseDown) << false << true;
        QTest::newRow("scroll") << int(K::scrollWheel) << false << true;
        // A key release adds nothing, so one keystroke counts once, by its press. The next row is
        // an ordinary key press marked as this program's own: it must not count, or the copy's own
        // shortcut would make the copy give up.
        QTest::newRow("key up") << int(K::keyUp) << false << false;
        QTest::newRow("our own key") << int(K::keyDown) << true << false;
    }

    void inputRevisionCountsTheUsersInputElsewhere()
    {
        QFETCH(int, kind);
        QFETCH(bool, own);
        QFETCH(bool, counted);
        // The shared revision keeps growing from row to row, so only the difference is checked.
        const quint64 before = OfficeInteractionState::shared().revision();
        InputEvent event;
        event.kind = InputEvent::Kind(kind);
        event.isOwn = own;
        m_monitor->send(event);
        QCOMPARE(OfficeInteractionState::shared().revision(), before + (counted ? 1 : 0));
    }

    void copySelectionReadsTheCopiedTextAndRestores()
    {
        // Plays the application that answers the shortcut by writing its selection. The text has a
        // carriage return with line feed and a paragraph separator, and each must come out as one
        // "\n".
        m_keys->onPress = [this](const FakeSyntheticKeys::Press&) {
            m_board->writeStringFromOtherProgram(QStringLiteral("Selected\r\ntext\u2029"));
        };
        const quint64 revision = OfficeInteractionState::shared().revision();
        QCOMPARE(TestSupport::awaitTask(copyGuarded(document(), revision)), QStringLiteral("Selected\ntext\n"));
        // The key must go to the document's process, and exactly once.
        const FakeSyntheticKeys::Press copy{Bridge::copyKeyCode, Bridge::commandFlag, m_writer.processIdentifier};
        QCOMPARE(m_keys->presses, QList<FakeSyntheticKeys::Press>{copy});
        // The copied text came from another program, yet the user's clipboard is restored. The
        // copy therefore takes over the count of the answer it was waiting for, unlike a write
        // that arrives after the user's own input.
        QCOMPARE(m_board->string(), QStringLiteral("the user's clipboard"));
    }

    void blankCopyThenTextSucceeds()
    {
        // A copy of nothing but white space is not taken as the answer. The copy keeps polling,
        // and the text that appears at poll 3 becomes the result and is also replaced by the
        // user's clipboard afterwards.
        m_keys->onPress = [this](const FakeSyntheticKeys::Press&) { m_board->writeStringFromOtherProgram(QStringLiteral(" \n")); };
        m_beforePoll = [this](int poll) {
            if (poll == 3)
                m_board->writeStringFromOtherProgram(QStringLiteral("late text"));
        };
        QCOMPARE(TestSupport::awaitTask(copyGuarded(document(), OfficeInteractionState::shared().revision())),
                 QStringLiteral("late text"));
        QCOMPARE(m_board->string(), QStringLiteral("the user's clipboard"));
    }

    void writerDocumentPrefersTheExactRtfText()
    {
        m_keys->onPress = [this](const FakeSyntheticKeys::Press&) {
            // The plain text lacks the final paragraph break that the RTF has. The trailing "\n"
            // in the expected result can therefore only come from the RTF.
            m_board->writeFromOtherProgram({entry("text/plain", "Title\rBody"),
                                            entry("text/rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Calibri;}}Title\\par Body\\par}")});
        };
        QCOMPARE(TestSupport::awaitTask(copyGuarded(document(true), OfficeInteractionState::shared().revision())),
                 QStringLiteral("Title\nBody\n"));
    }

    void copySelectionGivesUp_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        // The two counts show how far the copy got: 0 and 0 means that it stopped before touching
        // the clipboard, 0 and 1 that it cleared the clipboard but did not post the key, and 1 and
        // 1 that it was already waiting for the answer.
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("clears");
        const QString changed = Bridge::changedMessage();
        QTest::newRow("a key press elsewhere before the copy") << "key before" << changed << 0 << 0;
        QTest::newRow("a click elsewhere while waiting") << "click while waiting" << changed << 1 << 1;
        QTest::newRow("the document changed") << "document changed" << changed << 0 << 0;
        QTest::newRow("another application in front") << "front changed" << changed << 0 << 0;
        QTest::newRow("the focus moved, the key is not posted") << "focus moved" << changed << 0 << 1;
        QTest::newRow("nothing arrives") << "nothing" << Bridge::noTextMessage() << 1 << 1;
    }

    void copySelectionGivesUp()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(int, presses);
        QFETCH(int, clears);
        auto doc = document();
        // Read before any of the situations below is set up, so the key press in the first row
        // already makes it out of date when the copy begins.
        const quint64 revision = OfficeInteractionState::shared().revision();
        if (situation == QLatin1String("key before"))
            m_monitor->sendKeyDown(0);
        if (situation == QLatin1String("click while waiting"))
            m_beforePoll = [this](int poll) {
                // Poll 1 comes after the key was posted, which is why this row expects one press
                // and one clear.
                if (poll == 1)
                    m_monitor->sendMouse(InputEvent::Kind::leftMouseDown);
            };
        if (situation == QLatin1String("document changed"))
            doc->matches = false;
        // Only the frontmost application changes here, and only the keyboard focus in the next
        // situation. The first is noticed before the clipboard is cleared, the second only after
        // it.
        if (situation == QLatin1String("front changed"))
            m_workspace->setFrontmost(RunningApplication{99, 1, 0, std::nullopt, std::nullopt});
        if (situation == QLatin1String("focus moved"))
            m_keys->focused = RunningApplication{99, 1, 0, std::nullopt, std::nullopt};
        const PasteboardContents before = m_board->contents();

        QCOMPARE(messageOf([&] { TestSupport::awaitTask(copyGuarded(doc, revision)); }), message);
        QCOMPARE(m_keys->presses.size(), presses);
        QCOMPARE(m_board->clears, clears);
        // Holds for each situation, whether or not the clipboard was cleared on the way.
        QCOMPARE(m_board->contents(), before);
        // With no answer and no input, the copy has to use up its full number of polls before it
        // reports that there is no text.
        if (situation == QLatin1String("nothing"))
            QCOMPARE(m_polls, Bridge::copyPolls);
    }

    // The user presses Ctrl+C in the document while the copy polls: the poll fails, and the
    // user's copy, which arrived after the program's own last change, is left on the clipboard.
    void usersOwnCopyWhileWaitingIsLeftAlone()
    {
        m_beforePoll = [this](int poll) {
            if (poll == 2) {
                // The key event goes first, as with a real keystroke. It moves the revision, so
                // the text written next is not accepted as the answer to the program's own
                // shortcut, and the guard does not overwrite it.
                m_monitor->sendKeyDown(8, InputMonitor::commandFlag);
                m_board->writeStringFromOtherProgram(QStringLiteral("the user's new copy"));
            }
        };
        QCOMPARE(messageOf([&] { TestSupport::awaitTask(copyGuarded(document(), OfficeInteractionState::shared().revision())); }),
                 Bridge::changedMessage());
        QCOMPARE(m_board->string(), QStringLiteral("the user's new copy"));
    }

    void writerText_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("expected"); // "<none>" for no text
        const QString none = QStringLiteral("<none>");
        QTest::newRow("same text") << QByteArray("text/rtf") << QByteArray("{\\rtf1 Hello}") << "Hello" << "Hello";
        // Both texts are compared without the line breaks at their edges. The RTF text is what
        // comes back, so its leading break and its second trailing one are kept although the plain
        // text lacks them.
        QTest::newRow("line breaks at the edges differ")
            << QByteArray("text/rtf") << QByteArray("{\\rtf1\\par Hello\\par\\par}") << "Hello\n" << "\nHello\n\n";
        // Line endings are made equal before comparing: "A\r\nB" and the RTF's "A\nB" count as the
        // same text.
        QTest::newRow("carriage returns in the plain text")
            << QByteArray("text/rtf") << QByteArray("{\\rtf1 A\\par B}") << "A\r\nB" << "A\nB";
        QTest::newRow("paragraph separators in the plain text")
            << QByteArray("text/rtf") << QByteArray("{\\rtf1 A\\par B}") << QStringLiteral("A\u2029B") << "A\nB";
        QTest::newRow("the second flavour")
            << QByteArray("application/rtf") << QByteArray("{\\rtf1\\ansi\\uc1 caf\\u233?}") << QStringLiteral("café")
            << QStringLiteral("café");
        // One extra space inside the text is enough to reject the RTF, since the two may then not
        // be the same selection. Only line breaks at the edges are forgiven, so the leading space
        // in the next row is rejected as well.
        QTest::newRow("a difference inside") << QByteArray("text/rtf") << QByteArray("{\\rtf1 Hello world}")
                                             << "Hello  world" << none;
        QTest::newRow("white space at the edges is no line break")
            << QByteArray("text/rtf") << QByteArray("{\\rtf1 Hello}") << " Hello" << none;
        QTest::newRow("not rtf") << QByteArray("text/rtf") << QByteArray("Hello") << "Hello" << none;
        // The padding follows the closing brace and adds no text, so without the size limit this
        // row would match like the first one.
        QTest::newRow("too large") << QByteArray("text/rtf")
                                   << QByteArray("{\\rtf1 Hello}") + QByteArray(Bridge::maximumRtfBytes, ' ')
                                   << "Hello" << none;
    }

    void writerText()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, rtf);
        QFETCH(QString, plain);
        QFETCH(QString, expected);
        m_board->writeFromOtherProgram({PasteboardEntry{QString::fromLatin1(type), rtf}});
        // Called directly on the board, without the guard, because it only reads and compares.
        const std::optional<QString> text = Bridge::writerText(*m_board, plain);
        QCOMPARE(text.value_or(QStringLiteral("<none>")), expected);
    }

    void replacementText_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("replaced");
        QTest::addColumn<QString>("expected");
        // The replaced text had two breaks in front and one behind, and the replacement gets the
        // same edges.
        QTest::newRow("edges restored") << "Hola" << "\n\nHello\n" << "\n\nHola\n";
        // The replacement already ends in two breaks where one was replaced. Missing breaks are
        // added, but surplus ones are not removed.
        QTest::newRow("replacement keeps its own extra breaks") << "Hola\n\n" << "Hello\n" << "Hola\n\n";
        // In front, "\r" and the separator count as two breaks. Behind, "\r\n" counts as one and
        // the last "\r" as another. The replacement brings one of those two trailing breaks, so
        // one more is added, and all come out as "\n".
        QTest::newRow("carriage returns and separators count")
            << "Hola\r\n" << QStringLiteral("\r\u2029Hello\r\n\r") << "\n\nHola\n\n";
        QTest::newRow("other white space is not a line break") << "Hola" << " \tHello  " << "Hola";
        QTest::newRow("nothing to restore") << "Hola" << "Hello" << "Hola";
    }

    void replacementText()
    {
        QFETCH(QString, replacement);
        QFETCH(QString, replaced);
        QFETCH(QString, expected);
        QCOMPARE(Bridge::replacementText(replacement, replaced), expected);
    }
};

QTEST_GUILESS_MAIN(TestOfficeClipboardBridge)
#include "tst_OfficeClipboardBridge.moc"
