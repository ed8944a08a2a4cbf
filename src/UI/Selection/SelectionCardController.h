#pragma once

#include "App/CustomSelectionAction.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Capture/Selection/SelectionAction.h"
#include "Capture/Selection/SelectionSnapshot.h"
#include "Capture/Selection/WriteBackMode.h"
#include "Platform/RunningApplication.h"
#include "Platform/Screens.h"
#include "Translate/Dictionary/DictionaryEntry.h"
#include "Translate/Engines/ChatEndpointClient.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslateRouter.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "Util/Async/Async.h"
#include "Util/Async/CancelToken.h"
#include "Util/Async/RequestContext.h"

#include <QCoroTask>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUuid>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppSettings;

namespace Platform {
class SpeechSynthesizer;
}

// The floating panel that shows the active card, as the card controller drives it. Implemented
// by the card's panel; the controller never reaches the window otherwise.
class SelectionCardPresenter {
public:
    virtual ~SelectionCardPresenter() = default;
    // Hides the panel, if it exists.
    virtual void orderOut() = 0;
    // Creates the panel once, makes its content the card view of `model` (a new model, a new
    // view) and places it near the pointer, in the compact size for a hover card.
    virtual void show(std::shared_ptr<SelectionCardModel> model, bool isHover) = 0;
    // Brings the panel to the front without activating the application.
    virtual void orderFront() = 0;
    virtual bool isVisible() const = 0;
    // The panel's frame in the y-up space; empty while it does not exist.
    virtual QRectF frame() const = 0;
    // Moves and sizes the panel (y-up space) and redraws it; nothing while it does not exist.
    virtual void setFrame(const QRectF& frame) { Q_UNUSED(frame); }
    // The visible frame (y-up) of the screen the panel is on, else of the main screen; none while
    // the panel does not exist or no screen is attached.
    virtual std::optional<QRectF> visibleScreenFrame() const { return std::nullopt; }
};

// The engines a card run asks: the translation router and the chat engine's AI actions.
class SelectionCardEngine {
public:
    using DeltaHandler = ChatEndpointClient::DeltaHandler;
    virtual ~SelectionCardEngine() = default;
    virtual QCoro::Task<TranslateRouter::Result> translate(QString text, std::optional<TargetLanguage> source,
                                                           TargetLanguage target, ProviderID preferred,
                                                           bool fallbackToApple, ProviderConfig config,
                                                           RequestContext context) = 0;
    virtual QCoro::Task<QString> summarize(QString text, TargetLanguage into, ProviderConfig config,
                                           DeltaHandler onDelta, RequestContext context) = 0;
    virtual QCoro::Task<QString> aiAction(QString action, QString text, std::optional<QString> question,
                                          ProviderConfig config, DeltaHandler onDelta, RequestContext context) = 0;
    // Whether the engine `id` has what it needs in `config` to be asked.
    virtual bool isConfigured(ProviderID id, const ProviderConfig& config) = 0;
    // One text through the engine of a comparison row.
    virtual QCoro::Task<QString> translateSingle(ProviderID id, QString text, std::optional<TargetLanguage> source,
                                                 TargetLanguage target, ProviderConfig config,
                                                 RequestContext context) = 0;
    // The dictionary entry of a word or short phrase, explained in `target`.
    virtual QCoro::Task<DictionaryEntry> lookUpWord(QString word, TargetLanguage target, ProviderConfig config,
                                                    RequestContext context) = 0;
    // The chat engine's explanation of a text and its translation.
    virtual QCoro::Task<QString> explain(QString source, QString translation, ProviderConfig config,
                                         DeltaHandler onDelta, RequestContext context) = 0;
    // The next answer of a card's conversation; `history` excludes `question`.
    virtual QCoro::Task<QString> continueExplanation(QString source, std::optional<QString> translation,
                                                     QString initialAnswer, QList<ExplanationMessage> history,
                                                     QString question, QList<ExplanationAttachment> attachments,
                                                     ProviderConfig config, DeltaHandler onDelta,
                                                     RequestContext context) = 0;
};

