/*
 * Brings another edition's preferences, API keys and data files into this application in one pass.
 * run copies preference keys, has the settings object load them, fills in missing API keys, lets
 * the stores read their files and writes the marker last. The reload has to follow the copy,
 * because it publishes what was copied, and a step that throws leaves no marker behind. A
 * preference the user set here is kept, which isFactoryDefault decides by comparing the stored
 * value with the shipped one. Refusals by the keyring and errors of the stores surface as
 * CommunityImportError, while a preference that cannot be written is only logged.
 */
#include "App/Account/CommunityEditionImport.h"

#include "App/AppSettings.h"
#include "App/Clipboard/ClipboardHistoryStore.h"
#include "App/EngineMode.h"
#include "App/History/TranslationHistoryStore.h"
#include "App/KeyringStore.h"
#include "Hotkey/HotkeySpec.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/InterfaceLanguage.h"
#include "Translate/TranslationCache.h"
#include "Util/AppPaths.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

const QString openAIKeyName = QStringLiteral("qx.openAIKey");
const QString deepLKeyName = QStringLiteral("qx.deepLKey");
const QString engineModeKey = QStringLiteral("velto.engineMode");

// The value a key ships with, and how a stored value is compared with it.
struct Factory {
    // The kind picks the comparison in isFactoryDefault: text and number need a value of the
    // matching type, boolean also takes a number, shortcut knows a second default, and never
    // matches nothing, so whatever is stored under such a key counts as the user's.
    enum class Kind { text, boolean, number, shortcut, never };
    Kind kind;
    QVariant value;
};

Factory text(const QString& value) { return {Factory::Kind::text, value}; }
Factory boolean(bool value) { return {Factory::Kind::boolean, value}; }
Factory number(double value) { return {Factory::Kind::number, value}; }
Factory shortcut(quint32 keyCode, quint32 modifiers)
{
    return {Factory::Kind::shortcut, HotkeySpec{keyCode, modifiers}.encode()};
}
const Factory never{Factory::Kind::never, {}};

// None means the key has no known default, which isFactoryDefault answers with false, so a value
// already stored under it is kept. A key added to one of the key lists needs an entry here too, or
// a stored factory value would block the copy.
std::optional<Factory> factoryValue(const QString& key)
{
    // The interface language may change while the application runs, so these are read each time.
    if (key == QLatin1String("qx.targetLanguage") || key == QLatin1String("qx.summaryLanguage"))
        return text(InterfaceLanguage::currentCode());
    static const QHash<QString, Factory> table = {
        {QStringLiteral("qx.sourceLanguage"), text(QStringLiteral("auto"))},
        {QStringLiteral("qx.openAIBaseURL"), text(AppSettings::defaultOpenAIBaseURL)},
        {QStringLiteral("qx.openAIModel"), text(QStringLiteral("gpt-4o-mini"))},
        {QStringLiteral("qx.llmGlossary"), text(QString())},
        {QStringLiteral("qx.llmStyle"), text(QStringLiteral("faithful"))},
        {QStringLiteral("qx.llmNoThink"), boolean(true)},
        {QStringLiteral("qx.capturePreference"), text(QStringLiteral("auto"))},
        {QStringLiteral("qx.maxBlocks"), number(400)},
        {QStringLiteral("qx.maxChars"), number(60000)},
        {QStringLiteral("qx.showPanel"), boolean(true)},
        {QStringLiteral("qx.showCapsule"), boolean(true)},
        {QStringLiteral("qx.petRoaming"), boolean(true)},
        {QStringLiteral("qx.petChatter"), boolean(true)},
        {QStringLiteral("qx.petVoice"), boolean(true)},
        {QStringLiteral("qx.petPersona"), text(QStringLiteral("curious"))},
        {QStringLiteral("qx.petChatterDelay"), number(10)},
        {QStringLiteral("qx.panelOpacity"), number(1)},
        {QStringLiteral("qx.injectStyle"), text(QStringLiteral("replace"))},
        {QStringLiteral("qx.deepLFree"), boolean(true)},
        {QStringLiteral("velto.interfaceLanguage"), text(QStringLiteral("system"))},
        {QStringLiteral("velto.writingLanguage"), text(QStringLiteral("en"))},
        {QStringLiteral("velto.inputBackTranslation"), boolean(true)},
        {QStringLiteral("velto.autoDictionaryMode"), boolean(true)},
        {QStringLiteral("velto.ocrSmartUnwrap"), boolean(true)},
        {QStringLiteral("velto.customSelectionActions"), never},
        {QStringLiteral("velto.capsuleStyle"), text(QStringLiteral("alien"))},
        {QStringLiteral("velto.capsuleDockEdge"), text(QStringLiteral("trailing"))},
        {QStringLiteral("velto.selectionToolbar"), boolean(true)},
        {QStringLiteral("qx.siteRules"), never},
        // The community edition's shortcuts (Option and Command forms of its platform).
        {QStringLiteral("qx.hotkeyPanel"), shortcut(17, 2048)},
        {QStringLiteral("qx.hotkeyRegion"), shortcut(1, 2048)},
        {QStringLiteral("qx.hotkeyRegionExtract"), shortcut(1, 2560)},
        {QStringLiteral("qx.hotkeyInput"), shortcut(36, 2048)},
        {QStringLiteral("qx.hotkeyInject"), shortcut(11, 2304)},
        {QStringLiteral("qx.hotkeyOCR"), shortcut(31, 2816)},
        {QStringLiteral("qx.hotkeySummarize"), shortcut(1, 2304)},
        {QStringLiteral("qx.hotkeyClipboard"), shortcut(9, 768)},
        {QStringLiteral("velto.tripleSpaceTranslate"), boolean(true)},
        {QStringLiteral("velto.doubleCmdCTranslate"), boolean(true)},
        {openAIKeyName, text(QString())},
        {deepLKeyName, text(QString())},
    };
    const auto it = table.constFind(key);
    if (it == table.cend())
        return std::nullopt;
    return *it;
}

