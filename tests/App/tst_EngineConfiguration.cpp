/*
 * Checks how AppSettings builds its state from two stores, the preferences and a keychain held in
 * memory, and what it hands on as a ProviderConfig. Each case starts from a fresh sandbox, seeds
 * the stores, sets up any keychain failure and only then calls AppSettings::shared(), because that
 * first call runs the load under test. Seeding after it would go unnoticed until a reload. The
 * cases cover the inferred engine mode, the move of plaintext keys into the keychain, the copy of
 * a former preferences domain and the stored capability report.
 */
#include "App/AppSettings.h"
#include "Util/UserDefaults.h"

#include "support/PreferencesSandbox.h"

#include <QTest>

using Platform::MemorySecretStore;
using OptString = std::optional<QString>;
// Lets optional texts be used as test data columns. The macro has to stand outside any namespace,
// which is also why the one for KeychainTrouble follows after the unnamed namespace is closed.
Q_DECLARE_METATYPE(OptString)

namespace {

// The two API key names are used both as preference names, where an old plaintext key may lie, and
// as keychain item names. The engine mode is used here as a preference only, and the access token
// as a keychain item only.
const QString openAIKey = QStringLiteral("qx.openAIKey");
const QString deepLKey = QStringLiteral("qx.deepLKey");
const QString engineModeKey = QStringLiteral("velto.engineMode");
const QString tokenKey = QStringLiteral("velto.account.accessToken");

// How the keychain behaves in a row.
enum class KeychainTrouble { None, ReadFails, WriteFails };

} // namespace

Q_DECLARE_METATYPE(KeychainTrouble)

class TestEngineConfiguration : public QObject {
    Q_OBJECT

    std::shared_ptr<MemorySecretStore> m_keychain;

    // An absent item is nullopt, which the tests keep apart from an item that holds an empty text.
    OptString item(const QString& key) const { return PreferencesSandbox::keychainItem(*m_keychain, key); }
    void setItem(const QString& key, const QString& value) { PreferencesSandbox::setKeychainItem(*m_keychain, key, value); }

private Q_SLOTS:
    // Runs before every data row as well, so no row sees the keychain, the preferences or the
    // failures of another.
    void init() { m_keychain = PreferencesSandbox::reset(); }

    // The first four columns are the state before the load, where nullopt means that nothing is
    // stored. storedAfter is the mode preference after it, and nullopt there means the load must
    // not record its guess.
    void engineModeInference_data()
    {
        QTest::addColumn<OptString>("storedMode");
        QTest::addColumn<OptString>("baseURL");
        QTest::addColumn<OptString>("keychainKey");
        QTest::addColumn<bool>("keychainLocked");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<OptString>("storedAfter");

        const OptString none;
        const OptString managed(QStringLiteral("managedCloud")), custom(QStringLiteral("customBYOK"));
        QTest::newRow("nothing configured") << none << none << none << false << "managedCloud" << managed;
        // Blanks and the closing slash are ignored in the comparison, so this still counts as the
        // default address and does not point to a server of the user's own.
        QTest::newRow("default address with a slash and blanks")
            << none << OptString(AppSettings::defaultOpenAIBaseURL + "/ \n") << none << false << "managedCloud" << managed;
        QTest::newRow("a local server") << none << OptString("http://127.0.0.1:11434/v1") << none << false << "customBYOK"
                                        << custom;
        QTest::newRow("an empty address") << none << OptString("  ") << none << false << "managedCloud" << managed;
        QTest::newRow("a key of blanks only") << none << none << OptString("  \t ") << false << "managedCloud" << managed;
        QTest::newRow("a key of the user's own") << none << none << OptString("sk-own") << false << "customBYOK" << custom;
        // The key alone would give customBYOK, as in the row above; a valid stored mode stops the
        // inference.
        QTest::newRow("a stored choice wins over a key")
            << managed << none << OptString("sk-own") << false << "managedCloud" << managed;
        QTest::newRow("a stored text that names no mode is inferred again")
            << OptString("byok") << none << OptString("sk-own") << false << "customBYOK" << custom;
        // An unreadable keychain says nothing about the key, so nothing is recorded.
        QTest::newRow("keychain unreadable, default address") << none << none << OptString("sk-own") << true
                                                             << "managedCloud" << none;
        // The address alone settles the mode here, so it is recorded although the key cannot be
        // read. In the row before, the result depended on the unread key and was left open for a
        // later load.
        QTest::newRow("keychain unreadable, custom address")
            << none << OptString("http://localhost:1234/v1") << OptString("sk-own") << true << "customBYOK" << custom;
    }