// The application's engines: TranslateRouter, and a chat engine made for each request on the
// shared network session.
class RouterCardEngine final : public SelectionCardEngine {
public:
    QCoro::Task<TranslateRouter::Result> translate(QString text, std::optional<TargetLanguage> source,
                                                   TargetLanguage target, ProviderID preferred, bool fallbackToApple,
                                                   ProviderConfig config, RequestContext context) override;
    QCoro::Task<QString> summarize(QString text, TargetLanguage into, ProviderConfig config, DeltaHandler onDelta,
                                   RequestContext context) override;
    QCoro::Task<QString> aiAction(QString action, QString text, std::optional<QString> question, ProviderConfig config,
                                  DeltaHandler onDelta, RequestContext context) override;
    bool isConfigured(ProviderID id, const ProviderConfig& config) override;
    QCoro::Task<QString> translateSingle(ProviderID id, QString text, std::optional<TargetLanguage> source,
                                         TargetLanguage target, ProviderConfig config, RequestContext context) override;
    QCoro::Task<DictionaryEntry> lookUpWord(QString word, TargetLanguage target, ProviderConfig config,
                                            RequestContext context) override;
    QCoro::Task<QString> explain(QString source, QString translation, ProviderConfig config, DeltaHandler onDelta,
                                 RequestContext context) override;
    QCoro::Task<QString> continueExplanation(QString source, std::optional<QString> translation, QString initialAnswer,
                                             QList<ExplanationMessage> history, QString question,
                                             QList<ExplanationAttachment> attachments, ProviderConfig config,
                                             DeltaHandler onDelta, RequestContext context) override;
};

// The result card: the one controller that opens a card for a selection and an action, runs it,
// reruns it, writes its result back and closes it. It owns at most one card (the active model);
// every result, streamed piece and failure of a run is applied only while its card is still the
// active one with the generation the run started with, and the run was not cancelled, so a late
// answer never reaches a newer card. Each run reports in the shared quick-action status under
// the token it began there. Main thread only.
class SelectionCardController : public QObject {
    Q_OBJECT

public:
    // One running piece of work of the card and the token that cancels it.
    struct TaskSlot {
        CancelToken token;
        std::optional<QCoro::Task<>> task;

        void cancel();
        // Cancels the previous work and keeps the new one.
        void start(CancelToken newToken, QCoro::Task<> newTask);
    };

    // The side work of a translate card, filled by the dictionary and the engine comparison.
    struct SideLookups {
        // Looks up `word` for the card's generation and keeps its task in the dictionary slot.
        std::function<void(std::shared_ptr<SelectionCardModel> card, QString word, TargetLanguage target,
                           ProviderConfig config, QUuid generation)>
            lookUpWord;
        // Runs the engine comparison of the card.
        std::function<void(std::shared_ptr<SelectionCardModel> card)> compareEngines;
    };

    static SelectionCardController& shared();
    explicit SelectionCardController(QObject* parent = nullptr);
    ~SelectionCardController() override;

    // Where the card appears, what runs it, and who shows its progress. The shared controller
    // starts with the application's engines, the shared reading bar and status, and no panel
    // until the card's panel installs itself.
    void setPresenter(std::shared_ptr<SelectionCardPresenter> presenter) { m_panel = std::move(presenter); }
    void setEngine(std::shared_ptr<SelectionCardEngine> engine) { m_engine = std::move(engine); }
    void setReadingBar(OfficeReadingController* bar) { m_readingBar = bar; }
    void setStatus(QuickActionStatus* status) { m_status = status; }
    void setSideLookups(SideLookups lookups) { m_sideLookups = std::move(lookups); }

    SelectionCardPresenter* panel() const { return m_panel.get(); }
    OfficeReadingController& readingBar() const { return *m_readingBar; }
    std::shared_ptr<SelectionCardModel> activeModel() const { return m_activeModel; }
    bool embedded() const { return m_embedded; }
    std::optional<QUuid> statusToken() const { return m_statusToken; }
    std::shared_ptr<SelectionWritingSession> writeSession() const { return m_writeSession; }

    TaskSlot translationTask;
    TaskSlot explainTask;
    TaskSlot conversationTask;
    TaskSlot dictionaryTask;
    TaskSlot compareTask;
    TaskSlot doubleCopyTask;

