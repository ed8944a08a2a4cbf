#pragma once

#include "App/Clipboard/ClipboardItem.h"

#include <QObject>
#include <QString>

#include <optional>

// What the clipboard panel shows and how, shared by the panel's controller and its view. It
// outlives each showing of the panel: the group, type filter, search text, selection and pin are
// as the user left them when the panel opens again. Each setter announces a change only.
class ClipboardHistoryUIState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    QString selectedCategoryID() const { return m_selectedCategoryID; }
    void setSelectedCategoryID(const QString& id);
    ClipboardTypeFilter typeFilter() const { return m_typeFilter; }
    void setTypeFilter(ClipboardTypeFilter filter);
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);
    std::optional<QString> selectedItemID() const { return m_selectedItemID; }
    void setSelectedItemID(const std::optional<QString>& id);
    // The panel stays open after actions and clicks outside it.
    bool isPinned() const { return m_isPinned; }
    void setPinned(bool pinned);
    bool showingAddCategory() const { return m_showingAddCategory; }
    void setShowingAddCategory(bool showing);
    QString newCategoryName() const { return m_newCategoryName; }
    void setNewCategoryName(const QString& name);
    bool showingShortcuts() const { return m_showingShortcuts; }
    void setShowingShortcuts(bool showing);

Q_SIGNALS:
    void selectedCategoryIDChanged();
    void typeFilterChanged();
    void searchQueryChanged();
    void selectedItemIDChanged();
    void pinnedChanged();
    void showingAddCategoryChanged();
    void newCategoryNameChanged();
    void showingShortcutsChanged();

private:
    QString m_selectedCategoryID = ClipboardCategory::allID;
    ClipboardTypeFilter m_typeFilter = ClipboardTypeFilter::all;
    QString m_searchQuery;
    std::optional<QString> m_selectedItemID;
    bool m_isPinned = false;
    bool m_showingAddCategory = false;
    QString m_newCategoryName;
    bool m_showingShortcuts = false;
};
