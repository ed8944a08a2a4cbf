#include "Util/AppPaths.h"
#include "Util/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

class TestUserDefaults : public QObject {
    Q_OBJECT

private:
    static void reload() { UserDefaults::resetForTesting(); }
    static void wipe()
    {
        UserDefaults::resetForTesting();
        QDir(AppPaths::configDir()).removeRecursively();
    }

private Q_SLOTS:
    void init() { wipe(); }

    void everyTypeSurvivesAReload()
    {
        const QDateTime when = QDateTime::fromString(QStringLiteral("2024-05-06T07:08:09.250Z"), Qt::ISODateWithMs);
        const QVariantMap nested{{QStringLiteral("flag"), false},
                                 {QStringLiteral("list"), QVariantList{qlonglong(1), QStringLiteral("two"), 3.5}}};
        {
            UserDefaults& d = UserDefaults::standard();
            QVERIFY(d.setValue(QStringLiteral("b"), true));
            QVERIFY(d.setValue(QStringLiteral("i"), 42));
            QVERIFY(d.setValue(QStringLiteral("big"), qlonglong(9007199254740993LL))); // not exact as a double
            QVERIFY(d.setValue(QStringLiteral("d"), 0.1));
            QVERIFY(d.setValue(QStringLiteral("whole"), 2.0));
            QVERIFY(d.setValue(QStringLiteral("s"), QStringLiteral("héllo 翻译 \"q\"")));
            QVERIFY(d.setValue(QStringLiteral("empty"), QString()));
            QVERIFY(d.setValue(QStringLiteral("data"), QByteArray("\x00\x01\xff", 3)));
            QVERIFY(d.setValue(QStringLiteral("date"), when));
            QVERIFY(d.setValue(QStringLiteral("array"), QStringList{QStringLiteral("a"), QStringLiteral("b")}));
            QVERIFY(d.setValue(QStringLiteral("dict"), nested));
        }
        reload();
        UserDefaults& d = UserDefaults::standard();
        QCOMPARE(d.type(QStringLiteral("b")), UserDefaults::Type::Boolean);
        QCOMPARE(d.boolValue(QStringLiteral("b")), std::optional<bool>(true));
        QCOMPARE(d.type(QStringLiteral("i")), UserDefaults::Type::Integer);
        QCOMPARE(d.integerValue(QStringLiteral("i")), std::optional<qint64>(42));
        QCOMPARE(d.integerValue(QStringLiteral("big")), std::optional<qint64>(9007199254740993LL));
        QCOMPARE(d.type(QStringLiteral("d")), UserDefaults::Type::Double);
        QCOMPARE(d.doubleValue(QStringLiteral("d")), std::optional<double>(0.1));
        QCOMPARE(d.type(QStringLiteral("whole")), UserDefaults::Type::Double);
        QCOMPARE(d.stringValue(QStringLiteral("s")), std::optional<QString>(QStringLiteral("héllo 翻译 \"q\"")));
        QCOMPARE(d.type(QStringLiteral("empty")), UserDefaults::Type::String);
        QCOMPARE(d.dataValue(QStringLiteral("data")), std::optional<QByteArray>(QByteArray("\x00\x01\xff", 3)));
        QCOMPARE(d.dateValue(QStringLiteral("date")), std::optional<QDateTime>(when));
        QCOMPARE(d.arrayValue(QStringLiteral("array")),
                 std::optional<QVariantList>(QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(d.dictionaryValue(QStringLiteral("dict")), std::optional<QVariantMap>(nested));
        QCOMPARE(d.dictionaryValue(QStringLiteral("dict"))->value(QStringLiteral("list")).toList().at(0).typeId(),
                 int(QMetaType::LongLong));
    }

    void aValueOfAnotherTypeCountsAsMissing()
    {
        UserDefaults& d = UserDefaults::standard();
        d.setValue(QStringLiteral("flag"), QStringLiteral("true"));
        d.setValue(QStringLiteral("count"), 1);
        QCOMPARE(d.boolValue(QStringLiteral("flag")), std::nullopt);
        QCOMPARE(d.boolValue(QStringLiteral("count")), std::nullopt);
        QCOMPARE(d.stringValue(QStringLiteral("count")), std::nullopt);
        QCOMPARE(d.boolValue(QStringLiteral("absent")), std::nullopt);
        QVERIFY(!d.setValue(QStringLiteral("unsupported"), QVariant::fromValue(QSize(1, 2))));
        QVERIFY(!d.hasStoredValue(QStringLiteral("unsupported")));
    }

    void registeredDefaultsSitUnderStoredValues()
    {
        UserDefaults& d = UserDefaults::standard();
        d.registerDefaults({{QStringLiteral("qx.deepLFree"), true}});
        QCOMPARE(d.boolValue(QStringLiteral("qx.deepLFree")), std::optional<bool>(true));
        QVERIFY(!d.hasStoredValue(QStringLiteral("qx.deepLFree")));
        d.setValue(QStringLiteral("qx.deepLFree"), false);
        QCOMPARE(d.boolValue(QStringLiteral("qx.deepLFree")), std::optional<bool>(false));
        d.remove(QStringLiteral("qx.deepLFree"));
        QCOMPARE(d.boolValue(QStringLiteral("qx.deepLFree")), std::optional<bool>(true));
        // Registration is not persisted.
        reload();
        QCOMPARE(UserDefaults::standard().boolValue(QStringLiteral("qx.deepLFree")), std::nullopt);
    }

    void everyWriteSignalsItsKeyEvenWhenEqual()
    {
        UserDefaults& d = UserDefaults::standard();
        QSignalSpy spy(&d, &UserDefaults::changed);
        d.setValue(QStringLiteral("k"), 1);
        d.setValue(QStringLiteral("k"), 1);
        d.remove(QStringLiteral("k"));
        d.remove(QStringLiteral("k")); // nothing stored: nothing changes
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("k"));
    }

    void aDamagedFileIsKeptAsideAndTheStoreStartsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("{\"format\": 1, \"values\": {");
        QTest::newRow("array") << QByteArray("[1,2]");
        QTest::newRow("unknown layout") << QByteArray("{\"k\": true}");
        QTest::newRow("bad value") << QByteArray("{\"format\": 1, \"values\": {\"k\": {\"int\": \"x\"}}}");
    }
    void aDamagedFileIsKeptAsideAndTheStoreStartsEmpty()
    {
        QFETCH(QByteArray, content);
        const QString path = AppPaths::userDefaultsFile(UserDefaults::standardDomain());
        QVERIFY(AppPaths::ensureDir(AppPaths::configDir()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        UserDefaults& d = UserDefaults::standard();
        QVERIFY(d.storedValues().isEmpty());
        d.setValue(QStringLiteral("after"), true);

        const QStringList aside = QDir(AppPaths::configDir())
                                      .entryList({UserDefaults::standardDomain() + QStringLiteral(".json.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(AppPaths::configDir() + QLatin1Char('/') + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        reload();
        QCOMPARE(UserDefaults::standard().boolValue(QStringLiteral("after")), std::optional<bool>(true));
    }

    void suitesAreIsolatedFromTheStandardDomain()
    {
        UserDefaults::standard().setValue(QStringLiteral("shared.key"), QStringLiteral("standard"));
        UserDefaults& suite = UserDefaults::suite(QStringLiteral("com.brannic.VeltoraPro.tests"));
        QCOMPARE(suite.stringValue(QStringLiteral("shared.key")), std::nullopt);
        suite.setValue(QStringLiteral("shared.key"), QStringLiteral("suite"));
        QCOMPARE(UserDefaults::standard().stringValue(QStringLiteral("shared.key")),
                 std::optional<QString>(QStringLiteral("standard")));
        QVERIFY(&UserDefaults::suite(QStringLiteral("com.brannic.VeltoraPro.tests")) == &suite);
        QVERIFY(&UserDefaults::suite(UserDefaults::standardDomain()) == &UserDefaults::standard());
        reload();
        QCOMPARE(UserDefaults::suite(QStringLiteral("com.brannic.VeltoraPro.tests")).stringValue(QStringLiteral("shared.key")),
                 std::optional<QString>(QStringLiteral("suite")));
        QVERIFY(QFile::exists(AppPaths::userDefaultsFile(QStringLiteral("com.brannic.VeltoraPro.tests"))));
    }

    void aForeignDomainIsReadByNameAndRemovedWhole()
    {
        const QString legacy = QStringLiteral("com.brannic.Quillet");
        QVERIFY(UserDefaults::setPersistentDomain({{QStringLiteral("qx.targetLang"), QStringLiteral("ja")},
                                                   {QStringLiteral("qx.maxBlocks"), 120}},
                                                  legacy));
        const QVariantMap read = UserDefaults::persistentDomain(legacy);
        QCOMPARE(read.value(QStringLiteral("qx.targetLang")).toString(), QStringLiteral("ja"));
        QCOMPARE(read.value(QStringLiteral("qx.maxBlocks")).typeId(), int(QMetaType::LongLong));
        QVERIFY(UserDefaults::persistentDomain(QStringLiteral("com.brannic.Nobody")).isEmpty());

        UserDefaults::standard().setValue(QStringLiteral("x"), 1);
        QVERIFY(UserDefaults::removePersistentDomain(UserDefaults::standardDomain()));
        QVERIFY(!UserDefaults::standard().hasStoredValue(QStringLiteral("x")));
        QVERIFY(!QFile::exists(UserDefaults::standard().filePath()));
        QCOMPARE(UserDefaults::persistentDomain(legacy).size(), 2);
    }

    void aFailedWriteKeepsTheValueAndReportsIt()
    {
        // A file where the folder should be makes every write fail.
        QDir().mkpath(QFileInfo(AppPaths::configDir()).absolutePath());
        QFile blocker(AppPaths::configDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        UserDefaults& d = UserDefaults::standard();
        QVERIFY(!d.setValue(QStringLiteral("k"), true));
        QVERIFY(!d.lastError().isEmpty());
        QCOMPARE(d.boolValue(QStringLiteral("k")), std::optional<bool>(true));
        QFile::remove(AppPaths::configDir());
    }
};

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_UserDefaults.moc"
