#pragma once

#include "App/CustomSelectionAction.h"

#include <QList>
#include <QObject>
#include <QString>

// What the selection toolbar shows: whether the selection can be written back (six buttons
// instead of four), the source application's name, the pin, and the enabled custom prompt
// actions. The controller owns one for the life of the process and fills it when it presents the
// toolbar; the grip and the unpin button change the pin. Main thread only.
class SelectionToolbarModel : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool editable() const { return m_editable; }
    QString appName() const { return m_appName; }
    bool pinned() const { return m_pinned; }
    QList<CustomSelectionAction> customActions() const { return m_customActions; }
    // The first action is marked as the one a second press of the selection hotkey brought
    // forward; cleared whenever the toolbar shows or hides for another reason.
    bool firstActionFocused() const { return m_firstActionFocused; }

    void setEditable(bool editable);
    void setAppName(const QString& name);
    void setPinned(bool pinned);
    void setCustomActions(const QList<CustomSelectionAction>& actions);
    void setFirstActionFocused(bool focused);

Q_SIGNALS:
    // Any field changed.
    void changed();

private:
    bool m_editable = false;
    QString m_appName;
    bool m_pinned = false;
    QList<CustomSelectionAction> m_customActions;
    bool m_firstActionFocused = false;
};