// Any number, whatever width or kind of integer a caller's value holds; a flag is no number.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A text preference of the community edition, trimmed; none when absent, not a text or blank.
std::optional<QString> communityText(const QVariantMap& community, const QString& key)
{
    const QVariant value = community.value(key);
    // Checked before toString, which would turn a number into text: a stored 123 gives none, not
    // "123".
    if (UserDefaults::typeOf(value) != UserDefaults::Type::String)
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

void copyPreferences(const CommunityEditionImport::Categories& categories, const QVariantMap& community,
                     const QVariantMap& own, UserDefaults& defaults)
{
    QStringList keys;
    if (categories.contains(CommunityImportCategory::settings))
        keys << CommunityEditionImport::settingsKeys();
    if (categories.contains(CommunityImportCategory::hotkeys))
        keys << CommunityEditionImport::hotkeyKeys();
    if (categories.contains(CommunityImportCategory::gestures))
        keys << CommunityEditionImport::gestureKeys();
    // With qx.maxChars at 80000 in the community edition, an own 60000 equals the factory value
    // and is replaced, an own 50000 differs and stays, and an absent one is filled in.
    for (const QString& key : std::as_const(keys)) {
        if (!community.contains(key))
            continue;
        // The user's own choices win over the community edition's.
        if (own.contains(key) && !CommunityEditionImport::isFactoryDefault(key, own.value(key)))
            continue;
        // A failed write costs this key alone: the loop goes on with the next one and the import
        // is not stopped.
        if (!defaults.setValue(key, community.value(key)))
            Log::warn(QStringLiteral("community import: %1 not copied: %2").arg(key, defaults.lastError()));
    }
}

// Makes the settings object publish what was copied, without leaving behind the keys its load
// writes back for preferences the user never stored.
void reloadSettings(UserDefaults& defaults)
{
    const QVariantMap before = defaults.storedValues();
    AppSettings::shared().reloadFromDefaults();
    const QVariantMap after = defaults.storedValues();
    // Iterates over the snapshot while removing from the defaults, so the loop's iterators stay
    // valid. Only new keys go; a value the load rewrote under a key that was already there is left
    // as it is.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            defaults.remove(it.key());
    }
}

