#pragma once

#include "Capture/Selection/SelectionAction.h"
#include "UI/Office/OfficeReadingController.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class FloatingPanelDragView;
class OfficeReadingPage;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QVBoxLayout;
class SelectionCardModel;
class VeltoButton;

// The content of the Office reading bar: the title row (mark, language, close), the scope (on a
// row of its own below 540 points), the actions of the page or of the selection with the
// overflow menu, the status line, and, while the controller holds a result, the inline result in
// the result slot. It keeps no state of its own: every change the controller, its result or the
// page publishes is shown again, and every control calls the controller or a quick action.
//
// The result slot. Whoever draws a result inside the bar registers one factory, once at start:
//
//     OfficeReadingToolbar::setResultViewFactory(
//         [](const std::shared_ptr<SelectionCardModel>& result, OfficeReadingController& controller,
//            QWidget* parent) -> QWidget* { return new MyResultView(result, controller, parent); });
//
// The toolbar calls it each time the controller's result becomes a different object (never for
// changes inside the same result), puts the widget under a divider below the status row, and
// deletes it when the result is replaced or cleared. The widget fills the rest of the bar, whose
// height follows OfficeReadingBar::panelHeight. Without a factory the slot shows the result's
// text, read-only.
class OfficeReadingToolbar : public QWidget {
    Q_OBJECT

public:
    using ResultViewFactory = std::function<QWidget*(const std::shared_ptr<SelectionCardModel>& result,
                                                     OfficeReadingController& controller, QWidget* parent)>;
    static void setResultViewFactory(ResultViewFactory factory);

    static constexpr double titleRowHeight = 44;
    static constexpr double scopeRowHeight = 36;
    static constexpr double actionRowHeight = 40;
    static constexpr double statusRowHeight = 35;
    // From this width on the scope sits in the title row.
    static constexpr double wideWidth = 540;

    OfficeReadingToolbar(OfficeReadingController& controller, OfficeReadingPage& page, QWidget* parent = nullptr);

    // The widget in the result slot; null without a result.
    QWidget* resultView() const { return m_resultView.data(); }

    // ---- What the toolbar shows, for tests and the render harness ----
    // The status line's text and the indicator ("spinner" or a symbol name).
    static QString statusText(const OfficeReadingController& controller);
    static QString indicator(const OfficeReadingController& controller);
    static bool showsRefresh(const OfficeReadingController& controller);
    bool scopeInTitleRow() const;
    QString scopeTitle() const;
    VeltoButton* returnButton() const { return m_returnButton; }
    VeltoButton* closeButton() const { return m_closeButton; }
    VeltoButton* summaryButton() const { return m_summaryButton; }
    VeltoButton* refreshButton() const { return m_refreshButton; }
    QComboBox* languagePicker() const { return m_language; }
    VeltoButton* moreButton() const { return m_more; }
    VeltoButton* modeButton(OfficeReadingController::Mode mode) const;
    VeltoButton* selectionButton(SelectionAction action) const;
    QWidget* pageActions() const { return m_pageActions; }
    QWidget* selectionActions() const { return m_selectionActions; }
    QList<FloatingPanelDragView*> dragViews() const;
    // The overflow menu's entries as they would open now (titles, disabled and checked marks),
    // built afresh for each opening.
    QMenu* buildMenu(QWidget* parent);

public Q_SLOTS:
    // Shows the controller's, its result's and the page's state again.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildRows();
    void followResult();
    void placeScope();
    void openMenu();
    VeltoButton* actionButton(const QString& title, std::function<void()> perform);

    OfficeReadingController& m_controller;
    OfficeReadingPage& m_page;
    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_titleRow = nullptr;
    QWidget* m_scopeRow = nullptr;
    QWidget* m_scope = nullptr;
    QLabel* m_scopeLabel = nullptr;
    QWidget* m_mark = nullptr;
    QWidget* m_space = nullptr;
    QComboBox* m_language = nullptr;
    VeltoButton* m_closeButton = nullptr;
    VeltoButton* m_returnButton = nullptr;
    QWidget* m_pageActions = nullptr;
    QWidget* m_selectionActions = nullptr;
    QList<VeltoButton*> m_modeButtons;
    QList<VeltoButton*> m_selectionButtons;
    VeltoButton* m_summaryButton = nullptr;
    VeltoButton* m_more = nullptr;
    QWidget* m_indicator = nullptr;
    QLabel* m_status = nullptr;
    VeltoButton* m_refreshButton = nullptr;
    QFrame* m_divider = nullptr;
    QPointer<QWidget> m_resultView;
    std::weak_ptr<SelectionCardModel> m_shownResult;
    QList<QMetaObject::Connection> m_resultConnections;
};
