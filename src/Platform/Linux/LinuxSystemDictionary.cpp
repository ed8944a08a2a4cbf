/*
 * Looks a word up in dictd databases by reading their files directly. A lookup goes through the
 * databases in file-name order, scans each index in memory line by line, decodes the offset and
 * length on a matching line, reads those bytes from the plain or the chunked data file, and turns
 * them into one sense per line. The first database that yields text ends the search. Nothing is
 * kept between lookups, so each one opens and reads the files again. A damaged line or an
 * unreadable file is skipped and the search goes on.
 */
#include "Platform/Linux/LinuxSystemDictionary.h"

#include "Util/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

namespace Platform {

namespace {

// An entry longer than this is a damaged index, not a definition.
constexpr qint64 maxEntryLength = 4 * 1024 * 1024;

// The caller must have checked that at and at + 1 both lie inside the bytes. The casts to quint8
// are needed because char may be signed: the bytes 0x82 0x34 give 0x3482, where a sign-extended
// low byte would fill the upper half with ones.
quint16 readLE16(const QByteArray& bytes, qsizetype at)
{
    return quint16(quint8(bytes.at(at))) | quint16(quint16(quint8(bytes.at(at + 1))) << 8);
}

// The list has one element more than there are chunks, so chunk i spans starts[i] to starts[i +
// 1], the last chunk included. chunkLength counts uncompressed bytes, while starts counts bytes of
// the file.
struct ChunkTable {
    qint64 chunkLength = 0;
    QList<qint64> starts; // file offset of each chunk, then the end of the last one
};

// The random-access table of a dictzip file: the "RA" field of the gzip header.
std::optional<ChunkTable> readChunkTable(QFile& file)
{
    // Ten bytes of fixed gzip header, then the length of the extra field, which is there only when
    // flag 0x04 is set. The optional parts are read in the order the format gives them, so the
    // file position after the last one is where the data begins.
    const QByteArray head = file.read(12);
    if (head.size() < 12 || quint8(head.at(0)) != 0x1f || quint8(head.at(1)) != 0x8b || head.at(2) != 8)
        return std::nullopt;
    const quint8 flags = quint8(head.at(3));
    if (!(flags & 0x04))
        return std::nullopt;
    const quint16 extraLength = readLE16(head, 10);
    const QByteArray extra = file.read(extraLength);
    if (extra.size() < extraLength)
        return std::nullopt;
    std::optional<ChunkTable> table;
    qsizetype at = 0;
    while (at + 4 <= extra.size()) {
        const quint16 fieldLength = readLE16(extra, at + 2);
        // The reads below rely on this: a subfield that claims more bytes than the extra field
        // holds makes the table unusable.
        if (at + 4 + fieldLength > extra.size())
            return std::nullopt;
        if (extra.at(at) == 'R' && extra.at(at + 1) == 'A' && fieldLength >= 6) {
            const quint16 chunkLength = readLE16(extra, at + 6);
            const quint16 chunkCount = readLE16(extra, at + 8);
            // A zero chunk length would make readDictzip divide by zero, and too large a count
            // would read past the field. Three chunks need a field of at least 6 + 2 * 3 = 12
            // bytes.
            if (chunkLength == 0 || fieldLength < 6 + 2 * chunkCount)
                return std::nullopt;
            table.emplace();
            table->chunkLength = chunkLength;
            // Only the compressed sizes are stored, so the starts are their running sum: sizes 300
            // and 200 give 0, 300 and 500, and with the data at file offset 40 they end up as 40,
            // 340 and 540.
            qint64 position = 0;
            table->starts.append(position);
            for (int i = 0; i < chunkCount; ++i) {
                position += readLE16(extra, at + 10 + 2 * i);
                table->starts.append(position);
            }
        }
        at += 4 + fieldLength;
    }
    if (!table)
        return std::nullopt;
    // The compressed data starts after the optional name, comment and header checksum.
    auto skipZeroTerminated = [&file] {
        // Starting from a non-zero value makes a file that ends early return false, since c then
        // never becomes zero.
        char c = 1;
        while (file.getChar(&c) && c != 0) {
        }
        return c == 0;
    };
    if ((flags & 0x08) && !skipZeroTerminated())
        return std::nullopt;
    if ((flags & 0x10) && !skipZeroTerminated())
        return std::nullopt;
    if ((flags & 0x02) && file.read(2).size() < 2)
        return std::nullopt;
    const qint64 dataStart = file.pos();
    for (qint64& start : table->starts)
        start += dataStart;
    return table;
}

// No state is carried from call to call, so a chunk is unpacked without the ones before it. The
// negative window size tells zlib to expect raw deflate data with no header or checksum around it.
std::optional<QByteArray> inflateChunk(const QByteArray& compressed, qint64 chunkLength)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out(qsizetype(chunkLength), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_SYNC_FLUSH);
    const qint64 produced = qint64(out.size()) - stream.avail_out;
    inflateEnd(&stream);
    // A chunk can end at a flush point instead of the end of the stream, so Z_OK is as good as
    // Z_STREAM_END. Z_BUF_ERROR passes only when the input was used up.
    if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && stream.avail_in == 0))
        return std::nullopt;
    // The last chunk may hold less than chunkLength, and the rest of the buffer was never
    // initialized.
    out.truncate(qsizetype(produced));
    return out;
}

