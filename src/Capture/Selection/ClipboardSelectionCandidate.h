#pragma once

#include "Capture/Selection/OfficeClipboardBridge.h"
#include "Capture/Selection/SelectionSnapshot.h"
#include "Platform/Accessibility.h"
#include "Platform/RunningApplication.h"
#include "Util/Async/Async.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// A selection read later, through the application's own Copy menu item, for an application that
// does not show its selected text to accessibility (WeChat). Made when the selection gesture
// ends, with the window in front and the input revision of that moment; read only when the user
// picks an action, and only while the same window is in front and nothing was clicked or typed
// elsewhere since. The result is read-only. Main thread only.
class ClipboardSelectionCandidate : public std::enable_shared_from_this<ClipboardSelectionCandidate> {
public:
    ClipboardSelectionCandidate(Platform::RunningApplication app, Platform::AccessibleElement window, QString title,
                                quint64 revision);

    const Platform::RunningApplication& app() const { return m_app; }
    const Platform::AccessibleElement& window() const { return m_window; }
    const QString& title() const { return m_title; }
    quint64 revision() const { return m_revision; }

    // The application's focused window through accessibility, or none.
    static std::optional<Platform::AccessibleElement> focusedWindow(const Platform::RunningApplication& app);

    // Whether selections of the application with that bundle identifier are read this way.
    static bool supports(const QString& bundleIdentifier);

    // A snapshot with no text yet that carries a new candidate, or none: for another
    // application, without accessibility trust, when the application is not in front, has no
    // focused window or no enabled Copy item, or has a password field focused. Reads no text and
    // never touches the clipboard.
    static std::optional<SelectionSnapshot> candidate(const Platform::RunningApplication& app);

    // Presses the application's Copy item inside the clipboard guard and returns the snapshot of
    // the text it copied (the user's clipboard is put back). Throws
    // CaptureError::providerUnavailable with the user-facing reason, or CancellationError.
    QCoro::Task<SelectionSnapshot> capture(RequestContext context = {});

    // Clears the clipboard, runs `copy` and polls for the copied text every 50 ms, running
    // `validate` before each look; `owned` follows the copy so the guard puts the user's
    // clipboard back. The waits run to their end whatever the context says: cancellation is
    // looked at once the copy has arrived. Errors of `validate` and `copy` pass unchanged.
    static QCoro::Task<QString> readSelection(OfficeClipboardBridge::Board board,
                                              OfficeClipboardBridge::OwnedChangeCount owned,
                                              std::function<void()> validate, std::function<void()> copy,
                                              RequestContext context);

    // How the polls wait (sleepFor; tests make it quick). Process-wide.
    static void setSleeper(Sleeper sleeper);

    static constexpr int pollIntervalMs = 50;
    static constexpr int maximumPolls = 24;
    static constexpr int maximumCharacters = 12000;

    static QString changedMessage();
    static QString noCopyItemMessage();
    static QString notReadMessage();
    static QString tooLongMessage();
    static QString notTextMessage();
    // What a copy marked by a password manager (or as transient or generated) gets instead of a read.
    static QString concealedMessage();
    static QString readDescription();
    static QString readOnlyNote();

private:
    // Throws the changed-window message unless the candidate still holds.
    void validate() const;
    void pressCopy() const;

    Platform::RunningApplication m_app;
    Platform::AccessibleElement m_window;
    QString m_title;
    quint64 m_revision;
};
