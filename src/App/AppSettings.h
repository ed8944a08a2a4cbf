#pragma once

#include "App/Account/CloudSpeedTier.h"
#include "App/Capsule/CapsuleDockEdge.h"
#include "App/Capsule/CapsuleStyle.h"
#include "App/Capsule/PetPersona.h"
#include "App/CustomSelectionAction.h"
#include "App/EngineMode.h"
#include "Capture/CapturePreference.h"
#include "Capture/Web/InjectStyle.h"
#include "Hotkey/HotkeySpec.h"
#include "Translate/Engines/LLMCapabilityReport.h"
#include "Translate/Engines/LLMStyle.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/Engines/ProviderID.h"
#include "Translate/TargetLanguage.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class KeyringStore;
class UserDefaults;

// The preferences of the process: one store, main thread only, created on first use.
//
// Every property lives in the standard user defaults under its own key ("velto." and "qx."
// keys), except the two API keys, which live only in the keychain. Each assignment, from code or
// from a settings view, writes the value at once and then notifies, also when the value is
// equal to the old one: observers (the hotkey registration, views) rely on hearing every write,
// and the stored copy always matches what is in memory. No setter clamps or normalises.
//
// The store rebuilds itself from the user defaults when created and on reloadFromDefaults().
// Each property has a load rule: most read the stored value and fall back to the initial value
// when it is missing or of another type (a stored enumeration that names no case falls back to
// its fixed case, never to an error), some keep their current value unless a value is stored,
// and providerID, fallbackToApple, localOnly and compareProviderIDs are fixed. Whatever a load
// assigns is written back, so after the first start the stored keys describe every setting.
//
// maxBlocks and maxChars load as stored, without bounds; every user treats a value of 0 or less
// as "no limit".
class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool inputInPlaceEnabled READ inputInPlaceEnabled WRITE setInputInPlaceEnabled NOTIFY inputInPlaceEnabledChanged)
    Q_PROPERTY(bool doubleCmdCTranslateEnabled READ doubleCmdCTranslateEnabled WRITE setDoubleCmdCTranslateEnabled NOTIFY doubleCmdCTranslateEnabledChanged)
    Q_PROPERTY(bool inputBackTranslationEnabled READ inputBackTranslationEnabled WRITE setInputBackTranslationEnabled NOTIFY inputBackTranslationEnabledChanged)
    Q_PROPERTY(bool autoDictionaryMode READ autoDictionaryMode WRITE setAutoDictionaryMode NOTIFY autoDictionaryModeChanged)
    Q_PROPERTY(bool multiEngineCompareEnabled READ multiEngineCompareEnabled WRITE setMultiEngineCompareEnabled NOTIFY multiEngineCompareEnabledChanged)
    Q_PROPERTY(QList<ProviderID> compareProviderIDs READ compareProviderIDs WRITE setCompareProviderIDs NOTIFY compareProviderIDsChanged)
    Q_PROPERTY(bool ocrSmartUnwrap READ ocrSmartUnwrap WRITE setOcrSmartUnwrap NOTIFY ocrSmartUnwrapChanged)
    Q_PROPERTY(QList<CustomSelectionAction> customSelectionActions READ customSelectionActions WRITE setCustomSelectionActions NOTIFY customSelectionActionsChanged)
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding WRITE setHasCompletedOnboarding NOTIFY hasCompletedOnboardingChanged)
    Q_PROPERTY(bool showSelectionToolbar READ showSelectionToolbar WRITE setShowSelectionToolbar NOTIFY showSelectionToolbarChanged)
    Q_PROPERTY(QString writingLanguageCode READ writingLanguageCode WRITE setWritingLanguageCode NOTIFY writingLanguageCodeChanged)
    Q_PROPERTY(QString interfaceLanguageCode READ interfaceLanguageCode WRITE setInterfaceLanguageCode NOTIFY interfaceLanguageCodeChanged)
    Q_PROPERTY(QString targetLanguageCode READ targetLanguageCode WRITE setTargetLanguageCode NOTIFY targetLanguageCodeChanged)
    Q_PROPERTY(QString sourceLanguageCode READ sourceLanguageCode WRITE setSourceLanguageCode NOTIFY sourceLanguageCodeChanged)
    Q_PROPERTY(QString summaryLanguageCode READ summaryLanguageCode WRITE setSummaryLanguageCode NOTIFY summaryLanguageCodeChanged)
    Q_PROPERTY(EngineMode engineMode READ engineMode WRITE setEngineMode NOTIFY engineModeChanged)
    Q_PROPERTY(CloudSpeedTier cloudTier READ cloudTier WRITE setCloudTier NOTIFY cloudTierChanged)
    Q_PROPERTY(ProviderID providerID READ providerID WRITE setProviderID NOTIFY providerIDChanged)
    Q_PROPERTY(bool fallbackToApple READ fallbackToApple WRITE setFallbackToApple NOTIFY fallbackToAppleChanged)
    Q_PROPERTY(bool localOnly READ localOnly WRITE setLocalOnly NOTIFY localOnlyChanged)
    Q_PROPERTY(QString deepLKey READ deepLKey WRITE setDeepLKey NOTIFY deepLKeyChanged)
    Q_PROPERTY(bool deepLUsesFreeTier READ deepLUsesFreeTier WRITE setDeepLUsesFreeTier NOTIFY deepLUsesFreeTierChanged)
    Q_PROPERTY(QString openAIBaseURL READ openAIBaseURL WRITE setOpenAIBaseURL NOTIFY openAIBaseURLChanged)
    Q_PROPERTY(QString openAIKey READ openAIKey WRITE setOpenAIKey NOTIFY openAIKeyChanged)
    Q_PROPERTY(QString openAIModel READ openAIModel WRITE setOpenAIModel NOTIFY openAIModelChanged)
    Q_PROPERTY(QString glossary READ glossary WRITE setGlossary NOTIFY glossaryChanged)
    Q_PROPERTY(LLMStyle llmStyle READ llmStyle WRITE setLlmStyle NOTIFY llmStyleChanged)
    Q_PROPERTY(bool llmDisableThinking READ llmDisableThinking WRITE setLlmDisableThinking NOTIFY llmDisableThinkingChanged)
    Q_PROPERTY(std::optional<LLMCapabilityReport> llmCapabilityReport READ llmCapabilityReport WRITE setLlmCapabilityReport NOTIFY llmCapabilityReportChanged)
    Q_PROPERTY(CapturePreference capturePreference READ capturePreference WRITE setCapturePreference NOTIFY capturePreferenceChanged)
    Q_PROPERTY(qint64 maxBlocks READ maxBlocks WRITE setMaxBlocks NOTIFY maxBlocksChanged)
    Q_PROPERTY(qint64 maxChars READ maxChars WRITE setMaxChars NOTIFY maxCharsChanged)
    Q_PROPERTY(InjectStyle injectStyle READ injectStyle WRITE setInjectStyle NOTIFY injectStyleChanged)
    Q_PROPERTY(bool showPanelAutomatically READ showPanelAutomatically WRITE setShowPanelAutomatically NOTIFY showPanelAutomaticallyChanged)
    Q_PROPERTY(bool showCapsule READ showCapsule WRITE setShowCapsule NOTIFY showCapsuleChanged)
    Q_PROPERTY(CapsuleStyle capsuleStyle READ capsuleStyle WRITE setCapsuleStyle NOTIFY capsuleStyleChanged)
    Q_PROPERTY(CapsuleDockEdge capsuleDockEdge READ capsuleDockEdge WRITE setCapsuleDockEdge NOTIFY capsuleDockEdgeChanged)
    Q_PROPERTY(bool petRoaming READ petRoaming WRITE setPetRoaming NOTIFY petRoamingChanged)
    Q_PROPERTY(bool petChatter READ petChatter WRITE setPetChatter NOTIFY petChatterChanged)
    Q_PROPERTY(bool petVoiceEnabled READ petVoiceEnabled WRITE setPetVoiceEnabled NOTIFY petVoiceEnabledChanged)
    Q_PROPERTY(PetPersona petPersona READ petPersona WRITE setPetPersona NOTIFY petPersonaChanged)
    Q_PROPERTY(double petChatterDelayMinutes READ petChatterDelayMinutes WRITE setPetChatterDelayMinutes NOTIFY petChatterDelayMinutesChanged)
    Q_PROPERTY(double panelOpacity READ panelOpacity WRITE setPanelOpacity NOTIFY panelOpacityChanged)
    Q_PROPERTY(HotkeySpec hotkeyPanel READ hotkeyPanel WRITE setHotkeyPanel NOTIFY hotkeyPanelChanged)
    Q_PROPERTY(HotkeySpec hotkeyRegion READ hotkeyRegion WRITE setHotkeyRegion NOTIFY hotkeyRegionChanged)
    Q_PROPERTY(HotkeySpec hotkeyRegionExtract READ hotkeyRegionExtract WRITE setHotkeyRegionExtract NOTIFY hotkeyRegionExtractChanged)
    Q_PROPERTY(HotkeySpec hotkeyInput READ hotkeyInput WRITE setHotkeyInput NOTIFY hotkeyInputChanged)
    Q_PROPERTY(HotkeySpec hotkeyInject READ hotkeyInject WRITE setHotkeyInject NOTIFY hotkeyInjectChanged)
    Q_PROPERTY(HotkeySpec hotkeyOCR READ hotkeyOCR WRITE setHotkeyOCR NOTIFY hotkeyOCRChanged)
    Q_PROPERTY(HotkeySpec hotkeySummarize READ hotkeySummarize WRITE setHotkeySummarize NOTIFY hotkeySummarizeChanged)
    Q_PROPERTY(HotkeySpec hotkeyClipboard READ hotkeyClipboard WRITE setHotkeyClipboard NOTIFY hotkeyClipboardChanged)
    Q_PROPERTY(HotkeySpec hotkeyInputInPlace READ hotkeyInputInPlace WRITE setHotkeyInputInPlace NOTIFY hotkeyInputInPlaceChanged)
    Q_PROPERTY(HotkeySpec hotkeyClipboardTranslation READ hotkeyClipboardTranslation WRITE setHotkeyClipboardTranslation NOTIFY hotkeyClipboardTranslationChanged)
    Q_PROPERTY(HotkeySpec hotkeyWorkbench READ hotkeyWorkbench WRITE setHotkeyWorkbench NOTIFY hotkeyWorkbenchChanged)
