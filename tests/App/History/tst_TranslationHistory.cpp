/*
 * Checks how translations are recorded, limited, merged from an import, saved as JSON and shown
 * with localized names. A typical test writes bytes to the history file, builds a store on it,
 * acts, and compares the entries with those of a second store read from the same file, so that the
 * saved state is tested along with the one in memory. The file, the interface language and the
 * captured log are shared by all tests, and init() resets them before each one. Tests of failing
 * folders work on a history file of their own, and call record() again once the obstacle is gone
 * to see that nothing was lost.
 */
#include "App/History/TranslationHistoryStore.h"
#include "Translate/TargetLanguage.h"
#include "Util/AppPaths.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"
#include "Util/Text/Uuid.h"

#include "support/FrozenFolder.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A missing file reads as empty bytes, so comparing with non-empty content also fails when the
// file was never written.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A short write counts as failure. The file is closed when the function returns, so the bytes are
// in place before a store reads them.
bool writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// The folder macro has to be a string literal, because it is joined to the file name at compile
// time.
QByteArray fixture()
{
    return readAll(QStringLiteral(VELTORA_FIXTURES_DIR "/history-v1.json"));
}

// Keeps the order of the entries, so one comparison checks their number and their order together.
QStringList sources(const QList<TranslationHistoryEntry>& entries)
{
    QStringList out;
    for (const auto& entry : entries)
        out.append(entry.source);
    return out;
}

// One stored entry, written the way another program might write it.
QByteArray entryJson(const QString& source, const QString& translation, double createdAt,
                     const QString& target = QStringLiteral("en"))
{
    // Each call creates a new id. Two entries with the same texts therefore differ in id, and the
    // import test can show that duplicates are found by their content.
    TranslationHistoryEntry entry{Uuid::create(), source, translation, target, QStringLiteral("Selection"),
                                  ReferenceDate(createdAt)};
    return entry.toJson();
}

} // namespace

// m_dir lasts as long as the test object, so files under other names than historyFile() stay
// behind after a test. The tests that need such files give them names of their own.
class TestTranslationHistory : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString historyFile() const { return path(QStringLiteral("history-v1.json")); }

