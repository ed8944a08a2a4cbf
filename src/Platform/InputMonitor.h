#pragma once

#include <QMetaType>
#include <QObject>

#include <optional>

namespace Platform {

// One input event that the user (or a program) directed at another application.
struct InputEvent {
    enum class Kind {
        keyDown,
        keyUp,
        leftMouseDown,
        leftMouseUp,
        rightMouseDown,
        otherMouseDown,
        scrollWheel,
        // The pointer moved while the left button, pressed outside this program, is down.
        leftMouseDragged
    };

    Kind kind = Kind::keyDown;
    // Keys: the stored virtual key code (KeyCodeTable); none for keys the table does not know.
    std::optional<quint32> keyCode;
    // The modifier mask held with the event (command 0x100, shift 0x200, caps lock 0x400,
    // option 0x800, control 0x1000), Command being Ctrl on this desktop.
    quint32 modifierFlags = 0;
    // A key pressed again while it is still down: the keyboard's auto-repeat.
    bool isRepeat = false;
    // Mouse: the X button number (1 left, 2 middle, 3 right, 4 to 7 the wheel, 8 and up extra buttons).
    int button = 0;
    // Left button presses and releases: 1 for a single click, 2 for a double click, and so on
    // (the press and its release carry the same count); 0 for other events.
    int clickCount = 0;
    // The server's time of the event, in seconds.
    double timestamp = 0;
    // Posted by this program (SyntheticKeys); every monitor of the program ignores these.
    bool isOwn = false;

    bool isKey() const { return kind == Kind::keyDown || kind == Kind::keyUp; }
};

// The global event monitor: key and button input aimed at other applications, seen from outside
// them. Input aimed at this program's own windows is not reported here (Qt's event filters see
// it). A pinch has no global event on this desktop. Main thread only.
class InputMonitor : public QObject {
    Q_OBJECT

public:
    static constexpr quint32 commandFlag = 0x100;
    static constexpr quint32 shiftFlag = 0x200;
    static constexpr quint32 capsLockFlag = 0x400;
    static constexpr quint32 optionFlag = 0x800;
    static constexpr quint32 controlFlag = 0x1000;

    using QObject::QObject;

    // Starts listening, once; later calls return whether it listens. False when the desktop
    // refuses (no X server, no input extension): a later call tries again.
    virtual bool start() = 0;
    virtual bool isListening() const = 0;
    // The modifiers held now (command, shift, option, control; never caps lock), as the desktop
    // reports them at the call; 0 while the monitor does not listen.
    virtual quint32 heldModifierFlags() const = 0;

Q_SIGNALS:
    void inputObserved(const Platform::InputEvent& event);
};

} // namespace Platform

Q_DECLARE_METATYPE(Platform::InputEvent)
