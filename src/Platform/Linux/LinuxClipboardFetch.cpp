// Reading the CLIPBOARD selection off the interface thread. Qt's clipboard fetches a content on
// the main thread and whole, however large: a 10 MiB text held the interface for half a second.
// Here the request goes out on a connection of our own from a worker thread, and a content that
// comes in increments (INCR) is taken piece by piece, so the caller's guard can give it up as
// soon as what arrived, or the size the owner announced, says it will not be kept.
#include "Platform/Linux/LinuxPasteboard.h"

#include "Platform/Linux/LinuxXcbConnection.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <poll.h>

namespace Platform {

namespace {

// Without a word from the owner for this long, the transfer is over.
constexpr int silenceMs = 3000;

QThreadPool& fetchPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(2);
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
