/*
 * Answers questions about other applications' user interfaces, and presses their controls, through
 * libatspi. Requests for an element, an attribute or an action move to the AT-SPI thread first,
 * then open a call scope and check that libatspi could be initialised. A walk usually starts with
 * the application found by process id, whose element then goes into attribute(); that method asks
 * the shared tree code, then the text code, then handles the remaining names itself. The helpers
 * work on counted GObject references: what childrenOf() returns must be either handed to wrap(),
 * which takes the reference over, or released.
 */
#include "Platform/Linux/LinuxAccessibility.h"

#include "Platform/Linux/LinuxAccessibilityBus.h"
#include "Platform/Linux/LinuxAccessibilityTree.h"
#include "Platform/Linux/LinuxAtspiCalls.h"
#include "Platform/ScreenGeometry.h"

#include <atspi/atspi.h>

#include <QQueue>

#include <unistd.h>

namespace Platform {

namespace {

// Milliseconds. libatspi gets this value twice, as the limit for a call and as the grace period
// for an application that is starting.
constexpr int callTimeoutMs = 1000;
// Stands in for the call limit during a press, and is replaced by callTimeoutMs right after it.
constexpr int actionReplyTimeoutMs = 300;
// The menu bar sits a few levels under its window; looking deeper only costs time.
constexpr int menuBarSearchDepth = 6;
// Counts elements over all windows together, not per window: the first 400 taken from the queue
// are looked at, the rest are just released.
constexpr int menuBarSearchLimit = 400;
// Office suites put their document a few levels under the frame, beside toolbars and rulers.
constexpr int documentSearchDepth = 8;
// The window the search starts from counts as the first of these.
constexpr int documentSearchLimit = 600;

using namespace AtspiCalls;

// None when the request fails and also when there is no parent, so callers cannot tell the two
// apart. The parent's reference ends here; the role is a plain value.
std::optional<AtspiRole> parentRoleOf(AtspiAccessible* accessible)
{
    GError* error = nullptr;
    AtspiAccessible* parent = atspi_accessible_get_parent(accessible, &error);
    if (failed(error) || !parent)
        return std::nullopt;
    const std::optional<AtspiRole> role = roleOf<AtspiRole>(parent);
    g_object_unref(parent);
    return role;
}

// For lists whose elements were not given away: wrapping an element without taking an extra
// reference first and then releasing the list would drop the same reference twice.
void release(const QList<AtspiAccessible*>& list)
{
    for (AtspiAccessible* a : list)
        g_object_unref(a);
}

// A GTK menu folds a title (or a submenu's item) and its menu into one object.
bool isFoldedMenu(AtspiAccessible* accessible, AtspiRole role)
{
    // The role is tested first so that the parent is looked up for menus alone. If that lookup
    // gives nothing, both comparisons below are false and the menu counts as unfolded.
    if (role != ATSPI_ROLE_MENU)
        return false;
    const std::optional<AtspiRole> parent = parentRoleOf(accessible);
    return parent == ATSPI_ROLE_MENU_BAR || parent == ATSPI_ROLE_MENU;
}

// The callers' roles of an element of libatspi.
AtspiTree::Roles rolesFor(AtspiAccessible* accessible, AtspiRole role, int part)
{
    // State and parent go in as callbacks, so they are looked up when the mapping calls for them
    // and not before.
    return AtspiTree::rolesFor(
        role, part, [accessible](int state) { return hasState(accessible, state); },
        [accessible]() -> std::optional<int> {
            if (const std::optional<AtspiRole> parent = parentRoleOf(accessible))
                return int(*parent);
            return std::nullopt;
        });
}

// Looks at action 0 alone, the same action that performAction() triggers. No action interface, a
// failed request or a binding that cannot be parsed all give none.
std::optional<MenuKeyEquivalent> keyEquivalentOf(AtspiAccessible* accessible)
{
    AtspiAction* action = atspi_accessible_get_action_iface(accessible);
    if (!action)
        return std::nullopt;
    GError* error = nullptr;
    const std::optional<QString> binding = takeString(atspi_action_get_key_binding(action, 0, &error), error);
    g_object_unref(action);
    return binding ? MenuKeyEquivalent::fromKeyBinding(*binding) : std::nullopt;
}

// Breadth first under the application's windows, active window first.
std::optional<AccessibleElement> findMenuBar(AtspiAccessible* application)
{
    QList<AtspiAccessible*> windows = childrenOf(application);
    // Stable, so windows that are not active keep the application's order: A, B (active), C
    // becomes B, A, C. Two active windows compare as equal, which a valid ordering requires.
    std::stable_sort(windows.begin(), windows.end(), [](AtspiAccessible* a, AtspiAccessible* b) {
        return hasState(a, ATSPI_STATE_ACTIVE) && !hasState(b, ATSPI_STATE_ACTIVE);
    });
    QQueue<std::pair<AtspiAccessible*, int>> queue;
    // Windows start at depth 1. An element at depth 6 is still examined, but its children are not
    // queued.
    for (AtspiAccessible* window : std::as_const(windows))
        queue.enqueue({window, 1});
    std::optional<AccessibleElement> found;
    int examined = 0;
    while (!queue.isEmpty()) {
        auto [element, depth] = queue.dequeue();
        // The loop does not stop at a hit or at the limit: every queued element holds a reference,
        // so the queue is drained and each one released.
        if (found || ++examined > menuBarSearchLimit) {
            g_object_unref(element);
            continue;
        }
        const std::optional<AtspiRole> role = roleOf<AtspiRole>(element);
        if (role == ATSPI_ROLE_MENU_BAR) {
            // The element's reference passes to the result here, which is why this branch skips
            // the release at the end of the loop.
            found = wrap(element);
            continue;
        }
        // Menus, texts and lists hold no menu bar and can be large.
        const bool container = role && *role != ATSPI_ROLE_MENU && *role != ATSPI_ROLE_TEXT
                               && *role != ATSPI_ROLE_DOCUMENT_TEXT && *role != ATSPI_ROLE_TABLE
                               && *role != ATSPI_ROLE_TREE_TABLE && *role != ATSPI_ROLE_LIST;
        // A role that could not be read makes `container` false, so nothing below such an element
        // is searched.
        if (container && depth < menuBarSearchDepth) {
            for (AtspiAccessible* child : childrenOf(element))
                queue.enqueue({child, depth + 1});
        }
        g_object_unref(element);
    }
    return found;
}

std::optional<AccessibleElement> findActiveWindow(AtspiAccessible* application)
{
    const QList<AtspiAccessible*> windows = childrenOf(application);
    std::optional<AccessibleElement> found;
    for (AtspiAccessible* window : windows) {
        // The list's own reference is dropped by release() below, so the result needs one of its
        // own. Once a window is found, the states of the others are no longer asked.
        if (!found && hasState(window, ATSPI_STATE_ACTIVE))
            found = wrap(static_cast<AtspiAccessible*>(g_object_ref(window)));
    }
    release(windows);
    return found;
}

// The frame a user would call the application's main window: the active one, else the first
// frame (while this application is in front, none of the other's windows is active).
std::optional<AccessibleElement> findMainWindow(AtspiAccessible* application)
{
    // The fallback lists the windows again, because findActiveWindow() has already released its
    // own list.
    if (std::optional<AccessibleElement> active = findActiveWindow(application))
        return active;
    const QList<AtspiAccessible*> windows = childrenOf(application);
    std::optional<AccessibleElement> found;
    for (AtspiAccessible* window : windows) {
        if (!found && roleOf<AtspiRole>(window) == ATSPI_ROLE_FRAME)
            found = wrap(static_cast<AtspiAccessible*>(g_object_ref(window)));
    }
    release(windows);
    return found;
}

// Judges by role alone; whether the element really offers the document interface is found out in
// documentAttribute().
bool isDocumentRole(AtspiRole role)
{
    switch (role) {
    case ATSPI_ROLE_DOCUMENT_FRAME:
    case ATSPI_ROLE_DOCUMENT_TEXT:
    case ATSPI_ROLE_DOCUMENT_SPREADSHEET:
    case ATSPI_ROLE_DOCUMENT_PRESENTATION:
    case ATSPI_ROLE_DOCUMENT_WEB:
    case ATSPI_ROLE_DOCUMENT_EMAIL:
        return true;
    default:
        return false;
    }
}

std::optional<QString> documentAttribute(AtspiAccessible* accessible, const char* name)
{
    AtspiDocument* document = atspi_accessible_get_document_iface(accessible);
    if (!document)
        return std::nullopt;
    GError* error = nullptr;
    std::optional<QString> value = takeString(atspi_document_get_document_attribute_value(document, const_cast<gchar*>(name), &error), error);
    g_object_unref(document);
    // An empty answer counts as no answer, which lets the caller go on to the next attribute name.
    if (value && value->isEmpty())
        return std::nullopt;
    return value;
}

// The location the first document element under the window reports ("DocURL", else "URI"),
// breadth first and bounded: a window that shows no document must not cost a walk of its tree.
std::optional<QString> findDocumentLocation(AtspiAccessible* window)
{
    QQueue<std::pair<AtspiAccessible*, int>> queue;
    // The loop releases whatever it dequeues, so the start element gets an extra reference and the
    // caller's own stays intact.
    queue.enqueue({static_cast<AtspiAccessible*>(g_object_ref(window)), 0});
    std::optional<QString> found;
    // Kept apart from `found`: the first document ends the search even when it reports no
    // location, so a second document further on is not consulted.
    bool documentSeen = false;
    int examined = 0;
    while (!queue.isEmpty()) {
        auto [element, depth] = queue.dequeue();
        if (documentSeen || ++examined > documentSearchLimit) {
            g_object_unref(element);
            continue;
        }
        const std::optional<AtspiRole> role = roleOf<AtspiRole>(element);
        if (role && isDocumentRole(*role)) {
            documentSeen = true;
            found = documentAttribute(element, "DocURL");
            if (!found)
                found = documentAttribute(element, "URI");
            g_object_unref(element);
            continue;
        }
        // Document roles have been dealt with above, so the list differs from the one in
        // findMenuBar(): it needs no document text, but it leaves out menu bars.
        const bool container = role && *role != ATSPI_ROLE_MENU && *role != ATSPI_ROLE_MENU_BAR
                               && *role != ATSPI_ROLE_TEXT && *role != ATSPI_ROLE_TABLE
                               && *role != ATSPI_ROLE_TREE_TABLE && *role != ATSPI_ROLE_LIST;
        if (container && depth < documentSearchDepth) {
            for (AtspiAccessible* child : childrenOf(element))
                queue.enqueue({child, depth + 1});
        }
        g_object_unref(element);
    }
    return found;
}

} // namespace

bool LinuxAccessibility::ready()
{
    // The attempt is made once per object. A failure is remembered too, so later calls return
    // false at once instead of trying again.
    if (!m_tried) {
        m_tried = true;
        // 0: initialised now; 1: someone in this process already had.
        const int status = atspi_init();
        m_ready = status == 0 || status == 1;
        if (m_ready) {
            // Its connections are served by this thread's loop, never by the interface thread's.
            atspi_set_main_context(g_main_context_get_thread_default());
            atspi_set_timeout(callTimeoutMs, callTimeoutMs);
            // Comes last, once the main context and the time-outs are set.
            followFocus();
        }
    }
    return m_ready;
}

std::optional<AccessibleElement> LinuxAccessibility::applicationElement(qint64 processIdentifier)
{
    // The lambda calls this same method again on the AT-SPI thread, where the test fails and the
    // body runs. attribute() and performAction() use the same pattern; the arguments are copied
    // into the lambda.
    if (!AtspiTree::onAtspiThread())
        return AtspiTree::onAtspiThread([=, this] { return applicationElement(processIdentifier); });
    const AtspiTree::Call call(AccessibleElement{});
    // ready() stands last, so a process id that is refused does not initialise libatspi.
    if (processIdentifier <= 0 || processIdentifier == qint64(::getpid()) || !ready())
        return std::nullopt;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop)
        return std::nullopt;
    const QList<AtspiAccessible*> applications = childrenOf(desktop);
    g_object_unref(desktop);
    std::optional<AccessibleElement> found;
    // After a match the loop merely runs out. All references are dropped together by release(),
    // and the match keeps the extra one taken for it.
    for (AtspiAccessible* application : applications) {
        if (found)
            continue;
        GError* error = nullptr;
        const guint pid = atspi_accessible_get_process_id(application, &error);
        if (failed(error) || qint64(pid) != processIdentifier)
            continue;
        // Names, states and children change while we look (titles, enabled items, new windows):
        // only what never changes is kept from one call to the next.
        AtspiTree::keepOnSharedBus(application);
        atspi_accessible_set_cache_mask(application, AtspiCache(ATSPI_CACHE_ROLE | ATSPI_CACHE_INTERFACES));
        found = wrap(static_cast<AtspiAccessible*>(g_object_ref(application)));
    }
    release(applications);
    return found;
}