private Q_SLOTS:
    // Runs before each test function and each data row. Copies or messages left from an earlier
    // row would break the checks for exactly one damaged copy and one log message, and
    // displayTargetLanguageName() can leave the interface in Chinese.
    void init()
    {
        QFile::remove(historyFile());
        for (const QString& copy : AppPaths::damagedCopies(historyFile()))
            QFile::remove(copy);
        Localization::setCurrentLanguage(QStringLiteral("en"));
        LogCapture::clear();
    }

    void defaultFileIsInTheApplicationDataFolder()
    {
        // The expected path is built from XDG_DATA_HOME, so the variable must be set for the test
        // run.
        QCOMPARE(TranslationHistoryStore::defaultFileURL(),
                 qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/com.brannic.VeltoraPro/history-v1.json"));
        QCOMPARE(TranslationHistoryStore::shared().limit(), 50);
        QCOMPARE(TranslationHistoryStore::shared().fileURL(), TranslationHistoryStore::defaultFileURL());
    }

    // A file from another version reads and, once the store saves, writes back byte for byte.
    void fileFormatRoundTrip()
    {
        QVERIFY(writeAll(historyFile(), fixture()));
        TranslationHistoryStore store(historyFile(), 50);
        QCOMPARE(store.entries().size(), 4);
        const TranslationHistoryEntry& second = store.entries().at(1);
        QCOMPARE(second.id, QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-8E9F0A1B2C3D"));
        // The JSON escapes for quote, backslash, newline and tab have to be decoded here and
        // written again in the same form for the byte comparison below.
        QCOMPARE(second.source, QStringLiteral("He said \"fine\" \\ then left.\nNext line\ttab"));
        QCOMPARE(second.origin, QStringLiteral("划词"));
        QCOMPARE(second.createdAt.toDateTime(), QDateTime::fromString(QStringLiteral("2024-03-01T12:00:00.500Z"), Qt::ISODateWithMs));
        // QCOMPARE allows doubles a relative difference of about 1e-12, here some 0.0008 seconds.
        // The last digits are proved by the byte comparisons that follow.
        QCOMPARE(store.entries().at(0).createdAt.seconds(), 760000000.123456);

        const QString empty = path(QStringLiteral("empty.json"));
        QVERIFY(writeAll(empty, "[]"));
        // An empty list adds no entries, so the file must still equal the fixture afterwards.
        store.importCommunityEntries(empty);
        QCOMPARE(readAll(historyFile()), fixture());
        // Checks decoding and encoding directly, without depending on whether a store has saved.
        QCOMPARE(TranslationHistoryStore::encode(TranslationHistoryStore::decode(fixture())), fixture());
    }

    // An unknown key such as pinned is passed over, while a missing key makes the whole file
    // unreadable, as the rows of unreadableFileStartsEmpty_data() show.
    void readsOtherVersions()
    {
        // A lower-case id and a key this version does not know; the nil identifier is an identifier.
        QVERIFY(writeAll(historyFile(), "[{\"id\":\"6f1c2a9e-3b4d-4e5f-8a7b-9c0d1e2f3a4b\",\"source\":\"a\","
                                        "\"translation\":\"b\",\"targetLanguageName\":\"fr\",\"origin\":\"Input\","
                                        "\"createdAt\":12,\"pinned\":true},"
                                        "{\"id\":\"00000000-0000-0000-0000-000000000000\",\"source\":\"c\","
                                        "\"translation\":\"d\",\"targetLanguageName\":\"fr\",\"origin\":\"Input\","
                                        "\"createdAt\":11}]"));
        TranslationHistoryStore store(historyFile(), 50);
        QCOMPARE(store.entries().size(), 2);
        // Reading turns the id into upper case, the same form that record() gives to new entries.
        QCOMPARE(store.entries().first().id, QStringLiteral("6F1C2A9E-3B4D-4E5F-8A7B-9C0D1E2F3A4B"));
        QCOMPARE(store.entries().first().createdAt.seconds(), 12.0);
        QCOMPARE(store.entries().at(1).id, QStringLiteral("00000000-0000-0000-0000-000000000000"));
    }

    // The first row puts a good entry next to a broken one: a single bad entry refuses the whole
    // list instead of being left out.
    void unreadableFileStartsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray good = entryJson(QStringLiteral("a"), QStringLiteral("b"), 1);
        QTest::newRow("an entry lacks origin")
            << "[" + good + ",{\"id\":\"6F1C2A9E-3B4D-4E5F-8A7B-9C0D1E2F3A4B\",\"source\":\"a\",\"translation\":\"b\","
                            "\"targetLanguageName\":\"fr\",\"createdAt\":1}]";
        QTest::newRow("not JSON") << QByteArray("[{\"id\":");
        QTest::newRow("not a list") << "{\"entries\":[" + good + "]}";
        // The replacement relies on toJson() writing the date 1 as "createdAt":1 without a space.
        // With another spelling nothing would be replaced, the content would stay valid and the
        // test would fail.
        QTest::newRow("date as text") << QByteArray(good).replace("\"createdAt\":1", "\"createdAt\":\"1\"").prepend('[').append(']');
        QTest::newRow("date out of range")
            << QByteArray(good).replace("\"createdAt\":1", "\"createdAt\":1e300").prepend('[').append(']');
        // In milliseconds this is 9223372036000000000, only 854775807 below the largest signed
        // 64-bit value, or about ten days. The product alone still fits, so an epoch offset larger
        // than that must be counted in the range check as well.
        QTest::newRow("date beyond 64-bit milliseconds")
            << QByteArray(good).replace("\"createdAt\":1", "\"createdAt\":9223372036000000").prepend('[').append(']');
        // mid() starts at the comma before "source" and keeps the closing brace, so the id is the
        // only thing that changes. This needs toJson() to write the id first.
        QTest::newRow("id not a UUID") << "[{\"id\":\"42\"" + good.mid(good.indexOf(",\"source\"")) + "]";
    }
    void unreadableFileStartsEmpty()
    {
        QFETCH(QByteArray, content);
        QVERIFY(writeAll(historyFile(), content));
        TranslationHistoryStore store(historyFile(), 50);
        QVERIFY(store.entries().isEmpty());
        // The same bytes that the constructor turns into an empty list make decode() throw, so
        // callers of decode() have to handle the error themselves.
        QVERIFY_THROWS_EXCEPTION(TranslationHistoryError, TranslationHistoryStore::decode(content));

        // The next recording replaces the damaged file, after keeping it aside for the user.
        QCOMPARE(LogCapture::takeMessages(), QStringList());
        // Up to here the store has logged nothing. The damaged file is moved only now, when a save
        // needs its place.
        store.record(QStringLiteral("hello"), QStringLiteral("bonjour"), QStringLiteral("fr"), QStringLiteral("Input"));
        QCOMPARE(TranslationHistoryStore(historyFile(), 50).entries(), store.entries());
        const QStringList kept = AppPaths::damagedCopies(historyFile());
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readAll(kept.first()), content);
        // The copy holds the user's texts too, so it must be readable by its owner alone, whatever
        // mode writeAll() gave the file.
        QCOMPARE(TestFiles::mode(kept.first()), mode_t(0600));
        QCOMPARE(TestFiles::mode(historyFile()), mode_t(0600));
        const QStringList messages = LogCapture::takeMessages();
        // One message has to carry everything: the file, the reason in brackets and the place of
        // the copy.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(QStringLiteral("history file ") + historyFile() + QStringLiteral(" unreadable (")),
                 qPrintable(messages.first()));
        QVERIFY(messages.first().endsWith(QStringLiteral("moved to ") + kept.first()));
    }

    // In a read-only folder the damaged file can be neither renamed nor replaced. The store then
    // keeps new entries in memory, leaves the file as it is and tries again at the next recording.
    void aDamagedFileThatCannotBeKeptIsNeverOverwritten()
    {
        const QString folder = path(QStringLiteral("frozen"));
        const QString file = folder + QStringLiteral("/history-v1.json");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeAll(file, "[{\"id\":"));
        // Created after the damaged file is written, because the folder takes no new files from
        // here on.
        FrozenFolder frozen(folder);
        // Permissions do not hold back a user such as root, and the recording below would then
        // succeed.
        if (!frozen.isFrozen())
            QSKIP("this file system cannot make a folder read-only for this user");

        TranslationHistoryStore store(file, 50);
        store.record(QStringLiteral("hello"), QStringLiteral("bonjour"), QStringLiteral("fr"), QStringLiteral("Input"));
        QCOMPARE(sources(store.entries()), QStringList{QStringLiteral("hello")});
        QCOMPARE(readAll(file), QByteArray("[{\"id\":"));
        QVERIFY(LogCapture::takeMessages().join(QLatin1Char('\n')).contains(QLatin1String("cannot be moved aside")));

        frozen.thaw();
        // This one save makes up for both steps that failed before: it moves the damaged file
        // aside and writes "hello" along with "again".
        store.record(QStringLiteral("again"), QStringLiteral("encore"), QStringLiteral("fr"), QStringLiteral("Input"));
        QCOMPARE(sources(TranslationHistoryStore(file, 50).entries()),
                 (QStringList{QStringLiteral("again"), QStringLiteral("hello")}));
        QCOMPARE(AppPaths::damagedCopies(file).size(), 1);
        QCOMPARE(readAll(AppPaths::damagedCopies(file).first()), QByteArray("[{\"id\":"));
    }

    void recordsWhatWasShown()
    {
        // The third argument replaces the clock, so createdAt can be compared with a fixed value.
        TranslationHistoryStore store(historyFile(), 50, [] { return ReferenceDate(123.5); });
        QSignalSpy changed(&store, &TranslationHistoryStore::entriesChanged);
        store.record(QStringLiteral("  \n Hello world \t"), QStringLiteral("\n你好，世界  "), QStringLiteral("简体中文"),
                     QStringLiteral("Input In Place"));
        QCOMPARE(store.entries().size(), 1);
        const TranslationHistoryEntry& entry = store.entries().first();
        // Only the white space at both ends is removed; the space between the words stays.
        QCOMPARE(entry.source, QStringLiteral("Hello world"));
        QCOMPARE(entry.translation, QStringLiteral("你好，世界"));
        QCOMPARE(entry.targetLanguageName, QStringLiteral("简体中文"));
        QCOMPARE(entry.origin, QStringLiteral("Input In Place"));
        QCOMPARE(entry.createdAt, ReferenceDate(123.5));
        QVERIFY(Uuid::isValid(entry.id));
        QCOMPARE(entry.id, entry.id.toUpper());
        QCOMPARE(changed.count(), 1);
        // The file is written by the time record() returns, in exactly the form that encode()
        // gives.
        QCOMPARE(readAll(historyFile()), TranslationHistoryStore::encode(store.entries()));
    }

    void recordsNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("translation");
        QTest::newRow("source only spaces") << QStringLiteral("   \n ") << QStringLiteral("x");
        QTest::newRow("empty translation") << QStringLiteral("hello") << QString();
        QTest::newRow("translation equals source") << QStringLiteral("OK") << QStringLiteral("OK");
        // The two differ as passed in, but both become "OK" once trimmed, so the comparison has to
        // come after the trimming.
        QTest::newRow("equal once trimmed") << QStringLiteral(" OK") << QStringLiteral("OK\n");
    }
    void recordsNothing()
    {
        QFETCH(QString, source);
        QFETCH(QString, translation);
        TranslationHistoryStore store(historyFile(), 50);
        QSignalSpy changed(&store, &TranslationHistoryStore::entriesChanged);
        store.record(source, translation, QStringLiteral("en"), QStringLiteral("Selection"));
        QVERIFY(store.entries().isEmpty());
        QCOMPARE(changed.count(), 0);
        // init() removed the file, so its absence shows that a refused recording does not save at
        // all, not even an empty list.
        QVERIFY(!QFile::exists(historyFile()));
    }

    void consecutiveDuplicates()
    {
        TranslationHistoryStore store(historyFile(), 50);
        const QString a = QStringLiteral("apple"), b = QStringLiteral("banana");
        store.record(a, QStringLiteral("pomme"), QStringLiteral("fr"), QStringLiteral("Selection"));
        // Once trimmed, this repeats the newest entry. The origin plays no part in the comparison:
        // the repeat is dropped and the first entry keeps "Selection".
        store.record(QStringLiteral(" apple "), QStringLiteral("pomme\n"), QStringLiteral("fr"), QStringLiteral("Input"));
        QCOMPARE(store.entries().size(), 1);
        QCOMPARE(store.entries().first().origin, QStringLiteral("Selection"));

        store.record(a, QStringLiteral("pomme"), QStringLiteral("French"), QStringLiteral("Selection"));
        QCOMPARE(store.entries().size(), 2); // another target name is another entry

        store.record(b, QStringLiteral("banane"), QStringLiteral("fr"), QStringLiteral("Selection"));
        // The same as the entry before banana, but only the newest entry is compared, so it is
        // added again. Newest first, the list is then apple, banana, apple, apple.
        store.record(a, QStringLiteral("pomme"), QStringLiteral("French"), QStringLiteral("Selection"));
        QCOMPARE(sources(store.entries()), (QStringList{a, b, a, a}));
    }

    void keepsTheNewestUpToTheLimit()
    {
        TranslationHistoryStore store(historyFile(), 3);
        for (const char* word : {"one", "two", "three", "four"})
            store.record(QString::fromLatin1(word), QString::fromLatin1(word).toUpper(), QStringLiteral("en"),
                         QStringLiteral("Writing"));
        // Four words with a limit of 3: the oldest, "one", drops out.
        QCOMPARE(sources(store.entries()), (QStringList{QStringLiteral("four"), QStringLiteral("three"), QStringLiteral("two")}));
        QCOMPARE(TranslationHistoryStore(historyFile(), 3).entries(), store.entries());
        // The limit applies on reading too: the file holds three entries, and a store with a limit
        // of 2 takes the first two.
        QCOMPARE(TranslationHistoryStore(historyFile(), 2).entries(), store.entries().mid(0, 2));
    }

    void cutsLongTexts()
    {
        TranslationHistoryStore store(historyFile(), 50);
        // Characters, not code units: every third one is a four-person emoji.
        const QString source = QStringLiteral("ab👨‍👩‍👧‍👦").repeated(834).left(QStringLiteral("ab👨‍👩‍👧‍👦").size() * 833 + 1);
        // Each repeat has three characters, a, b and the emoji, but 13 code units, as the emoji
        // alone takes 11. The cut after 833 repeats and one more unit ends on an "a": 833 * 3 + 1
        // = 2500 characters.
        QCOMPARE(Graphemes::count(source), 2500);
        const QString translation = QStringLiteral("长").repeated(4500);
        store.record(source, translation, QStringLiteral("zh-Hans"), QStringLiteral("Workspace"));
        // 2000 characters are 666 full repeats and "ab", which makes 8660 code units. A limit
        // counted in code units would cut far earlier and could split an emoji.
        QCOMPARE(store.entries().first().source, Graphemes::prefix(source, 2000));
        QCOMPARE(store.entries().first().translation, QStringLiteral("长").repeated(4000));

        // The repeat is compared uncut, so it never matches what was stored.
        store.record(source, translation, QStringLiteral("zh-Hans"), QStringLiteral("Workspace"));
        QCOMPARE(store.entries().size(), 2);
        QCOMPARE(TranslationHistoryStore(historyFile(), 50).entries(), store.entries());
    }

    void importMergesNewestFirst()
    {
        QVERIFY(writeAll(historyFile(), "[" + entryJson(QStringLiteral("A"), QStringLiteral("a"), 300) + ","
                                            + entryJson(QStringLiteral("T"), QStringLiteral("t"), 100) + ","
                                            + entryJson(QStringLiteral("B"), QStringLiteral("b"), 50) + "]"));
        TranslationHistoryStore store(historyFile(), 4);
        const QString community = path(QStringLiteral("community.json"));
        QVERIFY(writeAll(community, "[" + entryJson(QStringLiteral("A"), QStringLiteral("a"), 200) + ","
                                        + entryJson(QStringLiteral("C"), QStringLiteral("c"), 250) + ","
                                        + entryJson(QStringLiteral("U"), QStringLiteral("u"), 100) + ","
                                        + entryJson(QStringLiteral("B"), QStringLiteral("b"), 150) + ","
                                        + entryJson(QStringLiteral("D"), QStringLiteral("d"), 10) + "]"));
        QSignalSpy changed(&store, &TranslationHistoryStore::entriesChanged);
        // Merged, the list is A 300, C 250, B 150, T 100, U 100, D 10. The limit of 4 then drops U
        // and D.
        store.importCommunityEntries(community);
        // Duplicates keep the newer copy; equal times keep the current entry first; then the limit.
        QCOMPARE(sources(store.entries()), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B"),
                                                        QStringLiteral("T")}));
        // The newer copy of A is the current one and that of B the imported one, so the choice
        // goes by date and not by which side an entry comes from.
        QCOMPARE(store.entries().at(0).createdAt, ReferenceDate(300));
        QCOMPARE(store.entries().at(2).createdAt, ReferenceDate(150));
        // The import adds two entries and replaces one, yet announces them with a single signal.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(TranslationHistoryStore(historyFile(), 4).entries(), store.entries());
    }

    void importFailureChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<int>("kind");
        QTest::newRow("missing") << QByteArray() << int(TranslationHistoryError::Kind::unreadable);
        QTest::newRow("malformed") << QByteArray("[{]") << int(TranslationHistoryError::Kind::malformed);
        // Valid JSON with a valid id, but the other keys are missing: they are not filled with
        // defaults.
        QTest::newRow("lacks a key") << QByteArray("[{\"id\":\"6F1C2A9E-3B4D-4E5F-8A7B-9C0D1E2F3A4B\"}]")
                                     << int(TranslationHistoryError::Kind::malformed);
    }
    void importFailureChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        // The store starts with entries, so the comparisons at the end would notice a list or a
        // file emptied by the failed import.
        QVERIFY(writeAll(historyFile(), fixture()));
        TranslationHistoryStore store(historyFile(), 50);
        const auto before = store.entries();
        const QString community = path(QStringLiteral("community-bad.json"));
        // init() does not remove this file, and the row without content needs it gone, whatever
        // order the rows run in.
        QFile::remove(community);
        if (!content.isEmpty())
            QVERIFY(writeAll(community, content));
        try {
            store.importCommunityEntries(community);
            QFAIL("import did not fail");
        } catch (const TranslationHistoryError& error) {
            QCOMPARE(int(error.kind()), kind);
            QVERIFY(!error.description().isEmpty());
        }
        QCOMPARE(store.entries(), before);
        QCOMPARE(readAll(historyFile()), fixture());
    }

    // The folder the history belongs in cannot be created: a file stands where it should be.
    void failingSaveLosesNothing()
    {
        const QString blocker = path(QStringLiteral("blocked"));
        QVERIFY(writeAll(blocker, "not a folder"));
        const QString file = blocker + QStringLiteral("/history-v1.json");

        TranslationHistoryStore store(file, 50);
        store.record(QStringLiteral("first"), QStringLiteral("premier"), QStringLiteral("fr"), QStringLiteral("Input"));
        // record() does not throw when the save fails: the entry simply stays in memory.
        QCOMPARE(sources(store.entries()), QStringList{QStringLiteral("first")});

        // Importing into it keeps the merged list and says the save failed.
        const QString community = path(QStringLiteral("community-ok.json"));
        QVERIFY(writeAll(community, "[" + entryJson(QStringLiteral("old"), QStringLiteral("vieux"), 5) + "]"));
        try {
            store.importCommunityEntries(community);
            QFAIL("import reported success without saving");
        } catch (const TranslationHistoryError& error) {
            // Unlike record(), the import reports the failed save to its caller. The merge has
            // already taken place by then, so this kind of error does not mean that the list is
            // unchanged.
            QCOMPARE(error.kind(), TranslationHistoryError::Kind::saveFailed);
        }
        // "first" carries the current time and "old" the date 5, so the imported entry sorts
        // behind it.
        QCOMPARE(sources(store.entries()), (QStringList{QStringLiteral("first"), QStringLiteral("old")}));

        // Once the folder can be made, the next save writes everything kept in memory.
        QVERIFY(QFile::remove(blocker));
        store.record(QStringLiteral("second"), QStringLiteral("deuxième"), QStringLiteral("fr"), QStringLiteral("Input"));
        // The path that held the blocking file is now a folder made by the store, open to its
        // owner alone.
        QCOMPARE(TestFiles::mode(blocker), mode_t(0700));
        QCOMPARE(sources(TranslationHistoryStore(file, 50).entries()),
                 (QStringList{QStringLiteral("second"), QStringLiteral("first"), QStringLiteral("old")}));
        // Hidden files are listed too, so a temporary file left over from saving would show up
        // here.
        QCOMPARE(QDir(blocker).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("history-v1.json")});
    }

    // An origin can be stored in English or in Chinese, and both forms must lead to the same shown
    // text. One that is not known, such as "Clipboard", is shown as stored.
    void displayOrigin_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Selection") << QStringLiteral("Selection") << QStringLiteral("Selection");
        QTest::newRow("划词") << QStringLiteral("划词") << QStringLiteral("Selection");
        QTest::newRow("Triple Space") << QStringLiteral("Triple Space") << QStringLiteral("In-place translation of input box");
        QTest::newRow("空格原地翻译") << QStringLiteral("空格原地翻译") << QStringLiteral("In-place translation of input box");
        QTest::newRow("输入") << QStringLiteral("输入") << QStringLiteral("Input");
        QTest::newRow("工作台") << QStringLiteral("工作台") << QStringLiteral("Workspace");
        QTest::newRow("写作") << QStringLiteral("写作") << QStringLiteral("Writing");
        QTest::newRow("unknown") << QStringLiteral("Clipboard") << QStringLiteral("Clipboard");
    }
    // The expected texts are English, which relies on init() having set the interface language.
    void displayOrigin()
    {
        QFETCH(QString, origin);
        QFETCH(QString, shown);
        TranslationHistoryEntry entry;
        entry.origin = origin;
        QCOMPARE(entry.displayOrigin(), shown);
    }

    void displayTargetLanguageName_data()
    {
        QTest::addColumn<QString>("interfaceLanguage");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("code") << QStringLiteral("en") << QStringLiteral("ja") << QStringLiteral("Japanese");
        QTest::newRow("stored Chinese name") << QStringLiteral("en") << QStringLiteral("日语") << QStringLiteral("Japanese");
        // The expected name is taken from the catalogue, so this row tests that the stored Chinese
        // name leads to pt-BR and not how that language is worded.
        QTest::newRow("Brazilian Portuguese name") << QStringLiteral("en") << QStringLiteral("葡萄牙语(巴西)")
                                                   << TargetLanguage::find(QStringLiteral("pt-BR"))->displayName();
        QTest::newRow("English name in Chinese") << QStringLiteral("zh-Hans") << QStringLiteral("Japanese") << QStringLiteral("日语");
        QTest::newRow("Japanese name") << QStringLiteral("en") << QStringLiteral("日本語") << QStringLiteral("Japanese");
        QTest::newRow("Korean name of German") << QStringLiteral("en") << QStringLiteral("독일어") << QStringLiteral("German");
        QTest::newRow("outside the catalogue") << QStringLiteral("en") << QStringLiteral("Esperanto") << QStringLiteral("Esperanto");
        // Codes are matched by exact case: "ja" becomes Japanese, while "JA" counts as unknown and
        // is shown as stored.
        QTest::newRow("code with other case") << QStringLiteral("en") << QStringLiteral("JA") << QStringLiteral("JA");
    }
    void displayTargetLanguageName()
    {
        QFETCH(QString, interfaceLanguage);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // Set before the name is asked for, since the same stored language is shown differently in
        // each interface language; init() restores English for the next row.
        Localization::setCurrentLanguage(interfaceLanguage);
        TranslationHistoryEntry entry;
        entry.targetLanguageName = stored;
        QCOMPARE(entry.displayTargetLanguageName(), shown);
    }
};

// These tests use no windows or clipboard, so a core application is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestTranslationHistory)
#include "tst_TranslationHistory.moc"
