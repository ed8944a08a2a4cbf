/*
 * Finds out which applications have windows on an X display, which one is in front, and brings one
 * forward on request. It reads the window manager's lists from the root window over a connection
 * of its own, collects the properties of each window, and matches them with desktop entries to
 * describe the application. Changes of the active window arrive through a socket notifier and are
 * announced by a signal. Direct queries share that connection and can take events off the socket,
 * so they queue another pass over the event queue. Without a working connection the window queries
 * return empty results.
 */
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/ScreenGeometry.h"

#include "Platform/Linux/ApplicationIdentities.h"
#include "Platform/Linux/DesktopEntries.h"
#include "Util/AppIdentity.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QSysInfo>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <unistd.h>

namespace Platform {

namespace {

// xcb allocates its replies with malloc, so they must be released with free and not with delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// One window's answers, taken at one moment. A property that is missing or malformed leaves its
// field at the default, so pid 0 means the process is not known. When exists is false, the window
// was gone and the rest says nothing.
struct WindowFacts {
    bool exists = false;
    bool viewable = false;
    qint64 pid = 0;
    QString wmInstance;
    QString wmClass;
    QString desktopId;
    QString title;
    xcb_atom_t type = XCB_ATOM_NONE; // the first (preferred) window type, none when unset
    QList<xcb_atom_t> states;
};

// Gives an empty string for a missing reply, a property that is not made of bytes, and an empty
// value alike, which lets callers fall back to another property with a simple isEmpty test.
QString textOf(const xcb_get_property_reply_t* reply, xcb_atom_t utf8Type)
{
    if (!reply || reply->format != 8)
        return {};
    const int length = xcb_get_property_value_length(reply);
    if (length <= 0)
        return {};
    QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply)), length);
    // Some clients count the terminating zero as part of the value; left in, it would break
    // comparisons with names.
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    // STRING is Latin-1 by definition; COMPOUND_TEXT is read the same way, which is exact for its
    // ASCII subset, the only part window titles of this kind use in practice.
    return reply->type == utf8Type ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// The length is in bytes and an atom takes four, so a value of 12 bytes holds three atoms. The
// type is checked as well, since any client can store anything under a property name.
QList<xcb_atom_t> atomsOf(const xcb_get_property_reply_t* reply)
{
    QList<xcb_atom_t> out;
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return out;
    const int count = xcb_get_property_value_length(reply) / 4;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    for (int i = 0; i < count; ++i)
        out.append(atoms[i]);
    return out;
}

} // namespace

// Holds the connection and everything read through it. The methods that send requests expect
// connected() to have been checked by their caller, apart from those that check it themselves.
struct LinuxWorkspace::Private {
    LinuxWorkspace* q = nullptr;
    xcb_connection_t* conn = nullptr;
    // Filled by the constructor with the atoms of the window manager hints; its members may be
    // used only once ewmhReady is true.
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;
    xcb_window_t root = XCB_WINDOW_NONE;
    int screen = 0;
    xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;
    xcb_atom_t kdeDesktopFile = XCB_ATOM_NONE;
    QSocketNotifier* notifier = nullptr;
    // True while a queued processEvents call is waiting, so that many queries in a row lead to one
    // call.
    bool drainQueued = false;
    // The server time of the latest event seen, for requests that must carry one.
    xcb_timestamp_t lastServerTime = XCB_CURRENT_TIME;
    bool lossReported = false;
    DesktopEntries entries;
    // Compared with the machine name a client sets on its window, to tell local processes from
    // remote ones.
    QString localHost = QSysInfo::machineHostName();

    // An xcb connection that has failed stays failed, so once this turns false it does not become
    // true again.
    bool connected() const { return conn && ewmhReady && !xcb_connection_has_error(conn); }

