#pragma once

#include "Platform/InputMonitor.h"

#include <memory>

namespace Platform {

// The global monitor on XInput2 raw events (XI 2.2): raw key presses and releases, raw button
// presses and left-button releases (with a click count from the presses' time and place), and
// raw motion while the left button pressed in another program's window is down (drags),
// selected on the root window of a connection of its own and read on the main thread.
// Raw events reach every client that selects them, whoever has the focus or a grab, and carry the
// device they came from: an event of the XTEST device that matches the oldest entry of the
// SyntheticKeyLedger is this program's own. Raw events carry no modifiers and no repeats, so the
// monitor tracks the keys that are down with the server's modifier map; a press of a key already
// down is a repeat. Presses of modifier keys only change the modifiers. An event whose window
// (the keyboard focus for keys, the window under the pointer for buttons) belongs to this process
// is left to Qt's own event handling.
class LinuxInputMonitor final : public InputMonitor {
    Q_OBJECT

public:
    explicit LinuxInputMonitor(QObject* parent = nullptr);
    ~LinuxInputMonitor() override;

    bool start() override;
    bool isListening() const override;
    quint32 heldModifierFlags() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Platform
