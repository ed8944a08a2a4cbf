/*
 * Asks an X11 window manager to keep a window on every desktop and out of the taskbar and pager,
 * to move it to the current desktop, or to activate it. The public functions fetch Qt's own
 * connection, look up the atoms, then write the window's properties or send a message to the root
 * window, and flush. Properties serve a window that is still hidden, messages one that is visible.
 * For a hidden window, keepOnEveryDesktop also arms an event filter that repeats the request at
 * the first expose. Off X11 the functions return without effect.
 */
#include "Platform/FloatingWindowHints.h"

#include <QGuiApplication>
#include <QEvent>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Platform {

namespace {

// The _NET_WM_DESKTOP value that stands for every desktop instead of a desktop's index.
constexpr uint32_t allDesktops = 0xFFFFFFFF;
constexpr uint32_t addState = 1; // _NET_WM_STATE_ADD

// Waits for the server's answer at each call. The zero passed as only_if_exists makes the server
// create an unknown name, so XCB_ATOM_NONE means that the request failed, not that the window
// manager lacks the feature.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::char_traits<char>::length(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t value = reply->atom;
    std::free(reply);
    return value;
}

// The application's X connection; none off X11.
xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The geometry reply names the root of the window's own screen, so no screen number is needed.
// XCB_WINDOW_NONE means the query failed, for example because the window is gone.
xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return XCB_WINDOW_NONE;
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    return root;
}

// The message goes to the root with both substructure masks, because that is where a window
// manager listens; the window it concerns travels inside the event. The fifth data word stays zero
// from the initialisation. Nothing is flushed here, so callers can queue several messages and
// flush once.
void sendToWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                         uint32_t d0, uint32_t d1, uint32_t d2)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    event.data.data32[3] = 1; // from a normal application
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void askWindowManager(QWindow* window);

// Asks again once the window is on screen. A window hidden and shown again at once is
// withdrawn by the window manager only after the properties were set for the new show, and
// withdrawing erases them; by the first expose the window is managed, and the request holds.
class AskWhenExposed final : public QObject {
public:
    // Marks a helper that is still waiting; keepOnEveryDesktop looks for this name before it
    // creates another.
    static inline const QString name = QStringLiteral("askWhenExposed");

    // The window is the parent, so a window destroyed before its first expose takes the helper
    // with it and m_window cannot outlive its target.
    explicit AskWhenExposed(QWindow* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(name);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An expose event is also delivered when a window stops being exposed, hence the second
        // test.
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            // The filter comes off before the request, so it is made once per helper. Deletion is
            // deferred because this object's own handler is still running.
            m_window->removeEventFilter(this);
            setObjectName(QString()); // a show before the deletion arms a new one
            askWindowManager(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWindow* m_window;
};

} // namespace

void keepOnEveryDesktop(QWindow* window)
{
    xcb_connection_t* connection = x11Connection();
    if (!window || !connection)
        return;
    // winId creates the native window if there is none yet, which gives the properties below
    // something to be set on.
    const auto id = xcb_window_t(window->winId());

    const xcb_atom_t wmState = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t wmDesktop = atom(connection, "_NET_WM_DESKTOP");
    const xcb_atom_t sticky = atom(connection, "_NET_WM_STATE_STICKY");
    const xcb_atom_t skipTaskbar = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = atom(connection, "_NET_WM_STATE_SKIP_PAGER");
    // Only these two atoms are essential. A missing sticky or skip atom is left out of the list
    // further down.
    if (wmState == XCB_ATOM_NONE || wmDesktop == XCB_ATOM_NONE)
        return;

    if (window->isVisible()) {
        askWindowManager(window);
        return;
    }

    // Before mapping, the window's own properties say how it wants to be managed. Qt merges its
    // own states (above, ...) into what it finds here when it maps the window.
    std::vector<xcb_atom_t> states;
    // Reads the states already present, because the write below replaces the whole property and
    // would otherwise erase them.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, wmState, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply) {
        if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
            states.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    // Adding only what is absent keeps repeated calls from growing the list.
    for (const xcb_atom_t state : {sticky, skipTaskbar, skipPager}) {
        if (state != XCB_ATOM_NONE && std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, wmState, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.data());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, wmDesktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(connection);
    // Several calls before the window appears share one waiting helper.
    if (!window->findChild<QObject*>(AskWhenExposed::name, Qt::FindDirectChildrenOnly))
        new AskWhenExposed(window);
}

namespace {

// A managed window's states belong to the window manager: ask it.
void askWindowManager(QWindow* window)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t wmState = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t wmDesktop = atom(connection, "_NET_WM_DESKTOP");
    const xcb_window_t root = rootOf(connection, id);
    if (wmState == XCB_ATOM_NONE || wmDesktop == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return;
    // A state message has room for two states, so the third goes in a message of its own, with 0
    // for the unused place.
    sendToWindowManager(connection, root, id, wmState, addState, atom(connection, "_NET_WM_STATE_STICKY"),
                        atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"));
    sendToWindowManager(connection, root, id, wmState, addState, atom(connection, "_NET_WM_STATE_SKIP_PAGER"), 0);
    sendToWindowManager(connection, root, id, wmDesktop, allDesktops, 0, 0);
    xcb_flush(connection);
}

} // namespace

// Reads the current desktop's index from the root window and applies it to the window. If the
// index cannot be read, the window stays where it is; falling back to 0 would send it to the first
// desktop.
void moveToCurrentDesktop(QWindow* window)
{
    xcb_connection_t* connection = x11Connection();
    if (!window || !connection)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t currentDesktop = atom(connection, "_NET_CURRENT_DESKTOP");
    const xcb_atom_t wmDesktop = atom(connection, "_NET_WM_DESKTOP");
    const xcb_window_t root = rootOf(connection, id);
    if (currentDesktop == XCB_ATOM_NONE || wmDesktop == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, currentDesktop, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    if (!reply)
        return;
    const bool known = reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && xcb_get_property_value_length(reply) >= 4;
    // The value is copied out here because it lies inside the reply, which is freed next.
    const uint32_t desktop = known ? *static_cast<const uint32_t*>(xcb_get_property_value(reply)) : 0;
    std::free(reply);
    if (!known)
        return;
    // A mapped window belongs to the window manager, which moves it on request; an unmapped one
    // says where it wants to appear.
    if (window->isVisible())
        sendToWindowManager(connection, root, id, wmDesktop, desktop, 0, 0);
    else
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, wmDesktop, XCB_ATOM_CARDINAL, 32, 1, &desktop);
    xcb_flush(connection);
}

// Does nothing for a hidden window: this asks for focus and does not show anything.
void activateOnUserRequest(QWindow* window)
{
    xcb_connection_t* connection = x11Connection();
    if (!window || !connection || !window->isVisible())
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t activeWindow = atom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_window_t root = rootOf(connection, id);
    if (activeWindow == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return;
    // Marks the request as a direct user action, which window managers tend to grant where they
    // may hold back one from an ordinary application.
    constexpr uint32_t fromPager = 2;
    sendToWindowManager(connection, root, id, activeWindow, fromPager, XCB_CURRENT_TIME, XCB_WINDOW_NONE);
    xcb_flush(connection);
}

} // namespace Platform
