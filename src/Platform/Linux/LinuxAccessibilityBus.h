#pragma once

#include "Platform/Accessibility.h"

#include <QHash>
#include <QMutex>
#include <QPointF>

#include <atomic>

class QDBusMessage;

namespace Platform {

// Reading a window's text over the AT-SPI bus through Qt's D-Bus, for walks on a worker thread.
// libatspi serves its connections on the main thread's loop, so each of its calls made for a
// worker runs on the main thread and holds it for the whole round trip to the application; a
// walk of a web page is thousands of them. This reader speaks the same protocol on a connection
// of its own and never needs the main thread. It answers the walk's attributes as
// LinuxAccessibility does, text runs included: "AXWindows", "AXRole", "AXSubrole", "AXShowing",
// "AXValue", "AXTitle", "AXDescription", "AXFrame" and "AXChildren", and isAttributeSettable of
// "AXValue"; anything else reads as absent. Any one thread at a time.
class LinuxAccessibilityBus final : public Accessibility {
public:
    std::optional<AccessibleElement> applicationElement(qint64 processIdentifier) override;
    AXValue attribute(const AccessibleElement& element, const QString& name) override;
    bool performAction(const AccessibleElement&, const QString&) override { return false; }
    bool isAttributeSettable(const AccessibleElement& element, const QString& name) override;
    void setMessagingTimeout(const AccessibleElement& application, double seconds) override;
    bool takeTimedOut() override;

    // Where the primary screen's top-left corner is in the root window's space, which AT-SPI
    // answers in; the main thread sets it, as only it may ask the screens.
    void setScreenOrigin(QPointF origin);

    struct Node;

private:
    QDBusMessage call(const AccessibleElement& element, const QString& interface, const QString& method,
                      const QVariantList& arguments = {});
    QVariant property(const AccessibleElement& element, const QString& interface, const QString& name);
    std::optional<int> role(const AccessibleElement& element);
    bool hasInterface(const AccessibleElement& element, const QString& interface);
    bool hasState(const AccessibleElement& element, int state);
    std::optional<QString> ownText(const AccessibleElement& element);
    QList<AccessibleElement> children(const AccessibleElement& element);
    QString inlineText(const AccessibleElement& element, int depth);
    QString expandedText(const AccessibleElement& element, int depth);
    std::optional<QList<AccessibleElement>> runsAndBlocks(const AccessibleElement& element);
    QHash<int, AccessibleElement> embeddedObjects(const AccessibleElement& element);
    std::optional<QRectF> rectangle(const QDBusMessage& reply) const;

    mutable QMutex m_mutex;
    QPointF m_origin;
    QHash<QString, int> m_timeouts; // by bus name, in ms
    std::atomic<bool> m_timedOut{false};
};

} // namespace Platform
