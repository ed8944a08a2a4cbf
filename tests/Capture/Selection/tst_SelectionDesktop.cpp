// Snapshots of real applications' selections in the desktop session: mousepad read through
// AT-SPI, xterm through PRIMARY, the Qt fixture's password field, the fixture under WeChat's
// window class read through its Copy item; and a result card writing into the fixture, its
// translation coming from the chat engine on a loopback server.
#include "App/AppSettings.h"
#include "App/QuickActionStatus.h"
#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/Selection/ClipboardSelectionCandidate.h"
#include "Capture/Selection/SelectionSnapshot.h"
#include "Capture/Selection/WriteBackSession.h"
#include "Platform/Linux/LinuxAccessibility.h"
#include "Platform/Linux/LinuxInputMonitor.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/Linux/LinuxSyntheticKeys.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/TranslationCache.h"
#include "UI/Selection/SelectionCardController.h"
#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/DesktopApps.h"
#include "support/DesktopWindows.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"
#include "support/ProgramsUnderTest.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Platform;

namespace {

// Rich text that the tests put on the clipboard beforehand. usersClipboardIsBack compares it byte
// for byte, so a restore that kept only plain text would not pass.
const QByteArray usersHtml = "<b>the user's</b> clipboard";

// Runs a program to its end and returns its standard output while this process's event loop keeps
// turning. X11 has the owner of a selection answer each request for it, so a blocking wait here
// could leave the child waiting for data that this process itself has to serve.
QByteArray runServing(const QString& program, const QStringList& args)
{
    QProcess p;
    QEventLoop loop;
    // Both signals are connected before the start because a program that cannot be started reports
    // errorOccurred and never finished. With finished alone, a missing tool would hold the loop
    // until the timer fires.
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The upper limit of ten seconds. The loop is the timer's receiver, so a timer left over from
    // a quick run does nothing once the loop is destroyed.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    p.start(program, args);
    loop.exec();
    // Reached when the timer ended the loop: the child is killed and reaped before its QProcess
    // goes out of scope. What it had written by then is still returned.
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(2000);
    }
    return p.readAllStandardOutput();
}

// Asks for one format of the CLIPBOARD selection. Only standard output comes back, so a failed
// request looks like empty content to the caller.
QByteArray clipboardTarget(const QString& target)
{
    return runServing(QStringLiteral("xclip"),
                      {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target});
}

// The key commands name no window, so they go to whatever has the focus. bringForward has to
// succeed first, or the keys land in another program.
void xdotool(const QStringList& args)
{
    TestSupport::runTool(QStringLiteral("xdotool"), args);
}

std::optional<SelectionSnapshot> capture(const RunningApplication& app)
{
    return TestSupport::awaitTask(SelectionSnapshot::capture(app));
}

// The panel of the card, until it has a window of its own.
class NoPanel final : public SelectionCardPresenter {
public:
    // The controller is told that the panel is never visible and has an empty frame, so the card
    // test follows the model's state and not a window.
    void orderOut() override {}
    void show(std::shared_ptr<SelectionCardModel>, bool) override {}
    void orderFront() override {}
    bool isVisible() const override { return false; }
    QRectF frame() const override { return {}; }
};

} // namespace

// Each test starts its own program, brings it to the front, selects text with synthetic input and
// then polls, since the other process handles that input in its own time. The services behind
// m_desktop are installed once and shared by all the tests.
class TestSelectionDesktop : public QObject {
    Q_OBJECT

    TestSupport::DesktopApps m_desktop;

    QProcess* start(const QString& program, const QStringList& args, const QByteArray& input = {})
    {
        return m_desktop.start(program, args, input);
    }

    static void stop(QProcess* process) { TestSupport::ProgramsUnderTest::stop(process); }

    // Read by xclip in a process of its own, so this checks what another application would get on
    // pasting and not what this process believes it has put there.
    bool usersClipboardIsBack()
    {
        return clipboardTarget(QStringLiteral("text/html")) == usersHtml;
    }