std::optional<QByteArray> readPlain(const QString& path, qint64 offset, qint64 length)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return std::nullopt;
    // Seeking past the end need not fail; the short read is what reveals an entry beyond the file.
    QByteArray bytes = file.read(length);
    if (bytes.size() < length)
        return std::nullopt;
    return bytes;
}

// Tabs advance to the next multiple of 8: two spaces and a tab give 8, not 3, so lines indented
// with tabs compare correctly with lines indented with spaces.
int indentation(QStringView line)
{
    int width = 0;
    for (QChar c : line) {
        if (c == QLatin1Char(' '))
            ++width;
        else if (c == QLatin1Char('\t'))
            width = (width / 8 + 1) * 8;
        else
            break;
    }
    return width;
}

bool isDatabaseInformation(const QByteArray& headword)
{
    return headword.startsWith("00-database-") || headword.startsWith("00database");
}

} // namespace

LinuxSystemDictionary::LinuxSystemDictionary(QString directory)
    : m_directory(std::move(directory))
{
}

QStringList LinuxSystemDictionary::databases() const
{
    QStringList found;
    const QDir directory(m_directory);
    // Sorting by name fixes the order in which the databases are asked. chopped(6) takes off
    // ".index"; an index with no data file beside it is left out.
    for (const QString& name : directory.entryList({QStringLiteral("*.index")}, QDir::Files, QDir::Name)) {
        const QString base = directory.filePath(name.chopped(6));
        if (QFileInfo::exists(base + QLatin1String(".dict.dz")) || QFileInfo::exists(base + QLatin1String(".dict")))
            found.append(directory.filePath(name));
    }
    return found;
}

std::optional<QString> LinuxSystemDictionary::definition(const QString& word) const
{
    const QString wanted = word.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    const QByteArray wantedBytes = wanted.toUtf8();
    for (const QString& indexPath : databases()) {
        QFile index(indexPath);
        if (!index.open(QIODevice::ReadOnly)) {
            Log::warn(QStringLiteral("Cannot read dictionary index ") + indexPath);
            continue;
        }
        const QByteArray lines = index.readAll();
        const QString base = indexPath.chopped(6);
        const bool compressed = QFileInfo::exists(base + QLatin1String(".dict.dz"));
        const QString dataPath = base + (compressed ? QLatin1String(".dict.dz") : QLatin1String(".dict"));
        QStringList entries;
        qsizetype start = 0;
        while (start < lines.size()) {
            qsizetype end = lines.indexOf('\n', start);
            if (end < 0)
                end = lines.size();
            // A view into lines, as are the fields cut from it below, so lines must stay unchanged
            // while they are in use.
            const QByteArrayView line(lines.constData() + start, end - start);
            start = end + 1;
            // Without a tab this is -1, which never equals the size of the non-empty word.
            const qsizetype firstTab = line.indexOf('\t');
            // Letter case is ignored, as dictd does; a quick length test skips almost every line.
            if (firstTab != wantedBytes.size())
                continue;
            const QByteArray headword = line.first(firstTab).toByteArray();
            if (isDatabaseInformation(headword)
                || QString::fromUtf8(headword).compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            const QList<QByteArrayView> fields = [&] {
                QList<QByteArrayView> parts;
                for (qsizetype from = 0;;) {
                    const qsizetype tab = line.indexOf('\t', from);
                    parts.append(line.sliced(from, (tab < 0 ? line.size() : tab) - from));
                    if (tab < 0)
                        break;
                    from = tab + 1;
                }
                return parts;
            }();
            if (fields.size() < 3)
                continue;
            const qint64 offset = decodeNumber(QString::fromLatin1(fields.at(1)));
            // Trimmed because a carriage return at the end of the line would make decodeNumber
            // refuse the number.
            const qint64 length = decodeNumber(QString::fromLatin1(fields.at(2).trimmed()));
            if (offset < 0 || length <= 0 || length > maxEntryLength)
                continue;
            const std::optional<QByteArray> bytes =
                compressed ? readDictzip(dataPath, offset, length) : readPlain(dataPath, offset, length);
            if (!bytes) {
                Log::warn(QStringLiteral("Cannot read a dictionary entry from ") + dataPath);
                continue;
            }
            const QString text = senses(QString::fromUtf8(*bytes), wanted);
            if (!text.isEmpty())
                entries.append(text);
        }
        // A word can have several index lines, whose entries are joined. If none of them could be
        // read, the list is empty and the next database is asked.
        if (!entries.isEmpty())
            return entries.join(QLatin1Char('\n'));
    }
    return std::nullopt;
}

// The most significant digit comes first: HC is 7 * 64 + 2 = 450. Ten digits make 60 bits, so the
// length limit also keeps the value from overflowing.
qint64 LinuxSystemDictionary::decodeNumber(QStringView text)
{
    if (text.isEmpty() || text.size() > 10)
        return -1;
    qint64 value = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        int digit;
        if (u >= 'A' && u <= 'Z')
            digit = u - 'A';
        else if (u >= 'a' && u <= 'z')
            digit = u - 'a' + 26;
        else if (u >= '0' && u <= '9')
            digit = u - '0' + 52;
        else if (u == '+')
            digit = 62;
        else if (u == '/')
            digit = 63;
        else
            return -1;
        value = value * 64 + digit;
    }
    return value;
}

