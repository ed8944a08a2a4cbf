#include "Platform/Modules/PdfReading/PopplerPdfDocuments.h"

#include <QFileInfo>
#include <QRectF>

#include <poppler-qt6.h>

namespace Platform {

bool PopplerPdfDocuments::pageTexts(const QString& path, int maxPages,
                                    const std::function<bool(const QString& text)>& visit) const
{
    if (!QFileInfo(path).isFile())
        return false;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    // A document that needs a user password stays locked; one with only an owner password opens.
    if (!document || document->isLocked())
        return false;
    const int pages = std::min(document->numPages(), std::max(0, maxPages));
    for (int i = 0; i < pages; ++i) {
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        if (!visit(page ? page->text(QRectF()) : QString()))
            break;
    }
    return true;
}

} // namespace Platform
