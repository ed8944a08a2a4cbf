#pragma once

#include "App/QuickActionStatus.h"
#include "Capture/Screen/OCRCapture.h"
#include "Translate/Assistant/ExplanationAttachment.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/Engines/ProviderID.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslateRouter.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/Screen/Studio/ScreenBackdrop.h"
#include "UI/Screen/Studio/ScreenshotStudioState.h"
#include "Util/Async/CancelToken.h"
#include "Util/Async/RequestContext.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QuickActionStatus;
class RegionResultModel;
class ScreenshotCanvasView;
class ScreenshotOverlayWindow;
struct ScreenshotToolbarActions;

// The process-wide controller of screen-region recognition. Its studio session (hotkey, popover,
// capsule, Screen pane) freezes every screen, covers them with the studio window where the user
// selects and marks a region, and acts on the region: copy, save, pin, send to the AI assistant,
// recognise or translate, scan for codes. Its result half recognises the text of a region's
// image, translates it or copies it, and shows the outcome in the one floating result panel over
// the region; it also shows the codes found in an image and translates their text.
//
// Regions are in the y-up space of Platform::Screens (origin at the primary screen's bottom-left
// corner) and only place the panel. Each run keeps the token of the status entry it opened, and
// each later change to a shown result applies only to the model still shown, so a run or a
// retranslation that was overtaken drops what it brings. Main thread only.
class RegionOCRController : public QObject {
    Q_OBJECT

public:
    enum class Mode { translate, extractOnly };

    // How texts are translated: TranslateRouter::translate, or what a test puts in its place.
    using Translator = std::function<QCoro::Task<TranslateRouter::Result>(
        QStringList texts, std::optional<TargetLanguage> source, TargetLanguage target, ProviderID preferred,
        bool fallbackToApple, ProviderConfig config, RequestContext request)>;

    // What the studio session reads of the desktop and asks of the user; the defaults are the
    // application's.
    struct StudioEnvironment {
        std::function<bool()> screenCaptureGranted;
        std::function<void()> openScreenRecordingSettings;
        // The frozen screens, an empty list when nothing could be captured.
        std::function<QCoro::Task<QList<ScreenBackdrop>>()> captureBackdrops;
        // Asks where to save a PNG, proposing `name`; `done` gets the chosen path, or none when
        // the user dismissed the panel. `done` may run later.
        std::function<void(QString name, std::function<void(std::optional<QString>)> done)> savePanel;
        // The assistant's attachment for a screenshot; throws CaptureError.
        std::function<ExplanationAttachment(QImage image, QString name)> makeAttachment;
        // Runs the pause before the capture and the studio's toasts.
        std::shared_ptr<UiClock> clock;

        static StudioEnvironment application();
    };

    // The pause between the request and the capture, for the hotkey's own key-up and the
    // capsule to leave the screens.
    static constexpr qint64 launchDelayMs = 55;
    // A selection smaller than this either way has no toolbar and takes no Return or Ctrl+C.
    static constexpr double usableSelection = 16;

    static RegionOCRController& shared();
    explicit RegionOCRController(QObject* parent = nullptr);
    ~RegionOCRController() override;

    // Makes the hotkeys, the quick actions and the pins' menu reach the shared controller.
    static void installEntryPoints();

    // --- The studio session.

    // Opens the studio; returns at once, the studio appears a moment later. Nothing happens
    // while a studio is open or being prepared.
    void start(Mode mode);
    // Sends a screenshot to the AI assistant and shows the assistant.
    void sendImageToAI(const QImage& image);
    // Asks where to save the image as PNG and writes it there.
    void savePNG(const QImage& image);
    // Closes the studio; with `restoreCapsule` the capsule comes back (collapsed first when
    // `collapseExpanded`). Harmless when no studio is open.
    void dismissStudio(bool restoreCapsule, bool collapseExpanded);
    // Ends the studio with nothing done: the entry cancelled, the capsule back.
    void cancelStudio();

    void setStudioEnvironment(StudioEnvironment environment);
    bool isLaunching() const { return m_launch.has_value(); }
    QWidget* captureWindow() const;
    ScreenshotCanvasView* canvasView() const;
    ScreenshotStudioState& studioState() { return *m_studioState; }
    // The selection in the y-up space of Platform::Screens; empty without a canvas.
    QRectF selectionGlobalRect() const;
    // The selection as copied, saved, pinned and sent (`includeAnnotations`) or recognised and
    // scanned (without); none when there is no selection of at least 2 × 2 points.
    std::optional<QImage> renderSelectionImage(bool includeAnnotations);

    // --- Results of a region.

    // Recognises `image` and shows the text (extraction, also copied) or its translation over
    // `region`; returns at once. Failures are reported in the status entry and the panel.
    void runOCROnImage(QImage image, QRectF region, Mode mode);
    // The panel's merge checkbox changed `model`'s smartUnwrap: merges its lines again.
    void toggleSmartUnwrap(RegionResultModel* model);
    // Translates `model`'s source lines again into the current target language.
    void retranslate(RegionResultModel* model);
    // Scans a whole image for codes, copies and lists their texts over `region`; returns at once.
    void scanQR(QImage image, QRectF region);

    // The panel's frame for `lines` shown for `region` inside `visible`, all y-up.
    static QRectF resultFrame(const QStringList& lines, const QRectF& region, const QRectF& visible);
    // The visible frame of the screen that shows `region` (the region itself without screens).
    static QRectF visibleFrame(const QRectF& region);
    // The same, none without screens.
    static std::optional<QRectF> screenVisibleFrame(const QRectF& region);

