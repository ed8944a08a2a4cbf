/*
 * Supplies the labels, the order and the replace rule of the selection actions, and decides which
 * key presses count as a keyboard selection. Both label tables are read by index(), so they must
 * follow the order of the enum.
 */
#include "Capture/Selection/SelectionAction.h"

#include "Platform/InputMonitor.h"
#include "Util/Localization.h"

QString SelectionAction::title() const
{
    static constexpr const char* titles[] = {LN("Translate"), LN("Explain"), LN("Summarize"),
                                             LN("Copy"),      LN("Polish"),  LN("Replace")};
    // Catches a missing entry, but not entries in the wrong order.
    static_assert(std::size(titles) == std::size(rawValues));
    return L(titles[index()]);
}

QString SelectionAction::resultLabel() const
{
    static constexpr const char* labels[] = {LN("Translation"),   LN("Explain"),        LN("Summary of excerpts"),
                                             LN("Original text"), LN("Polish results"), LN("Replace preview")};
    static_assert(std::size(labels) == std::size(rawValues));
    return L(labels[index()]);
}

bool SelectionAction::canReplace() const
{
    // Has no default, so a compiler can warn when a new action is not sorted into either group.
    switch (Value(*this)) {
    case translate:
    case polish:
    case replace:
        return true;
    case explain:
    case summarize:
    case copy:
        return false;
    }
    return false;
}

QList<SelectionAction> SelectionAction::available(bool editable)
{
    if (editable)
        return {translate, explain, summarize, polish, replace, copy};
    // Translate stays although it can replace, since its result is useful without writing back.
    return {translate, explain, summarize, copy};
}

namespace SelectionGesture {

bool isKeyboardSelection(quint16 key, quint32 modifiers)
{
    if (key == 0 && (modifiers & Platform::InputMonitor::commandFlag))
        return true;
    // Command plus Shift with an arrow gets here as well and is accepted through Shift.
    if (!(modifiers & Platform::InputMonitor::shiftFlag))
        return false;
    switch (key) {
    case 115: // Home
    case 116: // Page Up
    case 119: // End
    case 121: // Page Down
    case 123: // left arrow
    case 124: // right arrow
    case 125: // down arrow
    case 126: // up arrow
        return true;
    default:
        return false;
    }
}

} // namespace SelectionGesture
