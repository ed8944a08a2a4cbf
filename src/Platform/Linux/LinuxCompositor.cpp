/*
 * Tells whether a compositing manager runs on the X screen in use, by asking the server who owns
 * that screen's _NET_WM_CM_S selection. It borrows Qt's own X connection, and reports false
 * without one or when a reply fails.
 */
#include "Platform/Compositor.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace Platform {

bool LinuxCompositor::isActive() const
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return false;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();

    // The selection is per screen; Qt uses the default screen of the display.
    int screen = 0;
    // ":0.1" gives screen 1, while ":0" stays at 0. The dot must come after the colon, since a
    // host name before it may hold dots too.
    if (const char* display = std::getenv("DISPLAY")) {
        const std::string name(display);
        const auto dot = name.rfind('.');
        const auto colon = name.rfind(':');
        if (dot != std::string::npos && colon != std::string::npos && dot > colon)
            screen = std::atoi(name.c_str() + dot + 1);
    }
    const std::string atomName = "_NET_WM_CM_S" + std::to_string(screen);
    // The 1 asks for the atom only if it exists, so the query doesn't create it. Both replies are
    // malloc'ed by xcb and freed here.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(atomName.size()), atomName.c_str()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false; // nobody ever created the atom, so nobody owns it
    xcb_get_selection_owner_reply_t* owner
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner)
        return false;
    const bool active = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return active;
}

} // namespace Platform