public:
    // The address of the public OpenAI API that a custom endpoint starts from. A stored base
    // address equal to it says nothing about the user's choice of engine.
    static inline const QString defaultOpenAIBaseURL = QStringLiteral("https://api.openai.com/v1");

    // Migrates the former product's preferences when this build runs as the sibling edition,
    // then creates and loads the store.
    static AppSettings& shared();
    // The shortcut a hotkey preference ships with, by its stored key ("qx.hotkeyRegion"); none
    // for other keys.
    static std::optional<HotkeySpec> factoryHotkey(const QString& key);
    // Forgets the shared instance, so the next shared() creates and loads it again (tests).
    static void resetForTesting();

    // Runs the load again on this instance, after another component wrote preference keys
    // straight into the user defaults.
    void reloadFromDefaults();
    // Assigns each hotkey its default, in the order of assignedHotkeys(); inputInPlaceEnabled is
    // left as it is.
    void resetHotkeysToDefault();
    // The eleven hotkeys in a fixed order (panel, region, region extract, input, inject, OCR,
    // summarize, clipboard, input in place, clipboard translation, workbench), registered or not.
    QList<HotkeySpec> assignedHotkeys() const;

    // The engine settings a request runs with, built now from the settings, the keychain and the
    // account store.
    ProviderConfig providerConfig() const;
    // None for "auto" (detect) and for a code the language catalogue does not hold.
    std::optional<TargetLanguage> sourceLanguage() const;
    // The target language code a load of `defaults` gives, without loading the rest: for a
    // process that needs only the target and must not reach the keychain for it.
    static QString storedTargetLanguageCode(const UserDefaults& defaults);
    // The stored capability report while it still describes the custom endpoint settings (base
    // address and model), whichever engine mode is in use; none otherwise.
    std::optional<LLMCapabilityReport> currentLLMCapabilityReport() const;

    // Moves API keys that sit in plain text in `defaults` into `keychain`, trimmed; an existing
    // non-empty keychain item is kept. The plain-text preference goes only once the keychain
    // holds a key: when the keychain cannot be read or written, both stay as they are.
    static void migratePlaintextCredentialsToKeychain(UserDefaults& defaults, const KeyringStore& keychain);
    // Under the sibling edition's bundle identifier, copies the former product's preferences
    // domain once into `defaults`, without replacing keys it already holds. Any other identifier
    // does nothing.
    static void migrateLegacyDefaultsIfNeeded(UserDefaults& defaults, const QString& bundleIdentifier);

    bool inputInPlaceEnabled() const { return m_inputInPlaceEnabled; }
    void setInputInPlaceEnabled(bool value);
    bool doubleCmdCTranslateEnabled() const { return m_doubleCmdCTranslateEnabled; }
    void setDoubleCmdCTranslateEnabled(bool value);
    bool inputBackTranslationEnabled() const { return m_inputBackTranslationEnabled; }
    void setInputBackTranslationEnabled(bool value);
    bool autoDictionaryMode() const { return m_autoDictionaryMode; }
    void setAutoDictionaryMode(bool value);
    bool multiEngineCompareEnabled() const { return m_multiEngineCompareEnabled; }
    void setMultiEngineCompareEnabled(bool value);
    QList<ProviderID> compareProviderIDs() const { return m_compareProviderIDs; }
    void setCompareProviderIDs(const QList<ProviderID>& value);
    bool ocrSmartUnwrap() const { return m_ocrSmartUnwrap; }
    void setOcrSmartUnwrap(bool value);
    QList<CustomSelectionAction> customSelectionActions() const { return m_customSelectionActions; }
    void setCustomSelectionActions(const QList<CustomSelectionAction>& value);
    bool hasCompletedOnboarding() const { return m_hasCompletedOnboarding; }
    void setHasCompletedOnboarding(bool value);
    bool showSelectionToolbar() const { return m_showSelectionToolbar; }
    void setShowSelectionToolbar(bool value);
    QString writingLanguageCode() const { return m_writingLanguageCode; }
    void setWritingLanguageCode(const QString& value);
    QString interfaceLanguageCode() const { return m_interfaceLanguageCode; }
    void setInterfaceLanguageCode(const QString& value);
    QString targetLanguageCode() const { return m_targetLanguageCode; }
    void setTargetLanguageCode(const QString& value);
    QString sourceLanguageCode() const { return m_sourceLanguageCode; }
    void setSourceLanguageCode(const QString& value);
    QString summaryLanguageCode() const { return m_summaryLanguageCode; }
    void setSummaryLanguageCode(const QString& value);
    EngineMode engineMode() const { return m_engineMode; }
    void setEngineMode(const EngineMode& value);
    CloudSpeedTier cloudTier() const { return m_cloudTier; }
    void setCloudTier(const CloudSpeedTier& value);
    ProviderID providerID() const { return m_providerID; }
    void setProviderID(const ProviderID& value);
    bool fallbackToApple() const { return m_fallbackToApple; }
    void setFallbackToApple(bool value);
    bool localOnly() const { return m_localOnly; }
    void setLocalOnly(bool value);
    QString deepLKey() const { return m_deepLKey; }
    void setDeepLKey(const QString& value);
    bool deepLUsesFreeTier() const { return m_deepLUsesFreeTier; }
    void setDeepLUsesFreeTier(bool value);
    QString openAIBaseURL() const { return m_openAIBaseURL; }
    void setOpenAIBaseURL(const QString& value);
    QString openAIKey() const { return m_openAIKey; }
    void setOpenAIKey(const QString& value);
    // As setOpenAIKey, for an editor that tells the user when the keyring refuses the key: on a
    // failed write the key in memory stays the one the keyring still holds, nothing is announced,
    // and the keyring's reason is returned. None on success.
    std::optional<QString> saveOpenAIKey(const QString& value);
    QString openAIModel() const { return m_openAIModel; }
    void setOpenAIModel(const QString& value);
    QString glossary() const { return m_glossary; }
    void setGlossary(const QString& value);
    LLMStyle llmStyle() const { return m_llmStyle; }
    void setLlmStyle(const LLMStyle& value);
    bool llmDisableThinking() const { return m_llmDisableThinking; }
    void setLlmDisableThinking(bool value);
    std::optional<LLMCapabilityReport> llmCapabilityReport() const { return m_llmCapabilityReport; }
    void setLlmCapabilityReport(const std::optional<LLMCapabilityReport>& value);
    CapturePreference capturePreference() const { return m_capturePreference; }
    void setCapturePreference(const CapturePreference& value);
    // Page capture limits, as stored: a value of 0 or less means no limit to every user.
    qint64 maxBlocks() const { return m_maxBlocks; }
    void setMaxBlocks(qint64 value);
    qint64 maxChars() const { return m_maxChars; }
    void setMaxChars(qint64 value);
    InjectStyle injectStyle() const { return m_injectStyle; }
    void setInjectStyle(const InjectStyle& value);
    bool showPanelAutomatically() const { return m_showPanelAutomatically; }
    void setShowPanelAutomatically(bool value);
    bool showCapsule() const { return m_showCapsule; }
    void setShowCapsule(bool value);
    CapsuleStyle capsuleStyle() const { return m_capsuleStyle; }
    void setCapsuleStyle(const CapsuleStyle& value);
    CapsuleDockEdge capsuleDockEdge() const { return m_capsuleDockEdge; }
    void setCapsuleDockEdge(const CapsuleDockEdge& value);
    bool petRoaming() const { return m_petRoaming; }
    void setPetRoaming(bool value);
    bool petChatter() const { return m_petChatter; }
    void setPetChatter(bool value);
    bool petVoiceEnabled() const { return m_petVoiceEnabled; }
    void setPetVoiceEnabled(bool value);
    PetPersona petPersona() const { return m_petPersona; }
    void setPetPersona(const PetPersona& value);
    double petChatterDelayMinutes() const { return m_petChatterDelayMinutes; }
    void setPetChatterDelayMinutes(double value);
    double panelOpacity() const { return m_panelOpacity; }
    void setPanelOpacity(double value);
    HotkeySpec hotkeyPanel() const { return m_hotkeyPanel; }
    void setHotkeyPanel(const HotkeySpec& value);
    HotkeySpec hotkeyRegion() const { return m_hotkeyRegion; }
    void setHotkeyRegion(const HotkeySpec& value);
    HotkeySpec hotkeyRegionExtract() const { return m_hotkeyRegionExtract; }
    void setHotkeyRegionExtract(const HotkeySpec& value);
    HotkeySpec hotkeyInput() const { return m_hotkeyInput; }
    void setHotkeyInput(const HotkeySpec& value);
    HotkeySpec hotkeyInject() const { return m_hotkeyInject; }
    void setHotkeyInject(const HotkeySpec& value);
    HotkeySpec hotkeyOCR() const { return m_hotkeyOCR; }
    void setHotkeyOCR(const HotkeySpec& value);
    HotkeySpec hotkeySummarize() const { return m_hotkeySummarize; }
    void setHotkeySummarize(const HotkeySpec& value);
    HotkeySpec hotkeyClipboard() const { return m_hotkeyClipboard; }
    void setHotkeyClipboard(const HotkeySpec& value);
    HotkeySpec hotkeyInputInPlace() const { return m_hotkeyInputInPlace; }
    void setHotkeyInputInPlace(const HotkeySpec& value);
    HotkeySpec hotkeyClipboardTranslation() const { return m_hotkeyClipboardTranslation; }
    void setHotkeyClipboardTranslation(const HotkeySpec& value);
    HotkeySpec hotkeyWorkbench() const { return m_hotkeyWorkbench; }
    void setHotkeyWorkbench(const HotkeySpec& value);
