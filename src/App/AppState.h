#pragma once

#include "App/QuickActionStatus.h"
#include "App/RunMode.h"
#include "Capture/CapturedPage.h"
#include "Capture/Documents/OfficeRewriter.h"
#include "Translate/Engines/ProviderID.h"
#include "Translate/TargetLanguage.h"
#include "Util/Async/CancelToken.h"
#include "Util/Async/RequestContext.h"
#include "Util/RawValueEnum.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <exception>
#include <memory>
#include <optional>

class AppSettings;
class RunHandle;
class SelectionCardModel;
class PageWorkflows;
class DocumentWorkflows;
class CapsulePresenter;
class WorkbenchPresenter;
class ContextResultPresenter;
class SummaryCardPresenter;
class FrontAppSource;

// The features a run reaches beyond the run state: the workflows that capture, translate and
// show, and the windows that present a run's outcome. Each is installed once at start-up by the
// feature that implements it (see RunSeams.h); a run whose workflow is missing fails with a
// clear message, and a missing presenter is skipped.
struct RunSeams {
    std::shared_ptr<PageWorkflows> pages;
    std::shared_ptr<DocumentWorkflows> documents;
    std::shared_ptr<CapsulePresenter> capsule;
    std::shared_ptr<WorkbenchPresenter> workbench;
    std::shared_ptr<ContextResultPresenter> contextResult;
    std::shared_ptr<SummaryCardPresenter> summaryCard;
    std::shared_ptr<FrontAppSource> frontApp;
};

// The state of the current run (the action that captures something, translates or summarises it
// and shows the result) and the workbench's navigation state, and the dispatcher that runs every
// such action. One instance for the process, AppState::shared(); main thread only.
//
// Every write of a published field emits its own signal and changed(), also when the value does
// not change. Workflows write a run's results only through the RunHandle they are given, so a run
// that has been cancelled or replaced cannot overwrite the current one.
class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY progressFractionChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY progressLabelChanged)
    Q_PROPERTY(QStringList translations READ translations NOTIFY translationsChanged)
    Q_PROPERTY(QStringList notes READ notes NOTIFY notesChanged)
    Q_PROPERTY(bool capsuleExpanded READ capsuleExpanded WRITE setCapsuleExpanded NOTIFY capsuleExpandedChanged)
    Q_PROPERTY(bool showOnboarding READ showOnboarding WRITE setShowOnboarding NOTIFY showOnboardingChanged)
    Q_PROPERTY(bool showAccountSignIn READ showAccountSignIn WRITE setShowAccountSignIn NOTIFY showAccountSignInChanged)
    Q_PROPERTY(QString capsuleStatusText READ capsuleStatusText NOTIFY changed)

