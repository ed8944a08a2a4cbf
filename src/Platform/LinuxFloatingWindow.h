#pragma once

class QWindow;

namespace Platform::LinuxFloatingWindow {

// Marks a floating panel's window to show on every desktop and to stay out of the task bar and
// the pager (EWMH sticky state, desktop 0xFFFFFFFF). Call it before each show: a window manager
// drops the states of a window when it is withdrawn. Does nothing off X11.
void joinAllDesktops(QWindow* window);

} // namespace Platform::LinuxFloatingWindow
