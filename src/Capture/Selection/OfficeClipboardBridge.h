#pragma once

#include "Capture/Documents/GuardedDocument.h"
#include "Platform/Pasteboard.h"
#include "Translate/CaptureError.h"
#include "Util/Async/Async.h"

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// The pasteboard guard and keystroke bridge. Every clipboard operation of the process runs inside
// withClipboard, one at a time: the clipboard is saved before it and put back after it unless
// somebody else wrote it meanwhile. It also posts this program's own key presses, copies the
// selection of an Office or WPS document with Ctrl+C, recovers the exact text of a word-processor
// selection from its RTF, and fits a replacement to the line breaks of the text it replaces.
// Main thread only; failures are CaptureError::providerUnavailable with the user-facing message.
class OfficeClipboardBridge {
public:
    // The clipboard's change count after the program's own last change, shared by the guard and
    // its operation: the operation updates it after each change it causes (clearing, writing, a
    // copy it has seen arrive).
    using OwnedChangeCount = std::shared_ptr<qint64>;
    using Board = std::shared_ptr<Platform::Pasteboard>;

    static OfficeClipboardBridge& shared();

    // Runs `operation(board, owned)` (returning a QCoro::Task) inside the guard and returns its
    // value or rethrows its error, after the clipboard has been put back. Fails at once, touching
    // nothing, while another operation runs.
    template <typename Operation>
    auto withClipboard(Operation operation)
        -> QCoro::Task<typename std::invoke_result_t<Operation&, Board, OwnedChangeCount>::value_type>;

    bool isBusy() const { return m_busy; }

    // Posts one key press with the modifier mask (command 0x100, shift 0x200, option 0x800,
    // control 0x1000), marked as the program's own, into `target` (the front application when
    // none is given), and only while the keyboard focus is in a window of it. Whether it was
    // posted; callers treat false as a changed selection.
    bool key(quint32 virtualKeyCode, quint32 modifierFlags,
             std::optional<Platform::RunningApplication> target = std::nullopt);

    // Waits up to `modifierReleaseWaitMs` for the user to let go of Ctrl, Shift, Alt and Super, as
    // the input monitor sees them: X11 adds the modifiers still held to a posted key, and a
    // hotkey's own are still down when its action starts (Ctrl+A becomes Ctrl+Alt+A and selects
    // nothing). Whether none is held; true when no monitor listens. A cancelled wait throws.
    static QCoro::Task<bool> modifiersReleased(Sleeper sleeper, CancelToken token);
    static constexpr int modifierReleaseWaitMs = 500;
    static constexpr int modifierPollMs = 20;

    // Throws the changed-selection message unless the document is unchanged, its application is
    // in front and the input revision is still `revision`.
    void validate(const GuardedDocument& document, quint64 revision);

    // Copies the document's selection with Ctrl+C and polls the clipboard for it (30 polls,
    // 40 ms apart). For a word-processor document the RTF text is preferred when it matches.
    // Runs inside withClipboard, with its board and owned count.
    QCoro::Task<QString> copySelection(std::shared_ptr<const GuardedDocument> document, quint64 revision, Board board,
                                       OwnedChangeCount owned, RequestContext context);

    // The plain text of the clipboard's RTF when it equals `matching` up to line breaks at its
    // edges and the form of its line breaks; none otherwise (no RTF, too large, unreadable).
    static std::optional<QString> writerText(Platform::Pasteboard& board, const QString& matching);
    // The replacement with the replaced text's leading and trailing line feeds restored.
    static QString replacementText(const QString& replacement, const QString& replaced);
    // CR LF, CR and U+2029 as line feeds.
    static QString normalized(const QString& text);

    // How copySelection waits between polls (sleepFor; tests make it quick).
    void setSleeper(Sleeper sleeper) { m_sleeper = std::move(sleeper); }

    static constexpr int copyPolls = 30;
    static constexpr int copyPollIntervalMs = 40;
    static constexpr quint32 copyKeyCode = 8; // C
    static constexpr quint32 commandFlag = 0x100;
    // RTF on the clipboard comes from another program; larger data is not read.
    static constexpr qsizetype maximumRtfBytes = 2'000'000;

    static QString busyMessage();
    static QString changedMessage();
    static QString noTextMessage();

private:
    OfficeClipboardBridge();

    struct Guarded {
        Board board;
        Platform::PasteboardContents saved;
        OwnedChangeCount owned;
    };
    Guarded begin();
    void finish(const Guarded& guarded);

    bool m_busy = false;
    Sleeper m_sleeper;
};

template <typename Operation>
auto OfficeClipboardBridge::withClipboard(Operation operation)
    -> QCoro::Task<typename std::invoke_result_t<Operation&, Board, OwnedChangeCount>::value_type>
{
    using T = typename std::invoke_result_t<Operation&, Board, OwnedChangeCount>::value_type;
    const Guarded guarded = begin();
    std::exception_ptr error;
    std::optional<AsyncDetail::Slot<T>> value;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await operation(guarded.board, guarded.owned);
            value.emplace();
        } else {
            value.emplace(co_await operation(guarded.board, guarded.owned));
        }
    } catch (...) {
        error = std::current_exception();
    }
    finish(guarded);
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*value);
}
