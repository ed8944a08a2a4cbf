// The reading bar's actions on a selection in the document it reads, and the result card shown
// inside the bar: the controller bound to a document of the workspace stand-in, the Office edit
// session reading from an editor behind the synthetic keys, and the real result card with an
// engine the test answers.

#include "UI/Office/OfficeReadingController.h"

#include "App/AppSettings.h"
#include "Capture/LastActiveAppTracker.h"
#include "Capture/Office/OfficeEditSession.h"
#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/Selection/OfficeClipboardBridge.h"
#include "Platform/Fakes/FakeAccessibility.h"
#include "Platform/Fakes/FakeInputMonitor.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeSyntheticKeys.h"
#include "Platform/Fakes/FakeTextRecognizer.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Services.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "Util/Localization.h"

#include "support/FakeOfficeEditor.h"
#include "support/PreferencesSandbox.h"
#include "support/SelectionCardFixtures.h"

#include <QSignalSpy>
#include <QTest>

using namespace Platform;
using State = SelectionCardModel::State;

namespace {

const QString wps = QStringLiteral("com.kingsoft.wpsoffice.mac");
// Shared by the running entry, the window focus and the snapshots, so a test makes a foreign
// process just by using another number, such as officePid + 1 or 777.
constexpr qint64 officePid = 4242;
constexpr quint32 documentWindow = 0x2200005;
const QString documentTitle = QStringLiteral("Report.docx - LibreOffice Writer");

// Returns an equal value on each call. The running list, the frontmost program, the keyboard focus
// and every candidate therefore agree on process, start time and bundle.
RunningApplication office()
{
    RunningApplication app;
    app.processIdentifier = officePid;
    app.processStartTime = 9000;
    app.bundleIdentifier = wps;
    app.localizedName = QStringLiteral("LibreOffice");
    return app;
}

// Records what the controller asks of the panels.
class Panels final : public OfficeReadingPanels {
public:
    // Names in call order. showOverlay and updateTip leave no entry, so exact comparisons of this
    // list say nothing about them. init() empties it after starting the reader, so a test sees
    // only its own calls.
    QStringList calls;
    void showBar(const QRectF&, bool) override { calls.append(QStringLiteral("showBar")); }
    void orderOutBar() override { calls.append(QStringLiteral("orderOutBar")); }
    void orderOutTip() override { calls.append(QStringLiteral("orderOutTip")); }
    void orderOutOverlay() override { calls.append(QStringLiteral("orderOutOverlay")); }
    bool barIsKeyWindow() const override { return false; }
    bool barContains(const QPointF&) const override { return false; }
    void showOverlay(const QRectF&, const QList<OfficeReadBlock>&, OfficePageLayout, bool) override {}
    void updateTip(const QPointF&) override {}
};

} // namespace

// Joins a real reader and a real card over fake services. An action on the reader presses copy
// through m_keys, m_editor answers on m_board, and the text read goes through performCardAction to
// m_card, which asks m_engine and shows its model in the reader.
class TestOfficeSelectionActions : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeWorkspace> m_workspace;
    std::shared_ptr<FakePrivacyAccess> m_access;
    std::shared_ptr<FakePasteboard> m_board;
    std::shared_ptr<FakeSyntheticKeys> m_keys;
    std::shared_ptr<FakeInputMonitor> m_monitor;
    std::shared_ptr<Panels> m_panels;
    std::shared_ptr<CardFixtures::FakeEngine> m_engine;
    std::shared_ptr<CardFixtures::RecordingPanel> m_cardPanel;
    std::unique_ptr<OfficeReadingController> m_reader;
    std::unique_ptr<SelectionCardController> m_card;
    TestSupport::FakeOfficeEditor m_editor;
    // Actions that got as far as the card. It stays empty when an action is refused, when the
    // reading fails, or when copying needs no card.
    QList<SelectionAction> m_performed;

    OfficeReadingController& reader() { return *m_reader; }

    // Counts copy presses since init(), which makes new keys for each test. A count still at 1
    // after a second action means that the editor was not asked again.
    int copies() const
    {
        return int(std::count_if(m_keys->presses.cbegin(), m_keys->presses.cend(), [](const FakeSyntheticKeys::Press& p) {
            return p.keyCode == OfficeClipboardBridge::copyKeyCode;
        }));
    }

    // The toolbar's snapshot of a selection in the document: nothing read yet.
    void holdCandidate()
    {
        const std::optional<SelectionSnapshot> candidate = OfficeEditSession::candidate(office());
        // A failed check in a helper leaves only the helper: the calling test runs on, without a
        // selection.
        QVERIFY(candidate);
        reader().setSelection(*candidate);
    }

    // Unlike a candidate, this snapshot already carries its text. Only the process id varies, so
    // that alone decides between acceptance and refusal.
    SelectionSnapshot snapshotOf(qint64 pid)
    {
        SelectionSnapshot snapshot;
        snapshot.text = QStringLiteral("Hello");
        snapshot.appID = qint32(pid);
        return snapshot;
    }

