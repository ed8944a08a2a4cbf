#pragma once

#include "Platform/KeyCodeTable.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QKeyCombination>
#include <QSet>
#include <QString>
#include <QStringView>
#include <Qt>

#include <optional>

// One keyboard shortcut: a virtual key code in the stored numbering (0 is A, 36 Return, 49 Space)
// and a modifier mask (command 0x100, shift 0x200, option 0x800, control 0x1000). Shortcuts keep
// this numbering in the preferences and in imported files; the X11 layer translates at its edge.
struct HotkeySpec {
    quint32 keyCode = 0;
    quint32 carbonModifiers = 0;

    static constexpr quint32 commandMask = Platform::KeyCodeTable::commandMask;
    static constexpr quint32 shiftMask = Platform::KeyCodeTable::shiftMask;
    static constexpr quint32 optionMask = Platform::KeyCodeTable::optionMask;
    static constexpr quint32 controlMask = Platform::KeyCodeTable::controlMask;

    // The modifier mask of a key event's modifiers. On this desktop Command is Ctrl, Option is
    // Alt, Control is Super (Meta) and Shift is Shift; keypad and group-switch flags are ignored.
    static quint32 carbonModifiersFromFlags(Qt::KeyboardModifiers flags);
    // The spec of a key press, or none when none of the four modifiers is held.
    static std::optional<HotkeySpec> fromKeyEvent(quint16 keyCode, Qt::KeyboardModifiers flags);

    // The stored text form "keyCode|mask", e.g. "17|768".
    QString encode() const;
    // Strict: exactly two decimal unsigned 32-bit numbers between "|" separators (empty pieces
    // are skipped); signs, blanks, letters and values past 4294967295 give none.
    static std::optional<HotkeySpec> decode(QStringView text);

    // Modifier glyphs in the fixed order ⌃⌥⇧⌘, then the key's name. A compact, fixed form for
    // what stores or compares shortcuts as text; people read nativeText().
    QString displayString() const;
    static QString keyName(quint32 keyCode);

    // The shortcut as this desktop writes it and as the user presses it: the keys' own names
    // joined by "+" ("Ctrl+Shift+V", "Alt+T", "Ctrl+Num+5"), in the form menus and the
    // recorder show.
    QString nativeText() const;
    // The modifiers of the mask as key-event flags (Command is Ctrl, Option Alt, Control Meta).
    static Qt::KeyboardModifiers keyboardModifiers(quint32 carbonModifiers);
    // The key a virtual key code stands for as the US layout places it, with the keypad flag for
    // keypad keys; none for codes without such a key.
    static std::optional<QKeyCombination> qtKey(quint32 keyCode);

    // Return or keypad Enter with exactly command or exactly control: what mail services use to
    // send, so a global hotkey there would swallow the send.
    bool isMailSendShortcut() const;

    // The command-key equivalents of the main menu, which the workbench keeps for itself.
    static const QSet<HotkeySpec>& workbenchReservedKeys();

    QJsonObject toJson() const;
    // Both keys required, each a whole number from 0 to 4294967295.
    static std::optional<HotkeySpec> fromJson(const QJsonValue& value);

    bool operator==(const HotkeySpec&) const = default;
};

size_t qHash(const HotkeySpec& spec, size_t seed = 0) noexcept;
