#pragma once

#include "Platform/RunningApplication.h"

#include <QList>
#include <QObject>
#include <QRectF>

namespace Platform {

// The desktop's view of applications: which one is in front, which are running, which are
// installed, and the windows on screen. Main thread only.
class Workspace : public QObject {
    Q_OBJECT

public:
    // One window of the on-screen list. `layer` 0 holds ordinary document windows and dialogs;
    // panels, docks, menus and windows kept above others have a higher layer. `bounds` is the
    // window with its frame, in points, origin at the primary screen's top-left corner, y down.
    struct WindowInfo {
        qint64 processIdentifier = 0;
        int layer = 0;
        QString name;
        QRectF bounds = {};
        // The top-level client window (an X window id), and its own rectangle without the
        // window manager's frame, in the same space as `bounds`: the rectangle windowFrame gives.
        quint32 windowId = 0;
        QRectF frame = {};
        bool operator==(const WindowInfo&) const = default;
    };

    using QObject::QObject;

    // The application the user works in now, or none (also for a moment between two windows).
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // Every running application with a window, each instance once, in the order the desktop
    // lists them (on X11 the order of _NET_CLIENT_LIST); this process included.
    virtual QList<RunningApplication> allRunningApplications() = 0;
    // The running instances of the application with that bundle identifier.
    virtual QList<RunningApplication> runningApplications(const QString& bundleIdentifier) = 0;
    virtual bool isTerminated(const RunningApplication& application) = 0;
    // The on-screen windows, front to back, without desktop elements.
    virtual QList<WindowInfo> onScreenWindows() = 0;
    // The application's focused top-level window: the active window when it belongs to the
    // application's process, else the process's topmost ordinary window. None when the application
    // has ended, names no process, or shows no window.
    virtual std::optional<quint32> focusedWindow(const RunningApplication& application) = 0;
    // A top-level window's title; none when the window is gone.
    virtual std::optional<QString> windowTitle(quint32 window) = 0;
    // A top-level window's own rectangle (without the window manager's frame), in points, origin
    // at the primary screen's top-left corner, y down; none when the window is gone.
    virtual std::optional<QRectF> windowFrame(quint32 window) = 0;
    // Where the application with that bundle identifier is installed, or none.
    virtual std::optional<QString> applicationLocation(const QString& bundleIdentifier) = 0;
    // Starts the application at `location`, or brings a running one forward; false when it cannot.
    virtual bool openApplication(const QString& location) = 0;
    // Asks the desktop to bring the application's front window forward and give it the keyboard;
    // false when it has no window to ask for. The switch happens a moment later, if at all.
    virtual bool activate(const RunningApplication& application) = 0;

Q_SIGNALS:
    // An application came to the front. May repeat for the application already in front (another
    // of its windows, or a switch away and back that was seen only at its end).
    void applicationActivated(const Platform::RunningApplication& application);
};

} // namespace Platform
