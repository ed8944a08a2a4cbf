#pragma once

#include "Capture/OfficeClipboardBridge.h"
#include "Capture/WriteBackSession.h"
#include "Util/Async.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

// The process-wide input composer and in-place translator. For now: reading the focused input
// through the application's own Select All and Copy, for inputs whose value cannot be read
// through accessibility. Main thread only.
class InputComposerController : public QObject {
    Q_OBJECT

public:
    static InputComposerController& shared();

    // Selects everything in the session's input, copies it and gives the copied text, untrimmed;
    // no text on any problem (it never throws, a busy clipboard guard or a cancelled wait
    // included). Uses the Select All and Copy menu items, or Ctrl+A and Ctrl+C aimed at the
    // application when it has none, and only while the input still has the focus. Once anything
    // has been done, the user's selection range is put back on every way out; the clipboard
    // guard puts the user's clipboard back.
    QCoro::Task<std::optional<QString>> readInputViaClipboard(std::shared_ptr<WriteBackSession> session,
                                                              RequestContext context);

    // How the read waits (sleepFor; tests step it).
    void setSleeper(Sleeper sleeper) { m_sleeper = std::move(sleeper); }

    static constexpr int selectAllWaitMs = 55;
    static constexpr int copyPolls = 8;
    static constexpr int copyPollIntervalMs = 40;
    static constexpr quint32 selectAllKeyCode = 0; // A
    static constexpr quint32 copyKeyCode = 8;      // C

private:
    InputComposerController();

    static QCoro::Task<std::optional<QString>> guardedRead(const std::shared_ptr<WriteBackSession>& session,
                                                           const Sleeper& sleeper, const CancelToken& token);
    static QCoro::Task<std::optional<QString>> readThroughClipboard(std::shared_ptr<WriteBackSession> session,
                                                                    OfficeClipboardBridge::Board board,
                                                                    OfficeClipboardBridge::OwnedChangeCount owned,
                                                                    Sleeper sleeper, CancelToken token);
    static QCoro::Task<std::optional<QString>> selectAndCopy(std::shared_ptr<WriteBackSession> session,
                                                             OfficeClipboardBridge::Board board,
                                                             OfficeClipboardBridge::OwnedChangeCount owned,
                                                             Sleeper sleeper, CancelToken token);

    Sleeper m_sleeper;
};
