#pragma once

#include <QString>

#include <functional>
#include <string_view>

namespace Platform {

// Reading the text of PDF files.
class PdfDocuments {
public:
    static constexpr std::string_view moduleInterface = "com.brannic.VeltoraPro.PdfDocuments/1";

    virtual ~PdfDocuments() = default;

    // Calls `visit` with the plain text of each of the first `maxPages` pages in order (lines
    // separated by line feeds; empty for a page without text) until it returns false. False when
    // the file cannot be opened as a PDF or needs a password to be read.
    virtual bool pageTexts(const QString& path, int maxPages,
                           const std::function<bool(const QString& text)>& visit) const = 0;
};

} // namespace Platform
