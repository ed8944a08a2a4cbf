#pragma once

#include "UI/DesignSystem/VeltoSettings.h"

#include <QString>

class AppSettings;
class CustomSelectionActionsEditor;
class LaunchAtLoginToggle;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QSlider;
class VeltoButton;
class VeltoSegmentedControl;
class VeltoSettingsRow;
class VeltoSwitch;
class VeltoText;
struct TargetLanguage;

// The everyday preferences on one page: the interface language (a change restarts the
// application), the default languages, the translation cache, the selection toolbar, the
// floating capsule and panels, the quick triggers, the custom selection actions, the style of
// in-page translations and starting at login. Every control writes its preference at once and
// follows it when something else changes it.
class GeneralTab : public VeltoSettingsPage {
    Q_OBJECT

public:
    explicit GeneralTab(AppSettings& settings, QWidget* parent = nullptr);

    // A catalogue language as the target picker shows it: its name in the interface language,
    // then two spaces and its own name when that differs.
    static QString targetLanguageLabel(const TargetLanguage& language);
    // The panel opacity in whole percent, the fraction dropped: 0.856 gives "85%".
    static QString opacityText(double opacity);

    QComboBox* interfaceLanguagePicker() const { return m_interfaceLanguage; }
    QComboBox* targetLanguagePicker() const { return m_target; }
    QComboBox* summaryLanguagePicker() const { return m_summary; }
    QComboBox* sourceLanguagePicker() const { return m_source; }
    QComboBox* writingLanguagePicker() const { return m_writing; }
    VeltoButton* clearCacheButton() const { return m_clearCache; }
    VeltoSwitch* capsuleSwitch() const { return m_capsule; }
    VeltoSegmentedControl* capsuleStyleControl() const { return m_style; }
    VeltoSegmentedControl* dockEdgeControl() const { return m_edge; }
    QSlider* opacitySlider() const { return m_opacity; }
    VeltoText* opacityReadout() const { return m_opacityReadout; }
    VeltoSettingsRow* inputInPlaceRow() const { return m_inPlaceRow; }
    QButtonGroup* injectionStyleGroup() const { return m_injectStyle; }
    CustomSelectionActionsEditor* actionsEditor() const { return m_actions; }
    LaunchAtLoginToggle* launchAtLogin() const { return m_launchAtLogin; }

    // Slider positions per unit of opacity: fine enough that any stored value shows.
    static constexpr int sliderScale = 1000;

private:
    void addLanguageSections();
    void addWindowSection();
    void addQuickTriggerSection();
    void addInjectionSection();
    void interfaceLanguageChanged(const QString& code);
    void refreshCapsuleControls();
    void refreshOpacity();
    void refreshInPlaceSubtitle();

    AppSettings& m_settings;
    // The interface language the tab last saw: only a change from it restarts.
    QString m_shownInterfaceLanguage;
    QComboBox* m_interfaceLanguage = nullptr;
    QComboBox* m_target = nullptr;
    QComboBox* m_summary = nullptr;
    QComboBox* m_source = nullptr;
    QComboBox* m_writing = nullptr;
    VeltoButton* m_clearCache = nullptr;
    VeltoSwitch* m_capsule = nullptr;
    VeltoSegmentedControl* m_style = nullptr;
    VeltoSegmentedControl* m_edge = nullptr;
    QSlider* m_opacity = nullptr;
    VeltoText* m_opacityReadout = nullptr;
    VeltoSettingsRow* m_inPlaceRow = nullptr;
    QButtonGroup* m_injectStyle = nullptr;
    CustomSelectionActionsEditor* m_actions = nullptr;
    LaunchAtLoginToggle* m_launchAtLogin = nullptr;
};
