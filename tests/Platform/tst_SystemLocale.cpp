/*
 * Checks how the locale variables of the environment become an ordered list of language tags, and
 * how the Services registry hands out, replaces and drops a locale service. The first test passes
 * the variables as plain strings, so the real environment plays no part. The second changes the
 * registry that the whole process shares, and its steps build on each other: empty, fake
 * installed, real backend in its place, empty again.
 */
#include "Platform/Services.h"
#include "Platform/SystemLocale.h"

#include <QTest>

using namespace Platform;

class TestSystemLocale : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void environment_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing") << QString() << QString() << QString() << QString() << QStringList();
        QTest::newRow("lang with codeset") << QString() << QString() << QString() << QStringLiteral("zh_TW.UTF-8")
                                           << QStringList{QStringLiteral("zh-Hant")};
        // Chinese is reduced to its script instead of keeping the region: Hong Kong, like Taiwan,
        // gives zh-Hant, and the mainland gives zh-Hans.
        QTest::newRow("hong kong") << QString() << QString() << QString() << QStringLiteral("zh_HK.UTF-8")
                                   << QStringList{QStringLiteral("zh-Hant")};
        QTest::newRow("mainland") << QString() << QString() << QString() << QStringLiteral("zh_CN.UTF-8")
                                  << QStringList{QStringLiteral("zh-Hans")};
        // "C.UTF-8" is skipped like a bare "C", so the codeset does not hide that it names no
        // language.
        QTest::newRow("C skipped") << QString() << QStringLiteral("C") << QStringLiteral("POSIX")
                                   << QStringLiteral("C.UTF-8") << QStringList();
        QTest::newRow("modifier stripped") << QString() << QString() << QString() << QStringLiteral("de_DE.UTF-8@euro")
                                           << QStringList{QStringLiteral("de-DE")};
        // LANGUAGE is split at its colons and the empty item in "fr::ko" is dropped. The other
        // variables then add their languages after it instead of being overridden by it.
        QTest::newRow("LANGUAGE list first")
            << QStringLiteral("ja_JP:fr::ko") << QStringLiteral("en_US.UTF-8") << QString() << QStringLiteral("de_DE.UTF-8")
            << QStringList{QStringLiteral("ja-JP"), QStringLiteral("fr"), QStringLiteral("ko"), QStringLiteral("en-US"),
                           QStringLiteral("de-DE")};
        // Duplicates are judged on the finished tag: "en_US" and "en_US.UTF-8" both become en-US.
        QTest::newRow("duplicates once") << QStringLiteral("en_US") << QStringLiteral("en_US.UTF-8") << QString()
                                         << QStringLiteral("en_US.UTF-8") << QStringList{QStringLiteral("en-US")};
    }
    void environment()
    {
        QFETCH(QString, language);
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(QStringList, expected);
        QCOMPARE(LinuxSystemLocale::fromEnvironment(language, lcAll, lcMessages, lang), expected);
    }

    void servicesHoldTheInstalledStandIn()
    {
        Services::clear();
        QVERIFY(Services::get<SystemLocale>() == nullptr);
        // The test keeps its own pointer of the fake's type, because the registry gives access
        // through SystemLocale, and changes the languages through it after the installation.
        auto fake = std::make_shared<FakeSystemLocale>(QStringList{QStringLiteral("ko")});
        Services::install<SystemLocale>(fake);
        QCOMPARE(Services::require<SystemLocale>().preferredLanguages(), QStringList{QStringLiteral("ko")});
        fake->setPreferredLanguages({QStringLiteral("fr")});
        QCOMPARE(Services::require<SystemLocale>().preferredLanguages(), QStringList{QStringLiteral("fr")});
        // Installing over an existing service replaces it, so the fake need not be removed first.
        installLinuxBackends();
        QVERIFY(dynamic_cast<LinuxSystemLocale*>(Services::get<SystemLocale>()) != nullptr);
        Services::uninstall<SystemLocale>();
        QVERIFY(Services::get<SystemLocale>() == nullptr);
    }
};

QTEST_GUILESS_MAIN(TestSystemLocale)
#include "tst_SystemLocale.moc"
