#include "Platform/Services.h"

#include <QMutex>

#include <unordered_map>

namespace Platform {

namespace {
QMutex mutex;
std::unordered_map<std::type_index, std::shared_ptr<void>>& registry()
{
    static std::unordered_map<std::type_index, std::shared_ptr<void>> map;
    return map;
}
} // namespace

void Services::store(std::type_index type, std::shared_ptr<void> service)
{
    QMutexLocker lock(&mutex);
    if (service)
        registry()[type] = std::move(service);
    else
        registry().erase(type);
}

std::shared_ptr<void> Services::lookup(std::type_index type)
{
    QMutexLocker lock(&mutex);
    auto it = registry().find(type);
    return it == registry().end() ? nullptr : it->second;
}

void Services::clear()
{
    QMutexLocker lock(&mutex);
    registry().clear();
}

void Services::missing(const char* typeName)
{
    qFatal("platform service not installed: %s", typeName);
}

} // namespace Platform
