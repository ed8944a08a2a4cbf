#include "App/AppSettings.h"

#include "Util/Text/UrlText.h"

#include "App/Account/AccountSessionStore.h"
#include "App/KeyringStore.h"
#include "Translate/InterfaceLanguage.h"
#include "Util/AppIdentity.h"
#include "Util/AppPaths.h"
#include "Util/Log.h"
#include "Util/UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <memory>

// Defined beside storedTargetLanguageCode (AppSettings+Target.cpp).
namespace AppSettingsKeys {
extern const QString targetLanguageCode;
}

namespace {

namespace Keys {
const QString inputInPlaceEnabled = QStringLiteral("velto.tripleSpaceTranslate");
const QString doubleCmdCTranslateEnabled = QStringLiteral("velto.doubleCmdCTranslate");
const QString inputBackTranslationEnabled = QStringLiteral("velto.inputBackTranslation");
const QString autoDictionaryMode = QStringLiteral("velto.autoDictionaryMode");
const QString multiEngineCompareEnabled = QStringLiteral("velto.multiEngineCompare");
const QString compareProviderIDs = QStringLiteral("velto.compareProviders");
const QString ocrSmartUnwrap = QStringLiteral("velto.ocrSmartUnwrap");
const QString customSelectionActions = QStringLiteral("velto.customSelectionActions");
const QString hasCompletedOnboarding = QStringLiteral("velto.hasCompletedOnboarding");
const QString showSelectionToolbar = QStringLiteral("velto.selectionToolbar");
const QString writingLanguageCode = QStringLiteral("velto.writingLanguage");
const QString interfaceLanguageCode = QStringLiteral("velto.interfaceLanguage");
const QString& targetLanguageCode = AppSettingsKeys::targetLanguageCode;
const QString sourceLanguageCode = QStringLiteral("qx.sourceLanguage");
const QString summaryLanguageCode = QStringLiteral("qx.summaryLanguage");
const QString engineMode = QStringLiteral("velto.engineMode");
const QString cloudTier = QStringLiteral("velto.cloudTier");
const QString providerID = QStringLiteral("qx.provider");
const QString fallbackToApple = QStringLiteral("qx.fallbackToApple");
const QString localOnly = QStringLiteral("velto.localOnly");
const QString deepLKey = QStringLiteral("qx.deepLKey"); // keychain item
const QString deepLUsesFreeTier = QStringLiteral("qx.deepLFree");
const QString openAIBaseURL = QStringLiteral("qx.openAIBaseURL");
const QString openAIKey = QStringLiteral("qx.openAIKey"); // keychain item
const QString openAIModel = QStringLiteral("qx.openAIModel");
const QString glossary = QStringLiteral("qx.llmGlossary");
const QString llmStyle = QStringLiteral("qx.llmStyle");
const QString llmDisableThinking = QStringLiteral("qx.llmNoThink");
const QString llmCapabilityReport = QStringLiteral("qx.llmCapabilities");
const QString capturePreference = QStringLiteral("qx.capturePreference");
const QString maxBlocks = QStringLiteral("qx.maxBlocks");
const QString maxChars = QStringLiteral("qx.maxChars");
const QString injectStyle = QStringLiteral("qx.injectStyle");
const QString showPanelAutomatically = QStringLiteral("qx.showPanel");
const QString showCapsule = QStringLiteral("qx.showCapsule");
const QString capsuleStyle = QStringLiteral("velto.capsuleStyle");
const QString capsuleDockEdge = QStringLiteral("velto.capsuleDockEdge");
const QString petRoaming = QStringLiteral("qx.petRoaming");
const QString petChatter = QStringLiteral("qx.petChatter");
const QString petVoiceEnabled = QStringLiteral("qx.petVoice");
const QString petPersona = QStringLiteral("qx.petPersona");
const QString petChatterDelayMinutes = QStringLiteral("qx.petChatterDelay");
const QString panelOpacity = QStringLiteral("qx.panelOpacity");

const QString migratedReplaceDefault = QStringLiteral("qx.migratedReplaceDefault");
const QString didMigrateLegacyDefaults = QStringLiteral("velto.didMigrateQuilletDefaults");
// Settings of a feature that no longer exists; removed at every load.
const QStringList obsolete = {
    QStringLiteral("qx.qwenRealtimeURL"),   QStringLiteral("qx.qwenRealtimeAPIKey"),
    QStringLiteral("qx.qwenRealtimeModel"), QStringLiteral("qx.qwenRealtimeVoice"),
    QStringLiteral("qx.qwenRealtimeInstructions"),
};
} // namespace Keys

// The sibling edition inherits the preferences of the product it replaced.
const QString siblingBundleIdentifier = QStringLiteral("com.brannic.Veltora");
const QString legacyDomain = QStringLiteral("com.brannic.Quillet");

// Prompts of the built-in actions as earlier versions stored them; a user who never edited them
// gets the current built-in prompt.
struct PromptMigration {
    const char* title;
    const char* earlierPrompt;
    qsizetype builtInIndex;
};
const PromptMigration promptMigrations[] = {
    {"提炼要点", "请用简体中文提炼这段内容的核心要点，控制在 3-5 条简洁列表，不要多余开场白。", 0},
    {"解释代码", "请用简体中文清晰解释这段代码或技术术语的作用、关键逻辑与潜在注意点。", 1},
};

// How each type is kept in the user defaults.
void store(UserDefaults& d, const QString& key, bool value)
{
    d.setValue(key, value);
}

void store(UserDefaults& d, const QString& key, qint64 value)
{
    d.setValue(key, value);
}

void store(UserDefaults& d, const QString& key, double value)
{
    d.setValue(key, value);
}

void store(UserDefaults& d, const QString& key, const QString& value)
{
    d.setValue(key, value);
}

template <typename Derived>
void store(UserDefaults& d, const QString& key, const RawValueEnum<Derived>& value)
{
    d.setValue(key, value.rawValue());
}

void store(UserDefaults& d, const QString& key, const HotkeySpec& value)
{
    d.setValue(key, value.encode());
}

void store(UserDefaults& d, const QString& key, const QList<ProviderID>& value)
{
    QStringList raw;
    for (const ProviderID& id : value)
        raw.append(id.rawValue());
    d.setValue(key, raw);
}

void store(UserDefaults& d, const QString& key, const QList<CustomSelectionAction>& value)
{
    d.setValue(key, CustomSelectionAction::listToJsonData(value));
}

void store(UserDefaults& d, const QString& key, const std::optional<LLMCapabilityReport>& value)
{
    if (value)
        d.setValue(key, value->toJsonData());
    else
        d.remove(key);
}

std::unique_ptr<AppSettings>& sharedInstance()
{
    static std::unique_ptr<AppSettings> instance;
    return instance;
}

} // namespace