    // The zero asks the server to create the atom if it does not exist yet. The result is
    // therefore usable even when the first application to set the property starts later; none is
    // returned only when the request fails.
    xcb_atom_t intern(const char* name)
    {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(conn, 0, uint16_t(qstrlen(name)), name);
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(conn, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Only sends the request. The length counts units of four bytes: 1 is enough for a process
    // number or a window, and 256 reads up to 1024 bytes of text. Each cookie should be passed to
    // answer, or its reply stays behind in xcb.
    xcb_get_property_cookie_t ask(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint32_t length)
    {
        return xcb_get_property(conn, 0, window, property, type, 0, length);
    }

    // Waits for the reply. A window that has closed in the meantime yields null, an ordinary case
    // here. The error is then ours to free.
    XcbReply<xcb_get_property_reply_t> answer(xcb_get_property_cookie_t cookie)
    {
        xcb_generic_error_t* error = nullptr;
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(conn, cookie, &error));
        std::free(error);
        return reply;
    }

    // Nothing is returned both when the property cannot be read and when it names no window;
    // callers treat the two alike.
    std::optional<xcb_window_t> activeWindow()
    {
        auto reply = answer(ask(root, ewmh._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW, 1));
        // A property that is not set still gets a reply, with format 0 and no value, so the size
        // must be checked before the value is read.
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return std::nullopt;
        const xcb_window_t window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        // openbox clears the property for a moment between two windows; that is not a switch.
        if (window == XCB_WINDOW_NONE)
            return std::nullopt;
        return window;
    }

    // The window with its frame (_NET_FRAME_EXTENTS) in root coordinates; empty when the
    // window is gone.
    QRectF frameBounds(xcb_window_t window)
    {
        const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(conn, window);
        // The geometry's own position is relative to the parent, which is the frame once a window
        // manager has reparented the window. Translating the window's point 0,0 gives its place on
        // the root instead.
        const xcb_translate_coordinates_cookie_t originCookie = xcb_translate_coordinates(conn, window, root, 0, 0);
        const auto extentsCookie = ask(window, ewmh._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, 4);
        XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, geometryCookie, nullptr));
        XcbReply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(conn, originCookie, nullptr));
        auto extents = answer(extentsCookie);
        if (!geometry || !origin)
            return {};
        double left = 0, right = 0, top = 0, bottom = 0;
        // A window without this property is taken to have no frame, so its bounds are those of the
        // client.
        if (extents && extents->format == 32 && xcb_get_property_value_length(extents.get()) >= 16) {
            // The order of the hint is left, right, top, bottom. A client of 640 x 480 at 100,80
            // with extents 2, 2, 24, 4 gives a rectangle of 644 x 508 at 98,56.
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(extents.get()));
            left = values[0];
            right = values[1];
            top = values[2];
            bottom = values[3];
        }
        return QRectF(origin->dst_x - left, origin->dst_y - top, geometry->width + left + right,
                      geometry->height + top + bottom);
    }

    // The client window alone, without the frame, in root coordinates; empty when it is gone.
    QRectF clientBounds(xcb_window_t window)
    {
        const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(conn, window);
        const xcb_translate_coordinates_cookie_t originCookie = xcb_translate_coordinates(conn, window, root, 0, 0);
        xcb_generic_error_t* error = nullptr;
        XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, geometryCookie, &error));
        std::free(error);
        error = nullptr;
        XcbReply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(conn, originCookie, &error));
        std::free(error);
        if (!geometry || !origin)
            return {};
        return QRectF(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

    // Serves both client lists of the root window. The stacking list runs from the bottom window
    // to the top one, which is why its users walk it backwards. At most 4096 windows are read.
    QList<xcb_window_t> windowList(xcb_atom_t property)
    {
        QList<xcb_window_t> out;
        auto reply = answer(ask(root, property, XCB_ATOM_WINDOW, 4096));
        if (!reply || reply->format != 32)
            return out;
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        for (int i = 0; i < count; ++i)
            out.append(windows[i]);
        return out;
    }

    // Needs a live connection, but not a live window: if it has closed, the property answers come
    // back empty and exists is false. A property added here needs its question among the first
    // group and its answer below, or the single round trip is lost.
    WindowFacts facts(xcb_window_t window)
    {
        // All questions go out before the first answer is awaited: one round trip per window.
        const xcb_get_window_attributes_cookie_t attributesCookie = xcb_get_window_attributes(conn, window);
        const auto pidCookie = ask(window, ewmh._NET_WM_PID, XCB_ATOM_CARDINAL, 1);
        const auto machineCookie = ask(window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_GET_PROPERTY_TYPE_ANY, 256);
        const auto classCookie = ask(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
        const auto netNameCookie = ask(window, ewmh._NET_WM_NAME, ewmh.UTF8_STRING, 1024);
        const auto nameCookie = ask(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 1024);
        const auto typeCookie = ask(window, ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 32);
        const auto stateCookie = ask(window, ewmh._NET_WM_STATE, XCB_ATOM_ATOM, 32);
        std::optional<xcb_get_property_cookie_t> gtkCookie;
        std::optional<xcb_get_property_cookie_t> kdeCookie;
        if (gtkApplicationId != XCB_ATOM_NONE)
            gtkCookie = ask(window, gtkApplicationId, XCB_GET_PROPERTY_TYPE_ANY, 256);
        if (kdeDesktopFile != XCB_ATOM_NONE)
            kdeCookie = ask(window, kdeDesktopFile, XCB_GET_PROPERTY_TYPE_ANY, 256);

        WindowFacts f;
        xcb_generic_error_t* error = nullptr;
        XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(conn, attributesCookie, &error));
        std::free(error);
        f.exists = attributes != nullptr;
        f.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;

        if (auto pid = answer(pidCookie); pid && pid->format == 32 && xcb_get_property_value_length(pid.get()) >= 4)
            f.pid = qint64(*static_cast<const uint32_t*>(xcb_get_property_value(pid.get())));
        // A client of another machine shown on this display names a process of that machine:
        // the process here with its number is someone else's.
        const QString machine = textOf(answer(machineCookie).get(), ewmh.UTF8_STRING);
        // An unset machine name counts as local. Clearing the number also makes describe leave out
        // the start time, so the application is afterwards recognized by its window alone.
        if (!machine.isEmpty() && machine != localHost)
            f.pid = 0;
        // The property holds two zero-terminated strings, instance then class: an xterm window
        // gives the parts xterm, XTerm and an empty one after the last zero.
        if (auto cls = answer(classCookie); cls && cls->format == 8) {
            const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(cls.get())),
                                   xcb_get_property_value_length(cls.get()));
            const QList<QByteArray> parts = bytes.split('\0');
            f.wmInstance = parts.size() > 0 ? QString::fromLocal8Bit(parts.at(0)) : QString();
            f.wmClass = parts.size() > 1 ? QString::fromLocal8Bit(parts.at(1)) : QString();
        }
        const QString netName = textOf(answer(netNameCookie).get(), ewmh.UTF8_STRING);
        const QString plainName = textOf(answer(nameCookie).get(), ewmh.UTF8_STRING);
        // xterm and other older clients set only WM_NAME.
        f.title = netName.isEmpty() ? plainName : netName;
        const QList<xcb_atom_t> types = atomsOf(answer(typeCookie).get());
        f.type = types.isEmpty() ? xcb_atom_t(XCB_ATOM_NONE) : types.first();
        f.states = atomsOf(answer(stateCookie).get());
        if (gtkCookie)
            f.desktopId = textOf(answer(*gtkCookie).get(), ewmh.UTF8_STRING);
        // The answer is fetched even when the GTK identifier is already known, so that no reply is
        // left waiting; the GTK one wins.
        if (kdeCookie) {
            const QString kde = textOf(answer(*kdeCookie).get(), ewmh.UTF8_STRING);
            if (f.desktopId.isEmpty())
                f.desktopId = kde;
        }
        return f;
    }

    // A window that sets no type is treated as a normal one, as older clients do not know the
    // hint.
    bool isOrdinaryType(xcb_atom_t type) const
    {
        return type == XCB_ATOM_NONE || type == ewmh._NET_WM_WINDOW_TYPE_NORMAL || type == ewmh._NET_WM_WINDOW_TYPE_DIALOG;
    }

    // Builds the application's identity from what the window says about itself, going from the
    // most specific source to the least. The entries should have been refreshed shortly before,
    // which the callers do once for a whole list and not for each window.
    RunningApplication describe(xcb_window_t window, const WindowFacts& f)
    {
        RunningApplication app;
        app.windowId = window;
        app.processIdentifier = f.pid;
        // Process numbers are reused, so the start time is kept beside the number; isTerminated
        // and focusedWindow depend on the pair.
        app.processStartTime = f.pid > 0 ? processStartTime(f.pid) : 0;
        app.activationPolicy = isOrdinaryType(f.type) && !f.states.contains(ewmh._NET_WM_STATE_SKIP_TASKBAR)
                                   ? ActivationPolicy::regular
                                   : ActivationPolicy::accessory;
        // This process knows its own identity, so no desktop entry has to be installed for it to
        // be recognized.
        if (f.pid > 0 && f.pid == qint64(::getpid())) {
            app.bundleIdentifier = AppIdentity::bundleIdentifier;
            app.localizedName = AppIdentity::applicationName;
            return app;
        }
        QStringList names;
        for (const QString& name : {f.desktopId, f.wmClass, f.wmInstance}) {
            if (!name.isEmpty())
                names.append(name);
        }
        // The desktop identifier names an entry directly and is tried first. Then the class and
        // the instance are looked up as window classes, and only after that as entry names; the
        // first hit ends the search.
        std::optional<DesktopEntry> entry = entries.find(f.desktopId);
        if (!entry)
            entry = entries.findByWindowClass(f.wmClass);
        if (!entry)
            entry = entries.findByWindowClass(f.wmInstance);
        if (!entry)
            entry = entries.find(f.wmClass);
        if (!entry)
            entry = entries.find(f.wmInstance);
        // The window's own names are tried against the table before the name of the entry found
        // for it.
        std::optional<QString> bundle = ApplicationIdentities::resolve(names);
        if (!bundle && entry)
            bundle = ApplicationIdentities::bundleIdentifier(entry->id);
        if (!bundle) {
            // Applications outside the table keep a Linux identifier of their own.
            if (!f.desktopId.isEmpty())
                bundle = f.desktopId;
            else if (entry)
                bundle = entry->id;
            else if (!names.isEmpty())
                bundle = names.first();
        }
        app.bundleIdentifier = bundle;
        // Keeps the Linux name even where the table has supplied another bundle identifier.
        if (!f.desktopId.isEmpty())
            app.desktopId = f.desktopId;
        else if (entry)
            app.desktopId = entry->id;
        else if (!names.isEmpty())
            app.desktopId = names.first();
        if (entry)
            app.localizedName = entry->displayName(Localization::currentLanguage());
        else if (!f.wmClass.isEmpty())
            app.localizedName = f.wmClass;
        else if (!f.wmInstance.isEmpty())
            app.localizedName = f.wmInstance;
        return app;
    }

    // The applications of the _NET_CLIENT_LIST windows that `accept` takes, in the list's order,
    // each instance once (at its first window).
    template <class Accept>
    QList<RunningApplication> clientApplications(Accept accept)
    {
        QList<RunningApplication> out;
        if (!connected())
            return out;
        // Done before the loop, so that all windows of one call are matched against the same set
        // of entries.
        entries.refresh();
        for (const xcb_window_t window : windowList(ewmh._NET_CLIENT_LIST)) {
            const WindowFacts f = facts(window);
            // A window can close between the reading of the list and the questions about it.
            if (!f.exists)
                continue;
            const RunningApplication app = describe(window, f);
            if (!accept(app))
                continue;
            const bool known = std::any_of(out.cbegin(), out.cend(),
                                           [&app](const RunningApplication& other) { return other.isSameInstance(app); });
            if (!known)
                out.append(app);
        }
        queueDrain();
        return out;
    }

    // A higher number lies further to the front. The dock is tested first because it is not an
    // ordinary type either and would otherwise get 3. A normal window or dialog gets 0 unless it
    // is kept above the others.
    int layerOf(const WindowFacts& f) const
    {
        if (f.type == ewmh._NET_WM_WINDOW_TYPE_DOCK)
            return 20;
        if (!isOrdinaryType(f.type) || f.states.contains(ewmh._NET_WM_STATE_ABOVE))
            return 3;
        return 0;
    }

    // Every change of the active window to a real window is announced, even when it is the same
    // application as the last one announced: several changes can arrive in one batch and only the
    // value at the end can be read, so skipping "repeats" would lose a switch away and back again
    // that an observer had already seen half of. Observers treat a repeat as a refresh.
    void announceActivation()
    {
        entries.refresh();
        const std::optional<xcb_window_t> window = activeWindow();
        if (!window)
            return;
        // The window may have closed since the property was read; nothing is announced then.
        const WindowFacts f = facts(*window);
        if (!f.exists)
            return;
        Q_EMIT q->applicationActivated(describe(*window, f));
    }

    // Runs from the socket notifier and from queued calls. It empties xcb's queue completely,
    // because the notifier fires for data on the socket and not for events already taken off it.
    void processEvents()
    {
        // Cleared before any work, so that a query made by an observer during the announcement can
        // queue the next pass.
        drainQueued = false;
        if (!connected()) {
            reportLoss();
            return;
        }
        for (;;) {
            // Several changes in one batch lead to one announcement, since only the latest value
            // can be read. The flag starts afresh on each pass, and the loop ends with the first
            // pass that finds no change.
            bool activeChanged = false;
            while (xcb_generic_event_t* event = xcb_poll_for_event(conn)) {
                // The top bit marks events sent by another client and is masked out for the
                // comparison. Everything that is not a property change is dropped, but still has
                // to be freed.
                if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
                    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                    // Taken from any property change, not just that of the active window, so that
                    // activate can send a recent time.
                    lastServerTime = notify->time;
                    if (notify->window == root && notify->atom == ewmh._NET_ACTIVE_WINDOW)
                        activeChanged = true;
                }
                std::free(event);
            }
            if (!activeChanged || !connected())
                break;
            // Reading the new window may queue further events; the next pass takes them.
            announceActivation();
        }
        if (!connected())
            reportLoss();
    }

    // Round trips made outside the event handler can pull events off the socket into xcb's
    // queue, where the socket notifier no longer sees them; read them on the next turn.
    void queueDrain()
    {
        // The notifier is checked too: without it the constructor did not finish, and there are no
        // events to read.
        if (drainQueued || !notifier || !connected())
            return;
        drainQueued = true;
        // q is the context of the call, so Qt discards a call still waiting when the workspace is
        // destroyed.
        QMetaObject::invokeMethod(
            q, [this] { processEvents(); }, Qt::QueuedConnection);
    }

    // A closed socket stays readable, so an enabled notifier would fire without end. The warning
    // is written once, however often the loss is noticed.
    void reportLoss()
    {
        if (notifier)
            notifier->setEnabled(false);
        if (!lossReported && conn) {
            lossReported = true;
            Log::warn(QStringLiteral("X connection lost; front application tracking stopped"));
        }
    }
};

