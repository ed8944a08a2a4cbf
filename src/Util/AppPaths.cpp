#include "Util/AppPaths.h"

#include "Util/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString& privateRootValue()
{
    static QString root;
    return root;
}

} // namespace

void AppPaths::setPrivateRoot(const QString& root)
{
    privateRootValue() = root.isEmpty() ? QString() : QDir::cleanPath(root);
}

QString AppPaths::privateRoot()
{
    return privateRootValue();
}

QString AppPaths::xdgBase(const char* variable, const char* fallbackUnderHome)
{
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

QString AppPaths::runtimeDir()
{
    // The private root is the owner's alone (0700), so everything inside it is private too.
    if (const QString& root = privateRootValue(); !root.isEmpty()) {
        const QString folder = root + QStringLiteral("/runtime");
        ensureDir(folder);
        return folder;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    const QString fallback = cacheDir() + QStringLiteral("/runtime");
    if (ensureDir(fallback))
        QFile::setPermissions(fallback, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return fallback;
}

bool AppPaths::ensureDir(const QString& path)
{
    QDir dir;
    return dir.mkpath(path);
}

void AppPaths::applyApplicationNames()
{
    QCoreApplication::setOrganizationName(AppIdentity::organizationName);
    QCoreApplication::setOrganizationDomain(AppIdentity::organizationDomain);
    QCoreApplication::setApplicationName(AppIdentity::applicationName);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELTORA_VERSION));
}
