/*
 * Qt plugin entry point that passes a requested interface name to `provide`, pairing HeifDecoder
 * with LibheifDecoder as the one implementation offered here.
 */
#include "LibheifDecoder.h"

#include "Platform/BackendModule.h"

#include <QObject>

class HeifModule : public QObject, public Platform::BackendModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VELTORA_BACKEND_MODULE_IID)
    Q_INTERFACES(Platform::BackendModule)

public:
    std::shared_ptr<void> create(std::string_view interface) override
    {
        return provide<Platform::HeifDecoder, Platform::LibheifDecoder>(interface);
    }
};

#include "HeifModule.moc"
