/*
 * Builds a plugin that Qt can load at run time, whose create() makes a Probe for a caller that
 * asks for the ProbeService interface by its string.
 */
#include "ProbeService.h"

#include "Platform/BackendModule.h"

#include <QObject>

namespace {

class Probe final : public ProbeService {
public:
    QString answer() const override { return QStringLiteral("loaded from a module"); }
};

} // namespace

class ProbeModule : public QObject, public Platform::BackendModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VELTORA_BACKEND_MODULE_IID)
    Q_INTERFACES(Platform::BackendModule)

public:
    std::shared_ptr<void> create(std::string_view interface) override { return provide<ProbeService, Probe>(interface); }
};

#include "ProbeModule.moc"
