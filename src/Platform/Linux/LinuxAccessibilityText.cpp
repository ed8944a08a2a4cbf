// The text of the focused input on AT-SPI: which element of an application has the keyboard
// focus, its text and selection in UTF-16 code units, and setting the selection and the focus.
#include "Platform/Linux/LinuxAccessibility.h"

#include "Platform/Linux/LinuxAccessibilityTree.h"
#include "Platform/Linux/LinuxAtspiCalls.h"

#include <atspi/atspi.h>

#include <QCoreApplication>
#include <QHash>
#include <QQueue>

namespace Platform {

namespace {

// A focused element lies a few levels under its window; the search stops here either way.
constexpr int focusSearchLimit = 2000;

using namespace AtspiCalls;

// The element's states; an element that is gone (or does not answer) has none.
struct States {
    explicit States(AtspiAccessible* accessible)
        : set(atspi_accessible_get_state_set(accessible))
    {
    }
    ~States()
    {
        if (set)
            g_object_unref(set);
    }
    States(const States&) = delete;
    States& operator=(const States&) = delete;
    bool has(AtspiStateType state) const
    {
        return set && !atspi_state_set_contains(set, ATSPI_STATE_DEFUNCT) && atspi_state_set_contains(set, state);
    }
    AtspiStateSet* set;
};

// Menus take the focus only while they are open, and give it back when they close.
bool isMenu(AtspiAccessible* accessible)
{
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(accessible, &error);
    if (failed(error))
        return false;
    switch (role) {
    case ATSPI_ROLE_MENU:
    case ATSPI_ROLE_MENU_BAR:
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
    case ATSPI_ROLE_TEAROFF_MENU_ITEM:
    case ATSPI_ROLE_POPUP_MENU:
        return true;
    default:
        return false;
    }
}

bool isPassword(AtspiAccessible* accessible)
{
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(accessible, &error);
    // An element that cannot say what it is counts as secret: nothing of it is read.
    if (failed(error))
        return true;
    return role == ATSPI_ROLE_PASSWORD_TEXT;
}

// The application's windows that the window manager has made active (normally one).
AtspiAccessible* activeWindowOf(AtspiAccessible* application)
{
    AtspiAccessible* found = nullptr;
    for (AtspiAccessible* window : childrenOf(application)) {
        if (!found && States(window).has(ATSPI_STATE_ACTIVE))
            found = window;
        else
            g_object_unref(window);
    }
    return found;
}

bool isTextInput(AtspiAccessible* accessible, const States& states)
{
    if (!states.has(ATSPI_STATE_EDITABLE) || !states.has(ATSPI_STATE_FOCUSABLE) || isPassword(accessible))
        return false;
    AtspiText* text = atspi_accessible_get_text_iface(accessible);
    if (!text)
        return false;
    g_object_unref(text);
    return true;
}

// Breadth first through the showing part of the tree under `root` (whose reference it takes).
// A GTK 3 window whose menu item was activated through AT-SPI (the write-back's Paste) keeps the
// keyboard on its input but reports no element as focused until the window loses and regains the
// focus: in an active window where nothing is focused, its only showing text input is the one the
// keys go to. With two or more, none is guessed.
AtspiAccessible* findFocused(AtspiAccessible* root)
{
    QQueue<AtspiAccessible*> queue;
    queue.enqueue(root);
    AtspiAccessible* found = nullptr;
    QList<AtspiAccessible*> inputs;
    int examined = 0;
    while (!queue.isEmpty()) {
        AtspiAccessible* element = queue.dequeue();
        if (found || ++examined > focusSearchLimit) {
            g_object_unref(element);
            continue;
        }
        const States states(element);
        if (states.has(ATSPI_STATE_FOCUSED)) {
            found = element;
            continue;
        }
        if (element != root && states.has(ATSPI_STATE_SHOWING) && inputs.size() < 2 && isTextInput(element, states))
            inputs.append(static_cast<AtspiAccessible*>(g_object_ref(element)));
        // A container that manages its descendants (a long list, a table) creates them on
        // request: walking it would build thousands of objects in the other application.
        if (element == root || (states.has(ATSPI_STATE_SHOWING) && !states.has(ATSPI_STATE_MANAGES_DESCENDANTS))) {
            for (AtspiAccessible* child : childrenOf(element))
                queue.enqueue(child);
        }
        g_object_unref(element);
    }
    // Past the search's limit, an input further on may be the focused one.
    if (!found && inputs.size() == 1 && examined <= focusSearchLimit)
        found = static_cast<AtspiAccessible*>(g_object_ref(inputs.first()));
    for (AtspiAccessible* input : std::as_const(inputs))
        g_object_unref(input);
    return found;
}

// Offsets in the toolkit's units against the text. AT-SPI counts code points; Qt's bridge counts
// UTF-16 code units, which shows in a character count equal to the UTF-16 length of a text that
// holds fewer code points.
struct TextUnits {
    QString text;
    bool utf16 = false;

