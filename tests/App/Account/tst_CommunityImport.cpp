// The community-edition import over temporary XDG folders: the community edition's preferences
// file and data folder are written where it keeps them, this application's preferences start
// empty, the keyring is the in-memory one and the running applications are a stand-in's.
#include "App/Account/CommunityEditionImport.h"
#include "App/AppSettings.h"
#include "App/Clipboard/ClipboardHistoryStore.h"
#include "App/History/TranslationHistoryStore.h"
#include "App/KeyringStore.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Translate/TranslationCache.h"
#include "Util/AppPaths.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include "support/AwaitTask.h"
#include "support/PreferencesSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUuid>

using Category = CommunityImportCategory;
using Categories = CommunityEditionImport::Categories;

namespace {

// A domain used only to let UserDefaults produce a file in its own format;
// writeCommunityPreferences removes it again, so it does not linger beside the application's own.
const QString seedDomain = QStringLiteral("test.community-seed");

// Writes the community edition's preferences file in the store's own format.
void writeCommunityPreferences(const QVariantMap& values)
{
    // Storing the values under the seed domain creates its file, which is then copied to the place
    // where the import looks. This keeps the tests free of a second, handwritten version of the
    // format.
    QVERIFY(UserDefaults::setPersistentDomain(values, seedDomain));
    const QString target = CommunityEditionImport::preferencesFile();
    QDir().mkpath(QFileInfo(target).path());
    // QFile::copy does not overwrite, so a file left from an earlier call has to go first.
    QFile::remove(target);
    QVERIFY(QFile::copy(AppPaths::userDefaultsFile(seedDomain), target));
    QVERIFY(UserDefaults::removePersistentDomain(seedDomain));
}

// Replaces whatever the file held and creates missing folders. False means that it could not be
// opened or was written short, so callers wrap it in QVERIFY.
bool writeData(const QString& relativePath, const QByteArray& data)
{
    const QString path = CommunityEditionImport::dataFolder() + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// A file that cannot be opened reads as empty, so compare the result with bytes that are not empty
// to prove that the file exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Blocks until the import has finished. Its failure leaves here as a CommunityImportError, which
// failedImport and the tests with their own try block catch.
void runImport(const Categories& categories)
{
    TestSupport::awaitTask(CommunityEditionImport::run(categories));
}

// An empty optional means that the import succeeded. Exceptions of another type are not caught and
// fail the test.
std::optional<CommunityImportError::Kind> failedImport(const Categories& categories)
{
    try {
        runImport(categories);
    } catch (const CommunityImportError& error) {
        return error.kind();
    }
    return std::nullopt;
}

UserDefaults& own()
{
    return UserDefaults::standard();
}

// A missing marker gives an empty list, just as an import of no categories does; tests that need
// to know whether the marker exists ask hasStoredValue.
QStringList markerCategories()
{
    return own().dictionaryValue(CommunityEditionImport::markerKey).value_or(QVariantMap())
        .value(QStringLiteral("categories"))
        .toStringList();
}

// A community clipboard archive with one image record, its picture named "a.png". The shared
// store outlives each test and skips records it holds, so every archive has a hash of its own.
QByteArray imageArchive(const QString& hash)
{
    // The hash is spliced into the JSON without escaping, so it must not contain quotes or
    // backslashes; those from uniqueHash do not. The record ID is the same in every archive, and
    // tests find the record by its hash.
    return R"({"categories":[],"items":[{"id":"0F8A5C1E-9B7D-4E2A-8C3F-1D2E3F4A5B6C","kind":"image",)"
           R"("text":"Image 2×2","imageFilename":"a.png","createdAt":"2024-01-01T00:00:00Z",)"
           R"("categoryID":"clipboard","isPinned":false,"contentHash":")"
           + hash.toUtf8() + R"("}]})";
}

