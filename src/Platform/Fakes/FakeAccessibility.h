#pragma once

#include "Platform/Accessibility.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <tuple>

namespace Platform {

// An accessibility tree in memory that the test builds: elements with attribute values, and the
// application element of each process.
class FakeAccessibility final : public Accessibility {
public:
    std::optional<AccessibleElement> applicationElement(qint64 processIdentifier) override;
    AXValue attribute(const AccessibleElement& element, const QString& name) override;
    bool performAction(const AccessibleElement& element, const QString& action) override;

    // ---- Text of the focused input ----
    // Without onSet, a set attribute is stored on an existing element and succeeds.
    bool setAttribute(const AccessibleElement& element, const QString& name, const AXValue& value) override;
    bool isAttributeSettable(const AccessibleElement& element, const QString& name) override;
    std::optional<QRectF> boundsForRange(const AccessibleElement& element, const AccessibleTextRange& range) override;

    // Control interface.
    // What setting an attribute does; its answer is the result.
    std::function<bool(const AccessibleElement& element, const QString& name, const AXValue& value)> onSet;
    // Marks an attribute of the element as settable (or not).
    void setSettable(const AccessibleElement& element, const QString& name, bool settable = true);
    // What "AXBoundsForRange" answers for an element, whatever the range; the ranges asked, in order.
    void setBounds(const AccessibleElement& element, std::optional<QRectF> bounds);
    QList<AccessibleTextRange> boundsQueries;
    // Every attribute set, in order.
    QList<std::tuple<AccessibleElement, QString, AXValue>> sets;
    // ---- end of text of the focused input ----

    // Control interface.
    // A new element with these attributes.
    AccessibleElement add(const QHash<QString, AXValue>& attributes = {});
    void set(const AccessibleElement& element, const QString& name, const AXValue& value);
    void setApplication(qint64 processIdentifier, const AccessibleElement& element);
    // What an action does; without one, every action on an existing element succeeds.
    std::function<bool(const AccessibleElement& element, const QString& action)> onAction;
    QList<std::pair<AccessibleElement, QString>> actions;
    // Every attribute read, for tests that bound the work done.
    int reads = 0;

    // --- Tree walk.
    void setMessagingTimeout(const AccessibleElement& application, double seconds) override;
    // The time-out set on each application element, by its path.
    QHash<QString, double> messagingTimeouts;
    // Each attribute read as "<path> <name>", in order.
    QStringList readLog;
    bool takeTimedOut() override;
    // Reads for which this answers true time out: they give nothing and are reported once.
    std::function<bool(const AccessibleElement& element, const QString& name)> timesOut;

private:
    QHash<QString, QSet<QString>> m_settable;
    QHash<QString, QRectF> m_bounds;
    QHash<QString, QHash<QString, AXValue>> m_elements;
    QHash<qint64, AccessibleElement> m_applications;
    bool m_timedOut = false;
};

} // namespace Platform
