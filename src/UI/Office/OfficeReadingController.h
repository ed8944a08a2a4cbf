#pragma once

#include "Capture/Office/OfficeDocumentIdentity.h"
#include "Capture/Office/OfficePage.h"
#include "Capture/Selection/SelectionAction.h"
#include "Capture/Selection/SelectionSnapshot.h"
#include "Translate/TargetLanguage.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/Office/OfficeReadingPage.h"
#include "Util/Async/CancelToken.h"
#include "Util/RawValueEnum.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class SelectionCardModel;

namespace Platform {
struct InputEvent;
class InputMonitor;
} // namespace Platform

// The windows of Office reading as the controller drives them: the reading bar over the document,
// the page overlay and the hover tip. Implemented by the panels themselves; the controller never
// reaches a window otherwise, and without a presenter nothing is shown.
class OfficeReadingPanels {
public:
    virtual ~OfficeReadingPanels() = default;
    // Creates the bar on first use, places it over the document window (`windowFrame`, top-left
    // space) or, when `pinned`, keeps it where it is and only follows its content's height, and
    // brings it to the front without activating the program.
    virtual void showBar(const QRectF& windowFrame, bool pinned) = 0;
    virtual void orderOutBar() = 0;
    virtual void orderOutTip() = 0;
    virtual void orderOutOverlay() = 0;
    // Whether the bar holds the keyboard (the program is in front because the user clicked it).
    virtual bool barIsKeyWindow() const = 0;
    // Whether the bar exists, is visible and its frame holds `point` (y-up space).
    virtual bool barContains(const QPointF& point) const = 0;
    // Shows the page overlay over `viewport` (top-left space) drawing `blocks` by `layout`; sets
    // its frame and contents again when `redraw` or when it was hidden.
    virtual void showOverlay(const QRectF& viewport, const QList<OfficeReadBlock>& blocks, OfficePageLayout layout,
                             bool redraw) = 0;
    // Lets the hover tip follow the pointer at `point` (y-up space).
    virtual void updateTip(const QPointF& point) = 0;
};

// Office reading: while the user reads a document in an Office suite's window, the visible page
// is captured, recognised and translated ten blocks at a time, and shown over the page or as tips
// beside the pointer by the panels. Every 0.08 s it checks that the same document is still in
// front, notices moves, resizes, scrolling, clicks, typing and switches to other applications,
// and reads the page again once it has been quiet for 0.4 s. It also holds the result card of a
// selection made in the document, so the card can show inside the bar.
//
// Stale work is dropped by tokens compared again after every wait: `generation` for page runs,
// the page's ticket for results applied to it, the selection ticket for selection actions and
// the quick-action token for the status it opened. Main thread only.
class OfficeReadingController : public QObject {
    Q_OBJECT

public:
    class Mode : public RawValueEnum<Mode> {
    public:
        enum Value { original, hover, page };
        static constexpr const char* rawValues[] = {"original", "hover", "page"};

        constexpr Mode(Value value)
            : RawValueEnum(value)
        {
        }
        constexpr operator Value() const { return static_cast<Value>(index()); }

        // In the interface language.
        QString title() const;
    };

    enum class Phase { idle, reading, translating, ready, failed, waiting };
    Q_ENUM(Phase)

    // What reading asks of the selection toolbar and the result card; the defaults are the
    // application's shared ones.
    struct Surroundings {
        std::function<void()> hideSelectionToolbar;
        std::function<bool()> selectionToolbarVisible;
        // Closes the result card; one shown inside the bar is let go and the bar shown again.
        std::function<void()> hideResultCard;
        // Whether the card is shown inside the bar rather than in its own panel.
        std::function<bool()> resultCardEmbedded;
        std::function<bool()> resultCardPanelVisible;
        std::function<void(const SelectionSnapshot& snapshot, SelectionAction action, bool isHover)> performCardAction;
        std::function<void(const std::shared_ptr<SelectionCardModel>& card)> retryCard;
    };

    static constexpr qint64 tickIntervalMs = 80;
    // How long the page must stay unchanged before it is read again.
    static constexpr qint64 quietMs = 400;
    static constexpr int batchSize = 10;
    static constexpr int summaryCharacterLimit = 12000;
    // Between giving the document its window back and showing the bar again.
    static constexpr qint64 attachmentReturnDelayMs = 120;

    static OfficeReadingController& shared();
    explicit OfficeReadingController(QObject* parent = nullptr);
    ~OfficeReadingController() override;

    // Makes the quick actions start reading through the shared controller.
    static void installEntryPoints();

    void setPanels(std::shared_ptr<OfficeReadingPanels> panels) { m_panels = std::move(panels); }
    OfficeReadingPanels* panels() const { return m_panels.get(); }
    void setClock(std::shared_ptr<UiClock> clock);
    void setSurroundings(Surroundings surroundings);