    // Opens a card for the snapshot's text and runs the action on it. Refuses silently (no card,
    // no status) for copy, while the active card writes back, for polish or replace of a
    // selection that cannot be written, and for a hover card of the managed cloud without an
    // account signed in.
    void perform(const SelectionSnapshot& snapshot, SelectionAction action, bool isHover = false);
    // Opens a card that sends the custom prompt with the snapshot's text to the chat engine; the
    // card never writes back. Refuses while the active card writes back.
    void performCustom(const SelectionSnapshot& snapshot, const CustomSelectionAction& customAction);
    // Runs the active card's operation again under a new generation, with its target language,
    // which becomes the preferred one. Refused while it writes back or once it has written.
    void retry(const std::shared_ptr<SelectionCardModel>& card);
    // Closes the active card. A card in the panel stays the active model, so a finished status
    // entry can bring it back; a card inside the reading bar is let go.
    void hide();
    // Writes the text into the active card's source through its write session, once.
    void write(const QString& text, WriteBackMode mode);

    // Closes the card unless the reading bar holds it or the user pinned it: another application
    // became active, or the user clicked outside the program's windows.
    void dismissIfUnpinned();

    // Shows or hides the engine comparison of the active card; the first showing builds and
    // runs it, and pins the card while the user compares.
    void toggleMultiEngineCompare(const std::shared_ptr<SelectionCardModel>& card);
    // Rebuilds the comparison rows of the active translate or replace card and translates the
    // rows that need it, replacing a comparison that still runs. Each row takes its result as
    // its engine finishes.
    void runMultiEngineCompare(const std::shared_ptr<SelectionCardModel>& card);
    // Makes a comparison row's text the active card's result, unless the card writes or wrote.
    void adoptComparison(const QString& text, const std::shared_ptr<SelectionCardModel>& card);
    // Looks the card's text up in the dictionary for the run of `generation`; a failure only
    // ends the loading state.
    void startDictionaryLookup(const std::shared_ptr<SelectionCardModel>& card, const TargetLanguage& target,
                               const ProviderConfig& config, const QUuid& generation);

    // Reads `text` aloud in the voice for `languageCode`, or for the preferred target language
    // without one, or in the default voice when there is none for it; cuts off what the card was
    // saying before.
    void speak(const QString& text, std::optional<QString> languageCode);

    // `rect` moved, and shrunk where it must be, to lie inside `bounds` (any y direction).
    static QRectF clamped(const QRectF& rect, const QRectF& bounds);

    // The name of the comparison's one row, the chat engine.
    static QString comparisonRowName();

    // Whether a run of `card` that started with `generation` may still touch it.
    bool isCurrent(const std::shared_ptr<SelectionCardModel>& card, const QUuid& generation) const;

    static constexpr int aiCharacterLimit = 12000;
    // The origin recorded with a card's translations in the history.
    static inline const QString historyOrigin = QStringLiteral("Selection");

    static QString translatingDetail();
    static QString reopenTitle();
    static QString completedDetail();
    static QString longSelectionMessage();
    static QString explainInstruction();
    static QString polishInstruction();
    static QString replacedMessage();
    static QString insertedMessage();
    static QString sentButUnverifiedMessage();
    static QString pageSummaryTitle();

    // ---- The explanation, the follow-up conversation and its images
    //      (SelectionCardController+Conversation.cpp). Each ignores a card that is not the active one.

    // What the image operations ask of the desktop; the defaults are the application's.
    struct ConversationImageSources {
        // Opens the non-modal chooser of image files and later calls back with the chosen paths,
        // or not at all when the user cancels.
        std::function<void(std::function<void(QStringList)>)> chooseFiles;
        // Lets the user drag out a part of the screen; completes exactly once, with the picture
        // or why there is none (CancellationError when the user gave up).
        using ScreenshotCompletion = std::function<void(std::optional<ExplanationAttachment>, std::exception_ptr)>;
        std::function<void(ScreenshotCompletion)> captureScreenshot;
        // The reading bar steps aside while a card inside it captures the screen, and comes back.
        std::function<void()> beginAttachmentCapture;
        std::function<void()> endAttachmentCapture;
    };
    void setConversationImageSources(ConversationImageSources sources) { m_imageSources = std::move(sources); }

