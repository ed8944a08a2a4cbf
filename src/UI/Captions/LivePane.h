#pragma once

#include "Translate/TargetLanguage.h"
#include "UI/Captions/LiveCaptionsController.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class CopyActionButton;
class FirstFitLayout;
class QAbstractButton;
class QComboBox;
class QVBoxLayout;
class VeltoButton;
class VeltoSegmentedControl;
class VeltoSwitch;
class VeltoSymbolLabel;
class VeltoText;

// The workbench page of live captions: start and stop, the audio source and the two languages,
// the caption bar's size and mouse behaviour and its reset, what went wrong and where to fix it,
// every line of the current record, and the meeting minutes with copy, Markdown export and the
// hand-off to the AI assistant. It keeps no caption state of its own: every control reads or
// writes the controller, and every published change of the controller redraws it.
class LivePane : public QWidget {
    Q_OBJECT

public:
    // The save dialog: calls `done` with the chosen path, or none when the user cancelled. It
    // may return before the user has chosen; tests install their own.
    using SaveChooser = std::function<void(QWidget* parent, const QString& suggestedName,
                                           std::function<void(std::optional<QString> path)> done)>;
    static void setSaveChooser(SaveChooser chooser);
    // Whether a settings page can be opened on this desktop; tests install their own.
    using SettingsAvailability = std::function<bool(Permissions::SettingsPane pane)>;
    static void setSettingsAvailability(SettingsAvailability availability);
    static bool canOpenSettings(Permissions::SettingsPane pane);

    // Registers the pane as the workbench's Live page and the caption window with the shared
    // controller.
    static void install();

    // The speech languages offered: the English label and the locale written.
    struct SpeechLocale {
        const char* label;
        const char* locale;
    };
    static const QList<SpeechLocale>& speechLocales();
    // The caption language offered when the voice and the captions share one: the user's target
    // language where it differs from the voice, else English, or Simplified Chinese for English.
    static QString suggestedTargetCode(const QString& sourceLocale, const QString& userTarget = QString());

    static constexpr const char* minutesFileName = "Veltora-Meeting-Minutes.md";
    // The exported file's text.
    static QString minutesFileText(const QString& summary);

    explicit LivePane(LiveCaptionsController& captions, QWidget* parent = nullptr);
    ~LivePane() override;

    LiveCaptionsController& captions() const { return m_captions; }
    std::optional<QString> exportError() const { return m_exportError; }

    // ---- Actions
    void exportMinutes();
    void resetPosition();
    void handOffToAssistant();
    // Every line's record text, a blank line between them.
    QString recordText() const;

    // ---- Views tests reach (those of the arrangement shown now)
    QWidget* page() const { return m_page; }
    VeltoButton* actionButton() const { return m_actionButton; }
    VeltoText* statusTitle() const { return m_statusTitle; }
    QString statusSymbol() const { return m_statusSymbol; }
    QWidget* spinner() const { return m_spinner; }
    QComboBox* audioPicker() const;
    QComboBox* sourceLocalePicker() const;
    QComboBox* targetPicker() const;
    VeltoSegmentedControl* fontSizeControl() const;
    VeltoSwitch* dragToggle() const;
    QAbstractButton* resetButton() const;
    VeltoSwitch* autoSummaryToggle() const { return m_autoSummary; }
    QWidget* sameLanguageBox() const { return m_sameLanguageBox; }
    QString sameLanguageMessage() const;
    VeltoButton* suggestedButton() const;
    QWidget* issueBox() const { return m_issueBox; }
    VeltoButton* issueSettingsButton() const { return m_issueSettingsButton; }
    QAbstractButton* errorDetailsButton() const { return m_errorDetailsButton; }
    QWidget* minutesCard() const { return m_minutesCard; }
    QWidget* recordEmptyText() const { return m_recordEmpty; }
    QList<QWidget*> lineRows() const { return m_lineRows; }
    QAbstractButton* clearButton() const;
    CopyActionButton* copyRecordButton() const;
    QList<FirstFitLayout*> responsiveGroups() const { return m_groups; }
    // The minutes card's parts (rebuilt as its state changes).
    QWidget* minutesCardContent() const { return m_minutesContent; }

Q_SIGNALS:
    // The minutes export finished, well or not (tests wait for it).
    void exportFinished();

private:
    void buildStatusCard(QVBoxLayout* column);
    void buildRecordCard(QVBoxLayout* column);
    void refresh();
    void refreshIssue();
    void refreshMinutes();
    void refreshLines();
    QWidget* buildMinutesContent();
    QWidget* minutesActions();
    template <typename T>
    T* shown(const QList<T*>& items, const FirstFitLayout* group) const;

    LiveCaptionsController& m_captions;
    std::optional<QString> m_exportError;

    QWidget* m_page = nullptr;
    QVBoxLayout* m_pageColumn = nullptr;
    VeltoButton* m_actionButton = nullptr;
    VeltoText* m_statusTitle = nullptr;
    QWidget* m_waveformIcon = nullptr;
    QWidget* m_issueIcon = nullptr;
    QString m_statusSymbol;
    QWidget* m_spinner = nullptr;
    FirstFitLayout* m_sourceRow = nullptr;
    FirstFitLayout* m_barRow = nullptr;
    FirstFitLayout* m_sameLanguageLayout = nullptr;
    FirstFitLayout* m_recordHeader = nullptr;
    QList<FirstFitLayout*> m_groups;
    QList<QComboBox*> m_audioPickers;
    QList<QComboBox*> m_localePickers;
    QList<QComboBox*> m_targetPickers;
    QList<VeltoSegmentedControl*> m_fontControls;
    QList<VeltoSwitch*> m_dragToggles;
    QList<QAbstractButton*> m_resetButtons;
    VeltoSwitch* m_autoSummary = nullptr;
    QWidget* m_sameLanguageBox = nullptr;
    QList<VeltoText*> m_sameLanguageTexts;
    QList<VeltoButton*> m_suggestedButtons;
    QWidget* m_issueBox = nullptr;
    QVBoxLayout* m_issueColumn = nullptr;
    VeltoButton* m_issueSettingsButton = nullptr;
    QAbstractButton* m_errorDetailsButton = nullptr;
    std::optional<LiveCaptionsIssue> m_shownIssue;
    bool m_issueShown = false;
    QWidget* m_minutesCard = nullptr;
    QVBoxLayout* m_minutesColumn = nullptr;
    QWidget* m_minutesContent = nullptr;
    QString m_minutesSignature;
    QWidget* m_minutesText = nullptr;
    QList<QAbstractButton*> m_clearButtons;
    QList<CopyActionButton*> m_copyButtons;
    QWidget* m_recordEmpty = nullptr;
    QVBoxLayout* m_recordColumn = nullptr;
    class LineRow;
    // The rows of the lines shown, by the line's identity; m_lineRows has them in the record's order.
    QHash<QUuid, LineRow*> m_rowsById;
    QList<QWidget*> m_lineRows;
};
