#pragma once

#include "Capture/Selection/OfficeClipboardBridge.h"
#include "Capture/Selection/SelectionWritingSession.h"
#include "Capture/Selection/WriteBackPlan.h"
#include "Platform/Accessibility.h"
#include "Platform/RunningApplication.h"
#include "Util/Async/Async.h"

#include <memory>
#include <optional>

// The input that had the keyboard focus in another application when a feature began, and the one
// guarded write of a result into it. It writes only while the input still holds the captured
// value; it brings the focus and the selection back, pastes through the application's own Paste
// menu item inside the clipboard guard (the user's clipboard is put back), and counts the write as
// done only once the value read back is the one expected. Every refusal says whether anything
// reached the input, so that a replacement never turns into an append and a result is never
// pasted twice. Main thread only; shared by whoever holds it (std::shared_ptr).
class WriteBackSession final : public SelectionWritingSession, public std::enable_shared_from_this<WriteBackSession> {
public:
    using Mode = WriteBackMode;

    // Captures the focused input of the application (the one the user works in when none is
    // given). None without accessibility access, without an application or a focused element,
    // and for a password field. Editability is the caller's question (isEditableInput).
    static std::shared_ptr<WriteBackSession> create(std::optional<Platform::RunningApplication> app = std::nullopt);

    const Platform::RunningApplication& app() const { return m_app; }
    const Platform::AccessibleElement& element() const { return m_element; }
    const std::optional<QString>& originalValue() const { return m_originalValue; }
    const std::optional<QString>& selectedText() const { return m_selectedText; }
    const std::optional<Platform::AccessibleTextRange>& selection() const { return m_selection; }
    bool isWriting() const { return m_writing; }

    // Whether the captured element is still the keyboard focus of the front application.
    bool isFocused() const;
    // Whether the captured element is a text input.
    bool isEditableInput() const;
    // Why replacing the whole value is unsafe (an embedded object, or content that cannot be
    // verified); none when it is safe.
    std::optional<QString> wholeInputWriteIssue() const;

    QString insertionTitle() const override;
    bool hasAttemptedWrite() const override { return m_hasAttemptedWrite; }
    QCoro::Task<> write(QString text, Mode mode, RequestContext context) override;

    // How the write waits (sleepFor; tests make it quick). Process-wide.
    static void setSleeper(Sleeper sleeper);

    // Bounds of the waits and of the subtree walk.
    static constexpr int activationWaitMs = 180;
    static constexpr int selectionLooks = 12;
    static constexpr int selectionLookIntervalMs = 25;
    static constexpr int verifyLooks = 30;
    static constexpr int verifyLookIntervalMs = 50;
    static constexpr int subtreeLimit = 256;

    static QString alreadySentMessage();
    static QString applicationClosedMessage();
    static QString unverifiableMessage();
    static QString embeddedObjectMessage();
    static QString inputInactiveMessage();
    static QString contentChangedMessage();
    static QString selectionChangedMessage();
    static QString focusNotRestoredMessage();
    static QString unrestorableSelectionMessage();
    static QString prepareFailedMessage();
    static QString pasteNotFoundMessage();
    static QString pasteNotConfirmedMessage();
    static QString focusChangedMessage();
    static QString unconfirmedWriteMessage();

private:
    WriteBackSession() = default;
    struct WritingFlag;

    std::optional<Platform::AccessibleElement> focusedElement() const;
    std::optional<Platform::AccessibleTextRange> range() const;
    std::optional<QString> currentValue() const;
    std::optional<QString> currentSelectedText() const;
    bool isTerminated() const;
    void validateOriginal(Mode mode) const;
    bool selectionMatches(const WriteBackPlan& plan, const QString& original) const;
    bool isReady(const WriteBackPlan& plan, const QString& original) const;
    void verifyReady(const WriteBackPlan& plan, const QString& original) const;
    QCoro::Task<> waitForSelection(WriteBackPlan plan, QString original, Sleeper sleeper, CancelToken token);
    QCoro::Task<> focusAndSelect(WriteBackPlan plan, QString original, Mode mode, Sleeper sleeper, CancelToken token);
    QCoro::Task<> guardedPaste(const WriteBackPlan& plan, const QString& original, Mode mode, const Sleeper& sleeper,
                               const CancelToken& token);
    QCoro::Task<> paste(WriteBackPlan plan, QString original, Mode mode, OfficeClipboardBridge::Board board,
                        OfficeClipboardBridge::OwnedChangeCount owned, Sleeper sleeper, CancelToken token);

    Platform::RunningApplication m_app;
    Platform::AccessibleElement m_element;
    std::optional<QString> m_originalValue;
    std::optional<QString> m_selectedText;
    std::optional<Platform::AccessibleTextRange> m_selection;
    bool m_hasAttemptedWrite = false;
    bool m_writing = false;
};
