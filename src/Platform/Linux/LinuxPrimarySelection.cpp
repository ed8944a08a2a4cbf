// Reading X11's PRIMARY selection without blocking the event loop. Qt's own clipboard reads it by
// waiting inside the call for up to five seconds; here the request goes out on a connection of
// our own and its answer is polled between short asynchronous sleeps, up to a deadline.
#include "Platform/Linux/LinuxPasteboard.h"

#include "Platform/Linux/LinuxXcbReply.h"
#include "Util/Async/Async.h"

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <poll.h>

#include <chrono>

namespace Platform {

namespace {

constexpr auto pollInterval = std::chrono::milliseconds(10);
constexpr int deadlinePolls = 30; // about 300 ms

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


// Reading the CLIPBOARD selection off the interface thread. Qt's clipboard fetches a content on
// the main thread and whole, however large: a 10 MiB text held the interface for half a second.
// Here the request goes out on a connection of our own from a worker thread, and a content that
// comes in increments (INCR) is taken piece by piece, so the caller's guard can give it up as
// soon as what arrived, or the size the owner announced, says it will not be kept.
namespace {

// Without a word from the owner for this long, the transfer is over.
constexpr int silenceMs = 3000;

QThreadPool& fetchPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        // One request at a time, in the order asked: an owner such as xclip serves one requestor
        // at a time, so of two requests at once (the picture and its text) one would wait past
        // its silence limit while the other's large content came in increments, and a picture
        // could be lost to its own bytes offered again as text.
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

// The next event for which `wanted` holds, or none at the deadline or on a broken connection.
template <class Wanted>
XcbOwned<xcb_generic_event_t> awaitEvent(const XcbConnection& x, Wanted wanted)
{
    QDeadlineTimer deadline(silenceMs);
    while (!xcb_connection_has_error(x.c)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x.c)) {
            XcbOwned<xcb_generic_event_t> owned(event);
            if (wanted(owned.get()))
                return owned;
        }
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        pollfd descriptor{xcb_get_file_descriptor(x.c), POLLIN, 0};
        ::poll(&descriptor, 1, int(std::min<qint64>(left, 100)));
    }
    return {};
}

// The property's whole value, removed from the window as it is read (which, in an INCR
// transfer, asks the owner for the next piece).
std::optional<std::pair<xcb_atom_t, QByteArray>> takeProperty(const XcbConnection& x, xcb_atom_t property)
{
    XcbOwned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        x.c, xcb_get_property(x.c, 1, x.window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
    if (!reply)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get());
    return std::pair{reply->type, QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length)};
}

PasteboardFetch fetchTarget(const XcbConnection& x, xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property,
                            const PasteboardFetchGuard& guard, bool* refused)
{
    *refused = false;
    xcb_convert_selection(x.c, x.window, selection, target, property, XCB_CURRENT_TIME);
    xcb_flush(x.c);
    XcbOwned<xcb_generic_event_t> notify = awaitEvent(x, [](xcb_generic_event_t* event) {
        return (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
    });
    if (!notify)
        return {};
    if (reinterpret_cast<xcb_selection_notify_event_t*>(notify.get())->property == XCB_ATOM_NONE) {
        *refused = true;
        return {};
    }
    std::optional<std::pair<xcb_atom_t, QByteArray>> first = takeProperty(x, property);
    if (!first)
        return {};
    const xcb_atom_t incr = x.atom("INCR");
    if (first->first != incr) {
        PasteboardFetch result;
        result.abandoned = guard && !guard(first->second, first->second.size());
        result.data = std::move(first->second);
        return result;
    }
    // In increments: the INCR value is the owner's lower bound of the size; the pieces follow,
    // each when the last one was taken, and an empty one ends the transfer.
    qint64 announced = -1;
    if (first->second.size() >= 4)
        announced = *reinterpret_cast<const quint32*>(first->second.constData());
    QByteArray data;
    if (announced > 0 && announced < (qint64(1) << 31))
        data.reserve(announced);
    PasteboardFetch result;
    if (guard && !guard(data, announced)) {
        result.abandoned = true;
        return result;
    }
    for (;;) {
        XcbOwned<xcb_generic_event_t> changed = awaitEvent(x, [&](xcb_generic_event_t* event) {
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* notice = reinterpret_cast<xcb_property_notify_event_t*>(event);
            return notice->atom == property && notice->state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!changed)
            return {};
        std::optional<std::pair<xcb_atom_t, QByteArray>> piece = takeProperty(x, property);
        if (!piece)
            return {};
        if (piece->second.isEmpty())
            break;
        data += piece->second;
        if (guard && !guard(data, announced)) {
            // Leaving stops the transfer: the window goes with the connection, and the owner
            // gives up on a requestor that is gone.
            result.abandoned = true;
            result.data = std::move(data);
            return result;
        }
    }
    result.data = std::move(data);
    return result;
}

PasteboardFetch fetchFromOwner(const QString& type, const PasteboardFetchGuard& guard)
{
    XcbConnection x;
    if (!x.ok())
        return {};
    x.createWindow(XCB_EVENT_MASK_PROPERTY_CHANGE);
    if (!x.window)
        return {};
    const xcb_atom_t selection = x.atom("CLIPBOARD");
    const xcb_atom_t property = x.atom("VELTORA_CLIPBOARD");
    QList<QByteArray> targets;
    const bool text = type == QLatin1String(Pasteboard::plainTextType);
    if (text)
        targets = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING"};
    else
        targets = {type.toUtf8()};
    for (const QByteArray& name : std::as_const(targets)) {
        const xcb_atom_t target = x.atom(name.constData());
        if (target == XCB_ATOM_NONE)
            continue;
        bool refused = false;
        PasteboardFetch result = fetchTarget(x, selection, target, property, guard, &refused);
        if (refused)
            continue;
        // GTK hands its text out with CR LF line breaks; X11 text breaks lines with LF alone.
        if (text && result.data) {
            if (name == "STRING")
                result.data = QString::fromLatin1(*result.data).toUtf8();
            result.data->replace("\r\n", "\n");
        }
        return result;
    }
    return {};
}

} // namespace

QFuture<PasteboardFetch> LinuxPasteboard::fetch(const QString& type, const PasteboardFetchGuard& guard)
{
    // Our own content is in memory already, and only this thread can hand it over.
    if (m_ours || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Pasteboard::fetch(type, guard);
    return QtConcurrent::run(&fetchPool(), [type, guard] { return fetchFromOwner(type, guard); });
}

} // namespace Platform
