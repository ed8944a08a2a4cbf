#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace Platform {

// A handle on one element of another application's accessibility tree. Two handles are the same
// element when their bus name, object path and part are equal; `native` is the backend's own
// reference and plays no part in that.
struct AXElement {
    QString bus;
    QString path;
    // Some toolkits fold two levels of the tree into one object (a GTK menu is both the title in
    // the menu bar and the menu under it); part 1 stands for the lower of the two.
    int part = 0;
    std::shared_ptr<void> native;

    bool operator==(const AXElement& other) const
    {
        return bus == other.bus && path == other.path && part == other.part;
    }
};

// The value of an attribute: absent, text, number, Boolean, one element or a list of elements.
using AXValue = std::variant<std::monostate, QString, double, bool, AXElement, QList<AXElement>>;

// Other applications' user interfaces, read and driven through the desktop's accessibility
// interface, in the vocabulary the callers use: attributes named "AXRole", "AXSubrole",
// "AXTitle", "AXIdentifier", "AXEnabled", "AXChildren", "AXMenuBar", "AXFocusedWindow",
// "AXMenuItemCmdChar" and "AXMenuItemCmdModifiers" (0 for Command alone; 1 Shift, 2 Option,
// 4 Control, 8 without Command), and the action "AXPress". A failed or timed-out call reads as
// absent. Main thread only; every call is synchronous and bounded by about a second.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // The element of the application with that process, none when it has none (or it is this one).
    virtual std::optional<AXElement> applicationElement(qint64 processIdentifier) = 0;
    virtual AXValue attribute(const AXElement& element, const QString& name) = 0;
    // Performs a named action ("AXPress": the element's first action); whether it was done.
    virtual bool performAction(const AXElement& element, const QString& action) = 0;
};

// Typed readings of an attribute value.
namespace AX {
inline std::optional<QString> string(const AXValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    return std::nullopt;
}
inline std::optional<double> number(const AXValue& value)
{
    if (const auto* n = std::get_if<double>(&value))
        return *n;
    return std::nullopt;
}
// A Boolean, or a number read as one (non-zero is true).
inline std::optional<bool> boolean(const AXValue& value)
{
    if (const auto* b = std::get_if<bool>(&value))
        return *b;
    if (const auto* n = std::get_if<double>(&value))
        return *n != 0;
    return std::nullopt;
}
inline std::optional<AXElement> element(const AXValue& value)
{
    if (const auto* e = std::get_if<AXElement>(&value))
        return *e;
    return std::nullopt;
}
inline std::optional<QList<AXElement>> elements(const AXValue& value)
{
    if (const auto* list = std::get_if<QList<AXElement>>(&value))
        return *list;
    return std::nullopt;
}
} // namespace AX

// A menu item's key equivalent in the attributes' terms, read from the accessibility interface's
// key binding: GTK writes "mnemonic;path;accelerator" ("c;<Alt>e:c;<Primary>c"), Qt "Ctrl+C".
// On this desktop Ctrl is Command, Alt Option and Super Control.
struct MenuKeyEquivalent {
    QString character;
    int modifiers = 0;
    bool operator==(const MenuKeyEquivalent&) const = default;

    static std::optional<MenuKeyEquivalent> fromKeyBinding(const QString& binding);
};

} // namespace Platform

Q_DECLARE_METATYPE(Platform::AXElement)
