#pragma once

#include "Platform/Accessibility.h"
#include "Platform/RunningApplication.h"

#include <optional>

// Another application's own Copy, Paste or Select All menu item, found through accessibility by
// the item's identifier or by its Command key equivalent (Ctrl alone on this desktop), so that
// the program can press the item instead of posting keys.
class NativeTextMenu {
public:
    enum class Action { copy, paste, selectAll };

    // The identifier applications give the item, and the key of its Command key equivalent.
    static QString identifier(Action action);
    static QString keyEquivalent(Action action);

    // The enabled menu item for the action in the application's menu bar, or none. Looks at the
    // menu bar's titles, their menus and their items (not into submenus), at most 300 elements.
    // Changes nothing; pressing the item ("AXPress") is the caller's business. Main thread.
    static std::optional<Platform::AccessibleElement> item(Action action, const Platform::RunningApplication& application);

    // Whether a menu item with that identifier, command character and command modifier mask is
    // the command for `action`: the identifier is the action's, or the character, in either
    // case, is the action's key with a mask present and 0 (Command alone).
    static bool matches(Action action, const std::optional<QString>& identifier,
                        const std::optional<QString>& commandCharacter, std::optional<double> modifiers);

    static constexpr int maximumElements = 300;
    static constexpr int deepestExpandedLevel = 3;
};
