#pragma once

#include "Util/RawValueEnum.h"

#include <QList>
#include <QString>

// What can be done with a selection: the buttons of the selection toolbar and the kinds of
// result card. Identified by its raw value.
class SelectionAction : public RawValueEnum<SelectionAction> {
public:
    enum Value { translate, explain, summarize, copy, polish, replace };
    static constexpr const char* rawValues[] = {"translate", "explain", "summarize", "copy", "polish", "replace"};

    constexpr SelectionAction(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The button's title, in the interface language.
    QString title() const;
    // The title of the result and of its quick-action status entry, in the interface language.
    QString resultLabel() const;
    // Whether the result is meant to take the selection's place.
    bool canReplace() const;

    // The toolbar's actions for a selection that can or cannot be written back, in order.
    static QList<SelectionAction> available(bool editable);
};

// Which key presses end a selection made with the keyboard.
namespace SelectionGesture {

// Command-A (key code 0), or Shift with Home, Page Up, End, Page Down or an arrow key (115, 116,
// 119, 121, 123 to 126). `modifiers` is the mask of InputMonitor (command 0x100, shift 0x200);
// other modifiers held at the same time do not matter.
bool isKeyboardSelection(quint16 key, quint32 modifiers);

} // namespace SelectionGesture
