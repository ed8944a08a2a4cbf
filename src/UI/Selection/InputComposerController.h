#pragma once

#include "Capture/Selection/OfficeClipboardBridge.h"
#include "Capture/Selection/WriteBackSession.h"
#include "Platform/Screens.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/TargetLanguage.h"
#include "Translate/Tone.h"
#include "Translate/TranslateRouter.h"
#include "UI/Selection/ComposerCardView.h"
#include "UI/Selection/ComposerModel.h"
#include "Util/Async/Async.h"
#include "Util/Async/CancelToken.h"
#include "Util/Async/RequestContext.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUuid>

class QKeyEvent;
class QWidget;

#include <memory>
#include <optional>

// The engines the composer asks: the chat engine that rewrites a draft and the translation
// router that translates back and in place.
class ComposerEngine {
public:
    virtual ~ComposerEngine() = default;
    virtual QCoro::Task<QString> compose(QString draft, Tone tone, TargetLanguage target, ProviderConfig config,
                                         RequestContext context) = 0;
    virtual QCoro::Task<TranslateRouter::Result> translate(QStringList texts, std::optional<TargetLanguage> source,
                                                           TargetLanguage target, ProviderID preferred,
                                                           bool fallbackToApple, ProviderConfig config,
                                                           RequestContext context) = 0;
};

// The application's engines: a chat engine made for each request on the shared network
// session, and TranslateRouter.
class RouterComposerEngine final : public ComposerEngine {
public:
    QCoro::Task<QString> compose(QString draft, Tone tone, TargetLanguage target, ProviderConfig config,
                                 RequestContext context) override;
    QCoro::Task<TranslateRouter::Result> translate(QStringList texts, std::optional<TargetLanguage> source,
                                                   TargetLanguage target, ProviderID preferred, bool fallbackToApple,
                                                   ProviderConfig config, RequestContext context) override;
};

// The process-wide input composer and in-place translator. The composer reads the draft from
// the input the user types in, rewrites it in the writing language and a tone on a card by the
// pointer, checks it by a back translation and writes it back over the input's whole content;
// the in-place translation replaces the input's content by its translation with no card. Every
// result is taken only while its model is the active one with the generation its run began with,
// and each run reports in the shared quick-action status under its own token. Main thread only.
class InputComposerController : public QObject {
    Q_OBJECT

public:
    // One piece of background work and the token that cancels it.
    struct TaskSlot {
        CancelToken token;
        std::optional<QCoro::Task<>> task;
        bool running = false;

        void cancel() { token.cancel(); }
    };

    static InputComposerController& shared();
    ~InputComposerController() override;

    // Opens the composer on the focused input of the application the user works in.
    void start();
    // Opens the card with a new model for `text`; with a write issue the card offers Copy only.
    void presentComposer(const QString& text, std::optional<QString> writeIssue);
    // Closes the card: stops its work, makes every answer still on its way stale, cancels a
    // running status entry, and hides the panel. The model and the session stay until the next start.
    void hide();
    // Replaces the focused input's content by its translation into the writing language.
    void translateFocusedInputInPlace();

    // The three runs of a card.
    // `cancel` stops the engine's request; a cancelled run changes nothing.
    QCoro::Task<> compose(std::shared_ptr<ComposerModel> model, CancelToken cancel = CancelToken());
    void startBackTranslation(const std::shared_ptr<ComposerModel>& model, const QString& output,
                              const TargetLanguage& outputLanguage, const QUuid& generation);
    void insert(const std::shared_ptr<ComposerModel>& model);

    // What a key pressed in the card does; true when the composer took it. `window` is the
    // window the key went to.
    bool handleShortcut(const QKeyEvent& event, const QWidget* window);

    // The panel's frame for a pointer at `pointer`, y-up: centred under the pointer, kept 8
    // points inside the visible frame of the screen under it on the left and right, and above
    // the pointer when it would reach below that frame.
    static QRectF positionNearCursor(const QPointF& pointer, const QList<Platform::Screens::Screen>& screens);

    // The language the composer and the in-place translation write in: the writing language,
    // else the target language, else English.
    static TargetLanguage writingLanguage();

    // Where the runs go; the application's engines by default.
    void setEngine(std::shared_ptr<ComposerEngine> engine) { m_engine = std::move(engine); }

    QWidget* panel() const { return m_panel.data(); }
    ComposerCardView* view() const { return m_view.data(); }
    std::shared_ptr<ComposerModel> activeModel() const { return m_activeModel; }
    std::shared_ptr<WriteBackSession> writeSession() const { return m_writeSession; }
    std::optional<QUuid> statusToken() const { return m_statusToken; }
    bool isInPlaceRunning() const { return m_inPlaceTask.running; }
    bool isReadingInput() const { return m_startTask.running; }
    // Whether the key and outside-click monitors are on.
    bool monitorsInstalled() const { return m_keyFilterInstalled; }

