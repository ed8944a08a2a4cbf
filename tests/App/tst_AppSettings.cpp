/*
 * Checks how the settings singleton loads, repairs and saves its values across two stores, the
 * user defaults file and a keychain held in memory. Each test starts from an emptied sandbox, puts
 * raw values in place and only then calls AppSettings::shared(), because that first call does the
 * loading under test. Results are compared on both sides: what the object holds in memory and what
 * is left in the stores. Seeding after the first shared() call would test nothing unless
 * reloadFromDefaults() follows, as the reload test does.
 */
#include "App/AppSettings.h"
#include "Util/AppPaths.h"
#include "Util/UserDefaults.h"

#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Not read into any setting: the last row of loadRules_data() expects loading to delete it.
const QString obsoleteKey = QStringLiteral("qx.qwenRealtimeAPIKey");
// Must stay exact to the character. Loading swaps this text for the current built-in prompt, while
// the same text with "!" appended counts as the user's own and is kept.
const QString earlierKeyPointsPrompt
    = QStringLiteral("请用简体中文提炼这段内容的核心要点，控制在 3-5 条简洁列表，不要多余开场白。");

// A missing file and invalid JSON both come back as an empty object, so a caller has to check for
// emptiness before trusting a comparison.
QJsonObject readJsonObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Writes to the user defaults directly, past the AppSettings setters, so that wrong types and
// unknown names can be planted.
void store(const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        UserDefaults::standard().setValue(it.key(), it.value());
}

// Builds a list with one action in the same byte form the setting is stored in. The icon is the
// same for every row, since only title and prompt matter to the rules tested.
QByteArray actionsJson(const QString& title, const QString& prompt)
{
    return CustomSelectionAction::listToJsonData(
        {CustomSelectionAction::make(title, QStringLiteral("wand.and.stars"), prompt)});
}

// The in-memory value of the properties the load table looks at, in the form they are stored.
QVariant inMemory(const AppSettings& s, const QString& name)
{
    // Enumerations, hotkeys and the like are turned into their raw stored form here, so that a
    // table row can use one plain value for both the stored and the in-memory side. For the
    // capability report only its presence is compared.
    static const QHash<QString, std::function<QVariant(const AppSettings&)>> readers = {
        {QStringLiteral("llmStyle"), [](const AppSettings& s) { return QVariant(s.llmStyle().rawValue()); }},
        {QStringLiteral("injectStyle"), [](const AppSettings& s) { return QVariant(s.injectStyle().rawValue()); }},
        {QStringLiteral("capsuleStyle"), [](const AppSettings& s) { return QVariant(s.capsuleStyle().rawValue()); }},
        {QStringLiteral("capsuleDockEdge"),
         [](const AppSettings& s) { return QVariant(s.capsuleDockEdge().rawValue()); }},
        {QStringLiteral("petPersona"), [](const AppSettings& s) { return QVariant(s.petPersona().rawValue()); }},
        {QStringLiteral("capturePreference"),
         [](const AppSettings& s) { return QVariant(s.capturePreference().rawValue()); }},
        {QStringLiteral("providerID"), [](const AppSettings& s) { return QVariant(s.providerID().rawValue()); }},
        {QStringLiteral("compareProviderIDs"),
         [](const AppSettings& s) {
             // Rebuilt as a list of variants because the rows expect a QVariantList, and a variant
             // holding a list of ProviderID would not compare equal to it.
             QVariantList raw;
             for (const ProviderID& id : s.compareProviderIDs())
                 raw.append(id.rawValue());
             return QVariant(raw);
         }},
        {QStringLiteral("hotkeyPanel"), [](const AppSettings& s) { return QVariant(s.hotkeyPanel().encode()); }},
        {QStringLiteral("hotkeyOCR"), [](const AppSettings& s) { return QVariant(s.hotkeyOCR().encode()); }},
        {QStringLiteral("hotkeyClipboard"), [](const AppSettings& s) { return QVariant(s.hotkeyClipboard().encode()); }},
        {QStringLiteral("hotkeyWorkbench"), [](const AppSettings& s) { return QVariant(s.hotkeyWorkbench().encode()); }},
        {QStringLiteral("customPrompt"),
         [](const AppSettings& s) { return QVariant(s.customSelectionActions().value(0).prompt); }},
        {QStringLiteral("llmCapabilityReport"),
         [](const AppSettings& s) { return QVariant(s.llmCapabilityReport().has_value()); }},
    };
    // A name missing from the table yields an empty std::function, which tests false and falls
    // through to the Qt property of that name.
    if (const auto reader = readers.value(name))
        return reader(s);
    // A misspelt property name gives an invalid variant, which fails the comparison with a valid
    // expected value rather than passing unnoticed.
    return s.property(name.toLatin1().constData());
}

} // namespace

