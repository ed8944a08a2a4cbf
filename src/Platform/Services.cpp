#include "Platform/Services.h"

#include <QMutex>

#include <unordered_map>

namespace Platform {

namespace {

// A service is either an instance or, for a module not loaded yet, the loader that makes one.
struct Entry {
    std::shared_ptr<void> instance;
    std::function<std::shared_ptr<void>()> loader;
};

QMutex mutex;
// Serialises module loads, so two first calls on two threads load a module once. Never held
// together with `mutex` while a loader runs, so a module's backend may use other services.
QMutex loadMutex;

std::unordered_map<std::type_index, Entry>& registry()
{
    static std::unordered_map<std::type_index, Entry> map;
    return map;
}

} // namespace

void Services::store(std::type_index type, std::shared_ptr<void> service)
{
    QMutexLocker lock(&mutex);
    if (service)
        registry()[type] = Entry{std::move(service), {}};
    else
        registry().erase(type);
}

void Services::storeLoader(std::type_index type, std::function<std::shared_ptr<void>()> loader)
{
    QMutexLocker lock(&mutex);
    registry()[type] = Entry{nullptr, std::move(loader)};
}

std::shared_ptr<void> Services::lookup(std::type_index type)
{
    std::function<std::shared_ptr<void>()> loader;
    {
        QMutexLocker lock(&mutex);
        auto it = registry().find(type);
        if (it == registry().end())
            return nullptr;
        if (it->second.instance || !it->second.loader)
            return it->second.instance;
        loader = it->second.loader;
    }
    QMutexLocker loading(&loadMutex);
    {
        // Another thread may have loaded it, or a test replaced it, while this one waited.
        QMutexLocker lock(&mutex);
        auto it = registry().find(type);
        if (it == registry().end())
            return nullptr;
        if (it->second.instance)
            return it->second.instance;
    }
    std::shared_ptr<void> instance = loader(); // throws BackendModuleError; the loader stays
    QMutexLocker lock(&mutex);
    auto it = registry().find(type);
    if (it == registry().end() || it->second.instance)
        return it == registry().end() ? nullptr : it->second.instance;
    it->second.instance = instance;
    return instance;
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
