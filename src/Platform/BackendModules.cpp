/*
 * Turns a module name into a file name, looks for that file folder by folder, loads it as a Qt
 * plugin and asks the plugin for a backend. The file search runs without a lock. From the lookup
 * in the table of loaders until the backend is returned one mutex is held, so two threads that ask
 * at once cannot both load the same path. Each failure passes through one lambda that logs it and
 * builds the exception.
 */
#include "Platform/BackendModules.h"

#include "Platform/BackendModule.h"
#include "Util/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPluginLoader>

namespace Platform {

// The text is joined from the members, since the parameters have been moved from by then; m_what
// must therefore stay declared after the other two. "No OCR" and "bad file" give "No OCR (bad
// file)".
BackendModuleError::BackendModuleError(QString description, QString detail)
    : m_description(std::move(description))
    , m_detail(std::move(detail))
    , m_what((m_description + QStringLiteral(" (") + m_detail + QLatin1Char(')')).toUtf8())
{
}

namespace BackendModules {

namespace {

QMutex loadMutex;

// Loaded modules by file path. The loaders are never unloaded: backends made by a module live
// for the rest of the process and its code must stay mapped.
QHash<QString, QPluginLoader*>& loaded()
{
    static QHash<QString, QPluginLoader*> modules;
    return modules;
}

} // namespace

QString fileName(const QString& module)
{
    return QStringLiteral("veltora-") + module + QStringLiteral(".so");
}

QStringList searchPaths()
{
    QStringList paths;
    const QString variable = qEnvironmentVariable(pathVariable);
    for (const QString& folder : variable.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        paths.append(QDir::cleanPath(folder));
    if (QCoreApplication::instance())
        paths.append(QCoreApplication::applicationDirPath());
    // The first occurrence stays, so a folder named in the variable keeps its earlier place even
    // when it is also the executable's.
    paths.removeDuplicates();
    return paths;
}

std::shared_ptr<void> create(const QString& module, std::string_view interface, const QString& missingMessage)
{
    const QString name = fileName(module);
    const QString interfaceName = QString::fromUtf8(interface.data(), qsizetype(interface.size()));
    const QStringList folders = searchPaths();
    QString path;
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        if (QFileInfo(candidate).isFile()) {
            path = QFileInfo(candidate).absoluteFilePath();
            break;
        }
    }
    auto fail = [&](const QString& detail) -> BackendModuleError {
        Log::warn(QStringLiteral("backend module %1: %2").arg(name, detail));
        return BackendModuleError(missingMessage, detail);
    };
    if (path.isEmpty())
        throw fail(QStringLiteral("%1 is in none of %2").arg(name, folders.join(QStringLiteral(", "))));

    QMutexLocker lock(&loadMutex);
    QPluginLoader* loader = loaded().value(path);
    if (!loader) {
        auto fresh = std::make_unique<QPluginLoader>(path);
        if (!fresh->load())
            throw fail(fresh->errorString());
        // Only a loader that has loaded enters the table; a failed one is destroyed with `fresh`,
        // so the next call starts over.
        loader = fresh.release();
        loaded().insert(path, loader);
    }
    auto* backendModule = qobject_cast<BackendModule*>(loader->instance());
    if (!backendModule)
        throw fail(QStringLiteral("%1 is not a backend module").arg(path));
    std::shared_ptr<void> backend = backendModule->create(interface);
    if (!backend)
        throw fail(QStringLiteral("%1 does not provide %2").arg(path, interfaceName));
    return backend;
}

} // namespace BackendModules

} // namespace Platform
