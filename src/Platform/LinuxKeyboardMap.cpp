/*
 * Reads the server's modifier table and key symbols and builds two lookups: from a modifier's
 * keycode to an InputMonitor flag, and from a flag to one keycode that produces it. The result is
 * a snapshot, so a later layout change needs another read(). If either source is unavailable,
 * nothing is added to the map.
 */
#include "Platform/LinuxKeyboardMap.h"

#include "Platform/InputMonitor.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace Platform {

namespace {

// Control counts as the command flag and Super as the control flag, so the names do not line up.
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

} // namespace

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
                // The table is eight rows of perModifier codes: with 4 per row, Control, row 2,
                // has indexes 8 to 11. Unused places hold 0.
                const xcb_keycode_t code = codes[modifier * perModifier + k];
                if (code == 0)
                    continue;
                quint32 flag = 0;
                for (int column = 0; column < 4 && flag == 0; ++column)
                    flag = flagOfKeysym(xcb_key_symbols_get_keysym(symbols, code, column));
                // A modifier key with no known symbol in its first four columns, such as Num Lock,
                // is still recorded, with flag 0.
                map.flagOfKey.insert(code, flag);
            }
        }
        const std::pair<quint32, xcb_keysym_t> preferred[] = {{InputMonitor::commandFlag, XK_Control_L},
                                                              {InputMonitor::shiftFlag, XK_Shift_L},
                                                              {InputMonitor::optionFlag, XK_Alt_L},
                                                              {InputMonitor::controlFlag, XK_Super_L}};
        for (const auto& [flag, sym] : preferred) {
            xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, sym);
            // The list ends with XCB_NO_SYMBOL, so finding it first means no key has the symbol;
            // otherwise the first of possibly several keys is taken.
            if (keycodes && keycodes[0] != XCB_NO_SYMBOL)
                map.keyOfFlag.insert(flag, keycodes[0]);
            std::free(keycodes);
        }
    }
    if (symbols)
        xcb_key_symbols_free(symbols);
    std::free(reply);
    return map;
}

} // namespace Platform
