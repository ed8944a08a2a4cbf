// Editing inside a real LibreOffice on the test desktop: Writer and Calc with documents of their
// own, selections made with xdotool, the user's clipboard held by xclip (text/html and TARGETS),
// the real input monitor, synthetic keys, clipboard and accessibility, and, for the reading bar,
// a chat server on the loopback interface.

#include "App/AppSettings.h"
#include "Capture/Office/OfficeEditSession.h"
#include "Capture/Selection/OfficeClipboardBridge.h"
#include "Platform/Accessibility.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Translate/TranslationCache.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Office/OfficeInlineResult.h"
#include "UI/Office/OfficeReadingBar.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Office/OfficeReadingToolbar.h"
#include "UI/Office/OfficeReadingWindows.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "Util/Localization.h"

#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/DesktopApps.h"
#include "support/DesktopWindows.h"
#include "support/LibreOffice.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Platform;
using Session = OfficeEditSession;

namespace {

// The identifier under which initTestCase looks for the started LibreOffice among the running
// applications.
const QString wps = QStringLiteral("com.kingsoft.wpsoffice.mac");
// Window titles carry the file name, so this must match the converted Report.docx. The capture's
// target description starts with the same title.
const QString writerTitle = QStringLiteral("Report.docx - LibreOffice Writer");
const QString calcTitle = QStringLiteral("Plan.xlsx - LibreOffice Calc");
const QStringList& paragraphs = TestSupport::LibreOffice::threeParagraphs();
// Compared byte for byte after captures and writes, to show that the clipboard was given back.
const QByteArray usersHtml = "<b>the user's clipboard</b>";

void xdotool(const QStringList& arguments)
{
    TestSupport::runTool(QStringLiteral("xdotool"), arguments);
    // The input monitor hears the keys a moment later: a candidate made before would see them.
    QTest::qWait(400);
}

// Turns a failure into text that a test can compare or print. The pointer must hold an exception,
// since rethrowing a null one is undefined; both callers pass the current exception from inside a
// catch block.
QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CaptureError& e) {
        return e.description();
    } catch (...) {
        return QStringLiteral("<other error>");
    }
}

} // namespace

