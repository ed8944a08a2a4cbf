/*
 * Keeps elements as attribute tables keyed by path, with settable names and bounds in separate
 * tables under the same key. Reads, actions and sets are logged as they arrive, and the optional
 * hooks decide their outcome in place of the default. A test builds the tree with add() and set(),
 * then names an element as a process's application.
 */
#include "Platform/Fakes/FakeAccessibility.h"

#include <utility>

namespace Platform {

std::optional<AccessibleElement> FakeAccessibility::applicationElement(qint64 processIdentifier)
{
    const auto it = m_applications.constFind(processIdentifier);
    if (it == m_applications.constEnd())
        return std::nullopt;
    return *it;
}

AXValue FakeAccessibility::attribute(const AccessibleElement& element, const QString& name)
{
    // Counted and logged first, so reads that time out or name an unknown element are included.
    ++reads;
    readLog.append(element.path + QLatin1Char(' ') + name);
    if (timesOut && timesOut(element, name)) {
        m_timedOut = true;
        return {};
    }
    const auto it = m_elements.constFind(element.path);
    if (it == m_elements.constEnd())
        return {};
    return it->value(name);
}

bool FakeAccessibility::takeTimedOut()
{
    // Reading clears the flag, so several timed-out reads in a row are reported as one.
    return std::exchange(m_timedOut, false);
}

bool FakeAccessibility::performAction(const AccessibleElement& element, const QString& action)
{
    // An action on an unknown element fails without being recorded or reaching the hook.
    if (!m_elements.contains(element.path))
        return false;
    actions.append({element, action});
    return onAction ? onAction(element, action) : true;
}

bool FakeAccessibility::setAttribute(const AccessibleElement& element, const QString& name, const AXValue& value)
{
    if (!m_elements.contains(element.path))
        return false;
    sets.append({element, name, value});
    // The hook replaces the storing: with it set, attribute() keeps giving the old value unless
    // the hook changes it.
    if (onSet)
        return onSet(element, name, value);
    m_elements[element.path].insert(name, value);
    return true;
}

bool FakeAccessibility::isAttributeSettable(const AccessibleElement& element, const QString& name)
{
    return m_settable.value(element.path).contains(name);
}

std::optional<QRectF> FakeAccessibility::boundsForRange(const AccessibleElement& element, const AccessibleTextRange& range)
{
    // The range is only recorded; the answer depends on the element alone, and is none until
    // setBounds() gives it one.
    boundsQueries.append(range);
    const auto it = m_bounds.constFind(element.path);
    if (it == m_bounds.constEnd())
        return std::nullopt;
    return *it;
}

void FakeAccessibility::setBounds(const AccessibleElement& element, std::optional<QRectF> bounds)
{
    if (bounds)
        m_bounds.insert(element.path, *bounds);
    else
        m_bounds.remove(element.path);
}

void FakeAccessibility::setSettable(const AccessibleElement& element, const QString& name, bool settable)
{
    if (settable)
        m_settable[element.path].insert(name);
    else
        m_settable[element.path].remove(name);
}

AccessibleElement FakeAccessibility::add(const QHash<QString, AXValue>& attributes)
{
    AccessibleElement element;
    element.bus = QStringLiteral(":fake");
    // The count is taken before the insert, so the first element in an empty tree gets "/fake/1".
    element.path = QStringLiteral("/fake/%1").arg(m_elements.size() + 1);
    m_elements.insert(element.path, attributes);
    return element;
}

void FakeAccessibility::set(const AccessibleElement& element, const QString& name, const AXValue& value)
{
    // Unlike setAttribute(), this creates the entry for an unknown path, and it neither logs the
    // change nor calls onSet.
    m_elements[element.path].insert(name, value);
}

void FakeAccessibility::setApplication(qint64 processIdentifier, const AccessibleElement& element)
{
    m_applications.insert(processIdentifier, element);
}

void FakeAccessibility::setMessagingTimeout(const AccessibleElement& application, double seconds)
{
    messagingTimeouts.insert(application.path, seconds);
}

} // namespace Platform