private Q_SLOTS:
    void init()
    {
        PreferencesSandbox::reset();
        // The tests compare status texts literally, as in "26 word selected", so the language must
        // be fixed.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        LastActiveAppTracker::shared().resetForTesting();
        m_workspace = std::make_shared<FakeWorkspace>();
        m_access = std::make_shared<FakePrivacyAccess>();
        m_access->accessibilityTrusted = true;
        m_board = std::make_shared<FakePasteboard>();
        m_keys = std::make_shared<FakeSyntheticKeys>();
        m_monitor = std::make_shared<FakeInputMonitor>();
        // The fakes go in before the reader and the card are built, so that neither meets an empty
        // or earlier set of services. cleanup() clears them only after both are gone.
        Services::install<Workspace>(m_workspace);
        Services::install<PrivacyAccess>(m_access);
        Services::install<Accessibility>(std::make_shared<FakeAccessibility>());
        Services::install<Pasteboard>(m_board);
        Services::install<SyntheticKeys>(m_keys);
        Services::install<InputMonitor>(m_monitor);
        // The page under the selection is never read in these tests: a blank window.
        auto grabber = std::make_shared<FakeScreenGrabber>();
        grabber->windowAnswer = [](quint32, const QSize& pixels) {
            QImage image(pixels, QImage::Format_RGB32);
            // A QImage made from a size alone has uninitialised pixels, so it must be filled to be
            // the same in every run.
            image.fill(Qt::white);
            return ScreenGrabber::ScreenImage{image, QString()};
        };
        Services::install<ScreenGrabber>(grabber);
        Services::install<TextRecognizer>(std::make_shared<FakeTextRecognizer>());
        m_workspace->addRunning(office());
        m_workspace->setFrontmost(office());
        m_workspace->setFocusedWindow(officePid, documentWindow);
        m_workspace->setWindowTitle(documentWindow, documentTitle);
        m_workspace->setWindowFrame(documentWindow, QRectF(100, 50, 800, 600));
        m_keys->focused = office();
        // A known text to look for later: an action that reads through the clipboard but fails
        // must leave this string there.
        m_board->writeStringFromOtherProgram(QStringLiteral("the user's clipboard"));
        m_editor = TestSupport::FakeOfficeEditor{};
        m_editor.text = QStringLiteral("Intro. Twenty-six characters ok 😀 Outro.");
        // The selection has text on both sides, so copying the whole document would not pass for
        // copying the selection. Its emoji takes two UTF-16 units, which makes the length 27 for
        // QString but 26 in characters.
        QVERIFY(m_editor.select(QStringLiteral("Twenty-six characters ok 😀")));
        // The editor handles the press first, so a copy is on the clipboard before the monitor
        // reports the key. The reader thus also sees the key presses its own reading causes.
        m_keys->onPress = [this](const FakeSyntheticKeys::Press& press) {
            m_editor.press(press, *m_board);
            m_monitor->sendKeyDown(press.keyCode, press.modifierFlags, true);
        };
        // Drops the requested delay but passes the token on, so waits end at once and can still be
        // cancelled. It captures nothing, so it may outlive the test object in the shared bridge.
        const Sleeper quick = [](std::chrono::nanoseconds, CancelToken token) {
            return sleepFor(std::chrono::nanoseconds(0), token);
        };
        OfficeEditSession::setSleeper(quick);
        OfficeClipboardBridge::shared().setSleeper(quick);

        m_panels = std::make_shared<Panels>();
        m_engine = std::make_shared<CardFixtures::FakeEngine>();
        m_cardPanel = std::make_shared<CardFixtures::RecordingPanel>();
        m_reader = std::make_unique<OfficeReadingController>();
        m_card = std::make_unique<SelectionCardController>();
        m_card->setEngine(m_engine);
        m_card->setPresenter(m_cardPanel);
        // The card gets a plain pointer and does not own the reader, which is why cleanup()
        // destroys the card first.
        m_card->setReadingBar(m_reader.get());
        m_reader->setPanels(m_panels);
        m_performed.clear();
        OfficeReadingController::Surroundings s;
        s.hideSelectionToolbar = [] {};
        s.selectionToolbarVisible = [] { return false; };
        s.hideResultCard = [this] { m_card->hide(); };
        s.resultCardEmbedded = [this] { return m_card->embedded(); };
        s.resultCardPanelVisible = [this] { return m_cardPanel->isVisible(); };
        // Recorded before it is passed on, so m_performed shows the request itself, whatever the
        // card then does with it.
        s.performCardAction = [this](const SelectionSnapshot& snapshot, SelectionAction action, bool isHover) {
            m_performed.append(action);
            m_card->perform(snapshot, action, isHover);
        };
        s.retryCard = [this](const std::shared_ptr<SelectionCardModel>& card) { m_card->retry(card); };
        m_reader->setSurroundings(s);
        m_reader->start(OfficeReadingController::Mode::original);
        QVERIFY(m_reader->isReading());
        // Starting the reader may already call the panels; those calls belong to no test.
        m_panels->calls.clear();
    }

    void cleanup()
    {
        // Stopped while the card still exists, because the callbacks in the surroundings use
        // m_card without checking it.
        m_reader->stop();
        m_card.reset();
        m_reader.reset();
        // The bridge is shared by all tests, so an operation still running here would reach into
        // the next one.
        QVERIFY(!OfficeClipboardBridge::shared().isBusy());
        Services::clear();
    }

    void nothingWithoutSelectionOrWhileBusy_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("no selection") << "none";
        QTest::newRow("the result in the bar loads") << "loading";
        QTest::newRow("the result in the bar is written back") << "writing";
    }

    void nothingWithoutSelectionOrWhileBusy()
    {
        QFETCH(QString, situation);
        // Serves as a marker: an ignored action must not even replace the status with the one for
        // reading.
        reader().setSelectionStatus(QStringLiteral("earlier status"));
        if (situation != QLatin1String("none")) {
            holdCandidate();
            auto result = std::make_shared<SelectionCardModel>(QStringLiteral("Hello"), SelectionAction::translate, true);
            // The writing case uses a finished result, so the writing flag alone must hold the
            // action back; in the loading case only the state does.
            result->setState(situation == QLatin1String("loading") ? State::loading : State::done);
            result->setWriting(situation == QLatin1String("writing"));
            reader().setResult(result);
        }
        reader().performSelection(SelectionAction::translate);
        QVERIFY(!reader().selectionLoading());
        QCOMPARE(reader().selectionStatus(), QStringLiteral("earlier status"));
        // Lets the event loop run, so a reading that was merely queued would show up as a key
        // press.
        QTest::qWait(10);
        QVERIFY(m_keys->presses.isEmpty());
        QVERIFY(m_performed.isEmpty());
    }

    // A second action while the first still reads is ignored; the first completes.
    void actionWhileReadingIsIgnored()
    {
        holdCandidate();
        reader().performSelection(SelectionAction::translate);
        QVERIFY(reader().selectionLoading());
        QCOMPARE(reader().selectionStatus(), OfficeReadingController::readingSelectionStatus());
        // No event loop turn lies between the two calls, so the first reading is certain to be
        // still under way. The list checked below holds translate alone: summarize is dropped, not
        // queued.
        reader().performSelection(SelectionAction::summarize);
        QTRY_VERIFY(!reader().selectionLoading());
        QCOMPARE(m_performed, QList<SelectionAction>{SelectionAction::translate});
        QCOMPARE(copies(), 1);
        // The 26 counts characters, with the emoji as one; the UTF-16 length would give 27.
        QCOMPARE(reader().selectionStatus(), QStringLiteral("26 word selected"));
    }

    // Copying reads the selection as the other actions do, but the text then stays on the
    // clipboard in place of the user's content, and no card is opened.
    void copyLeavesOnlyTheText()
    {
        holdCandidate();
        reader().performSelection(SelectionAction::copy);
        QTRY_VERIFY(!reader().selectionLoading());
        const QString text = QStringLiteral("Twenty-six characters ok 😀");
        const PasteboardContents onlyText{PasteboardEntry{QStringLiteral("text/plain"), text.toUtf8()}};
        // Compares the whole contents, not just the string, so any further format left beside the
        // plain text would fail.
        QCOMPARE(m_board->contents(), onlyText);
        QCOMPARE(reader().selectionStatus(), QStringLiteral("Selected text copied · 26 words"));
        QVERIFY(m_performed.isEmpty());
        QVERIFY(!m_card->activeModel());
        QCOMPARE(reader().selection()->text, text);
    }

    void refusalKeepsTheSelection()
    {
        // The selection runs from 0 to 12001 and covers the whole text, which is refused as too
        // long.
        m_editor.text = QString(12001, QLatin1Char('a'));
        m_editor.anchor = 0;
        m_editor.caret = 12001;
        holdCandidate();
        reader().performSelection(SelectionAction::translate);
        QTRY_VERIFY(!reader().selectionLoading());
        QCOMPARE(reader().selectionStatus(), OfficeEditSession::tooLongMessage());
        // The selection is still an unread candidate with no partial text, so a later action would
        // have to read it afresh.
        QVERIFY(reader().selection()->officeCandidate);
        QVERIFY(reader().selection()->text.isEmpty());
        QVERIFY(m_performed.isEmpty());
        QCOMPARE(m_board->string(), QStringLiteral("the user's clipboard"));
    }

    void secondActionReadsNothingAgain()
    {
        holdCandidate();
        reader().performSelection(SelectionAction::translate);
        QTRY_VERIFY(!reader().selectionLoading());
        QCOMPARE(copies(), 1);
        // The successful reading has replaced the candidate by a snapshot with its text and a
        // write session. The explain action below works from that text, which is why the copy
        // count stays at 1.
        QVERIFY(!reader().selection()->officeCandidate);
        QVERIFY(reader().selection()->writeSession);
        // The card shows inside the bar, not in its own panel.
        QVERIFY(m_card->embedded());
        // Bar and card share one model, so the engine's answer to the card is visible through the
        // reader without being passed on.
        QCOMPARE(reader().result(), m_card->activeModel());
        QVERIFY(!m_cardPanel->visible);
        QVERIFY(!m_cardPanel->calls.contains(QStringLiteral("show")));
        QTRY_COMPARE(m_engine->calls.size(), 1);
        m_engine->calls.first()->answer(QStringLiteral("二十六文字"));
        QCOMPARE(reader().result()->state(), State::done);

        reader().performSelection(SelectionAction::explain);
        QTRY_VERIFY(!reader().selectionLoading());
        QCOMPARE(copies(), 1);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(m_performed, (QList<SelectionAction>{SelectionAction::translate, SelectionAction::explain}));
        QCOMPARE(reader().result()->operation(), SelectionAction(SelectionAction::explain));
        QCOMPARE(reader().result()->source(), QStringLiteral("Twenty-six characters ok 😀"));
    }

    // A selection in the document goes to the bar, not to the floating toolbar: held unread,
    // whether the bar was reading that document or not, and its actions run from there.
    void aDocumentSelectionJoinsTheBar()
    {
        SelectionToolbarController toolbar;
        toolbar.setReadingBar(m_reader.get());
        toolbar.setCard(m_card.get());
        const std::optional<SelectionSnapshot> candidate = OfficeEditSession::candidate(office());
        QVERIFY(candidate);

        toolbar.present(*candidate, QPointF(300, 300));
        QVERIFY(!toolbar.isVisible());
        QVERIFY(reader().isReading());
        QVERIFY(reader().selection() && reader().selection()->officeCandidate);
        QCOMPARE(reader().selectionStatus(), OfficeReadingController::heldSelectionStatus());
        QVERIFY(m_panels->calls.contains(QStringLiteral("showBar")));
        // Joining the bar costs the user nothing: no key is pressed and the clipboard is untouched
        // until an action is chosen.
        QVERIFY(m_keys->presses.isEmpty());
        QCOMPARE(m_board->string(), QStringLiteral("the user's clipboard"));

        toolbar.perform(SelectionAction::translate);
        QTRY_VERIFY(!reader().selectionLoading());
        QCOMPARE(copies(), 1);
        QVERIFY(reader().result());
        QVERIFY(m_card->embedded());

        // A new selection lets the earlier result go.
        toolbar.present(*OfficeEditSession::candidate(office()), QPointF(300, 300));
        QVERIFY(!reader().result());
        QVERIFY(reader().selection()->officeCandidate);

        // Before any reading: the bar starts for the document with the selection and no result.
        reader().stop();
        QVERIFY(!reader().isReading());
        const int capturesBefore = reader().captureCount();
        toolbar.present(*OfficeEditSession::candidate(office()), QPointF(300, 300));
        QVERIFY(reader().isReading());
        QVERIFY(reader().selection() && !reader().result());
        QVERIFY(!toolbar.isVisible());
        // Waits for twice the quiet time, so a page capture scheduled by this start would have
        // happened. The unchanged count shows that a selection starts the bar without reading the
        // page.
        QTest::qWait(2 * int(OfficeReadingController::quietMs));
        QCOMPARE(reader().captureCount(), capturesBefore);

        // Text already read in the Office suite is taken as it is; a selection of another program
        // is not, and nothing is while a write back runs.
        reader().returnToPage();
        QVERIFY(reader().adoptSelection(snapshotOf(officePid)));
        QCOMPARE(reader().selection()->text, QStringLiteral("Hello"));
        // Also drops the adopted "Hello"; otherwise the check for no selection after the refusal
        // below would fail.
        reader().returnToPage();
        QVERIFY(!reader().adoptSelection(snapshotOf(officePid + 1)));
        QVERIFY(!reader().selection());
        reader().setWriting(true);
        // The same kind of candidate was accepted above, so the refusal comes from the writing
        // flag alone.
        QVERIFY(!reader().adoptSelection(*OfficeEditSession::candidate(office())));
        QVERIFY(!reader().selection());
        reader().setWriting(false);
    }

    void presentResult_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the document read") << "same" << true;
        QTest::newRow("reading stopped") << "stopped" << false;
        QTest::newRow("another process") << "other process" << false;
        QTest::newRow("another document in the window") << "retitled" << false;
    }

    void presentResult()
    {
        QFETCH(QString, situation);
        QFETCH(bool, accepted);
        qint64 pid = officePid;
        if (situation == QLatin1String("stopped"))
            reader().stop();
        if (situation == QLatin1String("other process"))
            pid = 777;
        // Process and window id stay the same; only the title tells that another document is now
        // in the window.
        if (situation == QLatin1String("retitled"))
            m_workspace->setWindowTitle(documentWindow, QStringLiteral("Other.docx - LibreOffice Writer"));
        // Stopping the reader may itself call the panels, and a refused result must be seen to
        // call none.
        m_panels->calls.clear();
        auto model = std::make_shared<SelectionCardModel>(QStringLiteral("Hello"), SelectionAction::translate, false);
        QCOMPARE(reader().presentResult(model, snapshotOf(pid)), accepted);
        QCOMPARE(reader().result(), accepted ? model : nullptr);
        if (!accepted) {
            QVERIFY(m_panels->calls.isEmpty());
            return;
        }
        // The order counts: the page's tip and overlay are taken away before the bar appears with
        // the result.
        QCOMPARE(m_panels->calls, (QStringList{"orderOutTip", "orderOutOverlay", "showBar"}));

        // The bar follows the model: once for a burst of changes, again for a later one.
        QSignalSpy changes(&reader(), &OfficeReadingController::resultChanged);
        m_panels->calls.clear();
        model->setTranslation(QStringLiteral("Hal"));
        model->setTranslation(QStringLiteral("Hallo"));
        // Both changes are made before the event loop runs again, so they arrive as one signal and
        // one showBar. The later state change makes it two.
        QTRY_COMPARE(changes.size(), 1);
        QCOMPARE(m_panels->calls, QStringList{"showBar"});
        model->setState(State::done);
        QTRY_COMPARE(changes.size(), 2);
        QCOMPARE(m_panels->calls, (QStringList{"showBar", "showBar"}));

        // Once the card lets it go, its changes reach the bar no more.
        reader().clearResultObserver();
        reader().setResult(nullptr);
        // Emptied after setResult(nullptr), which may signal a change of its own; only the model's
        // next change is of interest.
        changes.clear();
        model->setTranslation(QStringLiteral("Hallo!"));
        // Changes reach the bar through the event loop, so checking at once would pass even if the
        // model were still observed.
        QTest::qWait(10);
        QCOMPARE(changes.size(), 0);
    }
};

QTEST_MAIN(TestOfficeSelectionActions)
#include "tst_OfficeSelectionActions.moc"
