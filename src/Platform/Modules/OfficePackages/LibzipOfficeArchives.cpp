#include "Platform/Modules/OfficePackages/LibzipOfficeArchives.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

#include <sys/stat.h>
#include <zip.h>

namespace Platform {

namespace {

using Failure = OfficeArchives::Failure;

QString errorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

class LibzipArchive : public OfficeArchives::Archive {
public:
    explicit LibzipArchive(zip_t* zip)
        : m_zip(zip)
    {
        const zip_int64_t count = zip_get_num_entries(zip, 0);
        for (zip_int64_t i = 0; i < count; ++i)
            m_entries.append(describe(zip_uint64_t(i)));
    }

    ~LibzipArchive() override { zip_discard(m_zip); }

    LibzipArchive(const LibzipArchive&) = delete;
    LibzipArchive& operator=(const LibzipArchive&) = delete;

    const QList<OfficeArchives::Entry>& entries() const override { return m_entries; }

    std::variant<QByteArray, Failure> read(qsizetype index, qint64 limit) override
    {
        zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file)
            return Failure{Failure::Kind::readFailed, errorText(zip_get_error(m_zip))};
        QByteArray bytes;
        char chunk[64 * 1024];
        std::variant<QByteArray, Failure> result;
        while (true) {
            const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
            if (n < 0) {
                result = Failure{Failure::Kind::readFailed, errorText(zip_file_get_error(file))};
                break;
            }
            if (n == 0) {
                result = std::move(bytes);
                break;
            }
            if (qint64(bytes.size()) + n > limit) {
                result = Failure{Failure::Kind::overLimit, QString()};
                break;
            }
            bytes.append(chunk, qsizetype(n));
        }
        zip_fclose(file);
        return result;
    }

private:
    OfficeArchives::Entry describe(zip_uint64_t index) const
    {
        OfficeArchives::Entry entry;
        const char* name = zip_get_name(m_zip, index, ZIP_FL_ENC_GUESS);
        entry.name = name ? QString::fromUtf8(name) : QString();
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip, index, 0, &stat) == 0) {
            if (stat.valid & ZIP_STAT_SIZE)
                entry.declaredSize = stat.size > zip_uint64_t(std::numeric_limits<qint64>::max())
                    ? std::numeric_limits<qint64>::max()
                    : qint64(stat.size);
            if (stat.valid & ZIP_STAT_ENCRYPTION_METHOD)
                entry.encrypted = stat.encryption_method != ZIP_EM_NONE;
        }
        entry.folder = entry.name.endsWith(QLatin1Char('/'));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(m_zip, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
            const mode_t type = mode_t(attributes >> 16) & S_IFMT;
            if (type == S_IFDIR)
                entry.folder = true;
            else if (type == S_IFLNK)
                entry.link = true;
            else if (type != 0 && type != S_IFREG)
                entry.special = true;
        }
        return entry;
    }

    zip_t* m_zip;
    QList<OfficeArchives::Entry> m_entries;
};

} // namespace

std::variant<std::unique_ptr<OfficeArchives::Archive>, OfficeArchives::Failure>
LibzipOfficeArchives::open(const QString& path) const
{
    // A pipe or a device would block or never end; only a regular file can be a package.
    if (!QFileInfo(path).isFile())
        return Failure{Failure::Kind::notAnArchive, QStringLiteral("not a regular file")};
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = errorText(&error);
        zip_error_fini(&error);
        return Failure{Failure::Kind::notAnArchive, reason};
    }
    return std::unique_ptr<Archive>(std::make_unique<LibzipArchive>(zip));
}

} // namespace Platform
