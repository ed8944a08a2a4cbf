// The write-back check's reading of its options and of the fixture text; and the chat-application
// check in the frame, against scripted applications: what it reports when
// the user acts while the deferred read runs, and when the translation outlasts its wait (a
// manual clock moved by the check's own sleeps).
#include "App/Checks/CheckFrame.h"
#include "App/Checks/SelectionWritebackCheck.h"
#include "App/Checks/WeChatSelectionCheck.h"
#include "App/QuickActionStatus.h"
#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/Selection/ClipboardSelectionCandidate.h"
#include "Platform/Fakes/FakeAccessibility.h"
#include "Platform/Fakes/FakeInputMonitor.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "support/PreferencesSandbox.h"
#include "support/SelectionCardFixtures.h"

#include <QTest>

#include <cstdio>

using namespace Platform;

namespace {

// Two types, one of them binary, so that a restore which brought back only the plain text would
// not compare equal.
const PasteboardContents usersClipboard{{QStringLiteral("text/plain"), "the user's text"},
                                        {QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n", 8)}};

// What a run printed, line by line.
struct Printed {
    // Neither of the statuses the tests expect, 0 and 1, so a value never filled in cannot pass
    // for a result.
    int status = -1;
    QStringList lines;
};

} // namespace

// Two slots are tables of pure input and output; the others run the chat-application check against
// fakes. For those, init installs fresh fakes, host puts a scripted application in front, and run
// drives the check through a real CheckFrame and returns what it printed. Qt Test calls init
// before every table row too.
class TestSelectionChecksFake : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeAccessibility> m_ax;
    std::shared_ptr<FakeWorkspace> m_workspace;
    std::shared_ptr<FakePasteboard> m_board;
    std::shared_ptr<FakeInputMonitor> m_monitor;
    std::shared_ptr<CardFixtures::FakeEngine> m_engine;
    std::shared_ptr<CardFixtures::RecordingPanel> m_panel;
    AccessibleElement m_application;
    AccessibleElement m_window;
    AccessibleElement m_input;
    // Kept so that the action handler can tell a press on Copy from an action on another element.
    AccessibleElement m_copy;
    // Runs when the host's Copy item is pressed.
    std::function<void()> m_onCopy;
    // The check's clock, moved only by its own sleeps.
    std::chrono::steady_clock::time_point m_now{};
    // Every wait the check asked for, in order. The translation test uses it to prove how long the
    // check held out.
    QList<std::chrono::nanoseconds> m_sleeps;

    // The host under `bundleIdentifier`, in front, its input holding and selecting `text`.
    RunningApplication host(const QString& bundleIdentifier, const QString& text)
    {
        const RunningApplication app{701, 3, 0, bundleIdentifier, QStringLiteral("Host")};
        // The menu is built from the Copy item upwards, because each parent is added with its
        // children already in its attributes. The application element comes last and ties the menu
        // bar, the window and the input together.
        m_copy = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuItem")},
                            {QStringLiteral("AXTitle"), QStringLiteral("Copy")},
                            {QStringLiteral("AXEnabled"), true},
                            {QStringLiteral("AXMenuItemCmdChar"), QStringLiteral("c")},
                            {QStringLiteral("AXMenuItemCmdModifiers"), 0.0}});
        const AccessibleElement menu = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenu")},
                                          {QStringLiteral("AXChildren"), QList<AccessibleElement>{m_copy}}});
        const AccessibleElement title = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuBarItem")},
                                           {QStringLiteral("AXChildren"), QList<AccessibleElement>{menu}}});
        const AccessibleElement bar = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuBar")},
                                         {QStringLiteral("AXChildren"), QList<AccessibleElement>{title}}});
        m_window = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXWindow")},
                              {QStringLiteral("AXTitle"), QStringLiteral("Chats")}});
        // The whole text is selected. The range is in UTF-16 units, as QString counts them, so an
        // emoji takes more than one.
        m_input = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXTextField")},
                             {QStringLiteral("AXValue"), text},
                             {QStringLiteral("AXSelectedText"), text},
                             {QStringLiteral("AXSelectedTextRange"), AccessibleTextRange{0, text.size()}},
                             {QStringLiteral("AXFocused"), true}});
        m_application = m_ax->add({{QStringLiteral("AXMenuBar"), bar},
                                   {QStringLiteral("AXFocusedWindow"), m_window},
                                   {QStringLiteral("AXFocusedUIElement"), m_input}});
        m_ax->setApplication(app.processIdentifier, m_application);
        // Plays the host's side of the native Copy. The handler outlives this call, so it holds
        // its own copy of the text.
        m_ax->onAction = [this, text](const AccessibleElement& item, const QString&) {
            if (item != m_copy)
                return false;
            // A test's m_onCopy takes the place of the clipboard write instead of adding to it:
            // unless it writes something itself, the press succeeds and no copied text arrives.
            if (m_onCopy)
                m_onCopy();
            else
                m_board->writeStringFromOtherProgram(text);
            return true;
        };
        m_workspace->addRunning(app);
        m_workspace->setFrontmost(app);
        return app;
    }

    Printed run(const QStringList& arguments)
    {
        WeChatSelectionCheck::Environment environment;
        // The check reads the manual clock, while the frame below gets the real steady clock.
        // Forty seconds of simulated waiting therefore do not bring the frame any nearer to a
        // deadline.
        environment.clock = [this] { return m_now; };
        // The wait is recorded and the clock moved as soon as the sleeper is called, before the
        // returned task is awaited. The inner lambda captures nothing and takes the token as a
        // parameter, because a coroutine keeps its parameters but not the captures of a temporary
        // lambda.
        environment.sleeper = [this](std::chrono::nanoseconds duration, CancelToken token) -> QCoro::Task<> {
            m_sleeps.append(duration);
            // The clock's own unit may be coarser than nanoseconds, in which case the conversion
            // has to be explicit.
            m_now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration);
            return [](CancelToken) -> QCoro::Task<> { co_return; }(token);
        };
        std::FILE* file = std::tmpfile();
        const int status = CheckFrame(CheckFrame::steadyClock(), file).run(WeChatSelectionCheck::check(arguments, environment));
        // The stream was just written to, so it must be repositioned before it is read, and the
        // reading has to begin at the start.
        std::rewind(file);
        QByteArray bytes;
        char buffer[4096];
        // Reads until nothing is left, so the output may be longer than the buffer. The bytes are
        // decoded once they are complete, which keeps a character that spans two reads whole.
        while (const size_t n = std::fread(buffer, 1, sizeof buffer, file))
            bytes.append(buffer, qsizetype(n));
        std::fclose(file);
        // Empty parts are dropped, so the final line end does not add a line to the counts the
        // tests compare.
        Printed printed{status, QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
        return printed;
    }

    static bool toolbarShown()
    {
        // The controller may have no panel yet, which counts as not shown.
        const QWidget* panel = SelectionToolbarController::shared().panel();
        return panel && panel->isVisible();
    }