    void engineModeInference()
    {
        QFETCH(OptString, storedMode);
        QFETCH(OptString, baseURL);
        QFETCH(OptString, keychainKey);
        QFETCH(bool, keychainLocked);
        QFETCH(QString, mode);
        QFETCH(OptString, storedAfter);
        UserDefaults& d = UserDefaults::standard();
        if (storedMode)
            d.setValue(engineModeKey, *storedMode);
        if (baseURL)
            d.setValue(QStringLiteral("qx.openAIBaseURL"), *baseURL);
        if (keychainKey)
            setItem(openAIKey, *keychainKey);
        // Locked after the item is written and before the first shared(), so that the load meets a
        // key that exists but cannot be read.
        m_keychain->setLocked(keychainLocked);

        const AppSettings& settings = AppSettings::shared();

        QCOMPARE(settings.engineMode().rawValue(), mode);
        // Compared as optionals, so the check also fails when a mode was recorded in a row that
        // expects none.
        QCOMPARE(d.stringValue(engineModeKey), storedAfter);
        QCOMPARE(settings.providerConfig().isManagedCloud, mode == QLatin1String("managedCloud"));
        // Whatever the keychain did, the load never takes the user's key away.
        m_keychain->setLocked(false);
        // The lock is lifted first because the item has to be readable for this check.
        QCOMPARE(item(openAIKey), keychainKey);
    }

    void unreadableKeychainKeepsTheKeysUntilTheNextLoad()
    {
        setItem(openAIKey, QStringLiteral("sk-own"));
        setItem(deepLKey, QStringLiteral("dl-own"));
        m_keychain->failOperation(MemorySecretStore::Operation::Read, QStringLiteral("keyring locked"));

        AppSettings& settings = AppSettings::shared();
        // A key that cannot be read loads as empty, but that empty value must not be written back:
        // the keychain would lose the user's key.
        QCOMPARE(settings.openAIKey(), QString());
        QCOMPARE(settings.deepLKey(), QString());
        QCOMPARE(item(openAIKey), OptString("sk-own"));
        QCOMPARE(item(deepLKey), OptString("dl-own"));

        m_keychain->clearFailures();
        // Reads both stores again into the same instance. The first load saw no key and recorded
        // no mode, so this one is free to infer customBYOK from "sk-own"; a recorded managedCloud
        // would have won over the key.
        settings.reloadFromDefaults();
        QCOMPARE(settings.openAIKey(), QStringLiteral("sk-own"));
        QCOMPARE(settings.deepLKey(), QStringLiteral("dl-own"));
        QCOMPARE(settings.engineMode(), EngineMode::customBYOK);
    }

    // A row puts a key in the preferences and perhaps another in the keychain, and names the
    // failure during the load. The last three columns are the keychain item, the preference and
    // the value the settings return afterwards. The plaintext may be deleted only when the
    // keychain holds a key or the text is blank.
    void plaintextKeyMigration_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("plaintext");
        QTest::addColumn<OptString>("existing");
        QTest::addColumn<KeychainTrouble>("trouble");
        QTest::addColumn<OptString>("keychainAfter");
        QTest::addColumn<QVariant>("plaintextAfter"); // invalid: the preference is gone
        QTest::addColumn<QString>("loaded");