Q_SIGNALS:
    // Every assignment of any property, after its write; `name` is the property's name.
    void changed(const QString& name);
    void inputInPlaceEnabledChanged(bool value);
    void doubleCmdCTranslateEnabledChanged(bool value);
    void inputBackTranslationEnabledChanged(bool value);
    void autoDictionaryModeChanged(bool value);
    void multiEngineCompareEnabledChanged(bool value);
    void compareProviderIDsChanged(const QList<ProviderID>& value);
    void ocrSmartUnwrapChanged(bool value);
    void customSelectionActionsChanged(const QList<CustomSelectionAction>& value);
    void hasCompletedOnboardingChanged(bool value);
    void showSelectionToolbarChanged(bool value);
    void writingLanguageCodeChanged(const QString& value);
    void interfaceLanguageCodeChanged(const QString& value);
    void targetLanguageCodeChanged(const QString& value);
    void sourceLanguageCodeChanged(const QString& value);
    void summaryLanguageCodeChanged(const QString& value);
    void engineModeChanged(const EngineMode& value);
    void cloudTierChanged(const CloudSpeedTier& value);
    void providerIDChanged(const ProviderID& value);
    void fallbackToAppleChanged(bool value);
    void localOnlyChanged(bool value);
    void deepLKeyChanged(const QString& value);
    void deepLUsesFreeTierChanged(bool value);
    void openAIBaseURLChanged(const QString& value);
    void openAIKeyChanged(const QString& value);
    void openAIModelChanged(const QString& value);
    void glossaryChanged(const QString& value);
    void llmStyleChanged(const LLMStyle& value);
    void llmDisableThinkingChanged(bool value);
    void llmCapabilityReportChanged(const std::optional<LLMCapabilityReport>& value);
    void capturePreferenceChanged(const CapturePreference& value);
    void maxBlocksChanged(qint64 value);
    void maxCharsChanged(qint64 value);
    void injectStyleChanged(const InjectStyle& value);
    void showPanelAutomaticallyChanged(bool value);
    void showCapsuleChanged(bool value);
    void capsuleStyleChanged(const CapsuleStyle& value);
    void capsuleDockEdgeChanged(const CapsuleDockEdge& value);
    void petRoamingChanged(bool value);
    void petChatterChanged(bool value);
    void petVoiceEnabledChanged(bool value);
    void petPersonaChanged(const PetPersona& value);
    void petChatterDelayMinutesChanged(double value);
    void panelOpacityChanged(double value);
    void hotkeyPanelChanged(const HotkeySpec& value);
    void hotkeyRegionChanged(const HotkeySpec& value);
    void hotkeyRegionExtractChanged(const HotkeySpec& value);
    void hotkeyInputChanged(const HotkeySpec& value);
    void hotkeyInjectChanged(const HotkeySpec& value);
    void hotkeyOCRChanged(const HotkeySpec& value);
    void hotkeySummarizeChanged(const HotkeySpec& value);
    void hotkeyClipboardChanged(const HotkeySpec& value);
    void hotkeyInputInPlaceChanged(const HotkeySpec& value);
    void hotkeyClipboardTranslationChanged(const HotkeySpec& value);
    void hotkeyWorkbenchChanged(const HotkeySpec& value);