    // The window id is needed only where the mouse is aimed at a point inside the window, as in
    // the xterm test.
    std::optional<RunningApplication> bringForward(QProcess* process, QString* windowId = nullptr)
    {
        return m_desktop.bringForward(process, windowId);
    }

    // The fixture in front with "beta" of its first line selected.
    std::optional<RunningApplication> fixtureWithBetaSelected(QProcess*& fixture, QStringList args)
    {
        // The process is handed out before anything can fail, so the caller has it even when no
        // application is returned. The caller's own options come ahead of the text.
        fixture = start(QStringLiteral(VELTORA_TEXT_FIXTURE), args << QStringLiteral("--text")
                                                                   << QStringLiteral("alpha beta gamma"));
        // Waits for the first output of the fixture before its window is looked for. The result is
        // not checked here; the test on app below decides.
        fixture->waitForReadyRead(15000);
        const std::optional<RunningApplication> app = bringForward(fixture);
        if (!app)
            return std::nullopt;
        // Home puts the caret at 0 and ctrl+Right at the start of the next word, 6. Four steps
        // with Shift then select 6 to 10, which is "beta".
        xdotool({QStringLiteral("key"), QStringLiteral("Home"), QStringLiteral("ctrl+Right"), QStringLiteral("shift+Right"),
                 QStringLiteral("shift+Right"), QStringLiteral("shift+Right"), QStringLiteral("shift+Right")});
        return app;
    }

    // The height from which a snapshot's y, counted upwards, is turned back into one counted
    // downwards. On a screen 900 high, bounds at y 830 with height 20 have bottom() 850, so their
    // top edge is 900 - 850 = 50.
    static double firstScreenMaxY()
    {
        const QList<Screens::Screen> screens = Services::require<Screens>().screens();
        return screens.isEmpty() ? 0 : screens.first().frame.bottom();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The services have to be in place before any test captures, because captures and the
        // tests themselves look them up through Services.
        QVERIFY(m_desktop.install());
        WriteBackSession::setSleeper(sleepFor);
    }

    void cleanupTestCase()
    {
        // A failed QVERIFY leaves its test before the stop at the end, so programs may still be
        // running here. They are stopped while the services still exist.
        m_desktop.programs.stopAll();
        Services::clear();
    }

    void mousepadWordIsWritable()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("note.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Hello mousepad world");
        // Closing flushes the text to disk; mousepad could otherwise open an empty file.
        file.close();
        // Without the server option a mousepad that is already running could take over the file.
        // The window would then belong to another process than the one whose id is compared below.
        QProcess* mousepad = start(QStringLiteral("mousepad"), {QStringLiteral("--disable-server"), file.fileName()});
        const std::optional<RunningApplication> app = bringForward(mousepad);
        QVERIFY(app);
        QCOMPARE(app->processIdentifier, mousepad->processId());
        // "Hello " is six characters long, so six steps from the start reach "mousepad", and eight
        // more with Shift cover its eight letters, 6 to 14.
        QStringList keys{QStringLiteral("key"), QStringLiteral("ctrl+Home")};
        for (int i = 0; i < 6; ++i)
            keys << QStringLiteral("Right");
        for (int i = 0; i < 8; ++i)
            keys << QStringLiteral("shift+Right");
        xdotool(keys);
        std::optional<SelectionSnapshot> snapshot;
        // The assignment sits inside the polled condition, so the snapshot examined below is the
        // very one whose text matched and not a later capture.
        QTRY_VERIFY_WITH_TIMEOUT((snapshot = capture(*app)) && snapshot->text == QStringLiteral("mousepad"), 15000);
        QVERIFY(snapshot->writeSession);
        QVERIFY(snapshot->canWrite);
        QVERIFY(!snapshot->readOnlyNote);
        QCOMPARE(snapshot->appID, mousepad->processId());
        QVERIFY(snapshot->bounds);

