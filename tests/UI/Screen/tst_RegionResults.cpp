// Recognition runs, retranslation and the code flow of the region controller, with a recogniser
// and a translator whose answers the test gives in any order, a clipboard in memory and the real
// status entry, panel and views.
#include "App/AppSettings.h"
#include "App/QuickActionStatus.h"
#include "Platform/Fakes/FakeBarcodeReader.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Screen/RegionOCRResultPanelView.h"
#include "UI/Screen/RegionResultModel.h"
#include "UI/Screen/RegionResultView.h"
#include "UI/Screen/ScreenshotQRResultView.h"
#include "Util/Localization.h"
#include "support/PreferencesSandbox.h"

#include "RegionResultsFakes.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

using Mode = RegionOCRController::Mode;
using Tab = RegionResultModel::DisplayTab;
using Phase = QuickActionStatus::Phase;

namespace {

// The selection most tests use, in coordinates where y grows upwards, so its upper edge is at 400
// + 120 = 520. Being 300 wide, it is below the 360 that a result panel takes at least.
const QRectF region(200, 400, 300, 120);
// Compared literally with the status detail and, behind a failure prefix, with the line in the
// panel. This holds because initTestCase() fixes the language to English.
const QString noText = QStringLiteral("No text was recognized in the selection, please select again.");

// The view the panel shows now (a replaced one is only deleted later).
template <typename View>
View* shown(const RegionOCRController& controller)
{
    // A closed panel still exists but is hidden, so null here means no panel, a closed one, or one
    // that shows another kind of view. Tests that expect a view must check for null before using
    // it.
    QWidget* panel = controller.resultPanel();
    if (!panel || !panel->isVisible())
        return nullptr;
    // findChildren() searches the whole subtree and also returns replaced views still waiting for
    // deletion. isHidden() reads the view's own flag, which tells those from the current one.
    for (View* view : panel->findChildren<View*>()) {
        if (!view->isHidden())
            return view;
    }
    return nullptr;
}

} // namespace

// Nothing answers by itself here: a test starts a run, then answers recognition by the index of
// its promise and translation by the index of its request, both counted from 0 in the order they
// were made. Results arrive through the event loop, so expected changes are awaited with QTRY
// macros, while "nothing happens" is checked after a short fixed wait.
class TestRegionResults : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedRecognizer> m_recognizer;
    // Starts each test holding text from another program, so a test can show that a run left the
    // clipboard alone by its text and its change count.
    std::shared_ptr<Platform::FakePasteboard> m_board;
    // Finds no code until a test gives it an answer, and records its calls.
    std::shared_ptr<Platform::FakeBarcodeReader> m_codes;
    // The controller gets this as a raw pointer, so it must outlive m_controller. Members are
    // destroyed in reverse order of declaration, which keeps that true at the end as well.
    std::unique_ptr<QuickActionStatus> m_status;
    std::unique_ptr<ManualTranslator> m_router;
    // Declared last so that it is destroyed first, while the status, the translator and the fakes
    // it works with still exist.
    std::unique_ptr<RegionOCRController> m_controller;

    RegionOCRController& controller() { return *m_controller; }

    // A finished translate run of `lines`, translated to upper case.
    RegionResultModel* translatedResult(const QStringList& lines)
    {
        // The image only has to exist: its pixels are never set, since the recognised lines come
        // from the test.
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode::translate);
        // The run just started owns the newest promise, so the last index is right even if earlier
        // runs are still unanswered.
        const int index = int(m_recognizer->promises.size()) - 1;
        m_recognizer->answer(index, lines);
        // The request reaches the translator only after the event loop has delivered the
        // recognition. The wait is for any request at all, so this helper is meant for the first
        // translation of a test.
        if (!QTest::qWaitFor([&] { return m_router->requests.size() > 0; }, 2000))
            return nullptr;
        // Upper case makes the translation predictable from the source and different from it:
        // "alpha beta" comes back as "ALPHA BETA".
        QStringList upper;
        for (const QString& text : m_router->requests.last().texts)
            upper.append(text.toUpper());
        m_router->release(int(m_router->requests.size()) - 1, upper);
        // The controller gives out no active model while a run is at work, so a non-null one means
        // the result is in. On a timeout the caller gets null and has to check for it.
        if (!QTest::qWaitFor([&] { return controller().activeResultModel() != nullptr; }, 2000))
            return nullptr;
        return controller().activeResultModel();
    }

    // Like translatedResult() but without the translator: recognition alone completes the run, and
    // its text is on the clipboard by the time the model is returned. Returns null if no result
    // shows within two seconds.
    RegionResultModel* extractedResult(const QStringList& lines)
    {
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode::extractOnly);
        m_recognizer->answer(int(m_recognizer->promises.size()) - 1, lines);
        if (!QTest::qWaitFor([&] { return controller().activeResultModel() != nullptr; }, 2000))
            return nullptr;
        return controller().activeResultModel();
    }