private:
    AppSettings();
    void load();
    void loadCredentialsAndEngineMode();
    void loadCustomSelectionActions();

    template <typename T, typename Signal>
    void assign(T& member, T value, const QString& key, Signal signal, const char* name);
    // Takes a value without writing it anywhere (a keychain item that could not be read).
    template <typename T, typename Signal>
    void assignUnsaved(T& member, T value, Signal signal, const char* name);

    struct HotkeyEntry;
    static const QList<HotkeyEntry>& hotkeyTable();
    using SecretSetter = void (AppSettings::*)(const QString&);
    using SecretSignal = void (AppSettings::*)(const QString&);
    bool loadSecret(QString& member, const QString& key, SecretSetter setter, SecretSignal signal, const char* name);
    void assignSecret(QString& member, const QString& value, const QString& key, SecretSignal signal,
                      const char* name);

    UserDefaults& d;

    bool m_inputInPlaceEnabled = true;
    bool m_doubleCmdCTranslateEnabled = true;
    bool m_inputBackTranslationEnabled = true;
    bool m_autoDictionaryMode = true;
    bool m_multiEngineCompareEnabled = false;
    QList<ProviderID> m_compareProviderIDs = {ProviderID::openAI};
    bool m_ocrSmartUnwrap = true;
    QList<CustomSelectionAction> m_customSelectionActions = CustomSelectionAction::defaultActions();
    bool m_hasCompletedOnboarding = false;
    bool m_showSelectionToolbar = true;
    QString m_writingLanguageCode;
    QString m_interfaceLanguageCode;
    QString m_targetLanguageCode;
    QString m_sourceLanguageCode = QStringLiteral("auto");
    QString m_summaryLanguageCode;
    EngineMode m_engineMode = EngineMode::managedCloud;
    CloudSpeedTier m_cloudTier = CloudSpeedTier::fast;
    ProviderID m_providerID = ProviderID::openAI;
    bool m_fallbackToApple = false;
    bool m_localOnly = false;
    QString m_deepLKey;
    bool m_deepLUsesFreeTier = true;
    QString m_openAIBaseURL = defaultOpenAIBaseURL;
    QString m_openAIKey;
    QString m_openAIModel = QStringLiteral("gpt-4o-mini");
    QString m_glossary;
    LLMStyle m_llmStyle = LLMStyle::faithful;
    bool m_llmDisableThinking = true;
    std::optional<LLMCapabilityReport> m_llmCapabilityReport;
    CapturePreference m_capturePreference = CapturePreference::auto_;
    qint64 m_maxBlocks = 400;
    qint64 m_maxChars = 60000;
    InjectStyle m_injectStyle = InjectStyle::replace;
    bool m_showPanelAutomatically = true;
    bool m_showCapsule = true;
    CapsuleStyle m_capsuleStyle = CapsuleStyle::alien;
    CapsuleDockEdge m_capsuleDockEdge = CapsuleDockEdge::trailing;
    bool m_petRoaming = true;
    bool m_petChatter = true;
    bool m_petVoiceEnabled = true;
    PetPersona m_petPersona = PetPersona::curious;
    double m_petChatterDelayMinutes = 10.0;
    double m_panelOpacity = 1.0;
    HotkeySpec m_hotkeyPanel;
    HotkeySpec m_hotkeyRegion;
    HotkeySpec m_hotkeyRegionExtract;
    HotkeySpec m_hotkeyInput;
    HotkeySpec m_hotkeyInject;
    HotkeySpec m_hotkeyOCR;
    HotkeySpec m_hotkeySummarize;
    HotkeySpec m_hotkeyClipboard;
    HotkeySpec m_hotkeyInputInPlace;
    HotkeySpec m_hotkeyClipboardTranslation;
    HotkeySpec m_hotkeyWorkbench;
};
