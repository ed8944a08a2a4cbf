#pragma once

#include "App/AppState.h"
#include "Capture/CaptureKind.h"
#include "Translate/Engines/ProviderID.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/VeltoTheme.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class FirstFitLayout;
class QComboBox;
class QLineEdit;
class QMenu;
class QShortcut;
class QStackedWidget;
class QVBoxLayout;
class TargetMonitor;
class VeltoButton;
class VeltoSegmentedControl;

namespace TranslatePaneParts {
class StatusBanner;
class EmptyState;
class BusyState;
class PairList;
class SummaryView;
class ErrorState;
} // namespace TranslatePaneParts

// The workbench's Page results pane: what the last page run captured and produced (the page's
// blocks beside their translations, or its summary) under a banner that says what the run is
// doing, with the controls that start the page runs. It starts no work of its own: every action
// asks the run state to run, cancel or copy, or changes a preference; it keeps only the filter
// text, and follows the run state, the preferences and the target monitor as they change.
// Main thread only.
class TranslatePane : public QWidget {
    Q_OBJECT

public:
    // One block of the captured page: its position in the page, its text and its translation
    // (empty when there is none yet).
    struct Pair {
        int index = 0;
        QString source;
        QString translation;
        bool operator==(const Pair&) const = default;
    };

    enum class Tint { secondary, accent, green, orange };

    // What the banner shows for the run's phase.
    struct Status {
        QString icon;
        Tint tint = Tint::secondary;
        QString title;
        std::optional<QString> detail;
        bool operator==(const Status&) const = default;
    };

    // What the banner and the busy texts read of the captured page.
    struct PageFacts {
        QString appName;
        // The application's desktop id when it has one: names differ between the capture and the
        // monitor ("Chromium" and "Chromium Web Browser") where the application does not.
        QString appID;
        QString title;
        CaptureKind kind = CaptureKind::browserScript;
        int blockCount = 0;
    };

    // Everything the banner depends on, read from the run state, the preferences and the monitor.
    struct Inputs {
        AppState::Phase phase;
        std::optional<PageFacts> page;
        bool hasSummary = false;
        std::optional<double> lastDuration;
        ProviderID providerUsed = ProviderID::openAI;
        std::optional<QString> errorMessage;
        ProviderID providerID = ProviderID::openAI;
        QString targetLanguageCode;
        // The keys that run the page again, as people read them: the pane's own run shortcut.
        QString rerunKeys;
        QString monitorAppName;
        QString monitorAppID;
        QString monitorWindowTitle;
        // The front application as capture sees it; asked only while capturing.
        std::optional<QString> frontAppName;

        static Inputs of(AppState& state, const AppSettings& settings, const TargetMonitor& monitor);
    };

    // The run button's local shortcut: Ctrl+Alt+T opens a terminal on most desktops before any
    // window sees it.
    static constexpr const char* runShortcut = "Ctrl+Shift+T";
    // Above these lengths (user-perceived characters) a pair is drawn stacked.
    static constexpr int stackedSourceLength = 40;
    static constexpr int stackedTranslationLength = 60;
    // A window title longer than this is cut in the re-fetch hint.
    static constexpr int hintTitleLength = 40;
    static constexpr int filterMinimumWidth = 110;
    static constexpr int filterMaximumWidth = 180;

    // `clock` drives the elapsed time of the busy view.
    TranslatePane(AppState& state, AppSettings& settings, TargetMonitor& monitor, QWidget* parent = nullptr,
                  std::shared_ptr<UiClock> clock = UiClock::system());
    ~TranslatePane() override;

    // ---- What the pane shows, as functions of what it reads
    static Status status(const Inputs& inputs);
    static std::optional<QString> switchedHint(const Inputs& inputs);
    // The fixed engine names: "Apple", "DeepL", "LLM".
    static QString engineName(ProviderID provider);
    // The display name of the catalogue language with `code`, English when the code is not in it.
    static QString targetDisplayName(const QString& code);
    // The pairs the list shows: every block of the page with its translation, those whose source
    // or translation contains the filter (trimmed of spaces and tabs, any case) when it is set.
    static QList<Pair> filteredPairs(const std::optional<CapturedPage>& page, const QStringList& translations,
                                     const QString& filter);
    // Whether a pair is drawn as two stacked lines rather than one row.
    static bool isStacked(const Pair& pair);
    // Whether the error's "Open settings" goes to the permissions tab, and whether the error view
    // offers to restart the application.
    static bool opensPermissionsTab(const QString& message);
    static bool offersRelaunch(const QString& message);
    // Whether the message sends the user to the browser window that Veltora Pro opens itself.
    static bool offersOwnBrowserWindow(const QString& message);
    static VeltoTheme::DynamicColor tintColor(Tint tint);

