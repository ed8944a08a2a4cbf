#pragma once

#include "Translate/Engines/LLMCapabilityReport.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/VeltoSettings.h"
#include "UI/DesignSystem/VeltoTheme.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class AccountSessionStore;
class AppSettings;
class CapabilityBadge;
class EngineDrafts;
class FirstFitLayout;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class VeltoButton;
class VeltoInlineBanner;
class VeltoSegmentedControl;
class VeltoSwitch;
class VeltoText;

// The Translation Backend tab: the choice between the managed cloud and the user's own
// OpenAI-compatible endpoint, the cloud's routing preset, the endpoint's address, model and key
// with a live test of what the model can do, the translation style and the glossary.
//
// The text fields edit drafts (EngineDrafts) that reach the preferences after a pause in typing,
// on Return, when the tab leaves the screen and before a test; the other controls write at once.
// A test runs on after the tab is gone and still stores its report.
class BackendTab : public VeltoSettingsPage {
    Q_OBJECT

public:
    explicit BackendTab(AppSettings& settings, AccountSessionStore& account,
                        std::shared_ptr<UiClock> clock = UiClock::system(), QWidget* parent = nullptr);
    ~BackendTab() override;

    EngineDrafts& drafts() const { return *m_drafts; }
    // Whether the test button may be pressed (apart from a test running).
    bool llmTestAllowed() const;
    bool testing() const { return m_testing; }
    std::optional<QString> llmStatus() const { return m_llmStatus; }
    bool llmFailed() const { return m_llmFailed; }
    // Starts the capability test of the drafts.
    void testLLM();

    // The four badges of a report, or of none.
    static QList<CapabilityBadge*> capabilityBadges(const std::optional<LLMCapabilityReport>& report);

    VeltoSegmentedControl* engineModeControl() const { return m_engineMode; }
    VeltoText* engineModeSubtitle() const { return m_engineSubtitle; }
    // The managed cloud's section, or nullptr while the custom one is shown; and its parts.
    QWidget* cloudSection() const { return m_cloudSection; }
    VeltoSegmentedControl* tierControl() const { return m_tier; }
    VeltoText* accountLine() const { return m_accountLine; }
    VeltoInlineBanner* cloudBanner() const { return m_cloudBanner; }
    VeltoButton* switchToCustomButton() const { return m_byok; }
    // The custom endpoint's section, or nullptr while the cloud's is shown; and its parts.
    QWidget* customSection() const { return m_customSection; }
    QLineEdit* baseURLField() const { return m_baseURL; }
    // Shown under the address while it sends the key in the clear.
    VeltoText* clearKeyNote() const { return m_clearKeyNote; }
    QLineEdit* modelField() const { return m_model; }
    QLineEdit* keyField() const { return m_key; }
    VeltoButton* revealKeyButton() const { return m_reveal; }
    VeltoInlineBanner* keyFailureBanner() const { return m_keyBanner; }
    VeltoSwitch* thinkingSwitch() const { return m_thinking; }
    VeltoButton* testButton() const { return m_testButton; }
    VeltoText* testStatus() const { return m_status; }
    // The colour the status line is drawn in: the warning colour after a failed test.
    const VeltoTheme::DynamicColor& testStatusColor() const;
    VeltoText* cardStamp() const { return m_stamp; }
    VeltoText* cardNote() const { return m_cardNote; }
    // The badges of the arrangement shown now.
    QList<CapabilityBadge*> shownBadges() const;
    QComboBox* stylePicker() const { return m_style; }
    QPlainTextEdit* glossaryEditor() const { return m_glossary; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeEngineModeSection();
    void rebuildModeSection();
    QWidget* makeCloudSection();
    QWidget* makeCustomSection();
    QWidget* makeKeyRow();
    QWidget* makeTestRow();
    QWidget* makeCapabilityCard();
    void refreshCapabilityCard();
    void refreshTestControls();
    void refreshKeyFailure();
    void showDrafts();
    void finishTest(const QString& status, bool failed);
    static QCoro::Task<> runTest(QPointer<BackendTab> self, AppSettings* settings, QString baseURL, QString key,
                                 QString model);

    AppSettings& m_settings;
    AccountSessionStore& m_account;
    EngineDrafts* m_drafts;
    bool m_showAPIKey = false;
    bool m_testing = false;
    bool m_llmFailed = false;
    std::optional<QString> m_llmStatus;

    VeltoSegmentedControl* m_engineMode = nullptr;
    VeltoText* m_engineSubtitle = nullptr;
    QVBoxLayout* m_modeHost = nullptr;
    QWidget* m_modeSection = nullptr;
    QWidget* m_cloudSection = nullptr;
    VeltoSegmentedControl* m_tier = nullptr;
    VeltoText* m_accountLine = nullptr;
    VeltoInlineBanner* m_cloudBanner = nullptr;
    VeltoButton* m_byok = nullptr;
    QWidget* m_customSection = nullptr;
    QLineEdit* m_baseURL = nullptr;
    VeltoText* m_clearKeyNote = nullptr;
    QLineEdit* m_model = nullptr;
    QLineEdit* m_key = nullptr;
    VeltoButton* m_reveal = nullptr;
    QVBoxLayout* m_keyColumn = nullptr;
    VeltoInlineBanner* m_keyBanner = nullptr;
    VeltoSwitch* m_thinking = nullptr;
    VeltoButton* m_testButton = nullptr;
    VeltoText* m_status = nullptr;
    QVBoxLayout* m_cardLayout = nullptr;
    VeltoText* m_stamp = nullptr;
    FirstFitLayout* m_badges = nullptr;
    VeltoText* m_cardNote = nullptr;
    QComboBox* m_style = nullptr;
    QPlainTextEdit* m_glossary = nullptr;
};
