/*
 * Holds the state the toolbar row is drawn from and emits changed() when a setter alters it. Each
 * setter returns early on an equal value, because the view rebuilds its whole row per signal:
 * pinning an already pinned toolbar costs nothing.
 */
#include "UI/Selection/SelectionToolbarModel.h"

void SelectionToolbarModel::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    Q_EMIT changed();
}

void SelectionToolbarModel::setAppName(const QString& name)
{
    if (m_appName == name)
        return;
    m_appName = name;
    Q_EMIT changed();
}

void SelectionToolbarModel::setPinned(bool pinned)
{
    if (m_pinned == pinned)
        return;
    m_pinned = pinned;
    Q_EMIT changed();
}

void SelectionToolbarModel::setCustomActions(const QList<CustomSelectionAction>& actions)
{
    if (m_customActions == actions)
        return;
    m_customActions = actions;
    Q_EMIT changed();
}
void SelectionToolbarModel::setFirstActionFocused(bool focused)
{
    if (m_firstActionFocused == focused)
        return;
    m_firstActionFocused = focused;
    Q_EMIT changed();
}
#include "moc_SelectionToolbarModel.cpp"