// Each early return leaves connected() false, so the object can still be used and its window
// queries answer with nothing.
LinuxWorkspace::LinuxWorkspace(QObject* parent)
    : Workspace(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
    int screenNumber = 0;
    d->conn = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, and that object must be released too.
    if (xcb_connection_has_error(d->conn)) {
        xcb_disconnect(d->conn);
        d->conn = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(d->conn));
    // The server can have several screens; this walks to the one the display name selected.
    for (int i = 0; it.rem > 0 && i < screenNumber; ++i)
        xcb_screen_next(&it);
    if (it.rem <= 0 || !it.data)
        return;
    d->root = it.data->root;
    d->screen = screenNumber;
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(d->conn, &d->ewmh);
    // This waits for the replies and also frees the cookies.
    d->ewmhReady = xcb_ewmh_init_atoms_replies(&d->ewmh, cookies, nullptr) != 0;
    if (!d->ewmhReady)
        return;
    d->gtkApplicationId = d->intern("_GTK_APPLICATION_ID");
    d->kdeDesktopFile = d->intern("_KDE_NET_WM_DESKTOP_FILE");

    // Property changes on the root window are not exclusive: selecting them on this connection
    // leaves every other client's selection (Qt's included) as it is.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(d->conn, d->root, XCB_CW_EVENT_MASK, &mask);
    // The request has no reply that anyone waits for, so without a flush it could stay in the
    // output buffer and no event would arrive.
    xcb_flush(d->conn);

    d->notifier = new QSocketNotifier(xcb_get_file_descriptor(d->conn), QSocketNotifier::Read, this);
    connect(d->notifier, &QSocketNotifier::activated, this, [this] { d->processEvents(); });
    // Handles events that have already been read into the queue. The window active at this moment
    // is not announced unless a change of it is reported.
    d->queueDrain();
}

