#pragma once

#include <Qt>

class QKeyEvent;

// Modifier tests for keyboard shortcuts that must be pressed exactly: Qt does not count Caps
// Lock as a modifier, but a chord pressed with it is not the plain chord.
namespace KeyModifiers {

// Whether Caps Lock was on for the press: X11's Lock bit in the event's native state.
bool capsLockOn(const QKeyEvent& event);
// Whether exactly `modifiers` were held among Shift, Ctrl, Alt, Super and the keypad flag, with
// Caps Lock off.
bool heldExactly(const QKeyEvent& event, Qt::KeyboardModifiers modifiers);

} // namespace KeyModifiers
