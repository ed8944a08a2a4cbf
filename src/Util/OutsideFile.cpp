#include "Util/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OutsideFile {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString tooLarge(const QString& path, qint64 size, qint64 maxBytes)
{
    return QStringLiteral("%1 is too large (%2 bytes, at most %3)")
        .arg(QFileInfo(path).fileName())
        .arg(size)
        .arg(maxBytes);
}

// Whether `inner` is `folder` itself or lies below it; both canonical.
bool isInside(const QString& inner, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return inner == folder || inner.startsWith(prefix);
}

// Opens `path` for reading (not through a final symbolic link when `noFollow`); -1 with the
// reason in `error` when it cannot be.
int openFile(const QString& path, bool noFollow, QString* error)
{
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (noFollow ? O_NOFOLLOW : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0 && error) {
        const QString name = QFileInfo(path).fileName();
        *error = noFollow && errno == ELOOP ? QStringLiteral("%1 is a symbolic link").arg(name)
                                            : QStringLiteral("%1: %2").arg(name, systemError(errno));
    }
    return fd;
}

// The bytes of the open file `fd`, a regular file of at most `maxBytes`.
std::optional<QByteArray> readOpened(int fd, const QString& path, qint64 maxBytes, QString* error)
{
    const auto fail = [&](const QString& reason) -> std::optional<QByteArray> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QString name = QFileInfo(path).fileName();
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return fail(QStringLiteral("%1: %2").arg(name, systemError(errno)));
    if (!S_ISREG(status.st_mode))
        return fail(QStringLiteral("%1 is not a regular file").arg(name));
    if (status.st_size > maxBytes)
        return fail(tooLarge(path, status.st_size, maxBytes));
    QByteArray bytes;
    bytes.resize(qsizetype(status.st_size));
    qsizetype done = 0;
    for (;;) {
        // One byte past the size: a file that grew meanwhile is still held to the bound.
        if (done == bytes.size()) {
            if (done > maxBytes)
                return fail(tooLarge(path, done, maxBytes));
            bytes.resize(done + 1);
        }
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(QStringLiteral("%1: %2").arg(name, systemError(errno)));
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace

std::optional<QByteArray> read(const QString& path, const QString& folder, qint64 maxBytes, QString* error)
{
    const int fd = openFile(path, true, error);
    if (fd < 0)
        return std::nullopt;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    // Where the opened file really is, whatever links the folders above it went through.
    const QString opened = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
    if (!isInside(opened, QDir(folder).canonicalPath())) {
        if (error)
            *error = QStringLiteral("%1 lies outside its folder").arg(QFileInfo(path).fileName());
        return std::nullopt;
    }
    return readOpened(fd, path, maxBytes, error);
}

std::optional<QByteArray> readAtMost(const QString& path, qint64 maxBytes, QString* error)
{
    const int fd = openFile(path, false, error);
    if (fd < 0)
        return std::nullopt;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    return readOpened(fd, path, maxBytes, error);
}

} // namespace OutsideFile