// The notifier goes first because it watches the descriptor that xcb_disconnect closes. The checks
// cover a constructor that returned early.
LinuxWorkspace::~LinuxWorkspace()
{
    delete d->notifier;
    d->notifier = nullptr;
    if (d->ewmhReady)
        xcb_ewmh_connection_wipe(&d->ewmh);
    if (d->conn)
        xcb_disconnect(d->conn);
}

bool LinuxWorkspace::isAvailable() const
{
    return d->connected();
}

std::optional<RunningApplication> LinuxWorkspace::frontmostApplication()
{
    if (!d->connected())
        return std::nullopt;
    // Picks up changes in the installed desktop entries before describe looks the window up.
    d->entries.refresh();
    std::optional<RunningApplication> out;
    if (const auto window = d->activeWindow()) {
        const WindowFacts f = d->facts(*window);
        if (f.exists)
            out = d->describe(*window, f);
    }
    d->queueDrain();
    return out;
}

QList<RunningApplication> LinuxWorkspace::allRunningApplications()
{
    return d->clientApplications([](const RunningApplication&) { return true; });
}

QList<RunningApplication> LinuxWorkspace::runningApplications(const QString& bundleIdentifier)
{
    // Filtered before the instances are merged: a process whose windows name different
    // applications (a browser and its web apps) is found through any of them.
    return d->clientApplications(
        [&bundleIdentifier](const RunningApplication& app) { return app.bundleIdentifier == bundleIdentifier; });
}