struct AppSettings::HotkeyEntry {
    HotkeySpec AppSettings::*member;
    void (AppSettings::*setter)(const HotkeySpec&);
    QString key;
    HotkeySpec defaultValue;
};

const QList<AppSettings::HotkeyEntry>& AppSettings::hotkeyTable()
{
    constexpr quint32 command = HotkeySpec::commandMask;
    constexpr quint32 shift = HotkeySpec::shiftMask;
    constexpr quint32 option = HotkeySpec::optionMask;
    // Every global default holds Ctrl+Alt: a grab of Alt+letter (or Alt+Shift+letter) would take
    // the menu mnemonics of every GTK and Qt application (Alt+S, Alt+T opening Search or Tools),
    // and Alt+Return their properties or full-screen key. The letters avoid the desktops' own
    // Ctrl+Alt keys: T (terminal), L (lock), D (show desktop), Delete, Escape, Tab, the arrows
    // and the function keys. A stored choice is the user's and stays as it is.
    static const QList<HotkeyEntry> table = {
        {&AppSettings::m_hotkeyPanel, &AppSettings::setHotkeyPanel, QStringLiteral("qx.hotkeyPanel"),
         {13, option | command}}, // Ctrl+Alt+W
        {&AppSettings::m_hotkeyRegion, &AppSettings::setHotkeyRegion, QStringLiteral("qx.hotkeyRegion"),
         {7, option | command}}, // Ctrl+Alt+X
        {&AppSettings::m_hotkeyRegionExtract, &AppSettings::setHotkeyRegionExtract,
         QStringLiteral("qx.hotkeyRegionExtract"), {7, option | shift | command}}, // Ctrl+Alt+Shift+X
        {&AppSettings::m_hotkeyInput, &AppSettings::setHotkeyInput, QStringLiteral("qx.hotkeyInput"),
         {36, option | command}}, // Ctrl+Alt+Return
        {&AppSettings::m_hotkeyInject, &AppSettings::setHotkeyInject, QStringLiteral("qx.hotkeyInject"),
         {11, option | command}}, // Ctrl+Alt+B
        {&AppSettings::m_hotkeyOCR, &AppSettings::setHotkeyOCR, QStringLiteral("qx.hotkeyOCR"),
         {31, option | shift | command}}, // Ctrl+Alt+Shift+O
        {&AppSettings::m_hotkeySummarize, &AppSettings::setHotkeySummarize, QStringLiteral("qx.hotkeySummarize"),
         {1, option | command}}, // Ctrl+Alt+S
        // Ctrl+Shift+V is paste in every terminal and Ctrl+0 resets the zoom in browsers and
        // editors: a global grab of either would take it from every application, so both add Alt.
        {&AppSettings::m_hotkeyClipboard, &AppSettings::setHotkeyClipboard, QStringLiteral("qx.hotkeyClipboard"),
         {9, option | command}}, // Ctrl+Alt+V
        {&AppSettings::m_hotkeyInputInPlace, &AppSettings::setHotkeyInputInPlace,
         QStringLiteral("qx.hotkeyInputInPlace"), {36, option | shift | command}}, // Ctrl+Alt+Shift+Return
        // Ctrl+Alt+C adds a comment in LibreOffice.
        {&AppSettings::m_hotkeyClipboardTranslation, &AppSettings::setHotkeyClipboardTranslation,
         QStringLiteral("qx.hotkeyClipboardTranslation"), {8, option | shift | command}}, // Ctrl+Alt+Shift+C
        {&AppSettings::m_hotkeyWorkbench, &AppSettings::setHotkeyWorkbench, QStringLiteral("qx.hotkeyWorkbench"),
         {29, option | command}}, // Ctrl+Alt+0, in the application only
    };
    return table;
}