private Q_SLOTS:
    // Runs once before all tests. The expected texts are written out in English and would fail in
    // another interface language.
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    // Runs before each test function and again for each data row, so promise and request indexes
    // start at 0 every time and no fake carries state from one row to the next.
    void init()
    {
        PreferencesSandbox::reset();
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        // With merging off, recognised lines stay as the test gave them. It is set every time
        // because clicking the merge checkbox stores the setting.
        AppSettings::shared().setOcrSmartUnwrap(false);
        m_recognizer = std::make_shared<ScriptedRecognizer>();
        Platform::Services::install<Platform::TextRecognizer>(m_recognizer);
        m_board = std::make_shared<Platform::FakePasteboard>();
        // Written as another program's text, so that a run which wrongly copies something is seen
        // to replace it.
        m_board->writeStringFromOtherProgram(QStringLiteral("the user's own text"));
        Platform::Services::install<Platform::Pasteboard>(m_board);
        m_codes = std::make_shared<Platform::FakeBarcodeReader>();
        Platform::Services::install<Platform::BarcodeReader>(m_codes);
        auto screens = std::make_shared<Platform::FakeScreens>();
        // The visible area is 25 lower than the screen's 900. With y growing upwards the missing
        // strip is at the top, so panels must end at 875.
        screens->list = {{QStringLiteral("main"), QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875), 1}};
        Platform::Services::install<Platform::Screens>(screens);
        m_status = std::make_unique<QuickActionStatus>();
        m_router = std::make_unique<ManualTranslator>();
        m_controller = std::make_unique<RegionOCRController>();
        // The controller keeps using this object, so m_status may only be replaced once the old
        // controller is gone. cleanup() sees to that before the next init().
        m_controller->setStatus(m_status.get());
        m_controller->setTranslator(m_router->translator());
    }

    // Drops the controller while the status and translator are still alive, as init() replaces
    // those first.
    void cleanup()
    {
        m_controller.reset();
        // Objects given to deleteLater() are only freed when the event loop handles their events.
        // Sending them here, for all receivers, keeps old widgets from living on into the next
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- The screen a region belongs to ----

    void visibleFrames_data()
    {
        QTest::addColumn<QRectF>("region");
        QTest::addColumn<QRectF>("expected");
        // The screens touch at x = 1440. The right one is 800 high from y = 100, with 700 of that
        // visible.
        const QRectF mainVisible(0, 0, 1440, 875), rightVisible(1440, 100, 1280, 700);
        QTest::newRow("on the main screen") << QRectF(100, 100, 200, 100) << mainVisible;
        // The centre is 1340 + 100 = 1440, exactly on the shared edge, which counts as the start
        // of the right screen and not as the end of the main one.
        QTest::newRow("centred on the shared edge: the right screen") << QRectF(1340, 300, 200, 100) << rightVisible;
        // One point further left puts the centre at 1439, still on the main screen, although half
        // of the region lies on the right one.
        QTest::newRow("centre just left of the edge") << QRectF(1339, 300, 200, 100) << mainVisible;
        // The centre (2750, 90) is past the right screen's end at 2720 and below its start at 100.
        // The region still covers 70 by 40 of that screen, so overlap decides.
        QTest::newRow("centre in no screen, overlapping the right one") << QRectF(2650, 40, 200, 100) << rightVisible;
        QTest::newRow("off every screen: the primary") << QRectF(5000, 5000, 10, 10) << mainVisible;
    }

    // The rule under test: the screen holding the region's centre wins, then one the region
    // overlaps, then the primary. The local region hides the file's constant of the same name.
    void visibleFrames()
    {
        QFETCH(QRectF, region);
        auto screens = std::make_shared<Platform::FakeScreens>();
        screens->list = {{QStringLiteral("main"), QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875), 1},
                         {QStringLiteral("right"), QRectF(1440, 100, 1280, 800), QRectF(1440, 100, 1280, 700), 1}};
        Platform::Services::install<Platform::Screens>(screens);
        QTEST(RegionOCRController::visibleFrame(region), "expected");
        // The installed service shares this object, so clearing the list takes effect at once.
        // With no screen to ask, the region itself comes back, which still gives callers a usable
        // rectangle.
        screens->list.clear();
        QCOMPARE(RegionOCRController::visibleFrame(region), region);
    }

    // ---- Runs ----

    void onlyTheLaterOfTwoQuickRunsShows()
    {
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode::translate);
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode::translate);
        // The second run does not wait for the first: both recognitions are pending, and index 1
        // is the later run.
        QCOMPARE(m_recognizer->promises.size(), 2);
        m_recognizer->answer(1, {QStringLiteral("second")});
        // The second run's text is the first to reach the translator, so its request has index 0
        // although its promise had index 1.
        QTRY_COMPARE(m_router->requests.size(), 1);
        m_router->release(0, {QStringLiteral("zweite")});
        QTRY_VERIFY(controller().activeResultModel());
        // The first run's recognition ends last: nothing of it shows, nor is it translated.
        m_recognizer->answer(0, {QStringLiteral("first")});
        // There is no event to wait for when nothing should happen. The pause lets the event loop
        // deliver the late answer, without which the checks below would pass before it had a
        // chance to do harm.
        QTest::qWait(50);
        QCOMPARE(m_router->requests.size(), 1);
        auto* view = shown<RegionOCRResultPanelView>(controller());
        QVERIFY(view);
        QCOMPARE(view->model()->sourceLines(), QStringList{QStringLiteral("second")});
        QCOMPARE(view->model()->translatedLines(), QStringList{QStringLiteral("zweite")});
        QCOMPARE(m_status->phase(), Phase::ready);
        QCOMPARE(m_status->title(), QStringLiteral("Screenshot translation"));
        QCOMPARE(m_status->result(), QStringLiteral("zweite"));
        QCOMPARE(m_status->detail(), QStringLiteral("Operation completed · Click to expand to view results"));
        // A translate run opens on the translated tab, whereas an extraction opens on the original
        // one.
        QCOMPARE(view->model()->displayTab(), Tab::translated);
    }

    // The first run's translation answers after the second run has shown its result: the
    // translator does not stop on cancellation, so the run itself must drop it.
    void aTranslationOfAnOvertakenRunIsDropped()
    {
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode::translate);
        m_recognizer->answer(0, {QStringLiteral("first")});
        QTRY_COMPARE(m_router->requests.size(), 1);
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode::translate);
        m_recognizer->answer(1, {QStringLiteral("second")});
        // Both translations are now open: request 0 holds "first" and request 1 holds "second".
        // They are answered in the opposite order.
        QTRY_COMPARE(m_router->requests.size(), 2);
        m_router->release(1, {QStringLiteral("zweite")});
        QTRY_VERIFY(controller().activeResultModel());
        // The pointer is kept to show that the late answer neither changes this model nor puts a
        // new one in its place.
        RegionResultModel* shownModel = controller().activeResultModel();
        m_router->release(0, {QStringLiteral("erste")});
        QTest::qWait(50);
        QCOMPARE(controller().activeResultModel(), shownModel);
        QCOMPARE(shownModel->translatedLines(), QStringList{QStringLiteral("zweite")});
        QCOMPARE(m_status->result(), QStringLiteral("zweite"));
        QCOMPARE(m_status->phase(), Phase::ready);
    }

    // Checks the order inside an extraction: the text goes to the clipboard while the panel is
    // still at work, and only then is the panel filled.
    void extractionCopiesBeforeThePanelShows()
    {
        // Starts as true so that the test also fails if the clipboard never reports a change.
        bool filledAtCopy = true;
        // Runs when the clipboard changes and records the panel's state at that moment. The flag
        // turns false only if a recognition view is showing and still at work.
        connect(m_board.get(), &Platform::Pasteboard::changed, this, [&] {
            auto* view = shown<RegionOCRResultPanelView>(controller());
            filledAtCopy = !view || !view->model()->isWorking();
        });
        RegionResultModel* model = extractedResult({QStringLiteral("one line"), QStringLiteral("two line")});
        QVERIFY(model);
        QCOMPARE(m_board->string(), QStringLiteral("one line\ntwo line"));
        QVERIFY(!filledAtCopy);
        QCOMPARE(model->mode(), Mode::extractOnly);
        QCOMPARE(model->displayTab(), Tab::original);
        QCOMPARE(m_status->phase(), Phase::ready);
        QCOMPARE(m_status->title(), QStringLiteral("Screenshot and text prompt"));
        QCOMPARE(m_status->detail(), QStringLiteral("Text extracted and copied to clipboard"));
        QCOMPARE(m_status->result(), QStringLiteral("one line\ntwo line"));
        QCOMPARE(m_status->reopenTitle(), QStringLiteral("Open results overlay"));
        // Reopening brings back the hidden panel.
        shown<RegionOCRResultPanelView>(controller())->closeButton()->click();
        QVERIFY(!controller().resultPanel()->isVisible());
        QVERIFY(m_status->canReopen());
        m_status->performReopen();
        QVERIFY(controller().resultPanel()->isVisible());
    }

    // The panel comes when the run starts, at work, and the same panel fills when the result is in.
    void thePanelWorksUntilTheResultFillsIt_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("translate") << int(Mode::translate);
        QTest::newRow("extract") << int(Mode::extractOnly);
    }

    void thePanelWorksUntilTheResultFillsIt()
    {
        QFETCH(int, mode);
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode(mode));
        auto* view = shown<RegionOCRResultPanelView>(controller());
        QVERIFY(view);
        QVERIFY(view->model()->isWorking());
        QVERIFY(view->statusRow()->isVisibleTo(view));
        // Both kinds of run begin with the same text, as both begin with recognition.
        QCOMPARE(view->statusLabel()->text(), QStringLiteral("Recognizing selection text..."));
        QVERIFY(view->rows().isEmpty());
        QVERIFY(!view->copyButton()->isEnabled());
        QVERIFY(!view->mergeCheckBox()->isEnabled());
        // The view already has a model, but the controller does not give it out as a result yet.
        // The waits in the helpers above depend on this.
        QCOMPARE(controller().activeResultModel(), nullptr);
        // Placed over the region as a recognition result is: the frame of no lines, raised to 220
        // from its lower-left corner.
        const QRectF atWork = ScreenGeometry::toYUp(QRectF(controller().resultPanel()->geometry()),
                                                    ScreenGeometry::primaryGeometry());
        // For the shared region this is 360 by 180 at (200, 340), since 520 - 180 = 340. As y
        // grows upwards, QRectF's topLeft() is the lower-left corner, so the raised panel spans y
        // 340 to 560.
        const QRectF frame = RegionOCRController::resultFrame({}, region, QRectF(0, 0, 1440, 875));
        QCOMPARE(atWork.topLeft(), frame.topLeft());
        QCOMPARE(atWork.height(), 220.0);

        m_recognizer->answer(0, {QStringLiteral("alpha"), QStringLiteral("beta")});
        // Only a translate run has a second stage. The same view stays at work through it and just
        // changes its text.
        if (Mode(mode) == Mode::translate) {
            QTRY_COMPARE(m_router->requests.size(), 1);
            QCOMPARE(view->statusLabel()->text(), QStringLiteral("Translating…"));
            QVERIFY(view->model()->isWorking());
            m_router->release(0, {QStringLiteral("ALPHA"), QStringLiteral("BETA")});
        }
        QTRY_VERIFY(controller().activeResultModel());
        // Comparing pointers proves that the working view itself was filled and not replaced by a
        // new one.
        QCOMPARE(shown<RegionOCRResultPanelView>(controller()), view);
        QCOMPARE(controller().activeResultModel(), view->model());
        QVERIFY(!view->model()->isWorking());
        QVERIFY(!view->statusRow()->isVisibleTo(view));
        QCOMPARE(view->rows().size(), 2);
        // The primary text is optional, and value_or() lets a missing one fail the comparison
        // instead of being read. It is the translation in a translate run and the source line in
        // an extraction.
        QCOMPARE(view->rows().at(0).primary.value_or(QString()),
                 Mode(mode) == Mode::translate ? QStringLiteral("ALPHA") : QStringLiteral("alpha"));
        QVERIFY(view->copyButton()->isEnabled());
        QVERIFY(view->mergeCheckBox()->isEnabled());
        QCOMPARE(m_status->phase(), Phase::ready);
    }

    // Closing the panel before the result gives the run up: its entry ends cancelled and the
    // result that comes later shows nothing.
    void closingThePanelAtWorkEndsTheRun()
    {
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode::extractOnly);
        shown<RegionOCRResultPanelView>(controller())->closeButton()->click();
        QVERIFY(!controller().resultPanel()->isVisible());
        QCOMPARE(m_status->phase(), Phase::cancelled);
        // The recogniser still answers after the close, so the run has to discard the result
        // itself.
        m_recognizer->answer(0, {QStringLiteral("too late")});
        QTest::qWait(50);
        QVERIFY(!controller().resultPanel()->isVisible());
        QCOMPARE(controller().activeResultModel(), nullptr);
        // An extraction copies before it fills the panel, so the unchanged text shows that the
        // closed run stopped before the copy as well.
        QCOMPARE(m_board->string(), QStringLiteral("the user's own text"));
    }

    // A panel the user moved while it worked stays where it was put.
    void aPanelMovedAtWorkStaysWhereItWasPut()
    {
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode::extractOnly);
        auto* view = shown<RegionOCRResultPanelView>(controller());
        view->model()->setPinned(true);
        controller().resultPanel()->move(30, 40);
        // Filling the panel is the moment it could be placed over the region again, as the number
        // of lines affects its height. The move made before must win.
        m_recognizer->answer(0, {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        QTRY_VERIFY(controller().activeResultModel());
        QCOMPARE(controller().resultPanel()->pos(), QPoint(30, 40));
    }

    void anImageWithoutTextFailsAndLeavesTheClipboard()
    {
        // The change count also reveals a rewrite of the same text, which comparing strings would
        // miss.
        const qint64 count = m_board->changeCount();
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode::extractOnly);
        QCOMPARE(m_status->detail(), QStringLiteral("Recognizing selection text..."));
        QVERIFY(shown<RegionOCRResultPanelView>(controller()));
        // Blanks alone count as no text, so the run fails instead of copying or showing an empty
        // line.
        m_recognizer->answer(0, {QStringLiteral("   ")});
        QTRY_COMPARE(m_status->phase(), Phase::failed);
        QCOMPARE(m_status->detail(), noText);
        QCOMPARE(m_status->result(), QString());
        // A failure replaces the recognition view with the plain list of lines, in which the
        // message is the only line.
        auto* view = shown<RegionResultView>(controller());
        QVERIFY(view);
        QCOMPARE(view->lines(), QStringList{QStringLiteral("Recognition/translation failed: ") + noText});
        QCOMPARE(view->title(), QStringLiteral("Screenshot translation"));
        QCOMPARE(controller().activeResultModel(), nullptr);
        // A list of lines takes the frame rule as it is, without the 220 of a recognition result.
        const QRectF visible(0, 0, 1440, 875);
        // Widget heights are whole numbers while the frame rule works in fractions, hence the
        // rounding.
        QCOMPARE(controller().resultPanel()->height(),
                 qRound(RegionOCRController::resultFrame(view->lines(), region, visible).height()));
        QVERIFY(controller().resultPanel()->height() < 220);
        QCOMPARE(m_board->changeCount(), count);
        QCOMPARE(m_board->string(), QStringLiteral("the user's own text"));
    }

    void aTranslationErrorIsReported()
    {
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode::translate);
        m_recognizer->answer(0, {QStringLiteral("hello")});
        QTRY_COMPARE(m_router->requests.size(), 1);
        // The panel at work gives way to the error.
        QVERIFY(shown<RegionOCRResultPanelView>(controller())->model()->isWorking());
        m_router->fail(0, QStringLiteral("the engine said no"));
        QTRY_COMPARE(m_status->phase(), Phase::failed);
        // The panel itself is still open here. shown() returns null because the visible view is
        // now of another type.
        QVERIFY(!shown<RegionOCRResultPanelView>(controller()));
        // Built from the error type itself, so the test checks that the description is passed on
        // and does not depend on its wording.
        const QString description = TranslateError::unsupportedPair(QStringLiteral("the engine said no")).description();
        QCOMPARE(m_status->detail(), description);
        auto* view = shown<RegionResultView>(controller());
        QVERIFY(view);
        QCOMPARE(view->lines(), QStringList{QStringLiteral("Recognition/translation failed: ") + description});
    }

    void theTargetLanguage_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("used");
        QTest::newRow("in the catalogue") << QStringLiteral("ko") << QStringLiteral("ko");
        // A code the catalogue does not know falls back to English, not to the "ja" that init()
        // sets.
        QTest::newRow("unknown") << QStringLiteral("tlh") << QStringLiteral("en");
    }

    void theTargetLanguage()
    {
        QFETCH(QString, configured);
        QFETCH(QString, used);
        // Replaces the value from init() and has to come before the run, whose translation request
        // takes its target from this setting.
        AppSettings::shared().setTargetLanguageCode(configured);
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode::translate);
        m_recognizer->answer(0, {QStringLiteral("hello")});
        QTRY_COMPARE(m_router->requests.size(), 1);
        QCOMPARE(m_router->requests.at(0).target.code, used);
        QCOMPARE(m_router->requests.at(0).texts, QStringList{QStringLiteral("hello")});
    }

    void aCancelledEntryIsLeftAloneAndTheResultStillShows()
    {
        controller().runOCROnImage(QImage(40, 20, QImage::Format_RGB32), region, Mode::extractOnly);
        // This cancels only the status entry, by the token the controller holds for it. Closing
        // the panel is different: that ends the run itself.
        m_status->cancel(controller().statusToken());
        QCOMPARE(m_status->phase(), Phase::cancelled);
        // Kept so that the check after the result can show that the finished run did not write
        // over the cancelled entry.
        const QString detail = m_status->detail();
        m_recognizer->answer(0, {QStringLiteral("still here")});
        QTRY_VERIFY(shown<RegionOCRResultPanelView>(controller()));
        QCOMPARE(m_status->phase(), Phase::cancelled);
        QCOMPARE(m_status->detail(), detail);
        QCOMPARE(m_status->result(), QString());
    }

    // ---- Merging and retranslation ----

    void mergingAModelNoLongerShownChangesNothing()
    {
        RegionResultModel* model = translatedResult({QStringLiteral("alpha beta"), QStringLiteral("gamma delta")});
        QVERIFY(model);
        const QPointer<RegionResultModel> kept(model);
        shown<RegionOCRResultPanelView>(controller())->closeButton()->click();
        // Closing takes the model away from the controller, but the object can still be used. That
        // is how a late toggle on it can be tried below.
        QCOMPARE(controller().activeResultModel(), nullptr);
        // Sets the flag by hand, as the closed panel has no checkbox to click. The toggle must
        // then ignore a model that is not the active one.
        model->setSmartUnwrap(true);
        controller().toggleSmartUnwrap(model);
        QVERIFY(!AppSettings::shared().ocrSmartUnwrap());
        QCOMPARE(model->sourceLines(), (QStringList{QStringLiteral("alpha beta"), QStringLiteral("gamma delta")}));
        // The one request is that of the original run, so no retranslation was started.
        QCOMPARE(m_router->requests.size(), 1);
        QVERIFY(!model->translating());
    }

    void mergingAnExtractionRewritesLinesAndClipboard()
    {
        RegionResultModel* model = extractedResult({QStringLiteral("alpha beta"), QStringLiteral("gamma delta")});
        QVERIFY(model);
        QCOMPARE(model->sourceLines().size(), 2);
        auto* view = shown<RegionOCRResultPanelView>(controller());
        QVERIFY(view->mergeCheckBox()->isEnabled());
        view->mergeCheckBox()->click();
        QVERIFY(AppSettings::shared().ocrSmartUnwrap());
        // The two lines are joined by a space into one. An extraction's clipboard follows its
        // lines, so the merged text is copied again.
        QCOMPARE(model->sourceLines(), QStringList{QStringLiteral("alpha beta gamma delta")});
        QCOMPARE(m_board->string(), QStringLiteral("alpha beta gamma delta"));
        QCOMPARE(m_router->requests.size(), 0);
        QCOMPARE(view->rows().size(), 1);
    }

    void mergingATranslationRetranslates()
    {
        RegionResultModel* model = translatedResult({QStringLiteral("alpha beta"), QStringLiteral("gamma delta")});
        QVERIFY(model);
        const qint64 clipboard = m_board->changeCount();
        auto* view = shown<RegionOCRResultPanelView>(controller());
        view->mergeCheckBox()->click();
        QVERIFY(AppSettings::shared().ocrSmartUnwrap());
        // The source lines are merged at once, while the new translation is still to come. Until
        // then the model counts as translating.
        QCOMPARE(model->sourceLines(), QStringList{QStringLiteral("alpha beta gamma delta")});
        QVERIFY(model->translating());
        QVERIFY(view->statusRow()->isVisibleTo(view));
        QCOMPARE(view->statusLabel()->text(), QStringLiteral("Retranslating…"));
        QTRY_COMPARE(m_router->requests.size(), 2);
        // Request 0 belonged to the run itself, so the retranslation is request 1, and it sends
        // the merged text as a single entry.
        QCOMPARE(m_router->requests.at(1).texts, QStringList{QStringLiteral("alpha beta gamma delta")});
        m_router->release(1, {QStringLiteral("ALPHA BETA GAMMA DELTA")});
        QTRY_VERIFY(!model->translating());
        QCOMPARE(model->translatedLines(), QStringList{QStringLiteral("ALPHA BETA GAMMA DELTA")});
        QVERIFY(!view->statusRow()->isVisibleTo(view));
        // Merging a translation never touches the clipboard, unlike merging an extraction.
        QCOMPARE(m_board->changeCount(), clipboard);

        // A failed retranslation keeps the lines and shows the error.
        view->mergeCheckBox()->click();
        // The second click turns merging off again and so asks for one more translation, which is
        // request 2.
        QTRY_COMPARE(m_router->requests.size(), 3);
        m_router->fail(2, QStringLiteral("offline"));
        QTRY_VERIFY(!model->translating());
        QVERIFY(model->error());
        // The status row that showed the progress now shows the error, in the same label.
        QCOMPARE(view->statusLabel()->text(), *model->error());
        QCOMPARE(model->translatedLines(), QStringList{QStringLiteral("ALPHA BETA GAMMA DELTA")});
    }

    void closingDuringARetranslationDropsItsAnswer()
    {
        RegionResultModel* model = translatedResult({QStringLiteral("alpha beta")});
        QVERIFY(model);
        // Translates the same lines again without any change to merging, so only the answer could
        // alter the model.
        controller().retranslate(model);
        QTRY_COMPARE(m_router->requests.size(), 2);
        QVERIFY(controller().isRetranslating());
        shown<RegionOCRResultPanelView>(controller())->closeButton()->click();
        QVERIFY(!controller().isRetranslating());
        // The translator answers in spite of the cancellation. The model must keep "ALPHA BETA"
        // from the first translation.
        m_router->release(1, {QStringLiteral("too late")});
        QTest::qWait(20);
        QCOMPARE(model->translatedLines(), QStringList{QStringLiteral("ALPHA BETA")});
    }

    // ---- Tables ----

    void copyPayload_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("payload");
        const int translate = int(Mode::translate);
        const int extract = int(Mode::extractOnly);
        QTest::newRow("translated") << translate << int(Tab::translated) << QStringLiteral("T1\nT2");
        // Source and translation are paired by position, with a blank line between pairs. Of three
        // sources and two translations only two pairs come out, and "s3" is left out.
        QTest::newRow("bilingual, 3 and 2") << translate << int(Tab::bilingual) << QStringLiteral("s1\nT1\n\ns2\nT2");
        QTest::newRow("original") << translate << int(Tab::original) << QStringLiteral("s1\ns2\ns3");
        // An extraction has nothing translated to copy, so it gives the source lines whichever tab
        // is set.
        QTest::newRow("extraction ignores the tab") << extract << int(Tab::bilingual) << QStringLiteral("s1\ns2\ns3");
        QTest::newRow("extraction, translated tab") << extract << int(Tab::translated) << QStringLiteral("s1\ns2\ns3");
    }

    void copyPayload()
    {
        QFETCH(int, mode);
        QFETCH(int, tab);
        QFETCH(QString, payload);
        // The model is built directly, with three source lines and two translations, since the
        // payload depends on nothing in the controller.
        const RegionResultModel model(Mode(mode), {}, {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")},
                                      {QStringLiteral("T1"), QStringLiteral("T2")}, false, Tab(tab));
        QCOMPARE(model.copyPayload(), payload);
    }

    void resultFrame_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QRectF>("region");
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<QRectF>("frame");
        // With no lines the height is the minimum of 180. In the first row 130 - 180 = -50 would
        // put the panel below the screen, so y is raised to 0.
        const QRectF screen(0, 0, 1440, 900);
        const QStringList none;
        // The top-left corner sits on the region's: y = region maxY - height.
        QTest::newRow("narrow region: 360 wide") << none << QRectF(100, 100, 28, 30) << screen << QRectF(100, 0, 360, 180);
        QTest::newRow("420 wide region") << none << QRectF(100, 300, 420, 30) << screen << QRectF(100, 150, 420, 180);
        QTest::newRow("600 at most") << none << QRectF(100, 300, 800, 30) << screen << QRectF(100, 150, 600, 180);
        // The visible width of 300 overrides the minimum of 360.
        QTest::newRow("a narrow screen") << none << QRectF(0, 300, 28, 30) << QRectF(0, 0, 300, 900) << QRectF(0, 150, 300, 180);
        // The minimum height also gives way to the visible one: 150 instead of 180. Then 30 - 150
        // = -120 is raised to 0.
        QTest::newRow("no lines, a low screen") << none << QRectF(0, 0, 28, 30) << QRectF(0, 0, 1440, 150) << QRectF(0, 0, 360, 150);
        QTest::newRow("left of the screen") << none << QRectF(-80, 300, 28, 30) << screen << QRectF(0, 150, 360, 180);
        // Starting at 1400, a panel 360 wide would pass the right edge, so x moves back to 1440 -
        // 360 = 1080.
        QTest::newRow("at the right edge") << none << QRectF(1400, 300, 28, 30) << screen << QRectF(1080, 150, 360, 180);
        QTest::newRow("at the bottom") << none << QRectF(100, 10, 28, 30) << screen << QRectF(100, 0, 360, 180);
        // Aligned with the region, the panel would end at 910. It is moved down to end at the
        // visible top instead: 875 - 180 = 695.
        QTest::newRow("above the visible top") << none << QRectF(100, 880, 28, 30) << QRectF(0, 0, 1440, 875) << QRectF(100, 695, 360, 180);
        // The limits are those of the given visible area and not of a screen starting at 0: x may
        // run from 1440 to 2440 and y from 100 to 800.
        QTest::newRow("a second screen") << none << QRectF(1500, 300, 28, 30) << QRectF(1440, 100, 1000, 700) << QRectF(1500, 150, 360, 180);
        // Forty lines ask for far more height than allowed, so the next two rows depend only on
        // the caps and not on the font.
        QStringList many;
        for (int i = 0; i < 40; ++i)
            many.append(QStringLiteral("A long recognised line that wraps over more than one row of the panel, number %1").arg(i));
        // The region's upper edge is at 100 + 800 = 900, and 900 - 520 = 380.
        QTest::newRow("the 520 cap") << many << QRectF(100, 100, 28, 800) << screen << QRectF(100, 380, 360, 520);
        // The visible height of 400 is below 520 and therefore decides.
        QTest::newRow("the visible cap") << many << QRectF(100, 0, 28, 400) << QRectF(0, 0, 1440, 400) << QRectF(100, 0, 360, 400);
    }

    void resultFrame()
    {
        QFETCH(QStringList, lines);
        QFETCH(QRectF, region);
        QFETCH(QRectF, visible);
        QFETCH(QRectF, frame);
        QCOMPARE(RegionOCRController::resultFrame(lines, region, visible), frame);
    }

    // Each further line adds its measured height and one gap of 10 to the 124 of the panel's chrome.
    void theHeightFollowsTheLines()
    {
        // A width of 400 lies between the limits of 360 and 600, so the panel is just as wide and
        // the lines wrap at a known width.
        const QRectF region(100, 100, 400, 600);
        const QRectF visible(0, 0, 1440, 900);
        // Short words that cannot wrap, so each line has the height of a single row.
        const QStringList three{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("six")};
        const double h3 = RegionOCRController::resultFrame(three, region, visible).height();
        const double h6 = RegionOCRController::resultFrame(three + three, region, visible).height();
        // Three lines have two gaps, so h3 = 124 + 3 * perLine + 20. Even with 14 per line that is
        // 186, above the minimum of 180 that would spoil the sum.
        const double perLine = (h3 - 124 - 20) / 3;
        QVERIFY2(perLine >= 14 && perLine <= 30, qPrintable(QString::number(perLine)));
        // Line heights are whole numbers, so equal to their own ceiling.
        QCOMPARE(perLine, std::ceil(perLine));
        // Three more lines bring three more gaps. With 17 per line, h3 is 195 and h6 is 195 + 51 +
        // 30 = 276.
        QCOMPARE(h6, h3 + 3 * perLine + 30);
        // A wrapped line is taller than a short one.
        const QStringList wrapped{QStringLiteral("a recognised line long enough to wrap in a panel of four hundred points "
                                                 "wide, which it will do at least once")};
        const QStringList single{QStringLiteral("one")};
        // Both lists have four lines and so the same gaps. Only the wrapping can make the first
        // one higher.
        QVERIFY(RegionOCRController::resultFrame(wrapped + three, region, visible).height() >
                RegionOCRController::resultFrame(single + three, region, visible).height());
    }

    // ---- Panel heights ----

    void aRecognitionPanelIsAtLeast220High()
    {
        // One short line would leave the frame rule at its minimum of 180, which a recognition
        // panel raises to 220.
        QVERIFY(translatedResult({QStringLiteral("short")}));
        QCOMPARE(controller().resultPanel()->height(), 220);
        // The region is only 300 wide, so the width comes from the minimum.
        QVERIFY(controller().resultPanel()->width() >= 360);
    }

    // ---- Codes ----

    void twoCodesAreCopiedInOrderAndListed()
    {
        Platform::BarcodeDetection detection;
        detection.barcodes = {{QStringLiteral("https://example.org/a")}, {QStringLiteral("second code")}};
        m_codes->setAnswer(detection);
        controller().scanQR(QImage(40, 20, QImage::Format_RGB32), region);
        // The scan finishes through the event loop, so the view has to be awaited.
        QTRY_VERIFY(shown<ScreenshotQRResultView>(controller()));
        auto* view = shown<ScreenshotQRResultView>(controller());
        QCOMPARE(view->payloads(), (QStringList{QStringLiteral("https://example.org/a"), QStringLiteral("second code")}));
        QCOMPARE(m_board->string(), QStringLiteral("https://example.org/a\nsecond code"));
        QCOMPARE(controller().resultPanel()->height(), 200);
        // A scan reports only in its panel and leaves the status entry unused.
        QCOMPARE(m_status->phase(), Phase::idle);
        QCOMPARE(m_codes->calls().size(), 1);
        // One call was enough, and it was made without asking for the CPU.
        QVERIFY(!m_codes->calls().first().useCPU);
    }

    void noCodeLeavesTheClipboard()
    {
        const qint64 count = m_board->changeCount();
        controller().scanQR(QImage(40, 20, QImage::Format_RGB32), region);
        QTRY_VERIFY(shown<RegionResultView>(controller()));
        QCOMPARE(shown<RegionResultView>(controller())->lines(),
                 QStringList{QStringLiteral("No QR code or barcode was found in the image.")});
        QCOMPARE(m_board->changeCount(), count);
        // A short message gets the frame rule's minimum.
        QCOMPARE(controller().resultPanel()->height(), 180);
    }

    // The payloads of all codes are translated as one text whose line breaks are kept. There are
    // no recognised lines behind it, so merging has nothing to work from.
    void translatingCodesShowsOneSourceLine()
    {
        Platform::BarcodeDetection detection;
        detection.barcodes = {{QStringLiteral("one")}, {QStringLiteral("two")}, {QStringLiteral("three")}};
        m_codes->setAnswer(detection);
        controller().scanQR(QImage(40, 20, QImage::Format_RGB32), region);
        QTRY_VERIFY(shown<ScreenshotQRResultView>(controller()));
        shown<ScreenshotQRResultView>(controller())->translateButton()->click();

        const QString joined = QStringLiteral("one\ntwo\nthree");
        // Unlike in a recognition run, the model is active as soon as the button is clicked, with
        // its translation still open.
        RegionResultModel* model = controller().activeResultModel();
        QVERIFY(model);
        QCOMPARE(model->sourceLines(), QStringList{joined});
        QVERIFY(model->rawLines().isEmpty());
        QVERIFY(!model->smartUnwrap());
        QVERIFY(model->translating());
        QTRY_COMPARE(m_router->requests.size(), 1);
        QCOMPARE(m_router->requests.at(0).texts, QStringList{joined});

        // Nothing to merge again: the checkbox is off limits and the toggle leaves all as it is.
        QTRY_VERIFY(shown<RegionOCRResultPanelView>(controller()));
        auto* view = shown<RegionOCRResultPanelView>(controller());
        QVERIFY(!view->mergeCheckBox()->isEnabled());
        // Calls the controller directly, past the disabled checkbox, to show that the toggle
        // itself refuses a model without raw lines.
        model->setSmartUnwrap(true);
        controller().toggleSmartUnwrap(model);
        QCOMPARE(model->sourceLines(), QStringList{joined});
        // The refused toggle must not cancel the translation already under way either, as its
        // answer is still wanted below.
        QVERIFY(controller().isRetranslating());
        QVERIFY(!AppSettings::shared().ocrSmartUnwrap());

        m_router->release(0, {QStringLiteral("eins\nzwei\ndrei")});
        QTRY_VERIFY(!model->translating());
        // The answer stays a single line with breaks inside it, matching the single source line.
        QCOMPARE(model->translatedLines(), QStringList{QStringLiteral("eins\nzwei\ndrei")});
        QVERIFY(controller().resultPanel()->height() >= 220);
    }

    void closingCancelsACodeTranslation()
    {
        Platform::BarcodeDetection detection;
        detection.barcodes = {{QStringLiteral("hello")}};
        m_codes->setAnswer(detection);
        controller().scanQR(QImage(40, 20, QImage::Format_RGB32), region);
        QTRY_VERIFY(shown<ScreenshotQRResultView>(controller()));
        shown<ScreenshotQRResultView>(controller())->translateButton()->click();
        QTRY_COMPARE(m_router->requests.size(), 1);
        // Taken before the close, after which the controller no longer gives the model out.
        // QPointer becomes null if the model is deleted.
        const QPointer<RegionResultModel> model = controller().activeResultModel();
        QTRY_VERIFY(shown<RegionOCRResultPanelView>(controller()));
        shown<RegionOCRResultPanelView>(controller())->closeButton()->click();
        m_router->release(0, {QStringLiteral("hallo")});
        // The model leaves its working state even though the answer is dropped. It then has
        // neither a translation nor an error, since a cancellation is not reported as a failure.
        QTRY_VERIFY(!model->translating());
        QVERIFY(model->translatedLines().isEmpty());
        QVERIFY(!model->error());
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRegionResults)
#include "tst_RegionResults.moc"
