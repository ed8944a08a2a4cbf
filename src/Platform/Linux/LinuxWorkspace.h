#pragma once

#include "Platform/Workspace.h"

#include <memory>

namespace Platform {

// The workspace of an X11 desktop with an EWMH window manager: the front application is the
// owner of _NET_ACTIVE_WINDOW, running applications are the owners of _NET_CLIENT_LIST windows,
// installed applications are the desktop files. Keeps its own X connection, so it works whatever
// platform plugin Qt uses; without an X display it reports no applications and no windows.
// Only this display's clients count: another desktop session of the user has its own display, and
// a client of another machine shown here has no process here (_NET_WM_PID is taken only when
// WM_CLIENT_MACHINE names this machine).
class LinuxWorkspace final : public Workspace {
    Q_OBJECT

public:
    explicit LinuxWorkspace(QObject* parent = nullptr);
    ~LinuxWorkspace() override;

    // Whether an X display was reached.
    bool isAvailable() const;

    std::optional<RunningApplication> frontmostApplication() override;
    QList<RunningApplication> allRunningApplications() override;
    QList<RunningApplication> runningApplications(const QString& bundleIdentifier) override;
    bool isTerminated(const RunningApplication& application) override;
    QList<WindowInfo> onScreenWindows() override;
    // The EWMH active window when its _NET_WM_PID is the application's, else the process's
    // topmost normal window in _NET_CLIENT_LIST_STACKING (the one it gets the keyboard back to
    // while one of our panels holds it).
    std::optional<quint32> focusedWindow(const RunningApplication& application) override;
    // _NET_WM_NAME, else WM_NAME.
    std::optional<QString> windowTitle(quint32 window) override;
    // The client window's rectangle in root coordinates, counted from the primary screen.
    std::optional<QRectF> windowFrame(quint32 window) override;
    std::optional<QString> applicationLocation(const QString& bundleIdentifier) override;
    bool openApplication(const QString& location) override;
    // A _NET_ACTIVE_WINDOW request for the application's top window, as a pager sends it (source
    // 2), which the window manager honours without its focus-stealing checks.
    bool activate(const RunningApplication& application) override;

    // The start time of a process (clock ticks since boot), 0 when it does not exist.
    static quint64 processStartTime(qint64 pid);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Platform
