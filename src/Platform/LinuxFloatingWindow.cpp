/*
 * Sets EWMH hints on a Qt window over Qt's own X connection. joinAllDesktops() looks up the atoms,
 * then goes by visibility: a hidden window has its properties written directly, while for a
 * visible one client messages go to its root window. Both routes end in one flush.
 */
#include "Platform/LinuxFloatingWindow.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace Platform::LinuxFloatingWindow {

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    std::free(reply);
    return result;
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!reply)
        return XCB_WINDOW_NONE;
    const xcb_window_t root = reply->root;
    std::free(reply);
    return root;
}

void sendToRoot(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                const std::vector<uint32_t>& data)
{
    xcb_client_message_event_t message;
    // Zeroes the padding and the data slots a short list leaves unset, as all 32 bytes of the
    // event are sent.
    std::memset(&message, 0, sizeof(message));
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (size_t i = 0; i < data.size() && i < 5; ++i)
        message.data.data32[i] = data[i];
    // EWMH window managers listen on the root with these two masks, which is how the request
    // reaches them.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

} // namespace

void joinAllDesktops(QWindow* window)
{
    if (!window)
        return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    // winId() creates the native window if there is none yet, so the properties have an id to go
    // on before the first show.
    const auto id = xcb_window_t(window->winId());

    const xcb_atom_t wmState = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t wmDesktop = atom(connection, "_NET_WM_DESKTOP");
    const std::vector<xcb_atom_t> states = {atom(connection, "_NET_WM_STATE_STICKY"),
                                            atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                            atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    const uint32_t allDesktops = 0xFFFFFFFF;

    if (!window->isVisible()) {
        // Before mapping, the properties themselves; Qt merges its own states into the list.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, wmState, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                            states.data());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, wmDesktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    } else if (const xcb_window_t root = rootOf(connection, id)) {
        // A mapped window asks the window manager.
        sendToRoot(connection, root, id, wmState, {1, states[0], states[1], 1, 0});
        // A state message has room for two atoms, so three states take two messages: sticky and
        // skip-taskbar above, skip-pager here with 0 as the empty second. The leading 1 means add,
        // the later 1 names a normal application as source.
        sendToRoot(connection, root, id, wmState, {1, states[2], 0, 1, 0});
        sendToRoot(connection, root, id, wmDesktop, {allDesktops, 1, 0, 0, 0});
    }
    // xcb buffers requests; without this they could wait until something else flushes the
    // connection.
    xcb_flush(connection);
}

} // namespace Platform::LinuxFloatingWindow
