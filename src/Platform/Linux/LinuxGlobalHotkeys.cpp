#include "Platform/Linux/LinuxGlobalHotkeys.h"

#include "Platform/KeyCodeTable.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace Platform {

namespace {

// The modifier bits of a key event's state; the others are pointer buttons and the keyboard group.
constexpr quint16 modifierStateMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1
                                      | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

} // namespace

struct LinuxGlobalHotkeys::Private {
    struct Grab {
        Reference reference = 0;
        HotKeyID id;
        xcb_keycode_t keycode = 0;
        quint16 modifiers = 0; // without the lock bits
        bool down = false;
        xcb_timestamp_t releasedAt = 0;
    };

    bool triedToConnect = false;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    // Where the server's modifier map puts Alt, Super and Num Lock; the usual places until read.
    quint16 altMask = XCB_MOD_MASK_1;
    quint16 superMask = XCB_MOD_MASK_4;
    quint16 numLockMask = XCB_MOD_MASK_2;
    bool filterInstalled = false;

    QList<Grab> grabs;
    Reference nextReference = 1;

    QMutex handlerMutex;
    PressHandler handler;

    bool connect(QAbstractNativeEventFilter* filter);
    void readModifierMapping();
    quint16 modifiersFor(quint32 carbonModifiers) const;
    QList<quint16> lockVariants() const
    {
        return {0, quint16(XCB_MOD_MASK_LOCK), numLockMask, quint16(XCB_MOD_MASK_LOCK | numLockMask)};
    }
    void ungrab(const Grab& grab, const QList<quint16>& variants);
};

bool LinuxGlobalHotkeys::Private::connect(QAbstractNativeEventFilter* filter)
{
    if (triedToConnect)
        return connection != nullptr;
    triedToConnect = true;

    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* c = x11->connection();

    // The screen DISPLAY names; Qt's connection was opened on it.
    int screenNumber = 0;
    char* host = nullptr;
    int displayNumber = 0;
    if (xcb_parse_display(nullptr, &host, &displayNumber, &screenNumber))
        std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem > 0 && i < screenNumber; ++i)
        xcb_screen_next(&it);
    if (it.rem <= 0)
        return false;

    connection = c;
    root = it.data->root;
    readModifierMapping();
    QCoreApplication::instance()->installNativeEventFilter(filter);
    filterInstalled = true;
    return true;
}

void LinuxGlobalHotkeys::Private::readModifierMapping()
{
    xcb_get_modifier_mapping_reply_t* reply
        = xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (!reply)
        return;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    bool altFound = false, superFound = false, numLockFound = false;
    // Shift, Lock and Control are fixed; Mod1 to Mod5 are whatever the map says.
    for (int modifier = 3; modifier < 8 && symbols; ++modifier) {
        const auto mask = quint16(1u << modifier);
        for (int k = 0; k < perModifier; ++k) {
            const xcb_keycode_t code = codes[modifier * perModifier + k];
            if (code == 0)
                continue;
            for (int column = 0; column < 4; ++column) {
                const xcb_keysym_t sym = xcb_key_symbols_get_keysym(symbols, code, column);
                if (!altFound && (sym == XK_Alt_L || sym == XK_Alt_R)) {
                    altMask = mask;
                    altFound = true;
                } else if (!superFound && (sym == XK_Super_L || sym == XK_Super_R)) {
                    superMask = mask;
                    superFound = true;
                } else if (!numLockFound && sym == XK_Num_Lock) {
                    numLockMask = mask;
                    numLockFound = true;
                }
            }
        }
    }
    if (symbols)
        xcb_key_symbols_free(symbols);
    std::free(reply);
}

