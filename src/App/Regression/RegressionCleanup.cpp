/*
 * Keeps a list of undo steps for things tests leave behind and runs them once, newest first. The
 * add functions wrap their resource in a callback and end in addCallback(), whose handle lets an
 * owner withdraw the step through forget() after cleaning up itself. A mutex guards the list.
 */
#include "App/Regression/RegressionCleanup.h"

#include "App/KeyringStore.h"
#include "Util/Log.h"
#include "Util/UserDefaults.h"

#include <QDir>
#include <QPointer>
#include <QProcess>

#include <exception>

RegressionCleanup& RegressionCleanup::shared() {
    static RegressionCleanup registry;
    return registry;
}

RegressionCleanup::Handle RegressionCleanup::addFolder(const QString& path) {
    return addCallback(QStringLiteral("folder ") + path, [path] {
        // QDir takes an empty path as the current directory, so without this check the working
        // directory would be deleted.
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    });
}

RegressionCleanup::Handle RegressionCleanup::addDefaultsSuite(const QString& name) {
    return addCallback(QStringLiteral("defaults suite ") + name,
                       [name] { UserDefaults::removePersistentDomain(name); });
}

RegressionCleanup::Handle RegressionCleanup::addKeychainItem(const QString& service, const QString& key) {
    return addCallback(QStringLiteral("Keychain item ") + service + QLatin1Char('/') + key,
                       [service, key] { KeyringStore(service).remove(key); });
}

RegressionCleanup::Handle RegressionCleanup::addProcess(QProcess* process) {
    // The guarded pointer turns null when the QProcess is deleted, so the step then returns
    // without touching it.
    QPointer<QProcess> guarded(process);
    return addCallback(QStringLiteral("process ") + (process ? process->program() : QString()), [guarded] {
        if (!guarded || guarded->state() == QProcess::NotRunning)
            return;
        guarded->kill();
        guarded->waitForFinished(2000);
    });
}

RegressionCleanup::Handle RegressionCleanup::addCallback(const QString& label, std::function<void()> callback) {
    QMutexLocker lock(&m_lock);
    const Handle handle = m_next++;
    m_entries.push_back({handle, label, std::move(callback)});
    return handle;
}

void RegressionCleanup::forget(Handle handle) {
    QMutexLocker lock(&m_lock);
    std::erase_if(m_entries, [handle](const Entry& entry) { return entry.handle == handle; });
}

void RegressionCleanup::drain() {
    std::vector<Entry> entries;
    {
        QMutexLocker lock(&m_lock);
        if (m_drained)
            return;
        m_drained = true;
        // Taking the list out lets the steps run without the lock, so one that calls forget() does
        // not block on it.
        entries.swap(m_entries);
    }
    // In reverse, a process registered after its folder is killed before the folder is removed.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        try {
            it->step();
        } catch (const std::exception& error) {
            // A failing step is logged and the loop continues with the remaining ones.
            Log::debug(QStringLiteral("Regression clean-up of %1 failed: %2").arg(it->label, QString::fromUtf8(error.what())));
        } catch (...) {
            Log::debug(QStringLiteral("Regression clean-up of %1 failed").arg(it->label));
        }
    }
}

qsizetype RegressionCleanup::pendingCount() const {
    QMutexLocker lock(&m_lock);
    return qsizetype(m_entries.size());
}

RegressionWorkFolder::~RegressionWorkFolder()
{
    // The step is withdrawn after the removal, so the folder stays registered until it has been
    // dealt with.
    QDir(m_path).removeRecursively();
    RegressionCleanup::shared().forget(m_cleanup);
}
