#pragma once

#include <QRectF>
#include <Qt>

class QWidget;

// The windows that cover every screen while the user picks a part of it (the screenshot studio,
// the conversation screenshot): frameless, above everything, outside the window manager, and
// holding the keyboard and the pointer so that nothing reaches the applications below. Every
// way out calls release(). Main thread only.
namespace CoveringWindow {

// The window flags of such a window.
Qt::WindowFlags flags();
// Puts `window` over `frameYUp` (the union of the screens, y-up space of Platform::Screens),
// shows it in front and active, and grabs the keyboard and the pointer once it is mapped.
void present(QWidget* window, const QRectF& frameYUp);
// Lets the keyboard and the pointer go and hides the window; harmless when already done.
void release(QWidget* window);
// Whether a covering window is up: floating windows of ours then stay below it and off screen.
bool isCovering();
// The union of the screens' frames in the y-up space; the null rectangle without screens.
QRectF screensUnion();
// Keeps the capsule off the screen while the screens are covered (and brings it back).
void suspendCapsule(bool suspended);
// The same for the capsule and every other floating window of ours (pins, overlay labels,
// panels, toolbars), so that no grab pictures them: X11 cannot leave windows out of a grab.
void suspendOwnWindows(bool suspended);
// Whether `widget` is such a floating window: a tool window or one kept above the others.
bool isFloatingWindow(const QWidget* widget);
// The two halves of suspendOwnWindows for the windows other than the capsule.
void takeFloatingWindowsOff();
void bringFloatingWindowsBack();

} // namespace CoveringWindow
