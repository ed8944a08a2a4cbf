/*
 * Combines the settings compiled into the build with the executable's present path, and lets a
 * scoped override stand in for the whole set. The override sits in one process-wide slot guarded
 * by a mutex. Each Override keeps the value it displaced, so nested ones restore each other like a
 * stack.
 */
#include "App/BuildInfo.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& overrideLock()
{
    static QMutex lock;
    return lock;
}

std::shared_ptr<const BuildInfo>& installedOverride()
{
    static std::shared_ptr<const BuildInfo> info;
    return info;
}

} // namespace

BuildInfo BuildInfo::builtIn()
{
    // Read on every call: the executable may have been moved or replaced since the last one.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return BuildInfo{QStringLiteral(VELTORA_ACCOUNT_PORTAL_URL_SETTING), QStringLiteral(VELTORA_CLOUD_GATEWAY_URL_SETTING),
                      QStringLiteral(VELTORA_VERSION), QStringLiteral(VELTORA_BUILD_VERSION), executable};
}

BuildInfo BuildInfo::current()
{
    {
        QMutexLocker lock(&overrideLock());
        // Copied while the lock is held, since another thread may replace the slot afterwards.
        if (const auto& info = installedOverride())
            return *info;
    }
    return builtIn();
}

BuildInfo::Override::Override(BuildInfo info)
{
    QMutexLocker lock(&overrideLock());
    m_previous = std::exchange(installedOverride(), std::make_shared<const BuildInfo>(std::move(info)));
}

BuildInfo::Override::~Override()
{
    QMutexLocker lock(&overrideLock());
    installedOverride() = std::move(m_previous);
}
