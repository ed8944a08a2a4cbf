/*
 * Stores the clipboard panel's state and signals each real change, so the controller, the view and
 * the item list can follow one another without direct calls. The setters share one helper that
 * compares, stores and then emits.
 */
#include "UI/Clipboard/ClipboardHistoryUIState.h"

namespace {

// The setters pass in their private field by reference, as a free function could not reach it by
// itself.
template <class T, class Signal>
void assign(ClipboardHistoryUIState* state, T& field, const T& value, Signal signal)
{
    // An equal value ends here without a signal, which also stops two listeners that set each
    // other's value from looping.
    if (field == value)
        return;
    // Stored before the signal, so a slot that calls the getter reads the new value.
    field = value;
    Q_EMIT(state->*signal)();
}

} // namespace

void ClipboardHistoryUIState::setSelectedCategoryID(const QString& id)
{
    assign(this, m_selectedCategoryID, id, &ClipboardHistoryUIState::selectedCategoryIDChanged);
}

void ClipboardHistoryUIState::setTypeFilter(ClipboardTypeFilter filter)
{
    assign(this, m_typeFilter, filter, &ClipboardHistoryUIState::typeFilterChanged);
}

void ClipboardHistoryUIState::setSearchQuery(const QString& query)
{
    assign(this, m_searchQuery, query, &ClipboardHistoryUIState::searchQueryChanged);
}

void ClipboardHistoryUIState::setSelectedItemID(const std::optional<QString>& id)
{
    assign(this, m_selectedItemID, id, &ClipboardHistoryUIState::selectedItemIDChanged);
}

void ClipboardHistoryUIState::setPinned(bool pinned)
{
    assign(this, m_isPinned, pinned, &ClipboardHistoryUIState::pinnedChanged);
}

void ClipboardHistoryUIState::setShowingAddCategory(bool showing)
{
    assign(this, m_showingAddCategory, showing, &ClipboardHistoryUIState::showingAddCategoryChanged);
}

void ClipboardHistoryUIState::setNewCategoryName(const QString& name)
{
    assign(this, m_newCategoryName, name, &ClipboardHistoryUIState::newCategoryNameChanged);
}

void ClipboardHistoryUIState::setShowingShortcuts(bool showing)
{
    assign(this, m_showingShortcuts, showing, &ClipboardHistoryUIState::showingShortcutsChanged);
}
#include "moc_ClipboardHistoryUIState.cpp"
