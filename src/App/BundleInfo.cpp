/*
 * Answers with the installed override if there is one, else with values built from compile-time
 * settings and the resolved path of the running executable. Both the reader and the Override
 * objects take the same mutex around the single shared slot.
 */
#include "App/BundleInfo.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& overrideLock()
{
    static QMutex lock;
    return lock;
}

std::shared_ptr<const BundleInfo>& installedOverride()
{
    static std::shared_ptr<const BundleInfo> info;
    return info;
}

} // namespace

BundleInfo BundleInfo::builtIn()
{
    // Read on every call: the executable may have been moved or replaced since the last one.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return BundleInfo{QStringLiteral(VELTORA_ACCOUNT_PORTAL_URL_SETTING), QStringLiteral(VELTORA_CLOUD_GATEWAY_URL_SETTING),
                      QStringLiteral(VELTORA_VERSION), QStringLiteral(VELTORA_BUILD_VERSION), executable};
}

BundleInfo BundleInfo::current()
{
    {
        QMutexLocker lock(&overrideLock());
        if (const auto& info = installedOverride())
            return *info;
    }
    // Reached with the lock already released, so the path lookup does not hold up other threads.
    return builtIn();
}

BundleInfo::Override::Override(BundleInfo info)
{
    QMutexLocker lock(&overrideLock());
    // An empty previous value means no override was installed before.
    m_previous = std::exchange(installedOverride(), std::make_shared<const BundleInfo>(std::move(info)));
}

BundleInfo::Override::~Override()
{
    QMutexLocker lock(&overrideLock());
    installedOverride() = std::move(m_previous);
}