        const OptString none;
        const QVariant gone;
        QTest::newRow("moved trimmed") << openAIKey << QVariant(" sk-plain \n") << none << KeychainTrouble::None
                                       << OptString("sk-plain") << gone << "sk-plain";
        QTest::newRow("the DeepL key too") << deepLKey << QVariant("dl-plain") << none << KeychainTrouble::None
                                           << OptString("dl-plain") << gone << "dl-plain";
        // The keychain wins over the preference, and the plaintext copy is deleted all the same.
        QTest::newRow("an existing key is kept") << openAIKey << QVariant("sk-plain") << OptString("sk-kept")
                                                 << KeychainTrouble::None << OptString("sk-kept") << gone << "sk-kept";
        // An item with an empty text counts as no key, so it does not hold back the move.
        QTest::newRow("an empty item is replaced") << openAIKey << QVariant("sk-plain") << OptString("")
                                                   << KeychainTrouble::None << OptString("sk-plain") << gone << "sk-plain";
        QTest::newRow("a blank preference is dropped")
            << openAIKey << QVariant(" \n") << none << KeychainTrouble::None << none << gone << "";
        // The number is neither turned into the text "42" nor deleted; the preference stays as it
        // was.
        QTest::newRow("a preference that is not text is not a key")
            << openAIKey << QVariant(42) << none << KeychainTrouble::None << none << QVariant(qint64(42)) << "";
        // Without a successful read it is unknown whether a key exists, so nothing is written or
        // deleted. The loaded key is empty: the plaintext is not used as a substitute.
        QTest::newRow("keychain unreadable: both untouched") << openAIKey << QVariant("sk-plain") << OptString("sk-kept")
                                                             << KeychainTrouble::ReadFails << OptString("sk-kept")
                                                             << QVariant("sk-plain") << "";
        // The preference is deleted only after a successful write; otherwise the sole copy of the
        // key would be lost.
        QTest::newRow("keychain refuses the write: the preference stays")
            << openAIKey << QVariant("sk-plain") << none << KeychainTrouble::WriteFails << none << QVariant("sk-plain")
            << "";
    }

    void plaintextKeyMigration()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, plaintext);
        QFETCH(OptString, existing);
        QFETCH(KeychainTrouble, trouble);
        QFETCH(OptString, keychainAfter);
        QFETCH(QVariant, plaintextAfter);
        QFETCH(QString, loaded);
        UserDefaults& d = UserDefaults::standard();
        d.setValue(key, plaintext);
        if (existing)
            setItem(key, *existing);
        if (trouble == KeychainTrouble::ReadFails)
            m_keychain->failOperation(MemorySecretStore::Operation::Read, QStringLiteral("keyring locked"));
        if (trouble == KeychainTrouble::WriteFails) {
            // Both ways of writing are made to fail, so the refusal holds whether the store adds a
            // new item or updates an existing one.
            m_keychain->failOperation(MemorySecretStore::Operation::Add, QStringLiteral("refused"));
            m_keychain->failOperation(MemorySecretStore::Operation::Update, QStringLiteral("refused"));
        }

        // The move runs as part of every load of the store.
        const AppSettings& settings = AppSettings::shared();

        // Lifted only after the load, so that the checks can read the keychain again without
        // changing what the load met.
        m_keychain->clearFailures();
        QCOMPARE(item(key), keychainAfter);
        // A preference that is gone reads as an invalid QVariant, which is what the rows call
        // gone.
        QCOMPARE(d.storedObject(key), plaintextAfter);
        QCOMPARE(key == openAIKey ? settings.openAIKey() : settings.deepLKey(), loaded);
    }

    // The setter writes through to the keychain at once, leaves no copy in the preferences and
    // deletes the item for an empty key.
    void apiKeysLiveOnlyInTheKeychain()
    {
        AppSettings& settings = AppSettings::shared();
        settings.setDeepLKey(QStringLiteral("dl-1"));
        QCOMPARE(item(deepLKey), OptString("dl-1"));
        QVERIFY(!UserDefaults::standard().hasStoredValue(deepLKey));
        settings.setDeepLKey(QString());
        QCOMPARE(item(deepLKey), OptString());
    }

    void providerConfig_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("tier");
        QTest::addColumn<OptString>("token");
        QTest::addColumn<QString>("baseURL");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("model");

        // In the managed cloud the account token takes the place of the API key, trimmed from "
        // tok-1 \n" to "tok-1", and the tier picks the model.
        QTest::newRow("managed, accurate") << "managedCloud" << "accurate" << OptString(" tok-1 \n")
                                           << "https://gw.example.test/v1" << "tok-1" << "veltora-pro";
        // Signed out, the key is empty. The user's own "sk-own", which the test body sets in every
        // row, must not reach the gateway.
        QTest::newRow("managed, fast, signed out")
            << "managedCloud" << "fast" << OptString() << "https://gw.example.test/v1" << "" << "veltora-fast";
        // The user's address loses its blanks but keeps the closing slash, while the gateway
        // address set in the test body loses both.
        QTest::newRow("custom ignores the tier and the token") << "customBYOK" << "accurate" << OptString("tok-1")
                                                              << "http://localhost:1234/v1/" << "sk-own" << "llama3";
    }

    // Every row sets both the managed and the custom values, so a config that mixes the two shows
    // up as a wrong address, key or model.
    void providerConfig()
    {
        QFETCH(QString, mode);
        QFETCH(QString, tier);
        QFETCH(OptString, token);
        QFETCH(QString, baseURL);
        QFETCH(QString, key);
        QFETCH(QString, model);
        // The token is stored before the account session and the settings are first used in this
        // test.
        if (token)
            setItem(tokenKey, *token);
        AccountSessionStore::shared().setCustomGatewayOverrideURL(QStringLiteral(" https://gw.example.test/v1/ "));
        AppSettings& settings = AppSettings::shared();
        // The optional is dereferenced unchecked, so the mode and tier columns must hold valid raw
        // values.
        settings.setEngineMode(*EngineMode::fromRawValue(mode));
        settings.setCloudTier(*CloudSpeedTier::fromRawValue(tier));
        settings.setOpenAIBaseURL(QStringLiteral("  http://localhost:1234/v1/\n"));
        settings.setOpenAIKey(QStringLiteral(" sk-own\t"));
        settings.setOpenAIModel(QStringLiteral(" llama3 "));
        settings.setDeepLKey(QStringLiteral(" dl-1 "));
        settings.setGlossary(QStringLiteral(" Veltora = Veltora \n"));
        settings.setLlmStyle(LLMStyle::academic);
        settings.setLlmDisableThinking(false);

        const ProviderConfig config = settings.providerConfig();

        QCOMPARE(config.openAIBaseURL, baseURL);
        QCOMPARE(config.openAIKey, key);
        QCOMPARE(config.openAIModel, model);
        QCOMPARE(config.isManagedCloud, mode == QLatin1String("managedCloud"));
        QCOMPARE(config.deepLKey, QStringLiteral("dl-1"));
        // This flag and localOnly are not set above, so these two checks pin their defaults.
        QCOMPARE(config.deepLUsesFreeTier, true);
        // Unlike the address, the keys and the model, the glossary is passed on with its blanks
        // and line break.
        QCOMPARE(config.glossary, QStringLiteral(" Veltora = Veltora \n"));
        QCOMPARE(config.llmStyle, LLMStyle::academic);
        QCOMPARE(config.llmDisableThinking, false);
        QCOMPARE(config.localOnly, false);
    }

    void legacyDomainCopy()
    {
        const QString sibling = QStringLiteral("com.brannic.Veltora");
        const QString legacy = QStringLiteral("com.brannic.Quillet");
        UserDefaults& d = UserDefaults::standard();
        // Set beforehand to show that the copy fills gaps only: "academic" has to survive the
        // "fluent" of the former domain.
        d.setValue(QStringLiteral("qx.llmStyle"), QStringLiteral("academic"));
        QVERIFY(UserDefaults::setPersistentDomain(
            {{"qx.llmStyle", "fluent"}, {"qx.targetLanguage", "fr"}, {"qx.maxBlocks", 12}}, legacy));

        // This edition never inherits another product's preferences.
        AppSettings::migrateLegacyDefaultsIfNeeded(d, QStringLiteral("com.brannic.VeltoraPro"));
        QVERIFY(!d.hasStoredValue(QStringLiteral("qx.targetLanguage")));
        // The flag stays unset as well: a skipped copy does not count as a finished one.
        QVERIFY(!d.hasStoredValue(QStringLiteral("velto.didMigrateQuilletDefaults")));
        AppSettings::shared();
        QCOMPARE(d.stringValue(QStringLiteral("qx.targetLanguage")), QStringLiteral("en"));

        AppSettings::resetForTesting();
        // The load above may have left values under these names, and the copy does not replace
        // what is already stored.
        d.remove(QStringLiteral("qx.targetLanguage"));
        d.remove(QStringLiteral("qx.maxBlocks"));
        AppSettings::migrateLegacyDefaultsIfNeeded(d, sibling);
        QCOMPARE(d.stringValue(QStringLiteral("qx.llmStyle")), QStringLiteral("academic"));
        QCOMPARE(d.stringValue(QStringLiteral("qx.targetLanguage")), QStringLiteral("fr"));
        QCOMPARE(d.integerValue(QStringLiteral("qx.maxBlocks")), qint64(12));
        QCOMPARE(d.boolValue(QStringLiteral("velto.didMigrateQuilletDefaults")), true);

        // Once only, even when the former domain changes.
        d.remove(QStringLiteral("qx.targetLanguage"));
        // With the preference removed and the former domain now offering "it", nothing but the
        // flag can keep the copy from running again.
        QVERIFY(UserDefaults::setPersistentDomain({{"qx.targetLanguage", "it"}}, legacy));
        AppSettings::migrateLegacyDefaultsIfNeeded(d, sibling);
        QVERIFY(!d.hasStoredValue(QStringLiteral("qx.targetLanguage")));
    }

    void legacyDomainMissingStillSetsTheFlag()
    {
        UserDefaults& d = UserDefaults::standard();
        AppSettings::migrateLegacyDefaultsIfNeeded(d, QStringLiteral("com.brannic.Veltora"));
        QCOMPARE(d.boolValue(QStringLiteral("velto.didMigrateQuilletDefaults")), true);
        // The flag has to be the only stored value. AppSettings::shared() is not called in this
        // case, since its load would record the engine mode as well.
        QCOMPARE(d.storedValues().size(), 1);
    }

    // nullopt stands both for automatic detection and for a code the catalogue does not know, so a
    // caller cannot tell the two apart from sourceLanguage() alone.
    void sourceLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<OptString>("expected");
        QTest::newRow("auto detects") << "auto" << OptString();
        QTest::newRow("a catalogue code") << "zh-Hant" << OptString("zh-Hant");
        QTest::newRow("only the exact word auto") << "Auto" << OptString();
        QTest::newRow("not in the catalogue") << "tlh" << OptString();
    }

    void sourceLanguage()
    {
        QFETCH(QString, code);
        QFETCH(OptString, expected);
        AppSettings& settings = AppSettings::shared();
        settings.setSourceLanguageCode(code);
        const auto language = settings.sourceLanguage();
        QCOMPARE(language ? OptString(language->code) : OptString(), expected);
    }

    // A report counts as current only while its address and model match the custom settings. The
    // closing slash makes no difference: the report says "/v1/" and the setting "/v1".
    void capabilityReportFollowsTheCustomEndpoint()
    {
        AppSettings& settings = AppSettings::shared();
        settings.setOpenAIBaseURL(QStringLiteral("http://localhost:1234/v1"));
        settings.setOpenAIModel(QStringLiteral("llama3"));
        LLMCapabilityReport report;
        report.baseURL = QStringLiteral("http://localhost:1234/v1/");
        report.model = QStringLiteral("llama3");
        report.testedAt = ReferenceDate(700000000.5);
        report.text = LLMCapabilityState::supported;
        settings.setLlmCapabilityReport(report);

        QCOMPARE(settings.currentLLMCapabilityReport(), std::optional<LLMCapabilityReport>(report));
        // Even in the managed cloud the report is matched against the custom settings.
        settings.setEngineMode(EngineMode::managedCloud);
        QCOMPARE(settings.currentLLMCapabilityReport(), std::optional<LLMCapabilityReport>(report));

        // Another model hides the report from the current one but does not delete it, so the
        // stored report is still there after the change.
        settings.setOpenAIModel(QStringLiteral("qwen2"));
        QCOMPARE(settings.currentLLMCapabilityReport(), std::nullopt);
        QCOMPARE(settings.llmCapabilityReport(), std::optional<LLMCapabilityReport>(report));

        // It survives a restart as stored.
        AppSettings::resetForTesting();
        QCOMPARE(AppSettings::shared().llmCapabilityReport(), std::optional<LLMCapabilityReport>(report));
        // Setting nullopt removes the preference altogether instead of storing an empty report.
        AppSettings::shared().setLlmCapabilityReport(std::nullopt);
        QVERIFY(!UserDefaults::standard().hasStoredValue(QStringLiteral("qx.llmCapabilities")));
    }
};

QTEST_GUILESS_MAIN(TestEngineConfiguration)
#include "tst_EngineConfiguration.moc"
