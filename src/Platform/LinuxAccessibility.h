#pragma once

#include "Platform/Accessibility.h"

namespace Platform {

// Accessibility on AT-SPI 2 through libatspi, whose D-Bus traffic runs on the GLib main context
// that Qt's event loop serves. Every call has a time-out of one second, so a hung application
// costs that, never D-Bus's 25 s. Roles map to the attributes' vocabulary through one table
// (rolesFor); a GTK menu, which is both the title in the menu bar and the menu under it, is two
// elements, its part 1 being the menu, so that depths count as the callers count them.
// "AXEnabled" is the SENSITIVE state, "AXIdentifier" the accessible id, the key equivalent the
// accelerator of the first action's key binding, "AXFocusedWindow" the application's window with
// the ACTIVE state and "AXTitle" an element's name. Only this program's own process is never
// asked: it could not answer while it waits.
class LinuxAccessibility final : public Accessibility {
public:
    LinuxAccessibility();
    ~LinuxAccessibility() override;

    std::optional<AXElement> applicationElement(qint64 processIdentifier) override;
    AXValue attribute(const AXElement& element, const QString& name) override;
    bool performAction(const AXElement& element, const QString& action) override;

private:
    bool ready();
    bool m_tried = false;
    bool m_ready = false;
};

} // namespace Platform
