// Scratch preferences of the render modes: every store starts as a copy of its file, and
// nothing set afterwards reaches a file. The switch has no way back, hence a process of its own.
#include "Util/AppPaths.h"
#include "Util/UserDefaults.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QTest>

// The whole check sits in one slot because each step builds on the one before: real files first,
// then the switch, then reads, changes and the comparison with the files.
class TestScratchDefaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTheUsersValuesAndWritesNothing()
    {
        const QString standardFile = AppPaths::userDefaultsFile(UserDefaults::standardDomain());
        const QString suiteFile = AppPaths::userDefaultsFile(QStringLiteral("com.brannic.VeltoraPro.scratch-suite"));
        const QString damagedFile = AppPaths::userDefaultsFile(QStringLiteral("com.brannic.VeltoraPro.damaged"));
        // These two values take the ordinary path to disk. The flush and the reset then drop the
        // open stores, so whatever is read after the switch has to come from the files.
        UserDefaults::standard().setValue(QStringLiteral("velto.interfaceLanguage"), QStringLiteral("ja"));
        UserDefaults::suite(QStringLiteral("com.brannic.VeltoraPro.scratch-suite")).setValue(QStringLiteral("kept"), 7);
        UserDefaults::flushAll();
        UserDefaults::resetForTesting();
        // The text stops after the opening brace of "values", so it cannot be parsed as JSON. This
        // gives the switch a domain whose file exists but yields nothing.
        const QByteArray damaged("{\"format\": 1, \"values\": {");
        QVERIFY(TestFiles::write(damagedFile, damaged));
        // The raw bytes are recorded, not the parsed values, so even a rewrite with equal values
        // in another form would show.
        const QByteArray standardBytes = TestFiles::read(standardFile);
        const QByteArray suiteBytes = TestFiles::read(suiteFile);
        // The list of names catches what the byte comparisons cannot: a file created for the fresh
        // domain, or a damaged copy set aside.
        const QStringList filesBefore = QDir(AppPaths::configDir()).entryList(QDir::Files);

        // The switch comes after the reset and before a store is opened again, so the stores below
        // are created with it already on.
        UserDefaults::makeEveryDomainScratch();

        UserDefaults& standard = UserDefaults::standard();
        QCOMPARE(standard.stringValue(QStringLiteral("velto.interfaceLanguage")), std::optional<QString>(QStringLiteral("ja")));
        // Read by name before suite() has opened this domain, so both ways to its values are
        // covered.
        QCOMPARE(UserDefaults::persistentDomain(QStringLiteral("com.brannic.VeltoraPro.scratch-suite"))
                     .value(QStringLiteral("kept")),
                 QVariant(7));
        UserDefaults& suite = UserDefaults::suite(QStringLiteral("com.brannic.VeltoraPro.scratch-suite"));
        QCOMPARE(suite.integerValue(QStringLiteral("kept")), std::optional<qint64>(7));
        QVERIFY(UserDefaults::suite(QStringLiteral("com.brannic.VeltoraPro.damaged")).storedValues().isEmpty());

        // The changes cover a new key, a replaced value, a removed key, a domain without a file, a
        // damaged one and the removal of a whole domain.
        standard.setValue(QStringLiteral("velto.capsuleStyle"), QStringLiteral("pill"));
        standard.setValue(QStringLiteral("velto.interfaceLanguage"), QStringLiteral("ko"));
        suite.remove(QStringLiteral("kept"));
        UserDefaults::suite(QStringLiteral("com.brannic.VeltoraPro.fresh")).setValue(QStringLiteral("new"), true);
        UserDefaults::suite(QStringLiteral("com.brannic.VeltoraPro.damaged")).setValue(QStringLiteral("new"), true);
        QVERIFY(UserDefaults::removePersistentDomain(QStringLiteral("com.brannic.VeltoraPro.scratch-suite")));
        // The flush asks for the writes now, and the wait turns the event loop for those put off
        // until later. Without both, the comparisons below could pass only because a write was
        // still pending.
        UserDefaults::flushAll();
        QTest::qWait(50);

        // The new value is still readable, so the unchanged files do not merely mean that
        // assignments were ignored.
        QCOMPARE(standard.stringValue(QStringLiteral("velto.capsuleStyle")), std::optional<QString>(QStringLiteral("pill")));
        QCOMPARE(TestFiles::read(standardFile), standardBytes);
        QCOMPARE(TestFiles::read(suiteFile), suiteBytes);
        QCOMPARE(TestFiles::read(damagedFile), damaged);
        QCOMPARE(QDir(AppPaths::configDir()).entryList(QDir::Files), filesBefore);
    }
};

QTEST_GUILESS_MAIN(TestScratchDefaults)
#include "tst_ScratchDefaults.moc"