private Q_SLOTS:
    void fixtureText_data()
    {
        // Every row has the invisible characters and spaces at both ends removed. The image rule
        // goes further: it trims each line and drops those left with nothing to show.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("image");
        QTest::addColumn<QString>("expected");
        const QString draft = QStringLiteral("Veltora Pro DRAFT FIXTURE\nPlease confirm the updated delivery address.");
        QTest::newRow("zero width space before, line feed after")
            << QStringLiteral("\u200BHello there.\n") << false << QStringLiteral("Hello there.");
        // Byte order marks and ordinary spaces alternate here, so removing one kind and then the
        // other a single time would leave some behind. QString::trimmed alone does not count the
        // mark as a space.
        QTest::newRow("byte order mark and spaces at both ends")
            << QStringLiteral(" \uFEFF Hello there. \uFEFF\t") << false << QStringLiteral("Hello there.");
        QTest::newRow("inner zero width space stays")
            << QStringLiteral("Hello\u200B there.") << false << QStringLiteral("Hello\u200B there.");
        const QString spaced = QStringLiteral("  Veltora Pro DRAFT FIXTURE \n \t \n\n  Please confirm the updated "
                                              "delivery address.\t");
        QTest::newRow("blank lines and spaces, image rule") << spaced << true << draft;
        // The same input as the row above. Only the two ends are trimmed, and the blank lines and
        // spaces between the sentences stay as they were.
        QTest::newRow("blank lines and spaces, no image rule")
            << spaced << false
            << QStringLiteral("Veltora Pro DRAFT FIXTURE \n \t \n\n  Please confirm the updated delivery address.");
        // U+FFFC is the Unicode object replacement character, which holds the place of an embedded
        // object in text. Its line, with the carriage return, disappears, and the two text lines
        // move together.
        QTest::newRow("the image's own line") << QStringLiteral("Veltora Pro DRAFT FIXTURE\n\uFFFC\r\nPlease confirm "
                                                               "the updated delivery address.")
                                              << true << draft;
    }
    void fixtureText()
    {
        QFETCH(QString, value);
        QFETCH(bool, image);
        QFETCH(QString, expected);
        QCOMPARE(SelectionWritebackCheck::fixtureText(value, image), expected);
    }

    void writebackOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("hosts");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("imageRule");
        // The lists are compared in order, so Chrome has to be named before Chromium.
        const QStringList browsers{QStringLiteral("com.google.Chrome"), QStringLiteral("org.chromium.Chromium")};
        QTest::newRow("no host option") << QStringList{} << QStringList{QStringLiteral("com.electron.lark")}
                                        << QStringLiteral("replaceSelection") << false;
        QTest::newRow("editor, insert") << QStringList{QStringLiteral("--native-fixture"), QStringLiteral("--insert-fixture")}
                                        << QStringList{QStringLiteral("com.apple.TextEdit")}
                                        << QStringLiteral("insertAfterSelection") << false;
        QTest::newRow("replace input wins over insert")
            << QStringList{QStringLiteral("--insert-fixture"), QStringLiteral("--replace-input-fixture")}
            << QStringList{QStringLiteral("com.electron.lark")} << QStringLiteral("replaceInput") << false;
        // The browser option decides both values: it overrides the editor as host, and the mode is
        // replaceInput even though insertion was asked for.
        QTest::newRow("browser and editor: the browser")
            << QStringList{QStringLiteral("--native-fixture"), QStringLiteral("--browser-fixture"),
                           QStringLiteral("--insert-fixture")}
            << browsers << QStringLiteral("replaceInput") << false;
        QTest::newRow("embedded content") << QStringList{QStringLiteral("--browser-fixture"),
                                                         QStringLiteral("--reject-embedded-content")}
                                          << browsers << QStringLiteral("replaceInput") << true;
        // The image rule needs the browser fixture as well. By itself this option changes neither
        // the host nor the mode.
        QTest::newRow("embedded content without the browser")
            << QStringList{QStringLiteral("--reject-embedded-content")} << QStringList{QStringLiteral("com.electron.lark")}
            << QStringLiteral("replaceSelection") << false;
    }
    void writebackOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, hosts);
        QFETCH(QString, mode);
        QFETCH(bool, imageRule);
        // The program's name goes first, as in the argument list of a real process.
        const auto options = SelectionWritebackCheck::Options::parse(QStringList{QStringLiteral("veltora-pro")} + arguments);
        QCOMPARE(options.hostBundleIdentifiers(), hosts);
        QCOMPARE(SelectionWritebackCheck::modeName(options.mode()), mode);
        QCOMPARE(options.normalizesImageFixture(), imageRule);
    }

    void init()
    {
        PreferencesSandbox::reset();
        m_ax = std::make_shared<FakeAccessibility>();
        m_workspace = std::make_shared<FakeWorkspace>();
        m_board = std::make_shared<FakePasteboard>();
        m_monitor = std::make_shared<FakeInputMonitor>();
        auto privacy = std::make_shared<FakePrivacyAccess>();
        privacy->accessibilityTrusted = true;
        auto screens = std::make_shared<FakeScreens>();
        screens->list = {FakeScreens::Screen{QStringLiteral("primary"), QRectF(0, 0, 1440, 900),
                                             QRectF(0, 0, 1440, 875), 1}};
        screens->pointer = QPointF(400, 500);
        Services::install<Accessibility>(m_ax);
        Services::install<Workspace>(m_workspace);
        Services::install<Pasteboard>(m_board);
        Services::install<PrivacyAccess>(privacy);
        Services::install<Screens>(screens);
        Services::install<InputMonitor>(m_monitor);
        // What the user had copied before the run, written as another program's content. The tests
        // compare the clipboard with it afterwards.
        m_board->writeFromOtherProgram(usersClipboard);
        m_engine = std::make_shared<CardFixtures::FakeEngine>();
        m_panel = std::make_shared<CardFixtures::RecordingPanel>();
        // The card controller is shared by all the tests, so it gets a new engine and panel each
        // time. The count of translate calls therefore starts at zero.
        SelectionCardController::shared().setEngine(m_engine);
        SelectionCardController::shared().setPresenter(m_panel);
        // The deferred read polls the clipboard without waiting.
        ClipboardSelectionCandidate::setSleeper(
            [](std::chrono::nanoseconds, CancelToken token) { return [](CancelToken) -> QCoro::Task<> { co_return; }(token); });
        // A handler left from an earlier test would keep the next host's Copy from delivering its
        // text.
        m_onCopy = nullptr;
        m_sleeps.clear();
    }

    void cleanupTestCase() { Services::clear(); }

    // The user clicks in the chat application while its Copy item runs: the read refuses with its
    // own reason, the user's clipboard is back, and the toolbar is gone.
    void inputDuringTheDeferredReadFailsWithTheReadsText()
    {
        host(QStringLiteral("com.tencent.xinWeChat"), QStringLiteral("hello there"));
        // The click comes before the copied text arrives.
        m_onCopy = [this] { m_monitor->sendMouse(InputEvent::Kind::leftMouseDown); };
        // Taken before the run, so that the comparison afterwards shows the simulated click was
        // noticed as user input.
        const quint64 revision = OfficeInteractionState::shared().revision();
        const Printed printed = run({QStringLiteral("--wechat-selection-check")});
        QCOMPARE(printed.status, 1);
        // Exactly two lines: after the refusal nothing more is reported, and the indexes below are
        // known to exist.
        QCOMPARE(printed.lines.size(), 2);
        QCOMPARE(printed.lines[0],
                 QStringLiteral("Host: AX selection available=true; native Copy enabled=true; focused window available=true"));
        QCOMPARE(printed.lines[1], QStringLiteral("FAIL: ") + ClipboardSelectionCandidate::changedMessage());
        QVERIFY(OfficeInteractionState::shared().revision() > revision);
        QCOMPARE(m_board->contents(), usersClipboard);
        QVERIFY(!toolbarShown());
    }

    // Without the user's input the same run passes, counting characters as a person does.
    void chatApplicationPasses()
    {
        // A person sees four characters: o, k, the space and one thumb. QString holds seven units,
        // since the thumb and its skin tone take two each, so a count by size would print 7.
        host(QStringLiteral("com.tencent.xinWeChat"), QStringLiteral("ok 👍🏽"));
        const Printed printed = run({QStringLiteral("--wechat-selection-check")});
        QCOMPARE(printed.lines.value(1), QStringLiteral("PASS: WeChat selection toolbar, deferred native Copy (4 "
                                                        "characters), clipboard types restored, no writeback"));
        QCOMPARE(printed.status, 0);
        QCOMPARE(m_board->contents(), usersClipboard);
        QVERIFY(!toolbarShown());
    }

    // The engine never answers: after 40 s of the check's clock it fails with what the status
    // says at that moment, and hides the card it opened.
    void translationStillRunningAfterItsWait()
    {
        // The text selected in the editor is the check's own public fixture, and the same constant
        // is expected in the engine's request below.
        host(QStringLiteral("com.apple.TextEdit"), WeChatSelectionCheck::publicTextFixture);
        const Printed printed = run({QStringLiteral("--wechat-selection-check"), QStringLiteral("--native-fixture")});
        // One request for the whole wait: the check does not ask again while the first translation
        // is still running.
        QCOMPARE(m_engine->callsOf(QStringLiteral("translate")).size(), 1);
        QCOMPARE(m_engine->callsOf(QStringLiteral("translate"))[0]->text, WeChatSelectionCheck::publicTextFixture);
        QCOMPARE(printed.status, 1);
        // The host's description, the toolbar proof and the failure. The selection part has passed
        // by the time the translation gives up.
        QCOMPARE(printed.lines.size(), 3);
        QVERIFY(printed.lines[1].startsWith(QStringLiteral("PASS: public native fixture selection toolbar")));
        QCOMPARE(printed.lines[2], QStringLiteral("FAIL: Public fixture translation failed: ")
                                       + SelectionCardController::translatingDetail());
        // 200 ms after activating the host, then 100 ms steps until 40 s had passed.
        QCOMPARE(m_sleeps.size(), 1 + 400);
        // Together the sleeps make 40.2 s on the manual clock, 0.2 s plus 400 times 0.1 s, and
        // none of them takes real time.
        QCOMPARE(m_sleeps.last(), std::chrono::nanoseconds(std::chrono::milliseconds(100)));
        QVERIFY(!toolbarShown());
        // The card has its own panel, apart from the toolbar's, so each is checked to be closed
        // after the failure.
        QVERIFY(!m_panel->isVisible());
    }
};

QTEST_MAIN(TestSelectionChecksFake)
#include "tst_SelectionChecksFake.moc"
