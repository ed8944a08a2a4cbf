/*
 * Checks how the interface language is chosen from a forced code, the command line, the saved
 * setting and the locale environment, and that text lookups follow that choice while the program
 * runs. Each function ending in _data fills a table, and Qt Test then runs the function of the
 * same name once per row. All these inputs are process-wide state, so init() puts them back to a
 * known start before every test and every row. A test therefore sets up only the inputs it cares
 * about before asking for the language.
 */
#include "Platform/Services.h"
#include "Platform/SystemLocale.h"
#include "Translate/InterfaceLanguage.h"
#include "Util/CommandLine.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include <QTest>

using OptString = std::optional<QString>;
// QTest carries column values through Qt's meta-type system, so the optional has to be known there
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(OptString)

namespace {

// The order is a contract: setLocaleEnvironment() pairs values with these names by index, and the
// environment column of currentCode_data() lists its values in the same order.
const char* const localeVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the locale environment the real system-locale service reads; an empty value unsets.
void setLocaleEnvironment(const QStringList& values) {
    // The bound has to match the length of localeVariables. A list shorter than four is fine,
    // because QStringList::value() gives an empty string past the end; an empty list thus unsets
    // all four variables.
    for (int i = 0; i < 4; ++i) {
        if (values.value(i).isEmpty())
            qunsetenv(localeVariables[i]);
        else
            qputenv(localeVariables[i], values.value(i).toUtf8());
    }
}

// An invalid QVariant deletes the entry, which is how a test expresses "never saved". Anything
// else is written unchecked, so rows can store unsupported codes or values that are not text.
void saveSelection(const QVariant& value) {
    if (value.isValid())
        UserDefaults::standard().setValue(InterfaceLanguage::selectionKey, value);
    else
        UserDefaults::standard().remove(InterfaceLanguage::selectionKey);
}

} // namespace

class TestInterfaceLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Installed once for the whole run and not touched by init(). The rows then steer the
        // system language purely through the environment variables.
        Platform::Services::install<Platform::SystemLocale>(std::make_shared<Platform::LinuxSystemLocale>());
    }

    void init() {
        // Without this a code forced by one test or row would still decide the language in the
        // next one.
        InterfaceLanguage::resetForTesting();
        CommandLine::setArguments({QStringLiteral("veltora-pro")});
        setLocaleEnvironment({});
        saveSelection(QVariant());
        // Set last, so each test starts from "en" whatever the lines above did to the current
        // language.
        Localization::setCurrentLanguage(QStringLiteral("en"));
    }

    void normalized_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<OptString>("expected");
        // For Chinese the region picks the script: TW, HK and MO expect zh-Hant, while CN, SG and
        // a bare zh expect zh-Hans. Letter case and the choice between hyphen and underscore must
        // not matter, as zh_TW and ZH-HK show.
        const OptString hant(QStringLiteral("zh-Hant")), hans(QStringLiteral("zh-Hans")), none;
        QTest::newRow("zh_TW") << QStringLiteral("zh_TW") << hant;
        QTest::newRow("zh-Hant-TW") << QStringLiteral("zh-Hant-TW") << hant;
        QTest::newRow("ZH-HK") << QStringLiteral("ZH-HK") << hant;
        QTest::newRow("zh-Hans-HK: the region decides") << QStringLiteral("zh-Hans-HK") << hant;
        QTest::newRow("zh_MO") << QStringLiteral("zh_MO") << hant;
        QTest::newRow("zh") << QStringLiteral("zh") << hans;
        QTest::newRow("zh-CN") << QStringLiteral("zh-CN") << hans;
        QTest::newRow("zh-Hans") << QStringLiteral("zh-Hans") << hans;
        QTest::newRow("zh-SG") << QStringLiteral("zh-SG") << hans;
        QTest::newRow("en-GB") << QStringLiteral("en-GB") << OptString(QStringLiteral("en"));
        QTest::newRow("ja_JP") << QStringLiteral("ja_JP") << OptString(QStringLiteral("ja"));
        QTest::newRow("KO") << QStringLiteral("KO") << OptString(QStringLiteral("ko"));
        // Empty parts in front are skipped, so "--ja" still yields ja. An identifier made of
        // separators alone has no part left and yields no value.
        QTest::newRow("leading separators") << QStringLiteral("--ja") << OptString(QStringLiteral("ja"));
        QTest::newRow("fr-FR") << QStringLiteral("fr-FR") << none;
        QTest::newRow("de-DE") << QStringLiteral("de-DE") << none;
        // The language part has to match as a whole. A prefix test for "zh" would accept this one
        // and, because of TW, wrongly answer zh-Hant.
        QTest::newRow("zhx is not Chinese") << QStringLiteral("zhx-TW") << none;
        QTest::newRow("empty") << QString() << none;
        QTest::newRow("only hyphens") << QStringLiteral("---") << none;
        QTest::newRow("only underscores") << QStringLiteral("__") << none;
    }
    void normalized() {
        QFETCH(QString, identifier);
        QFETCH(OptString, expected);
        QCOMPARE(InterfaceLanguage::normalized(identifier), expected);
    }

    void selection_data() {
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << QVariant() << QStringLiteral("system");
        QTest::newRow("system") << QVariant(QStringLiteral("system")) << QStringLiteral("system");
        QTest::newRow("supported") << QVariant(QStringLiteral("zh-Hant")) << QStringLiteral("zh-Hant");
        QTest::newRow("unsupported") << QVariant(QStringLiteral("de")) << QStringLiteral("system");
        // A saved value counts only if it is exactly a supported code. The case folding that
        // normalized() does is not expected here.
        QTest::newRow("wrong case") << QVariant(QStringLiteral("zh-hant")) << QStringLiteral("system");
        QTest::newRow("not text") << QVariant(qint64(3)) << QStringLiteral("system");
    }
    void selection() {
        QFETCH(QVariant, saved);
        QFETCH(QString, expected);
        saveSelection(saved);
        QCOMPARE(InterfaceLanguage::selection(), expected);
    }

    void currentCode_data() {
        QTest::addColumn<QString>("forced");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<QStringList>("environment"); // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        QTest::addColumn<QString>("expected");
        // The null string has two uses in the rows: no forced code, and an unset locale variable.
        const QString none;
        const QStringList plain{QStringLiteral("veltora-pro")};
        const QStringList regression{QStringLiteral("veltora-pro"), QStringLiteral("--regression")};
        const QVariant unsaved;
        const QVariant korean(QStringLiteral("ko"));
        const QVariant system(QStringLiteral("system"));
        const QStringList japaneseLang{none, none, none, QStringLiteral("ja_JP.UTF-8")};

        QTest::newRow("forced before --regression and the saved choice")
            << QStringLiteral("ja") << regression << korean << japaneseLang << QStringLiteral("ja");
        // "xx" must act as if nothing had been forced, so --regression decides next and gives
        // zh-Hans.
        QTest::newRow("unsupported forced code is ignored")
            << QStringLiteral("xx") << regression << korean << japaneseLang << QStringLiteral("zh-Hans");
        // The three sources disagree on purpose: saved ko, LANG ja, expected zh-Hans. A wrong
        // answer shows which source was taken too early.
        QTest::newRow("--regression before the saved choice")
            << none << regression << korean << japaneseLang << QStringLiteral("zh-Hans");
        QTest::newRow("--regression must be a whole argument")
            << none << QStringList{QStringLiteral("veltora-pro"), QStringLiteral("--regression=1")} << korean
            << japaneseLang << QStringLiteral("ko");
        QTest::newRow("saved choice before the system")
            << none << plain << korean << japaneseLang << QStringLiteral("ko");
        // "de" cannot be used, so the choice falls through to LANG, where ja_JP.UTF-8 gives ja,
        // and not straight to the default.
        QTest::newRow("unsupported saved code follows the system")
            << none << plain << QVariant(QStringLiteral("de")) << japaneseLang << QStringLiteral("ja");
        QTest::newRow("LANG zh_TW.UTF-8")
            << none << plain << system << QStringList{none, none, none, QStringLiteral("zh_TW.UTF-8")}
            << QStringLiteral("zh-Hant");
        // LC_ALL normally outranks LANG, but "C" names no language. The search has to go on to
        // ko_KR.UTF-8 and answer ko.
        QTest::newRow("LC_ALL C is skipped")
            << none << plain << unsaved
            << QStringList{none, QStringLiteral("C"), none, QStringLiteral("ko_KR.UTF-8")}
            << QStringLiteral("ko");
        QTest::newRow("LC_MESSAGES before LANG")
            << none << plain << unsaved
            << QStringList{none, none, QStringLiteral("zh_CN.UTF-8"), QStringLiteral("ja_JP.UTF-8")}
            << QStringLiteral("zh-Hans");
        // LANGUAGE is a colon-separated list in order of preference. fr_FR and de map to nothing,
        // ja_JP is the first that does, and neither the later ko nor LANG is reached.
        QTest::newRow("first LANGUAGE entry that maps")
            << none << plain << system
            << QStringList{QStringLiteral("fr_FR:de:ja_JP:ko"), none, none, QStringLiteral("en_US.UTF-8")}
            << QStringLiteral("ja");
        // Every candidate fails here: fr, de and the C locale. English is the final fallback.
        QTest::newRow("nothing maps")
            << none << plain << system
            << QStringList{QStringLiteral("fr:de"), none, none, QStringLiteral("C.UTF-8")}
            << QStringLiteral("en");
        QTest::newRow("no locale at all")
            << none << plain << unsaved << QStringList{} << QStringLiteral("en");
    }
    void currentCode() {
        QFETCH(QString, forced);
        QFETCH(QStringList, arguments);
        QFETCH(QVariant, saved);
        QFETCH(QStringList, environment);
        QFETCH(QString, expected);
        CommandLine::setArguments(arguments);
        saveSelection(saved);
        setLocaleEnvironment(environment);
        // Rows without a forced code skip the call and keep the unforced state that init() left.
        if (!forced.isEmpty())
            InterfaceLanguage::forceForRegression(forced);
        QCOMPARE(InterfaceLanguage::currentCode(), expected);
    }

    // Walks one running process through several choices. Only the setting is written between the
    // checks, so the language has to follow the write by itself.
    void lookupsFollowTheSavedChoice() {
        setLocaleEnvironment({QString(), QString(), QString(), QStringLiteral("ja_JP.UTF-8")});
        InterfaceLanguage::applyAtLaunch();
        QCOMPARE(Localization::currentLanguage(), QStringLiteral("ja"));
        saveSelection(QStringLiteral("ko"));
        QCOMPARE(Localization::currentLanguage(), QStringLiteral("ko"));
        // "system" is not a language code: it has to lead back to the locale, here ja from LANG,
        // and not leave ko in place.
        saveSelection(QStringLiteral("system"));
        QCOMPARE(Localization::currentLanguage(), QStringLiteral("ja"));
        // Calling it again (as a second entry step would) must not stack observers or lose them.
        InterfaceLanguage::applyAtLaunch();
        saveSelection(QStringLiteral("zh-Hant"));
        QCOMPARE(Localization::currentLanguage(), QStringLiteral("zh-Hant"));
    }

    void forcedCodeHoldsAgainstLaterChoices() {
        // Forced before applyAtLaunch(), then ko is saved. Both the language used for lookups and
        // the computed code are checked, since one could hold while the other moved.
        InterfaceLanguage::forceForRegression(QStringLiteral("ja"));
        InterfaceLanguage::applyAtLaunch();
        saveSelection(QStringLiteral("ko"));
        QCOMPARE(Localization::currentLanguage(), QStringLiteral("ja"));
        QCOMPARE(InterfaceLanguage::currentCode(), QStringLiteral("ja"));
    }
};

// The guiless main creates only a QCoreApplication, so the test runs without a display. The moc
// include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestInterfaceLanguage)
#include "tst_InterfaceLanguage.moc"
