#pragma once

// The small libatspi calls every part of the Linux accessibility backend makes, in one place.
// Private to the backend; libatspi's own headers stay in its sources.

#include "Platform/Accessibility.h"
#include "Platform/Linux/LinuxAccessibilityTree.h"

#include <QList>
#include <QString>

#include <optional>

typedef struct _GError GError;
typedef char gchar;

namespace Platform::AtspiCalls {

// Frees a GError and says whether there was one; notes a time-out for takeTimedOut().
bool failed(GError*& error);
// Whether a call ended by its time-out since the last asking; asking clears it.
bool takeTimedOut();
// A string libatspi handed over, freed; none on an error or no string.
std::optional<QString> takeString(gchar* text, GError*& error);
// The reference an element handle keeps on its libatspi object.
AtspiAccessible* nativeOf(const AccessibleElement& element);
// A handle on `accessible`, taking over the caller's reference; the reference is dropped on the
// main thread, as libatspi needs.
AccessibleElement wrap(AtspiAccessible* accessible, int part = 0);
// Whether the element's state set holds `state` (an AtspiStateType); false when it has none.
bool hasState(AtspiAccessible* accessible, int state);
// The element's AtspiRole as a number; none when it does not answer.
std::optional<int> roleNumber(AtspiAccessible* accessible);
// The same, typed by a caller whose source has libatspi's role enumeration.
template <typename Role>
std::optional<Role> roleOf(AtspiAccessible* accessible)
{
    if (const std::optional<int> number = roleNumber(accessible))
        return Role(*number);
    return std::nullopt;
}
// The children that answer, each with a reference the caller drops.
QList<AtspiAccessible*> childrenOf(AtspiAccessible* accessible);

} // namespace Platform::AtspiCalls