// With a process number the answer comes from /proc and needs no X connection. Without one it
// rests on the window the application was seen through.
bool LinuxWorkspace::isTerminated(const RunningApplication& application)
{
    if (application.processIdentifier > 0) {
        const quint64 started = processStartTime(application.processIdentifier);
        if (started == 0)
            return true;
        // A different start time means the number now belongs to another process: seen with 5000
        // and read as 9000, the application has ended. With no recorded start time, any live
        // process under that number counts as the application.
        return application.processStartTime != 0 && started != application.processStartTime;
    }
    // An application with neither process nor window is not called terminated, as nothing can be
    // checked. One known by its window is, once the connection is lost.
    if (application.windowId == 0 || !d->connected())
        return application.windowId != 0;
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(d->conn, xcb_get_window_attributes(d->conn, application.windowId), &error));
    std::free(error);
    d->queueDrain();
    return attributes == nullptr;
}

// The list runs from the front window to the back, the reverse of the stacking property.
QList<Workspace::WindowInfo> LinuxWorkspace::onScreenWindows()
{
    QList<WindowInfo> out;
    if (!d->connected())
        return out;
    const QList<xcb_window_t> stacking = d->windowList(d->ewmh._NET_CLIENT_LIST_STACKING);
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
        const WindowFacts f = d->facts(*it);
        // Viewable alone is not enough, as some window managers keep a minimized window mapped and
        // only mark it hidden.
        if (!f.exists || !f.viewable || f.states.contains(d->ewmh._NET_WM_STATE_HIDDEN)
            || f.type == d->ewmh._NET_WM_WINDOW_TYPE_DESKTOP)
            continue;
        // Root coordinates are Qt's global ones; bounds count from the primary screen's corner.
        const QRectF bounds = d->frameBounds(*it).translated(-ScreenGeometry::primaryGeometry().topLeft());
        // With the primary screen at 1920,0, a window at 2000,50 on the root is reported at 80,50.
        const QRectF client = d->clientBounds(*it).translated(-ScreenGeometry::primaryGeometry().topLeft());
        out.append(WindowInfo{f.pid, d->layerOf(f), f.title, bounds, quint32(*it), client});
    }
    d->queueDrain();
    return out;
}