// Takes over the community edition's API keys where this application has none. A key the keyring
// refuses ends the import: without it the imported key would be gone at the next start.
void importCredentials(const QVariantMap& community, UserDefaults& defaults)
{
    AppSettings& settings = AppSettings::shared();
    bool importedOpenAIKey = false;
    // Blank counts as none, so a key of spaces is replaced, while any other own key wins without a
    // comparison.
    if (settings.openAIKey().trimmed().isEmpty()) {
        if (const auto key = communityText(community, openAIKeyName)) {
            if (const auto reason = settings.saveOpenAIKey(*key))
                throw CommunityImportError(CommunityImportError::Kind::keyringRefused, *reason);
            importedOpenAIKey = true;
        }
    }
    if (settings.deepLKey().trimmed().isEmpty()) {
        if (const auto key = communityText(community, deepLKeyName)) {
            QString reason;
            // The keyring write comes first and the settings object gets the key only once it is
            // stored, so a refused key does not reach the settings.
            if (!KeyringStore::shared().set(*key, deepLKeyName, &reason))
                throw CommunityImportError(CommunityImportError::Kind::keyringRefused, reason);
            settings.setDeepLKey(*key);
        }
    }
    // Switches the engine only when this run brought in an OpenAI key and no mode is stored as
    // text; a DeepL key alone changes nothing. This relies on reloadSettings having removed any
    // mode its load wrote back, which would otherwise pass for the user's choice.
    if (importedOpenAIKey && UserDefaults::typeOf(defaults.storedObject(engineModeKey)) != UserDefaults::Type::String)
        settings.setEngineMode(EngineMode::customBYOK);
}

QString dataFile(const QString& name)
{
    return CommunityEditionImport::dataFolder() + QLatin1Char('/') + name;
}

} // namespace

QString CommunityImportCategory::title() const
{
    static constexpr const char* titles[] = {
        LN("General settings"),    LN("Global shortcuts"),  LN("Global gestures"),   LN("API keys"),
        LN("Translation history"), LN("Clipboard history"), LN("Translation cache"),
    };
    // Titles are found by index, so they must follow the order of rawValues; the assertion catches
    // a missing title but not two swapped ones.
    static_assert(std::size(titles) == std::size(rawValues));
    return L(titles[index()]);
}

// m_what is built by description(), which reads m_kind and m_detail, so it has to stay declared
// after them in the class: members are initialised in declaration order. Keeping the bytes in a
// member lets what() hand out a pointer that lasts as long as the exception.
CommunityImportError::CommunityImportError(Kind kind, QString detail)
    : m_kind(kind)
    , m_detail(std::move(detail))
    , m_what(description().toUtf8())
{
}

QString CommunityImportError::description() const
{
    switch (m_kind) {
    case Kind::communityRunning:
        return L("Quit the community edition of Veltora before importing history, clipboard items, or cache.");
    case Kind::keyringRefused:
        return Lf("The system keyring did not store the imported API key: %1$@", m_detail);
    case Kind::storeFailed:
        return m_detail;
    }
    return m_detail;
}

QString CommunityEditionImport::preferencesFile()
{
    return AppPaths::configHome() + QLatin1Char('/') + communityBundleID + QLatin1Char('/') + communityBundleID
           + QStringLiteral(".json");
}

// Takes the parent of this application's data folder and appends the name: a support folder x/app
// gives x/Veltora. QFileInfo works on the path text here, so neither folder needs to exist.
QString CommunityEditionImport::dataFolder()
{
    // Beside this application's own data folder, under the same data home.
    return QFileInfo(AppPaths::applicationSupportDir()).absolutePath() + QStringLiteral("/Veltora");
}

bool CommunityEditionImport::hasCommunityData()
{
    return QFileInfo::exists(preferencesFile()) || QFileInfo::exists(dataFolder());
}

bool CommunityEditionImport::isCommunityRunning()
{
    // Without a workspace service nothing can be asked; the answer is then no, and run does not
    // hold back file imports.
    Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace)
        return false;
    // The list may still hold an instance that has just quit.
    const QList<Platform::RunningApplication> instances = workspace->runningApplications(communityBundleID);
    return std::any_of(instances.cbegin(), instances.cend(), [workspace](const Platform::RunningApplication& app) {
        return !workspace->isTerminated(app);
    });
}