    // Asks the chat engine to explain the card's text and result; starts the conversation afresh
    // but keeps the draft and the pending images.
    void explain(const std::shared_ptr<SelectionCardModel>& card);
    // Sends the draft and the pending images as the next question; a failure takes the turn back
    // and returns the draft and the images.
    void sendConversationMessage(const std::shared_ptr<SelectionCardModel>& card);
    void chooseConversationImages(const std::shared_ptr<SelectionCardModel>& card);
    void captureConversationScreenshot(const std::shared_ptr<SelectionCardModel>& card);
    void pasteConversationImages(const std::shared_ptr<SelectionCardModel>& card, const QMimeData* pasteboard);
    void removeConversationAttachment(const QString& id, const std::shared_ptr<SelectionCardModel>& card);
    // Whether the stored capability report of the configured model says it cannot see images;
    // the card and its composer both ask here.
    static bool visionUnsupported();
    static bool visionUnsupported(const AppSettings& settings);

    static constexpr int maximumPendingAttachments = 4;
    static constexpr double conversationHeight = 620;
    static constexpr double conversationMinimumWidth = 500;
    static QString imagesOnlyQuestion();
    static QString visionRefusedMessage();
    static QString tooManyImagesMessage();
    static QString noClipboardImagesMessage();
    static QString chooserTitle();
    static QString chooserPrompt();

private:
    void addConversationImages(const QStringList& paths, const std::shared_ptr<SelectionCardModel>& card);
    void append(const ExplanationAttachment& attachment, const std::shared_ptr<SelectionCardModel>& card);
    void expandForConversationIfNeeded();
    // The active card, not sending, and (for adding images) a model that can see them.
    bool acceptsImageOperation(const std::shared_ptr<SelectionCardModel>& card, bool addsImages);
    // Ends a question being answered because its task is cancelled: nothing else would clear it.
    void cancelConversation(const std::shared_ptr<SelectionCardModel>& card);
    static QCoro::Task<> runExplanation(QPointer<SelectionCardController> self,
                                        std::weak_ptr<SelectionCardModel> card,
                                        std::shared_ptr<SelectionCardEngine> engine, QString source,
                                        QString translation, ProviderConfig config, CancelToken cancel);
    static QCoro::Task<> runConversation(QPointer<SelectionCardController> self,
                                         std::weak_ptr<SelectionCardModel> card,
                                         std::shared_ptr<SelectionCardEngine> engine, QString source,
                                         std::optional<QString> translation, QString baseAnswer,
                                         QList<ExplanationMessage> history, QString question,
                                         QList<ExplanationAttachment> attachments, QString draft, QString replyID,
                                         QString questionID, ProviderConfig config, CancelToken cancel);
    static ConversationImageSources applicationImageSources(SelectionCardController* controller);

    ConversationImageSources m_imageSources;

Q_SIGNALS:
    void activeModelChanged();

private:
    static QCoro::Task<> execute(QPointer<SelectionCardController> self, std::shared_ptr<SelectionCardModel> card,
                                 QUuid token, QUuid generation, CancelToken cancel);
    static QCoro::Task<> executeCustom(QPointer<SelectionCardController> self, std::shared_ptr<SelectionCardModel> card,
                                       QString prompt, QUuid token, QUuid generation, CancelToken cancel);
    static QCoro::Task<> compareRow(QPointer<SelectionCardController> self, std::weak_ptr<SelectionCardModel> card,
                                    std::shared_ptr<SelectionCardEngine> engine, ProviderID id, QString text,
                                    std::optional<TargetLanguage> source, TargetLanguage target, ProviderConfig config,
                                    QUuid generation, CancelToken cancel);
    static QCoro::Task<> compareRows(std::vector<QCoro::Task<>> rows);
    static QCoro::Task<> lookUp(QPointer<SelectionCardController> self, std::weak_ptr<SelectionCardModel> card,
                                std::shared_ptr<SelectionCardEngine> engine, QString word, TargetLanguage target,
                                ProviderConfig config, QUuid generation, CancelToken cancel);
    static QCoro::Task<> runWrite(QPointer<SelectionCardController> self, std::shared_ptr<SelectionCardModel> card,
                                  std::shared_ptr<SelectionWritingSession> session, QString text, WriteBackMode mode);

