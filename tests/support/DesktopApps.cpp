/*
 * Puts a test in charge of a live Linux desktop session. Installing the platform services comes
 * first, because the clipboard and window steps use the workspace and pasteboard objects it
 * creates. A test then finds and activates a program's window, and polls until accessibility
 * reports the expected input there.
 */
#include "support/DesktopApps.h"

#include "Capture/Selection/WriteBackSession.h"
#include "Platform/Linux/LinuxAccessibility.h"
#include "Platform/Linux/LinuxInputMonitor.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/Linux/LinuxSyntheticKeys.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "support/DesktopWindows.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

using namespace Platform;

namespace TestSupport {

DesktopApps::DesktopApps() = default;
DesktopApps::~DesktopApps() = default;

bool DesktopApps::install()
{
    workspace = std::make_shared<LinuxWorkspace>();
    board = std::make_shared<LinuxPasteboard>();
    Services::install<Workspace>(workspace);
    Services::install<Pasteboard>(board);
    Services::install<SyntheticKeys>(std::make_shared<LinuxSyntheticKeys>());
    Services::install<Accessibility>(std::make_shared<LinuxAccessibility>());
    Services::install<PrivacyAccess>(std::make_shared<LinuxPrivacyAccess>());
    Services::install<Screens>(std::make_shared<LinuxScreens>());
    Services::install<InputMonitor>(std::make_shared<LinuxInputMonitor>());
    // Must come after the Accessibility service is installed, since it is looked up here.
    Services::require<Accessibility>().followFocus();
    return Services::require<PrivacyAccess>().isAccessibilityTrusted(false);
}

bool DesktopApps::holdUsersClipboard(const QByteArray& html)
{
    // Read before the new owner starts, so that its takeover shows as a higher count.
    const qint64 before = board->changeCount();
    programs.holdClipboardAsHtml(html);
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // The type alone is not enough: HTML left on the clipboard by an earlier owner would match
        // at once.
        if (board->changeCount() > before && board->types().contains(QStringLiteral("text/html")))
            return true;
        QTest::qWait(50);
    }
    return false;
}

std::optional<RunningApplication> DesktopApps::bringForward(QProcess* process, QString* windowId)
{
    const QString window = windowOfProcess(process->processId());
    if (window.isEmpty() || !activateWindow(window))
        return std::nullopt;
    // Written only after activation succeeds; on failure the caller's string stays unchanged.
    if (windowId)
        *windowId = window;
    return workspace->frontmostApplication();
}

std::shared_ptr<WriteBackSession> DesktopApps::focusedInputShowing(const RunningApplication& app, const QString& value)
{
    std::shared_ptr<WriteBackSession> session;
    for (int attempt = 0; attempt < 100; ++attempt) {
        session = WriteBackSession::create(app);
        if (session && session->originalValue() == value)
            return session;
        QTest::qWait(100);
    }
    // After 100 tries, 100 ms apart, this may be null or show another value, so callers must check
    // it.
    return session;
}

} // namespace TestSupport
