#pragma once

#include <QWidget>

class AppSettings;
class AppState;
class CopyActionButton;
class FirstFitLayout;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QShortcut;
class QStackedWidget;
class TextWorkspaceModel;
class VeltoButton;
class VeltoCard;
class VeltoSegmentedControl;
class VeltoText;
class WorkspaceHeading;

// The workbench's Text pane: a source card and a result card over the shared text workspace,
// with the mode, tone, automatic-translation and target controls above them, the status and the
// main button below, the last error with a way into the settings, and the global shortcuts'
// hints. Everything it shows lives in the model and the preferences; the view keeps nothing.
class TextWorkspacePane : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardBodyHeight = 220;

    TextWorkspacePane(TextWorkspaceModel& model, AppState& state, AppSettings& settings, QWidget* parent = nullptr);
    ~TextWorkspacePane() override;

    // One arrangement's copy of the toolbar's controls.
    struct Toolbar {
        QWidget* arrangement = nullptr;
        VeltoSegmentedControl* mode = nullptr;
        QWidget* toneGroup = nullptr; // the "Tone" label and its menu
        QComboBox* tone = nullptr;
        QCheckBox* automatic = nullptr;
        VeltoButton* swap = nullptr;
        QComboBox* target = nullptr;
    };
    // One arrangement's copy of the error card's content.
    struct ErrorArrangement {
        QWidget* arrangement = nullptr;
        QLabel* text = nullptr;
        VeltoButton* openSettings = nullptr;
    };

    // The pieces tests look at.
    WorkspaceHeading* heading() const { return m_heading; }
    FirstFitLayout* toolbarLayout() const { return m_toolbarLayout; }
    const Toolbar& wideToolbar() const { return m_wide; }
    const Toolbar& narrowToolbar() const { return m_narrow; }
    // The arrangement shown now.
    const Toolbar& toolbar() const;
    VeltoText* sourceTitle() const { return m_sourceTitle; }
    VeltoText* outputTitle() const { return m_outputTitle; }
    VeltoButton* exampleButton() const { return m_exampleButton; }
    QPlainTextEdit* editor() const { return m_editor; }
    VeltoText* placeholder() const { return m_placeholder; }
    VeltoText* countLabel() const { return m_count; }
    VeltoButton* clearButton() const { return m_clear; }
    QWidget* busyView() const { return m_busyView; }
    QLabel* outputText() const { return m_outputText; }
    CopyActionButton* copyButton() const { return m_copy; }
    VeltoButton* reuseButton() const { return m_reuse; }
    VeltoText* statusLabel() const { return m_status; }
    VeltoButton* cancelButton() const { return m_cancel; }
    VeltoButton* mainButton() const { return m_mainButton; }
    VeltoCard* errorCard() const { return m_errorCard; }
    FirstFitLayout* errorLayout() const { return m_errorLayout; }
    const ErrorArrangement& wideError() const { return m_wideError; }
    const ErrorArrangement& narrowError() const { return m_narrowError; }
    VeltoText* panelHint() const { return m_panelHint; }
    VeltoText* inputHint() const { return m_inputHint; }
    QShortcut* startShortcut() const { return m_shortcut; }

    // The text of the hint about the input box, naming the shortcut as it ships.
    static QString inputHintText();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Toolbar buildToolbar(bool wide);
    ErrorArrangement buildErrorArrangement(bool wide);
    QWidget* buildSourceCard();
    QWidget* buildOutputCard();
    QWidget* buildActionRow();
    QWidget* buildHints();

    void sourceEdited();
    void openSettings();
    void startFromShortcut();
    void refresh();
    void refreshPickers();
    void refreshHints();
    void applyColors();
    void layoutPlaceholder();

    TextWorkspaceModel& m_model;
    AppState& m_state;
    AppSettings& m_settings;

    WorkspaceHeading* m_heading = nullptr;
    FirstFitLayout* m_toolbarLayout = nullptr;
    Toolbar m_wide;
    Toolbar m_narrow;

    VeltoText* m_sourceTitle = nullptr;
    VeltoButton* m_exampleButton = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QWidget* m_sourceBody = nullptr;
    VeltoText* m_placeholder = nullptr;
    VeltoText* m_count = nullptr;
    VeltoButton* m_clear = nullptr;

    VeltoText* m_outputTitle = nullptr;
    QStackedWidget* m_outputStack = nullptr;
    QWidget* m_busyView = nullptr;
    QLabel* m_outputText = nullptr;
    CopyActionButton* m_copy = nullptr;
    VeltoButton* m_reuse = nullptr;

    VeltoText* m_status = nullptr;
    VeltoButton* m_cancel = nullptr;
    VeltoButton* m_mainButton = nullptr;
    QShortcut* m_shortcut = nullptr;

    VeltoCard* m_errorCard = nullptr;
    FirstFitLayout* m_errorLayout = nullptr;
    ErrorArrangement m_wideError;
    ErrorArrangement m_narrowError;

    VeltoText* m_panelHint = nullptr;
    VeltoText* m_inputHint = nullptr;

    bool m_syncingEditor = false;
};
