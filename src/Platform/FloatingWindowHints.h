#pragma once

class QWindow;

namespace Platform {

// Asks the window manager to show a floating panel on every virtual desktop and to keep it off
// the task bar and the pager (_NET_WM_DESKTOP "all", _NET_WM_STATE sticky, skip taskbar, skip
// pager). Window managers drop these when a window is hidden, so a panel calls this before every
// show; on a shown window the request goes to the window manager instead. Does nothing off X11.
void keepOnEveryDesktop(QWindow* window);

// Puts an ordinary window on the virtual desktop the user is on now (_NET_CURRENT_DESKTOP), so
// that showing it never switches desktops. Does nothing off X11 or without a pager's desktops.
void moveToCurrentDesktop(QWindow* window);

// Gives the keyboard to a shown panel the user has just asked for (a global hotkey, a click in
// the tray). The window manager judges an application's own activation by the last input the
// application received, and a global hotkey is no input to the application's windows: after a
// click in another application, the panel would stay without the keyboard. So the request comes
// as a pager's, which the window manager honours. Does nothing off X11 or for a hidden window.
void activateOnUserRequest(QWindow* window);

} // namespace Platform
