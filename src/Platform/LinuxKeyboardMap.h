#pragma once

#include <QHash>
#include <QSet>

struct xcb_connection_t;

namespace Platform {

// The X server's modifier map in the terms of the stored modifier mask: Ctrl is Command, Alt is
// Option, Super is Control, Shift is Shift, and the Lock modifier is Caps Lock.
struct LinuxKeyboardMap {
    // The mask flag of each modifier key (0 for modifier keys outside the mask, Num Lock for one).
    QHash<quint32, quint32> flagOfKey;
    // The key to press for each mask flag (the left one where there are two).
    QHash<quint32, quint32> keyOfFlag;

    bool isModifierKey(quint32 xKeyCode) const { return flagOfKey.contains(xKeyCode); }

    static LinuxKeyboardMap read(xcb_connection_t* connection);
};

} // namespace Platform
