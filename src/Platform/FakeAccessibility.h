#pragma once

#include "Platform/Accessibility.h"

#include <QHash>

#include <functional>

namespace Platform {

// An accessibility tree in memory that the test builds: elements with attribute values, and the
// application element of each process.
class FakeAccessibility final : public Accessibility {
public:
    std::optional<AXElement> applicationElement(qint64 processIdentifier) override;
    AXValue attribute(const AXElement& element, const QString& name) override;
    bool performAction(const AXElement& element, const QString& action) override;

    // Control interface.
    // A new element with these attributes.
    AXElement add(const QHash<QString, AXValue>& attributes = {});
    void set(const AXElement& element, const QString& name, const AXValue& value);
    void setApplication(qint64 processIdentifier, const AXElement& element);
    // What an action does; without one, every action on an existing element succeeds.
    std::function<bool(const AXElement& element, const QString& action)> onAction;
    QList<std::pair<AXElement, QString>> actions;
    // Every attribute read, for tests that bound the work done.
    int reads = 0;

private:
    QHash<QString, QHash<QString, AXValue>> m_elements;
    QHash<qint64, AXElement> m_applications;
};

} // namespace Platform
