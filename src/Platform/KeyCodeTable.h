#pragma once

#include <QChar>
#include <QtGlobal>

#include <optional>

namespace Platform {

// Shortcuts are stored as the virtual key codes of the original keyboard layout (0 is A, 36
// Return, 49 Space: physical key positions) and a modifier mask. X11 and Wayland name the same
// physical keys by their evdev code plus 8 ("X key codes"). This one table maps between the two,
// so the stored value, the recorder and the global grab agree on the key whatever the layout.
namespace KeyCodeTable {

// The bits of the stored modifier mask.
inline constexpr quint32 commandMask = 0x100;
inline constexpr quint32 shiftMask = 0x200;
inline constexpr quint32 optionMask = 0x800;
inline constexpr quint32 controlMask = 0x1000;

// The X key code of a stored virtual key code; none for codes without a key on a PC keyboard.
std::optional<quint32> xKeyCode(quint32 virtualKeyCode);
// The stored virtual key code of an X key code; none for keys the table does not know
// (modifier keys among them).
std::optional<quint32> virtualKeyCode(quint32 xKeyCode);
// The virtual key code of a Qt key as the US layout places it, for key events that carry no
// native key code (synthesised events, platforms without one).
std::optional<quint32> virtualKeyCodeFromQtKey(int qtKey);
// The virtual key code of a key event: the physical key when the platform names it (X11,
// Wayland), so a recorded shortcut means the same key the global grab uses whatever the layout;
// otherwise the Qt key as the US layout places it.
std::optional<quint32> virtualKeyCodeOfKeyEvent(quint32 nativeScanCode, int qtKey);

// Which modifier keys a stored modifier mask asks for at the X11 boundary: Command is Ctrl,
// Option is Alt, Control is Super and Shift is Shift. Other bits of the mask are ignored.
struct ModifierKeys {
    bool ctrl = false;
    bool alt = false;
    bool super = false;
    bool shift = false;

    bool operator==(const ModifierKeys&) const = default;
};
ModifierKeys modifierKeys(quint32 carbonModifiers);

// The character a character key types on the US layout ("A", "1", ";", "`"); none for Return,
// Space, the arrows, the function keys and codes without a key.
std::optional<QChar> usCharacter(quint32 virtualKeyCode);

} // namespace KeyCodeTable
} // namespace Platform
