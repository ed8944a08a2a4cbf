/*
 * Turns the test's send calls into inputObserved signals, emitted directly whether or not start()
 * has succeeded. The listening flag only affects what start(), isListening() and
 * heldModifierFlags() report.
 */
#pragma once

#include "Platform/InputMonitor.h"

namespace Platform {

// A monitor whose events the test sends.
class FakeInputMonitor final : public InputMonitor {
    Q_OBJECT

public:
    using InputMonitor::InputMonitor;

    bool start() override
    {
        ++starts;
        // Once listening, it stays so: a later start() returns true even if startSucceeds has
        // since been set to false.
        m_listening = m_listening || startSucceeds;
        return m_listening;
    }
    bool isListening() const override { return m_listening; }
    quint32 heldModifierFlags() const override { return m_listening ? heldModifiers : 0; }

    // Control interface: reports an event as the desktop would.
    void send(const InputEvent& event) { Q_EMIT inputObserved(event); }
    void sendKeyDown(quint32 keyCode, quint32 modifierFlags = 0, bool isOwn = false)
    {
        InputEvent event;
        event.keyCode = keyCode;
        event.modifierFlags = modifierFlags;
        event.isOwn = isOwn;
        send(event);
    }
    // Fields other than the kind keep the defaults of InputEvent.
    void sendMouse(InputEvent::Kind kind)
    {
        InputEvent event;
        event.kind = kind;
        send(event);
    }

    bool startSucceeds = true;
    quint32 heldModifiers = 0;
    int starts = 0;

private:
    bool m_listening = false;
};

} // namespace Platform