    qint64 toUtf16(gint offset) const
    {
        if (utf16)
            return qBound(qint64(0), qint64(offset), qint64(text.size()));
        qint64 at = 0;
        for (gint n = 0; n < offset && at < text.size(); ++n)
            at += (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) ? 2 : 1;
        return at;
    }

    gint fromUtf16(qint64 location) const
    {
        if (utf16)
            return gint(location);
        gint offset = 0;
        for (qint64 at = 0; at < location && at < text.size(); ++offset)
            at += (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) ? 2 : 1;
        // Positions past the end stay past it, so the application refuses them as it should.
        return location > text.size() ? offset + gint(location - text.size()) : offset;
    }
};

std::optional<TextUnits> textOf(AtspiText* text)
{
    GError* error = nullptr;
    const gint count = atspi_text_get_character_count(text, &error);
    if (failed(error) || count < 0)
        return std::nullopt;
    gchar* raw = atspi_text_get_text(text, 0, count, &error);
    if (failed(error) || !raw) {
        g_free(raw);
        return std::nullopt;
    }
    TextUnits units{QString::fromUtf8(raw)};
    g_free(raw);
    const qint64 codePoints = units.text.toUcs4().size();
    units.utf16 = count != codePoints && count == units.text.size();
    return units;
}

struct Selection {
    AccessibleTextRange range;
    bool selected = false;
};

std::optional<Selection> selectionOf(AtspiText* text, const TextUnits& units)
{
    GError* error = nullptr;
    const gint selections = atspi_text_get_n_selections(text, &error);
    if (failed(error))
        return std::nullopt;
    if (selections > 0) {
        AtspiRange* range = atspi_text_get_selection(text, 0, &error);
        if (failed(error) || !range) {
            g_free(range);
            return std::nullopt;
        }
        const qint64 start = units.toUtf16(std::min(range->start_offset, range->end_offset));
        const qint64 end = units.toUtf16(std::max(range->start_offset, range->end_offset));
        g_free(range);
        if (end > start)
            return Selection{{start, end - start}, true};
    }
    const gint caret = atspi_text_get_caret_offset(text, &error);
    if (failed(error) || caret < 0)
        return std::nullopt;
    return Selection{{units.toUtf16(caret), 0}, false};
}

template <class Interface>
bool hasInterface(AtspiAccessible* accessible, Interface* (*get)(AtspiAccessible*))
{
    Interface* iface = get(accessible);
    if (!iface)
        return false;
    g_object_unref(iface);
    return true;
}

// Holds the Text interface of an element for the length of a call.
struct TextInterface {
    explicit TextInterface(AtspiAccessible* accessible)
        : text(accessible ? atspi_accessible_get_text_iface(accessible) : nullptr)
    {
    }
    ~TextInterface()
    {
        if (text)
            g_object_unref(text);
    }
    TextInterface(const TextInterface&) = delete;
    TextInterface& operator=(const TextInterface&) = delete;
    AtspiText* text;
};

} // namespace

struct LinuxAccessibility::FocusMemory : std::enable_shared_from_this<FocusMemory> {
    AtspiEventListener* listener = nullptr;
    // The last element that gained the focus, per application (its bus name).
    QHash<QString, AccessibleElement> lastFocused;
    // Elements that gained the focus, referenced, noted by the listener and looked at after the
    // libatspi call that dispatched their events: asking about them from inside would re-enter it.
    QList<AtspiAccessible*> gained;
    bool reviewQueued = false;

    static void onFocusChanged(AtspiEvent* event, void* data)
    {
        auto* memory = static_cast<FocusMemory*>(data);
        if (event->source && event->detail1 == 1) {
            memory->gained.append(static_cast<AtspiAccessible*>(g_object_ref(event->source)));
            if (!memory->reviewQueued) {
                memory->reviewQueued = true;
                AtspiTree::later([weak = memory->weak_from_this()] {
                    if (const std::shared_ptr<FocusMemory> alive = weak.lock())
                        alive->review();
                });
            }
        }
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }

