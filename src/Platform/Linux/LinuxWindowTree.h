#pragma once

#include <QList>

#include <optional>

struct xcb_connection_t;

namespace Platform::LinuxWindowTree {

// A window that names its process (_NET_WM_PID), with the windows from the one asked about up to
// it: for a focus inside a client, its child windows, then the client window itself.
struct Owner {
    qint64 processIdentifier = 0;
    QList<quint32> windows;
};

// The owner of the window that holds the keyboard focus, none when the focus is on no window.
std::optional<Owner> focusOwner(xcb_connection_t* connection);
// The owner of the deepest window under the pointer, none over the bare desktop.
std::optional<Owner> pointerOwner(xcb_connection_t* connection, quint32 root);

} // namespace Platform::LinuxWindowTree
