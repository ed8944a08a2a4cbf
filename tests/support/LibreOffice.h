#pragma once

// Real Office documents for tests: LibreOffice, run headless with a profile of its own, converts
// flat ODF files that a test writes (.fodt, .fods, .fodp) into docx, xlsx, pptx, rtf or pdf. One
// call converts any number of files of one kind; each call takes several seconds.

#include <QString>
#include <QStringList>

namespace TestSupport::LibreOffice {

// Converts `files` to `format` ("docx", "pdf", ...) into `outputFolder`; the paths written, in
// the order of `files`. Fails the current test (and returns none) when a file was not written.
QStringList convert(const QStringList& files, const QString& format, const QString& outputFolder);

// A flat ODF document of `kind` ("text", "spreadsheet" or "presentation"): the namespaces, then
// `styles` (automatic and master styles, font faces) and `body` inside office:body.
QByteArray flatDocument(const QString& kind, const QString& styles, const QString& body);

} // namespace TestSupport::LibreOffice