    void setActiveModel(std::shared_ptr<SelectionCardModel> model);
    // Cancels the translation, explanation, conversation, dictionary and comparison work and the
    // status entry of the current run.
    void cancelRuns();
    QUuid beginStatus(const QString& title);
    void startRun(const std::shared_ptr<SelectionCardModel>& card);
    // Whether a run is current and its task was not cancelled.
    bool applies(const std::shared_ptr<SelectionCardModel>& card, const QUuid& generation,
                 const CancelToken& cancel) const;
    SelectionCardEngine::DeltaHandler streamInto(const std::shared_ptr<SelectionCardModel>& card, QUuid generation);
    void complete(const std::shared_ptr<SelectionCardModel>& card, const QUuid& token, const QUuid& generation,
                  const QString& result);
    void fail(const std::shared_ptr<SelectionCardModel>& card, const QUuid& token, const QString& message);
    // Brings the card back where it is shown: the reading bar, or the panel.
    void showAgain();
    QuickActionStatus& status() const;

    std::shared_ptr<SelectionCardPresenter> m_panel;
    std::shared_ptr<SelectionCardEngine> m_engine;
    QPointer<OfficeReadingController> m_readingBar;
    QPointer<QuickActionStatus> m_status;
    SideLookups m_sideLookups;
    std::shared_ptr<SelectionCardModel> m_activeModel;
    bool m_embedded = false;
    std::optional<QUuid> m_statusToken;
    std::shared_ptr<SelectionWritingSession> m_writeSession;
    std::optional<QCoro::Task<>> m_writeTask;
    std::unique_ptr<Platform::SpeechSynthesizer> m_synthesizer;

    // ---- Entries from outside a selection (SelectionCardController+Entries.cpp) ----
public:
    // What those entries reach beyond the card; each has the application's part as its default.
    struct EntrySurroundings {
        std::function<void()> hideSelectionToolbar;
        std::function<QCoro::Task<std::optional<SelectionSnapshot>>(Platform::RunningApplication)> captureSelection;
        std::function<std::optional<QRectF>()> frontWindowRect;
        Sleeper sleeper;
    };
    void setEntrySurroundings(EntrySurroundings surroundings) { m_entries = std::move(surroundings); }

    // Translates a given text (the clipboard hotkey, the clipboard history) in a read-only card
    // labelled `sourceLabel`; nothing for a blank text or one over the limit.
    void translateText(const QString& text, const QString& sourceLabel);
    // Turns a finished page summary into the active, done card without showing it.
    std::shared_ptr<SelectionCardModel> prepareCompletedSummary(const QString& source, const QString& answer,
                                                                const QString& description);
    // Shows a prepared summary card, near the pointer or at the screen edge beside the front
    // window; nothing unless it is still the active card.
    void showPreparedSummary(const std::shared_ptr<SelectionCardModel>& model, bool atScreenEdge);
    // A double copy in another application: translates what was copied, 80 ms later.
    // With the clipboard's change count at the first press, no card opens unless the clipboard
    // moved since (by the end of the short wait): the press copied nothing.
    void translateFromDoubleCopy(std::optional<qint64> changeCountAtFirstPress = std::nullopt);

    // The card's frame at the screen edge (y-up): beside the front window's screen, else the
    // pointer's. `frontWindow` is in the top-left space.
    static QRectF edgeFrame(const std::optional<QRectF>& frontWindow, const QPointF& pointer,
                            const QList<Platform::Screens::Screen>& screens);
    static QString doubleCopyDescription(const QString& appName);
    static constexpr int doubleCopyDelayMs = 80;
    // The run state's summary card seam, on the shared controller.
    static std::shared_ptr<SummaryCardPresenter> summaryPresenter();

private:
    static QCoro::Task<> runDoubleCopy(QPointer<SelectionCardController> self, Platform::RunningApplication app,
                                       CancelToken cancel, std::optional<qint64> changeCountAtFirstPress);
    EntrySurroundings& entries();

    EntrySurroundings m_entries;
};
