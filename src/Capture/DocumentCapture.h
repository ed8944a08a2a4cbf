#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Finding the document behind the front window (the window-title helpers and the tables of
// document applications and readable extensions), and reading a document file into text blocks.
//
// A block is a trimmed text of at least two user-perceived characters; blocks keep document order
// and one call never returns more than maxBlocks of them. The readers are synchronous, stateless
// and safe on any thread. Office packages go through OfficePackage (no child process, nothing
// written to disk); XML is scanned as plain text, never parsed, so no entity or external
// reference is ever resolved.
class DocumentCapture {
public:
    // The document applications.
    static const QSet<QString>& officeBundleIDs();
    // The document extensions, in the order filenameFromTitle looks for them.
    static const QStringList& supportedExtensions();

    // The document file name a window title names, or none.
    static std::optional<QString> filenameFromTitle(const QString& title);

    // The title of the focused window of the first running application with that bundle
    // identifier, as the accessibility interface reports it; none when it cannot be read or is
    // empty. Answered by the source installed with setFocusedWindowTitleSource (none until the
    // accessibility layer installs one).
    static std::optional<QString> focusedWindowTitle(const QString& bundleID);
    using FocusedWindowTitleSource = std::function<std::optional<QString>(const QString& bundleID)>;
    static void setFocusedWindowTitleSource(FocusedWindowTitleSource source);

    // The blocks of the file at `path`, read by its extension `ext` (compared exactly, so callers
    // pass it in lower case): docx, pptx, xlsx, pdf, rtf, and plain text for any other. Throws
    // CaptureError::providerUnavailable from the Office readers only; PDF, RTF and text files
    // that cannot be read give an empty list.
    static QStringList extractBlocks(const QString& path, const QString& ext, int maxBlocks);

    // The unescaped, non-empty contents of the element `tag` ("w:t", "a:t", "t") in document
    // order. The start tag must be followed by ">", a blank, a line feed or "/"; self-closed
    // elements give nothing; an element ends at the first end tag of its name (no nesting).
    static QStringList texts(const QString& xml, const QString& tag);
    // Replaces "&lt;", "&gt;", "&quot;", "&apos;", "&#10;" and last "&amp;"; nothing else.
    static QString unescapeXML(const QString& text);
    // The lines of a text as blocks: split at every line break, no-break spaces and runs of white
    // space turned into one blank, trimmed, at least two characters.
    static QStringList splitLines(const QString& text, int maxBlocks);

    static QStringList docxBlocks(const QString& path, int maxBlocks);
    static QStringList pptxBlocks(const QString& path, int maxBlocks);
    static QStringList xlsxBlocks(const QString& path, int maxBlocks);
    static QStringList pdfBlocks(const QString& path, int maxBlocks);
    static QStringList rtfBlocks(const QString& path, int maxBlocks);
    static QStringList plainTextBlocks(const QString& path, int maxBlocks);

    // The member's text (UTF-8; other bytes give an empty text). Throws
    // CaptureError::providerUnavailable naming the member when the package or the member cannot
    // be read, or names the refused entry of a hostile package.
    static QString unzipMember(const QString& path, const QString& member);
    // The names of the package's entries that begin with `prefix`, in package order; none for a
    // file that is not a readable package. Throws CaptureError::providerUnavailable naming the
    // refused entry of a hostile package.
    static QStringList listMembers(const QString& path, const QString& prefix);
};
