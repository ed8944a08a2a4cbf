/*
 * Checks dictionary lookups against the installed WordNet database and against a tiny database
 * built here byte by byte. The helpers write the two halves of such a database: an index of
 * headwords with base-64 offsets and lengths, and the entries, either plain or compressed in
 * chunks that can be read separately. Fixture collects both halves in step, and the tests then
 * read them back through LinuxSystemDictionary directly and through DictionaryLookup, which finds
 * the dictionary in the Services registry. A dictionary must therefore be installed there before a
 * lookup is awaited.
 */
#include "support/AwaitTask.h"

#include "Platform/Linux/LinuxSystemDictionary.h"
#include "Platform/Services.h"
#include "Translate/Dictionary/DictionaryLookup.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Util/Localization.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

using Platform::LinuxSystemDictionary;

namespace {

// Low byte first, so 300 (0x012c) becomes 2c 01. Bits above the lowest 16 are dropped, so chunk
// lengths, chunk counts and compressed sizes written with it must stay below 65536.
QByteArray littleEndian16(int value)
{
    QByteArray bytes(2, 0);
    bytes[0] = char(value & 0xff);
    bytes[1] = char((value >> 8) & 0xff);
    return bytes;
}

// The low half goes first and each half is itself low byte first: 0x12345678 becomes 78 56 34 12.
QByteArray littleEndian32(quint32 value)
{
    return littleEndian16(int(value & 0xffff)) + littleEndian16(int(value >> 16));
}

// A dictzip file of `data` in chunks of `chunkLength` bytes, each compressed on its own, with a
// file name in the header as dictzip writes it.
QByteArray dictzip(const QByteArray& data, int chunkLength)
{
    z_stream stream{};
    // Negative window bits make zlib write bare deflate data without its own header and checksum,
    // because the gzip header and trailer are put together by hand below.
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QList<QByteArray> chunks;
    for (qsizetype at = 0; at < data.size(); at += chunkLength) {
        QByteArray in = data.mid(at, chunkLength);
        // The output must hold the whole compressed chunk, since deflate() is called just once for
        // each; the extra 64 bytes leave room for the flush marker.
        QByteArray out(int(deflateBound(&stream, uLong(in.size())) + 64), 0);
        stream.next_in = reinterpret_cast<Bytef*>(in.data());
        stream.avail_in = uInt(in.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        // A full flush ends the chunk on a byte boundary and forgets the earlier data, so a reader
        // can start inflating at any chunk. The last chunk finishes the stream instead, which
        // keeps the file valid for an ordinary gzip reader.
        deflate(&stream, at + chunkLength >= data.size() ? Z_FINISH : Z_FULL_FLUSH);
        out.truncate(out.size() - int(stream.avail_out));
        chunks.append(out);
    }
    deflateEnd(&stream);

    // The chunk table: version, uncompressed chunk length, number of chunks, then the compressed
    // size of each. A reader finds a chunk by division and its place in the file by adding up the
    // sizes before it. With chunks of 64 bytes, offset 200 lies in chunk 3 (counted from 0), 8
    // bytes in.
    QByteArray field = littleEndian16(1) + littleEndian16(chunkLength) + littleEndian16(int(chunks.size()));
    for (const QByteArray& chunk : chunks)
        field += littleEndian16(int(chunk.size()));
    const QByteArray extra = QByteArray("RA") + littleEndian16(int(field.size())) + field;
    QByteArray file("\x1f\x8b\x08\x0c", 4); // gzip, deflate, extra field and file name
    file += QByteArray(4, 0) + QByteArray("\x02\x03", 2) + littleEndian16(int(extra.size())) + extra;
    // The length of 10 takes in the zero byte after the nine characters, which ends the name in a
    // gzip header.
    file += QByteArray("tiny.dict", 10);
    for (const QByteArray& chunk : chunks)
        file += chunk;
    // Checksum and length in the trailer are those of the uncompressed data, not of the chunks.
    file += littleEndian32(quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()))));
    file += littleEndian32(quint32(data.size()));
    return file;
}