QString uniqueHash()
{
    return QStringLiteral("h-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The folder belongs to the shared store and may hold pictures from earlier tests, so callers take
// a list before the import and compare it with the one after.
QStringList ownImages()
{
    return QDir(ClipboardHistoryStore::shared().imagesDirectory()).entryList(QDir::Files);
}

// A folder beside the community data, where a crafted link may lead.
QString outsideFolder()
{
    // init does not clear this folder, so its files can outlast a test; users overwrite or remove
    // what they need there.
    const QString folder = QFileInfo(CommunityEditionImport::dataFolder()).absolutePath() + QStringLiteral("/elsewhere");
    QDir().mkpath(folder);
    return folder;
}

// Puts a symbolic link at the path in the community folder, leading to the target. QFile::link
// fails when something already has that name, so the ordinary file must not be written first.
bool linkData(const QString& relativePath, const QString& target)
{
    const QString path = CommunityEditionImport::dataFolder() + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    return QFile::link(target, path);
}

// A file of `size` bytes that takes no room: refused files must be refused before they are read.
bool writeSparse(const QString& relativePath, qint64 size)
{
    const QString path = CommunityEditionImport::dataFolder() + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // resize sets the length without writing content, so a test can ask for a gigabyte at almost
    // no cost on file systems that support sparse files.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size);
}

bool hasRecord(const QString& hash)
{
    const QList<ClipboardItem> items = ClipboardHistoryStore::shared().items();
    return std::any_of(items.cbegin(), items.cend(), [&](const ClipboardItem& item) { return item.contentHash == hash; });
}

// Both texts go into the JSON as they are, so they must be free of quotes and backslashes.
QByteArray historyJson(const QString& source, const QString& translation)
{
    return "[{\"id\":\"0F8A5C1E-9B7D-4E2A-8C3F-1D2E3F4A5B6C\",\"source\":\"" + source.toUtf8()
           + "\",\"translation\":\"" + translation.toUtf8()
           + "\",\"targetLanguageName\":\"en\",\"origin\":\"Selection\",\"createdAt\":700000000}]";
}

} // namespace

// Preferences, keyring, community folders and running applications start anew for each test or
// table row. The clipboard store is shared for the whole run, so clipboard checks look for a
// record of their own or compare before and after instead of counting on an empty store.
class tst_CommunityImport : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::MemorySecretStore> m_keychain;
    std::shared_ptr<Platform::FakeWorkspace> m_workspace;

    // Makes the community edition appear among the running applications. The workspace is replaced
    // in init, so this lasts for one test.
    void communityRuns()
    {
        Platform::RunningApplication app;
        app.processIdentifier = 5150;
        app.bundleIdentifier = CommunityEditionImport::communityBundleID;
        m_workspace->addRunning(app);
    }

private Q_SLOTS:
    void init()
    {
        // The sandbox returns the in-memory keyring, which tests use to plant keys, read them back
        // or make a write fail.
        m_keychain = PreferencesSandbox::reset();
        // The language is fixed because some expectations depend on it: the error text "too large"
        // is matched in English.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        // Both places are removed whole, so neither a file nor a link planted by one test is found
        // by the next.
        QDir(QFileInfo(CommunityEditionImport::preferencesFile()).path()).removeRecursively();
        QDir(CommunityEditionImport::dataFolder()).removeRecursively();
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::Workspace>(m_workspace);
    }

    void detection()
    {
        QVERIFY(!CommunityEditionImport::hasCommunityData());
        QVERIFY(writeData(QStringLiteral("velto-cache-v2.json"), "{}"));
        QVERIFY(CommunityEditionImport::hasCommunityData());
        // Taking the data folder away first means that the second positive answer can come only
        // from the preferences file; either of the two is enough alone.
        QDir(CommunityEditionImport::dataFolder()).removeRecursively();
        writeCommunityPreferences({{QStringLiteral("qx.maxBlocks"), 10}});
        QVERIFY(CommunityEditionImport::hasCommunityData());
    }

    // The last column says whether a value counts as untouched. The import relies on this answer:
    // an own value at factory state may be replaced, any other is the user's choice and stays. A
    // wrong true here would therefore cost a user a setting.
    void factoryValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("factory");
        // The value goes in as a QVariant so that its type is kept; 60000, 60000.0 and "60000" are
        // three different cases for the function under test.
        const auto row = [](const char* name, const char* key, const QVariant& value, bool factory) {
            QTest::newRow(name) << QString::fromLatin1(key) << value << factory;
        };
        // Every row of the table at its factory value.
        row("targetLanguage", "qx.targetLanguage", QStringLiteral("en"), true);
        row("sourceLanguage", "qx.sourceLanguage", QStringLiteral("auto"), true);
        row("openAIBaseURL", "qx.openAIBaseURL", AppSettings::defaultOpenAIBaseURL, true);
        row("openAIModel", "qx.openAIModel", QStringLiteral("gpt-4o-mini"), true);
        row("llmGlossary", "qx.llmGlossary", QString(""), true);
        row("llmStyle", "qx.llmStyle", QStringLiteral("faithful"), true);
        row("llmNoThink", "qx.llmNoThink", true, true);
        row("summaryLanguage", "qx.summaryLanguage", QStringLiteral("en"), true);
        row("capturePreference", "qx.capturePreference", QStringLiteral("auto"), true);
        row("maxBlocks", "qx.maxBlocks", 400, true);
        row("maxChars", "qx.maxChars", 60000, true);
        row("showPanel", "qx.showPanel", true, true);
        row("showCapsule", "qx.showCapsule", true, true);
        row("petRoaming", "qx.petRoaming", true, true);
        row("petChatter", "qx.petChatter", true, true);
        row("petVoice", "qx.petVoice", true, true);
        row("petPersona", "qx.petPersona", QStringLiteral("curious"), true);
        row("petChatterDelay", "qx.petChatterDelay", 10.0, true);
        row("panelOpacity", "qx.panelOpacity", 1.0, true);
        row("injectStyle", "qx.injectStyle", QStringLiteral("replace"), true);
        row("deepLFree", "qx.deepLFree", true, true);
        row("interfaceLanguage", "velto.interfaceLanguage", QStringLiteral("system"), true);
        row("writingLanguage", "velto.writingLanguage", QStringLiteral("en"), true);
        row("inputBackTranslation", "velto.inputBackTranslation", true, true);
        row("autoDictionaryMode", "velto.autoDictionaryMode", true, true);
        row("ocrSmartUnwrap", "velto.ocrSmartUnwrap", true, true);
        row("capsuleStyle", "velto.capsuleStyle", QStringLiteral("alien"), true);
        row("capsuleDockEdge", "velto.capsuleDockEdge", QStringLiteral("trailing"), true);
        row("selectionToolbar", "velto.selectionToolbar", true, true);
        // Shortcuts are compared as encoded text, two numbers with a bar between them.
        row("hotkeyPanel", "qx.hotkeyPanel", QStringLiteral("17|2048"), true);
        row("hotkeyRegion", "qx.hotkeyRegion", QStringLiteral("1|2048"), true);
        row("hotkeyRegionExtract", "qx.hotkeyRegionExtract", QStringLiteral("1|2560"), true);
        row("hotkeyInput", "qx.hotkeyInput", QStringLiteral("36|2048"), true);
        row("hotkeyInject", "qx.hotkeyInject", QStringLiteral("11|2304"), true);
        row("hotkeyOCR", "qx.hotkeyOCR", QStringLiteral("31|2816"), true);
        row("hotkeySummarize", "qx.hotkeySummarize", QStringLiteral("1|2304"), true);
        row("hotkeyClipboard", "qx.hotkeyClipboard", QStringLiteral("9|768"), true);
        row("tripleSpace", "velto.tripleSpaceTranslate", true, true);
        row("doubleCopy", "velto.doubleCmdCTranslate", true, true);
        row("openAIKey", "qx.openAIKey", QString(""), true);
        row("deepLKey", "qx.deepLKey", QString(""), true);
        // This build's own shortcut defaults were never the user's choice either.
        row("own clipboard default", "qx.hotkeyClipboard", QStringLiteral("9|2304"), true);
        // These defaults are computed and not written out, so the rows stay right if the build's
        // own shortcuts change. The keys must have a factory shortcut, because the result is
        // dereferenced.
        row("own panel default", "qx.hotkeyPanel", AppSettings::factoryHotkey("qx.hotkeyPanel")->encode(), true);
        row("own OCR default", "qx.hotkeyOCR", AppSettings::factoryHotkey("qx.hotkeyOCR")->encode(), true);
        // Types: a number reads as a flag, a flag never as a number or a text.
        row("flag as the number 1", "qx.showPanel", 1, true);
        row("flag as the number 0", "qx.showPanel", 0, false);
        row("flag false", "qx.showPanel", false, false);
        row("number as a double", "qx.maxChars", 60000.0, true);
        row("number as text", "qx.maxChars", QStringLiteral("60000"), false);
        // Converted to a number, true would be 1.0 and equal the factory opacity, so the type has
        // to be looked at before the value.
        row("number as a flag", "qx.panelOpacity", true, false);
        row("text differs in case", "qx.llmStyle", QStringLiteral("Faithful"), false);
        // Zero must not pass for the empty text that is the factory glossary.
        row("text as a number", "qx.llmGlossary", 0, false);
        row("another shortcut", "qx.hotkeyPanel", QStringLiteral("17|2304"), false);
        // Lists have no factory value: even an empty one counts as chosen, since the user may have
        // emptied it.
        row("never a factory value", "velto.customSelectionActions", QVariantList(), false);
        row("site rules never", "qx.siteRules", QVariantList(), false);
        // An unknown key is reported as not factory, the answer that leaves an existing value
        // alone.
        row("unknown key", "qx.somethingElse", true, false);
    }

    void factoryValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, factory);
        QCOMPARE(CommunityEditionImport::isFactoryDefault(key, value), factory);
    }

    void freshInstallationCopiesEverySetting()
    {
        // A community edition set up away from every factory value, with values this build can load.
        const QVariantMap community = {
            {QStringLiteral("qx.targetLanguage"), QStringLiteral("ja")},
            {QStringLiteral("qx.sourceLanguage"), QStringLiteral("en")},
            {QStringLiteral("qx.openAIBaseURL"), QStringLiteral("https://llm.example.org/v1")},
            {QStringLiteral("qx.openAIModel"), QStringLiteral("local-model")},
            {QStringLiteral("qx.llmGlossary"), QStringLiteral("Veltora = Veltora")},
            {QStringLiteral("qx.llmStyle"), QStringLiteral("academic")},
            {QStringLiteral("qx.llmNoThink"), false},
            {QStringLiteral("qx.summaryLanguage"), QStringLiteral("ko")},
            {QStringLiteral("qx.capturePreference"), QStringLiteral("ocr")},
            {QStringLiteral("qx.maxBlocks"), 123},
            {QStringLiteral("qx.maxChars"), 4567},
            {QStringLiteral("qx.showPanel"), false},
            {QStringLiteral("qx.showCapsule"), false},
            {QStringLiteral("qx.petRoaming"), false},
            {QStringLiteral("qx.petChatter"), false},
            {QStringLiteral("qx.petVoice"), false},
            {QStringLiteral("qx.petPersona"), QStringLiteral("quiet")},
            {QStringLiteral("qx.petChatterDelay"), 25.0},
            {QStringLiteral("qx.panelOpacity"), 0.8},
            {QStringLiteral("qx.injectStyle"), QStringLiteral("blur")},
            {QStringLiteral("qx.deepLFree"), false},
            {QStringLiteral("velto.interfaceLanguage"), QStringLiteral("ja")},
            {QStringLiteral("velto.writingLanguage"), QStringLiteral("ja")},
            {QStringLiteral("velto.inputBackTranslation"), false},
            {QStringLiteral("velto.autoDictionaryMode"), false},
            {QStringLiteral("velto.ocrSmartUnwrap"), false},
            {QStringLiteral("velto.capsuleStyle"), QStringLiteral("pill")},
            {QStringLiteral("velto.capsuleDockEdge"), QStringLiteral("leading")},
            {QStringLiteral("velto.selectionToolbar"), false},
            {QStringLiteral("qx.siteRules"), QByteArray("[]")},
        };
        // The shortcut is in the file but not in the map that the loop below walks, so it can be
        // checked separately as something the import must leave out.
        QVariantMap withShortcut = community;
        withShortcut.insert(QStringLiteral("qx.hotkeyPanel"), QStringLiteral("12|2048"));
        writeCommunityPreferences(withShortcut);
        // The running application has loaded its settings, which stores every one of them.
        AppSettings::shared();

        // By now every setting has a stored value, each at its factory state. A test for "is
        // something stored" would copy nothing, so the import has to compare with the factory
        // values to see that the user chose none of them.
        runImport({Category::settings});
        // Reads the stored objects directly, so each setting is checked as it was written and not
        // as the settings object interprets it.
        for (auto it = community.cbegin(); it != community.cend(); ++it)
            QCOMPARE(own().storedObject(it.key()), it.value());
        // The settings object had loaded 400 before the import. Reading 123 from it shows that the
        // import also refreshes what is in memory and not just the stored values.
        QCOMPARE(AppSettings::shared().maxBlocks(), qint64(123));
        QVERIFY(!AppSettings::shared().showPanelAutomatically());
        // Shortcuts were not chosen.
        QCOMPARE(own().storedObject(QStringLiteral("qx.hotkeyPanel")).toString(),
                 AppSettings::factoryHotkey(QStringLiteral("qx.hotkeyPanel"))->encode());
    }

    // An own value gives way only when it counts as untouched: 60000 is the factory maxChars and
    // becomes 9000, while 30000 was chosen and stays. The community value does not influence the
    // decision.
    void ownChoicesWin_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("ownValue");
        QTest::addColumn<QVariant>("communityValue");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("category");
        // The own value is stored as the number 1, which reads as true, the factory state of this
        // flag; the community's false therefore replaces it.
        QTest::newRow("own showPanel 1 reads as the factory true") << "qx.showPanel" << QVariant(1) << QVariant(false)
                                                                    << true << "settings";
        QTest::newRow("own maxChars at the factory 60000") << "qx.maxChars" << QVariant(60000) << QVariant(9000) << true
                                                           << "settings";
        QTest::newRow("own maxChars chosen") << "qx.maxChars" << QVariant(30000) << QVariant(9000) << false
                                             << "settings";
        QTest::newRow("own shortcut at the community default")
            << "qx.hotkeyPanel" << QVariant(QStringLiteral("17|2048")) << QVariant(QStringLiteral("12|2048")) << true
            << "hotkeys";
        // The clipboard shortcut has two untouched values, the community edition's default and
        // this build's, and either may be replaced.
        QTest::newRow("own shortcut at this build's default")
            << "qx.hotkeyClipboard" << QVariant(QStringLiteral("9|2304")) << QVariant(QStringLiteral("9|4352")) << true
            << "hotkeys";
        QTest::newRow("own shortcut chosen") << "qx.hotkeyPanel" << QVariant(QStringLiteral("2|4096"))
                                             << QVariant(QStringLiteral("12|2048")) << false << "hotkeys";
        // The factory state of the gesture is on, so a stored false is a decision and survives the
        // community's true.
        QTest::newRow("own gesture off") << "velto.tripleSpaceTranslate" << QVariant(false) << QVariant(true) << false
                                         << "gestures";
        // An empty list of actions is still the user's own list, so it is not filled from the
        // community edition.
        QTest::newRow("own custom actions") << "velto.customSelectionActions" << QVariant(QByteArray("[]"))
                                            << QVariant(QByteArray("[{}]")) << false << "settings";
        QTest::newRow("own site rules") << "qx.siteRules" << QVariant(QByteArray("[]"))
                                        << QVariant(QByteArray("[{\"host\":\"a\"}]")) << false
                                        << "settings";
    }

    void ownChoicesWin()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, ownValue);
        QFETCH(QVariant, communityValue);
        QFETCH(bool, copied);
        QFETCH(QString, category);
        // The own value is written before the import and without loading the settings object, so
        // the import meets exactly this value and type.
        QVERIFY(own().setValue(key, ownValue));
        writeCommunityPreferences({{key, communityValue}});
        // The category comes from the table as text; a name that fromRawValue does not know would
        // give nothing to dereference.
        runImport({*Category::fromRawValue(category)});
        QCOMPARE(own().storedObject(key), copied ? communityValue : ownValue);
    }

    // The settings object writes back every preference it loads; the import leaves unset ones unset.
    void unsetPreferencesStayUnset()
    {
        writeCommunityPreferences({{QStringLiteral("qx.maxChars"), 9000}});
        // AppSettings has deliberately not been touched yet in this test. Loading it stores a
        // value for each setting, and the list of keys below would then hold far more than the two
        // expected.
        runImport({Category::settings});
        QStringList keys = own().storedValues().keys();
        keys.sort();
        // One key from the community file and the marker: nothing else may be stored, or a
        // preference the user never set would look like a stored one from then on.
        QCOMPARE(keys, QStringList({QStringLiteral("qx.maxChars"), CommunityEditionImport::markerKey}));
        QCOMPARE(AppSettings::shared().maxChars(), qint64(9000));
    }

    // An own key that is blank, including one of spaces, is replaced by the community's. The
    // engine mode moves to customBYOK only if no mode was ever stored; a stored one is kept even
    // when a key comes in.
    void credentials_data()
    {
        QTest::addColumn<QString>("ownOpenAIKey");
        QTest::addColumn<QString>("storedEngineMode");
        QTest::addColumn<QString>("expectedOpenAIKey");
        QTest::addColumn<QString>("expectedEngineMode");
        QTest::newRow("blank key, mode never stored") << "" << "" << "sk-community" << "customBYOK";
        QTest::newRow("blank key, mode stored") << "  " << "managedCloud" << "sk-community" << "managedCloud";
        QTest::newRow("own key kept") << "sk-own" << "managedCloud" << "sk-own" << "managedCloud";
    }

    void credentials()
    {
        QFETCH(QString, ownOpenAIKey);
        QFETCH(QString, storedEngineMode);
        QFETCH(QString, expectedOpenAIKey);
        QFETCH(QString, expectedEngineMode);
        // An empty column means that the item is not created at all, so the first row covers a
        // missing key and the second one that holds just spaces.
        if (!ownOpenAIKey.isEmpty())
            PreferencesSandbox::setKeychainItem(*m_keychain, QStringLiteral("qx.openAIKey"), ownOpenAIKey);
        if (!storedEngineMode.isEmpty())
            own().setValue(QStringLiteral("velto.engineMode"), storedEngineMode);
        // The spaces and the line break around the keys must be gone after the import: "
        // sk-community\n" is expected as "sk-community".
        writeCommunityPreferences({{QStringLiteral("qx.openAIKey"), QStringLiteral("  sk-community\n")},
                                   {QStringLiteral("qx.deepLKey"), QStringLiteral(" deepl-community ")}});

        runImport({Category::credentials});
        AppSettings& settings = AppSettings::shared();
        // The key is checked in the keyring and then in the settings object, since the next start
        // reads the first and the running application uses the second.
        QCOMPARE(PreferencesSandbox::keychainItem(*m_keychain, QStringLiteral("qx.openAIKey")).value_or(QString()),
                 expectedOpenAIKey);
        QCOMPARE(settings.openAIKey(), expectedOpenAIKey);
        // DeepL's key is taken whatever happened to the other one.
        QCOMPARE(PreferencesSandbox::keychainItem(*m_keychain, QStringLiteral("qx.deepLKey")),
                 std::optional<QString>(QStringLiteral("deepl-community")));
        QCOMPARE(settings.deepLKey(), QStringLiteral("deepl-community"));
        QCOMPARE(settings.engineMode().rawValue(), expectedEngineMode);
        QCOMPARE(markerCategories(), QStringList({QStringLiteral("credentials")}));
    }

    // A key the keyring refuses would be gone at the next start: the import fails before its marker.
    void refusedKeyFailsTheImport()
    {
        writeCommunityPreferences({{QStringLiteral("qx.openAIKey"), QStringLiteral("sk-community")},
                                   {QStringLiteral("qx.maxChars"), 9000}});
        // The keyring holds no key yet, so storing the imported one is an Add and meets this
        // failure. Its text has to reach the error's description, where the user can read the
        // reason.
        m_keychain->failOperation(Platform::MemorySecretStore::Operation::Add, QStringLiteral("the keyring is locked"));
        try {
            runImport({Category::settings, Category::credentials});
            // Reached only if the import does not throw; without it a silent success would pass
            // this block unnoticed.
            QFAIL("the import succeeded");
        } catch (const CommunityImportError& error) {
            QCOMPARE(error.kind(), CommunityImportError::Kind::keyringRefused);
            QVERIFY2(error.description().contains(QStringLiteral("the keyring is locked")), qPrintable(error.description()));
        }
        // The marker is written last, so its absence is what tells a later start that this import
        // did not finish.
        QVERIFY(!own().hasStoredValue(CommunityEditionImport::markerKey));
        QCOMPARE(AppSettings::shared().openAIKey(), QString());
        // The settings before it stay imported.
        QCOMPARE(own().storedObject(QStringLiteral("qx.maxChars")), QVariant(9000));
    }

    void runningCommunityEdition()
    {
        writeCommunityPreferences({{QStringLiteral("qx.maxChars"), 9000}, {QStringLiteral("qx.hotkeyPanel"), QStringLiteral("12|2048")}});
        QVERIFY(writeData(QStringLiteral("history-v1.json"), historyJson("hello", "bonjour")));
        communityRuns();
        // Each category that reads data files is paired with the settings, which could be imported
        // on their own. Empty preferences afterwards show that the running application is noticed
        // before anything is copied, not halfway through.
        for (const Category files : {Category::history, Category::clipboard, Category::cache}) {
            QCOMPARE(failedImport({Category::settings, files}), std::optional(CommunityImportError::Kind::communityRunning));
            QVERIFY(own().storedValues().isEmpty());
        }
        QVERIFY(TranslationHistoryStore::shared().entries().isEmpty());

        // Settings and shortcuts come from the preferences file, and these are imported even while
        // the community edition runs.
        runImport({Category::settings, Category::hotkeys});
        QCOMPARE(own().storedObject(QStringLiteral("qx.maxChars")), QVariant(9000));
        QCOMPARE(own().storedObject(QStringLiteral("qx.hotkeyPanel")), QVariant(QStringLiteral("12|2048")));
    }

    void dataFiles()
    {
        QVERIFY(writeData(QStringLiteral("history-v1.json"), historyJson("good morning", "bonjour")));
        QVERIFY(writeData(QStringLiteral("velto-cache-v2.json"), "{\"k1\":\"v1\",\"k2\":\"v2\"}"));
        QVERIFY(writeData(QStringLiteral("ClipboardHistory/history.json"),
                          R"({"categories":[],"items":[{"id":"11111111-2222-4333-8444-555555555555","kind":"text",)"
                          R"("text":"from community","createdAt":"2024-01-01T00:00:00Z","categoryID":"clipboard",)"
                          R"("isPinned":false,"contentHash":"h-community"}]})"));
        // All three data files go through one import, so each store must receive its own file: one
        // translation, two cache entries and one clipboard record.
        runImport({Category::history, Category::clipboard, Category::cache});
        QCOMPARE(TranslationHistoryStore::shared().entries().size(), 1);
        QCOMPARE(TranslationHistoryStore::shared().entries().first().translation, QStringLiteral("bonjour"));
        QCOMPARE(TranslationCache::shared().count(), 2);
        const QList<ClipboardItem> items = ClipboardHistoryStore::shared().items();
        // Searched for by its text, because the shared clipboard store may hold records from other
        // tests.
        QVERIFY(std::any_of(items.cbegin(), items.cend(),
                            [](const ClipboardItem& item) { return item.text == QLatin1String("from community"); }));
        QCOMPARE(markerCategories(), QStringList({"cache", "clipboard", "history"}));
    }

    // The picture's name in the archive contains a folder step. The clipboard part must fail on it
    // and not follow the path; the settings imported earlier remain, and no marker is written.
    void clipboardImageNamedWithAPath()
    {
        writeCommunityPreferences({{QStringLiteral("qx.maxChars"), 9000}});
        QVERIFY(writeData(QStringLiteral("ClipboardHistory/history.json"),
                          R"({"categories":[],"items":[{"id":"0F8A5C1E-9B7D-4E2A-8C3F-1D2E3F4A5B6C","kind":"image",)"
                          R"("text":"Image 2×2","imageFilename":"../secret.png","createdAt":"2024-01-01T00:00:00Z",)"
                          R"("categoryID":"clipboard","isPinned":false,"contentHash":"h-image"}]})"));
        QVERIFY(writeData(QStringLiteral("secret.png"), "not an image"));
        QCOMPARE(failedImport({Category::settings, Category::clipboard}),
                 std::optional(CommunityImportError::Kind::storeFailed));
        QCOMPARE(own().storedObject(QStringLiteral("qx.maxChars")), QVariant(9000));
        QVERIFY(!own().hasStoredValue(CommunityEditionImport::markerKey));
    }

    void clipboardImageCopied()
    {
        const QString hash = uniqueHash();
        QVERIFY(writeData(QStringLiteral("ClipboardHistory/history.json"), imageArchive(hash)));
        QVERIFY(writeData(QStringLiteral("ClipboardHistory/images/a.png"), "picture bytes"));
        // Taken before the import, so that the pictures added by it can be found by subtraction.
        // Their names are not assumed to be "a.png", since the store decides what to call its
        // copies.
        const QStringList before = ownImages();
        runImport({Category::clipboard});
        QVERIFY(hasRecord(hash));
        QStringList copies = ownImages();
        for (const QString& name : before)
            copies.removeOne(name);
        // Exactly one new picture, and the bytes compared below prove that it is the one from the
        // community folder.
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readAll(QDir(ClipboardHistoryStore::shared().imagesDirectory()).filePath(copies.first())),
                 QByteArray("picture bytes"));
    }

    // A crafted community folder: every file the import reads is refused when it is a link, or
    // when its real place is outside the folder it was found in; nothing of it comes in.
    void craftedLinksRefused_data()
    {
        QTest::addColumn<QString>("linked"); // the path in the community folder that is a link
        QTest::addColumn<QString>("target"); // what it links to, in the folder outside
        // The category travels as a plain int, and the test builds the Category from it again.
        QTest::addColumn<int>("category");
        QTest::newRow("clipboard image to a secret") << "ClipboardHistory/images/a.png" << "secret.txt"
                                                     << int(Category::clipboard);
        // An empty target links the whole images folder to the folder outside. The picture inside
        // it is then an ordinary file, so it is its real place that gives it away and not a link
        // of its own.
        QTest::newRow("clipboard images folder") << "ClipboardHistory/images" << "" << int(Category::clipboard);
        QTest::newRow("clipboard archive") << "ClipboardHistory/history.json" << "archive.json"
                                           << int(Category::clipboard);
        QTest::newRow("translation history") << "history-v1.json" << "history.json" << int(Category::history);
        QTest::newRow("translation cache") << "velto-cache-v2.json" << "cache.json" << int(Category::cache);
    }

    void craftedLinksRefused()
    {
        QFETCH(QString, linked);
        QFETCH(QString, target);
        QFETCH(int, category);
        const QString outside = outsideFolder();
        const QString hash = uniqueHash();
        const auto writeOutside = [&](const QString& name, const QByteArray& data) {
            QFile file(outside + QLatin1Char('/') + name);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
        };
        QVERIFY(writeOutside(QStringLiteral("secret.txt"), "the user's secret"));
        // The folder outside has a picture with the name the archive asks for. Without it the
        // linked images folder would fail for a missing file and the row would prove nothing.
        QVERIFY(writeOutside(QStringLiteral("a.png"), "the user's secret"));
        // Carries the hash of this row, so if the linked archive were read, hasRecord would find
        // its record.
        QVERIFY(writeOutside(QStringLiteral("archive.json"), imageArchive(hash)));
        QVERIFY(writeOutside(QStringLiteral("history.json"), historyJson("secret", "secret")));
        QVERIFY(writeOutside(QStringLiteral("cache.json"), "{\"secret\":\"secret\"}"));
        // The ordinary archive and picture are left out where the link is to go, because a link
        // cannot be created over an existing file or folder. The other one is still written, so
        // the link is the one thing wrong with the folder.
        if (!linked.startsWith(QLatin1String("ClipboardHistory/history.json")))
            QVERIFY(writeData(QStringLiteral("ClipboardHistory/history.json"), imageArchive(hash)));
        if (!linked.startsWith(QLatin1String("ClipboardHistory/images")))
            QVERIFY(writeData(QStringLiteral("ClipboardHistory/images/a.png"), "picture bytes"));
        QVERIFY(linkData(linked, outside + (target.isEmpty() ? QString() : QLatin1Char('/') + target)));
        // The stores are shared, so their content is noted before the import and compared
        // afterwards; a refusal must leave pictures, history and cache as they were.
        const QStringList images = ownImages();
        const auto history = TranslationHistoryStore::shared().entries();
        const int cached = TranslationCache::shared().count();

        QCOMPARE(failedImport({Category(Category::Value(category))}), std::optional(CommunityImportError::Kind::storeFailed));
        QVERIFY(!hasRecord(hash));
        QCOMPARE(ownImages(), images);
        QCOMPARE(TranslationHistoryStore::shared().entries(), history);
        QCOMPARE(TranslationCache::shared().count(), cached);
    }

    // Files far larger than what they hold are refused by their size, before a byte is read.
    void oversizedFilesRefusedUnread_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("category");
        QTest::newRow("translation cache") << "velto-cache-v2.json" << int(Category::cache);
        QTest::newRow("translation history") << "history-v1.json" << int(Category::history);
        QTest::newRow("clipboard archive") << "ClipboardHistory/history.json" << int(Category::clipboard);
    }

    void oversizedFilesRefusedUnread()
    {
        QFETCH(QString, file);
        QFETCH(int, category);
        // One shifted left by 30 is 1,073,741,824 bytes, or 1 GiB.
        QVERIFY(writeSparse(file, qint64(1) << 30));
        try {
            runImport({Category(Category::Value(category))});
            QFAIL("the import succeeded");
        } catch (const CommunityImportError& error) {
            QCOMPARE(error.kind(), CommunityImportError::Kind::storeFailed);
            // The kind alone would not be enough: a file of zero bytes is not valid JSON either,
            // and a failure to parse it could end in storeFailed too. The text shows that the size
            // was the reason.
            QVERIFY2(error.description().contains(QLatin1String("too large")), qPrintable(error.description()));
        }
    }

    void linkedPreferencesIgnored()
    {
        writeCommunityPreferences({{QStringLiteral("qx.maxChars"), 9000}});
        const QString path = CommunityEditionImport::preferencesFile();
        const QString moved = outsideFolder() + QStringLiteral("/prefs.json");
        // The folder outside can keep this file from an earlier run, and QFile::rename does not
        // replace an existing one.
        QFile::remove(moved);
        QVERIFY(QFile::rename(path, moved));
        // The link leads to a well-formed file that was importable a moment ago, so the link
        // itself is the only reason to ignore it. Unlike a linked data file, this does not fail
        // the import: the preferences count as absent.
        QVERIFY(QFile::link(moved, path));
        runImport({Category::settings});
        QVERIFY(!own().hasStoredValue(QStringLiteral("qx.maxChars")));
    }

    void marker()
    {
        // Choosing nothing is still a finished import, so the marker is written with an empty list
        // of categories.
        runImport({});
        const QVariantMap marker = own().dictionaryValue(CommunityEditionImport::markerKey).value_or(QVariantMap());
        QCOMPARE(marker.value(QStringLiteral("source")).toString(), QStringLiteral("com.brannic.Veltora"));
        QCOMPARE(marker.value(QStringLiteral("categories")).toList(), QVariantList());
        // The difference is taken without its sign, so the date may lie up to a minute to either
        // side of now; this leaves room for a slow machine.
        QVERIFY(qAbs(marker.value(QStringLiteral("date")).toDateTime().secsTo(QDateTime::currentDateTimeUtc())) < 60);

        // Chosen categories whose files are missing are listed too, sorted.
        runImport({Category::history, Category::cache, Category::gestures});
        // Given as history, cache, gestures and stored in alphabetical order, so the marker does
        // not depend on the order of the choice.
        QCOMPARE(markerCategories(), QStringList({"cache", "gestures", "history"}));
    }

    // The community edition's files are only read: a damaged preferences file counts as empty and is
    // neither moved aside nor rewritten.
    void damagedCommunityPreferences()
    {
        const QString path = CommunityEditionImport::preferencesFile();
        QDir().mkpath(QFileInfo(path).path());
        // The text breaks off after a comma with its braces still open. It already contains a
        // value for maxChars, so a reader that salvaged what it could would store 9000 and fail
        // the check below.
        const QByteArray damaged = "{\"format\": 1, \"values\": {\"qx.maxChars\": {\"int\": \"9000\"}, ";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        // Closing writes out the buffered bytes, so the import sees the whole text.
        file.close();

        // Neither category finds a value, yet the import does not throw: damaged preferences are
        // treated like empty ones.
        runImport({Category::settings, Category::credentials});
        QVERIFY(!own().hasStoredValue(QStringLiteral("qx.maxChars")));
        QCOMPARE(readAll(path), damaged);
        // The file must still be alone in its folder, so no renamed copy was put beside it.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList({QFileInfo(path).fileName()}));
        // Detection goes by the presence of the file and not by its content, so a damaged one
        // still counts as community data.
        QVERIFY(CommunityEditionImport::hasCommunityData());
    }
};

// Unlike QTEST_GUILESS_MAIN in the sign-in tests, this creates a GUI application object when the
// Qt GUI or Widgets module is linked.
QTEST_MAIN(tst_CommunityImport)
#include "tst_CommunityImport.moc"
