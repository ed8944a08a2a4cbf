/*
 * Finds a menu item of another application by walking its accessibility tree breadth-first from
 * the menu bar. item() reads the attributes of each AXMenuItem it meets and lets matches() compare
 * them with the identifier and key of the action. Limits on depth and on the number of elements
 * bound the walk, and nothing is kept between calls.
 */
#include "Capture/Selection/NativeTextMenu.h"

#include "Platform/Services.h"

#include <QQueue>

using Platform::AccessibleElement;
namespace AX = Platform::AX;

QString NativeTextMenu::identifier(Action action)
{
    switch (action) {
    case Action::copy:
        return QStringLiteral("copy:");
    case Action::paste:
        return QStringLiteral("paste:");
    case Action::selectAll:
        return QStringLiteral("selectAll:");
    }
    return {};
}

QString NativeTextMenu::keyEquivalent(Action action)
{
    switch (action) {
    case Action::copy:
        return QStringLiteral("c");
    case Action::paste:
        return QStringLiteral("v");
    case Action::selectAll:
        return QStringLiteral("a");
    }
    return {};
}

bool NativeTextMenu::matches(Action action, const std::optional<QString>& identifier,
                             const std::optional<QString>& commandCharacter, std::optional<double> modifiers)
{
    // An absent identifier compares unequal, which leaves the key test. There "C" with mask 0
    // matches copy, while "C" with mask 1 or with no mask does not.
    return identifier == NativeTextMenu::identifier(action)
           || (commandCharacter && commandCharacter->toLower() == keyEquivalent(action) && modifiers && *modifiers == 0);
}

std::optional<AccessibleElement> NativeTextMenu::item(Action action, const Platform::RunningApplication& application)
{
    auto* accessibility = Platform::Services::get<Platform::Accessibility>();
    if (!accessibility)
        return std::nullopt;
    const std::optional<AccessibleElement> app = accessibility->applicationElement(application.processIdentifier);
    if (!app)
        return std::nullopt;
    const std::optional<AccessibleElement> menuBar = AX::element(accessibility->attribute(*app, QStringLiteral("AXMenuBar")));
    if (!menuBar)
        return std::nullopt;

    QQueue<std::pair<AccessibleElement, int>> queue;
    queue.enqueue({*menuBar, 0});
    int examined = 0;
    // The limit counts elements taken from the queue, not those waiting in it. When it is reached
    // the search ends with none, even if the item is still queued.
    while (!queue.isEmpty() && examined < maximumElements) {
        const auto [element, depth] = queue.dequeue();
        ++examined;
        if (AX::string(accessibility->attribute(element, QStringLiteral("AXRole"))) == QLatin1String("AXMenuItem")) {
            const std::optional<double> modifiers
                = AX::number(accessibility->attribute(element, QStringLiteral("AXMenuItemCmdModifiers")));
            const std::optional<bool> enabled = AX::boolean(accessibility->attribute(element, QStringLiteral("AXEnabled")));
            const std::optional<QString> id = AX::string(accessibility->attribute(element, QStringLiteral("AXIdentifier")));
            const std::optional<QString> key
                = AX::string(accessibility->attribute(element, QStringLiteral("AXMenuItemCmdChar")));
            // A missing AXEnabled counts as disabled. A disabled match does not end the search, so
            // a later enabled item can still be returned.
            if (enabled == true && matches(action, id, key, modifiers))
                return element;
        }
        // The bar is level 0, its titles 1, their menus 2 and the items 3. Children of an item are
        // still queued at level 4 but not expanded, so entries inside a submenu, at level 5, are
        // not reached.
        if (depth <= deepestExpandedLevel) {
            if (const auto children = AX::elements(accessibility->attribute(element, QStringLiteral("AXChildren")))) {
                for (const AccessibleElement& child : *children)
                    queue.enqueue({child, depth + 1});
            }
        }
    }
    return std::nullopt;
}