// Writes a number in base 64, highest digit first and without padding: 300 is 4 * 64 + 44, which
// gives "Es". The loop runs at least once, so 0 becomes "A" and not an empty string. The value
// must not be negative, as its remainder indexes the digit table.
QString encodeNumber(qint64 value)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString text;
    do {
        text.prepend(QLatin1Char(digits[value % 64]));
        value /= 64;
    } while (value > 0);
    return text;
}

// The contents of a database under construction. Each span holds the offset and length of one
// entry within data, in the order of the add() calls, and matches the index line written for it.
struct Fixture {
    QByteArray data;
    QByteArray index;
    QList<QPair<qint64, qint64>> spans;

    void add(const QByteArray& headword, const QByteArray& entry)
    {
        // The size of data before the entry is appended is the entry's offset, so the span and the
        // index line have to be made before data grows.
        spans.append({data.size(), entry.size()});
        index += headword + '\t' + encodeNumber(data.size()).toLatin1() + '\t' + encodeNumber(entry.size()).toLatin1()
            + '\n';
        data += entry;
    }
};

// Replaces whatever the file held. A short write counts as failure, and the file is closed when
// the function returns.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The dictionaries as installed on the machine, read from their files.
class TestSystemDictionary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected labels "System dictionary" and "Dictionary" are the English ones.
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }
    // Runs after every test function, even a failed one, so a dictionary installed by one test
    // cannot answer the lookups of the next.
    void cleanup() { Platform::Services::uninstall<Platform::SystemDictionary>(); }

    void wordNetEntryForEphemeral()
    {
        auto wordNet = std::make_shared<LinuxSystemDictionary>();
        QVERIFY2(!wordNet->databases().isEmpty(), "no dictd database in /usr/share/dictd (scripts/install-deps)");
        Platform::Services::install<Platform::SystemDictionary>(wordNet);

        // The capital letter is deliberate: the lookup has to ignore case, yet the entry returned
        // keeps the word as it was typed.
        const DictionaryEntry entry = TestSupport::awaitTask(DictionaryLookup::lookup(
            QStringLiteral("Ephemeral"), *TargetLanguage::find(QStringLiteral("zh-Hans")), ProviderConfig{}, nullptr, {}));
        QCOMPARE(entry.word, QStringLiteral("Ephemeral"));
        QCOMPARE(entry.sourceLabel, QStringLiteral("System dictionary"));
        QCOMPARE(entry.definitions.size(), 1);
        QCOMPARE(entry.definitions.first().partOfSpeech, QStringLiteral("Dictionary"));
        // One meaning per sense, its wrapped lines joined and the cross-reference marks gone.
        QCOMPARE(entry.definitions.first().meanings,
                 (QStringList{QStringLiteral("adj 1: lasting a very short time; \"the ephemeral joys of childhood\"; "
                                             "\"a passing fancy\"; \"youth's transient beauty\"; \"love is transitory "
                                             "but it is eternal\"; \"fugacious blossoms\" [syn: ephemeral, passing, "
                                             "short-lived, transient, transitory, fugacious]"),
                              QStringLiteral("n 1: anything short-lived, as an insect that lives only for a day in its "
                                             "winged form [syn: ephemeron, ephemeral]")}));
        QVERIFY(entry.phrases.isEmpty() && entry.examples.isEmpty() && !entry.phoneticUS);

        // A phrase is looked up whole.
        QVERIFY(wordNet->definition(QStringLiteral("take off")).value_or(QString()).startsWith(QStringLiteral("v 1: leave")));
        QVERIFY(!wordNet->definition(QStringLiteral("take")).value_or(QString()).contains(QStringLiteral("took off")));
    }

    // A small database of our own: entries across chunk boundaries, a word that starts with "-",
    // and index lines that point nowhere.
    void ownDatabase()
    {
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        Fixture fixture;
        fixture.add("-ism", "-ism\n   n 1: a belief (or system of beliefs) accepted as\n        authoritative\n");
        fixture.add("--help", "--help\n   n 1: not an option, a word\n");
        // The run of 300 letters is longer than four chunks of 64 bytes, so this entry has to be
        // joined from at least five.
        fixture.add("chunky", "chunky\n   adj 1: " + QByteArray(300, 'x') + "\n   2: second sense\n");
        fixture.add("Caf\xc3\xa9", "Caf\xc3\xa9\n   n 1: a small restaurant\n");
        QByteArray index = fixture.index;
        // The span is valid (offset 0, length 1), but the headword describes the database and must
        // not be found as a word.
        index += "00-database-short\tA\tB\n";
        // The offset lies 500 bytes past the end of the data, so the headword is in the index but
        // has no text to return.
        index += "ghost\t" + encodeNumber(fixture.data.size() + 500).toLatin1() + "\tZ\n";
        QVERIFY(writeFile(directory.filePath(QStringLiteral("tiny.index")), index));
        QVERIFY(writeFile(directory.filePath(QStringLiteral("tiny.dict.dz")), dictzip(fixture.data, 64)));

        // Every entry reads back byte for byte, wherever the chunks cut it.
        for (const auto& [offset, length] : fixture.spans) {
            // Offset and length count uncompressed bytes, the same units the index uses.
            QCOMPARE(LinuxSystemDictionary::readDictzip(directory.filePath(QStringLiteral("tiny.dict.dz")), offset,
                                                        length),
                     std::optional<QByteArray>(fixture.data.mid(offset, length)));
        }

        auto own = std::make_shared<LinuxSystemDictionary>(directory.path());
        Platform::Services::install<Platform::SystemDictionary>(own);
        QCOMPARE(own->definition(QStringLiteral("--help")), std::optional<QString>(QStringLiteral("n 1: not an option, a word")));
        // The query has a capital É where the entry has a small one, so ignoring case must work
        // beyond ASCII.
        QCOMPARE(own->definition(QStringLiteral("caf\u00c9")), std::optional<QString>(QStringLiteral("n 1: a small restaurant")));
        // One line per sense, with the headword line gone. A missing entry would give 1, because
        // splitting an empty string yields one empty part.
        QCOMPARE(own->definition(QStringLiteral("chunky")).value_or(QString()).split(QLatin1Char('\n')).size(), 2);
        QVERIFY(!own->definition(QStringLiteral("ghost")));
        QVERIFY(!own->definition(QStringLiteral("00-database-short")));

        const DictionaryEntry entry = TestSupport::awaitTask(DictionaryLookup::lookup(
            QStringLiteral("-ism"), *TargetLanguage::find(QStringLiteral("en")), ProviderConfig{}, nullptr, {}));
        QCOMPARE(entry.definitions.first().meanings,
                 QStringList{QStringLiteral("n 1: a belief (or system of beliefs) accepted as authoritative")});

        // The same entries uncompressed are read too.
        QVERIFY(QFile::remove(directory.filePath(QStringLiteral("tiny.dict.dz"))));
        // The same dictionary object goes on being used, so it must notice that the compressed
        // file has given way to a plain one.
        QVERIFY(writeFile(directory.filePath(QStringLiteral("tiny.dict")), fixture.data));
        QCOMPARE(own->definition(QStringLiteral("-ism")).value_or(QString()).left(3), QStringLiteral("n 1"));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("one digit") << QStringLiteral("B") << qint64(1);
        // The digits i, p, j and 9 stand for 34, 41, 35 and 61, which makes 9083133.
        QTest::newRow("WordNet offset") << QStringLiteral("ipj9") << qint64(((34 * 64 + 41) * 64 + 35) * 64 + 61);
        QTest::newRow("last digits") << QStringLiteral("+/") << qint64(62 * 64 + 63);
        // One bad character spoils the whole number; the digits before it are not returned as a
        // partial value.
        QTest::newRow("not a digit") << QStringLiteral("a-b") << qint64(-1);
        QTest::newRow("empty") << QString() << qint64(-1);
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(LinuxSystemDictionary::decodeNumber(text), value);
    }
};

QTEST_GUILESS_MAIN(TestSystemDictionary)
#include "tst_SystemDictionary.moc"