QVariantMap CommunityEditionImport::communityPreferences()
{
    QString error;
    // A missing file is ordinary and stays quiet; one that exists but cannot be read is logged.
    // Both give an empty map, with which run copies no preference or API key but still imports the
    // chosen files.
    if (auto values = UserDefaults::readDomainFileAt(preferencesFile(), &error))
        return *values;
    if (QFileInfo::exists(preferencesFile()))
        Log::warn(QStringLiteral("community preferences unreadable, nothing copied: %1").arg(error));
    return {};
}

// The engine mode and the two API keys are not among these; importCredentials deals with them.
// Each key listed has a default in factoryValue, which decides whether a value stored here may be
// overwritten.
const QStringList& CommunityEditionImport::settingsKeys()
{
    static const QStringList keys = {
        QStringLiteral("qx.targetLanguage"),         QStringLiteral("qx.sourceLanguage"),
        QStringLiteral("qx.openAIBaseURL"),          QStringLiteral("qx.openAIModel"),
        QStringLiteral("qx.llmGlossary"),            QStringLiteral("qx.llmStyle"),
        QStringLiteral("qx.llmNoThink"),             QStringLiteral("qx.summaryLanguage"),
        QStringLiteral("qx.capturePreference"),      QStringLiteral("qx.maxBlocks"),
        QStringLiteral("qx.maxChars"),               QStringLiteral("qx.showPanel"),
        QStringLiteral("qx.showCapsule"),            QStringLiteral("qx.petRoaming"),
        QStringLiteral("qx.petChatter"),             QStringLiteral("qx.petVoice"),
        QStringLiteral("qx.petPersona"),             QStringLiteral("qx.petChatterDelay"),
        QStringLiteral("qx.panelOpacity"),           QStringLiteral("qx.injectStyle"),
        QStringLiteral("qx.deepLFree"),              QStringLiteral("velto.interfaceLanguage"),
        QStringLiteral("velto.writingLanguage"),     QStringLiteral("velto.inputBackTranslation"),
        QStringLiteral("velto.autoDictionaryMode"),  QStringLiteral("velto.ocrSmartUnwrap"),
        QStringLiteral("velto.customSelectionActions"), QStringLiteral("velto.capsuleStyle"),
        QStringLiteral("velto.capsuleDockEdge"),     QStringLiteral("velto.selectionToolbar"),
        QStringLiteral("qx.siteRules"),
    };
    return keys;
}

const QStringList& CommunityEditionImport::hotkeyKeys()
{
    static const QStringList keys = {
        QStringLiteral("qx.hotkeyPanel"),  QStringLiteral("qx.hotkeyRegion"), QStringLiteral("qx.hotkeyRegionExtract"),
        QStringLiteral("qx.hotkeyInput"),  QStringLiteral("qx.hotkeyInject"), QStringLiteral("qx.hotkeyOCR"),
        QStringLiteral("qx.hotkeySummarize"), QStringLiteral("qx.hotkeyClipboard"),
    };
    return keys;
}

const QStringList& CommunityEditionImport::gestureKeys()
{
    static const QStringList keys = {QStringLiteral("velto.tripleSpaceTranslate"),
                                     QStringLiteral("velto.doubleCmdCTranslate")};
    return keys;
}

