/*
 * Resolves the application's folders and does its private file writing. Each location is built on
 * xdgBase or the private root, and asking for the runtime or scratch folder may also create it.
 * The lower half keeps the user's data private and whole: writePrivateFile makes the folder,
 * narrows the temporary file, fills it through writeAll and only then commits it. Failures come
 * back as a return value, either false or a reason, and for these optional strings an empty result
 * from a write means success.
 */
#include "Util/AppPaths.h"

#include "Util/AppIdentity.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString& privateRootValue()
{
    static QString root;
    return root;
}

} // namespace

void AppPaths::setPrivateRoot(const QString& root)
{
    // Empty is kept as empty, because the other methods test for it to choose between the private
    // root and the XDG locations.
    privateRootValue() = root.isEmpty() ? QString() : QDir::cleanPath(root);
}

QString AppPaths::privateRoot()
{
    return privateRootValue();
}

QString AppPaths::xdgBase(const char* variable, const char* fallbackUnderHome)
{
    // The fallback path doubles as the layout under the private root: with a root of /tmp/run, the
    // configuration base is /tmp/run/.config.
    if (const QString& root = privateRootValue(); !root.isEmpty())
        return root + QLatin1Char('/') + QLatin1String(fallbackUnderHome);
    const QString value = qEnvironmentVariable(variable);
    // A relative base directory is meaningless to other programs too, so it is ignored.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackUnderHome));
}

QString AppPaths::applicationSupportDir()
{
    return xdgBase("XDG_DATA_HOME", ".local/share") + QLatin1Char('/') + AppIdentity::bundleIdentifier;
}

QString AppPaths::applicationSupportFile(const QString& name)
{
    return applicationSupportDir() + QLatin1Char('/') + name;
}

QString AppPaths::configDir()
{
    return xdgBase("XDG_CONFIG_HOME", ".config") + QLatin1Char('/') + AppIdentity::bundleIdentifier;
}

QString AppPaths::userDefaultsFile(const QString& domain)
{
    return configDir() + QLatin1Char('/') + domain + QStringLiteral(".json");
}

QString AppPaths::cacheDir()
{
    return xdgBase("XDG_CACHE_HOME", ".cache") + QLatin1Char('/') + AppIdentity::bundleIdentifier;
}

QString AppPaths::configHome()
{
    return xdgBase("XDG_CONFIG_HOME", ".config");
}