AppSettings& AppSettings::shared()
{
    auto& instance = sharedInstance();
    if (!instance) {
        migrateLegacyDefaultsIfNeeded(UserDefaults::standard(), AppIdentity::bundleIdentifier);
        instance.reset(new AppSettings());
    }
    return *instance;
}

void AppSettings::resetForTesting()
{
    sharedInstance().reset();
}

AppSettings::AppSettings()
    : d(UserDefaults::standard())
{
    // Initial values that depend on the environment; nothing is written before the load.
    m_writingLanguageCode = d.stringValue(Keys::writingLanguageCode).value_or(QStringLiteral("en"));
    m_interfaceLanguageCode = InterfaceLanguage::selection();
    m_targetLanguageCode = InterfaceLanguage::currentCode();
    m_summaryLanguageCode = m_targetLanguageCode;
    m_showSelectionToolbar = d.boolValue(Keys::showSelectionToolbar).value_or(true);
    for (const HotkeyEntry& entry : hotkeyTable())
        this->*entry.member = entry.defaultValue;
    load();
}

std::optional<HotkeySpec> AppSettings::factoryHotkey(const QString& key)
{
    for (const HotkeyEntry& entry : hotkeyTable()) {
        if (entry.key == key)
            return entry.defaultValue;
    }
    return std::nullopt;
}

// ---- write path

template <typename T, typename Signal>
void AppSettings::assign(T& member, T value, const QString& key, Signal signal, const char* name)
{
    member = std::move(value);
    store(d, key, member);
    Q_EMIT(this->*signal)(member);
    Q_EMIT changed(QLatin1String(name));
}

template <typename T, typename Signal>
void AppSettings::assignUnsaved(T& member, T value, Signal signal, const char* name)
{
    member = std::move(value);
    Q_EMIT(this->*signal)(member);
    Q_EMIT changed(QLatin1String(name));
}

void AppSettings::assignSecret(QString& member, const QString& value, const QString& key, SecretSignal signal,
                               const char* name)
{
    member = value;
    // An empty value removes the item. A failed write is logged by the keychain store; the value
    // in memory stays as assigned until the next load.
    KeyringStore::shared().set(member, key);
    Q_EMIT(this->*signal)(member);
    Q_EMIT changed(QLatin1String(name));
}

