#pragma once

#include "Platform/PdfDocuments.h"

namespace Platform {

// PDF files through Poppler's Qt binding (text, words, rendering) and qpdf (page boxes and new
// files made from the pages).
class PopplerPdfDocuments : public PdfDocuments {
public:
    bool pageTexts(const QString& path, int maxPages, const std::function<bool(const QString& text)>& visit) const override;
    std::unique_ptr<PdfDocument> open(const QString& path, OpenStatus& status) const override;
};

} // namespace Platform