    void review()
    {
        reviewQueued = false;
        const QList<AtspiAccessible*> sources = std::exchange(gained, {});
        for (AtspiAccessible* source : sources) {
            // Our own windows are never another application's focus, and asking about them would
            // wait on the interface thread, which may be waiting on us. The process id comes from
            // the bus.
            GError* error = nullptr;
            const bool own = atspi_accessible_get_process_id(source, &error) == guint(QCoreApplication::applicationPid());
            if (error)
                g_clear_error(&error);
            if (own || isMenu(source)) {
                g_object_unref(source);
                continue;
            }
            AccessibleElement element = wrap(source);
            if (!element.bus.isEmpty())
                lastFocused.insert(element.bus, element);
        }
    }

    ~FocusMemory()
    {
        for (AtspiAccessible* source : std::as_const(gained))
            g_object_unref(source);
        if (listener) {
            atspi_event_listener_deregister(listener, "object:state-changed:focused", nullptr);
            g_object_unref(listener);
        }
    }
};

// Here, where the focus memory is a complete type.
LinuxAccessibility::LinuxAccessibility() = default;
LinuxAccessibility::~LinuxAccessibility()
{
    // The listener belongs to the AT-SPI thread, which may have stopped by now, and deregistering
    // it anywhere else would use libatspi off that thread: it stays, with what it writes to.
    static auto* const kept = new QList<std::shared_ptr<FocusMemory>>;
    if (m_focus)
        kept->append(std::move(m_focus));
}

void LinuxAccessibility::followFocus()
{
    if (!AtspiTree::onAtspiThread()) {
        AtspiTree::runOnAtspiThread([this] { followFocus(); }, AtspiTree::callDeadline);
        return;
    }
    if (m_focus || !ready())
        return;
    m_focus = std::make_shared<FocusMemory>();
    m_focus->listener = atspi_event_listener_new(&FocusMemory::onFocusChanged, m_focus.get(), nullptr);
    GError* error = nullptr;
    if (!atspi_event_listener_register(m_focus->listener, "object:state-changed:focused", &error))
        failed(error);
}

std::optional<AXValue> LinuxAccessibility::textAttribute(const AccessibleElement& element, const QString& name)
{
    AtspiAccessible* accessible = nativeOf(element);
    if (name == QLatin1String("AXFocused"))
        return States(accessible).has(ATSPI_STATE_FOCUSED);

    if (name == QLatin1String("AXFocusedUIElement")) {
        GError* error = nullptr;
        const AtspiRole role = atspi_accessible_get_role(accessible, &error);
        if (failed(error) || role != ATSPI_ROLE_APPLICATION)
            return AXValue{};
        followFocus();
        std::optional<AccessibleElement> remembered;
        if (m_focus) {
            // Focus changes noted since the last look count before the answer, not after it.
            m_focus->review();
            remembered = m_focus->lastFocused.value(element.bus);
        }
        if (remembered && remembered->path.isEmpty())
            remembered.reset();
        AtspiAccessible* window = activeWindowOf(accessible);
        if (!window) {
            // Another application is active: the element this one gives the keyboard back to.
            if (remembered && States(nativeOf(*remembered)).has(ATSPI_STATE_SHOWING))
                return *remembered;
            return AXValue{};
        }
        if (remembered && States(nativeOf(*remembered)).has(ATSPI_STATE_FOCUSED)) {
            g_object_unref(window);
            return *remembered;
        }
        AtspiAccessible* focused = findFocused(window);
        if (focused && isMenu(focused)) {
            g_object_unref(focused);
            focused = nullptr;
        }
        if (!focused) {
            // Nothing else holds the focus (a menu is open, say): the input gets it back.
            if (remembered && States(nativeOf(*remembered)).has(ATSPI_STATE_SHOWING))
                return *remembered;
            return AXValue{};
        }
        AccessibleElement found = wrap(focused);
        if (m_focus)
            m_focus->lastFocused.insert(element.bus, found);
        return found;
    }

    if (name != QLatin1String("AXValue") && name != QLatin1String("AXSelectedText")
        && name != QLatin1String("AXSelectedTextRange"))
        return std::nullopt;
    if (element.part != 0 || isPassword(accessible))
        return AXValue{};
    const TextInterface iface(accessible);
    if (!iface.text)
        return AXValue{};
    const std::optional<TextUnits> units = textOf(iface.text);
    if (!units)
        return AXValue{};
    if (name == QLatin1String("AXValue"))
        return units->text;
    const std::optional<Selection> selection = selectionOf(iface.text, *units);
    if (!selection)
        return AXValue{};
    if (name == QLatin1String("AXSelectedTextRange"))
        return selection->range;
    return selection->selected ? units->text.mid(selection->range.location, selection->range.length) : QString();
}

bool LinuxAccessibility::setAttribute(const AccessibleElement& element, const QString& name, const AXValue& value)
{
    if (!AtspiTree::onAtspiThread())
        return AtspiTree::onAtspiThread([=, this] { return setAttribute(element, name, value); });
    const AtspiTree::Call call(element);
    AtspiAccessible* accessible = nativeOf(element);
    if (!accessible || element.part != 0 || !ready())
        return false;
    GError* error = nullptr;

    if (name == QLatin1String("AXFocused")) {
        if (AX::boolean(value) != true)
            return false;
        AtspiComponent* component = atspi_accessible_get_component_iface(accessible);
        if (!component)
            return false;
        const bool done = atspi_component_grab_focus(component, &error);
        g_object_unref(component);
        return !failed(error) && done;
    }

    if (name != QLatin1String("AXSelectedTextRange"))
        return false;
    const std::optional<AccessibleTextRange> range = AX::range(value);
    if (!range || range->location < 0 || range->length < 0 || isPassword(accessible))
        return false;
    const TextInterface iface(accessible);
    if (!iface.text)
        return false;
    const std::optional<TextUnits> units = textOf(iface.text);
    if (!units)
        return false;
    const gint start = units->fromUtf16(range->location);
    const gint end = units->fromUtf16(range->location + range->length);
    if (range->length == 0) {
        const gint selections = atspi_text_get_n_selections(iface.text, &error);
        if (failed(error))
            return false;
        for (gint i = selections - 1; i >= 0; --i) {
            atspi_text_remove_selection(iface.text, i, &error);
            failed(error);
        }
        const bool done = atspi_text_set_caret_offset(iface.text, start, &error);
        return !failed(error) && done;
    }
    // GTK refuses to change a selection that does not exist yet; it has to be added.
    const gint selections = atspi_text_get_n_selections(iface.text, &error);
    if (failed(error))
        return false;
    bool done = false;
    if (selections > 0) {
        done = atspi_text_set_selection(iface.text, 0, start, end, &error);
        if (failed(error))
            done = false;
    }
    if (!done) {
        done = atspi_text_add_selection(iface.text, start, end, &error);
        if (failed(error))
            done = false;
    }
    return done;
}

std::optional<QRectF> LinuxAccessibility::boundsForRange(const AccessibleElement& element, const AccessibleTextRange& range)
{
    if (!AtspiTree::onAtspiThread())
        return AtspiTree::onAtspiThread([=, this] { return boundsForRange(element, range); });
    const AtspiTree::Call call(element);
    AtspiAccessible* accessible = nativeOf(element);
    if (!accessible || element.part != 0 || !ready() || range.location < 0 || range.length < 0 || isPassword(accessible))
        return std::nullopt;
    const TextInterface iface(accessible);
    if (!iface.text)
        return std::nullopt;
    const std::optional<TextUnits> units = textOf(iface.text);
    if (!units)
        return std::nullopt;
    GError* error = nullptr;
    AtspiRect* rect = atspi_text_get_range_extents(iface.text, units->fromUtf16(range.location),
                                                   units->fromUtf16(range.location + range.length),
                                                   ATSPI_COORD_TYPE_SCREEN, &error);
    if (failed(error) || !rect) {
        g_free(rect);
        return std::nullopt;
    }
    const QRectF root(rect->x, rect->y, rect->width, rect->height);
    g_free(rect);
    return root.translated(-AtspiTree::screenOrigin());
}

bool LinuxAccessibility::isAttributeSettable(const AccessibleElement& element, const QString& name)
{
    if (!AtspiTree::onAtspiThread())
        return AtspiTree::onAtspiThread([=, this] { return isAttributeSettable(element, name); });
    const AtspiTree::Call call(element);
    AtspiAccessible* accessible = nativeOf(element);
    if (!accessible || element.part != 0 || !ready())
        return false;
    if (name == QLatin1String("AXValue") || name == QLatin1String("AXSelectedText"))
        return !isPassword(accessible) && hasInterface(accessible, atspi_accessible_get_editable_text_iface)
               && States(accessible).has(ATSPI_STATE_EDITABLE);
    if (name == QLatin1String("AXSelectedTextRange"))
        return !isPassword(accessible) && hasInterface(accessible, atspi_accessible_get_text_iface);
    if (name == QLatin1String("AXFocused"))
        return States(accessible).has(ATSPI_STATE_FOCUSABLE);
    return false;
}

} // namespace Platform