quint16 LinuxGlobalHotkeys::Private::modifiersFor(quint32 carbonModifiers) const
{
    const auto keys = KeyCodeTable::modifierKeys(carbonModifiers);
    quint16 mask = 0;
    if (keys.ctrl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (keys.alt)
        mask |= altMask;
    if (keys.super)
        mask |= superMask;
    if (keys.shift)
        mask |= XCB_MOD_MASK_SHIFT;
    return mask;
}

void LinuxGlobalHotkeys::Private::ungrab(const Grab& grab, const QList<quint16>& variants)
{
    for (const quint16 variant : variants)
        xcb_ungrab_key(connection, grab.keycode, root, quint16(grab.modifiers | variant));
    xcb_flush(connection);
}

LinuxGlobalHotkeys::LinuxGlobalHotkeys()
    : d(std::make_unique<Private>())
{
}

LinuxGlobalHotkeys::~LinuxGlobalHotkeys()
{
    // After the application object is gone the connection is closed, and with it every grab.
    if (!QCoreApplication::instance())
        return;
    if (d->filterInstalled)
        QCoreApplication::instance()->removeNativeEventFilter(this);
    if (d->connection) {
        for (const auto& grab : std::as_const(d->grabs))
            d->ungrab(grab, d->lockVariants());
    }
}

GlobalHotkeys::Registration LinuxGlobalHotkeys::registerHotKey(quint32 keyCode, quint32 carbonModifiers, HotKeyID id)
{
    const auto xKeyCode = KeyCodeTable::xKeyCode(keyCode);
    if (!xKeyCode)
        return {keyNotOnKeyboard, 0};
    if (!d->connect(this))
        return {noHotkeyService, 0};

    Private::Grab grab;
    grab.id = id;
    grab.keycode = xcb_keycode_t(*xKeyCode);
    grab.modifiers = d->modifiersFor(carbonModifiers);

    // The server lets a client grab the same combination twice (the second replaces the first),
    // so a second registration would silently share one grab: unregistering either would end
    // both. Refuse it the way another client's grab is refused.
    for (const auto& existing : std::as_const(d->grabs)) {
        if (existing.keycode == grab.keycode && existing.modifiers == grab.modifiers)
            return {XCB_ACCESS, 0};
    }

    const QList<quint16> variants = d->lockVariants();
    QList<xcb_void_cookie_t> cookies;
    // owner_events off: while the grab is active (until the key comes up), every key event goes
    // to the root, so neither our own windows nor the repeats of a held key see the combination,
    // and the release that ends the press always reaches the filter.
    for (const quint16 variant : variants) {
        cookies.append(xcb_grab_key_checked(d->connection, 0, d->root, quint16(grab.modifiers | variant), grab.keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    int status = noError;
    QList<quint16> granted;
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        if (xcb_generic_error_t* error = xcb_request_check(d->connection, cookies.at(i))) {
            if (status == noError)
                status = error->error_code;
            std::free(error);
        } else {
            granted.append(variants.at(i));
        }
    }
    if (status != noError) {
        // Half a grab would fire only with some lock keys on; give back what was granted.
        d->ungrab(grab, granted);
        return {status, 0};
    }

    grab.reference = d->nextReference++;
    d->grabs.append(grab);
    return {noError, grab.reference};
}

void LinuxGlobalHotkeys::unregisterHotKey(Reference reference)
{
    for (qsizetype i = 0; i < d->grabs.size(); ++i) {
        if (d->grabs.at(i).reference == reference) {
            d->ungrab(d->grabs.at(i), d->lockVariants());
            d->grabs.removeAt(i);
            return;
        }
    }
}

void LinuxGlobalHotkeys::setPressHandler(PressHandler handler)
{
    QMutexLocker lock(&d->handlerMutex);
    d->handler = std::move(handler);
}

bool LinuxGlobalHotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message || d->grabs.isEmpty())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);

    if (type == XCB_KEY_RELEASE) {
        // Matched by key alone: the modifiers may already be up when the key comes up.
        bool matched = false;
        for (auto& grab : d->grabs) {
            if (grab.keycode == key->detail && grab.down) {
                grab.down = false;
                grab.releasedAt = key->time;
                matched = true;
            }
        }
        return matched;
    }

    if (key->event != d->root)
        return false;
    const quint16 state = key->state & modifierStateMask & quint16(~(XCB_MOD_MASK_LOCK | d->numLockMask));
    for (auto& grab : d->grabs) {
        if (grab.keycode != key->detail || grab.modifiers != state)
            continue;
        // A held key repeats: either as further presses (detectable auto-repeat) or as a
        // release and a press with the same time stamp. One press runs the action once.
        const bool repeat = grab.down || (grab.releasedAt != 0 && grab.releasedAt == key->time);
        grab.down = true;
        if (!repeat) {
            PressHandler handler;
            {
                QMutexLocker lock(&d->handlerMutex);
                handler = d->handler;
            }
            if (handler)
                handler(grab.id);
        }
        return true;
    }
    return false;
}

} // namespace Platform
