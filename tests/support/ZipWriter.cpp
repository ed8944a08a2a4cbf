/*
 * Builds a zip archive in memory and can write it to a file. For each entry the payload and the
 * checksum are made first, both from the same sequence of pieces; then a local header and the
 * payload go into the archive, while a matching central record collects in a second buffer. That
 * buffer and the end record follow after the last entry, when their offset and size are known.
 */
#include "ZipWriter.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>

namespace TestSupport {

namespace {

// Low byte first, as zip requires: 0x0800 becomes 00 08. Bits above the sixteenth are dropped.
void put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The entry's data (its bytes, then its zeros) fed in pieces of at most 1 MiB.
template <class Visit>
void forEachPiece(const ZipEntry& entry, Visit visit)
{
    // Visited even when empty, so exactly one call has the last flag set. With 2.5 MiB of zeros
    // the calls are the data, 1 MiB, 1 MiB and 0.5 MiB, and only the final one is last.
    visit(entry.data, entry.zeros == 0);
    static const QByteArray zeroPiece(1 << 20, '\0');
    for (qint64 left = entry.zeros; left > 0; left -= zeroPiece.size()) {
        const qsizetype n = qsizetype(std::min<qint64>(left, zeroPiece.size()));
        visit(QByteArray::fromRawData(zeroPiece.constData(), n), left <= zeroPiece.size());
    }
}

QByteArray rawDeflate(const ZipEntry& entry)
{
    z_stream stream{};
    // Negative window bits give a raw deflate stream without zlib's header and trailer, which is
    // what a zip entry holds.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out;
    char buffer[64 * 1024];
    forEachPiece(entry, [&](const QByteArray& piece, bool last) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
        stream.avail_in = uInt(piece.size());
        // A full output buffer may mean more is pending, so deflate runs again until it leaves
        // room.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
    });
    deflateEnd(&stream);
    return out;
}

quint32 checksum(const ZipEntry& entry)
{
    uLong crc = crc32(0, nullptr, 0);
    forEachPiece(entry, [&](const QByteArray& piece, bool) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.constData()), uInt(piece.size()));
    });
    return quint32(crc);
}

} // namespace

QByteArray zipArchive(const QList<ZipEntry>& entries)
{
    QByteArray archive;
    QByteArray directory;
    for (const ZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        // Zeros are only written deflated: stored, the test would hold them after all.
        const QByteArray payload = entry.deflate || entry.zeros > 0 ? rawDeflate(entry) : entry.data;
        const quint32 crc = checksum(entry);
        // A declared size changes only the headers; payload and checksum still describe the real
        // data.
        const quint32 size = entry.declaredSize.value_or(quint32(entry.data.size() + entry.zeros));
        // 8 is deflate and 0 is stored; the condition has to stay the same as the one that chose
        // the payload.
        const quint16 method = entry.deflate || entry.zeros > 0 ? 8 : 0;
        const quint16 flags = quint16(entry.flags | 0x0800); // names are UTF-8
        // Taken before the local header is appended, so the central record points at that header's
        // first byte.
        const quint32 offset = quint32(archive.size());

        put32(archive, 0x04034b50);
        put16(archive, 20);
        put16(archive, flags);
        put16(archive, method);
        put16(archive, 0); // time
        put16(archive, 0x21); // 1980-01-01
        put32(archive, crc);
        put32(archive, quint32(payload.size()));
        put32(archive, size);
        put16(archive, quint32(name.size()));
        put16(archive, 0);
        archive += name;
        archive += payload;

        put32(directory, 0x02014b50);
        put16(directory, (3 << 8) | 20); // made by Unix
        put16(directory, 20);
        put16(directory, flags);
        put16(directory, method);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, quint32(payload.size()));
        put32(directory, size);
        put16(directory, quint32(name.size()));
        put16(directory, 0); // extra
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        // The Unix mode sits in the upper half of the external attributes: 0100644 becomes
        // 0x81A40000.
        put32(directory, entry.unixMode << 16);
        put32(directory, offset);
        directory += name;
    }
    const quint32 directoryOffset = quint32(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    // Entries on this disk, then entries in total: equal in a single-part archive.
    put16(archive, quint32(entries.size()));
    put16(archive, quint32(entries.size()));
    put32(archive, quint32(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

bool writeZip(const QString& path, const QList<ZipEntry>& entries)
{
    QFile file(path);
    const QByteArray bytes = zipArchive(entries);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace TestSupport
