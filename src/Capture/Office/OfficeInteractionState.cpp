#include "Capture/Office/OfficeInteractionState.h"

#include "Platform/InputMonitor.h"
#include "Platform/Services.h"

OfficeInteractionState& OfficeInteractionState::shared()
{
    static auto* state = new OfficeInteractionState;
    return *state;
}

void OfficeInteractionState::install()
{
    // A monitor that was replaced (and destroyed) since is as good as none.
    if (m_monitor)
        return;
    const std::shared_ptr<Platform::InputMonitor> monitor = Platform::Services::shared<Platform::InputMonitor>();
    if (!monitor || !monitor->start())
        return;
    m_monitor = monitor.get();
    connect(monitor.get(), &Platform::InputMonitor::inputObserved, this, [this](const Platform::InputEvent& event) {
        // A release ends the press that was counted already, and a drag continues it.
        if (event.isOwn || event.kind == Platform::InputEvent::Kind::keyUp
            || event.kind == Platform::InputEvent::Kind::leftMouseUp
            || event.kind == Platform::InputEvent::Kind::leftMouseDragged)
            return;
        // The monitor reports on the main thread, between the turns of whatever waits there, so a
        // wait in progress sees the count when it wakes. Unsigned arithmetic wraps at the top.
        ++m_revision;
    });
}
#include "moc_OfficeInteractionState.cpp"
