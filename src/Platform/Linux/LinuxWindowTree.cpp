#include "Platform/Linux/LinuxWindowTree.h"

#include "Platform/Linux/LinuxXcbReply.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace Platform::LinuxWindowTree {

namespace {

// Deeper than any real window tree; a loop in a broken tree ends here.
constexpr int maximumDepth = 32;

xcb_atom_t pidAtom(xcb_connection_t* c)
{
    // Atoms belong to the server, so one lookup serves every connection to it (main thread only).
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE) {
        static const char name[] = "_NET_WM_PID";
        XcbOwned<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof(name) - 1, name), nullptr));
        if (reply)
            atom = reply->atom;
    }
    return atom;
}

qint64 processOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom)
{
    if (atom == XCB_ATOM_NONE)
        return 0;
    xcb_generic_error_t* error = nullptr;
    XcbOwned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, XCB_ATOM_CARDINAL, 0, 1), &error));
    std::free(error);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return qint64(*static_cast<const uint32_t*>(xcb_get_property_value(reply.get())));
}

} // namespace

std::optional<Owner> focusOwner(xcb_connection_t* c)
{
    XcbOwned<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // None and PointerRoot are no window.
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return std::nullopt;
    const xcb_atom_t atom = pidAtom(c);
    Owner owner;
    xcb_window_t window = focus->focus;
    for (int depth = 0; depth < maximumDepth && window != XCB_NONE; ++depth) {
        owner.windows.append(window);
        if (const qint64 pid = processOf(c, window, atom); pid > 0) {
            owner.processIdentifier = pid;
            return owner;
        }
        XcbOwned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree || tree->parent == tree->root || tree->parent == XCB_NONE)
            break;
        window = tree->parent;
    }
    // A client that does not name its process is still known by its windows.
    return owner;
}

std::optional<Owner> pointerOwner(xcb_connection_t* c, quint32 root)
{
    const xcb_atom_t atom = pidAtom(c);
    QList<xcb_window_t> path;
    xcb_window_t window = root;
    for (int depth = 0; depth < maximumDepth; ++depth) {
        XcbOwned<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(c, xcb_query_pointer(c, window), nullptr));
        if (!pointer || pointer->child == XCB_NONE)
            break;
        window = pointer->child;
        path.append(window);
    }
    if (path.isEmpty())
        return std::nullopt;
    // From the deepest window up: the first that names its process is the client.
    Owner owner;
    for (auto it = path.crbegin(); it != path.crend(); ++it) {
        owner.windows.append(*it);
        if (const qint64 pid = processOf(c, *it, atom); pid > 0) {
            owner.processIdentifier = pid;
            break;
        }
    }
    return owner;
}

} // namespace Platform::LinuxWindowTree
