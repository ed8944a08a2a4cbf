#pragma once

#include "App/CustomSelectionAction.h"
#include "Capture/Selection/SelectionAction.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class FloatingPanelDragView;
class FloatingPanelShell;
class QHBoxLayout;
class QMenu;
class QVBoxLayout;
class SelectionToolbarModel;
class VeltoButton;
class VeltoMark;

// The selection toolbar's row: a grip that moves (and so pins) the toolbar, the program's mark,
// the built-in actions, up to two custom prompt buttons and a menu with the rest, an unpin button
// while pinned, and the close button, in the floating-panel chrome. It draws the model and keeps
// no state of its own; every press goes to one of the three callbacks. Rebuilt whenever the
// model changes. Main thread only.
class SelectionToolbarView : public QWidget {
    Q_OBJECT

public:
    SelectionToolbarView(SelectionToolbarModel* model, std::function<void(SelectionAction)> onAction,
                         std::function<void(const CustomSelectionAction&)> onCustomAction,
                         std::function<void()> onClose, QWidget* parent = nullptr);

    static constexpr int rowHeight = 44;
    static constexpr int spacing = 3;

    // The symbol of a built-in action's button, and its tooltip.
    static QString symbolOf(SelectionAction action);
    static QString tooltipOf(SelectionAction action);

    // The parts, for the toolbar's own checks.
    QList<VeltoButton*> actionButtons() const { return m_actionButtons; }
    QList<VeltoButton*> customButtons() const { return m_customButtons; }
    VeltoButton* moreButton() const { return m_moreButton; }
    QMenu* moreMenu() const { return m_moreMenu; }
    VeltoButton* unpinButton() const { return m_unpinButton; }
    VeltoButton* closeButton() const { return m_closeButton; }
    FloatingPanelDragView* grip() const { return m_grip; }
    VeltoMark* mark() const { return m_mark; }

private:
    void rebuild();
    VeltoButton* textButton(const QString& title, const QString& symbol);

    QPointer<SelectionToolbarModel> m_model;
    std::function<void(SelectionAction)> m_onAction;
    std::function<void(const CustomSelectionAction&)> m_onCustomAction;
    std::function<void()> m_onClose;
    FloatingPanelShell* m_shell = nullptr;
    QVBoxLayout* m_rowHolder = nullptr;
    QWidget* m_row = nullptr;
    QList<VeltoButton*> m_actionButtons;
    QList<VeltoButton*> m_customButtons;
    VeltoButton* m_moreButton = nullptr;
    QMenu* m_moreMenu = nullptr;
    VeltoButton* m_unpinButton = nullptr;
    VeltoButton* m_closeButton = nullptr;
    FloatingPanelDragView* m_grip = nullptr;
    VeltoMark* m_mark = nullptr;
};