// Prefers the active window if it belongs to the process, whatever its type. Otherwise it takes
// the process's topmost visible window, and there only normal ones, so that a dialog or a tool
// window is not chosen by its stacking alone.
std::optional<quint32> LinuxWorkspace::focusedWindow(const RunningApplication& application)
{
    // A process identifier alone could name a later process: the start time must be known too.
    if (!d->connected() || application.processIdentifier <= 0 || application.processStartTime == 0
        || isTerminated(application))
        return std::nullopt;
    std::optional<quint32> out;
    if (const auto active = d->activeWindow()) {
        const WindowFacts f = d->facts(*active);
        if (f.exists && f.pid == application.processIdentifier)
            out = *active;
    }
    if (!out) {
        const QList<xcb_window_t> stacking = d->windowList(d->ewmh._NET_CLIENT_LIST_STACKING);
        for (auto it = stacking.crbegin(); it != stacking.crend() && !out; ++it) {
            const WindowFacts f = d->facts(*it);
            if (f.exists && f.viewable && f.pid == application.processIdentifier
                && (f.type == XCB_ATOM_NONE || f.type == d->ewmh._NET_WM_WINDOW_TYPE_NORMAL)
                && !f.states.contains(d->ewmh._NET_WM_STATE_HIDDEN))
                out = *it;
        }
    }
    d->queueDrain();
    return out;
}

