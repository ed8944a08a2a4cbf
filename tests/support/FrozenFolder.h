#pragma once

// Makes a folder refuse every change to its entries (no new file, no rename, no removal) for as
// long as the object lives, the way a read-only folder does. Tests run as root here, and root
// ignores a folder's mode, so root freezes it with the file system's immutable flag instead.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

class FrozenFolder {
public:
    explicit FrozenFolder(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        m_frozen = apply(true);
    }
    ~FrozenFolder() { thaw(); }
    FrozenFolder(const FrozenFolder&) = delete;
    FrozenFolder& operator=(const FrozenFolder&) = delete;

    // False when this file system or user cannot freeze folders; the caller skips its test.
    bool isFrozen() const { return m_frozen; }

    void thaw()
    {
        if (m_frozen)
            apply(false);
        m_frozen = false;
    }

private:
    bool apply(bool frozen)
    {
        if (::geteuid() != 0)
            return ::chmod(m_path.constData(), frozen ? 0500 : 0700) == 0;
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = frozen ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QByteArray m_path;
    bool m_frozen = false;
};
