#pragma once

#include "Platform/RunningApplication.h"

#include <QList>

namespace Platform {

// Key presses this program posts into another application, as if typed. A key goes wherever the
// keyboard focus is, so every press is aimed: it is posted only while the focus is in a window of
// the application the caller means, and otherwise not at all. The global input monitor reports
// the posted events with `isOwn` set. Main thread only.
class SyntheticKeys {
public:
    enum class Result {
        posted,
        // The keyboard focus is not in a window of the target application; nothing was posted.
        notFocused,
        // The desktop cannot take synthetic input (no X server, no XTEST).
        unavailable,
    };

    virtual ~SyntheticKeys() = default;

    // Presses and releases the key with the stored virtual key code, the modifiers of the mask
    // (command 0x100, shift 0x200, option 0x800, control 0x1000) held around it, and returns once
    // the desktop has taken the events. X11 cannot set an event's modifiers: keys the user still
    // holds add theirs, so callers wait for the user's hands to be off the keys they care about.
    virtual Result press(quint32 virtualKeyCode, quint32 modifierFlags, const RunningApplication& target) = 0;
    // The same keystroke without a ledger entry: the monitors take it for the user's own. For a
    // keystroke that stands for the user's (pasting back a record the user picked), which this
    // program's own shortcuts must see like any typed key.
    virtual Result pressUnmarked(quint32 virtualKeyCode, quint32 modifierFlags, const RunningApplication& target) = 0;
    // Whether the keyboard focus is in a window of the application now.
    virtual bool hasKeyboardFocus(const RunningApplication& target) = 0;
};

// A record of the key events this program injected, so the monitor can tell them from the
// user's: X11 cannot mark an event. An event of the synthetic device is ours when it matches the
// oldest entry of the last second; that entry is used up.
class SyntheticKeyLedger {
public:
    static SyntheticKeyLedger& shared();

    // Before injecting: X key code, press or release, the time in milliseconds of a steady clock.
    void record(quint32 xKeyCode, bool press, qint64 nowMs);
    // For an event of the synthetic device: whether it is ours (and used up).
    bool consume(quint32 xKeyCode, bool press, qint64 nowMs);
    bool isEmpty() const { return m_entries.isEmpty(); }

    static qint64 now();

private:
    struct Entry {
        quint32 keyCode;
        bool press;
        qint64 at;
    };
    void expire(qint64 nowMs);

    QList<Entry> m_entries;
};

} // namespace Platform
