#include "UI/InputComposerController.h"

#include "Capture/NativeTextMenu.h"
#include "Platform/Services.h"

#include <chrono>

using Platform::AXElement;

namespace {

// Presses the application's menu item for the action, or posts its Ctrl key when the application
// has no such item; either only while the input still has the focus, so that nothing lands in a
// window the user has switched to. Whether the input still had the focus.
bool pressOrPost(const WriteBackSession& session, NativeTextMenu::Action action, quint32 keyCode)
{
    const std::optional<AXElement> item = NativeTextMenu::item(action, session.app());
    if (!session.isFocused())
        return false;
    if (item) {
        if (auto* ax = Platform::Services::get<Platform::Accessibility>())
            ax->performAction(*item, QStringLiteral("AXPress"));
        return true;
    }
    return OfficeClipboardBridge::shared().key(keyCode, OfficeClipboardBridge::commandFlag, session.app());
}

struct SelectionRestorer {
    std::shared_ptr<WriteBackSession> session;
    ~SelectionRestorer()
    {
        if (!session->selection() || !session->isFocused())
            return;
        if (auto* ax = Platform::Services::get<Platform::Accessibility>())
            ax->setAttribute(session->element(), QStringLiteral("AXSelectedTextRange"), *session->selection());
    }
};

} // namespace

InputComposerController::InputComposerController()
    : m_sleeper(sleepFor)
{
}

InputComposerController& InputComposerController::shared()
{
    static InputComposerController controller;
    return controller;
}

QCoro::Task<std::optional<QString>> InputComposerController::readInputViaClipboard(std::shared_ptr<WriteBackSession> session,
                                                                                   RequestContext context)
{
    if (!session)
        co_return std::nullopt;
    std::optional<QString> text;
    try {
        text = co_await guardedRead(session, m_sleeper, context.token);
    } catch (...) {
        // The caller decides what to tell the user; a failed read is no text.
        text.reset();
    }
    co_return text;
}

QCoro::Task<std::optional<QString>> InputComposerController::guardedRead(const std::shared_ptr<WriteBackSession>& session,
                                                                          const Sleeper& sleeper, const CancelToken& token)
{
    // Built outside a coroutine frame: the guard keeps the operation alive while it runs.
    return OfficeClipboardBridge::shared().withClipboard(
        [session, sleeper, token](OfficeClipboardBridge::Board board, OfficeClipboardBridge::OwnedChangeCount owned) {
            return readThroughClipboard(session, std::move(board), std::move(owned), sleeper, token);
        });
}

QCoro::Task<std::optional<QString>> InputComposerController::readThroughClipboard(
    std::shared_ptr<WriteBackSession> session, OfficeClipboardBridge::Board board,
    OfficeClipboardBridge::OwnedChangeCount owned, Sleeper sleeper, CancelToken token)
{
    if (!session->isFocused())
        co_return std::nullopt;
    // From here on, the user's selection goes back however the read ends.
    const SelectionRestorer restorer{session};
    std::optional<QString> text
        = co_await selectAndCopy(session, std::move(board), std::move(owned), std::move(sleeper), std::move(token));
    co_return text;
}

QCoro::Task<std::optional<QString>> InputComposerController::selectAndCopy(std::shared_ptr<WriteBackSession> session,
                                                                            OfficeClipboardBridge::Board board,
                                                                            OfficeClipboardBridge::OwnedChangeCount owned,
                                                                            Sleeper sleeper, CancelToken token)
{
    board->clearContents();
    const qint64 baseline = board->changeCount();
    *owned = baseline;
    if (!pressOrPost(*session, NativeTextMenu::Action::selectAll, selectAllKeyCode))
        co_return std::nullopt;
    co_await sleeper(std::chrono::milliseconds(selectAllWaitMs), token);
    if (!session->isFocused() || !pressOrPost(*session, NativeTextMenu::Action::copy, copyKeyCode))
        co_return std::nullopt;
    for (int poll = 0; poll < copyPolls; ++poll) {
        co_await sleeper(std::chrono::milliseconds(copyPollIntervalMs), token);
        // A copy that arrives after the user moved on stays on the clipboard: the owned count
        // still holds the baseline, so the guard leaves it.
        if (!session->isFocused())
            co_return std::nullopt;
        const qint64 count = board->changeCount();
        if (count == baseline)
            continue;
        *owned = count;
        co_return board->string();
    }
    co_return std::nullopt;
}