// An empty AXValue stands for an unknown name, a failed request and a missing value alike.
AXValue LinuxAccessibility::attribute(const AccessibleElement& element, const QString& name)
{
    if (!AtspiTree::onAtspiThread())
        return AtspiTree::onAtspiThread([=, this] { return attribute(element, name); });
    const AtspiTree::Call call(element);
    // Text runs are answered before the native handle is fetched, since the tree code serves them
    // from the element itself.
    if (AtspiTree::isTextRun(element))
        return AtspiTree::textRunAttribute(element, name);
    AtspiAccessible* accessible = nativeOf(element);
    if (!accessible || !ready())
        return {};
    const std::optional<AtspiRole> role = roleOf<AtspiRole>(accessible);
    if (!role)
        return {};
    // No value from these two helpers means "not mine" and the next one is tried. A value that
    // holds an empty AXValue is an answer, and ends the search.
    if (std::optional<AXValue> tree = AtspiTree::attribute(accessible, *role, element, name))
        return *tree;
    if (std::optional<AXValue> text = textAttribute(element, name))
        return *text;

    if (name == QLatin1String("AXRole"))
        return rolesFor(accessible, *role, element.part).role;
    if (name == QLatin1String("AXSubrole")) {
        const QString subrole = rolesFor(accessible, *role, element.part).subrole;
        return subrole.isEmpty() ? AXValue{} : AXValue{subrole};
    }
    if (name == QLatin1String("AXChildren")) {
        // The one child is the same object with part 1; asked for its children, that part skips
        // this branch and lists the items. The levels are then menu bar, title, menu, item,
        // although the toolkit has one object for title and menu.
        if (element.part == 0 && isFoldedMenu(accessible, *role)) {
            AccessibleElement menu = element;
            menu.part = 1;
            return QList<AccessibleElement>{menu};
        }
        QList<AccessibleElement> out;
        // wrap() takes over each child's reference, so this list is not released.
        for (AtspiAccessible* child : childrenOf(accessible))
            out.append(wrap(child));
        return out;
    }
    // The menu half of a folded menu has its children and its role, nothing else.
    if (element.part != 0)
        return {};

    // Shared by the branches below. Each of them returns, so it is null whenever a request is made
    // with it.
    GError* error = nullptr;
    if (name == QLatin1String("AXTitle")) {
        const std::optional<QString> title = takeString(atspi_accessible_get_name(accessible, &error), error);
        return title ? AXValue{*title} : AXValue{};
    }
    if (name == QLatin1String("AXDescription")) {
        const std::optional<QString> description
            = takeString(atspi_accessible_get_description(accessible, &error), error);
        return description ? AXValue{*description} : AXValue{};
    }
    if (name == QLatin1String("AXFrame")) {
        AtspiComponent* component = atspi_accessible_get_component_iface(accessible);
        if (!component)
            return {};
        AtspiRect* extents = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
        g_object_unref(component);
        if (failed(error) || !extents) {
            g_free(extents);
            return {};
        }
        // Copied before the rectangle is freed. With a screen origin of (1920, 0), an x of 2000 is
        // answered as 80; the size does not change.
        const QRectF root(extents->x, extents->y, extents->width, extents->height);
        g_free(extents);
        // AT-SPI answers in the root window's space, which starts elsewhere when a screen stands
        // above or left of the primary one.
        return root.translated(-AtspiTree::screenOrigin());
    }
    if (name == QLatin1String("AXShowing"))
        return hasState(accessible, ATSPI_STATE_SHOWING);
    if (name == QLatin1String("AXIdentifier")) {
        const std::optional<QString> id = takeString(atspi_accessible_get_accessible_id(accessible, &error), error);
        // An empty identifier is answered as none, whereas an empty title or description is passed
        // on as an empty string.
        return id && !id->isEmpty() ? AXValue{*id} : AXValue{};
    }
    if (name == QLatin1String("AXEnabled"))
        return hasState(accessible, ATSPI_STATE_SENSITIVE);
    if (name == QLatin1String("AXMenuItemCmdChar") || name == QLatin1String("AXMenuItemCmdModifiers")) {
        // Asks the mapped role, not the AT-SPI role, because several native roles may stand for a
        // menu item. Other elements are spared the key binding request.
        if (rolesFor(accessible, *role, element.part).role != QLatin1String("AXMenuItem"))
            return {};
        const std::optional<MenuKeyEquivalent> key = keyEquivalentOf(accessible);
        if (!key)
            return {};
        if (name == QLatin1String("AXMenuItemCmdChar"))
            return key->character;
        return double(key->modifiers);
    }
    if (name == QLatin1String("AXMenuBar") && *role == ATSPI_ROLE_APPLICATION) {
        const std::optional<AccessibleElement> bar = findMenuBar(accessible);
        return bar ? AXValue{*bar} : AXValue{};
    }
    if (name == QLatin1String("AXFocusedWindow") && *role == ATSPI_ROLE_APPLICATION) {
        const std::optional<AccessibleElement> window = findActiveWindow(accessible);
        return window ? AXValue{*window} : AXValue{};
    }
    if (name == QLatin1String("AXMainWindow") && *role == ATSPI_ROLE_APPLICATION) {
        const std::optional<AccessibleElement> window = findMainWindow(accessible);
        return window ? AXValue{*window} : AXValue{};
    }
    // Searches from the given element downwards, so a window is the natural thing to ask. An
    // application is excluded, as it may have several windows with different documents.
    if (name == QLatin1String("AXDocument") && *role != ATSPI_ROLE_APPLICATION) {
        const std::optional<QString> location = findDocumentLocation(accessible);
        return location ? AXValue{*location} : AXValue{};
    }
    return {};
}