        // The bounds, back in the top-left space, lie inside mousepad's window.
        const QRectF topLeft(snapshot->bounds->x(), firstScreenMaxY() - snapshot->bounds->bottom(),
                             snapshot->bounds->width(), snapshot->bounds->height());
        QRectF window;
        // Only windows of mousepad's own process in layer 0 count. If there are several, the last
        // one listed is used.
        for (const Workspace::WindowInfo& info : m_desktop.workspace->onScreenWindows()) {
            if (info.processIdentifier == mousepad->processId() && info.layer == 0)
                window = info.bounds;
        }
        // Separates "no window found" from "bounds outside the window", which the next check would
        // otherwise report alike.
        QVERIFY(!window.isEmpty());
        QVERIFY2(window.contains(topLeft), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                                                          .arg(topLeft.x()).arg(topLeft.y()).arg(topLeft.width())
                                                          .arg(topLeft.height()).arg(window.x()).arg(window.y())
                                                          .arg(window.width()).arg(window.height())));
        stop(mousepad);
    }

    void xtermLineComesFromPrimary()
    {
        // The shell prints one line and then sleeps, which keeps the terminal open and its content
        // still while the selection is made and read.
        QProcess* xterm = start(QStringLiteral("xterm"), {QStringLiteral("-geometry"), QStringLiteral("60x5+40+40"),
                                                         QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                         QStringLiteral("echo selectable line here; sleep 60")});
        QString window;
        const std::optional<RunningApplication> app = bringForward(xterm, &window);
        QVERIFY(app);
        QCOMPARE(app->processIdentifier, xterm->processId());
        // The clicks below are sent only once, so the line must already be on the screen; a click
        // on an empty row would leave nothing for the polling to find.
        QTest::qWait(300);
        // Three clicks select a whole line in xterm. The point (20, 6), relative to the window,
        // lies in the first row, and 60 ms between clicks is short enough for them to count as one
        // triple click.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("20"), QStringLiteral("6"),
                 QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("--delay"),
                 QStringLiteral("60"), QStringLiteral("1")});
        std::optional<SelectionSnapshot> snapshot;
        // Only the beginning is compared, because selecting a whole line can bring more than the
        // printed words, such as a line ending.
        QTRY_VERIFY_WITH_TIMEOUT((snapshot = capture(*app)) && snapshot->text.startsWith(QStringLiteral("selectable line here")),
                                 10000);
        // PRIMARY supplies text but no input element behind it, so there is nothing to write to,
        // no place on the screen and no note about a failed check.
        QVERIFY(!snapshot->canWrite);
        QVERIFY(!snapshot->writeSession);
        QVERIFY(!snapshot->bounds);
        QVERIFY(!snapshot->readOnlyNote);

        // Another application's selection is not xterm's.
        QProcess* fixture = start(QStringLiteral(VELTORA_TEXT_FIXTURE), {});
        fixture->waitForReadyRead(15000);
        QVERIFY(bringForward(fixture));
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        // Until the fixture owns PRIMARY, xterm's line would still be a valid answer and the check
        // after this would fail. With no PRIMARY at all, the empty default keeps the polling
        // going.
        QTRY_VERIFY_WITH_TIMEOUT(TestSupport::awaitTask(m_desktop.board->primarySelection()).value_or(SelectedText{}).ownerProcessIdentifier
                                     == fixture->processId(),
                                 10000);
        // Here app is still xterm. PRIMARY has text, but its owner is now another process, so the
        // capture must come back empty.
        QVERIFY(!capture(*app));
        stop(fixture);
        stop(xterm);
    }

    // A Qt application keeps PRIMARY after the user deselects: what it holds then is not selected.
    void deselectedTextOfAQtApplicationIsNotOffered()
    {
        QProcess* fixture = start(QStringLiteral(VELTORA_TEXT_FIXTURE), {QStringLiteral("--text"), QStringLiteral("once selected")});
        fixture->waitForReadyRead(15000);
        const std::optional<RunningApplication> app = bringForward(fixture);
        QVERIFY(app);
        // From the end of the line back to its start, which selects all of "once selected".
        xdotool({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("shift+Home")});
        std::optional<SelectionSnapshot> snapshot;
        QTRY_VERIFY_WITH_TIMEOUT((snapshot = capture(*app)) && snapshot->text == QStringLiteral("once selected"), 10000);
        xdotool({QStringLiteral("key"), QStringLiteral("End")});
        QTRY_VERIFY_WITH_TIMEOUT(!capture(*app), 10000);
        // PRIMARY still holds the text, so the empty capture above comes from the input's own
        // state and not from an empty PRIMARY.
        QCOMPARE(TestSupport::awaitTask(m_desktop.board->primarySelection()).value_or(SelectedText{}).text,
                 QStringLiteral("once selected"));
        // A second look a little later, in case the text was withheld for a moment only and is
        // then offered again.
        QTest::qWait(300);
        QVERIFY(!capture(*app));
        stop(fixture);
    }

    void passwordFieldGivesNothing()
    {
        QProcess* fixture = start(QStringLiteral(VELTORA_TEXT_FIXTURE), {});
        fixture->waitForReadyRead(15000);
        const std::optional<RunningApplication> app = bringForward(fixture);
        QVERIFY(app);
        // Tab order: line, second, password.
        xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("s"), QStringLiteral("e"),
                 QStringLiteral("c"), QStringLiteral("ctrl+a")});
        const auto application = Services::require<Accessibility>().applicationElement(app->processIdentifier);
        QVERIFY(application);
        // Waits until the focus is seen in the password field. Without this, an empty capture
        // could just as well come from a focus that had not arrived yet. A missing focused element
        // becomes an empty one, which does not match and is polled again.
        QTRY_VERIFY_WITH_TIMEOUT(SelectionSnapshot::string(
                                     AX::element(Services::require<Accessibility>().attribute(
                                                     *application, QStringLiteral("AXFocusedUIElement")))
                                         .value_or(AccessibleElement{}),
                                     QStringLiteral("AXSubrole"))
                                     == QStringLiteral("AXSecureTextField"),
                                 10000);
        // "sec" has been typed and selected by now, so the empty result is a refusal and not the
        // lack of a selection.
        QVERIFY(!capture(*app));
        stop(fixture);
    }

    void weChatIsReadThroughItsCopyItem()
    {
        // Starts the count of input events whose revision a candidate is checked against, so it
        // has to run before the candidate is made.
        OfficeInteractionState::shared().install();
        QProcess* fixture = nullptr;
        // The window class is what makes the fixture count as WeChat; the identifier compared
        // below is derived from it.
        const std::optional<RunningApplication> app
            = fixtureWithBetaSelected(fixture, {QStringLiteral("--class"), QStringLiteral("wechat")});
        QVERIFY(app);
        QCOMPARE(app->bundleIdentifier, QStringLiteral("com.tencent.xinWeChat"));
        const auto application = Services::require<Accessibility>().applicationElement(app->processIdentifier);
        QVERIFY(application);
        // The first call checks that a session can be made and the second reads from it. Once
        // "beta" is seen here, the Copy item has the right text to copy.
        QTRY_VERIFY_WITH_TIMEOUT(WriteBackSession::create(*app)
                                     && WriteBackSession::create(*app)->selectedText() == QStringLiteral("beta"),
                                 10000);
        QVERIFY(m_desktop.holdUsersClipboard(usersHtml));
        // The keys just typed have been counted before the gesture ends.
        QTest::qWait(300);

        // Making the candidate copies nothing, hence the empty text. The clipboard is used only
        // when capture() is called on it.
        const std::optional<SelectionSnapshot> later = ClipboardSelectionCandidate::candidate(*app);
        QVERIFY(later);
        QVERIFY(later->text.isEmpty());
        QVERIFY(later->clipboardCandidate);
        const SelectionSnapshot snapshot = TestSupport::awaitTask(later->clipboardCandidate->capture());
        QCOMPARE(snapshot.text, QStringLiteral("beta"));
        QVERIFY(!snapshot.canWrite);
        QCOMPARE(snapshot.readOnlyNote, ClipboardSelectionCandidate::readOnlyNote());
        QVERIFY(usersClipboardIsBack());

        // A key pressed in the application afterwards: the next read refuses before copying.
        xdotool({QStringLiteral("key"), QStringLiteral("End")});
        const quint64 revision = later->clipboardCandidate->revision();
        // The candidate keeps the revision it was made with. Reading again before the End key has
        // been counted would find nothing changed and succeed, so the test waits for the two to
        // differ.
        QTRY_VERIFY_WITH_TIMEOUT(OfficeInteractionState::shared().revision() != revision, 5000);
        try {
            TestSupport::awaitTask(later->clipboardCandidate->capture());
            QFAIL("read after input elsewhere");
        } catch (const CaptureError& error) {
            QCOMPARE(error.description(), ClipboardSelectionCandidate::changedMessage());
        }
        // The refusal came before any copy, so the content restored by the first read is still
        // there.
        QVERIFY(usersClipboardIsBack());
        stop(fixture);
    }

    void cardWritesItsTranslationBack()
    {
        // Settings and cached translations outlast a test. A cached answer for "beta" could
        // otherwise be shown without the server being asked.
        PreferencesSandbox::reset();
        TranslationCache::shared().clear();
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        // The server gives each numbered text back in capitals, so "beta" becomes "BETA", a result
        // that cannot be mistaken for the source text.
        server.setHandler([](const LoopbackServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return text.toUpper(); });
        });
        AppSettings& settings = AppSettings::shared();
        settings.setEngineMode(EngineMode::customBYOK);
        settings.setOpenAIBaseURL(server.url(QStringLiteral("/v1")).toString());
        settings.setOpenAIKey(QStringLiteral("sk-test"));
        settings.setSourceLanguageCode(QStringLiteral("en"));
        settings.setTargetLanguageCode(QStringLiteral("de"));
        settings.setAutoDictionaryMode(false);
        settings.setMultiEngineCompareEnabled(false);

        QProcess* fixture = nullptr;
        const std::optional<RunningApplication> app = fixtureWithBetaSelected(fixture, {});
        QVERIFY(app);
        std::optional<SelectionSnapshot> snapshot;
        QTRY_VERIFY_WITH_TIMEOUT((snapshot = capture(*app)) && snapshot->text == QStringLiteral("beta"), 10000);
        QVERIFY(snapshot->canWrite);
        QVERIFY(m_desktop.holdUsersClipboard(usersHtml));

        // Declared before the card, which is given a pointer to it. Locals are destroyed in
        // reverse order, so the status outlives the card.
        QuickActionStatus status;
        SelectionCardController card;
        card.setPresenter(std::make_shared<NoPanel>());
        card.setStatus(&status);
        card.perform(*snapshot, SelectionAction::translate);
        const auto model = card.activeModel();
        QTRY_COMPARE_WITH_TIMEOUT(model->state(), SelectionCardModel::State::done, 10000);
        QCOMPARE(model->translation(), QStringLiteral("BETA"));
        // The write runs on after this call returns: writing() is true at once and turns false
        // when it has ended, well or badly. The error and message are therefore examined only
        // after the wait.
        card.write(model->translation(), WriteBackMode::replaceSelection);
        QVERIFY(model->writing());
        QTRY_VERIFY_WITH_TIMEOUT(!model->writing(), 15000);
        QVERIFY2(!model->error(), qPrintable(model->error().value_or(QString())));
        QCOMPARE(model->writeMessage(), SelectionCardController::replacedMessage());
        QVERIFY(model->didWrite());
        // A new session reads the fixture's text afresh, so this confirms the change in the
        // application itself and not just the card's report. Only 6 to 10 was replaced; the words
        // on both sides are as before.
        const auto session = WriteBackSession::create(*app);
        QVERIFY(session);
        QCOMPARE(session->originalValue(), QStringLiteral("alpha BETA gamma"));
        QVERIFY(usersClipboardIsBack());
        stop(fixture);
    }
};

QTEST_MAIN(TestSelectionDesktop)
#include "tst_SelectionDesktop.moc"
