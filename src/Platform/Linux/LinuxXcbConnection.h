/*
 * Opens a private X connection for the object's lifetime and wraps the few requests made over it.
 * Check ok() before the rest: screen() reads the server's setup data, which a failed connection
 * does not have, and createWindow() builds on screen(). atom() and cardinal() each wait for a
 * reply and turn a failed request into XCB_ATOM_NONE or nullopt.
 */
#pragma once

#include "Platform/Linux/LinuxXcbReply.h"

#include <QByteArray>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <optional>

namespace Platform {

// A connection of our own to the X server, for reading a selection away from Qt's, with the
// window that receives what the owner hands over (destroyed with the connection).
struct XcbConnection {
    XcbConnection()
        : c(xcb_connect(nullptr, &screenNumber))
    {
    }
    ~XcbConnection()
    {
        if (window)
            xcb_destroy_window(c, window);
        xcb_disconnect(c);
    }
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    // xcb_connect returns an object even when it fails, so the pointer alone proves nothing.
    bool ok() const { return c && !xcb_connection_has_error(c); }

    xcb_screen_t* screen() const
    {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        return it.rem ? it.data : nullptr;
    }

    xcb_atom_t atom(const char* name) const
    {
        XcbOwned<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Asks for one 32-bit unit, so a longer list yields its first value. An absent property comes
    // back with format 0, one of another type with no data; both give nullopt.
    std::optional<quint32> cardinal(xcb_window_t w, xcb_atom_t property) const
    {
        XcbOwned<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return std::nullopt;
        return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    }

    // The receiving window; `events` is its event mask.
    void createWindow(quint32 events)
    {
        // With no screen, window stays 0 and the destructor skips the destroy request.
        xcb_screen_t* root = screen();
        if (!root)
            return;
        window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          root->root_visual, events ? XCB_CW_EVENT_MASK : 0, events ? &events : nullptr);
    }

    xcb_connection_t* c;
    int screenNumber = 0;
    xcb_window_t window = 0;
};

} // namespace Platform
