#pragma once

// What a package's zip directory says of each member, read with libzip (the tests that include this
// link the Office backend, which brings it): compares a rewritten package with its source.

#include <QFile>
#include <QList>
#include <QString>

#include <zip.h>

namespace TestSupport {

struct StoredZipEntry {
    QString name;
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 size = 0;
    bool operator==(const StoredZipEntry&) const = default;
};

// The members in directory order; empty when the file is not a zip.
inline QList<StoredZipEntry> storedZipEntries(const QString& path)
{
    QList<StoredZipEntry> result;
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return result;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        result << StoredZipEntry{QString::fromUtf8(stat.name), stat.crc, stat.comp_size, stat.size};
    }
    zip_discard(zip);
    return result;
}

} // namespace TestSupport
