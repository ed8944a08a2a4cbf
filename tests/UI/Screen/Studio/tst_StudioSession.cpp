// The screenshot studio's session, offscreen on two screens: its start and launch, the key table,
// the final actions with what they hand on, the AI assistant, codes and the toolbar's screen.
// Stand-ins: the screen grabber, the capsule, the workbench, the save panel, the recogniser and
// the code detector; the status entry and the clipboard are real.

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Hotkey/HotkeyRegistration.h"
#include "Platform/Fakes/FakeBarcodeReader.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Translate/CaptureError.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Screen/RegionResultView.h"
#include "UI/Screen/Studio/PinnedScreenshotController.h"
#include "UI/Screen/Studio/PinnedScreenshotPanel.h"
#include "UI/Screen/Studio/ScreenshotCanvasView.h"
#include "UI/Screen/Studio/ScreenshotToolbarView.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/Localization.h"

#include "support/LogCapture.h"
#include "support/OffscreenScreens.h"
#include "support/PreferencesSandbox.h"
#include "support/RecordingPresenters.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPromise>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

using Mode = RegionOCRController::Mode;
using Phase = QuickActionStatus::Phase;

namespace {

// Keeps each image it is asked to read and the target language at that moment; never answers.
class RecordingRecognizer final : public Platform::TextRecognizer {
public:
    QFuture<Platform::RecognitionResult> recognize(QImage image, std::function<bool()>) override
    {
        images.append(image);
        // Read at the moment of the call, so a language stored only after recognition has started
        // would show up here as the old code.
        targets.append(AppSettings::shared().targetLanguageCode());
        auto promise = std::make_shared<QPromise<Platform::RecognitionResult>>();
        promise->start();
        // Destroying an unfinished QPromise cancels its future. Keeping the promise leaves the
        // recognition running for as long as the test needs it.
        promises.append(promise);
        return promise->future();
    }
    void preload() override { ++preloads; }
    QList<QImage> images;
    QStringList targets;
    QList<std::shared_ptr<QPromise<Platform::RecognitionResult>>> promises;
    int preloads = 0;
};

const QColor backdropColor(90, 90, 90);

QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// How many pixels are clearly red (the default annotation colour over the grey screens).
int redPixels(const QImage& source)
{
    // The sources come in different formats, among them a decoded attachment and a file read back.
    // One common format makes the colour test the same for all of them.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The grey backdrop has 90 in each channel and fails the test for red. The limits are
            // loose enough to accept red that has been slightly changed by smoothing or by lossy
            // compression.
            if (c.red() > 180 && c.green() < 110 && c.blue() < 110)
                ++count;
        }
    return count;
}

// The frame lies 10 points inside `within`, so a stroke 6 wide stays clear of the edge and nothing
// is cut off. In a 300 × 200 selection it measures 280 × 180, a line of 920 points and so roughly
// 5500 red pixels, far above the 1000 asked for later.
ScreenshotAnnotation redFrame(const QRectF& within)
{
    ScreenshotAnnotation mark;
    mark.tool = ScreenshotTool::rectangle;
    mark.start = within.topLeft() + QPointF(10, 10);
    mark.end = within.bottomRight() - QPointF(10, 10);
    mark.color = ScreenshotColor::palette().first();
    mark.lineWidth = 6;
    return mark;
}

// Qt's keyboard modifiers have no flag for Caps Lock, so its state can only travel in the native
// modifiers, where 0x2 is the X11 lock bit.
QKeyEvent keyPress(int key, Qt::KeyboardModifiers modifiers, bool capsLock = false)
{
    const QString text = key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(key).toLower()) : QString();
    return QKeyEvent(QEvent::KeyPress, key, modifiers, 0, 0, capsLock ? 0x2 : 0, text);
}

// A detector that answers only once the test opens its gate (detections run off the main thread).
class GatedReader final : public Platform::BarcodeReader {
public:
    // Blocks the calling thread until the test releases the gate, and each release lets one call
    // through. The test must release it for every detection it starts, or that thread would wait
    // forever.
    Platform::BarcodeDetection detect(const QImage&, bool) override
    {
        gate.acquire();
        return answer;
    }
    QSemaphore gate;
    // Set before the scan starts and read only behind the gate, so the two threads do not touch it
    // at the same time.
    Platform::BarcodeDetection answer;
};

// Records the key presses that reach a widget.
class KeyRecorder final : public QObject {
public:
    // Returning false lets the event go on to the widget, so recording does not change what the
    // key does.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
    QList<int> keys;
};

} // namespace

// init() builds a new controller, status entry, clock and set of fakes for each test and each data
// row. The shared objects, such as AppSettings, AppState, the pins and the assistant's model, live
// on between them and are put back by hand in init() and cleanup(), so a test that changes another
// shared object needs a reset there too.
class TestStudioSession : public QObject {
    Q_OBJECT

    std::shared_ptr<TestSupport::RecordingCapsule> m_capsule;
    std::shared_ptr<TestSupport::RecordingWorkbench> m_workbench;
    // Answers by screen name, and init() fills in one plain grey picture for each of the two
    // screens that main() sets up.
    std::shared_ptr<Platform::FakeScreenGrabber> m_grabber;
    std::shared_ptr<Platform::FakeBarcodeReader> m_codes;
    std::shared_ptr<RecordingRecognizer> m_recognizer;
    // The studio's time moves only when a test advances this clock, so the launch delay never runs
    // out by itself.
    std::shared_ptr<ManualUiClock> m_clock;
    // The controller keeps a plain pointer to this entry, so the entry is declared first and
    // destroyed last.
    std::unique_ptr<QuickActionStatus> m_status;
    std::unique_ptr<RegionOCRController> m_controller;
    // Read through a lambda each time permission is asked for, so a test can withdraw it after the
    // environment has been handed over.
    bool m_granted = true;
    int m_settingsOpened = 0;
    // The file names suggested to the save panel. An entry here is the proof that the panel was
    // opened, whatever it answered.
    QStringList m_panelNames;
    // The path the save panel returns; without a value the panel counts as cancelled.
    std::optional<QString> m_panelAnswer;
    // Looked up at each call, so a test can swap in a function that throws without building a new
    // environment.
    std::function<ExplanationAttachment(QImage, QString)> m_attachments;
    QTemporaryDir m_folder;