// Nothing means that the window is gone, while an empty string means that it has no title. Both
// names are requested before the first wait.
std::optional<QString> LinuxWorkspace::windowTitle(quint32 window)
{
    if (!d->connected() || window == 0)
        return std::nullopt;
    const auto netName = d->ask(window, d->ewmh._NET_WM_NAME, d->ewmh.UTF8_STRING, 1024);
    const auto plainName = d->ask(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 1024);
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_get_property_reply_t> net(xcb_get_property_reply(d->conn, netName, &error));
    // A window that is gone answers BadWindow.
    const bool gone = error != nullptr;
    std::free(error);
    // Fetched before the early return below, so that the second reply does not stay behind in xcb.
    auto plain = d->answer(plainName);
    d->queueDrain();
    if (gone)
        return std::nullopt;
    const QString title = textOf(net.get(), d->ewmh.UTF8_STRING);
    return title.isEmpty() ? textOf(plain.get(), d->ewmh.UTF8_STRING) : title;
}

// Gives the client area without the window manager's frame, relative to the primary screen.
std::optional<QRectF> LinuxWorkspace::windowFrame(quint32 window)
{
    if (!d->connected() || window == 0)
        return std::nullopt;
    const QRectF bounds = d->clientBounds(window);
    d->queueDrain();
    // An X window is at least one pixel wide and high, so a null rectangle can only mean that it
    // could not be read.
    if (bounds.isNull())
        return std::nullopt;
    return bounds.translated(-ScreenGeometry::primaryGeometry().topLeft());
}

