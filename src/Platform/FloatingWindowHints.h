#pragma once

class QWindow;

namespace Platform {

// Asks the window manager to show a floating panel on every virtual desktop and to keep it off
// the task bar and the pager (_NET_WM_DESKTOP "all", _NET_WM_STATE sticky, skip taskbar, skip
// pager). Window managers drop these when a window is hidden, so a panel calls this before every
// show; on a shown window the request goes to the window manager instead. Does nothing off X11.
void keepOnEveryDesktop(QWindow* window);

} // namespace Platform