#define VELTORA_SETTER(Type, name, Name)                                                                             \
    void AppSettings::set##Name(Type value)                                                                          \
    {                                                                                                                \
        assign(m_##name, std::remove_cvref_t<Type>(value), Keys::name, &AppSettings::name##Changed, #name);          \
    }

VELTORA_SETTER(bool, inputInPlaceEnabled, InputInPlaceEnabled)
VELTORA_SETTER(bool, doubleCmdCTranslateEnabled, DoubleCmdCTranslateEnabled)
VELTORA_SETTER(bool, inputBackTranslationEnabled, InputBackTranslationEnabled)
VELTORA_SETTER(bool, autoDictionaryMode, AutoDictionaryMode)
VELTORA_SETTER(bool, multiEngineCompareEnabled, MultiEngineCompareEnabled)
VELTORA_SETTER(const QList<ProviderID>&, compareProviderIDs, CompareProviderIDs)
VELTORA_SETTER(bool, ocrSmartUnwrap, OcrSmartUnwrap)
VELTORA_SETTER(const QList<CustomSelectionAction>&, customSelectionActions, CustomSelectionActions)
VELTORA_SETTER(bool, hasCompletedOnboarding, HasCompletedOnboarding)
VELTORA_SETTER(bool, showSelectionToolbar, ShowSelectionToolbar)
VELTORA_SETTER(const QString&, writingLanguageCode, WritingLanguageCode)
VELTORA_SETTER(const QString&, interfaceLanguageCode, InterfaceLanguageCode)
VELTORA_SETTER(const QString&, targetLanguageCode, TargetLanguageCode)
VELTORA_SETTER(const QString&, sourceLanguageCode, SourceLanguageCode)
VELTORA_SETTER(const QString&, summaryLanguageCode, SummaryLanguageCode)
VELTORA_SETTER(const EngineMode&, engineMode, EngineMode)
VELTORA_SETTER(const CloudSpeedTier&, cloudTier, CloudTier)
VELTORA_SETTER(const ProviderID&, providerID, ProviderID)
VELTORA_SETTER(bool, fallbackToApple, FallbackToApple)
VELTORA_SETTER(bool, localOnly, LocalOnly)
VELTORA_SETTER(bool, deepLUsesFreeTier, DeepLUsesFreeTier)
VELTORA_SETTER(const QString&, openAIBaseURL, OpenAIBaseURL)
VELTORA_SETTER(const QString&, openAIModel, OpenAIModel)
VELTORA_SETTER(const QString&, glossary, Glossary)
VELTORA_SETTER(const LLMStyle&, llmStyle, LlmStyle)
VELTORA_SETTER(bool, llmDisableThinking, LlmDisableThinking)
VELTORA_SETTER(const std::optional<LLMCapabilityReport>&, llmCapabilityReport, LlmCapabilityReport)
VELTORA_SETTER(const CapturePreference&, capturePreference, CapturePreference)
VELTORA_SETTER(qint64, maxBlocks, MaxBlocks)
VELTORA_SETTER(qint64, maxChars, MaxChars)
VELTORA_SETTER(const InjectStyle&, injectStyle, InjectStyle)
VELTORA_SETTER(bool, showPanelAutomatically, ShowPanelAutomatically)
VELTORA_SETTER(bool, showCapsule, ShowCapsule)
VELTORA_SETTER(const CapsuleStyle&, capsuleStyle, CapsuleStyle)
VELTORA_SETTER(const CapsuleDockEdge&, capsuleDockEdge, CapsuleDockEdge)
VELTORA_SETTER(bool, petRoaming, PetRoaming)
VELTORA_SETTER(bool, petChatter, PetChatter)
VELTORA_SETTER(bool, petVoiceEnabled, PetVoiceEnabled)
VELTORA_SETTER(const PetPersona&, petPersona, PetPersona)
VELTORA_SETTER(double, petChatterDelayMinutes, PetChatterDelayMinutes)
VELTORA_SETTER(double, panelOpacity, PanelOpacity)

#undef VELTORA_SETTER

void AppSettings::setDeepLKey(const QString& value)
{
    assignSecret(m_deepLKey, value, Keys::deepLKey, &AppSettings::deepLKeyChanged, "deepLKey");
}

void AppSettings::setOpenAIKey(const QString& value)
{
    assignSecret(m_openAIKey, value, Keys::openAIKey, &AppSettings::openAIKeyChanged, "openAIKey");
}

std::optional<QString> AppSettings::saveOpenAIKey(const QString& value)
{
    QString reason;
    if (!KeyringStore::shared().set(value, Keys::openAIKey, &reason))
        return reason;
    m_openAIKey = value;
    Q_EMIT openAIKeyChanged(m_openAIKey);
    Q_EMIT changed(QStringLiteral("openAIKey"));
    return std::nullopt;
}

#define VELTORA_HOTKEY_SETTER(name, Name)                                                                            \
    void AppSettings::set##Name(const HotkeySpec& value)                                                             \
    {                                                                                                                \
        assign(m_##name, value, QStringLiteral("qx." #name), &AppSettings::name##Changed, #name);                    \
    }

VELTORA_HOTKEY_SETTER(hotkeyPanel, HotkeyPanel)
VELTORA_HOTKEY_SETTER(hotkeyRegion, HotkeyRegion)
VELTORA_HOTKEY_SETTER(hotkeyRegionExtract, HotkeyRegionExtract)
VELTORA_HOTKEY_SETTER(hotkeyInput, HotkeyInput)
VELTORA_HOTKEY_SETTER(hotkeyInject, HotkeyInject)
VELTORA_HOTKEY_SETTER(hotkeyOCR, HotkeyOCR)
VELTORA_HOTKEY_SETTER(hotkeySummarize, HotkeySummarize)
VELTORA_HOTKEY_SETTER(hotkeyClipboard, HotkeyClipboard)
VELTORA_HOTKEY_SETTER(hotkeyInputInPlace, HotkeyInputInPlace)
VELTORA_HOTKEY_SETTER(hotkeyClipboardTranslation, HotkeyClipboardTranslation)
VELTORA_HOTKEY_SETTER(hotkeyWorkbench, HotkeyWorkbench)

#undef VELTORA_HOTKEY_SETTER

// ---- load

void AppSettings::reloadFromDefaults()
{
    load();
}

void AppSettings::load()
{
    for (const QString& key : Keys::obsolete)
        d.remove(key);
    d.registerDefaults({{Keys::deepLUsesFreeTier, true}});

    setTargetLanguageCode(storedTargetLanguageCode(d));
    setSourceLanguageCode(d.stringValue(Keys::sourceLanguageCode).value_or(QStringLiteral("auto")));

    // Only the chat engine translates, so these are not the user's to choose any more.
    setProviderID(ProviderID::openAI);
    setFallbackToApple(false);
    setLocalOnly(false);
    setCompareProviderIDs({ProviderID::openAI});

    loadCredentialsAndEngineMode();

    setGlossary(d.stringValue(Keys::glossary).value_or(QString()));
    setLlmStyle(LLMStyle::fromStoredValue(d.stringValue(Keys::llmStyle)));
    if (const auto stored = d.boolValue(Keys::llmDisableThinking))
        setLlmDisableThinking(*stored);
    {
        // A report that no longer decodes is dropped, which also removes its key.
        std::optional<LLMCapabilityReport> report;
        if (const auto data = d.dataValue(Keys::llmCapabilityReport))
            report = LLMCapabilityReport::fromJsonData(*data);
        setLlmCapabilityReport(report);
    }
    setSummaryLanguageCode(d.stringValue(Keys::summaryLanguageCode).value_or(InterfaceLanguage::currentCode()));
    setCapturePreference(CapturePreference::fromStoredValue(d.stringValue(Keys::capturePreference)));
    setMaxBlocks(d.integerValue(Keys::maxBlocks).value_or(400));
    setMaxChars(d.integerValue(Keys::maxChars).value_or(60000));

    if (const auto stored = d.boolValue(Keys::showPanelAutomatically))
        setShowPanelAutomatically(*stored);
    if (const auto stored = d.boolValue(Keys::showCapsule))
        setShowCapsule(*stored);
    if (const auto stored = d.boolValue(Keys::petRoaming))
        setPetRoaming(*stored);
    if (const auto stored = d.boolValue(Keys::petChatter))
        setPetChatter(*stored);
    if (const auto stored = d.boolValue(Keys::petVoiceEnabled))
        setPetVoiceEnabled(*stored);
    setPetPersona(PetPersona::fromStoredValue(d.stringValue(Keys::petPersona)));
    if (const auto stored = d.doubleValue(Keys::petChatterDelayMinutes))
        setPetChatterDelayMinutes(std::clamp(*stored, 1.0, 60.0));
    setPanelOpacity(d.doubleValue(Keys::panelOpacity).value_or(1.0));

    setInjectStyle(InjectStyle::fromStoredValue(d.stringValue(Keys::injectStyle)));
    // Page translation once defaulted to another style; everyone who had it stored before the
    // flag existed gets the current default once, and may choose again afterwards.
    if (!d.hasStoredValue(Keys::migratedReplaceDefault)) {
        d.setValue(Keys::migratedReplaceDefault, true);
        setInjectStyle(InjectStyle::replace);
    }

    for (const HotkeyEntry& entry : hotkeyTable()) {
        std::optional<HotkeySpec> stored;
        if (const auto text = d.stringValue(entry.key))
            stored = HotkeySpec::decode(*text);
        (this->*entry.setter)(stored.value_or(entry.defaultValue));
    }
    setInputInPlaceEnabled(d.boolValue(Keys::inputInPlaceEnabled).value_or(true));

    if (const auto stored = d.boolValue(Keys::doubleCmdCTranslateEnabled))
        setDoubleCmdCTranslateEnabled(*stored);
    if (const auto stored = d.boolValue(Keys::inputBackTranslationEnabled))
        setInputBackTranslationEnabled(*stored);
    if (const auto stored = d.boolValue(Keys::autoDictionaryMode))
        setAutoDictionaryMode(*stored);
    if (const auto stored = d.boolValue(Keys::multiEngineCompareEnabled))
        setMultiEngineCompareEnabled(*stored);
    if (const auto stored = d.boolValue(Keys::ocrSmartUnwrap))
        setOcrSmartUnwrap(*stored);

    loadCustomSelectionActions();

    setCapsuleStyle(CapsuleStyle::fromStoredValue(d.stringValue(Keys::capsuleStyle)));
    setCapsuleDockEdge(CapsuleDockEdge::fromStoredValue(d.stringValue(Keys::capsuleDockEdge)));
    setHasCompletedOnboarding(d.boolValue(Keys::hasCompletedOnboarding).value_or(false));
    setWritingLanguageCode(d.stringValue(Keys::writingLanguageCode).value_or(QStringLiteral("en")));
    setInterfaceLanguageCode(InterfaceLanguage::selection());
    setShowSelectionToolbar(d.boolValue(Keys::showSelectionToolbar).value_or(true));
}

void AppSettings::loadCustomSelectionActions()
{
    const auto data = d.dataValue(Keys::customSelectionActions);
    if (!data)
        return;
    const auto decoded = CustomSelectionAction::listFromJsonData(*data);
    if (!decoded)
        return;
    QList<CustomSelectionAction> actions = *decoded;
    const QList<CustomSelectionAction>& builtIn = CustomSelectionAction::defaultActions();
    for (CustomSelectionAction& action : actions) {
        for (const PromptMigration& migration : promptMigrations) {
            if (action.title == QString::fromUtf8(migration.title)
                && action.prompt == QString::fromUtf8(migration.earlierPrompt)
                && migration.builtInIndex < builtIn.size())
                action.prompt = builtIn.at(migration.builtInIndex).prompt;
        }
    }
    setCustomSelectionActions(actions);
}

bool AppSettings::loadSecret(QString& member, const QString& key, SecretSetter setter, SecretSignal signal,
                             const char* name)
{
    const KeyringStore::Read read = KeyringStore::shared().string(key);
    if (read.isFailed()) {
        // An unreadable item is not an absent one: writing back the empty value would delete the
        // user's key. It reads as empty until a later load succeeds.
        assignUnsaved(member, QString(), signal, name);
        return false;
    }
    // Writing the value back refreshes the item's attributes.
    (this->*setter)(read.value().value_or(QString()));
    return true;
}

void AppSettings::loadCredentialsAndEngineMode()
{
    migratePlaintextCredentialsToKeychain(d, KeyringStore::shared());

    loadSecret(m_deepLKey, Keys::deepLKey, &AppSettings::setDeepLKey, &AppSettings::deepLKeyChanged, "deepLKey");
    setDeepLUsesFreeTier(d.boolValue(Keys::deepLUsesFreeTier).value_or(true));
    setOpenAIBaseURL(d.stringValue(Keys::openAIBaseURL).value_or(defaultOpenAIBaseURL));
    const bool openAIKeyRead = loadSecret(m_openAIKey, Keys::openAIKey, &AppSettings::setOpenAIKey,
                                          &AppSettings::openAIKeyChanged, "openAIKey");
    setOpenAIModel(d.stringValue(Keys::openAIModel).value_or(QStringLiteral("gpt-4o-mini")));
    setCloudTier(CloudSpeedTier::fromStoredValue(d.stringValue(Keys::cloudTier)));

    const auto storedMode = d.stringValue(Keys::engineMode);
    if (const auto mode = storedMode ? EngineMode::fromRawValue(*storedMode) : std::nullopt) {
        setEngineMode(*mode);
        return;
    }
    // No choice recorded yet: a key of the user's own, or an endpoint other than the public
    // default, means the user set up a custom model before engine modes existed.
    const QString key = m_openAIKey.trimmed();
    const QString baseURL = UrlText::trimmedOfSlashes(m_openAIBaseURL.trimmed());
    const bool custom = !key.isEmpty() || (!baseURL.isEmpty() && baseURL != defaultOpenAIBaseURL);
    if (custom || openAIKeyRead) {
        setEngineMode(custom ? EngineMode::customBYOK : EngineMode::managedCloud);
    } else {
        // The key could not be read, so "no key" is a guess: use the managed cloud for now but
        // record nothing, and infer again at the next load.
        assignUnsaved(m_engineMode, EngineMode(EngineMode::managedCloud), &AppSettings::engineModeChanged,
                      "engineMode");
    }
}

namespace {

// Puts a plain-text key found `where` into the keychain unless the keychain holds one already.
// True when the plain text may go: the keychain now holds a key.
bool moveIntoKeychain(const QString& key, const QString& text, const KeyringStore& keychain, const QString& where)
{
    const KeyringStore::Read existing = keychain.string(key);
    if (existing.isFailed()) {
        // Whether the keychain already holds a key is unknown: overwriting could replace a
        // newer key, and removing the plain text could lose the only copy.
        Log::warn(QStringLiteral("plain-text %1 left in %2: the keychain could not be read").arg(key, where));
        return false;
    }
    if (existing.value().value_or(QString()).isEmpty() && !keychain.set(text, key)) {
        Log::warn(QStringLiteral("plain-text %1 left in %2: the keychain refused it").arg(key, where));
        return false;
    }
    return true;
}

// Where a preferences file holds `key` as text: the range of the string's contents, found by
// pattern rather than by parsing, since the file is damaged. A string cut off by the end of the
// file runs to the end.
struct StoredText {
    qsizetype begin = 0;
    qsizetype end = 0;
    bool complete = false;
};

QList<StoredText> storedTexts(const QByteArray& data, const QString& key)
{
    if (!data.contains(key.toUtf8()))
        return {};
    // Latin-1 maps each byte to one character, so offsets in the text are offsets in the file.
    const QString text = QString::fromLatin1(data);
    // The typed form ("key": {"string": "…"}) and the bare one ("key": "…") a hand edit leaves.
    const QRegularExpression pattern(QStringLiteral("\"%1\"\\s*:\\s*(?:\\{\\s*\"string\"\\s*:\\s*)?\"((?:[^\"\\\\]|\\\\.)*)(\"?)")
                                         .arg(QRegularExpression::escape(key)));
    QList<StoredText> found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const bool complete = !match.captured(2).isEmpty();
        found.append({match.capturedStart(1), complete ? match.capturedEnd(1) : data.size(), complete});
    }
    return found;
}

// The JSON string contents as text, or an empty string when they do not decode.
QString decodeStoredText(const QByteArray& contents)
{
    const QJsonDocument document = QJsonDocument::fromJson("[\"" + contents + "\"]");
    return document.isArray() ? document.array().at(0).toString() : QString();
}

// A damaged preferences file kept aside still holds what the user typed, API keys included:
// each key moves to the keychain as from the preferences, and the copy keeps everything else.
void moveKeysOutOfDamagedCopies(const QString& preferencesFile, const QStringList& keys,
                                const KeyringStore& keychain)
{
    for (const QString& path : AppPaths::damagedCopies(preferencesFile)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray data = file.readAll();
        file.close();
        bool scrubbed = false;
        for (const QString& key : keys) {
            const QList<StoredText> texts = storedTexts(data, key);
            if (texts.isEmpty())
                continue;
            // The last complete value is the one the file meant; a cut-off one is no key.
            QString value;
            for (const StoredText& text : texts) {
                if (text.complete)
                    value = decodeStoredText(data.mid(text.begin, text.end - text.begin)).trimmed();
            }
            if (!value.isEmpty() && !moveIntoKeychain(key, value, keychain, path))
                continue;
            for (auto it = texts.crbegin(); it != texts.crend(); ++it)
                data.remove(it->begin, it->end - it->begin);
            scrubbed = true;
        }
        if (!scrubbed)
            continue;
        if (const auto error = AppPaths::writePrivateFile(path, data))
            Log::warn(QStringLiteral("API keys could not be removed from %1: %2").arg(path, *error));
    }
}

} // namespace

void AppSettings::migratePlaintextCredentialsToKeychain(UserDefaults& defaults, const KeyringStore& keychain)
{
    const QStringList keys{Keys::openAIKey, Keys::deepLKey};
    for (const QString& key : keys) {
        const auto text = defaults.stringValue(key);
        if (!text)
            continue;
        const QString trimmed = text->trimmed();
        if (trimmed.isEmpty() || moveIntoKeychain(key, trimmed, keychain, QStringLiteral("the preferences")))
            defaults.remove(key);
    }
    moveKeysOutOfDamagedCopies(defaults.filePath(), keys, keychain);
}

void AppSettings::migrateLegacyDefaultsIfNeeded(UserDefaults& defaults, const QString& bundleIdentifier)
{
    if (bundleIdentifier != siblingBundleIdentifier)
        return;
    if (defaults.boolValue(Keys::didMigrateLegacyDefaults).value_or(false))
        return;
    const QVariantMap legacy = UserDefaults::persistentDomain(legacyDomain);
    for (auto it = legacy.cbegin(); it != legacy.cend(); ++it) {
        if (!defaults.hasStoredValue(it.key()))
            defaults.setValue(it.key(), it.value());
    }
    defaults.setValue(Keys::didMigrateLegacyDefaults, true);
}

// ---- other members

void AppSettings::resetHotkeysToDefault()
{
    for (const HotkeyEntry& entry : hotkeyTable())
        (this->*entry.setter)(entry.defaultValue);
}

QList<HotkeySpec> AppSettings::assignedHotkeys() const
{
    QList<HotkeySpec> hotkeys;
    for (const HotkeyEntry& entry : hotkeyTable())
        hotkeys.append(this->*entry.member);
    return hotkeys;
}

ProviderConfig AppSettings::providerConfig() const
{
    ProviderConfig config;
    config.deepLKey = m_deepLKey.trimmed();
    config.deepLUsesFreeTier = m_deepLUsesFreeTier;
    config.glossary = m_glossary;
    config.llmStyle = m_llmStyle;
    config.llmDisableThinking = m_llmDisableThinking;
    config.localOnly = m_localOnly;
    config.isManagedCloud = m_engineMode != EngineMode::customBYOK;
    if (config.isManagedCloud) {
        const AccountSessionStore& account = AccountSessionStore::shared();
        config.openAIBaseURL = account.effectiveGatewayBaseURL().trimmed();
        // The account token travels only over https or to this machine. Elsewhere the engine finds
        // no key and stops as not configured, before it connects.
        if (AccountSessionStore::mayCarryToken(QUrl(config.openAIBaseURL, QUrl::StrictMode)))
            config.openAIKey = account.accessToken().trimmed();
        config.openAIModel = m_cloudTier == CloudSpeedTier::accurate ? QStringLiteral("veltora-pro")
                                                                     : QStringLiteral("veltora-fast");
    } else {
        config.openAIBaseURL = m_openAIBaseURL.trimmed();
        config.openAIKey = m_openAIKey.trimmed();
        config.openAIModel = m_openAIModel.trimmed();
    }
    return config;
}

std::optional<TargetLanguage> AppSettings::sourceLanguage() const
{
    if (m_sourceLanguageCode == QLatin1String("auto"))
        return std::nullopt;
    return TargetLanguage::find(m_sourceLanguageCode);
}

std::optional<LLMCapabilityReport> AppSettings::currentLLMCapabilityReport() const
{
    if (m_llmCapabilityReport && m_llmCapabilityReport->matches(m_openAIBaseURL, m_openAIModel))
        return m_llmCapabilityReport;
    return std::nullopt;
}
#include "moc_AppSettings.cpp"
