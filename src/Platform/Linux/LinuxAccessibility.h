#pragma once

#include "Platform/Accessibility.h"

#include <memory>

namespace Platform {

class LinuxAccessibilityBus;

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

    std::optional<AccessibleElement> applicationElement(qint64 processIdentifier) override;
    AXValue attribute(const AccessibleElement& element, const QString& name) override;
    bool performAction(const AccessibleElement& element, const QString& action) override;

    // Tree walk. Calls may come from a worker thread: they run on the main thread, the only one
    // that uses libatspi, while the worker waits.
    void setMessagingTimeout(const AccessibleElement& application, double seconds) override;
    bool takeTimedOut() override;
    // Reads over a bus connection of its own (LinuxAccessibilityBus).
    std::shared_ptr<Accessibility> walkReader() override;

    // ---- Text of the focused input (LinuxAccessibilityText.cpp) ----
    // AT-SPI has no "focused element of an application": focus events are followed and the last
    // focused element of each application is remembered. While the application is active, that
    // element must still be focused, else its active window is searched; while another is
    // active, it is answered as long as it still shows. Text offsets, code points in AT-SPI,
    // are converted to UTF-16 code units against the element's text.
    bool setAttribute(const AccessibleElement& element, const QString& name, const AXValue& value) override;
    bool isAttributeSettable(const AccessibleElement& element, const QString& name) override;
    // The range's extents in screen coordinates (the X root's), moved to the primary screen's corner.
    std::optional<QRectF> boundsForRange(const AccessibleElement& element, const AccessibleTextRange& range) override;
    void followFocus() override;

private:
    // The text attributes of an element, none for a name that is not one of them.
    std::optional<AXValue> textAttribute(const AccessibleElement& element, const QString& name);
    struct FocusMemory;
    std::shared_ptr<FocusMemory> m_focus; // AT-SPI thread
    // ---- end of text of the focused input ----

private:
    bool ready();
    std::shared_ptr<LinuxAccessibilityBus> m_walkReader;
    bool m_tried = false;
    bool m_ready = false;
};

} // namespace Platform