    // Starts from the application's real environment and replaces the parts that would ask the
    // desktop, open windows or wait for real time. The clock is copied as it is now, so m_clock
    // must exist before this is called.
    RegionOCRController::StudioEnvironment environment()
    {
        RegionOCRController::StudioEnvironment env = RegionOCRController::StudioEnvironment::application();
        env.screenCaptureGranted = [this] { return m_granted; };
        env.openScreenRecordingSettings = [this] { ++m_settingsOpened; };
        env.savePanel = [this](QString name, std::function<void(std::optional<QString>)> done) {
            m_panelNames.append(name);
            // The panel answers inside the call, so a save has finished by the time the click on
            // its button returns.
            done(m_panelAnswer);
        };
        env.makeAttachment = [this](QImage image, QString name) { return m_attachments(image, name); };
        env.clock = m_clock;
        return env;
    }

    // Starts a session and waits for the studio.
    ScreenshotCanvasView* openStudio(Mode mode = Mode::translate)
    {
        // Starting only begins the launch. The manual clock then has to pass the delay, and the
        // capture that follows ends at a later turn of the event loop, hence the real wait of up
        // to 2 s. Callers check for nullptr, which means that no studio came up.
        m_controller->start(mode);
        m_clock->advance(RegionOCRController::launchDelayMs);
        if (!QTest::qWaitFor([this] { return m_controller->captureWindow() != nullptr; }, 2000))
            return nullptr;
        return m_controller->canvasView();
    }

    // Selects `rect` (canvas points) as a finished drag does.
    void select(const QRectF& rect)
    {
        // Both calls are needed: the first gives the canvas its selection, and the callback with
        // dragging false tells the session that the drag is over, which places or hides the
        // toolbar.
        ScreenshotCanvasView* canvas = m_controller->canvasView();
        canvas->setSelectionRect(rect);
        canvas->onSelectionChanged(rect, false);
    }

    // Can be called only while a studio is open, as the canvas is used without a check.
    ScreenshotToolbarView* toolbar() const
    {
        return qobject_cast<ScreenshotToolbarView*>(m_controller->canvasView()->toolbarView());
    }

    // A real click on a shown button; a hidden one (no toolbar for a tiny selection) is pressed
    // the way a caller without the toolbar would.
    static void click(QAbstractButton* button)
    {
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        else
            button->click();
    }

