#pragma once

#include <QList>
#include <QMetaType>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace Platform {

// A handle on one element of another application's accessibility tree. Two handles are the same
// element when their bus name, object path and part are equal; `native` is the backend's own
// reference and plays no part in that.
struct AccessibleElement {
    QString bus;
    QString path;
    // Some toolkits fold two levels of the tree into one object (a GTK menu is both the title in
    // the menu bar and the menu under it); part 1 stands for the lower of the two.
    int part = 0;
    std::shared_ptr<void> native;

    bool operator==(const AccessibleElement& other) const
    {
        return bus == other.bus && path == other.path && part == other.part;
    }
};

// ---- Text of the focused input ----
// A stretch of an element's text: where it starts and how long it is, in UTF-16 code units from
// the start of the text. A length of 0 is the caret.
struct AccessibleTextRange {
    qint64 location = 0;
    qint64 length = 0;
    bool operator==(const AccessibleTextRange&) const = default;
};
// ---- end of text of the focused input ----

// The value of an attribute: absent, text, number, Boolean, one element or a list of elements,
// a text range, or a rectangle.
using AXValue = std::variant<std::monostate, QString, double, bool, AccessibleElement, QList<AccessibleElement>, AccessibleTextRange, QRectF>;

// Other applications' user interfaces, read and driven through the desktop's accessibility
// interface, in the vocabulary the callers use: attributes named "AXRole", "AXSubrole",
// "AXTitle", "AXIdentifier", "AXEnabled", "AXChildren", "AXMenuBar", "AXFocusedWindow",
// "AXMainWindow" (the active frame, else the first), "AXDocument" (a window's document location,
// "file:" URL or path, from the first document element under it),
// "AXMenuItemCmdChar" and "AXMenuItemCmdModifiers" (0 for Command alone; 1 Shift, 2 Option,
// 4 Control, 8 without Command), and the action "AXPress". A failed or timed-out call reads as
// absent. Main thread only; every call is synchronous and bounded by about a second.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // The element of the application with that process, none when it has none (or it is this one).
    virtual std::optional<AccessibleElement> applicationElement(qint64 processIdentifier) = 0;
    virtual AXValue attribute(const AccessibleElement& element, const QString& name) = 0;
    // Performs a named action ("AXPress": the element's first action); whether it was done.
    virtual bool performAction(const AccessibleElement& element, const QString& action) = 0;

    // ---- Text of the focused input ----
    // Read through attribute(): "AXFocusedUIElement" of an application element is the element
    // that has its keyboard focus, or, while another application (this one included) is active,
    // the element it will give the keyboard back to. "AXValue" is an element's whole text,
    // "AXSelectedText" and "AXSelectedTextRange" (an AccessibleTextRange) its selection, the caret with
    // length 0 and an empty text when nothing is selected; "AXFocused" whether it has the
    // keyboard focus. Nothing of a password field's text is read or written.

    // Sets "AXSelectedTextRange" to an AccessibleTextRange or "AXFocused" to true; whether the
    // application took it (it may still not show it yet).
    virtual bool setAttribute(const AccessibleElement& /*element*/, const QString& /*name*/, const AXValue& /*value*/)
    {
        return false;
    }
    // Whether the application answers that the attribute can be set ("AXValue" and
    // "AXSelectedText" of an editable text); false on an error.
    virtual bool isAttributeSettable(const AccessibleElement& /*element*/, const QString& /*name*/) { return false; }
    // "AXBoundsForRange": where the text of the range lies on screen, in points, origin at the
    // primary screen's top-left corner, y down; none when the application does not say. A caret
    // (length 0) may give an empty rectangle.
    virtual std::optional<QRectF> boundsForRange(const AccessibleElement& /*element*/, const AccessibleTextRange& /*range*/)
    {
        return std::nullopt;
    }
    // Starts following where the keyboard focus goes in other applications, which
    // "AXFocusedUIElement" needs; called once at launch (later calls do nothing).
    virtual void followFocus() {}
    // ---- end of text of the focused input ----

    // --- Tree walk (reading a window's text).
    // Beyond the attributes above, a walk reads "AXValue" (text, or a number: a check box or radio
    // button gives 1 or 0), "AXURL" (a web area's address), "AXWindows" (an application's
    // windows, front first) and the roles of its role tables ("AXStaticText", "AXGroup",
    // "AXWebArea", "AXCell", ...). An element that shows a secret (a password field) has the
    // subrole "AXSecureTextField"; its value and children are never given.
    // How long each later call on the elements of `application`'s process may wait; 1 s until set.
    // A walk may run on a worker thread, one thread at a time; backends serialise their calls.
    virtual void setMessagingTimeout(const AccessibleElement& application, double seconds)
    {
        Q_UNUSED(application);
        Q_UNUSED(seconds);
    }
    // Whether a call since the last asking ended because its application did not answer in
    // time; asking clears it. A walk that must stay short stops at the first one.
    virtual bool takeTimedOut() { return false; }
    // A reader for walks on a worker thread that never waits on the main thread, answering the
    // walk's attributes as this one does; none when this backend's calls from a worker run on
    // the main thread (which then stands still for each). Asked on the main thread.
    virtual std::shared_ptr<Accessibility> walkReader() { return nullptr; }

    // --- Screen text (the bilingual overlay). "AXFrame" is an element's rectangle on screen
    // (points, origin at the primary screen's top-left corner, y down), for a text run the
    // rectangle of its own characters; "AXShowing" false for an element (and so its subtree)
    // that is not shown, absent when the backend does not tell; "AXDescription" its
    // description; a heading has the role "AXHeading".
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
inline std::optional<AccessibleElement> element(const AXValue& value)
{
    if (const auto* e = std::get_if<AccessibleElement>(&value))
        return *e;
    return std::nullopt;
}
inline std::optional<QList<AccessibleElement>> elements(const AXValue& value)
{
    if (const auto* list = std::get_if<QList<AccessibleElement>>(&value))
        return *list;
    return std::nullopt;
}
inline std::optional<QRectF> rect(const AXValue& value)
{
    if (const auto* r = std::get_if<QRectF>(&value))
        return *r;
    return std::nullopt;
}
// A text range; anything else (a text, a number) counts as none.
inline std::optional<AccessibleTextRange> range(const AXValue& value)
{
    if (const auto* r = std::get_if<AccessibleTextRange>(&value))
        return *r;
    return std::nullopt;
}
// The element a process's application object names by attribute ("AXFocusedUIElement",
// "AXFocusedWindow"); none without accessibility for the process.
inline std::optional<AccessibleElement> ofApplication(Accessibility* ax, qint64 processIdentifier, const QString& attribute)
{
    if (!ax)
        return std::nullopt;
    const std::optional<AccessibleElement> application = ax->applicationElement(processIdentifier);
    if (!application)
        return std::nullopt;
    return element(ax->attribute(*application, attribute));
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

Q_DECLARE_METATYPE(Platform::AccessibleElement)
