/*
 * Reads zip packages and writes changed copies of them through libzip. Opening lists the entries
 * at once, while a member's bytes are inflated only when read is called. Writing first copies the
 * source to a new file, then replaces members inside that copy, so the source is only ever read.
 * libzip's error texts belong to its own objects, so they are copied into a QString before the
 * object is closed or discarded.
 */
#include "Platform/Modules/OfficePackages/LibzipOfficeArchives.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace Platform {

namespace {

using Failure = OfficeArchives::Failure;

QString errorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// Owns the libzip handle. Entries are appended in libzip's order, so a position in entries() is
// also the index that read passes to libzip.
class LibzipArchive : public OfficeArchives::Archive {
public:
    explicit LibzipArchive(zip_t* zip)
        : m_zip(zip)
    {
        const zip_int64_t count = zip_get_num_entries(zip, 0);
        for (zip_int64_t i = 0; i < count; ++i)
            m_entries.append(describe(zip_uint64_t(i)));
    }

    // Discarding closes the archive without writing anything back.
    ~LibzipArchive() override { zip_discard(m_zip); }

    // A copy would discard the same handle a second time.
    LibzipArchive(const LibzipArchive&) = delete;
    LibzipArchive& operator=(const LibzipArchive&) = delete;

    const QList<OfficeArchives::Entry>& entries() const override { return m_entries; }

    // The limit is held against the bytes actually inflated, not the size the entry declares. With
    // a limit of 100000, a first chunk of 65536 is kept and a second full chunk, making 131072,
    // ends the read with overLimit. A member of exactly `limit` bytes still succeeds.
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
                // The error lives in `file`, so its text is taken before zip_fclose below.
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
        // With this flag libzip guesses the stored encoding and returns the name as UTF-8.
        const char* name = zip_get_name(m_zip, index, ZIP_FL_ENC_GUESS);
        entry.name = name ? QString::fromUtf8(name) : QString();
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip, index, 0, &stat) == 0) {
            // libzip marks which fields it could fill, so a field without its bit keeps the
            // entry's default. A size above the signed range is clamped, as a plain cast could
            // turn it negative.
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
        // Archives made on Unix keep the file mode in the upper 16 bits. Attributes of 0xA1FF0000
        // give 0xA1FF, octal 120777, whose type bits mean a symbolic link. A type of 0 says
        // nothing and sets no flag.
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
    // There is no archive to ask for an error when opening fails, so one is built from the
    // returned code.
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = errorText(&error);
        zip_error_fini(&error);
        return Failure{Failure::Kind::notAnArchive, reason};
    }
    return std::unique_ptr<Archive>(std::make_unique<LibzipArchive>(zip));
}

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Copies `source` byte for byte into a new file `destination` (O_EXCL, O_NOFOLLOW, mode 0600).
std::optional<QString> copyNew(const QString& source, const QString& destination)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return systemError(errno);
    const int out = ::open(QFile::encodeName(destination).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        // close() may overwrite errno, so the code is saved first.
        const int code = errno;
        ::close(in);
        return systemError(code);
    }
    std::optional<QString> failure;
    char chunk[64 * 1024];
    while (!failure) {
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failure = systemError(errno);
            break;
        }
        if (n == 0)
            break;
        // write() may take only part of the chunk. If 40000 of 65536 bytes are written, the next
        // call starts at offset 40000 with the remaining 25536.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, chunk + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                // The break leaves only the inner loop; the outer one then ends because `failure`
                // is set.
                failure = systemError(errno);
                break;
            }
            done += w;
        }
    }
    ::close(in);
    // Some write errors are reported only on closing, so this result counts too, unless an earlier
    // failure is already held.
    if (::close(out) != 0 && !failure)
        failure = systemError(errno);
    return failure;
}

} // namespace

// Returns nothing on success. Each name in `members` must already exist in the source, because
// entries are replaced and never added.
std::optional<OfficeArchives::Failure> LibzipOfficeArchives::writeReplaced(
    const QString& source, const QString& destination, const QList<std::pair<QString, QByteArray>>& members) const
{
    if (!QFileInfo(source).isFile())
        return Failure{Failure::Kind::readFailed, QStringLiteral("not a regular file")};
    if (auto failure = copyNew(source, destination))
        return Failure{Failure::Kind::readFailed, *failure};
    const QByteArray encoded = QFile::encodeName(destination);
    // Defined only after copyNew has succeeded, so the file it removes is the one created here and
    // not one that was there before.
    auto fail = [&](const QString& reason) {
        ::unlink(encoded.constData());
        return Failure{Failure::Kind::readFailed, reason};
    };
    int code = 0;
    zip_t* zip = zip_open(encoded.constData(), 0, &code);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = errorText(&error);
        zip_error_fini(&error);
        return fail(reason);
    }
    // libzip reads the buffers when the archive is closed; `members` outlives that.
    for (const auto& [name, bytes] : members) {
        const zip_int64_t index = zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_discard(zip);
            return fail(QStringLiteral("no entry %1").arg(name));
        }
        zip_source_t* data = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        // A successful replace hands `data` over to the archive. After a failed one it still
        // belongs to this function and must be freed here.
        bool replaced = data && zip_file_replace(zip, zip_uint64_t(index), data, 0) >= 0;
        if (data && !replaced)
            zip_source_free(data);
        if (!replaced || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0) {
            const QString reason = errorText(zip_get_error(zip));
            zip_discard(zip);
            return fail(reason);
        }
    }
    // The changes are written only now. A failed zip_close leaves the archive open, so it still
    // has to be discarded.
    if (zip_close(zip) < 0) {
        const QString reason = errorText(zip_get_error(zip));
        zip_discard(zip);
        return fail(reason);
    }
    // libzip commits through a temporary file of its own; the package must stay private.
    if (::chmod(encoded.constData(), 0600) != 0)
        return fail(systemError(errno));
    return std::nullopt;
}

} // namespace Platform
