#pragma once

#include "Capture/Selection/SelectionWritingSession.h"
#include "Platform/Accessibility.h"
#include "Platform/RunningApplication.h"

#include <QCoroTask>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class ClipboardSelectionCandidate;
class OfficeEditSession;

// The user's current selection in another application, with what is needed to write a result
// back into it. A value; the write session it carries is shared, and writes at most once.
struct SelectionSnapshot {
    // The selected text exactly as read (not trimmed); empty while a deferred candidate has not
    // been read yet.
    QString text;
    // The source application's process; 0 when the text did not come from an application.
    qint32 appID = 0;
    QString appName;
    bool canWrite = false;
    std::shared_ptr<SelectionWritingSession> writeSession;
    // The selection's box in the y-up space (origin at the primary screen's bottom-left corner);
    // none when it cannot be read or is empty.
    std::optional<QRectF> bounds;
    // Deferred readers: the text is read only when an action is chosen.
    std::shared_ptr<OfficeEditSession> officeCandidate;
    std::shared_ptr<ClipboardSelectionCandidate> clipboardCandidate;
    // The write target's label in the card.
    QString targetDescription;
    // Why the result cannot be written back, shown by the card.
    std::optional<QString> readOnlyNote;

    // Reads the focused element's selection of `app` through accessibility and prepares the
    // write back. None when the process is not trusted, the application has ended or is one of
    // ours, the focus is on a password field, or nothing but white space is selected. When the
    // focused element has nothing selected, the application's selected text (the desktop's
    // PRIMARY selection, when a window of the same application owns it) is taken, read-only.
    // Never throws and shows nothing. Main thread.
    static QCoro::Task<std::optional<SelectionSnapshot>> capture(Platform::RunningApplication app);

    // The attribute of the element when it is a text; none for an error, an absent value or a
    // value of another type.
    static std::optional<QString> string(const Platform::AccessibleElement& element, const QString& attribute);

    // The label of an ordinary selection, and the note of one whose write cannot be verified.
    static QString originalSelectionDescription();
    static QString unverifiableNote();
    static QString currentApplicationName();
    // The fixed text of the trial write plan that decides whether a write could work.
    static inline const QString probeText = QStringLiteral("Veltora Pro");
};