class TestAppSettings : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::MemorySecretStore> m_keychain;

private Q_SLOTS:
    // Runs before each data row too, so each row loads from scratch. The fixed language list keeps
    // results independent of the machine: the interface language row expects the summary language
    // "ja" with nothing stored for it.
    void init() { m_keychain = PreferencesSandbox::reset({QStringLiteral("ja-JP")}); }

    // A damaged preferences file is kept aside; the API keys in it are the user's, so they move to
    // the keychain like plain-text keys in the preferences do, and the copy keeps everything else.
    void damagedPreferencesGiveTheirKeysToTheKeychain_data()
    {
        // An empty keychainBefore means no item is planted, and an empty keyText means the copy
        // must equal the original file byte for byte.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("keyText"); // the key's bytes in the file: gone from the copy
        QTest::addColumn<QString>("keychainBefore");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("keychainAfter");

        const QByteArray badNumber = "{\n    \"format\": 1,\n    \"values\": {\n"
                                     "        \"qx.openAIKey\": {\n            \"string\": \" sk-d\\u00e9mo\\\"1 \"\n        },\n"
                                     "        \"qx.panelOpacity\": {\n            \"real\": null\n        }\n    }\n}\n";
        QTest::newRow("a value that does not decode")
            << badNumber << QByteArray(" sk-d\\u00e9mo\\\"1 ") << QString() << false << QStringLiteral("sk-démo\"1");
        // Here the value is not wrapped in an object with a "string" member, and there is a space
        // before the colon. The key has to be found in this form as well.
        QTest::newRow("a bare string, as a hand edit writes it")
            << QByteArray("{\"format\": 1, \"values\": {\"qx.openAIKey\" : \"sk-bare\", \"qx.panelOpacity\": 0.5}}")
            << QByteArray("sk-bare") << QString() << false << QStringLiteral("sk-bare");
        // The text ends in the middle of a later name, so it is not valid JSON as a whole, yet the
        // key before the cut is complete and must be rescued.
        QTest::newRow("cut off after the key")
            << QByteArray("{\"format\": 1, \"values\": {\"qx.openAIKey\": {\"string\": \"sk-cut\"}, \"qx.targetLang")
            << QByteArray("sk-cut") << QString() << false << QStringLiteral("sk-cut");
        // Without a closing quote the key cannot be known to be whole, so nothing goes to the
        // keychain. Its bytes are still removed from the copy.
        QTest::newRow("cut off inside the key: no key to move, none left")
            << QByteArray("{\"format\": 1, \"values\": {\"qx.openAIKey\": {\"string\": \"sk-part")
            << QByteArray("sk-part") << QString() << false << QString();
        // An existing keychain item wins over the one in the file, and the file's key is stripped
        // from the copy all the same.
        QTest::newRow("the keychain holds a key already")
            << badNumber << QByteArray(" sk-d\\u00e9mo\\\"1 ") << QStringLiteral("sk-newer") << false
            << QStringLiteral("sk-newer");
        // With the keychain locked the key has nowhere to go, so stripping it would lose it. The
        // copy therefore stays complete.
        QTest::newRow("the keychain cannot be read: the copy keeps the only key")
            << badNumber << QByteArray() << QString() << true << QString();
    }
    void damagedPreferencesGiveTheirKeysToTheKeychain()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, keyText);
        QFETCH(QString, keychainBefore);
        QFETCH(bool, locked);
        QFETCH(QString, keychainAfter);
        if (!keychainBefore.isEmpty())
            PreferencesSandbox::setKeychainItem(*m_keychain, QStringLiteral("qx.openAIKey"), keychainBefore);
        // Locking comes after the item is planted and before the settings load, so that it is the
        // load that meets the locked keychain.
        m_keychain->setLocked(locked);
        const QString path = AppPaths::userDefaultsFile(UserDefaults::standardDomain());
        // The file must be in place before shared() is called below, as that call reads it, sets
        // it aside and moves the key.
        QVERIFY(TestFiles::write(path, content));

        AppSettings& settings = AppSettings::shared();
        // Unlocked again only so that the test can look inside; the load is over by now.
        m_keychain->setLocked(false);
        QCOMPARE(PreferencesSandbox::keychainItem(*m_keychain, QStringLiteral("qx.openAIKey")).value_or(QString()),
                 keychainAfter);
        if (!locked)
            QCOMPARE(settings.openAIKey(), keychainAfter);

        // Exactly one copy may exist. It is compared byte for byte, so anything else lost or
        // reformatted in it fails, and its mode must be owner-only because in the locked case it
        // still holds a key.
        const QStringList copies = AppPaths::damagedCopies(path);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(TestFiles::read(copies.first()), keyText.isEmpty() ? content : QByteArray(content).replace(keyText, QByteArray()));
        QCOMPARE(TestFiles::mode(copies.first()), mode_t(0600));
    }

    void firstStartStoresEveryReadAndFixedSetting()
    {
        AppSettings::shared();
        // Forces pending values to disk, since the comparison below reads the file and not the
        // object in memory.
        QVERIFY(UserDefaults::standard().flush());

        const QJsonObject expected = readJsonObject(QStringLiteral(VELTORA_FIXTURES_DIR "/first-start-preferences.json"));
        // An unreadable fixture would parse to an empty object and leave the first loop with
        // nothing to check.
        QVERIFY(!expected.isEmpty());
        // What is on disk, as the next start will read it.
        const QJsonObject written = readJsonObject(AppPaths::userDefaultsFile(UserDefaults::standardDomain()));
        const QJsonObject expectedValues = expected.value(QLatin1String("values")).toObject();
        const QJsonObject writtenValues = written.value(QLatin1String("values")).toObject();
        // Compared in both directions: this loop catches missing or different values, the next one
        // catches keys written without being in the fixture. A new setting that is stored on first
        // start therefore needs a fixture entry.
        for (const QString& key : expectedValues.keys())
            QVERIFY2(writtenValues.value(key) == expectedValues.value(key), qPrintable(key));
        for (const QString& key : writtenValues.keys())
            QVERIFY2(expectedValues.contains(key), qPrintable(QStringLiteral("unexpected key ") + key));
        QCOMPARE(written.value(QLatin1String("format")), expected.value(QLatin1String("format")));
        // Empty API keys are the absence of their items.
        QCOMPARE(m_keychain->itemCount(), 0);
    }

    void loadRules_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QVariantMap>("expectedStored"); // key -> value; an invalid value: no key
        QTest::addColumn<QVariantMap>("expectedInMemory"); // property -> value in its stored form

        // An invalid variant marks a key that must not exist in the store after loading, which
        // differs from leaving the key out of the row: that checks nothing.
        const QVariant absent;
        // Records that the one-time reset of the display style has been done. Rows that test a
        // stored display style for another reason set it to true, or the reset would hide the
        // result.
        const QString flag = QStringLiteral("qx.migratedReplaceDefault");
        const QList<CustomSelectionAction>& builtIn = CustomSelectionAction::defaultActions();

        // Covers an unknown name, a name in the wrong case or set ("Pill") and a wrong type (7),
        // next to two valid values that must survive. The flag is true, so "replace" here comes
        // from the fallback for "sideBySide" and not from the reset.
        QTest::newRow("unknown stored enumerations fall back and are rewritten")
            << QVariantMap{{"qx.llmStyle", "poetic"}, {"velto.capsuleStyle", "Pill"}, {"velto.capsuleDockEdge", "leading"},
                           {"qx.petPersona", 7}, {"qx.capturePreference", "ocr"}, {flag, true}, {"qx.injectStyle", "sideBySide"}}
            << QVariantMap{{"qx.llmStyle", "faithful"}, {"velto.capsuleStyle", "alien"}, {"velto.capsuleDockEdge", "leading"},
                           {"qx.petPersona", "curious"}, {"qx.capturePreference", "ocr"}, {"qx.injectStyle", "replace"}}
            << QVariantMap{{"llmStyle", "faithful"}, {"capsuleStyle", "alien"}, {"capsuleDockEdge", "leading"},
                           {"petPersona", "curious"}, {"capturePreference", "ocr"}, {"injectStyle", "replace"}};

        // Each stored value differs from the fixed one, so the row shows that loading overwrites
        // them in the store as well as ignoring them in memory.
        QTest::newRow("fixed engine choices ignore what is stored")
            << QVariantMap{{"qx.provider", "deepL"}, {"qx.fallbackToApple", true}, {"velto.localOnly", true},
                           {"velto.compareProviders", QStringList{"apple", "deepL"}}}
            << QVariantMap{{"qx.provider", "openAI"}, {"qx.fallbackToApple", false}, {"velto.localOnly", false},
                           {"velto.compareProviders", QVariantList{"openAI"}}}
            << QVariantMap{{"providerID", "openAI"}, {"fallbackToApple", false}, {"localOnly", false},
                           {"compareProviderIDs", QVariantList{"openAI"}}};

        // Clamped to the range 1 to 60 and the clamped value is written back: 0.5 becomes 1.0, and
        // in the next row the integer 120 becomes the real 60.0.
        QTest::newRow("chatter delay below the range") << QVariantMap{{"qx.petChatterDelay", 0.5}}
                                                       << QVariantMap{{"qx.petChatterDelay", 1.0}}
                                                       << QVariantMap{{"petChatterDelayMinutes", 1.0}};
        QTest::newRow("chatter delay above the range, stored as an integer")
            << QVariantMap{{"qx.petChatterDelay", 120}} << QVariantMap{{"qx.petChatterDelay", 60.0}}
            << QVariantMap{{"petChatterDelayMinutes", 60.0}};
        // The default of 10 lives in memory only. Writing it would make a later reload see a
        // stored choice where the user made none.
        QTest::newRow("chatter delay missing: nothing written")
            << QVariantMap{} << QVariantMap{{"qx.petChatterDelay", absent}} << QVariantMap{{"petChatterDelayMinutes", 10.0}};

        // The stored form is key code, a bar, then modifier bits. "17|" lacks the second half and
        // 31 is a number instead of text, so both are replaced and the defaults are written over
        // them.
        QTest::newRow("undecodable hotkeys get their defaults, written")
            << QVariantMap{{"qx.hotkeyPanel", "17|"}, {"qx.hotkeyOCR", 31}}
            << QVariantMap{{"qx.hotkeyPanel", "13|2304"}, {"qx.hotkeyOCR", "31|2816"}}
            << QVariantMap{{"hotkeyPanel", "13|2304"}, {"hotkeyOCR", "31|2816"}};
        QTest::newRow("a decodable hotkey is kept") << QVariantMap{{"qx.hotkeyPanel", "17|768"}}
                                                    << QVariantMap{{"qx.hotkeyPanel", "17|768"}}
                                                    << QVariantMap{{"hotkeyPanel", "17|768"}};
        // Combinations that used to be defaults must not be taken for leftovers and upgraded,
        // because a stored one may be a deliberate choice.
        QTest::newRow("a stored choice of the former defaults is kept")
            << QVariantMap{{"qx.hotkeyClipboard", "9|768"}, {"qx.hotkeyWorkbench", "29|256"}, {"qx.hotkeyPanel", "17|2048"}}
            << QVariantMap{{"qx.hotkeyClipboard", "9|768"}, {"qx.hotkeyWorkbench", "29|256"}, {"qx.hotkeyPanel", "17|2048"}}
            << QVariantMap{{"hotkeyClipboard", "9|768"}, {"hotkeyWorkbench", "29|256"}, {"hotkeyPanel", "17|2048"}};

        // Without the flag, "hover" becomes "replace" and the flag is written. In the next row the
        // flag is already there and the same "hover" stays, which makes the reset happen once.
        QTest::newRow("display style stored before the reset flag is reset once")
            << QVariantMap{{"qx.injectStyle", "hover"}} << QVariantMap{{"qx.injectStyle", "replace"}, {flag, true}}
            << QVariantMap{{"injectStyle", "replace"}};
        QTest::newRow("display style chosen after the reset is kept")
            << QVariantMap{{"qx.injectStyle", "hover"}, {flag, true}}
            << QVariantMap{{"qx.injectStyle", "hover"}, {flag, true}} << QVariantMap{{"injectStyle", "hover"}};

        // The stored side is left unchecked here; only the prompt in memory is compared with that
        // of the first built-in action.
        QTest::newRow("earlier built-in prompt is replaced")
            << QVariantMap{{"velto.customSelectionActions", actionsJson("提炼要点", earlierKeyPointsPrompt)}}
            << QVariantMap{} << QVariantMap{{"customPrompt", builtIn.at(0).prompt}};
        QTest::newRow("edited prompt under the same title is kept")
            << QVariantMap{{"velto.customSelectionActions", actionsJson("提炼要点", earlierKeyPointsPrompt + "!")}}
            << QVariantMap{} << QVariantMap{{"customPrompt", earlierKeyPointsPrompt + "!"}};
        // The bytes stay in the store untouched while the built-in actions serve in memory, so
        // data this build cannot decode is not destroyed.
        QTest::newRow("actions that do not decode are left alone")
            << QVariantMap{{"velto.customSelectionActions", QByteArray("[{\"id\":1}]")}}
            << QVariantMap{{"velto.customSelectionActions", QByteArray("[{\"id\":1}]")}}
            << QVariantMap{{"customPrompt", builtIn.at(0).prompt}};

        // Limits get no range check, so -5 is kept. Only a wrong type triggers the default, which
        // is then written: "many" gives 60000 and "dim" gives 1.0.
        QTest::newRow("limits load as stored, a non-integer counts as missing")
            << QVariantMap{{"qx.maxBlocks", -5}, {"qx.maxChars", "many"}, {"qx.panelOpacity", "dim"}}
            << QVariantMap{{"qx.maxBlocks", qint64(-5)}, {"qx.maxChars", qint64(60000)}, {"qx.panelOpacity", 1.0}}
            << QVariantMap{{"maxBlocks", qint64(-5)}, {"maxChars", qint64(60000)}, {"panelOpacity", 1.0}};

        // The text "no" is not interpreted as false. It is replaced by the default, true, while
        // the real boolean beside it is kept.
        QTest::newRow("a switch stored as text counts as missing")
            << QVariantMap{{"velto.tripleSpaceTranslate", "no"}, {"velto.selectionToolbar", false}}
            << QVariantMap{{"velto.tripleSpaceTranslate", true}, {"velto.selectionToolbar", false}}
            << QVariantMap{{"inputInPlaceEnabled", true}, {"showSelectionToolbar", false}};

        // These switches follow a different rule from the row above: the text "yes" does count as
        // true and stays in the store as text, and a missing key leaves the default in memory
        // without being written.
        QTest::newRow("if-stored switches are read only when present")
            << QVariantMap{{"velto.doubleCmdCTranslate", false}, {"qx.llmNoThink", "yes"}}
            << QVariantMap{{"velto.doubleCmdCTranslate", false}, {"qx.llmNoThink", "yes"}, {"qx.showCapsule", absent}}
            << QVariantMap{{"doubleCmdCTranslateEnabled", false}, {"llmDisableThinking", true}, {"showCapsule", true}};

        // Unlike undecodable actions, an undecodable report is deleted, and the setting is then
        // empty.
        QTest::newRow("a capability report that does not decode is removed")
            << QVariantMap{{"qx.llmCapabilities", QByteArray("{\"model\":\"x\"}")}}
            << QVariantMap{{"qx.llmCapabilities", absent}} << QVariantMap{{"llmCapabilityReport", false}};

        // An unsupported interface language falls back to "system", while the target language "de"
        // is left as it is.
        QTest::newRow("interface language follows its own selection rule")
            << QVariantMap{{"velto.interfaceLanguage", "fr"}, {"qx.targetLanguage", "de"}}
            << QVariantMap{{"velto.interfaceLanguage", "system"}, {"qx.targetLanguage", "de"}, {"qx.summaryLanguage", "ja"}}
            << QVariantMap{{"interfaceLanguageCode", "system"}, {"targetLanguageCode", "de"}};

        // No in-memory expectation, as the key belongs to no property; only its removal from the
        // store is checked.
        QTest::newRow("obsolete keys are removed") << QVariantMap{{obsoleteKey, "secret"}}
                                                   << QVariantMap{{obsoleteKey, absent}} << QVariantMap{};
    }

    void loadRules()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QVariantMap, expectedStored);
        QFETCH(QVariantMap, expectedInMemory);
        // Has to come before shared(), which loads whatever is in the store at that moment.
        store(stored);

        const AppSettings& settings = AppSettings::shared();

        const UserDefaults& d = UserDefaults::standard();
        // Types are compared as well as values, because QVariant treats numbers of different types
        // as equal: the integer 60 would otherwise pass for the real 60.0 that the load must
        // write.
        for (auto it = expectedStored.cbegin(); it != expectedStored.cend(); ++it) {
            if (!it.value().isValid())
                QVERIFY2(!d.hasStoredValue(it.key()), qPrintable(it.key()));
            else
                QVERIFY2(d.storedObject(it.key()).typeId() == it.value().typeId() && d.storedObject(it.key()) == it.value(),
                         qPrintable(it.key() + QStringLiteral(" = ") + d.storedObject(it.key()).toString()));
        }
        for (auto it = expectedInMemory.cbegin(); it != expectedInMemory.cend(); ++it)
            QVERIFY2(inMemory(settings, it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(" = ") + inMemory(settings, it.key()).toString()));
    }

    // Settings fall into two groups on reload. One group changes only when a key is stored, so a
    // missing key leaves the current value alone; the other goes back to its default when the key
    // is missing and writes that default.
    void reloadKeepsIfStoredValuesAndRereadsTheRest()
    {
        AppSettings& settings = AppSettings::shared();
        settings.setDoubleCmdCTranslateEnabled(false);
        settings.setPetChatterDelayMinutes(25.0);
        settings.setMaxChars(1234);
        settings.setInjectStyle(InjectStyle::hover);

        UserDefaults& d = UserDefaults::standard();
        // The setters above stored these values, so removing the keys creates the state "set in
        // memory, absent in the store" that separates the two groups.
        d.remove(QStringLiteral("velto.doubleCmdCTranslate"));
        d.remove(QStringLiteral("qx.petChatterDelay"));
        d.remove(QStringLiteral("qx.maxChars"));
        d.setValue(QStringLiteral("qx.llmStyle"), QStringLiteral("academic"));
        settings.reloadFromDefaults();

        // The switch and the delay belong to the first group: false and 25.0 survive although the
        // store has nothing, and reloading does not write them back. maxChars belongs to the
        // second: 1234 gives way to 60000, which is stored again.
        QCOMPARE(settings.doubleCmdCTranslateEnabled(), false);
        QVERIFY(!d.hasStoredValue(QStringLiteral("velto.doubleCmdCTranslate")));
        QCOMPARE(settings.petChatterDelayMinutes(), 25.0);
        QVERIFY(!d.hasStoredValue(QStringLiteral("qx.petChatterDelay")));
        QCOMPARE(settings.maxChars(), qint64(60000));
        QCOMPARE(d.integerValue(QStringLiteral("qx.maxChars")), qint64(60000));
        QCOMPARE(settings.llmStyle(), LLMStyle::academic);
        // The one-time reset of the display style does not repeat.
        QCOMPARE(settings.injectStyle(), InjectStyle::hover);
    }

    // Setters have no shortcut for an unchanged value: assigning the current value must still save
    // it and emit the signals.
    void equalAssignmentStillWritesAndNotifies()
    {
        AppSettings& settings = AppSettings::shared();
        UserDefaults& d = UserDefaults::standard();
        // Take the stored copies away behind the store's back, so only a real write brings them back.
        d.remove(QStringLiteral("qx.maxBlocks"));
        d.remove(QStringLiteral("qx.hotkeyPanel"));
        // Gives the key a real value first, then the next line deletes only the keychain item,
        // leaving the settings object still holding "sk-same".
        settings.setOpenAIKey(QStringLiteral("sk-same"));
        m_keychain->remove(KeyringStore::shared().service(), QStringLiteral("qx.openAIKey"));
        // The spies start after the preparation, so the removals and the first setOpenAIKey() are
        // not in their counts.
        QSignalSpy maxBlocksSpy(&settings, &AppSettings::maxBlocksChanged);
        QSignalSpy anySpy(&settings, &AppSettings::changed);
        QSignalSpy writes(&d, &UserDefaults::changed);

        settings.setMaxBlocks(settings.maxBlocks());
        settings.setHotkeyPanel(settings.hotkeyPanel());
        settings.setOpenAIKey(settings.openAIKey());

        QCOMPARE(d.integerValue(QStringLiteral("qx.maxBlocks")), qint64(400));
        QCOMPARE(d.stringValue(QStringLiteral("qx.hotkeyPanel")), QStringLiteral("13|2304"));
        QCOMPARE(PreferencesSandbox::keychainItem(*m_keychain, QStringLiteral("qx.openAIKey")), QStringLiteral("sk-same"));
        QCOMPARE(maxBlocksSpy.count(), 1);
        QCOMPARE(maxBlocksSpy.first().first().toLongLong(), 400);
        // One general notification per setter, in call order, each carrying the property name. The
        // API key is announced here too, although it is saved elsewhere.
        QCOMPARE(anySpy.count(), 3);
        QCOMPARE(anySpy.at(0).first().toString(), QStringLiteral("maxBlocks"));
        QCOMPARE(anySpy.at(1).first().toString(), QStringLiteral("hotkeyPanel"));
        QCOMPARE(anySpy.at(2).first().toString(), QStringLiteral("openAIKey"));
        QCOMPARE(writes.count(), 2); // the API key never reaches the user defaults
    }

    // Resetting restores the key combinations but not the switch that turns the in-place feature
    // on or off, so a user who disabled it does not find it active again.
    void resetHotkeysLeavesTheInPlaceSwitch()
    {
        AppSettings& settings = AppSettings::shared();
        settings.setInputInPlaceEnabled(false);
        settings.setHotkeyInputInPlace(HotkeySpec{5, HotkeySpec::controlMask});
        settings.setHotkeyWorkbench(HotkeySpec{29, HotkeySpec::optionMask});

        settings.resetHotkeysToDefault();

        QCOMPARE(settings.inputInPlaceEnabled(), false);
        QCOMPARE(UserDefaults::standard().stringValue(QStringLiteral("qx.hotkeyInputInPlace")), QStringLiteral("36|2816"));
        // List comparison is sensitive to order, so this also fixes the order in which
        // assignedHotkeys() returns its entries. The in-place shortcut, set to another key above,
        // is back as {36, 2816}.
        const QList<HotkeySpec> expected = {
            {13, 2304}, {7, 2304}, {7, 2816}, {36, 2304}, {11, 2304}, {31, 2816},
            {1, 2304},  {9, 2304}, {36, 2816}, {8, 2816}, {29, 2304},
        };
        QCOMPARE(settings.assignedHotkeys(), expected);
    }

    // A global grab takes its key from every application. The defaults hold Ctrl+Alt, so no
    // application's menu mnemonic (Alt+letter, Alt+Shift+letter) is taken, and none is a key the
    // desktops keep for themselves.
    void defaultsLeaveMenusAndTheDesktopAlone()
    {
        // Built from commandMask and optionMask: in these specs Ctrl is carried by commandMask,
        // and controlMask is a separate bit that no default may use.
        const quint32 ctrlAlt = HotkeySpec::commandMask | HotkeySpec::optionMask;
        // T terminal, L lock, D show desktop, Tab, Delete, Escape, Backspace, Home and End (move
        // to a workspace), F1-F12, the arrows.
        const QList<quint32> desktopKeys = {17, 37,  2,   48,  117, 53, 51,  115, 119, 122, 120, 99, 118,
                                            96, 97,  98,  100, 101, 109, 103, 111, 123, 124, 125, 126};
        const QList<HotkeySpec> defaults = AppSettings::shared().assignedHotkeys();
        for (const HotkeySpec& spec : defaults) {
            // Comparing with the whole mask demands both bits; a plain non-zero test would accept
            // one of them alone. Further bits may be set, as in 2816 next to 2304.
            QVERIFY2((spec.carbonModifiers & ctrlAlt) == ctrlAlt, qPrintable(spec.nativeText()));
            QVERIFY2((spec.carbonModifiers & HotkeySpec::controlMask) == 0, qPrintable(spec.nativeText()));
            // Looks at the key code alone, so a listed key is refused whatever modifiers go with
            // it.
            QVERIFY2(!desktopKeys.contains(spec.keyCode), qPrintable(spec.nativeText()));
            // No two defaults may be identical, since one grab cannot serve two actions. The same
            // key with different modifiers is fine, as with {7, 2304} and {7, 2816}.
            QCOMPARE(defaults.count(spec), 1);
        }
    }
};

// Runs on a QCoreApplication, so loading and saving settings has to work without a GUI application
// object.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_AppSettings.moc"