    // ---- Published state ----
    // Whether a document is bound and followed (the capsule's "is running").
    virtual bool isReading() const { return m_isRunning; }
    Mode mode() const { return m_mode; }
    Phase phase() const { return m_phase; }
    QString status() const { return m_status; }
    QString documentTitle() const { return m_documentTitle; }
    // The language the page is translated into; the bar's picker writes it, then calls
    // changeLanguage().
    QString targetLanguageCode() const { return m_targetLanguageCode; }
    void setTargetLanguageCode(const QString& code);
    // Reads and translates by itself after each page change; off, the bar asks for a refresh.
    bool autoUpdate() const { return m_autoUpdate; }
    void setAutoUpdate(bool on);
    // A selection made inside the document while reading runs; null without one.
    virtual const SelectionSnapshot* selection() const { return m_selection ? &*m_selection : nullptr; }
    void setSelection(std::optional<SelectionSnapshot> selection);
    // The card model shown inside the bar, and the subscription that follows it.
    std::shared_ptr<SelectionCardModel> result() const { return m_result; }
    void setResult(std::shared_ptr<SelectionCardModel> result);
    void setResultObserver(QMetaObject::Connection observer);
    void clearResultObserver();
    QString selectionStatus() const { return m_selectionStatus; }
    void setSelectionStatus(const QString& status);
    bool selectionLoading() const { return m_selectionLoading; }
    void setSelectionLoading(bool loading);
    // A write back is in progress: the bar keeps out of the way while it is set.
    bool writing() const { return m_writing; }
    void setWriting(bool writing);

    // ---- Derived state ----
    bool busy() const { return m_phase == Phase::reading || m_phase == Phase::translating; }
    bool selectionActionBusy() const;
    // The document's application is in front, or this program is because the user is in the bar.
    bool foreground() const;
    // The user is busy with a selection, a result or a write back: the page is left alone.
    bool selectionActive() const;

    // ---- The rest of the state, for the panels, the checks and tests ----
    OfficeReadingPage& page() const { return *m_page; }
    const std::optional<OfficeDocumentIdentity>& document() const { return m_document; }
    QUuid generation() const { return m_generation; }
    QUuid selectionTicket() const { return m_selectionTicket; }
    bool dirty() const { return m_dirty; }
    bool barPinned() const { return m_barPinned; }
    // The user has dragged the bar: it stays where it was dropped until the window moves.
    void pinBar() { m_barPinned = true; }
    QString tipText() const { return m_tipText; }
    void setTipText(const QString& text) { m_tipText = text; }
    std::optional<QUuid> quickToken() const { return m_quickToken; }
    int captureCount() const { return m_captureCount; }
    int translationRequestCount() const { return m_translationRequestCount; }
    bool hasTimer() const { return m_timer != nullptr; }
    bool hasMonitor() const { return bool(m_monitorConnection); }

    // ---- Operations ----
    // Reads the front document in `mode`, or only switches the mode of the running reading when
    // that document is the one read.
    void start(Mode mode);
    // Ends reading: cancels its work, closes its panels and the card when it showed a result,
    // and forgets the document.
    virtual void stop();
    // Changes the mode and redraws the page from what is prepared; reads nothing again.
    void setMode(Mode mode);
    // Reads the page again now.
    void refresh();
    // Drops the bar's selection and result and goes back to reading the page.
    virtual void returnToPage();
    // Marks the page as changed: the running page work is dropped and the page read again once
    // it is quiet.
    virtual void invalidate();
    // Applies the bar's target language to the settings, to a result in the bar and to the page.
    void changeLanguage();
    // Hands the visible page's text to the result card for a summary.
    void summarizePage();
    // Reads the visible page again and translates it.
    void prepare();
    // One step of following the document; the timer runs it every 0.08 s.
    void tick();

    // Hide the panels around a screenshot for the result card's conversation, and bring them back.
    void beginAttachmentCapture();
    void endAttachmentCapture();

    // Shows the bar while reading runs, the document's application is in front and no write is in
    // progress; otherwise does nothing.
    virtual void showBar();
    // Whether the bar is on screen at `point` (y-up space of Platform::Screens).
    virtual bool contains(const QPointF& point) const;
    // Orders out the hover tip, the page overlay and the bar itself.
    virtual void orderOutPanels();
    // Orders out only the hover tip and the page overlay, leaving the bar.
    virtual void orderOutHoverPanels();

    // Shows the model inside the bar and answers true while reading runs, the snapshot's process
    // is the document's application and the document is still the one read; otherwise answers
    // false and changes nothing. The bar follows every change of the model, growing with it.
    virtual bool presentResult(std::shared_ptr<SelectionCardModel> model, const SelectionSnapshot& snapshot);
    // A selection made in a document of the Office suite joins the reading bar instead of the
    // floating toolbar, so one panel serves the page, the selection and its result. The bar binds
    // that document when it is not already reading it (nothing of the page is read while a
    // selection is held) and keeps the selection, unread, for its actions; a result shown for an
    // earlier selection is let go. Answers false and changes nothing for a selection made
    // outside the Office suite's documents and while a write back runs.
    virtual bool adoptSelection(const SelectionSnapshot& snapshot);
    static QString heldSelectionStatus();
    // Runs an action on the bar's own selection: reads it again inside the document when it is
    // still a candidate, then copies it or hands it to the result card. Nothing without a
    // selection, while a selection is being read or while the card loads or writes back.
    virtual void performSelection(SelectionAction action);