    QImage clipboardImage() const
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // Without a picture on the clipboard the result is a null image, whose size matches no
        // expected one.
        return data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests compare whole sentences of the status entry, so the language has to be fixed.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        Platform::Services::install<Platform::Screens>(std::make_shared<Platform::LinuxScreens>());
        Platform::Services::install<Platform::Pasteboard>(std::make_shared<Platform::LinuxPasteboard>());
    }

    void init()
    {
        PreferencesSandbox::reset();
        // A known start value that differs from the "ko" picked later, so a stored change can be
        // seen.
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        AppState::shared().setCapsuleExpanded(false);
        m_capsule = std::make_shared<TestSupport::RecordingCapsule>();
        m_workbench = std::make_shared<TestSupport::RecordingWorkbench>();
        AppState::shared().seams().capsule = m_capsule;
        AppState::shared().seams().workbench = m_workbench;
        m_grabber = std::make_shared<Platform::FakeScreenGrabber>();
        // The pictures have exactly the sizes of screens A and B at a pixel ratio of 1, so one
        // canvas point is one pixel in all the size checks.
        m_grabber->screenAnswers.insert(QStringLiteral("A"), {filled({1280, 800}, backdropColor), {}});
        m_grabber->screenAnswers.insert(QStringLiteral("B"), {filled({1024, 600}, backdropColor), {}});
        Platform::Services::install<Platform::ScreenGrabber>(m_grabber);
        m_codes = std::make_shared<Platform::FakeBarcodeReader>();
        Platform::Services::install<Platform::BarcodeReader>(m_codes);
        m_recognizer = std::make_shared<RecordingRecognizer>();
        Platform::Services::install<Platform::TextRecognizer>(m_recognizer);
        // The assistant's pictures are kept in a shared model and would otherwise carry over from
        // the test before.
        AIAssistantModel::shared().setPendingAttachments({});
        m_clock = std::make_shared<ManualUiClock>();
        m_granted = true;
        m_settingsOpened = 0;
        m_panelNames.clear();
        m_panelAnswer.reset();
        m_attachments = [](QImage image, QString name) { return ExplanationAttachment::prepared(image, name); };
        // The order matters from here on: the entry before the controller that points to it, and
        // the clock and attachment function above before environment() hands them over.
        m_status = std::make_unique<QuickActionStatus>();
        m_controller = std::make_unique<RegionOCRController>();
        m_controller->setStatus(m_status.get());
        m_controller->setStudioEnvironment(environment());
        QGuiApplication::clipboard()->clear();
        // Leaves only this test's own records for the check on a logged write failure.
        LogCapture::clear();
    }

    void cleanup()
    {
        // The observer is global and may refer to a local list of the test. A failed check returns
        // from the test early, so the observer is removed here as well.
        ScreenshotRenderer::setFilterObserver({});
        // The controller goes first, while the status entry and the seams it was set up with still
        // exist.
        m_controller.reset();
        PinnedScreenshotController::shared().closeAll();
        AppState::shared().seams() = {};
        // Widgets passed to deleteLater() are deleted now rather than in the middle of the next
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // --- Start

    void aStudioCoversBothScreensAndASecondStartDoesNothing()
    {
        m_controller->start(Mode::translate);
        QVERIFY(m_controller->isLaunching());
        QCOMPARE(m_status->title(), QStringLiteral("Screenshot translation"));
        QCOMPARE(m_status->phase(), Phase::running);
        // The token stands for the current status entry. If it is the same after another start, no
        // new entry was opened.
        const auto token = m_controller->statusToken();
        // The capsule records true when it is suspended for the studio and false when it is given
        // back, so a finished session leaves {true, false}.
        QCOMPARE(m_capsule->states, QList<bool>{true});
        // The recogniser starts while the user selects, once for the session.
        QCOMPARE(m_recognizer->preloads, 1);
        // Nothing is captured before the pause is over.
        QVERIFY(m_grabber->screenRequests.isEmpty());
        // This start asks for another mode while the first is still launching. The token here and
        // the title further down show that the running session keeps its own mode.
        m_controller->start(Mode::extractOnly);
        QCOMPARE(m_controller->statusToken(), token);
        m_clock->advance(RegionOCRController::launchDelayMs);
        QTRY_VERIFY(m_controller->captureWindow());
        QVERIFY(!m_controller->isLaunching());
        // Two screens side by side, tops aligned: the window spans both.
        QCOMPARE(m_controller->captureWindow()->geometry(), QRect(0, 0, 2304, 800));
        // In the y-up space screen A reaches from 0 to 800 and B from 200 to 800, so the
        // lower-left corner of both together is (0, 0). The window is 1280 + 1024 = 2304 wide and
        // as high as the taller screen.
        QCOMPARE(m_controller->canvasView()->overlayOrigin(), QPointF(0, 0));
        QCOMPARE(m_controller->canvasView()->backdrops().size(), 2);
        // The same again with the studio open instead of launching.
        m_controller->start(Mode::extractOnly);
        QCOMPARE(m_controller->statusToken(), token);
        QCOMPARE(m_status->title(), QStringLiteral("Screenshot translation"));
        QCOMPARE(m_capsule->states, QList<bool>{true});
        QCOMPARE(m_recognizer->preloads, 1);
    }

    void withoutPermissionTheSettingsOpenAndTheCapsuleStays()
    {
        m_controller->start(Mode::extractOnly);
        m_controller->dismissStudio(true, false);
        // Drops the entries of the session just dismissed, so that whatever is recorded from here
        // on belongs to the refused start.
        m_capsule->states.clear();
        m_granted = false;
        m_controller->start(Mode::extractOnly);
        QCOMPARE(m_status->phase(), Phase::failed);
        QCOMPARE(m_status->title(), QStringLiteral("Screenshot and text prompt"));
        QCOMPARE(m_status->detail(),
                 QStringLiteral("Screen recording permission is required, please authorize and take a screenshot again."));
        QCOMPARE(m_settingsOpened, 1);
        QVERIFY(!m_controller->isLaunching());
        // The refusal comes before the capsule is suspended, so there is nothing to give back
        // either.
        QVERIFY(m_capsule->states.isEmpty());
    }

    void aFailedCaptureRestoresTheCapsule()
    {
        // With no answer for either screen and an empty general one, the grabber has no picture to
        // give and the capture fails.
        m_grabber->screenAnswers.clear();
        m_grabber->answer = std::nullopt;
        m_controller->start(Mode::translate);
        m_clock->advance(RegionOCRController::launchDelayMs);
        QTRY_COMPARE(m_status->phase(), Phase::failed);
        QCOMPARE(m_status->detail(),
                 QStringLiteral("Screen capture failed, please check the \"Screen Recording\" permission and try again."));
        QVERIFY(!m_controller->captureWindow());
        QVERIFY(!m_controller->isLaunching());
        // Suspended by the start, given back by the failure.
        QCOMPARE(m_capsule->states, (QList<bool>{true, false}));
        // A new start is possible again.
        m_grabber->screenAnswers.insert(QStringLiteral("A"), {filled({1280, 800}, backdropColor), {}});
        m_grabber->screenAnswers.insert(QStringLiteral("B"), {filled({1024, 600}, backdropColor), {}});
        QVERIFY(openStudio());
    }

    void aSupersededLaunchShowsNothing()
    {
        m_controller->start(Mode::translate);
        // A recognition opens its own entry before the studio appears.
        m_controller->runOCROnImage(filled({40, 20}, Qt::white), QRectF(0, 0, 40, 20), Mode::translate);
        // The delay ends after the recognition has taken over the status entry. The launch then
        // gives up: it shows no window, returns the capsule and leaves the entry as it finds it.
        m_clock->advance(RegionOCRController::launchDelayMs);
        QTRY_VERIFY(!m_controller->isLaunching());
        // A window that still came up late would appear during this short wait.
        QTest::qWait(20);
        QVERIFY(!m_controller->captureWindow());
        QCOMPARE(m_capsule->states, (QList<bool>{true, false}));
        // The recognition's entry is left alone.
        QCOMPARE(m_status->phase(), Phase::running);
        QCOMPARE(m_recognizer->images.size(), 1);
    }

    // --- Keys

    void theKeyTable_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("capsLock");
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QString>("effect");
        // Copying and saving need a selection large enough for the toolbar, and the narrow one, 15
        // wide, is not. Escape and undo work with either.
        const QRectF usable(100, 100, 300, 200);
        const QRectF narrow(100, 100, 15, 40);
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << false << usable << "closed";
        QTest::newRow("Escape, narrow") << int(Qt::Key_Escape) << 0 << false << narrow << "closed";
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << false << usable << "copied";
        // The keypad's Enter arrives with a modifier of its own, which must not make it a
        // different key.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << usable << "copied";
        QTest::newRow("Return, narrow") << int(Qt::Key_Return) << 0 << false << narrow << "passed";
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << false << usable << "undo";
        QTest::newRow("Ctrl+Z, narrow") << int(Qt::Key_Z) << ctrl << false << narrow << "undo";
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << false
                                      << usable << "redo";
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << false << usable << "copied";
        QTest::newRow("Ctrl+C, narrow") << int(Qt::Key_C) << ctrl << false << narrow << "passed";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << false << usable << "saved";
        QTest::newRow("Ctrl+S, narrow") << int(Qt::Key_S) << ctrl << false << narrow << "passed";
        // The shortcuts want exactly their own modifiers. Caps Lock, an added Alt, or Super in
        // place of Ctrl lets the key pass on to the canvas.
        QTest::newRow("Ctrl+Z, Caps Lock") << int(Qt::Key_Z) << ctrl << true << usable << "passed";
        QTest::newRow("Ctrl+C, Caps Lock") << int(Qt::Key_C) << ctrl << true << usable << "passed";
        QTest::newRow("Ctrl+S, Caps Lock") << int(Qt::Key_S) << ctrl << true << usable << "passed";
        QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::AltModifier) << false << usable
                                    << "passed";
        QTest::newRow("Super+C") << int(Qt::Key_C) << int(Qt::MetaModifier) << false << usable << "passed";
        QTest::newRow("Z") << int(Qt::Key_Z) << 0 << false << usable << "passed";
        QTest::newRow("C") << int(Qt::Key_C) << 0 << false << usable << "passed";
    }
    void theKeyTable()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, capsLock);
        QFETCH(QRectF, selection);
        QFETCH(QString, effect);
        ScreenshotCanvasView* canvas = openStudio();
        QVERIFY(canvas);
        select(selection);
        ScreenshotStudioState& state = m_controller->studioState();
        // Two marks with one undone leave one committed and one to redo. The number of marks then
        // tells the outcomes apart: 0 after an undo, 2 after a redo and 1 when nothing happened.
        state.commitAnnotation(redFrame(QRectF(100, 100, 300, 200)));
        state.commitAnnotation(redFrame(QRectF(120, 120, 200, 150)));
        state.undo();
        m_panelAnswer.reset();
        KeyRecorder recorder;
        canvas->installEventFilter(&recorder);

        QKeyEvent event = keyPress(key, Qt::KeyboardModifiers(modifiers), capsLock);
        // sendEvent delivers the key before it returns, so its effect can be read straight away.
        QApplication::sendEvent(canvas, &event);

        QString seen;
        // The save panel is asked about first. It answers without a path here, so a save also ends
        // as cancelled and would otherwise be taken for "closed".
        if (!m_controller->captureWindow())
            seen = !m_panelNames.isEmpty()                ? QStringLiteral("saved")
                : m_status->phase() == Phase::cancelled ? QStringLiteral("closed")
                : m_status->phase() == Phase::ready     ? QStringLiteral("copied")
                                                         : QStringLiteral("closed, status ") + m_status->detail();
        else if (state.annotations().isEmpty())
            seen = QStringLiteral("undo");
        else if (state.annotations().size() == 2)
            seen = QStringLiteral("redo");
        else if (recorder.keys == QList<int>{key})
            seen = QStringLiteral("passed");
        else
            seen = QStringLiteral("swallowed without effect");
        QCOMPARE(seen, effect);
        // These keys must leave the session open, so its entry is still running.
        if (effect == QStringLiteral("passed") || effect == QStringLiteral("undo") || effect == QStringLiteral("redo"))
            QCOMPARE(m_status->phase(), Phase::running);
        // Once the studio has closed, the canvas may be gone and the pointer must not be used.
        if (m_controller->captureWindow())
            canvas->removeEventFilter(&recorder);
    }

    void aNarrowSelectionHasNoToolbar()
    {
        ScreenshotCanvasView* canvas = openStudio();
        QVERIFY(canvas);
        select(QRectF(100, 100, 300, 200));
        // The toolbar has to be visible first, or finding it hidden below would prove nothing.
        QVERIFY(canvas->toolbarView()->isVisible());
        select(QRectF(100, 100, 15, 40));
        QVERIFY(!canvas->toolbarView()->isVisible());
        // This selection is large enough, but the drag is still going on, which hides the toolbar
        // too.
        canvas->onSelectionChanged(QRectF(100, 100, 300, 200), true);
        QVERIFY(!canvas->toolbarView()->isVisible());
    }

    void keysGoToTheOpenTextEditor()
    {
        ScreenshotCanvasView* canvas = openStudio();
        QVERIFY(canvas);
        select(QRectF(100, 100, 300, 200));
        m_controller->studioState().setActiveTool(ScreenshotTool::text);
        // With the text tool active, a click inside the selection opens an editor at that point.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->toWidget(QPointF(200, 200)).toPoint());
        QLineEdit* editor = canvas->activeTextField();
        QVERIFY(editor);
        // At the session level Ctrl+C would copy and close the studio, and Ctrl+Z would undo. With
        // an editor open, both belong to the text.
        for (int key : {int(Qt::Key_C), int(Qt::Key_Z)}) {
            QKeyEvent event = keyPress(key, Qt::ControlModifier);
            QApplication::sendEvent(editor, &event);
        }
        QKeyEvent escape = keyPress(Qt::Key_Escape, {});
        QApplication::sendEvent(editor, &escape);
        // Had Ctrl+C or Escape reached the session, the window would be closed by now.
        QVERIFY(m_controller->captureWindow());
        QCOMPARE(m_status->phase(), Phase::running);
    }

    void theLanguageMenuKeepsItsKeys()
    {
        ScreenshotCanvasView* canvas = openStudio();
        QVERIFY(canvas);
        select(QRectF(100, 100, 300, 200));
        QMenu* menu = toolbar()->languageMenu();
        menu->popup(QPoint(400, 400));
        QTRY_VERIFY(menu->isVisible());
        // The first Escape closes only the menu. The second, sent to the canvas once the menu is
        // gone, closes the studio.
        QKeyEvent escape = keyPress(Qt::Key_Escape, {});
        QApplication::sendEvent(menu, &escape);
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(m_controller->captureWindow());
        QCOMPARE(m_status->phase(), Phase::running);
        QKeyEvent again = keyPress(Qt::Key_Escape, {});
        QApplication::sendEvent(canvas, &again);
        QVERIFY(!m_controller->captureWindow());
    }

    // The hotkeys, the quick actions and the pins' menu reach the shared controller.
    void theEntryPointsReachTheSharedController()
    {
        RegionOCRController::installEntryPoints();
        RegionOCRController& shared = RegionOCRController::shared();
        // The shared controller is not the one made in init(), so it needs the test's environment
        // as well. Its messages go to the shared status entry, not to m_status.
        shared.setStudioEnvironment(environment());
        HotkeyActions::shared().startRegionTextExtraction();
        QVERIFY(shared.isLaunching());
        QCOMPARE(QuickActionStatus::shared().title(), QStringLiteral("Screenshot and text prompt"));
        m_clock->advance(RegionOCRController::launchDelayMs);
        QTRY_VERIFY(shared.captureWindow());
        // The shared controller outlives this test, and a session left open would make every later
        // start do nothing.
        shared.dismissStudio(true, false);
        // The argument false asks for translation, as the title on the next line shows.
        VeltoActions::features().startRegionOCR(false);
        QCOMPARE(QuickActionStatus::shared().title(), QStringLiteral("Screenshot translation"));
        // The clock has not moved since this start, so the call ends a launch that is still
        // waiting rather than an open studio.
        shared.dismissStudio(true, false);
        QVERIFY(!shared.isLaunching());
        HotkeyActions::shared().startRegionTranslation();
        QCOMPARE(QuickActionStatus::shared().title(), QStringLiteral("Screenshot translation"));
        shared.dismissStudio(true, false);

        const auto pins = PinnedScreenshotController::shared().actions();
        QVERIFY(pins);
        pins->sendImageToAI(filled({40, 30}, Qt::green));
        QCOMPARE(AIAssistantModel::shared().pendingAttachments().size(), 1);
        // Set before the save, because the panel answers while savePNG is still running.
        m_panelAnswer = m_folder.filePath(QStringLiteral("from a pin.png"));
        pins->savePNG(filled({40, 30}, Qt::green));
        QCOMPARE(QImage(*m_panelAnswer).size(), QSize(40, 30));
    }

    // Undo and redo drop the filtered images, so the privacy marks that remain are filtered again
    // from the screens and an undone one is gone from the next paint.
    void undoFiltersTheRemainingMarksAgain()
    {
        ScreenshotCanvasView* canvas = openStudio();
        QVERIFY(canvas);
        select(QRectF(100, 100, 300, 200));
        // The marks cover the same area and differ only in intensity, so the strength reported by
        // the observer says which of them was filtered.
        auto mosaic = [](double intensity) {
            ScreenshotAnnotation mark;
            mark.tool = ScreenshotTool::mosaic;
            mark.start = QPointF(120, 120);
            mark.end = QPointF(220, 220);
            mark.intensity = intensity;
            return mark;
        };
        m_controller->studioState().commitAnnotation(mosaic(8));
        m_controller->studioState().commitAnnotation(mosaic(20));
        QList<double> filtered;
        ScreenshotRenderer::setFilterObserver([&filtered](ScreenshotTool, double strength) { filtered.append(strength); });
        // Taking a picture of the canvas paints it, and painting filters each privacy mark that
        // has no cached image, in the order of the marks.
        canvas->grab();
        QCOMPARE(filtered, (QList<double>{8, 20}));
        filtered.clear();
        QKeyEvent undo = keyPress(Qt::Key_Z, Qt::ControlModifier);
        QApplication::sendEvent(canvas, &undo);
        QVERIFY(canvas->cachedFilteredImages().isEmpty());
        canvas->grab();
        // Only the remaining mark of intensity 8 is filtered. A cache that survived the undo would
        // have left this list empty.
        QCOMPARE(filtered, QList<double>{8});
        // The toolbar's button does the same.
        click(toolbar()->undoButton());
        QVERIFY(m_controller->studioState().annotations().isEmpty());
        filtered.clear();
        canvas->grab();
        ScreenshotRenderer::setFilterObserver({});
        // With both marks undone, the paint has nothing left to filter.
        QVERIFY(filtered.isEmpty());
    }

    // --- Results

    void copyReportsTheRoundedSize()
    {
        QVERIFY(openStudio());
        AppState::shared().setCapsuleExpanded(true);
        // 700.4 rounds down to 700 and 300.5 up to 301. The message and the picture on the
        // clipboard have to agree on the result.
        select(QRectF(10, 10, 700.4, 300.5));
        click(toolbar()->confirmButton());
        QCOMPARE(m_status->phase(), Phase::ready);
        QCOMPARE(m_status->result(), QStringLiteral("Copied screenshot (700 × 301) to clipboard."));
        QVERIFY(!m_controller->captureWindow());
        QCOMPARE(clipboardImage().size(), QSize(700, 301));
        // Copying leaves the expanded capsule as it was.
        QVERIFY(AppState::shared().capsuleExpanded());
        QCOMPARE(m_capsule->states, (QList<bool>{true, false}));
        QCOMPARE(m_capsule->syncSizes, 0);
    }

    void annotationsAreInTheFinishedImagesOnly_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("annotated");
        QTest::newRow("copy") << "copy" << true;
        QTest::newRow("save") << "save" << true;
        QTest::newRow("pin") << "pin" << true;
        QTest::newRow("AI") << "ai" << true;
        // Pictures that are handed on carry the drawn marks. Those read by recognition or by the
        // code detector do not, since marks would cover the text or the code.
        QTest::newRow("translate") << "translate" << false;
        QTest::newRow("extract") << "extract" << false;
        QTest::newRow("scan") << "scan" << false;
    }
    void annotationsAreInTheFinishedImagesOnly()
    {
        QFETCH(QString, action);
        QFETCH(bool, annotated);
        QVERIFY(openStudio());
        const QRectF selection(200, 150, 300, 200);
        select(selection);
        m_controller->studioState().commitAnnotation(redFrame(selection));
        // Needed only by the save row; the other actions never ask the panel.
        m_panelAnswer = m_folder.filePath(QStringLiteral("shot.png"));
        QImage result;
        if (action == QLatin1String("copy")) {
            click(toolbar()->confirmButton());
            result = clipboardImage();
        } else if (action == QLatin1String("save")) {
            click(toolbar()->saveButton());
            // Reads the file back, so the check covers what was written and not just what was
            // rendered.
            result = QImage(*m_panelAnswer);
            QCOMPARE(m_status->phase(), Phase::ready);
            QCOMPARE(m_status->result(), QFileInfo(*m_panelAnswer).absoluteFilePath());
            QCOMPARE(m_status->detail(), QStringLiteral("Screenshot saved to shot.png"));
            QVERIFY(m_panelNames.first().startsWith(QStringLiteral("Veltora Pro-Screenshot-")));
        } else if (action == QLatin1String("pin")) {
            click(toolbar()->pinButton());
            QCOMPARE(PinnedScreenshotController::shared().panels().size(), 1);
            result = PinnedScreenshotController::shared().panels().first()->cgImage();
        } else if (action == QLatin1String("ai")) {
            click(toolbar()->askAIButton());
            QCOMPARE(AIAssistantModel::shared().pendingAttachments().size(), 1);
            // Decoding the attachment's bytes checks the picture as it is stored for the
            // assistant.
            result = QImage::fromData(AIAssistantModel::shared().pendingAttachments().first().data);
        } else if (action == QLatin1String("translate")) {
            click(toolbar()->translateButton());
            // Recognition starts at a later turn of the event loop, so its picture is waited for.
            QTRY_COMPARE(m_recognizer->images.size(), 1);
            result = m_recognizer->images.first();
        } else if (action == QLatin1String("extract")) {
            click(toolbar()->extractTextButton());
            QTRY_COMPARE(m_recognizer->images.size(), 1);
            result = m_recognizer->images.first();
        } else {
            // The scan reads the same clean image as recognition.
            const std::optional<QImage> clean = m_controller->renderSelectionImage(false);
            QVERIFY(clean);
            result = *clean;
            click(toolbar()->scanQRButton());
            QTRY_COMPARE(m_codes->calls().size(), 1);
            // The fake detector is compared by image size only. The pixels are checked in the
            // picture rendered above, before the click.
            QCOMPARE(m_codes->calls().first().imageSize, clean->size());
        }
        QCOMPARE(result.size(), QSize(300, 200));
        if (annotated)
            QVERIFY2(redPixels(result) > 1000, qPrintable(QString::number(redPixels(result))));
        else
            QCOMPARE(redPixels(result), 0);
    }

    void aPickedLanguageIsStoredBeforeRecognition()
    {
        QVERIFY(openStudio());
        select(QRectF(100, 100, 300, 200));
        QMenu* menu = toolbar()->languageMenu();
        QAction* korean = nullptr;
        // Each entry of the menu carries its language code as data, which stays the same when the
        // shown name is translated.
        for (QAction* action : menu->actions())
            if (action->data().toString() == QLatin1String("ko"))
                korean = action;
        QVERIFY(korean);
        korean->trigger();
        // The recogniser noted the language as it was called, so "ko" here proves that the choice
        // was stored first and not merely in the end.
        QTRY_COMPARE(m_recognizer->targets, QStringList{QStringLiteral("ko")});
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("ko"));

        // Extraction stores none.
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        QVERIFY(openStudio(Mode::extractOnly));
        select(QRectF(100, 100, 300, 200));
        click(toolbar()->extractTextButton());
        // The first entry comes from the translation above, and the second shows that extraction
        // has reached the recogniser.
        QTRY_COMPARE(m_recognizer->targets.size(), 2);
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("ja"));
    }

    void pinCollapsesTheCapsuleOverTheExactRegion()
    {
        QVERIFY(openStudio());
        AppState::shared().setCapsuleExpanded(true);
        // The fractions are deliberate: the pin has to keep the exact region, while a copied
        // picture is rounded to whole pixels. The overlay starts at (0, 0), so canvas and screen
        // positions are the same.
        const QRectF selection(300.5, 200.25, 240, 120);
        select(selection);
        click(toolbar()->pinButton());
        QCOMPARE(m_status->result(), QStringLiteral("The screenshot sticker is pinned to the screen."));
        QCOMPARE(m_status->detail(), QStringLiteral("Wheel zoom · Double click to close · Right click for more operations"));
        QVERIFY(!AppState::shared().capsuleExpanded());
        // Closing the capsule also has its size brought up to date, once. The save below must
        // leave this count at 1.
        QCOMPARE(m_capsule->syncSizes, 1);
        QCOMPARE(PinnedScreenshotController::shared().panels().size(), 1);
        QCOMPARE(PinnedScreenshotController::shared().panels().first()->frame(), selection);

        // Saving does not collapse it.
        AppState::shared().setCapsuleExpanded(true);
        QVERIFY(openStudio());
        select(selection);
        m_panelAnswer = m_folder.filePath(QStringLiteral("kept.png"));
        click(toolbar()->saveButton());
        QVERIFY(AppState::shared().capsuleExpanded());
        QCOMPARE(m_capsule->syncSizes, 1);
    }

    void howTheEntryEndsWithoutAResult_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("detail");
        // Only the start of the message is given, because the reason that follows depends on the
        // system.
        QTest::newRow("failed write") << "write" << int(Phase::failed) << "Failed to save screenshot PNG: ";
        QTest::newRow("cancelled panel") << "panel" << int(Phase::cancelled) << "Canceled, can start again.";
        // Sending a picture to the assistant leaves no result to show, so the entry ends in the
        // same way as a cancelled one.
        QTest::newRow("sent to the assistant") << "ai" << int(Phase::cancelled) << "Canceled, can start again.";
        QTest::newRow("nothing selected") << "tiny" << int(Phase::cancelled) << "Canceled, can start again.";
    }
    void howTheEntryEndsWithoutAResult()
    {
        QFETCH(QString, action);
        QFETCH(int, phase);
        QFETCH(QString, detail);
        QVERIFY(openStudio());
        // A selection of 1 × 1 is too small to be rendered and has no toolbar, so click() presses
        // the hidden save button directly.
        select(action == QLatin1String("tiny") ? QRectF(100, 100, 1, 1) : QRectF(100, 100, 300, 200));
        // The folder does not exist, so the write itself fails. In the other rows the panel's
        // answer stays unset, as init() left it.
        if (action == QLatin1String("write"))
            m_panelAnswer = m_folder.filePath(QStringLiteral("no such folder/shot.png"));
        if (action == QLatin1String("ai"))
            click(toolbar()->askAIButton());
        else
            click(toolbar()->saveButton());
        QVERIFY(!m_controller->captureWindow());
        QCOMPARE(int(m_status->phase()), phase);
        QVERIFY2(m_status->detail().startsWith(detail), qPrintable(m_status->detail()));
        if (action == QLatin1String("write")) {
            QVERIFY(!QFileInfo::exists(*m_panelAnswer));
            bool logged = false;
            // Goes through all records, since other messages may have been logged around the one
            // that counts.
            for (const auto& record : LogCapture::take())
                logged = logged || record.text.contains(QStringLiteral("Failed to save screenshot PNG: "));
            QVERIFY(logged);
        }
        // However the session ends, the capsule is given back.
        QCOMPARE(m_capsule->states.last(), false);
    }

    // Saving from a pin has no entry of its own: a recognition of the same pin, still running,
    // keeps its entry however the save ends.
    void aPinsSaveLeavesARunningRecognitionsEntry_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("saved") << "kept.png";
        QTest::newRow("panel cancelled") << QString();
        QTest::newRow("failed write") << "no such folder/kept.png";
    }
    void aPinsSaveLeavesARunningRecognitionsEntry()
    {
        QFETCH(QString, answer);
        m_controller->runOCROnImage(filled({40, 30}, Qt::white), QRectF(100, 100, 40, 30), Mode::translate);
        // The recogniser never answers, so this recognition stays running for the rest of the
        // test.
        QTRY_COMPARE(m_recognizer->promises.size(), 1);
        QCOMPARE(m_status->phase(), Phase::running);
        const QString title = m_status->title();
        // The row for the cancelled panel leaves the answer unset.
        if (!answer.isEmpty())
            m_panelAnswer = m_folder.filePath(answer);
        // The picture is passed in directly, without a studio, as a pin does it.
        m_controller->savePNG(filled({40, 30}, Qt::green));
        QCOMPARE(m_status->phase(), Phase::running);
        QCOMPARE(m_status->title(), title);
        QVERIFY(m_status->result().isEmpty());
        if (answer == QLatin1String("kept.png"))
            QCOMPARE(QImage(*m_panelAnswer).size(), QSize(40, 30));
    }

    // --- The AI assistant

    void theAssistantKeepsAtMostFourPictures_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("after");
        // The new picture comes last and the oldest make room for it. With 4 waiting, "earlier 0"
        // is dropped and 4 remain; with 2 waiting, nothing is dropped and there are 3.
        QTest::newRow("4 pending") << 4 << 4;
        QTest::newRow("2 pending") << 2 << 3;
    }
    void theAssistantKeepsAtMostFourPictures()
    {
        QFETCH(int, pending);
        QFETCH(int, after);
        QList<ExplanationAttachment> earlier;
        for (int i = 0; i < pending; ++i)
            earlier.append(ExplanationAttachment::make(QStringLiteral("earlier %1").arg(i), QStringLiteral("image/jpeg"),
                                                       QByteArray("jpeg")));
        AIAssistantModel::shared().setPendingAttachments(earlier);
        m_controller->sendImageToAI(filled({64, 48}, Qt::blue));
        const QList<ExplanationAttachment> now = AIAssistantModel::shared().pendingAttachments();
        QCOMPARE(now.size(), after);
        QCOMPARE(now.last().name, QStringLiteral("Screenshot.jpg"));
        QCOMPARE(now.first().name, pending == 4 ? QStringLiteral("earlier 1") : QStringLiteral("earlier 0"));
        // The assistant's pane is opened exactly once, also when an older picture had to go.
        QCOMPARE(m_workbench->panes, QList<AppState::MainPane>{AppState::MainPane::ai});
    }

    void aFailedAttachmentIsShownInThePanel()
    {
        m_attachments = [](QImage, QString) -> ExplanationAttachment {
            throw CaptureError::providerUnavailable(QStringLiteral("Image compression failed."));
        };
        m_controller->sendImageToAI(filled({64, 48}, Qt::blue));
        // The failure leaves the assistant untouched: no picture is added and its pane is not
        // opened.
        QVERIFY(AIAssistantModel::shared().pendingAttachments().isEmpty());
        QVERIFY(m_workbench->panes.isEmpty());
        QWidget* panel = m_controller->resultPanel();
        QVERIFY(panel && panel->isVisible());
        auto* view = panel->findChild<RegionResultView*>();
        QVERIFY(view);
        QCOMPARE(view->lines(), QStringList{QStringLiteral("Failed to add to AI Assistant: Image compression failed.")});
        // Placed as a result for the region (300, 300, 360, 180).
        const QRectF region(300, 300, 360, 180);
        const QRectF expected = RegionOCRController::resultFrame(view->lines(), region, RegionOCRController::visibleFrame(region));
        // The panel's geometry has y pointing down, as Qt gives it, and is turned into the y-up
        // space in which the expected frame was computed.
        QCOMPARE(ScreenGeometry::toYUp(QRectF(panel->geometry()), ScreenGeometry::primaryGeometry()), expected);
    }

    // --- Codes

    void codesGoToTheClipboardInOrder()
    {
        QVERIFY(openStudio());
        AppState::shared().setCapsuleExpanded(true);
        select(QRectF(100, 100, 300, 200));
        Platform::BarcodeDetection detection;
        detection.barcodes = {{QStringLiteral("first code")}, {QStringLiteral("https://example.com/second")}};
        // The answer has to be in place before the click, since the detector may run at once on
        // another thread.
        m_codes->setAnswer(detection);
        click(toolbar()->scanQRButton());
        // A scan that finds codes closes the studio, but only when the detection has come back
        // from its thread.
        QTRY_VERIFY(!m_controller->captureWindow());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("first code\nhttps://example.com/second"));
        QCOMPARE(m_status->phase(), Phase::ready);
        QCOMPARE(m_status->detail(), QStringLiteral("2 codes identified and copied to clipboard"));
        QCOMPARE(m_status->result(), QStringLiteral("first code\nhttps://example.com/second"));
        QVERIFY(m_status->canReopen());
        // Unlike copying, a scan with a result closes the expanded capsule.
        QVERIFY(!AppState::shared().capsuleExpanded());
        QVERIFY(m_controller->resultPanel() && m_controller->resultPanel()->isVisible());
    }

    void noCodeOrNoSelectionKeepsTheStudioOpen()
    {
        ScreenshotCanvasView* canvas = openStudio();
        QVERIFY(canvas);
        select(QRectF(100, 100, 300, 200));
        // Kept for the check further down that the toolbar has grown to make room for the message.
        const QRectF before = canvas->toolbarFrame();
        // The fake reader has no answer set here and so finds no code.
        click(toolbar()->scanQRButton());
        QTRY_COMPARE(m_controller->studioState().toastMessage(),
                     std::optional<QString>(QStringLiteral("No QR code or barcode detected in selection")));
        QVERIFY(m_controller->captureWindow());
        QCOMPARE(m_status->phase(), Phase::running);
        // The toolbar is laid out again for the toast.
        QTRY_VERIFY(canvas->toolbarFrame().height() > before.height());

        // A selection under 2 points cannot be rendered.
        select(QRectF(100, 100, 1.5, 300));
        // The selection is 1.5 wide and has no toolbar, so the hidden button is pressed directly.
        // The message is there at once, because no detection is started.
        click(toolbar()->scanQRButton());
        QCOMPARE(m_controller->studioState().toastMessage(),
                 std::optional<QString>(QStringLiteral("Please select the area to be scanned first")));
        QVERIFY(m_controller->captureWindow());
        QCOMPARE(m_status->phase(), Phase::running);
        // Only the first scan reached the detector.
        QCOMPARE(m_codes->calls().size(), 1);
    }

    void aScanEndingAfterEscapeStillWritesTheClipboard()
    {
        ScreenshotCanvasView* canvas = openStudio();
        QVERIFY(canvas);
        select(QRectF(100, 100, 300, 200));
        auto reader = std::make_shared<GatedReader>();
        reader->answer.barcodes = {{QStringLiteral("late code")}};
        // Replaces the reader from init() and must be installed before the click, so that the scan
        // waits at the gate.
        Platform::Services::install<Platform::BarcodeReader>(reader);
        click(toolbar()->scanQRButton());
        QKeyEvent escape = keyPress(Qt::Key_Escape, {});
        // The studio closes while the detection is still held back, and the entry becomes
        // cancelled.
        QApplication::sendEvent(canvas, &escape);
        QVERIFY(!m_controller->captureWindow());
        QCOMPARE(m_status->phase(), Phase::cancelled);
        reader->gate.release();
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("late code"));
        // The late result reaches the clipboard and the result panel, but it does not turn the
        // cancelled entry into a finished one.
        QCOMPARE(m_status->phase(), Phase::cancelled);
        QVERIFY(m_controller->resultPanel() && m_controller->resultPanel()->isVisible());
    }

    // A scan that ends after a newer studio has opened leaves that studio and its entry alone.
    void aLateScanLeavesANewerStudioAlone()
    {
        ScreenshotCanvasView* canvas = openStudio();
        QVERIFY(canvas);
        select(QRectF(100, 100, 300, 200));
        auto reader = std::make_shared<GatedReader>();
        reader->answer.barcodes = {{QStringLiteral("late code")}};
        Platform::Services::install<Platform::BarcodeReader>(reader);
        click(toolbar()->scanQRButton());
        QKeyEvent escape = keyPress(Qt::Key_Escape, {});
        QApplication::sendEvent(canvas, &escape);
        QVERIFY(!m_controller->captureWindow());

        // The second studio opens while the scan of the first is still waiting at the gate.
        ScreenshotCanvasView* newer = openStudio();
        QVERIFY(newer);
        QCOMPARE(m_status->phase(), Phase::running);
        reader->gate.release();
        // The clipboard is the sign that the late result has been dealt with. Without this wait,
        // the checks below could pass before it had arrived.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("late code"));
        QCOMPARE(m_controller->canvasView(), newer);
        QVERIFY(m_controller->captureWindow() && m_controller->captureWindow()->isVisible());
        QCOMPARE(m_status->phase(), Phase::running);
        QVERIFY(m_status->result().isEmpty());
        // The capsule is now suspended for the newer studio, so the old scan must not give it
        // back.
        QVERIFY(m_capsule->suspended());
        // A result panel would cover the studio in which the user is now working.
        QVERIFY(!m_controller->resultPanel() || !m_controller->resultPanel()->isVisible());
    }

    // --- The toolbar's screen

    void aSelectionOnNoScreenUsesTheScreenItOverlaps()
    {
        ScreenshotCanvasView* canvas = openStudio();
        QVERIFY(canvas);
        // The second screen is (1280, 200, 1024, 600) in the y-up space; below it lies no screen.
        const QRectF selection(1400, 50, 400, 200);
        // The selection reaches from y 50 to 250 and so overlaps the second screen only between
        // 200 and 250. Its centre, (1600, 150), lies on no screen at all.
        select(selection);
        QVERIFY(canvas->toolbarView()->isVisible());
        // The screens are given in global coordinates, so the toolbar's frame is moved from the
        // canvas by the overlay's origin before the comparison.
        const QRectF toolbarGlobal = canvas->toolbarFrame().translated(canvas->overlayOrigin());
        QVERIFY2(QRectF(1280, 200, 1024, 600).contains(toolbarGlobal),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(toolbarGlobal.x())
                                .arg(toolbarGlobal.y())
                                .arg(toolbarGlobal.width())
                                .arg(toolbarGlobal.height())));
    }
};

int main(int argc, char** argv)
{
    // Two screens side by side with aligned tops; the second is lower than the first.
    QTemporaryDir folder;
    // The screens have to be described before the QApplication is made, because the offscreen
    // platform sets them up as it starts. This is why the test has its own main() instead of the
    // usual QTest macro.
    if (!TestSupport::useOffscreenScreens(folder, R"({"screens":[{"name":"A","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
                              {"name":"B","x":1280,"y":0,"width":1024,"height":600,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})"))
        return 1;
    QApplication app(argc, argv);
    // Made after the application, so that it and the widgets it owns are destroyed before the
    // application is.
    TestStudioSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_StudioSession.moc"