public:
    // Where the current or last run stands. `translating` carries a fraction; two phases are
    // equal when their cases are, and for `translating` their fractions too.
    class Phase {
    public:
        enum Case { idle, capturing, translating, ready, failed };

        constexpr Phase(Case kind = idle, double fraction = 0)
            : m_kind(kind)
            , m_fraction(kind == translating ? fraction : 0)
        {
        }
        constexpr Case kind() const { return m_kind; }
        // The fraction of a `translating` phase; 0 for the others.
        constexpr double fraction() const { return m_fraction; }
        constexpr bool operator==(const Phase& other) const
        {
            return m_kind == other.m_kind && (m_kind != translating || m_fraction == other.m_fraction);
        }

    private:
        Case m_kind;
        double m_fraction;
    };

    // The panes of the workbench window.
    class MainPane : public RawValueEnum<MainPane> {
    public:
        enum Value { home, editor, screen, translate, websites, documents, live, ai, settings };
        static constexpr const char* rawValues[] = {"home",      "editor",   "screen", "translate", "websites",
                                                    "documents", "live",     "ai",     "settings"};
        constexpr MainPane(Value value)
            : RawValueEnum(value)
        {
        }
        constexpr operator Value() const { return static_cast<Value>(index()); }
        QString title() const;
    };

    // The tabs of the settings pane.
    class SettingsTab : public RawValueEnum<SettingsTab> {
    public:
        enum Value { account, general, backend, capture, hotkeys, permissions };
        static constexpr const char* rawValues[] = {"account", "general", "backend", "capture", "hotkeys", "permissions"};
        constexpr SettingsTab(Value value)
            : RawValueEnum(value)
        {
        }
        constexpr operator Value() const { return static_cast<Value>(index()); }
        QString title() const;
    };

    // Whether the Translate pane and the smart run translate or summarise.
    class ReadingMode : public RawValueEnum<ReadingMode> {
    public:
        enum Value { translate, summarize };
        static constexpr const char* rawValues[] = {"translate", "summarize"};
        constexpr ReadingMode(Value value)
            : RawValueEnum(value)
        {
        }
        constexpr operator Value() const { return static_cast<Value>(index()); }
        QString title() const;
    };

    // How the Translate pane shows source and translation.
    class ViewMode : public RawValueEnum<ViewMode> {
    public:
        enum Value { bilingual, translationOnly, sourceOnly };
        static constexpr const char* rawValues[] = {"bilingual", "translationOnly", "sourceOnly"};
        constexpr ViewMode(Value value)
            : RawValueEnum(value)
        {
        }
        constexpr operator Value() const { return static_cast<Value>(index()); }
        QString title() const;
    };

    // The last in-place replacement of an Office document, which the rollback puts back.
    struct InPlaceRecord {
        QString path;
        QString ext;
        QStringList sources; // the texts that were replaced, in document order
        OfficeWrittenRecord written; // what the replaced document's members hold, so the rollback
                                     // writes back only onto exactly that document
        QString copy;      // the private copy of the document as it was before the replacement
        QByteArray digest; // SHA-256 of the document as the replacement left it
        bool operator==(const InPlaceRecord&) const = default;
    };

    // The user-defaults key of the capsule's expansion, which survives restarts.
    static inline const QString capsuleExpandedKey = QStringLiteral("qx.capsuleExpanded");

    // The application's instance, created on first use.
    static AppState& shared();
    // A run state reporting to `status`; reads the capsule's expansion from the standard user
    // defaults once. The application uses shared(); checks and tests build their own.
    explicit AppState(QuickActionStatus& status, QObject* parent = nullptr);
    ~AppState() override;
    // Takes up the in-place record a previous session saved (its private copy still there) and
    // removes copies no record names any more. The application's instance does this at creation.
    void restoreLastInPlace();

    // ---- Published fields
    Phase phase() const { return m_phase; }
    const std::optional<CapturedPage>& page() const { return m_page; }
    QStringList translations() const { return m_translations; }
    std::optional<TargetLanguage> sourceDetected() const { return m_sourceDetected; }
    ProviderID providerUsed() const { return m_providerUsed; }
    QStringList notes() const { return m_notes; }
    std::optional<QString> contextError() const { return m_contextError; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    std::optional<QString> injectedOnURL() const { return m_injectedOnURL; }
    std::optional<double> lastDuration() const { return m_lastDuration; }
    bool busy() const { return m_busy; }
    double progressFraction() const { return m_progressFraction; }
    QString progressLabel() const { return m_progressLabel; }
    std::optional<QDateTime> runStartedAt() const { return m_runStartedAt; }
    MainPane mainPane() const { return m_mainPane; }
    SettingsTab settingsTab() const { return m_settingsTab; }
    ReadingMode readingMode() const { return m_readingMode; }
    bool capsuleExpanded() const { return m_capsuleExpanded; }
    bool showOnboarding() const { return m_showOnboarding; }
    bool showAccountSignIn() const { return m_showAccountSignIn; }
    std::optional<QString> summary() const { return m_summary; }
    std::shared_ptr<SelectionCardModel> summaryConversation() const { return m_summaryConversation; }
    ViewMode viewMode() const { return m_viewMode; }

    // Fields the workbench and the workflows share.
    bool userClosedWindowDuringRun() const { return m_userClosedWindowDuringRun; }
    bool windowOpenedByCurrentRun() const { return m_windowOpenedByCurrentRun; }
    // Whether the current run is presented in the capsule.
    bool presentsInCapsule() const { return m_presentsInCapsule; }

    // The preferences store the workflows read.
    AppSettings& settings() const;

    // ---- Writes by the views and controllers that own these fields
    void setContextError(const std::optional<QString>& message);
    void setMainPane(MainPane pane);
    void setSettingsTab(SettingsTab tab);
    void setReadingMode(ReadingMode mode);
    // Also stored under capsuleExpandedKey, on every write.
    void setCapsuleExpanded(bool expanded);
    void setShowOnboarding(bool show);
    void setShowAccountSignIn(bool show);
    void setViewMode(ViewMode mode);
    // The workbench window closed while a run it had opened was busy.
    void setUserClosedWindowDuringRun(bool closed);

    // ---- The dispatcher
    // Ends the run in progress and starts `mode` as the new current run; returns once its task
    // has been created (the workflow starts on the next turn of the event loop).
    void run(RunMode mode, bool inCapsule);
    // Ends the current run at the user's request. A finished result stays.
    void cancel();

    // ---- Result shaping and publishing
    // A copy of `page` cut to `maxChars` user-perceived characters: blocks are kept in order while
    // they fit, the first that does not fit ends the walk, and the blocks dropped are added to
    // truncatedTotal. maxChars of 0 or less means no budget.
    static CapturedPage applyCharacterBudget(const CapturedPage& page, qint64 maxChars);
    // The notes shown with a captured page: its warning, what the limits left out, and whether
    // only the rendered part was read.
    static QStringList buildNotes(const CapturedPage& page);
    // The capsule's one-line status.
    QString capsuleStatusText() const;

    // The Translate pane's copy actions, as plain text on the clipboard.
    void copyTranslation() const;
    void copySource() const;
    void copyBilingual() const;

    // The features a run reaches; installed at start-up, replaced by tests.
    RunSeams& seams() { return m_seams; }

Q_SIGNALS:
    // After every write of any published field.
    void changed();

    void phaseChanged();
    void pageChanged();
    void translationsChanged();
    void sourceDetectedChanged();
    void providerUsedChanged();
    void notesChanged();
    void contextErrorChanged();
    void errorMessageChanged();
    void injectedOnURLChanged();
    void lastDurationChanged();
    void busyChanged();
    void progressFractionChanged();
    void progressLabelChanged();
    void runStartedAtChanged();
    void mainPaneChanged();
    void settingsTabChanged();
    void readingModeChanged();
    void capsuleExpandedChanged();
    void showOnboardingChanged();
    void showAccountSignInChanged();
    void summaryChanged();
    void summaryConversationChanged();
    void viewModeChanged();

private:
    friend class RunHandle;

    // The task of the current run and the token that cancels it.
    struct CurrentRun {
        CancelToken token;
        QCoro::Task<> task;
    };

    static QCoro::Task<> runTask(QPointer<AppState> self, RunMode mode, QUuid runID, bool inCapsule,
                                 CancelToken token);
    static QCoro::Task<> runWorkflow(RunSeams seams, RunMode mode, RunHandle run, RequestContext context);
    void endCancelledRun(RunMode mode);
    void endFailedRun(const std::exception_ptr& error, bool inCapsule);

    // Run bookkeeping, reached by workflows through RunHandle.
    void begin(const QUuid& runID);
    // Moves the progress bar for reports of the run `runID`, and only while it is current.
    ProgressSink progressReceiver(const QUuid& runID);
    void finish();
    void fail(const std::exception_ptr& error);
    void publishCapsuleResult(RunMode mode);
    void showResult(RunMode mode, const QString& title, const QString& text);
    void foldCapsule();

    void setPhase(Phase phase);
    void setPage(const std::optional<CapturedPage>& page);
    void setTranslations(const QStringList& translations);
    void setSourceDetected(const std::optional<TargetLanguage>& language);
    void setProviderUsed(ProviderID provider);
    void setNotes(const QStringList& notes);
    void setErrorMessage(const std::optional<QString>& message);
    void setInjectedOnURL(const std::optional<QString>& url);
    void setLastDuration(const std::optional<double>& seconds);
    void setBusy(bool busy);
    void setProgressFraction(double fraction);
    void setProgressLabel(const QString& label);
    void setRunStartedAt(const std::optional<QDateTime>& time);
    void setSummary(const std::optional<QString>& summary);
    void setSummaryConversation(const std::shared_ptr<SelectionCardModel>& conversation);

    QuickActionStatus& m_status;
    RunSeams m_seams;

    Phase m_phase;
    std::optional<CapturedPage> m_page;
    QStringList m_translations;
    std::optional<TargetLanguage> m_sourceDetected;
    ProviderID m_providerUsed = ProviderID::openAI;
    QStringList m_notes;
    std::optional<QString> m_contextError;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_injectedOnURL;
    std::optional<double> m_lastDuration;
    bool m_busy = false;
    double m_progressFraction = 0;
    QString m_progressLabel;
    std::optional<QDateTime> m_runStartedAt;
    bool m_userClosedWindowDuringRun = false;
    bool m_windowOpenedByCurrentRun = false;
    MainPane m_mainPane = MainPane::home;
    SettingsTab m_settingsTab = SettingsTab::general;
    ReadingMode m_readingMode = ReadingMode::translate;
    bool m_capsuleExpanded = false;
    bool m_showOnboarding = false;
    bool m_showAccountSignIn = false;
    std::optional<QString> m_summary;
    std::shared_ptr<SelectionCardModel> m_summaryConversation;
    std::optional<InPlaceRecord> m_lastInPlace;
    ViewMode m_viewMode = ViewMode::bilingual;
    std::unique_ptr<CurrentRun> m_currentTask;
    bool m_presentsInCapsule = false;
    bool m_reopenedWebToolbar = false;
    bool m_webToolbarPresented = false;
    std::optional<QUuid> m_capsuleToken;
    QUuid m_runID;
};