bool CommunityEditionImport::isFactoryDefault(const QString& key, const QVariant& value)
{
    const std::optional<Factory> factory = factoryValue(key);
    if (!factory)
        return false;
    const UserDefaults::Type type = UserDefaults::typeOf(value);
    switch (factory->kind) {
    case Factory::Kind::text:
        return type == UserDefaults::Type::String && value.toString() == factory->value.toString();
    case Factory::Kind::boolean:
        if (type == UserDefaults::Type::Boolean)
            return value.toBool() == factory->value.toBool();
        // A flag may also be stored as a number: for a factory true, 1 gives 1 != 0, which is true
        // and matches, while 0 gives false and counts as the user's choice. A text such as "true"
        // does not match.
        return isNumber(value) && (value.toDouble() != 0) == factory->value.toBool();
    case Factory::Kind::number:
        // Compared as doubles, so an integer 400 and a 400.0 both match the factory 400.
        return isNumber(value) && value.toDouble() == factory->value.toDouble();
    case Factory::Kind::shortcut: {
        if (type != UserDefaults::Type::String)
            return false;
        // This build ships other shortcuts than the community edition; a stored copy of either
        // default was never the user's choice.
        const auto own = AppSettings::factoryHotkey(key);
        return value.toString() == factory->value.toString() || (own && value.toString() == own->encode());
    }
    case Factory::Kind::never:
        return false;
    }
    return false;
}

// The set is taken by value because a coroutine keeps its parameters in its own frame: it is still
// read after the cache import suspends, when a reference to the caller's set could dangle.
QCoro::Task<> CommunityEditionImport::run(Categories categories)
{
    const bool copiesFiles = std::any_of(categories.cbegin(), categories.cend(),
                                         [](const CommunityImportCategory& c) { return c.copiesFiles(); });
    // Only the file categories are held back: {settings, hotkeys} goes through while the community
    // edition runs, {settings, cache} throws here, before the first write.
    if (copiesFiles && isCommunityRunning())
        throw CommunityImportError(CommunityImportError::Kind::communityRunning);

    UserDefaults& defaults = UserDefaults::standard();
    const QVariantMap community = communityPreferences();
    copyPreferences(categories, community, defaults.storedValues(), defaults);
    reloadSettings(defaults);

    if (categories.contains(CommunityImportCategory::credentials))
        importCredentials(community, defaults);

    // Each store reads the community file itself, keeps what it already holds and re-reads its own
    // file afterwards, so a store that imported nothing has nothing to reload.
    try {
        // A chosen category whose file is missing is passed over without an error; the marker
        // lists it all the same.
        if (categories.contains(CommunityImportCategory::history)) {
            if (const QString file = dataFile(QStringLiteral("history-v1.json")); QFileInfo::exists(file))
                TranslationHistoryStore::shared().importCommunityEntries(file);
        }
        if (categories.contains(CommunityImportCategory::clipboard)) {
            const QString folder = dataFile(QStringLiteral("ClipboardHistory"));
            if (QFileInfo::exists(folder + QLatin1Char('/') + ClipboardHistoryStore::archiveName))
                ClipboardHistoryStore::shared().importCommunityArchive(folder);
        }
        if (categories.contains(CommunityImportCategory::cache)) {
            // The wait is inside the try because a task hands its exception over at co_await. It
            // is the only place where run suspends, so other code may run before the marker is
            // written.
            if (const QString file = dataFile(TranslationCache::fileName); QFileInfo::exists(file))
                co_await TranslationCache::shared().importCommunityCache(file);
        }
    } catch (const TranslationHistoryError& e) {
        // Turns the stores' own error types into the one callers are told to expect; an exception
        // of another type passes through unchanged.
        throw CommunityImportError(CommunityImportError::Kind::storeFailed, e.description());
    } catch (const ClipboardImportError& e) {
        throw CommunityImportError(CommunityImportError::Kind::storeFailed, e.description());
    } catch (const TranslationCacheError& e) {
        throw CommunityImportError(CommunityImportError::Kind::storeFailed, e.description());
    }

    QStringList chosen;
    for (const CommunityImportCategory& category : std::as_const(categories))
        chosen << category.rawValue();
    // QSet has no fixed order, so sorting makes the same choice give the same list: settings and
    // cache are recorded as cache, settings.
    chosen.sort();
    // Reached only when no step threw. It records what was chosen, with the time in UTC, under a
    // single key, so a later import replaces the record of an earlier one.
    defaults.setValue(markerKey, QVariantMap{
                                     {QStringLiteral("source"), communityBundleID},
                                     {QStringLiteral("categories"), chosen},
                                     {QStringLiteral("date"), QDateTime::currentDateTimeUtc()},
                                 });
}
