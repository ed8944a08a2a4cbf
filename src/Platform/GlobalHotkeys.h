#pragma once

#include <QtGlobal>

#include <QString>

#include <functional>

namespace Platform {

// System-wide keyboard shortcuts that reach the application whichever window has the focus.
// A shortcut is given as a stored virtual key code and modifier mask (see HotkeySpec) and is
// registered under a caller-chosen identifier, which comes back with every press.
//
// Registration and unregistration happen on the main thread. The press handler may be called on
// whichever thread the platform delivers on; it must hand the work over and return at once.
class GlobalHotkeys {
public:
    // What a registration carries and a press reports: the caller's four-character signature and
    // its own number for the shortcut.
    struct HotKeyID {
        quint32 signature = 0;
        quint32 id = 0;

        bool operator==(const HotKeyID&) const = default;
    };

    // Identifies one registered shortcut for unregistering it; 0 is no registration.
    using Reference = quint64;

    // Status numbers besides the platform's own error codes (positive on X11: 10 is "access
    // denied", a combination another client holds).
    static constexpr int noError = 0;
    static constexpr int keyNotOnKeyboard = -1; // the key code names no key of this keyboard
    static constexpr int noHotkeyService = -2;  // no display server that offers global grabs

    struct Registration {
        int status = noError;
        Reference reference = 0;
    };

    // What a failed registration's status means, in the terms of the key grab it stands for
    // ("BadAccess (X error 10): another program holds this key"), for the journal.
    static QString describeStatus(int status);

    using PressHandler = std::function<void(HotKeyID)>;

    virtual ~GlobalHotkeys() = default;

    // Activates the shortcut. The registration is active only when the status is noError and a
    // reference came back; otherwise nothing stays registered.
    virtual Registration registerHotKey(quint32 keyCode, quint32 carbonModifiers, HotKeyID id) = 0;
    // Ends one registration; unknown references are ignored.
    virtual void unregisterHotKey(Reference reference) = 0;
    // The one handler of presses (empty to remove it). Each press of a registered shortcut calls
    // it once; a key held down does not repeat.
    virtual void setPressHandler(PressHandler handler) = 0;
};

} // namespace Platform
