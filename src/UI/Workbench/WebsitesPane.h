#pragma once

#include "Capture/Web/InjectStyle.h"
#include "Capture/Web/SiteRule.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppSettings;
class QAbstractButton;
class FirstFitLayout;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class TargetMonitor;
class VeltoButton;
class VeltoSegmentedControl;
class VeltoSwitch;
class VeltoText;

// The workbench's page for translating web pages in place: the three page actions on the front
// browser, the display style and reading language they use, a sample that shows every style, and
// the per-site rules that make the page watcher translate sites by itself.
//
// The rules live in the site rule store, which the page watcher and the settings also write.
// The pane shows the stored list, reads it again whenever another writer changes it, and makes
// each of its own changes to the list as stored at that moment, so nobody's rule is lost.
// Showing the pane writes nothing. Main thread only.
class WebsitesPane : public QWidget {
    Q_OBJECT

public:
    WebsitesPane(AppSettings& settings, TargetMonitor& target, QWidget* parent = nullptr);

    // The widths of the fixed-size pickers.
    static constexpr int languagePickerWidth = 210;
    static constexpr int rulePickerWidth = 130;
    // How far the sample's translation is blurred until the pointer is over it.
    static constexpr double previewBlurRadius = 5;
    static constexpr int statusMaximumLines = 2;
    // The example at the end of the add field's placeholder.
    static inline const QString exampleDomain = QStringLiteral("example.com");

    // The labels of the display styles: in the mode control, and in the sample's and the rules'
    // pickers (which name `blur` differently).
    static QString modeControlTitle(InjectStyle style);
    static QString pickerTitle(InjectStyle style);

    // ---- For tests and the renders
    QList<SiteRule> rules() const { return m_rules; }
    QLineEdit* domainField() const { return m_domainField; }
    VeltoButton* addButton() const { return m_addButton; }
    VeltoText* messageLine() const { return m_messageLine; }
    VeltoText* emptyStateLine() const { return m_emptyState; }
    VeltoText* countLine() const { return m_countLine; }
    VeltoText* statusLine() const { return m_statusLine; }
    VeltoButton* ownWindowButton() const { return m_ownWindowButton; }
    VeltoText* ownWindowNote() const { return m_ownWindowNote; }
    // The three page actions of the header's arrangement on display: restore, summarise, translate.
    QList<VeltoButton*> webActions() const;
    FirstFitLayout* webHeader() const { return m_webHeader; }
    FirstFitLayout* styleRow() const { return m_styleRow; }
    // The mode control of the style row's arrangement on display.
    VeltoSegmentedControl* modeControl() const;
    QComboBox* languagePicker() const;

    // The sample: its disclosure, picker, sentences and hover state.
    QAbstractButton* previewDisclosure() const { return m_previewToggle; }
    QWidget* previewContent() const { return m_previewContent; }
    VeltoSegmentedControl* previewPicker() const { return m_previewPicker; }
    VeltoText* previewSource() const { return m_previewSource; }
    VeltoText* previewTranslation() const { return m_previewTranslation; }
    double previewTranslationBlur() const;
    void setPreviewHovered(bool hovered);

    // One rule's row: its switch, mode picker, delete button and glossary field.
    struct RuleRow {
        QWidget* row = nullptr;
        VeltoSwitch* toggle = nullptr;
        QComboBox* mode = nullptr;
        VeltoButton* remove = nullptr;
        QLineEdit* glossary = nullptr;
    };
    QList<RuleRow> ruleRows() const { return m_rows; }

    // Validates the typed domain and adds its rule, or says why not.
    void add();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the front page in the browser window that runs page scripts; says so when it cannot.
    static QCoro::Task<> openOwnWindow(QPointer<WebsitesPane> self);

    QWidget* buildWebCard();
    QWidget* buildPreviewCard();
    QWidget* buildRulesCard();
    QWidget* buildRuleRow(const SiteRule& rule, int occurrence);

    // The n-th rule of a domain in the stored list is what row n of that domain edits.
    void editRule(const QString& domain, int occurrence, const std::function<void(SiteRule&)>& edit);
    // Writes one change to the store, takes the stored list as the shown one and wakes the watcher.
    void change(const std::function<void(QList<SiteRule>&)>& edit);
    void showRules(const QList<SiteRule>& rules);
    void rebuildRows();
    void storeChanged(const QString& key);

    void refreshStatus();
    void refreshStyle();
    void refreshRulesChrome();
    void refreshPreview();
    void fitStatusLine();
    void setMessage(const QString& message);

    AppSettings& m_settings;
    TargetMonitor& m_target;

    QList<SiteRule> m_rules;
    InjectStyle m_previewStyle = InjectStyle::inline_;
    bool m_previewHovered = false;
    bool m_writing = false;

    FirstFitLayout* m_webHeader = nullptr;
    QList<QList<VeltoButton*>> m_actionSets;
    VeltoText* m_statusLine = nullptr;
    VeltoButton* m_ownWindowButton = nullptr;
    VeltoText* m_ownWindowNote = nullptr;
    QString m_statusText;
    FirstFitLayout* m_styleRow = nullptr;
    QList<VeltoSegmentedControl*> m_modeControls;
    QList<QComboBox*> m_languagePickers;

    QAbstractButton* m_previewToggle = nullptr;
    QWidget* m_previewContent = nullptr;
    VeltoSegmentedControl* m_previewPicker = nullptr;
    VeltoText* m_previewSource = nullptr;
    VeltoText* m_previewTranslation = nullptr;

    VeltoText* m_countLine = nullptr;
    QLineEdit* m_domainField = nullptr;
    VeltoButton* m_addButton = nullptr;
    VeltoText* m_messageLine = nullptr;
    VeltoText* m_emptyState = nullptr;
    QWidget* m_rowsBox = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<RuleRow> m_rows;
};