    // ---- The pieces tests and the workbench look at
    QString filter() const { return m_filter; }
    Status currentStatus() const;
    std::optional<QString> currentSwitchedHint() const;
    TranslatePaneParts::StatusBanner* statusBanner() const { return m_banner; }
    VeltoSegmentedControl* readingModeControl() const { return m_readingMode; }
    VeltoButton* runButton() const { return m_runButton; }
    QShortcut* runShortcutObject() const { return m_shortcut; }
    VeltoButton* moreButton() const { return m_moreButton; }
    QMenu* moreMenu() const { return m_moreMenu; }
    VeltoButton* copyButton() const { return m_copyButton; }
    QMenu* copyMenu() const { return m_copyMenu; }
    FirstFitLayout* secondRow() const { return m_secondRow; }
    // The controls of the arrangement shown now.
    VeltoSegmentedControl* viewModeControl() const;
    QComboBox* capturePreferencePicker() const;
    QComboBox* targetLanguagePicker() const;
    QLineEdit* filterField() const;
    QWidget* notesFooter() const { return m_notes; }
    QStackedWidget* content() const { return m_content; }
    TranslatePaneParts::EmptyState* idleState() const { return m_idle; }
    TranslatePaneParts::EmptyState* noMatchesState() const { return m_noMatches; }
    TranslatePaneParts::BusyState* busyState() const { return m_busy; }
    TranslatePaneParts::PairList* pairList() const { return m_list; }
    TranslatePaneParts::SummaryView* summaryView() const { return m_summary; }
    TranslatePaneParts::ErrorState* errorState() const { return m_error; }

    // Chooses a target language as the picker does.
    void chooseTargetLanguage(const QString& code);
    // What the relaunch button does; by default the application restarts.
    void setRelauncher(std::function<void()> relaunch) { m_relaunch = std::move(relaunch); }

private:
    struct Controls {
        VeltoSegmentedControl* viewMode = nullptr;
        QComboBox* capture = nullptr;
        QComboBox* target = nullptr;
        QLineEdit* filter = nullptr;
    };

    QWidget* buildActionBar();
    Controls buildControls();
    const Controls& shownControls() const;
    void rebuildMoreMenu();
    void setFilter(const QString& text);

    void refreshBanner();
    void refreshReadingMode();
    void refreshViewMode();
    void refreshPickers();
    void refreshNotes();
    void refreshContent();
    void refreshPairs();

    AppState& m_state;
    AppSettings& m_settings;
    TargetMonitor& m_monitor;
    std::shared_ptr<UiClock> m_clock;
    std::function<void()> m_relaunch;
    QString m_filter;

    TranslatePaneParts::StatusBanner* m_banner = nullptr;
    VeltoSegmentedControl* m_readingMode = nullptr;
    VeltoButton* m_runButton = nullptr;
    QShortcut* m_shortcut = nullptr;
    VeltoButton* m_moreButton = nullptr;
    QMenu* m_moreMenu = nullptr;
    VeltoButton* m_copyButton = nullptr;
    QMenu* m_copyMenu = nullptr;
    FirstFitLayout* m_secondRow = nullptr;
    Controls m_wide;
    Controls m_narrow;
    QWidget* m_notesDivider = nullptr;
    QWidget* m_notes = nullptr;
    QVBoxLayout* m_notesColumn = nullptr;
    QStackedWidget* m_content = nullptr;
    TranslatePaneParts::EmptyState* m_idle = nullptr;
    TranslatePaneParts::EmptyState* m_noMatches = nullptr;
    TranslatePaneParts::BusyState* m_busy = nullptr;
    TranslatePaneParts::PairList* m_list = nullptr;
    TranslatePaneParts::SummaryView* m_summary = nullptr;
    TranslatePaneParts::ErrorState* m_error = nullptr;
    bool m_syncing = false;
};
