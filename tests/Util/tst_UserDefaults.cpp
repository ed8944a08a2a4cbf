/*
 * Checks the preference store through its public calls and through the JSON file behind it. An
 * assignment is visible and signalled at once, while the file follows on a turn of the event loop,
 * on flush() or when the store is dropped. Tests therefore use one of these before they look at
 * the disk, and reload() to stand in for a restart. The other half is about trouble: damaged
 * files, folders that take no change, links and open permissions, where neither the user's old
 * file nor the value in memory may be lost.
 */
#include "Util/AppPaths.h"
#include "Util/UserDefaults.h"

#include "support/FrozenFolder.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>

#include <limits>

namespace {

// The values the file on disk holds, as the next start reads them.
QJsonObject valuesOnDisk(const QString& path)
{
    // Parses the file without going through the store, so a value held only in memory does not
    // appear. Each key maps to an object that names the type, such as {"int": "39"}. Content that
    // does not parse gives an empty object.
    return QJsonDocument::fromJson(TestFiles::read(path)).object().value(QStringLiteral("values")).toObject();
}

// Tells a replaced file from an untouched one: a new file moved over the old name has another
// inode number. The result is 0 when the file cannot be examined, so callers must rule out 0
// before comparing.
ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Returns bare file names, so callers put the configuration folder in front to read one.
QStringList damagedCopies()
{
    return QDir(AppPaths::configDir()).entryList({UserDefaults::standardDomain() + QStringLiteral(".json.damaged-*")});
}

} // namespace

class TestUserDefaults : public QObject {
    Q_OBJECT

private:
    // Stands in for a restart. Pending changes are written before the stores go, which several
    // tests rely on instead of calling flush(). Fetch the store again afterwards, as the tests
    // here do, and do not go on with an earlier reference.
    static void reload() { UserDefaults::resetForTesting(); }
    static void wipe()
    {
        // The reset must come first: it may still write pending changes, and after the deletion
        // that would bring the folder and its file back into the next test.
        UserDefaults::resetForTesting();
        QDir(AppPaths::configDir()).removeRecursively();
    }

private Q_SLOTS:
    // Qt Test calls this before each test and before each row of a table, so no row sees the files
    // of another.
    void init() { wipe(); }