// Tries the Linux names known for the identifier in their order, then the identifier itself. It
// works without an X connection.
std::optional<QString> LinuxWorkspace::applicationLocation(const QString& bundleIdentifier)
{
    d->entries.refresh();
    for (const QString& name : ApplicationIdentities::linuxNames(bundleIdentifier)) {
        if (const auto entry = d->entries.find(name))
            return entry->path;
    }
    // The id is compared as well, so an entry that find returns under a different id is not
    // accepted.
    if (const auto entry = d->entries.find(bundleIdentifier); entry && entry->id == bundleIdentifier)
        return entry->path;
    return std::nullopt;
}

bool LinuxWorkspace::openApplication(const QString& location)
{
    const auto entry = DesktopEntries::read(location, QFileInfo(location).fileName());
    if (!entry)
        return false;
    const auto command = entry->commandLine();
    if (!command)
        return false;
    // Program and arguments are passed separately, with no shell to interpret them. The result
    // only says whether the process could be started.
    return QProcess::startDetached(command->first(), command->mid(1));
}

bool LinuxWorkspace::activate(const RunningApplication& application)
{
    if (!d->connected())
        return false;
    // The application's window highest in the stacking order; the one it was seen through
    // when nothing else of it is listed.
    const auto belongs = [&](xcb_window_t window, const WindowFacts& f) {
        if (!f.exists)
            return false;
        // The number alone could belong to a later process, so the start time is checked through
        // isTerminated as well.
        if (application.processIdentifier > 0)
            return f.pid == application.processIdentifier && !isTerminated(application);
        return window == application.windowId;
    };
    xcb_window_t target = XCB_WINDOW_NONE;
    const QList<xcb_window_t> stacking = d->windowList(d->ewmh._NET_CLIENT_LIST_STACKING);
    for (auto it = stacking.crbegin(); it != stacking.crend() && target == XCB_WINDOW_NONE; ++it) {
        const WindowFacts f = d->facts(*it);
        if (belongs(*it, f) && d->isOrdinaryType(f.type))
            target = *it;
    }
    // This window may be missing from the list or have an unusual type, but it must still belong
    // to the application, since window numbers can be reused.
    if (target == XCB_WINDOW_NONE && application.windowId != 0 && belongs(application.windowId, d->facts(application.windowId)))
        target = application.windowId;
    if (target == XCB_WINDOW_NONE) {
        d->queueDrain();
        return false;
    }
    const xcb_window_t current = d->activeWindow().value_or(XCB_WINDOW_NONE);
    // The source type OTHER marks a request made on the user's behalf, as from a pager, which
    // window managers tend to follow more readily than an application's own. The time is that of
    // the last event seen, and the window manager may compare it with the user's latest action.
    xcb_ewmh_request_change_active_window(&d->ewmh, d->screen, target, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, d->lastServerTime,
                                          current);
    xcb_flush(d->conn);
    d->queueDrain();
    // The request was sent; whether the window really comes forward is up to the window manager.
    return true;
}

// Returns 0 when no such process is running, or when its entry cannot be read or parsed.
quint64 LinuxWorkspace::processStartTime(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    // The command name in parentheses may itself hold spaces and parentheses: the fields that
    // follow start after the last ')'. The start time is field 22; the state is field 3.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    // The offset of 2 skips the parenthesis and the space after it, so index 0 is field 3 and
    // index 19 is field 22. In 4321 (a) b) S 1 the last parenthesis is the one before S.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() <= 19)
        return 0;
    if (fields.at(0) == "Z" || fields.at(0) == "X")
        return 0; // a zombie has ended; only its entry is left
    bool ok = false;
    const quint64 started = fields.at(19).toULongLong(&ok);
    // A real start time of 0 is raised to 1, because 0 stands for no process.
    return ok ? qMax<quint64>(started, 1) : 0;
}

} // namespace Platform
#include "moc_LinuxWorkspace.cpp"
