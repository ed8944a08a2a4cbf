#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

class AppDelegate;
class QAction;
class QKeyEvent;
class QMenuBar;

// The application's main menu (application, Edit and window menus, with the workbench panes by
// number under Ctrl) and the workbench's local shortcut, which brings the workbench forward from
// any of this application's windows.
//
// The menu bar belongs to no window: the workbench window adopts it when it exists. Its key
// equivalents work in every window of the application all the same, except the edit keys, which
// the focused text field keeps for itself.
class MainMenuController : public QObject {
    Q_OBJECT

public:
    explicit MainMenuController(AppDelegate* delegate, QObject* parent = nullptr);
    ~MainMenuController() override;

    // Builds the menu, then installs the workbench shortcut monitor.
    void install();
    void removeWorkbenchShortcutMonitor();
    bool hasWorkbenchShortcutMonitor() const { return m_monitorInstalled; }

    QMenuBar* menuBar() const;
    // Every item that has an action, in menu order (separators left out).
    QList<QAction*> actions() const;

    // Handles a key press as the monitor and the menu's key equivalents do; true when it was
    // taken (and must not reach its window).
    bool handleKeyPress(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    QPointer<AppDelegate> m_delegate;
    // The window that adopted the bar deletes it with itself; the pointer then goes null.
    QPointer<QMenuBar> m_menuBar;
    bool m_monitorInstalled = false;
};
