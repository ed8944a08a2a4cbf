#pragma once

#include "Capture/CapturedPage.h"
#include "Platform/Accessibility.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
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

    // The title of the focused (else main) window of the first running application with that
    // bundle identifier, as the accessibility interface reports it; none when it cannot be read
    // or is empty. A source installed with setFocusedWindowTitleSource answers instead (tests).
    static std::optional<QString> focusedWindowTitle(const QString& bundleID);
    using FocusedWindowTitleSource = std::function<std::optional<QString>(const QString& bundleID)>;
    static void setFocusedWindowTitleSource(FocusedWindowTitleSource source);

    // ---- Finding the file behind the front document window. Main thread; nothing is cached.
    // The path of the document the application's front window shows, or none: the path the
    // window reports when that file exists, else the file its title names, looked up in the file
    // index and then in the folders of the home. Never throws.
    static QCoro::Task<std::optional<QString>> resolvePath(QString frontBundleID);
    // focusedWindowTitle, else the name of the application's frontmost ordinary on-screen window.
    static std::optional<QString> frontWindowTitle(const QString& bundleID);
    // The one file all the paths denote (dot components removed, links resolved); none for an
    // empty list or for more than one file.
    static std::optional<QString> uniquePath(const QStringList& paths);
    // The application's focused window, else its main window; none when accessibility is not
    // allowed or the application is not running.
    static std::optional<Platform::AccessibleElement> focusedWindow(const QString& bundleID);
    // The document path the front window reports ("file:" URLs turned into paths), or none.
    static std::optional<QString> axDocumentPath(const QString& frontBundleID);
    // The file index, then the folder scan when the index found nothing.
    static QCoro::Task<std::optional<QString>> mdfind(QString filename);
    // The file index's paths for the name; empty when it cannot start or has not answered
    // within spotlightTimeout.
    static QCoro::Task<QStringList> spotlight(QString filename);
    // The folder scan of scanRoots() (blocking; run off the main thread).
    static std::optional<QString> filesystemScan(const QString& filename);
    // The same over `roots` with `budgetPerRoot` entries examined in each: links are not
    // followed, and the scan ends with none at the second distinct hit.
    static std::optional<QString> filesystemScan(const QString& filename, const QStringList& roots, int budgetPerRoot);
    // The home folder, then the download, documents and desktop folders.
    static QStringList scanRoots();
    static constexpr int scanBudgetPerRoot = 200000;
    static constexpr std::chrono::milliseconds spotlightTimeout{3000};
    // Runs `fire` once after the delay, on the main thread. Tests install their own clock.
    using Timer = std::function<void(std::chrono::milliseconds delay, std::function<void()> fire)>;
    static void setTimerForTesting(Timer timer);
    // The text the capture probe prints for the index; resolution never writes it.
    static QString& lastMdfindDebug();

    // The front document read into a captured page of kind document, or none when it cannot be
    // found, has an extension other than supportedExtensions(), cannot be read or has no block.
    // Reading failures are logged, never thrown.
    static QCoro::Task<std::optional<CapturedPage>> capture(QString frontAppName, QString frontBundleID, int maxBlocks);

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

private:
    static std::optional<QString> accessibilityWindowTitle(const QString& bundleID);
};
