#pragma once

// Real Office documents for tests: LibreOffice, run headless with a profile of its own, converts
// flat ODF files that a test writes (.fodt, .fods, .fodp) into docx, xlsx, pptx, rtf or pdf. One
// call converts any number of files of one kind; each call takes several seconds.

#include <QString>
#include <QStringList>

class QProcess;

namespace TestSupport::LibreOffice {

// Converts `files` to `format` ("docx", "pdf", ...) into `outputFolder`; the paths written, in
// the order of `files`. Fails the current test (and returns none) when a file was not written.
QStringList convert(const QStringList& files, const QString& format, const QString& outputFolder);

// A flat ODF document of `kind` ("text", "spreadsheet" or "presentation"): the namespaces, then
// `styles` (automatic and master styles, font faces) and `body` inside office:body.
QByteArray flatDocument(const QString& kind, const QString& styles, const QString& body);

// A text document of three paragraphs, in 14-point DejaVu Sans and far enough apart to be read as
// three blocks, and those paragraphs.
QByteArray threeParagraphDocument();
const QStringList& threeParagraphs();
// The same for any paragraphs.
QByteArray paragraphDocument(const QStringList& paragraphs);

// The desktop LibreOffice (GTK 3 plugin) showing `file`, with the profile folder `profile`, which
// is first set up to open documents without the tip of the day or first-start dialogs. Later
// calls with the same profile hand the file to the running instance and end at once. Whether
// the launcher started; the document's window comes a few seconds later (windowTitled).
bool startDesktop(QProcess& process, const QString& profile, const QString& file);

// The visible X window (decimal id) titled exactly `title`, waiting up to a minute; empty when
// none came.
QString windowTitled(const QString& title);

} // namespace TestSupport::LibreOffice