    void everyTypeSurvivesAReload()
    {
        // The quarter second shows that milliseconds are kept, not just whole seconds.
        const QDateTime when = QDateTime::fromString(QStringLiteral("2024-05-06T07:08:09.250Z"), Qt::ISODateWithMs);
        const QVariantMap nested{{QStringLiteral("flag"), false},
                                 {QStringLiteral("list"), QVariantList{qlonglong(1), QStringLiteral("two"), 3.5}}};
        {
            UserDefaults& d = UserDefaults::standard();
            QVERIFY(d.setValue(QStringLiteral("b"), true));
            QVERIFY(d.setValue(QStringLiteral("i"), 42));
            QVERIFY(d.setValue(QStringLiteral("big"), qlonglong(9007199254740993LL))); // not exact as a double
            QVERIFY(d.setValue(QStringLiteral("d"), 0.1));
            // JSON has a single number type, so 2.0 could come back as the integer 2. The type
            // stored beside the value prevents that, and type() checks it after the reload.
            QVERIFY(d.setValue(QStringLiteral("whole"), 2.0));
            QVERIFY(d.setValue(QStringLiteral("s"), QStringLiteral("héllo 翻译 \"q\"")));
            // A null string is a stored value too: it comes back with the type String and does not
            // count as missing.
            QVERIFY(d.setValue(QStringLiteral("empty"), QString()));
            // The length is given because the first byte is zero and would otherwise end the text.
            // The last byte, 0xff, is not valid UTF-8, so the bytes cannot go into JSON as they
            // are.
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
        // This is 2^53 + 1. Passed through a double it would come back as 9007199254740992, which
        // is why the file holds integers as strings.
        QCOMPARE(d.integerValue(QStringLiteral("big")), std::optional<qint64>(9007199254740993LL));
        QCOMPARE(d.type(QStringLiteral("d")), UserDefaults::Type::Double);
        QCOMPARE(d.doubleValue(QStringLiteral("d")), std::optional<double>(0.1));
        QCOMPARE(d.type(QStringLiteral("whole")), UserDefaults::Type::Double);
        QCOMPARE(d.stringValue(QStringLiteral("s")), std::optional<QString>(QStringLiteral("héllo 翻译 \"q\"")));
        QCOMPARE(d.type(QStringLiteral("empty")), UserDefaults::Type::String);
        QCOMPARE(d.dataValue(QStringLiteral("data")), std::optional<QByteArray>(QByteArray("\x00\x01\xff", 3)));
        QCOMPARE(d.dateValue(QStringLiteral("date")), std::optional<QDateTime>(when));
        // Stored as a QStringList, read back as a general list of strings: the file keeps no
        // separate type for the former.
        QCOMPARE(d.arrayValue(QStringLiteral("array")),
                 std::optional<QVariantList>(QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(d.dictionaryValue(QStringLiteral("dict")), std::optional<QVariantMap>(nested));
        // QVariant compares numbers by value, so the comparison above would also accept 1.0. The
        // type id shows that the nested number is still an integer.
        QCOMPARE(d.dictionaryValue(QStringLiteral("dict"))->value(QStringLiteral("list")).toList().at(0).typeId(),
                 int(QMetaType::LongLong));
    }

    void aValueOfAnotherTypeCountsAsMissing()
    {
        UserDefaults& d = UserDefaults::standard();
        // Typed reads do not convert: the text "true" is no boolean, and the number 1 is neither
        // true nor "1". Each comes back as nullopt, just like the absent key.
        d.setValue(QStringLiteral("flag"), QStringLiteral("true"));
        d.setValue(QStringLiteral("count"), 1);
        QCOMPARE(d.boolValue(QStringLiteral("flag")), std::nullopt);
        QCOMPARE(d.boolValue(QStringLiteral("count")), std::nullopt);
        QCOMPARE(d.stringValue(QStringLiteral("count")), std::nullopt);
        QCOMPARE(d.boolValue(QStringLiteral("absent")), std::nullopt);
        // A QSize has no stored form. The refusal must be reported by the return value and leave
        // no key behind.
        QVERIFY(!d.setValue(QStringLiteral("unsupported"), QVariant::fromValue(QSize(1, 2))));
        QVERIFY(!d.hasStoredValue(QStringLiteral("unsupported")));
    }

    void registeredDefaultsSitUnderStoredValues()
    {
        UserDefaults& d = UserDefaults::standard();
        // A registered default answers reads but is not a stored value, so hasStoredValue() stays
        // false until something is assigned.
        d.registerDefaults({{QStringLiteral("qx.deepLFree"), true}});
        QCOMPARE(d.boolValue(QStringLiteral("qx.deepLFree")), std::optional<bool>(true));
        QVERIFY(!d.hasStoredValue(QStringLiteral("qx.deepLFree")));
        d.setValue(QStringLiteral("qx.deepLFree"), false);
        QCOMPARE(d.boolValue(QStringLiteral("qx.deepLFree")), std::optional<bool>(false));
        // Removing the stored false uncovers the registered true again; it does not leave the key
        // without a value.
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
        // Two assignments, the second with an equal value, and the one removal that found
        // something: 2 + 1 = 3.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("k"));
    }

    void aDamagedFileIsKeptAsideAndTheStoreStartsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("{\"format\": 1, \"values\": {");
        // Valid JSON is not enough: this row has no object at the top, and the next has one
        // without the expected members.
        QTest::newRow("array") << QByteArray("[1,2]");
        QTest::newRow("unknown layout") << QByteArray("{\"k\": true}");
        // Integers are kept as strings of digits, so "x" cannot be read. One bad value is enough
        // to have the whole file set aside.
        QTest::newRow("bad value") << QByteArray("{\"format\": 1, \"values\": {\"k\": {\"int\": \"x\"}}}");
        // Dates a date cannot hold: read as valid once, they came back rewritten by the next save.
        QTest::newRow("date beyond 64-bit milliseconds")
            << QByteArray("{\"format\": 1, \"values\": {\"k\": {\"date\": 9223372036000000}}}");
        QTest::newRow("date far out of range") << QByteArray("{\"format\": 1, \"values\": {\"k\": {\"date\": 1e300}}}");
        QTest::newRow("date far before") << QByteArray("{\"format\": 1, \"values\": {\"k\": {\"date\": -1e300}}}");
        // The range check has to reach into nested values, not only the top level.
        QTest::newRow("date inside an array")
            << QByteArray("{\"format\": 1, \"values\": {\"k\": {\"array\": [{\"date\": 1e20}]}}}");
    }
    void aDamagedFileIsKeptAsideAndTheStoreStartsEmpty()
    {
        QFETCH(QByteArray, content);
        // Written before the first call to standard(), because the store reads its file when it is
        // opened.
        QVERIFY(TestFiles::write(AppPaths::userDefaultsFile(UserDefaults::standardDomain()), content));

        UserDefaults& d = UserDefaults::standard();
        QVERIFY(d.storedValues().isEmpty());
        d.setValue(QStringLiteral("after"), true);

        const QStringList aside = QDir(AppPaths::configDir())
                                      .entryList({UserDefaults::standardDomain() + QStringLiteral(".json.damaged-*")});
        // One copy, byte for byte the old content: the user can still recover it by hand.
        QCOMPARE(aside.size(), 1);
        QCOMPARE(TestFiles::read(AppPaths::configDir() + QLatin1Char('/') + aside.first()), content);
        // Reading the value after a reload shows that a good file has taken the place of the
        // damaged one.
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
        // The same name gives the same object, and the standard domain's name leads to the
        // standard store. Two stores on one file would each hold values the other does not know.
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
        // The value went in as an int and comes back as a 64-bit integer, the one integer type the
        // store reads from its file.
        QCOMPARE(read.value(QStringLiteral("qx.maxBlocks")).typeId(), int(QMetaType::LongLong));
        QVERIFY(UserDefaults::persistentDomain(QStringLiteral("com.brannic.Nobody")).isEmpty());

        UserDefaults::standard().setValue(QStringLiteral("x"), 1);
        // The assignment above may still be waiting to be written. The open store must forget it
        // as well, or a later write would bring the removed file back.
        QVERIFY(UserDefaults::removePersistentDomain(UserDefaults::standardDomain()));
        QVERIFY(!UserDefaults::standard().hasStoredValue(QStringLiteral("x")));
        QVERIFY(!QFile::exists(UserDefaults::standard().filePath()));
        // The other domain keeps both its keys.
        QCOMPARE(UserDefaults::persistentDomain(legacy).size(), 2);
    }

    void aFailedWriteKeepsTheValueAndReportsIt()
    {
        // A file where the folder should be makes every write fail.
        QDir().mkpath(QFileInfo(AppPaths::configDir()).absolutePath());
        // init() has deleted the folder, so an empty file can take its name. The parent has to
        // exist first, hence the mkpath() above.
        QFile blocker(AppPaths::configDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        UserDefaults& d = UserDefaults::standard();
        // The assignment succeeds because it only changes memory; the failure shows up in flush()
        // and lastError().
        QVERIFY(d.setValue(QStringLiteral("k"), true));
        QVERIFY(!d.flush());
        QVERIFY(!d.lastError().isEmpty());
        QCOMPARE(d.boolValue(QStringLiteral("k")), std::optional<bool>(true));

        // Once the folder can be made, the value kept in memory reaches the file.
        QFile::remove(AppPaths::configDir());
        QVERIFY(d.flush());
        QVERIFY(d.lastError().isEmpty());
        QCOMPARE(valuesOnDisk(d.filePath()).value(QStringLiteral("k")).toObject().value(QStringLiteral("bool")),
                 QJsonValue(true));
    }

    void numbersThatAreNotFiniteAreRefused_data()
    {
        QTest::addColumn<QVariant>("value");
        // JSON has no way to write NaN or an infinity, so such a value must be stopped at the
        // assignment, before it can spoil the file.
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("+infinity") << QVariant(inf);
        QTest::newRow("-infinity") << QVariant(-inf);
        // A float is a QVariant type of its own, so a check for double alone would let it through.
        QTest::newRow("float infinity") << QVariant(std::numeric_limits<float>::infinity());
        QTest::newRow("inside an array") << QVariant(QVariantList{1.0, inf});
        QTest::newRow("inside a dictionary") << QVariant(QVariantMap{{QStringLiteral("x"), -inf}});
    }
    void numbersThatAreNotFiniteAreRefused()
    {
        QFETCH(QVariant, value);
        UserDefaults& d = UserDefaults::standard();
        // Good values go in first, so the test can show that a refusal changes neither the same
        // key nor another one.
        QVERIFY(d.setValue(QStringLiteral("qx.panelOpacity"), 0.8));
        QVERIFY(d.setValue(QStringLiteral("qx.targetLanguage"), QStringLiteral("ja")));
        QSignalSpy spy(&d, &UserDefaults::changed);

        QVERIFY(!d.setValue(QStringLiteral("qx.panelOpacity"), value));
        QVERIFY2(d.lastError().contains(QLatin1String("not finite")), qPrintable(d.lastError()));
        // A refused assignment changes nothing, so listeners must not be told of one.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(d.doubleValue(QStringLiteral("qx.panelOpacity")), std::optional<double>(0.8));
        // Writing a whole domain by name bypasses setValue() here, so it needs the same refusal.
        QVERIFY(!UserDefaults::setPersistentDomain({{QStringLiteral("k"), value}}, QStringLiteral("com.brannic.Other")));

        // The next start reads every preference back; nothing was moved aside.
        reload();
        QCOMPARE(UserDefaults::standard().doubleValue(QStringLiteral("qx.panelOpacity")), std::optional<double>(0.8));
        QCOMPARE(UserDefaults::standard().stringValue(QStringLiteral("qx.targetLanguage")),
                 std::optional<QString>(QStringLiteral("ja")));
        QVERIFY(damagedCopies().isEmpty());
    }

    void assignmentsOfOneTurnAreWrittenOnceAfterIt()
    {
        UserDefaults& d = UserDefaults::standard();
        d.setValue(QStringLiteral("first"), 1);
        QVERIFY(d.flush());
        const QString path = d.filePath();
        const ino_t before = inodeOf(path);
        // Zero would mean the file could not be examined, and the comparisons below would then
        // prove nothing.
        QVERIFY(before != 0);

        QSignalSpy spy(&d, &UserDefaults::changed);
        for (int i = 0; i < 40; ++i)
            d.setValue(QStringLiteral("key%1").arg(i), i);
        d.remove(QStringLiteral("first"));
        // Every assignment is visible and announced at once; the file is not touched yet.
        QCOMPARE(spy.count(), 41);
        QCOMPARE(d.integerValue(QStringLiteral("key39")), std::optional<qint64>(39));
        // The same inode and the key still on disk show together that neither a replacement nor a
        // write in place has happened.
        QCOMPARE(inodeOf(path), before);
        QVERIFY(valuesOnDisk(path).contains(QStringLiteral("first")));

        // One turn of the event loop writes them all in one replacement of the file.
        QCoreApplication::processEvents();
        const QJsonObject written = valuesOnDisk(path);
        // Forty new keys, with "first" gone: the removal travelled in the same write as the
        // assignments.
        QCOMPARE(written.size(), 40);
        QCOMPARE(written.value(QStringLiteral("key39")).toObject().value(QStringLiteral("int")), QJsonValue("39"));
        // A new inode means the file was replaced as a whole, not written over in place.
        QVERIFY(inodeOf(path) != before);
    }

    void aLargeFileIsWrittenInTheBackgroundAndInOrder()
    {
        // 409600 characters make the file large. One turn of the loop need not finish writing it,
        // so the check below polls with QTRY_COMPARE instead of reading once.
        const QString large(400 * 1024, QLatin1Char('x'));
        UserDefaults::standard().setValue(QStringLiteral("large"), large);
        // Puts the large value on disk, so the next store starts from a large file and a change of
        // one small key still writes all of it.
        reload();
        UserDefaults& d = UserDefaults::standard();
        const QString path = d.filePath();

        // A second change while the first write is under way is written after it, never lost
        // under an older snapshot.
        d.setValue(QStringLiteral("n"), 1);
        QCoreApplication::processEvents();
        d.setValue(QStringLiteral("n"), 2);
        QTRY_COMPARE(valuesOnDisk(path).value(QStringLiteral("n")).toObject().value(QStringLiteral("int")),
                     QJsonValue("2"));

        // Pending changes reach the file when the store goes away without a turn of the loop.
        d.setValue(QStringLiteral("n"), 3);
        QCoreApplication::processEvents();
        d.setValue(QStringLiteral("n"), 4);
        // The write with 3 may still be under way and 4 is only in memory. The store must wait for
        // the first and then write the second, so 4 is what the next start reads.
        reload();
        QCOMPARE(UserDefaults::standard().integerValue(QStringLiteral("n")), std::optional<qint64>(4));
        QCOMPARE(UserDefaults::standard().stringValue(QStringLiteral("large"))->size(), large.size());
    }

    void aDamagedFileThatCannotBeMovedAsideIsNeverOverwritten()
    {
        // Cut off inside a string, as a write that broke off would leave it. The readable part
        // still holds a setting worth keeping.
        const QByteArray damaged("{\"format\": 1, \"values\": {\"qx.targetLanguage\": {\"string\": \"ja");
        QVERIFY(TestFiles::write(AppPaths::userDefaultsFile(UserDefaults::standardDomain()), damaged));
        // Frozen only after the damaged file is in place, since nothing can be added to the folder
        // from here on. A user whom permissions do not bind, such as root, makes the test skip.
        FrozenFolder frozen(AppPaths::configDir());
        if (!frozen.isFrozen())
            QSKIP("this file system cannot make a folder read-only for this user");

        UserDefaults& d = UserDefaults::standard();
        QVERIFY(d.storedValues().isEmpty());
        QVERIFY(d.setValue(QStringLiteral("after"), true));
        // The write is tried twice, once by the event loop and once by flush(). Both must hold
        // back while the damaged file, the only copy, cannot be moved away.
        QCoreApplication::processEvents();
        QVERIFY(!d.flush());
        QVERIFY2(d.lastError().contains(QLatin1String("moved aside")), qPrintable(d.lastError()));
        QCOMPARE(d.boolValue(QStringLiteral("after")), std::optional<bool>(true));
        // The file still has its damaged bytes, while the new value lives in memory only.
        QCOMPARE(TestFiles::read(d.filePath()), damaged);

        // As soon as the folder takes changes again, the damaged file is kept and the values written.
        frozen.thaw();
        // No new assignment is needed: the pending value is enough for flush() to move the old
        // file aside and write a good one.
        QVERIFY(d.flush());
        const QStringList aside = damagedCopies();
        QCOMPARE(aside.size(), 1);
        QCOMPARE(TestFiles::read(AppPaths::configDir() + QLatin1Char('/') + aside.first()), damaged);
        reload();
        QCOMPARE(UserDefaults::standard().boolValue(QStringLiteral("after")), std::optional<bool>(true));
    }

    // A folder that takes no change, with a good file or a damaged one: the assignment lives in
    // memory, and lastError() says so as soon as the write was tried, until a write lands.
    void writesThatCannotLandAreReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("good file") << QByteArray("{\"format\": 1, \"values\": {}}");
        QTest::newRow("damaged file") << QByteArray("{\"format\": 1, \"values\": {\"cut");
        // An empty content stands for no file at all: the test then skips the write, and the later
        // comparison expects to read nothing.
        QTest::newRow("no file") << QByteArray();
    }
    void writesThatCannotLandAreReported()
    {
        QFETCH(QByteArray, content);
        // The folder has to exist before it can be frozen, also in the row that writes no file.
        QVERIFY(QDir().mkpath(AppPaths::configDir()));
        const QString path = AppPaths::userDefaultsFile(UserDefaults::standardDomain());
        if (!content.isEmpty())
            QVERIFY(TestFiles::write(path, content));
        FrozenFolder frozen(AppPaths::configDir());
        if (!frozen.isFrozen())
            QSKIP("this file system cannot make a folder read-only for this user");

        // Drops messages from earlier tests and rows, so the count of one below belongs to this
        // row.
        LogCapture::clear();
        UserDefaults& d = UserDefaults::standard();
        QVERIFY(d.setValue(QStringLiteral("k"), true));
        // Nothing calls flush() here: the error has to appear from the write that the event loop
        // tries by itself.
        QTRY_VERIFY(!d.lastError().isEmpty());
        QCOMPARE(TestFiles::read(path), content);
        // Two more assignments, each with its own turn of the loop, give the store further chances
        // to fail and to log the same cause again.
        QVERIFY(d.setValue(QStringLiteral("k2"), true));
        QCoreApplication::processEvents();
        QVERIFY(d.setValue(QStringLiteral("k3"), true));
        QCoreApplication::processEvents();
        QVERIFY(!d.lastError().isEmpty());
        // The cause is logged once, not with every assignment (a write that fails is told as the
        // settings not saved, a damaged file that stays in place as values kept in memory).
        QCOMPARE(LogCapture::takeMessages()
                     .filter(QRegularExpression(QStringLiteral("stay in memory|Settings could not be saved")))
                     .size(),
                 1);

        frozen.thaw();
        QVERIFY(d.flush());
        QVERIFY(d.lastError().isEmpty());
        // k2 was assigned while writes were failing, so finding it shows that the whole memory
        // state was written, not just the first change.
        QCOMPARE(valuesOnDisk(path).value(QStringLiteral("k2")).toObject().value(QStringLiteral("bool")), QJsonValue(true));
    }

    // Dotfile managers keep the preferences as a link into their own folder: the link is read
    // through and written through, and stays a link.
    void aLinkedFileIsReadAndWrittenThrough()
    {
        const QString dotfiles = QDir::homePath() + QStringLiteral("/dotfiles");
        QVERIFY(QDir().mkpath(dotfiles) && QDir().mkpath(AppPaths::configDir()));
        const QString target = dotfiles + QStringLiteral("/veltora.json");
        // Written by hand in the store's own layout, so the first read already has to follow the
        // link.
        QVERIFY(TestFiles::write(target, "{\"format\": 1, \"values\": {\"kept\": {\"string\": \"mine\"}}}"));
        const QString path = AppPaths::userDefaultsFile(UserDefaults::standardDomain());
        QVERIFY(QFile::link(target, path));

        UserDefaults& d = UserDefaults::standard();
        QCOMPARE(d.stringValue(QStringLiteral("kept")), std::optional(QStringLiteral("mine")));
        QVERIFY(d.setValue(QStringLiteral("added"), true));
        QVERIFY(d.flush());
        // A new file moved over the link's own name would turn it into a regular file and leave
        // the target outdated. The replacement therefore has to happen at the target.
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
        QCOMPARE(valuesOnDisk(target).value(QStringLiteral("added")).toObject().value(QStringLiteral("bool")), QJsonValue(true));
        QVERIFY(damagedCopies().isEmpty());
        // This folder lies outside the configuration folder, so wipe() would not remove it.
        QDir(dotfiles).removeRecursively();
    }

    void filesAndFoldersArePrivate()
    {
        // Left wide open by another program or an earlier version.
        const QString path = AppPaths::userDefaultsFile(UserDefaults::standardDomain());
        QVERIFY(TestFiles::write(path, "{\"format\": 1, \"values\": {}}"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        ::chmod(QFile::encodeName(AppPaths::configDir()).constData(), 0755);

        UserDefaults::standard().setValue(QStringLiteral("k"), true);
        // One ordinary write has to narrow both the folder and the file, each left readable to
        // others above.
        QVERIFY(UserDefaults::standard().flush());
        QCOMPARE(TestFiles::mode(AppPaths::configDir()), mode_t(0700));
        QCOMPARE(TestFiles::mode(path), mode_t(0600));

        // A damaged copy kept aside is as private as the file it was.
        reload();
        QVERIFY(TestFiles::write(path, "damaged"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        // Opening the store is enough to move the damaged file aside; no assignment is needed. The
        // reload above matters, because a store that is already open has read its file before.
        UserDefaults::suite(UserDefaults::standardDomain());
        QCOMPARE(damagedCopies().size(), 1);
        QCOMPARE(TestFiles::mode(AppPaths::configDir() + QLatin1Char('/') + damagedCopies().first()), mode_t(0600));

        // A new folder is created private, parents included.
        reload();
        // Deletes the level above as well, so two folders have to be created and the mode of both
        // can be checked.
        QDir(QFileInfo(AppPaths::configDir()).absolutePath()).removeRecursively();
        UserDefaults::standard().setValue(QStringLiteral("k"), true);
        QVERIFY(UserDefaults::standard().flush());
        QCOMPARE(TestFiles::mode(QFileInfo(AppPaths::configDir()).absolutePath()), mode_t(0700));
        QCOMPARE(TestFiles::mode(AppPaths::configDir()), mode_t(0700));
        QCOMPARE(TestFiles::mode(path), mode_t(0600));

        // Narrowing takes away and never adds: a folder the user made read-only stays so.
        ::chmod(QFile::encodeName(AppPaths::configDir()).constData(), 0555);
        QVERIFY(AppPaths::ensurePrivateDir(AppPaths::configDir()));
        // Of 0555 only the owner's bits remain, 0555 & 0700 = 0500. The missing write permission
        // is not given back.
        QCOMPARE(TestFiles::mode(AppPaths::configDir()), mode_t(0500));
        ::chmod(QFile::encodeName(AppPaths::configDir()).constData(), 0700);
    }
};

// Runs the tests with a QCoreApplication: the deferred writes need its event loop, but no display
// is required.
QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_UserDefaults.moc"
