#include "Platform/Linux/LinuxKeyboardMap.h"

#include "Platform/InputMonitor.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/Linux/LinuxXcbReply.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// The XKB binding names a member "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <X11/keysym.h>

#include <cstdlib>

namespace Platform {

namespace {

quint32 flagOfKeysym(xcb_keysym_t sym)
{
    switch (sym) {
    case XK_Control_L:
    case XK_Control_R:
        return InputMonitor::commandFlag;
    case XK_Shift_L:
    case XK_Shift_R:
        return InputMonitor::shiftFlag;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return InputMonitor::optionFlag;
    case XK_Super_L:
    case XK_Super_R:
        return InputMonitor::controlFlag;
    case XK_Caps_Lock:
        return InputMonitor::capsLockFlag;
    default:
        return 0;
    }
}

// The keyboard group in use (0 for the first layout of a "us,ru" setting), from XKB; 0 when the
// server has no XKB.
int currentGroup(xcb_connection_t* connection)
{
    XcbOwned<xcb_xkb_use_extension_reply_t> use(xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!use || !use->supported)
        return 0;
    XcbOwned<xcb_xkb_get_state_reply_t> state(
        xcb_xkb_get_state_reply(connection, xcb_xkb_get_state(connection, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    return state ? int(state->group) : 0;
}

} // namespace

std::optional<quint32> LinuxKeyboardMap::usKeysym(quint32 virtualKeyCode)
{
    // Only the character keys: Return, the arrows and the function keys are the same key on every
    // layout, and their names here are glyphs.
    const std::optional<QChar> character = KeyCodeTable::usCharacter(virtualKeyCode);
    if (!character || character->unicode() < 0x21 || character->unicode() > 0x7e)
        return std::nullopt;
    // Latin-1 keysyms are the characters themselves; a letter key types the small letter.
    return quint32(character->toLower().unicode());
}

std::optional<quint32> LinuxKeyboardMap::keyToPost(quint32 virtualKeyCode) const
{
    const std::optional<quint32> physical = KeyCodeTable::xKeyCode(virtualKeyCode);
    const std::optional<quint32> symbol = usKeysym(virtualKeyCode);
    if (!symbol)
        return physical;
    const QList<quint32> keys = keysOfSymbol.value(*symbol);
    if (keys.isEmpty())
        return physical;
    if (physical && keys.contains(*physical))
        return physical;
    return keys.first();
}

LinuxKeyboardMap LinuxKeyboardMap::read(xcb_connection_t* connection)
{
    LinuxKeyboardMap map;
    xcb_get_modifier_mapping_reply_t* reply
        = xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    if (reply && symbols) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int k = 0; k < perModifier; ++k) {
                const xcb_keycode_t code = codes[modifier * perModifier + k];
                if (code == 0)
                    continue;
                quint32 flag = 0;
                for (int column = 0; column < 4 && flag == 0; ++column)
                    flag = flagOfKeysym(xcb_key_symbols_get_keysym(symbols, code, column));
                map.flagOfKey.insert(code, flag);
            }
        }
        const std::pair<quint32, xcb_keysym_t> preferred[] = {{InputMonitor::commandFlag, XK_Control_L},
                                                              {InputMonitor::shiftFlag, XK_Shift_L},
                                                              {InputMonitor::optionFlag, XK_Alt_L},
                                                              {InputMonitor::controlFlag, XK_Super_L}};
        for (const auto& [flag, sym] : preferred) {
            xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, sym);
            if (keycodes && keycodes[0] != XCB_NO_SYMBOL)
                map.keyOfFlag.insert(flag, keycodes[0]);
            std::free(keycodes);
        }
    }
    if (symbols) {
        // The core map lists two columns (plain, shifted) per group for the first two groups; a
        // key with one group repeats it. Later groups are read as the first.
        const int group = currentGroup(connection);
        const int column = group == 1 ? 2 : 0;
        const xcb_setup_t* setup = xcb_get_setup(connection);
        for (quint32 code = setup->min_keycode; code <= setup->max_keycode; ++code) {
            xcb_keysym_t sym = xcb_key_symbols_get_keysym(symbols, xcb_keycode_t(code), column);
            if (sym == XCB_NO_SYMBOL && column != 0)
                sym = xcb_key_symbols_get_keysym(symbols, xcb_keycode_t(code), 0);
            if (sym != XCB_NO_SYMBOL)
                map.keysOfSymbol[sym].append(code);
        }
        xcb_key_symbols_free(symbols);
    }
    std::free(reply);
    return map;
}

} // namespace Platform