// The tests share one LibreOffice process and one Writer document. A test that writes must
// therefore undo its write before it ends, or the next one starts from a different text.
// Selections aren't carried over: each test makes its own.
class TestOfficeEditX11 : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Supplies the workspace that lists the applications and window frames, and holds the user's
    // clipboard. initTestCase installs it before LibreOffice starts.
    TestSupport::DesktopApps m_desktop;
    QProcess m_launcher;
    LoopbackHttpServer m_server;
    // The X window number as decimal text, in the form xdotool takes it. It is converted to a
    // number where the workspace is asked for the window's frame.
    QString m_writerWindow;
    // Found by process number in initTestCase. The helpers below use it without a check, so they
    // can run only after that has succeeded.
    std::optional<RunningApplication> m_office;

    bool usersClipboardIsBack()
    {
        // The list of offered types is checked as well as the content, so a clipboard that was put
        // back as plain text alone would fail. It has meaning only after holdUsersClipboard has
        // been called with the same bytes.
        const QList<QByteArray> targets = TestSupport::clipboardTarget(QStringLiteral("TARGETS")).split('\n');
        return targets.contains("TARGETS") && targets.contains("text/html")
               && TestSupport::clipboardTarget(QStringLiteral("text/html")) == usersHtml;
    }

    // The user's clipboard, then Writer in front with `keys` typed (a selection).
    void selectInWriter(const QStringList& keys)
    {
        // The clipboard is taken before the keys are typed, so the capture that follows starts
        // from known content. The order also keeps further input from coming between the selection
        // and its capture.
        QVERIFY(m_desktop.holdUsersClipboard(usersHtml));
        QVERIFY(TestSupport::activateWindow(m_writerWindow));
        QStringList arguments{QStringLiteral("key"), QStringLiteral("--clearmodifiers")};
        arguments.append(keys);
        xdotool(arguments);
    }

    // The candidate of the front document and what its capture reads, or why it cannot.
    std::optional<SelectionSnapshot> captured(QString* failure = nullptr)
    {
        // Making the candidate and reading it are two steps: candidate() only describes what could
        // be read, and capture() below does the reading. A test that needs the unread state calls
        // candidate() itself.
        const std::optional<SelectionSnapshot> candidate = Session::candidate(*m_office);
        if (!candidate) {
            if (failure)
                *failure = QStringLiteral("<no candidate>");
            return std::nullopt;
        }
        // The candidate stays in scope until the task has been awaited, so it outlives the reading
        // it started.
        QCoro::Task<SelectionSnapshot> reading = candidate->officeCandidate->capture();
        try {
            return TestSupport::awaitTask(reading);
        } catch (...) {
            if (failure)
                *failure = describe(std::current_exception());
        }
        return std::nullopt;
    }

    // Returns an empty string on success and the error's text otherwise, so one QCOMPARE covers
    // both outcomes and prints the reason. The snapshot must have a write session, which a
    // read-only one from Calc does not.
    QString write(const SelectionSnapshot& snapshot, const QString& text, WriteBackMode mode)
    {
        QCoro::Task<> writing = snapshot.writeSession->write(text, mode, RequestContext{});
        try {
            TestSupport::awaitTask(writing);
        } catch (...) {
            return describe(std::current_exception());
        }
        return QString();
    }

    // The whole document's text, read through a selection of everything.
    QString documentText()
    {
        // Replaces the selection and takes the clipboard again, so checks of the caret's paragraph
        // or of the clipboard after a write have to come before this call.
        selectInWriter({QStringLiteral("ctrl+a")});
        QString failure;
        const std::optional<SelectionSnapshot> all = captured(&failure);
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+Home")});
        // A failed reading returns its message in place of the text, so the caller's comparison
        // fails and shows why.
        return all ? all->text : failure;
    }

    // The text of the paragraph with the caret, as accessibility shows it.
    QString focusedParagraph()
    {
        // Goes from the application to its focused element and then to that element's value. If a
        // step finds nothing the result is an empty string, which lets callers poll until the
        // caret's paragraph is announced.
        auto* ax = Services::get<Accessibility>();
        const std::optional<AccessibleElement> app = ax->applicationElement(m_office->processIdentifier);
        const std::optional<AccessibleElement> focused = app ? AX::element(ax->attribute(*app, QStringLiteral("AXFocusedUIElement")))
                                                     : std::nullopt;
        return focused ? AX::string(ax->attribute(*focused, QStringLiteral("AXValue"))).value_or(QString()) : QString();
    }

    // Takes the write back with one undo, as the user would: the document is as it was opened.
    void undoWrite()
    {
        QVERIFY(TestSupport::activateWindow(m_writerWindow));
        // Sent exactly once: a write that left two undo steps behind would fail the comparison
        // with the original paragraphs below.
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+z")});
        QCOMPARE(documentText(), paragraphs.join(QLatin1Char('\n')));
    }

