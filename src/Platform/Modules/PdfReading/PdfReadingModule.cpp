/*
 * Qt plugin entry point offering PopplerPdfDocuments for the PdfDocuments interface; the .moc
 * include at the end is needed because the Q_OBJECT class sits in a source file.
 */
#include "Platform/BackendModule.h"
#include "Platform/Modules/PdfReading/PopplerPdfDocuments.h"

#include <QObject>

namespace Platform {

class PdfReadingModule : public QObject, public BackendModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VELTORA_BACKEND_MODULE_IID)
    Q_INTERFACES(Platform::BackendModule)

public:
    std::shared_ptr<void> create(std::string_view interface) override
    {
        return provide<PdfDocuments, PopplerPdfDocuments>(interface);
    }
};

} // namespace Platform

#include "PdfReadingModule.moc"