    RegionResultModel* activeResultModel() const;
    QWidget* resultPanel() const { return m_resultPanel; }
    std::optional<QUuid> statusToken() const { return m_statusToken; }
    // Whether a retranslation (or a code translation) is running.
    bool isRetranslating() const { return m_retranslateTask.running(); }

    // The status entry's owner (the shared one unless a test gives another) and the translator.
    void setStatus(QuickActionStatus* status) { m_status = status; }
    void setTranslator(Translator translator);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A running piece of work and the token that cancels it.
    struct TaskSlot {
        CancelToken token;
        std::optional<QCoro::Task<>> task;
        bool running() const { return task && !task->isReady() && !token.isCancelled(); }
        void cancel() { token.cancel(); }
        // Cancels the previous work and keeps the new one, which ends on its own once it sees its token.
        void start(CancelToken newToken, QCoro::Task<> newTask)
        {
            token.cancel();
            token = std::move(newToken);
            task.emplace(std::move(newTask));
        }
    };

    QuickActionStatus& status() const;
    TargetLanguage targetLanguage() const;

    void showResult(RegionResultModel* model, QRectF region);
    // Shows the panel at once over `region` with a model at work for the run of `token`; closing
    // it ends that run.
    void showWorking(Mode mode, QRectF region, QUuid token);
    // The run's result: fills the model at work when the panel still shows it, else shows a new one.
    void showRunResult(Mode mode, const QList<OCRCapture::OCRLine>& lines, const QStringList& merged,
                       const QStringList& translated, bool smartUnwrap, QRectF region);
    void showResult(const QStringList& lines, QRectF region);
    QWidget* makeResultPanel();
    void showQRResult(const QStringList& payloads, QRectF region);
    void translateQRText(const QString& text, QRectF region);
    // Puts `content` in the panel (made when needed) at `frame` and brings it to the front
    // without taking the focus.
    void present(QWidget* content, const QRectF& frame);
    void place(const QRectF& frame);
    // The frame of a recognition result of `lines`: at least 220 high.
    static QRectF recognitionFrame(const QStringList& lines, const QRectF& region);
    void closeResultPanel();
    void failRun(const QUuid& token, const QString& message, const QRectF& region);

    static QCoro::Task<> recognize(QPointer<RegionOCRController> self, QImage image, QUuid token, Mode mode,
                                   QRectF region, CancelToken cancel);
    static QCoro::Task<> retranslation(QPointer<RegionOCRController> self, QPointer<RegionResultModel> model,
                                       QStringList texts, std::optional<TargetLanguage> source, TargetLanguage target,
                                       ProviderConfig config, CancelToken cancel);
    static QCoro::Task<> codeTranslation(QPointer<RegionOCRController> self, QPointer<RegionResultModel> model,
                                         QString text, CancelToken cancel);
    static QCoro::Task<> scan(QPointer<RegionOCRController> self, QImage image, QRectF region);

    // The studio session.
    void presentStudio(QList<ScreenBackdrop> backdrops);
    ScreenshotToolbarActions makeToolbarActions();
    void observeStudioChanges();
    void relayoutToolbarHeightPreservingTop();
    void selectionChanged(const QRectF& rect, bool dragging);
    QRectF visibleScreenLocalFrame(const ScreenshotCanvasView& canvas) const;
    // Whether the key press is swallowed.
    bool handleKeyEvent(const QKeyEvent& event);
    bool hasUsableSelection() const;
    void confirmAndCopy();
    void pinSelectionToScreen();
    void translateSelection(std::optional<TargetLanguage> targetLanguage);
    void extractTextFromSelection();
    void recognizeSelection(Mode mode);
    void scanQRFromSelection();
    void askAI();
    void saveSelection();
    void cancelStatusEntry();
    void finishStatusEntry(const QString& result, const QString& detail, QuickActionStatus::ReopenAction reopen = {});
    void restoreCapsuleAfterLaunch();
    // The studio's save ends the studio's entry; `entry` is none for a save without one.
    void savePNG(const QImage& image, std::optional<QUuid> entry);
    void writePNG(QByteArray data, QString path, std::optional<QUuid> entry);
    static QCoro::Task<> launch(QPointer<RegionOCRController> self, QUuid token, CancelToken cancel);
    static QCoro::Task<> scanSelection(QPointer<RegionOCRController> self, QImage image, QRectF region);

    StudioEnvironment m_studio;
    QPointer<ScreenshotOverlayWindow> m_captureWindow;
    QPointer<ScreenshotCanvasView> m_canvasView;
    QList<QMetaObject::Connection> m_studioConnections;
    // The launch under way; cancelling it abandons the studio it would open.
    std::optional<CancelToken> m_launch;
    bool m_keyFilterInstalled = false;
    bool m_userMovedToolbar = false;
    std::unique_ptr<ScreenshotStudioState> m_studioState;

    QPointer<QuickActionStatus> m_status;
    Translator m_translator;
    std::optional<QUuid> m_statusToken;
    TaskSlot m_ocrTask;
    TaskSlot m_retranslateTask;
    QPointer<QWidget> m_resultPanel;
    QPointer<RegionResultModel> m_activeResultModel;
    // The model the panel shows while a run is at work, until its result fills it.
    QPointer<RegionResultModel> m_workingModel;
};