QString AppPaths::runtimeDir()
{
    // The private root is the owner's alone (0700), so everything inside it is private too.
    if (const QString& root = privateRootValue(); !root.isEmpty()) {
        const QString folder = root + QStringLiteral("/runtime");
        ensureDir(folder);
        return folder;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The session's folder is used only when it already exists. It is not created here, and the
    // cache takes over otherwise.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    const QString fallback = cacheDir() + QStringLiteral("/runtime");
    ensurePrivateDir(fallback);
    return fallback;
}

namespace {

QString scratchRoot()
{
    return AppPaths::cacheDir() + QStringLiteral("/scratch");
}

} // namespace

QString AppPaths::scratchDir()
{
    // The plain decimal process id is what removeStaleScratch parses back out of the folder name.
    const QString folder = scratchRoot() + QLatin1Char('/') + QString::number(::getpid());
    ensurePrivateDir(folder);
    return folder;
}

void AppPaths::removeStaleScratch()
{
    const QStringList names = QDir(scratchRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : names) {
        bool numeric = false;
        // The range test below must come before kill: an id of 0 would address this process's own
        // group, and a number too large for pid_t would be cut down to a different id. Signal 0
        // delivers nothing and only asks whether the process exists, and EPERM means that it does
        // but belongs to someone else. A name that is no number is removed without asking.
        const qint64 pid = name.toLongLong(&numeric);
        // A folder whose process still runs (another instance in the middle of a rewrite) stays;
        // anything else in the scratch root is ours to remove.
        if (numeric && pid > 0 && pid <= std::numeric_limits<pid_t>::max()
            && (pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno == EPERM))
            continue;
        QDir(scratchRoot() + QLatin1Char('/') + name).removeRecursively();
    }
}

bool AppPaths::ensureDir(const QString& path)
{
    QDir dir;
    return dir.mkpath(path);
}

bool AppPaths::ensurePrivateDir(const QString& path)
{
    // An absolute, cleaned path lets the walk below climb one folder at a time until it meets one
    // that exists.
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    QStringList missing;
    // Collects the missing folders with the parents first, the order mkdir needs. If only
    // /home/u/.cache exists, a request for /home/u/.cache/a/b yields a, then a/b.
    for (QString current = folder; !QFileInfo::exists(current);) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString& dir : std::as_const(missing)) {
        // The mode is given at creation, so a new folder is never open to others, not even
        // briefly. EEXIST is accepted because another process may have made the folder since the
        // walk; the stat below checks that the last one really is a folder.
        if (::mkdir(QFile::encodeName(dir).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
    }
    const QByteArray native = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // Only a folder of the user's own is narrowed: a shared one (sticky, like /tmp) or another
    // user's stays as it is, and the files inside are private anyway.
    // Narrowing only takes away: a folder the user made read-only stays read-only.
    const bool own = info.st_uid == ::geteuid() && (info.st_mode & S_ISVTX) == 0;
    // Masking with the owner's bits turns 0755 into 0700 and 0550 into 0500. A folder that has no
    // group or other bits is left alone, which saves the chmod.
    if (own && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(native.constData(), info.st_mode & S_IRWXU) != 0)
        return false;
    return true;
}

bool AppPaths::restrictToOwner(QFileDevice& file)
{
    const int handle = file.handle();
    // Works on the descriptor, so the name of QSaveFile's temporary file need not be known. A file
    // that is not open has the handle -1 and yields false.
    return handle >= 0 && ::fchmod(handle, S_IRUSR | S_IWUSR) == 0;
}

std::optional<QString> AppPaths::writeAll(QFileDevice& file, QByteArrayView bytes)
{
    // Whatever Qt still buffers goes first, so the bytes stay in order.
    if (!file.flush())
        return file.errorString();
    const int fd = file.handle();
    if (fd < 0)
        return QStringLiteral("the file is not open");
    qsizetype done = 0;
    // One write may take fewer bytes than offered, so the loop goes on from where it stopped: if
    // 4096 of 10000 are taken, the next call offers the remaining 5904. An interruption by a
    // signal is retried, and any other error ends the loop with errno's text, read before another
    // call can change it.
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        done += written;
    }
    return std::nullopt;
}

std::optional<QString> AppPaths::writePrivateFile(const QString& path, const QByteArray& data,
                                                  const std::function<bool()>& stillWanted, QMutex* lock)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!ensurePrivateDir(folder))
        return QStringLiteral("cannot create the private folder %1").arg(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Narrowed while the temporary file is still empty, so the data is never readable by others.
    if (!restrictToOwner(file)) {
        file.cancelWriting();
        return QStringLiteral("cannot make %1 private").arg(path);
    }
    if (const std::optional<QString> reason = writeAll(file, data)) {
        file.cancelWriting();
        return reason;
    }
    // The lock is taken only after the slow writing is done, and it covers both the question and
    // the commit. A newer writer that announces itself under the same lock therefore cannot slip
    // in between them. A null lock is fine, as QMutexLocker then does nothing.
    QMutexLocker<QMutex> locker(lock);
    if (stillWanted && !stillWanted()) {
        file.cancelWriting();
        return std::nullopt;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> AppPaths::keepDamagedCopy(const QString& path)
{
    // UTC keeps the stamps in order when the local clock shifts, which damagedCopies relies on
    // when it sorts by name.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    // Two copies within one second would share a name, so the later ones get -1, -2 and so on
    // after the stamp.
    for (int i = 1; QFileInfo::exists(target); ++i)
        target = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(i);
    // QFile::rename refuses to replace an existing file, so an earlier copy survives even if it
    // appeared after the test above.
    if (!QFile::rename(path, target))
        return std::nullopt;
    ::chmod(QFile::encodeName(target).constData(), S_IRUSR | S_IWUSR);
    return target;
}

QStringList AppPaths::damagedCopies(const QString& path)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    // The stamps sort by time, and a numbered copy of the same second after the plain one.
    const QStringList names = folder.entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files,
                                               QDir::Name | QDir::Reversed);
    QStringList paths;
    for (const QString& name : names)
        paths.append(folder.filePath(name));
    return paths;
}

void AppPaths::applyApplicationNames()
{
    QCoreApplication::setOrganizationName(AppIdentity::organizationName);
    QCoreApplication::setOrganizationDomain(AppIdentity::organizationDomain);
    QCoreApplication::setApplicationName(AppIdentity::applicationName);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELTORA_VERSION));
}