    static constexpr double panelWidth = 420;
    static constexpr double creationHeight = 340;
    static constexpr double shownHeight = 410;
    static constexpr double pointerGap = 16;
    static constexpr double aboveGap = 20;
    static constexpr double edgeMargin = 8;
    static constexpr quint32 escapeKeyCode = 53;
    static constexpr quint32 returnKeyCode = 36;
    static constexpr quint32 keypadEnterKeyCode = 76;
    static constexpr int inPlaceMinimumLength = 2;
    static constexpr int inPlaceMaximumLength = 4000;
    static inline const QString historyOrigin = QStringLiteral("Input");
    static inline const QString inPlaceHistoryOrigin = QStringLiteral("Input In Place");

    static QString featureTitle();
    static QString readingDetail();
    static QString noInputMessage();
    static QString unverifiableMessage();
    static QString inPlaceTitle();

    // Selects everything in the session's input, copies it and gives the copied text, untrimmed;
    // no text on any problem (it never throws, a busy clipboard guard or a cancelled wait
    // included). Uses the Select All and Copy menu items, or Ctrl+A and Ctrl+C aimed at the
    // application when it has none, and only while the input still has the focus. Once anything
    // has been done, the user's selection range is put back on every way out; the clipboard
    // guard puts the user's clipboard back.
    QCoro::Task<std::optional<QString>> readInputViaClipboard(std::shared_ptr<WriteBackSession> session,
                                                              RequestContext context);

    // How the read waits (sleepFor; tests step it).
    void setSleeper(Sleeper sleeper) { m_sleeper = std::move(sleeper); }

    static constexpr int selectAllWaitMs = 55;
    static constexpr int copyPolls = 8;
    static constexpr int copyPollIntervalMs = 40;
    static constexpr quint32 selectAllKeyCode = 0; // A
    static constexpr quint32 copyKeyCode = 8;      // C

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputComposerController();

    QWidget* ensurePanel();
    void placePanel();
    void installKeyMonitor();
    void removeKeyMonitor();
    void outsideClick();
    void startCompose(const std::shared_ptr<ComposerModel>& model);
    void expandCapsule();

    static QCoro::Task<> readThenPresent(QPointer<InputComposerController> self,
                                         std::shared_ptr<WriteBackSession> session, QUuid token, CancelToken cancel);
    static QCoro::Task<> runInsert(QPointer<InputComposerController> self, std::shared_ptr<ComposerModel> model,
                                   std::shared_ptr<WriteBackSession> session, QString output);
    static QCoro::Task<> runBackTranslation(QPointer<InputComposerController> self,
                                            std::weak_ptr<ComposerModel> model, QString output,
                                            TargetLanguage outputLanguage, TargetLanguage detected,
                                            QUuid generation, CancelToken cancel);
    static QCoro::Task<> runInPlace(QPointer<InputComposerController> self, std::shared_ptr<WriteBackSession> session,
                                    QString text, CancelToken cancel);

    static QCoro::Task<std::optional<QString>> guardedRead(const std::shared_ptr<WriteBackSession>& session,
                                                           const Sleeper& sleeper, const CancelToken& token);
    static QCoro::Task<std::optional<QString>> readThroughClipboard(std::shared_ptr<WriteBackSession> session,
                                                                    OfficeClipboardBridge::Board board,
                                                                    OfficeClipboardBridge::OwnedChangeCount owned,
                                                                    Sleeper sleeper, CancelToken token);
    static QCoro::Task<std::optional<QString>> selectAndCopy(std::shared_ptr<WriteBackSession> session,
                                                             OfficeClipboardBridge::Board board,
                                                             OfficeClipboardBridge::OwnedChangeCount owned,
                                                             Sleeper sleeper, CancelToken token);

    Sleeper m_sleeper;
    std::shared_ptr<ComposerEngine> m_engine;
    QPointer<QWidget> m_panel;
    QPointer<ComposerCardView> m_view;
    std::optional<QUuid> m_statusToken;
    std::shared_ptr<ComposerModel> m_activeModel;
    std::shared_ptr<WriteBackSession> m_writeSession;
    TaskSlot m_composeTask;
    TaskSlot m_backTranslationTask;
    TaskSlot m_inPlaceTask;
    TaskSlot m_startTask;
    // Compose runs of the card's buttons, kept only so their frames live until they end.
    QList<std::shared_ptr<TaskSlot>> m_cardRuns;
    std::optional<QCoro::Task<>> m_insertTask;
    bool m_keyFilterInstalled = false;
    QMetaObject::Connection m_outsideClicks;
};