    // A controller of its own, left unbound, holding sample texts for rendering the bar.
    static std::unique_ptr<OfficeReadingController> preview(Phase phase, bool selection,
                                                            std::shared_ptr<SelectionCardModel> result);

    // ---- Texts, in the interface language ----
    static QString initialStatus();
    static QString readingStatus();
    static QString completedStatus();
    static QString noDocumentMessage();
    static QString noTextMessage();
    static QString readingSelectionStatus();
    static QString selectedStatus(const QString& text);
    static QString copiedStatus(const QString& text);

Q_SIGNALS:
    void isReadingChanged();
    void modeChanged();
    void phaseChanged();
    void statusChanged();
    void documentTitleChanged();
    void targetLanguageCodeChanged();
    void autoUpdateChanged();
    void selectionChanged();
    void resultChanged();
    void selectionStatusChanged();
    void selectionLoadingChanged();
    void writingChanged();

private Q_SLOTS:
    // One change of the result shown: the bar redraws and fits its height, once per turn.
    void resultModelChanged();

private:
    // The running page reading or translation.
    struct PageTask {
        CancelToken token;
        std::optional<QCoro::Task<>> task;
        QUuid generation;
        bool running = false;
    };

    void bind(const OfficeDocumentIdentity& identity);
    void enablePageReading();
    void translatePreparedPage();
    void syncPage(bool redraw);
    void installMonitor();
    void removeMonitor();
    void handleInput(const Platform::InputEvent& event);
    void dropSelection();
    void cancelPageTask();
    void cancelQuickAction();
    CancelToken beginPageTask();
    void endPageTask(const CancelToken& token);
    bool pageTaskRunning() const;
    // The target of a page translation: the bar's, else the settings', else English.
    TargetLanguage pageTarget() const;
    bool stillCurrent(const QUuid& generation, const CancelToken& token) const;
    void failRun(const QString& message);
    void finishQuickAction();
    void orderOutBar();
    void orderOutTip();
    void orderOutOverlay();
    // What the controller itself hides; the virtual forms above are for the result card.
    void hideHoverPanels();
    void hideAllPanels();

    void setRunning(bool running);
    void setPhase(Phase phase);
    void setStatus(const QString& status);
    void setDocumentTitle(const QString& title);

    static QCoro::Task<> runSelection(QPointer<OfficeReadingController> self, QUuid ticket, SelectionSnapshot snapshot,
                                      SelectionAction action, CancelToken token);
    static QCoro::Task<> readPage(QPointer<OfficeReadingController> self, OfficeDocumentIdentity identity,
                                  QUuid generation, CancelToken token);
    static QCoro::Task<> translatePage(QPointer<OfficeReadingController> self, QUuid id, CancelToken token);
    static QCoro::Task<> translatePreparedRun(QPointer<OfficeReadingController> self, QUuid generation,
                                              CancelToken token);

    // Published
    bool m_isRunning = false;
    Mode m_mode = Mode::hover;
    Phase m_phase = Phase::idle;
    QString m_status;
    QString m_documentTitle;
    QString m_targetLanguageCode;
    bool m_autoUpdate = true;
    std::optional<SelectionSnapshot> m_selection;
    std::shared_ptr<SelectionCardModel> m_result;
    QString m_selectionStatus;
    bool m_selectionLoading = false;
    // Stored
    CancelToken m_selectionTask;
    std::optional<QCoro::Task<>> m_selectionRun;
    // The subscriptions to every change of the result shown.
    QList<QMetaObject::Connection> m_resultObservers;
    bool m_resultRefreshPending = false;
    QUuid m_selectionTicket = QUuid::createUuid();
    QMetaObject::Connection m_resultObserver;
    OfficeReadingPage* m_page;
    std::optional<OfficeDocumentIdentity> m_document;
    QTimer* m_timer = nullptr;
    std::shared_ptr<Platform::InputMonitor> m_monitor;
    QMetaObject::Connection m_monitorConnection;
    PageTask m_task;
    QUuid m_generation = QUuid::createUuid();
    bool m_dirty = false;
    qint64 m_lastChangedMs = 0;
    QRectF m_lastFrame;
    bool m_wasForeground = false;
    bool m_writing = false;
    bool m_dragging = false;
    bool m_barPinned = false;
    QString m_tipText;
    std::optional<QUuid> m_quickToken;
    int m_captureCount = 0;
    int m_translationRequestCount = 0;

    std::shared_ptr<OfficeReadingPanels> m_panels;
    std::shared_ptr<UiClock> m_clock;
    Surroundings m_surroundings;
    // The window held for its images from bind to stop.
    std::optional<quint32> m_heldWindow;
};
