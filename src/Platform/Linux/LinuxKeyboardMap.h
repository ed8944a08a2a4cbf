#pragma once

#include <QHash>
#include <QSet>

#include <optional>

struct xcb_connection_t;

namespace Platform {

// The X server's modifier map in the terms of the stored modifier mask: Ctrl is Command, Alt is
// Option, Super is Control, Shift is Shift, and the Lock modifier is Caps Lock.
struct LinuxKeyboardMap {
    // The mask flag of each modifier key (0 for modifier keys outside the mask, Num Lock for one).
    QHash<quint32, quint32> flagOfKey;
    // The key to press for each mask flag (the left one where there are two).
    QHash<quint32, quint32> keyOfFlag;

    // The keys that type each keysym without Shift in the keyboard group in use when the map was
    // read, lowest key code first.
    QHash<quint32, QList<quint32>> keysOfSymbol;

    bool isModifierKey(quint32 xKeyCode) const { return flagOfKey.contains(xKeyCode); }

    // The key to post for a stored virtual key code. Letters, digits and punctuation are meant by
    // what they type (Ctrl+A is select-all whatever the layout): the key that types the same
    // keysym as the code's key on a US layout, the physical key itself when it does; any other
    // key, and a character no key of the layout types, by its physical position.
    std::optional<quint32> keyToPost(quint32 virtualKeyCode) const;

    // The keysym a stored virtual key code types on a US layout without Shift, for the character
    // keys; none for the others.
    static std::optional<quint32> usKeysym(quint32 virtualKeyCode);

    // The modifier map, and the keysyms of the group the keyboard uses now.
    static LinuxKeyboardMap read(xcb_connection_t* connection);
};

} // namespace Platform
