#pragma once

#include "Capture/Documents/GuardedDocument.h"
#include "Platform/RunningApplication.h"

#include <QRectF>
#include <QString>

#include <optional>

// The document in front in an Office suite's window (LibreOffice and WPS Office on Linux), and
// whether it is still the one in front: the same window of the same running process, with the
// same title. Every question is an X round trip through the workspace, so it is cheap enough for
// every tick of the reading bar. Main thread only; nothing throws, a failure is no identity or
// no match.
class OfficeDocumentIdentity final : public GuardedDocument {
public:
    Platform::RunningApplication app;
    // The application's focused top-level window (an X window id).
    quint32 window = 0;
    // That window's title; never empty.
    QString title;
    // X11 names no document behind a window: always absent here, compared all the same.
    std::optional<QString> documentURL;

    // The identity of the document in the application's focused window; none for an application
    // that is not a document application, while accessibility is off, for an application whose
    // process cannot be told from a later one of the same number, and for a window without a
    // title or one that shows no document (the WPS start tab and open-file window).
    static std::optional<OfficeDocumentIdentity> capture(const Platform::RunningApplication& application);

    // True while the application runs and a fresh identity has the same window, title and
    // document. A retitle (another document in the window, a save under another name, an added
    // unsaved mark) or another focused window ends the match.
    bool matchesCurrent() const override;
    Platform::RunningApplication application() const override { return app; }

    bool isWPS() const;
    // The lower-cased document extension at the end of the title, without its dot; empty when the
    // title names none.
    QString titleExtension() const { return titleExtension(title); }
    static QString titleExtension(const QString& title);
    // A word-processor document: docx, doc, wps, rtf or odt.
    bool isWriter() const override;
    // A workbook: xlsx, xls or ods.
    bool isSpreadsheet() const;

    bool operator==(const OfficeDocumentIdentity& other) const
    {
        return app == other.app && window == other.window && title == other.title && documentURL == other.documentURL;
    }

    static constexpr const char* wpsBundleIdentifier = "com.kingsoft.wpsoffice.mac";
};

// A window's rectangle as the Office code reads it.
namespace AccessibleText {
// The window's own rectangle in the global top-left space (points); none when it is gone.
std::optional<QRectF> frame(quint32 window);
} // namespace AccessibleText
