#pragma once

#include "Capture/Office/OfficeDocumentIdentity.h"
#include "Capture/Selection/SelectionSnapshot.h"
#include "Capture/Selection/SelectionWritingSession.h"
#include "Platform/RunningApplication.h"
#include "Util/Async/Async.h"

#include <QCoroTask>

#include <memory>
#include <optional>

// The selection inside an Office suite's document (LibreOffice and WPS Office on Linux), read and
// replaced through the clipboard and synthetic keys rather than accessibility: the suite is one
// process whose focused paragraph holds only its own part of a selection, while a copy gives the
// selection whole.
//
// A session is made per selection. As a candidate (no text yet) it rides in the selection
// toolbar's snapshot and remembers the input revision of that moment; capture() reads the
// selection with Ctrl+C and makes the write session of the snapshot it returns. A write session
// writes once: it copies the selection again and refuses unless it is still the text read, pastes,
// reselects what it pasted one Shift+Left per character and copies it back to verify. Any input of
// the user elsewhere since the candidate ends every later step. The user's clipboard is put back
// unless another program replaced it meanwhile. Main thread only; refusals are
// CaptureError::providerUnavailable with the user-facing message, a cancelled wait CancellationError.
class OfficeEditSession final : public SelectionWritingSession, public std::enable_shared_from_this<OfficeEditSession> {
public:
    OfficeEditSession(OfficeDocumentIdentity document, QString source, quint64 revision);

    const OfficeDocumentIdentity& document() const { return m_document; }
    // The selection as read; empty in a candidate.
    const QString& source() const { return m_source; }
    quint64 revision() const { return m_revision; }
    // Set right before the paste keystroke of the first write; never reset.
    bool consumed() const { return m_consumed; }

    // A snapshot with no text that carries a new candidate for the application's front document,
    // or none: not an Office suite mapped to WPS, a window whose title names no document, or the
    // keyboard focus in one of the suite's own input fields. Touches neither the document nor the
    // clipboard. Installs the input revision's monitor.
    static std::optional<SelectionSnapshot> candidate(const Platform::RunningApplication& app);

    // Brings the document's application forward and reads its selection. The snapshot carries a
    // write session when the selection's paragraphs can be told (a writer document whose copy
    // carries matching RTF), writable up to writeLimit characters.
    QCoro::Task<SelectionSnapshot> capture(RequestContext context = {});

    QString insertionTitle() const override;
    bool hasAttemptedWrite() const override { return m_consumed; }
    QCoro::Task<> write(QString text, WriteBackMode mode, RequestContext context) override;

    // How the waits sleep (sleepFor; tests make them quick). Process-wide.
    static void setSleeper(Sleeper sleeper);

    static constexpr int readLimit = 12000;
    static constexpr int writeLimit = 2000;
    static constexpr int activationWaitMs = 160;
    static constexpr int caretWaitMs = 60;
    static constexpr int pasteWaitMs = 250;
    static constexpr int reselectWaitMs = 4;
    static constexpr quint32 pasteKeyCode = 9;       // V
    static constexpr quint32 leftArrowKeyCode = 123;
    static constexpr quint32 rightArrowKeyCode = 124;
    static constexpr quint32 shiftFlag = 0x200;
    // Focused elements that are the suite's own inputs (find bar, name box), not the document.
    static const QStringList& refusedFocusedRoles();

    // Whether Left and Right, pressed with a selection, move the caret from the selection's
    // moving end rather than collapsing the selection to its edge: LibreOffice's windows (their
    // titles name the suite) do; WPS Office collapses. LibreOffice's selection also stops before a
    // paragraph's end where WPS Office's takes it with the paragraph's last character.
    bool movesCaretFromSelectionEnd() const;

    static QString applicationName();
    static QString tooLongMessage();
    static QString notSupportedMessage();
    static QString selectionChangedMessage();
    static QString boundariesMessage();
    static QString unverifiedMessage();
    static QString overWriteLimitNote();
    static QString readOnlyNote();
    static QString capturedDescriptionSuffix();

private:
    QCoro::Task<> sleep(int ms, const RequestContext& context) const;
    // Posts a key into the document's application; a key that cannot be posted (the keyboard
    // focus went elsewhere) is a changed selection.
    void key(quint32 keyCode, quint32 flags) const;

    OfficeDocumentIdentity m_document;
    QString m_source;
    quint64 m_revision;
    bool m_consumed = false;
};
