#include "Platform/Linux/LinuxAtspiCalls.h"

#include <atspi/atspi.h>

#include <utility>

namespace Platform::AtspiCalls {

namespace {
// libatspi is used on the main thread only.
bool timedOut = false;
} // namespace

bool failed(GError*& error)
{
    if (!error)
        return false;
    const QString message = QString::fromUtf8(error->message).toLower();
    if (message.contains(QLatin1String("did not receive a reply")) || message.contains(QLatin1String("timed out"))
        || message.contains(QLatin1String("timeout")))
        timedOut = true;
    g_error_free(error);
    error = nullptr;
    return true;
}

bool takeTimedOut()
{
    return std::exchange(timedOut, false);
}

// A string libatspi handed over, freed; none on an error or no string.
std::optional<int> roleNumber(AtspiAccessible* accessible)
{
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(accessible, &error);
    if (failed(error))
        return std::nullopt;
    return int(role);
}

std::optional<QString> takeString(gchar* text, GError*& error)
{
    if (failed(error) || !text) {
        g_free(text);
        return std::nullopt;
    }
    QString out = QString::fromUtf8(text);
    g_free(text);
    return out;
}

// The reference an element handle keeps on its libatspi object.
AtspiAccessible* nativeOf(const AccessibleElement& element)
{
    return static_cast<AtspiAccessible*>(element.native.get());
}

// A handle on `accessible`, taking over the caller's reference; the reference is dropped on the
// main thread, as libatspi needs.
AccessibleElement wrap(AtspiAccessible* accessible, int part)
{
    AccessibleElement element;
    const auto* object = reinterpret_cast<const AtspiObject*>(accessible);
    element.bus = object->app && object->app->bus_name ? QString::fromUtf8(object->app->bus_name) : QString();
    element.path = object->path ? QString::fromUtf8(object->path) : QString();
    element.part = part;
    element.native = std::shared_ptr<void>(accessible, [](void* p) { AtspiTree::release(p); });
    return element;
}

bool hasState(AtspiAccessible* accessible, int state)
{
    AtspiStateSet* states = atspi_accessible_get_state_set(accessible);
    if (!states)
        return false;
    const bool contains = atspi_state_set_contains(states, AtspiStateType(state));
    g_object_unref(states);
    return contains;
}

// The children that answer, each with a reference the caller drops.
QList<AtspiAccessible*> childrenOf(AtspiAccessible* accessible)
{
    QList<AtspiAccessible*> out;
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(accessible, &error);
    if (failed(error))
        return out;
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(accessible, i, &error);
        if (failed(error))
            continue;
        if (child)
            out.append(child);
    }
    return out;
}

} // namespace Platform::AtspiCalls