std::optional<QByteArray> LinuxSystemDictionary::readDictzip(const QString& path, qint64 offset, qint64 length)
{
    if (offset < 0 || length <= 0 || length > maxEntryLength)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<ChunkTable> table = readChunkTable(file);
    if (!table)
        return std::nullopt;
    const qint64 chunkCount = table->starts.size() - 1;
    // With chunks of 1000 bytes, offset 2500 and length 700 need chunks 2 to 3 (3199 / 1000), and
    // the entry starts 500 bytes into their joined text.
    const qint64 first = offset / table->chunkLength;
    const qint64 last = (offset + length - 1) / table->chunkLength;
    // This also keeps the access to chunk + 1 in the loop within the list.
    if (last >= chunkCount)
        return std::nullopt;
    QByteArray plain;
    for (qint64 chunk = first; chunk <= last; ++chunk) {
        const qint64 from = table->starts.at(chunk);
        const qint64 size = table->starts.at(chunk + 1) - from;
        if (!file.seek(from))
            return std::nullopt;
        const QByteArray packed = file.read(size);
        if (packed.size() < size)
            return std::nullopt;
        const std::optional<QByteArray> unpacked = inflateChunk(packed, table->chunkLength);
        if (!unpacked)
            return std::nullopt;
        plain += *unpacked;
    }
    QByteArray result = plain.mid(qsizetype(offset - first * table->chunkLength), qsizetype(length));
    if (result.size() < length)
        return std::nullopt;
    return result;
}

QString LinuxSystemDictionary::senses(const QString& entry, const QString& word)
{
    QStringList lines = entry.split(QLatin1Char('\n'));
    // The entry starts with its head word on a line of its own.
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    // Only a line equal to the word is dropped, so an entry that opens directly with its text
    // keeps its first line.
    if (!lines.isEmpty() && lines.first().trimmed().compare(word.trimmed(), Qt::CaseInsensitive) == 0)
        lines.removeFirst();

    QStringList senses;
    QString current;
    int currentIndent = -1;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString text = line.trimmed();
        // A blank line closes the sense, so the next line opens a new one however deep it is
        // indented.
        if (text.isEmpty()) {
            if (!current.isEmpty())
                senses.append(current);
            current.clear();
            currentIndent = -1;
            continue;
        }
        // Lines indented by 2, 5 and 2 columns give two senses: the second line joins the first,
        // the third starts anew.
        const int indent = indentation(line);
        // A line indented deeper than the one that opened the sense is its wrapped continuation.
        if (!current.isEmpty() && indent > currentIndent) {
            current += QLatin1Char(' ') + text;
            continue;
        }
        if (!current.isEmpty())
            senses.append(current);
        current = text;
        currentIndent = indent;
    }
    if (!current.isEmpty())
        senses.append(current);
    QString joined = senses.join(QLatin1Char('\n'));
    // Braces mark cross-references in dictd entries; they mean nothing on screen.
    joined.remove(QLatin1Char('{'));
    joined.remove(QLatin1Char('}'));
    return joined;
}

} // namespace Platform
