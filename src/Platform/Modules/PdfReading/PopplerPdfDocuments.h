#pragma once

#include "Platform/PdfDocuments.h"

namespace Platform {

// PDF files through Poppler's Qt binding.
class PopplerPdfDocuments : public PdfDocuments {
public:
    bool pageTexts(const QString& path, int maxPages, const std::function<bool(const QString& text)>& visit) const override;
};

} // namespace Platform
