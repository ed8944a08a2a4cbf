#pragma once

// Reading whole windows over AT-SPI: what LinuxAccessibility needs beyond single attributes so a
// walk can read a window's text, also when it runs on a worker thread. Private to the Linux backend.

#include "Platform/Accessibility.h"

#include <QPointF>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// libatspi's own declaration; its headers stay in the backend's sources.
typedef struct _AtspiAccessible AtspiAccessible;

namespace Platform::AtspiTree {

// libatspi is not thread-safe, and its calls dispatch D-Bus messages while they wait, running
// its own handlers and our listeners inside them: a call made from there waits for the dispatch it
// runs in, for ever. So one thread of its own owns libatspi, its connections and its GLib context;
// every call runs there, one at a time, and listeners only note what they saw for that thread to
// look at after the call. A caller on another thread waits for the answer, but never longer than
// the call's deadline: an answer that does not come in time reads as absent, and the calls behind
// a stuck one are answered the same way instead of freezing their callers.
bool onAtspiThread();
// Runs `call` on the AT-SPI thread (directly when already there) and waits up to `deadline`;
// false when it had not finished by then. `call` must own everything it uses: after the deadline
// it may still run, or go on running, while its caller has moved on.
bool runOnAtspiThread(std::function<void()> call, std::chrono::milliseconds deadline);
// How long a caller waits for one call: time for the application's own time-out, and a walk.
inline constexpr std::chrono::milliseconds callDeadline{5000};
template <typename F>
auto onAtspiThread(F call) -> decltype(call())
{
    using Result = decltype(call());
    if (onAtspiThread())
        return call();
    auto result = std::make_shared<Result>();
    const bool finished = runOnAtspiThread([result, call = std::move(call)]() mutable { *result = call(); }, callDeadline);
    return finished ? *result : Result{};
}
// Runs `call` on the AT-SPI thread once the call under way there, if any, has returned.
void later(std::function<void()> call);
// Drops a reference the handle held, on the AT-SPI thread.
void release(void* object);
// Where the primary screen's top-left corner is in the root window's space, which AT-SPI answers
// in. Only the interface thread may ask the screens: it notes the corner before each call it makes.
QPointF screenOrigin();
void noteScreenOrigin();

// Prepares one call on an element's application: its messaging time-out, and the shared bus.
class Call {
public:
    explicit Call(const AccessibleElement& element);
};

// libatspi talks to an application over a direct connection once the application offers one, and
// dispatches that connection inside its own calls; a reply handled there that makes a call of its
// own (as cache updates do) waits for the dispatch it runs in, for ever. Applications this
// backend reads are kept on the shared accessibility bus, whose calls never dispatch.
void keepOnSharedBus(AtspiAccessible* accessible);

void setTimeout(const QString& bus, double seconds);

// The walk's roles for AT-SPI roles the menus do not need; "AXUnknown" for the rest.
// `role` is an AtspiRole.
QString roleFor(AtspiAccessible* accessible, int role);

struct Roles {
    QString role;
    QString subrole;
};
// The one table from AT-SPI roles (and the states that refine them) to the callers' roles, for
// any reader: `hasState` answers for an AtspiStateType of the element, `parentRole` gives its
// parent's AtspiRole (asked only of menus).
Roles rolesFor(int role, int part, const std::function<bool(int state)>& hasState,
               const std::function<std::optional<int>()>& parentRole);

// What the walk does with an element of an AtspiRole, read by every reader alike.
// Text that is never read: a password field's.
bool isSecretRole(int role);
// Controls whose value toolkits keep in their CHECKED state, not in a Value interface.
bool isCheckableRole(int role);
// Children whose text flows within their parent's line (a link, an emphasis), as opposed to
// blocks of their own.
bool isInlineRole(int role);
// Children whose text is not read inside their parent's either.
bool isUnreadRole(int role);
// The walk's text roles: their own text is read and nothing under them.
bool isTextLeafRole(const QString& role);
// Whether the children of an element of this role are its own (menus keep their structure), as
// opposed to the runs and blocks of its text.
bool keepsNativeChildren(int role);
// Whether text is all spaces and object replacement characters.
bool isBlank(const QString& text);
// The character that stands for an embedded object in a hypertext.
inline constexpr char32_t objectReplacement = 0xFFFC;
// A text run's part number: far above the parts of folded menus.
inline constexpr int textRunPart = 1000;
// Inline children inside inline children: deeper nesting is read as plain text no further.
inline constexpr int inlineDepthLimit = 8;

// A text run: a piece of a container's text between its block children, an element of its own.
bool isTextRun(const AccessibleElement& element);
AXValue textRunAttribute(const AccessibleElement& element, const QString& name);

// "AXValue", "AXURL", "AXWindows", and "AXChildren" where the element's text stands for some of
// its children; none when the attribute is not one of these.
std::optional<AXValue> attribute(AtspiAccessible* accessible, int role, const AccessibleElement& element,
                                 const QString& name);

} // namespace Platform::AtspiTree