private Q_SLOTS:
    void initTestCase()
    {
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QVERIFY(m_dir.isValid());
        const QString fodt = m_dir.filePath(QStringLiteral("Report.fodt"));
        const QString fods = m_dir.filePath(QStringLiteral("Plan.fods"));
        QFile text(fodt);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(TestSupport::LibreOffice::threeParagraphDocument());
        // Closed before the conversion, because another process reads the file and buffered data
        // must be on disk by then.
        text.close();
        QFile sheet(fods);
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        // One row with two text cells. Selected together, they are expected back as "North", a tab
        // and "Twelve".
        sheet.write(TestSupport::LibreOffice::flatDocument(
            QStringLiteral("spreadsheet"), QString(),
            QStringLiteral("<table:table table:name=\"Sheet1\"><table:table-column table:number-columns-repeated=\"2\"/>"
                           "<table:table-row>"
                           "<table:table-cell office:value-type=\"string\"><text:p>North</text:p></table:table-cell>"
                           "<table:table-cell office:value-type=\"string\"><text:p>Twelve</text:p></table:table-cell>"
                           "</table:table-row></table:table>")));
        sheet.close();
        const QStringList docx = TestSupport::LibreOffice::convert({fodt}, QStringLiteral("docx"), m_dir.path());
        const QStringList xlsx = TestSupport::LibreOffice::convert({fods}, QStringLiteral("xlsx"), m_dir.path());
        QCOMPARE(docx.size(), 1);
        QCOMPARE(xlsx.size(), 1);

        // The order matters: the preferences are emptied first, the loopback engine is then
        // stored, and only after that are the settings reset and the target language chosen.
        // Emptying them later would lose the engine.
        PreferencesSandbox::reset();
        // A translation left in the shared cache could otherwise be used in place of the server's
        // answer.
        TranslationCache::shared().clear();
        QVERIFY(m_server.listen());
        // The server answers each line in capitals, so the expected translation of a paragraph is
        // simply its toUpper(), and it can't be mistaken for the source text.
        m_server.setHandler([](const LoopbackServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& line) { return line.toUpper(); });
        });
        // The address is asked for only once the server listens.
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(m_server.url(QStringLiteral("/v1"))));
        AppSettings::resetForTesting();
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("de"));

        QVERIFY(m_desktop.install());
        Services::install<ScreenGrabber>(std::make_shared<LinuxScreenGrabber>());
        Services::installModule<TextRecognizer>(QStringLiteral("tesseract"), [] { return L("Text recognition is not installed"); });

        const QString profile = m_dir.filePath(QStringLiteral("profile"));
        // The profile lies in the temporary directory, which keeps this LibreOffice apart from one
        // the user may have running. The Calc test depends on using the same profile again.
        QVERIFY(TestSupport::LibreOffice::startDesktop(m_launcher, profile, docx.first()));
        m_writerWindow = TestSupport::LibreOffice::windowTitled(writerTitle);
        QVERIFY2(!m_writerWindow.isEmpty(), "LibreOffice Writer showed no window");
        // The process is looked up through its window because the started launcher may hand over
        // to another process, whose number differs from that of m_launcher.
        const qint64 pid = TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), m_writerWindow})
                               .trimmed()
                               .toLongLong();
        // The macro evaluates its expression again on each try, so the lambda is called in place
        // and searches the list anew until the application appears. Several applications may share
        // the identifier; the process number picks the right one.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const RunningApplication& app : m_desktop.workspace->runningApplications(wps)) {
                    if (app.processIdentifier == pid)
                        m_office = app;
                }
                return m_office.has_value();
            }(),
            10000);
        QVERIFY(TestSupport::activateWindow(m_writerWindow));
        QTest::qWait(1500);
        m_calcFile = xlsx.first();
        m_profile = profile;
    }

    // Runs after each test, also after a failed one. The card and the reading controller are
    // shared objects, so leaving them active would carry one test's state into the next.
    void cleanup()
    {
        SelectionCardController::shared().hide();
        OfficeReadingController::shared().stop();
        // A failed test leaves a picture of the whole screen, named after the test function. It is
        // taken after the card is hidden and reading has stopped.
        if (QTest::currentTestFailed())
            TestSupport::runTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                            QStringLiteral("/tmp/officeedit-%1.png").arg(QString::fromLatin1(QTest::currentTestFunction()))});
    }

    void cleanupTestCase()
    {
        OfficeReadingController::shared().stop();
        // Empty if initTestCase stopped before finding the process. SIGKILL ends LibreOffice
        // without giving it a chance to ask about unsaved changes; the launcher is a process of
        // its own and is stopped separately.
        if (m_office)
            ::kill(pid_t(m_office->processIdentifier), SIGKILL);
        m_launcher.kill();
        m_launcher.waitForFinished(5000);
        // The helper programs stop and the services are cleared last, after reading and
        // LibreOffice, which use them, have ended.
        m_desktop.programs.stopAll();
        Services::clear();
    }

    // Three paragraphs selected from the keyboard come whole, writable, and the user's clipboard
    // comes back.
    void capturesThreeParagraphsWhole()
    {
        selectInWriter({QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+shift+End")});
        QString failure;
        const std::optional<SelectionSnapshot> snapshot = captured(&failure);
        QVERIFY2(snapshot, qPrintable(failure));
        QCOMPARE(snapshot->text, paragraphs.join(QLatin1Char('\n')));
        QVERIFY(snapshot->canWrite);
        QVERIFY(snapshot->writeSession);
        QCOMPARE(snapshot->targetDescription, writerTitle + Session::capturedDescriptionSuffix());
        QVERIFY(usersClipboardIsBack());
    }

    void replacesTheSelection()
    {
        // Ctrl+Down moves from the start to the second paragraph and Ctrl+Shift+Down selects it.
        // The captured text is expected without a line break at its end.
        selectInWriter({QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+Down"), QStringLiteral("ctrl+shift+Down")});
        QString failure;
        const std::optional<SelectionSnapshot> snapshot = captured(&failure);
        QVERIFY2(snapshot, qPrintable(failure));
        QCOMPARE(snapshot->text, paragraphs.at(1));
        QVERIFY(usersClipboardIsBack());
        // No key may be sent between the capture and this write, or the session refuses it, as
        // userKeyBeforeTheWriteRefuses shows.
        QCOMPARE(write(*snapshot, QStringLiteral("Das Team stellt die Details am Montag vor."), WriteBackMode::replaceSelection),
                 QString());
        QVERIFY(snapshot->writeSession->hasAttemptedWrite());
        // Read before documentText(), which moves the caret back to the start of the document.
        QCOMPARE(focusedParagraph(), QStringLiteral("Das Team stellt die Details am Montag vor."));
        QVERIFY(usersClipboardIsBack());
        QCOMPARE(documentText(), QStringList({paragraphs.at(0), QStringLiteral("Das Team stellt die Details am Montag vor."),
                                              paragraphs.at(2)})
                                     .join(QLatin1Char('\n')));
        undoWrite();
    }

    void insertsOnANewLine()
    {
        selectInWriter({QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+shift+Down")});
        QString failure;
        const std::optional<SelectionSnapshot> snapshot = captured(&failure);
        QVERIFY2(snapshot, qPrintable(failure));
        QCOMPARE(snapshot->text, paragraphs.at(0));
        // The selected paragraph stays and the new text becomes a paragraph of its own after it,
        // so the document grows from three paragraphs to four.
        QCOMPARE(write(*snapshot, QStringLiteral("Inserted line."), WriteBackMode::insertAfterSelection), QString());
        QCOMPARE(focusedParagraph(), QStringLiteral("Inserted line."));
        QVERIFY(usersClipboardIsBack());
        QCOMPARE(documentText(),
                 QStringList({paragraphs.at(0), QStringLiteral("Inserted line."), paragraphs.at(1), paragraphs.at(2)})
                     .join(QLatin1Char('\n')));
        undoWrite();
    }

    // A key the user presses between reading and writing ends the session: nothing is pasted.
    void userKeyBeforeTheWriteRefuses()
    {
        selectInWriter({QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+shift+Down")});
        QString failure;
        const std::optional<SelectionSnapshot> snapshot = captured(&failure);
        QVERIFY2(snapshot, qPrintable(failure));
        // Escape leaves the text as it is, so the refusal comes from the key press alone and not
        // from a changed document.
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QCOMPARE(write(*snapshot, QStringLiteral("Never pasted."), WriteBackMode::replaceSelection),
                 OfficeClipboardBridge::changedMessage());
        // The refusal comes before a paste is tried, so the session doesn't count as having
        // attempted a write. Nothing needs undoing at the end of this test.
        QVERIFY(!snapshot->writeSession->hasAttemptedWrite());
        QVERIFY(usersClipboardIsBack());
        QCOMPARE(documentText(), paragraphs.join(QLatin1Char('\n')));
    }

    // The whole road from the reading bar: the toolbar's Office candidate, the translation shown
    // in the bar, the replacement from the bar, and the page read again.
    void fromTheRunningBar()
    {
        // Both must be installed before reading starts: the casts further down expect the bar's
        // panels and its result view to be of these types.
        OfficeReadingWindows::install();
        OfficeInlineResult::install();
        OfficeReadingController& bar = OfficeReadingController::shared();
        QVERIFY(TestSupport::activateWindow(m_writerWindow));
        bar.start(OfficeReadingController::Mode::original);
        QVERIFY(bar.isReading());
        // Waits for the first page capture to end. One still running could raise the capture count
        // later and be taken for the new reading after the write.
        QTRY_VERIFY_WITH_TIMEOUT(bar.captureCount() >= 1 && !bar.busy(), 60000);

        selectInWriter({QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+Down"), QStringLiteral("ctrl+shift+Down")});
        // Only the candidate is made here. The reading is left to the toolbar's translate action,
        // so the test follows the same path as a user's click.
        const std::optional<SelectionSnapshot> candidate = Session::candidate(*m_office);
        QVERIFY(candidate);
        SelectionToolbarController& toolbar = SelectionToolbarController::shared();
        toolbar.present(*candidate, QPointF(400, 400));
        toolbar.perform(SelectionAction::translate);
        QTRY_VERIFY_WITH_TIMEOUT(bar.result() && bar.result()->state() == SelectionCardModel::State::done, 30000);
        const std::shared_ptr<SelectionCardModel> result = bar.result();
        QCOMPARE(result->source(), paragraphs.at(1));
        QCOMPARE(result->translation(), paragraphs.at(1).toUpper());
        QVERIFY(result->canWrite());
        // The card controller runs the translation, but embedded in the bar rather than in a card
        // of its own.
        QVERIFY(SelectionCardController::shared().embedded());
        QVERIFY(usersClipboardIsBack());

        // The inline result in the bar's slot offers the replacement.
        auto* windows = dynamic_cast<OfficeReadingWindows*>(bar.panels());
        QVERIFY(windows);
        OfficeReadingToolbar* toolbarView = windows->bar().toolbar();
        QVERIFY(toolbarView);
        auto* inline_ = qobject_cast<OfficeInlineResult*>(toolbarView->resultView());
        QVERIFY(inline_);
        // Asks whether the button would show within the inline result, whatever the state of the
        // window around it.
        QVERIFY(inline_->replaceButton()->isVisibleTo(inline_));
        QVERIFY(inline_->replaceButton()->isEnabled());
        // Counted just before the click, so that the wait after returnToPage() can tell a new
        // capture from the earlier ones.
        const int capturesBefore = bar.captureCount();
        inline_->replaceButton()->click();
        // Ends on success or on a message, so a refused write fails at once with its reason
        // instead of using up the full 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(result->didWrite() || result->writeMessage().has_value(), 30000);
        QVERIFY2(result->didWrite(), qPrintable(result->writeMessage().value_or(QString())));
        QTRY_VERIFY_WITH_TIMEOUT(!bar.writing(), 5000);
        // LibreOffice announces the caret's new paragraph a moment after the write under load.
        QTRY_COMPARE_WITH_TIMEOUT(focusedParagraph(), paragraphs.at(1).toUpper(), 5000);
        QVERIFY(usersClipboardIsBack());
        // The selection stays in the bar after the card lets go; going back to the page reads it
        // anew.
        SelectionCardController::shared().hide();
        QVERIFY(bar.selection());
        bar.returnToPage();
        QTRY_VERIFY_WITH_TIMEOUT(bar.captureCount() > capturesBefore, 30000);
        // Reading stops before the undo, because undoWrite() sends keys and takes the clipboard
        // for its own capture.
        bar.stop();
        undoWrite();
    }

    // Without reading under way, a double click in Writer brings up the reading bar holding the
    // Office candidate; the floating toolbar stays away and nothing is read yet.
    void doubleClickJoinsTheReadingBar()
    {
        SelectionToolbarController& toolbar = SelectionToolbarController::shared();
        OfficeReadingWindows::install();
        OfficeReadingController& bar = OfficeReadingController::shared();
        bar.stop();
        // The toolbar has to be listening before the double click. It is stopped again at the end,
        // so that input in later tests doesn't bring it up.
        toolbar.install();
        QVERIFY(m_desktop.holdUsersClipboard(usersHtml));
        QVERIFY(TestSupport::activateWindow(m_writerWindow));
        // The pointer goes to the middle of the width and 0.3 of the way down: with a top of 100
        // and a height of 800, that is 100 + 240 = 340.
        const std::optional<QRectF> frame = m_desktop.workspace->windowFrame(m_writerWindow.toUInt());
        QVERIFY(frame);
        // A word of the first paragraph, below the toolbars and the ruler.
        xdotool({QStringLiteral("mousemove"), QString::number(int(frame->center().x())),
                 QString::number(int(frame->top() + 0.3 * frame->height()))});
        // The two clicks come 80 milliseconds apart, close enough to count as a double click. No
        // fixed wait is needed, since the next line polls for the selection.
        TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                                         QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
        QTRY_VERIFY_WITH_TIMEOUT(bar.selection(), 10000);
        QVERIFY(bar.isReading());
        QVERIFY(bar.selection()->officeCandidate);
        QCOMPARE(bar.selection()->appName, QStringLiteral("WPS"));
        auto* windows = dynamic_cast<OfficeReadingWindows*>(bar.panels());
        QVERIFY(windows);
        // The panel may not exist yet when the selection arrives, so both its existence and its
        // visibility are polled.
        QTRY_VERIFY(windows->bar().panel() && windows->bar().panel()->isVisible());
        QVERIFY(!toolbar.isVisible());
        // Nothing was read yet: the clipboard is the user's.
        QVERIFY(usersClipboardIsBack());
        bar.stop();
        toolbar.hide();
        toolbar.stop();
    }

    void calcSelectionIsReadOnly()
    {
        QProcess second;
        // With the same profile, LibreOffice passes the file to the process already running, and
        // this second one then exits. The Calc window thus belongs to m_office, which captured()
        // asks for its candidate.
        QVERIFY(TestSupport::LibreOffice::startDesktop(second, m_profile, m_calcFile));
        const QString window = TestSupport::LibreOffice::windowTitled(calcTitle);
        QVERIFY2(!window.isEmpty(), "LibreOffice Calc showed no window");
        second.waitForFinished(10000);
        QVERIFY(m_desktop.holdUsersClipboard(usersHtml));
        QVERIFY(TestSupport::activateWindow(window));
        QTest::qWait(1500);
        // Starts in the first cell and extends the selection one cell to the right, covering both
        // filled cells of the row.
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+Home"), QStringLiteral("shift+Right")});
        QString failure;
        const std::optional<SelectionSnapshot> snapshot = captured(&failure);
        QVERIFY2(snapshot, qPrintable(failure));
        // Trimmed because a copied row can end with a line break; the tab between the cells stays.
        QCOMPARE(snapshot->text.trimmed(), QStringLiteral("North\tTwelve"));
        QVERIFY(!snapshot->canWrite);
        // Without a session there is nothing to write through, so write() must not be called with
        // this snapshot.
        QVERIFY(!snapshot->writeSession);
        QCOMPARE(snapshot->readOnlyNote, Session::readOnlyNote());
        QVERIFY(usersClipboardIsBack());
        // Closes the Calc window by its number and leaves the shared process and the Writer window
        // alone.
        TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), window});
    }

private:
    // Set at the end of initTestCase and used only by the Calc test, which opens the workbook in
    // the LibreOffice already running.
    QString m_calcFile;
    QString m_profile;
};

QTEST_MAIN(TestOfficeEditX11)
#include "tst_OfficeEditX11.moc"
