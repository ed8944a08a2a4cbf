#pragma once

// A small zip writer for tests: stored or deflated entries with any name, Unix mode, flags and
// declared size, so a test can build the hostile packages that neither zip nor LibreOffice writes.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace TestSupport {

struct ZipEntry {
    QString name;
    QByteArray data;
    bool deflate = true;
    quint32 unixMode = 0100644;             // regular file, rw-r--r--
    quint16 flags = 0;                      // general-purpose bits; bit 0 marks an encrypted entry
    std::optional<quint32> declaredSize;    // the uncompressed size the headers claim (default: true size)
    qint64 zeros = 0;                       // this many zero bytes follow `data`, deflated in small
                                            // chunks so the test never holds them (a zip bomb)

    static ZipEntry file(const QString& name, const QByteArray& data)
    {
        ZipEntry entry;
        entry.name = name;
        entry.data = data;
        return entry;
    }
};

// The bytes of a zip archive holding the entries in order.
QByteArray zipArchive(const QList<ZipEntry>& entries);

// Writes zipArchive(entries) to `path`; false when it cannot.
bool writeZip(const QString& path, const QList<ZipEntry>& entries);

} // namespace TestSupport