bool LinuxAccessibility::performAction(const AccessibleElement& element, const QString& action)
{
    if (!AtspiTree::onAtspiThread())
        return AtspiTree::onAtspiThread([=, this] { return performAction(element, action); });
    const AtspiTree::Call call(element);
    if (AtspiTree::isTextRun(element))
        return false;
    AtspiAccessible* accessible = nativeOf(element);
    // A press is the one action known here, and it means the element's first action, index 0.
    if (!accessible || action != QLatin1String("AXPress") || !ready())
        return false;
    AtspiAction* actions = atspi_accessible_get_action_iface(accessible);
    if (!actions)
        return false;
    GError* error = nullptr;
    const gint count = atspi_action_get_n_actions(actions, &error);
    bool done = false;
    if (!failed(error) && count > 0) {
        // An application may carry the action out before it answers, and the action may need us:
        // a Paste asks this process for the clipboard we own, which we serve only once this call
        // has returned. So the answer is awaited briefly, and an application that got the request
        // but has not answered yet counts as pressing; callers read the effect back.
        atspi_set_timeout(actionReplyTimeoutMs, callTimeoutMs);
        done = atspi_action_do_action(actions, 0, &error);
        // The limit belongs to libatspi as a whole, not to this call, so it is restored at once;
        // otherwise later requests would run with the short one.
        atspi_set_timeout(callTimeoutMs, callTimeoutMs);
        if (error) {
            // A time-out is recognised by its wording, in lower case: "Timeout was reached" counts
            // as pressed, any other error as not pressed. The text is copied before the error goes
            // to failed().
            const QString message = QString::fromUtf8(error->message).toLower();
            done = message.contains(QLatin1String("did not receive a reply")) || message.contains(QLatin1String("timed out"))
                   || message.contains(QLatin1String("timeout"));
            failed(error);
        }
    }
    g_object_unref(actions);
    return done;
}

bool LinuxAccessibility::takeTimedOut()
{
    // The qualified name is needed: the plain one would find this member function instead of the
    // AtspiCalls one.
    return AtspiTree::onAtspiThread([] { return AtspiCalls::takeTimedOut(); });
}

void LinuxAccessibility::setMessagingTimeout(const AccessibleElement& application, double seconds)
{
    // Just the bus name and the number travel to the other thread, not the element with its native
    // handle.
    AtspiTree::runOnAtspiThread([bus = application.bus, seconds] { AtspiTree::setTimeout(bus, seconds); },
                                AtspiTree::callDeadline);
}

std::shared_ptr<Accessibility> LinuxAccessibility::walkReader()
{
    if (!m_walkReader)
        m_walkReader = std::make_shared<LinuxAccessibilityBus>();
    // Set on each request, not just when the reader is made, so that a changed screen layout is
    // taken up by the next walk.
    m_walkReader->setScreenOrigin(ScreenGeometry::primaryGeometry().topLeft());
    return m_walkReader;
}

} // namespace Platform
