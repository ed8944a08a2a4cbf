// Reading X11's PRIMARY selection without blocking the event loop. Qt's own clipboard reads it by
// waiting inside the call for up to five seconds; here the request goes out on a connection of
// our own and its answer is polled between short asynchronous sleeps, up to a deadline.
#include "Platform/Linux/LinuxPasteboard.h"

#include "Platform/Linux/LinuxXcbConnection.h"
#include "Util/Async/Async.h"

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <chrono>

namespace Platform {

namespace {

constexpr auto pollInterval = std::chrono::milliseconds(10);
constexpr int deadlinePolls = 30; // about 300 ms

using Connection = XcbConnection;

// The process behind a window. The selection is usually owned by a hidden window that names no
// process; every window a client creates shares the client's resource-id base, so a top-level
// window of the same base that names its process names the owner's.
qint64 processOf(const Connection& x, xcb_window_t owner, xcb_window_t root)
{
    const xcb_atom_t pidAtom = x.atom("_NET_WM_PID");
    if (pidAtom == XCB_ATOM_NONE)
        return 0;
    if (const auto pid = x.cardinal(owner, pidAtom))
        return *pid;
    const quint32 mask = xcb_get_setup(x.c)->resource_id_mask;
    const quint32 base = owner & ~mask;
    const xcb_atom_t clients = x.atom("_NET_CLIENT_LIST");
    XcbOwned<xcb_get_property_reply_t> list(
        xcb_get_property_reply(x.c, xcb_get_property(x.c, 0, root, clients, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    if (list && list->format == 32) {
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        const int count = xcb_get_property_value_length(list.get()) / 4;
        for (int i = 0; i < count; ++i) {
            if ((windows[i] & ~mask) != base)
                continue;
            if (const auto pid = x.cardinal(windows[i], pidAtom))
                return *pid;
        }
    }
    return 0;
}

// Waits for the owner's SelectionNotify; whether it came (with a property) before the deadline.
QCoro::Task<std::optional<bool>> awaitNotify(const Connection& x)
{
    for (int poll = 0; poll < deadlinePolls; ++poll) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x.c)) {
            const bool notify = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
            const auto* selection = reinterpret_cast<xcb_selection_notify_event_t*>(event);
            const bool converted = notify && selection->property != XCB_ATOM_NONE;
            std::free(event);
            if (notify)
                co_return converted;
        }
        if (xcb_connection_has_error(x.c))
            co_return std::nullopt;
        QCoro::Task<> sleeping = sleepFor(pollInterval, CancelToken());
        co_await sleeping;
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<SelectedText>> LinuxPasteboard::primarySelection()
{
    Connection x;
    if (!x.ok())
        co_return std::nullopt;
    xcb_screen_t* screen = x.screen();
    if (!screen)
        co_return std::nullopt;
    XcbOwned<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(x.c, xcb_get_selection_owner(x.c, XCB_ATOM_PRIMARY), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        co_return std::nullopt;
    const qint64 process = processOf(x, owner->owner, screen->root);

    x.createWindow(0);
    const xcb_atom_t property = x.atom("VELTORA_PRIMARY");
    const xcb_atom_t incr = x.atom("INCR");
    // UTF-8 first; owners that only speak the old Latin-1 target are asked for that.
    for (const xcb_atom_t target : {x.atom("UTF8_STRING"), xcb_atom_t(XCB_ATOM_STRING)}) {
        if (target == XCB_ATOM_NONE)
            continue;
        xcb_convert_selection(x.c, x.window, XCB_ATOM_PRIMARY, target, property, XCB_CURRENT_TIME);
        xcb_flush(x.c);
        QCoro::Task<std::optional<bool>> notified = awaitNotify(x);
        const std::optional<bool> converted = co_await notified;
        if (!converted)
            co_return std::nullopt; // no answer in time: do not wait twice
        if (!*converted)
            continue;
        // A selected text is small; one that comes in increments is far beyond what a card takes.
        XcbOwned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            x.c, xcb_get_property(x.c, 1, x.window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr));
        if (!reply || reply->type == incr || reply->format != 8)
            co_return std::nullopt;
        const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               xcb_get_property_value_length(reply.get()));
        const QString text = target == XCB_ATOM_STRING ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
        co_return SelectedText{text, process};
    }
    co_return std::nullopt;
}

} // namespace Platform
