/*
 * Sends key presses to the application in focus through the X server's XTEST extension, over a
 * connection opened on first use. press and pressUnmarked both run post and differ only in whether
 * each event is entered in the shared SyntheticKeyLedger. post reads the keyboard map, finds the
 * key and checks the focus before it sends anything; a closing round trip then decides the result.
 */
#include "Platform/Linux/LinuxSyntheticKeys.h"

#include "Platform/InputMonitor.h"
#include "Platform/Linux/LinuxKeyboardMap.h"
#include "Platform/Linux/LinuxWindowTree.h"

#include "Platform/Linux/LinuxXcbReply.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace Platform {

namespace {

// Missing modifiers are pressed in this order and released in the opposite one.
constexpr quint32 maskFlags[] = {InputMonitor::commandFlag, InputMonitor::shiftFlag, InputMonitor::optionFlag,
                                 InputMonitor::controlFlag};

} // namespace

struct LinuxSyntheticKeys::Private {
    bool triedToConnect = false;
    xcb_connection_t* conn = nullptr;
    LinuxKeyboardMap keyboard;

    bool connected()
    {
        if (!triedToConnect) {
            // The first attempt is the only one: after a failure conn stays null and each later
            // call returns false.
            triedToConnect = true;
            conn = xcb_connect(nullptr, nullptr);
            if (!xcb_connection_has_error(conn)) {
                // This query doubles as the test for XTEST: without a reply the connection is of
                // no use and is closed.
                XcbOwned<xcb_test_get_version_reply_t> version(
                    xcb_test_get_version_reply(conn, xcb_test_get_version(conn, 2, 1), nullptr));
                if (!version)
                    close();
            } else {
                close();
            }
        }
        return conn && !xcb_connection_has_error(conn);
    }

    void close()
    {
        // Does nothing on a null conn, so the destructor can call it after a failed connection.
        if (conn)
            xcb_disconnect(conn);
        conn = nullptr;
    }

    void inject(quint32 code, bool down, bool marked)
    {
        // Recorded before the event is sent, so that the entry exists by the time the server
        // reports the key.
        if (marked)
            SyntheticKeyLedger::shared().record(code, down, SyntheticKeyLedger::now());
        xcb_test_fake_input(conn, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, xcb_keycode_t(code), XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
    }

    QSet<quint32> keysDown()
    {
        QSet<quint32> down;
        XcbOwned<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(conn, xcb_query_keymap(conn), nullptr));
        if (!keymap)
            return down;
        // The keymap has one bit for each key code, and X key codes start at 8. Code 38, for
        // example, is bit 6 of byte 4.
        for (quint32 code = 8; code < 256; ++code) {
            if (keymap->keys[code / 8] & (1u << (code % 8)))
                down.insert(code);
        }
        return down;
    }
};

LinuxSyntheticKeys::LinuxSyntheticKeys()
    : d(std::make_unique<Private>())
{
}

LinuxSyntheticKeys::~LinuxSyntheticKeys()
{
    d->close();
}

bool LinuxSyntheticKeys::hasKeyboardFocus(const RunningApplication& target)
{
    if (!d->connected())
        return false;
    const std::optional<LinuxWindowTree::Owner> owner = LinuxWindowTree::focusOwner(d->conn);
    if (!owner)
        return false;
    // Either match is enough: the process, or the target's window among those of the focus owner.
    // An id of 0 matches nothing.
    if (target.processIdentifier > 0 && owner->processIdentifier == target.processIdentifier)
        return true;
    return target.windowId != 0 && owner->windows.contains(target.windowId);
}

SyntheticKeys::Result LinuxSyntheticKeys::press(quint32 virtualKeyCode, quint32 modifierFlags,
                                                const RunningApplication& target)
{
    return post(virtualKeyCode, modifierFlags, target, true);
}

SyntheticKeys::Result LinuxSyntheticKeys::pressUnmarked(quint32 virtualKeyCode, quint32 modifierFlags,
                                                        const RunningApplication& target)
{
    return post(virtualKeyCode, modifierFlags, target, false);
}

SyntheticKeys::Result LinuxSyntheticKeys::post(quint32 virtualKeyCode, quint32 modifierFlags,
                                               const RunningApplication& target, bool marked)
{
    if (!d->connected())
        return Result::unavailable;
    // Read again for every press: the user may have switched layout or group since.
    d->keyboard = LinuxKeyboardMap::read(d->conn);
    const std::optional<quint32> key = d->keyboard.keyToPost(virtualKeyCode);
    if (!key)
        return Result::unavailable;
    // Comes after the key lookup, so a key that cannot be posted is reported as unavailable
    // whatever has the focus.
    if (!hasKeyboardFocus(target))
        return Result::notFocused;

    // Modifiers asked for that the user already holds are left as they are: pressing and
    // releasing them again would let go of the user's key.
    const QSet<quint32> down = d->keysDown();
    QList<quint32> pressed;
    for (const quint32 flag : maskFlags) {
        if (!(modifierFlags & flag))
            continue;
        // Any held key that carries the flag counts, not just the one that keyOfFlag would press.
        const bool held = std::any_of(down.cbegin(), down.cend(),
                                      [&](quint32 code) { return d->keyboard.flagOfKey.value(code, 0) == flag; });
        const quint32 code = d->keyboard.keyOfFlag.value(flag, 0);
        if (!held && code != 0)
            pressed.append(code);
    }

    // With two missing modifiers A and B the server sees A down, B down, key down, key up, B up, A
    // up, so the key falls wholly within both.
    for (const quint32 code : std::as_const(pressed))
        d->inject(code, true, marked);
    d->inject(*key, true, marked);
    d->inject(*key, false, marked);
    for (auto it = pressed.crbegin(); it != pressed.crend(); ++it)
        d->inject(*it, false, marked);
    // A round trip: the server has handled every injected event when its answer comes.
    XcbOwned<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(d->conn, xcb_get_input_focus(d->conn), nullptr));
    // Without an answer the connection has failed, and it is not known whether the events arrived.
    return sync ? Result::posted : Result::unavailable;
}

} // namespace Platform
