/*
 * Draws the selection toolbar as one row of buttons inside a panel shell and builds that row
 * afresh whenever the model emits changed(). Choices and closing leave through the three callbacks
 * given to the constructor. The grip and the unpin button instead write the pin to the model,
 * whose signal then comes back here as another rebuild. Pointers to the row's widgets go stale
 * with each rebuild, so fetch them again after changing the model.
 */
#include "UI/Selection/SelectionToolbarView.h"

#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoButtonStyles.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Selection/SelectionToolbarModel.h"
#include "Util/Localization.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Three rows of two dots, the handle the user takes the toolbar by.
class GripDots final : public QWidget {
public:
    explicit GripDots(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(14, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(VeltoTheme::textTertiary().resolve(this));
        constexpr double dot = 2;
        constexpr double gap = 2.5;
        // The block of dots is 2 * 2 + 2.5 = 6.5 wide and 3 * 2 + 2 * 2.5 = 11 high, which puts
        // its centred origin at (3.75, 8.5) in the 14 by 28 widget.
        const double width = 2 * dot + gap;
        const double height = 3 * dot + 2 * gap;
        // The locals hide the member functions of the same names, hence the explicit this.
        const QPointF origin((this->width() - width) / 2, (this->height() - height) / 2);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column)
                painter.drawEllipse(QRectF(origin.x() + column * (dot + gap), origin.y() + row * (dot + gap), dot, dot));
        }
    }
};

// A vertical hairline 18 points high.
class Divider final : public QWidget {
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(1, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), VeltoTheme::hairline().resolve(this));
    }
};

// Adds a divider with about `margin` points on either side. The clamp keeps the extra space from
// going negative when the row's spacing already exceeds the margin.
void addDivider(QHBoxLayout* row, QWidget* parent, int margin)
{
    // The row's own spacing counts towards the space on each side.
    row->addSpacing(std::max(0, margin - SelectionToolbarView::spacing));
    row->addWidget(new Divider(parent));
    row->addSpacing(std::max(0, margin - SelectionToolbarView::spacing));
}

} // namespace

SelectionToolbarView::SelectionToolbarView(SelectionToolbarModel* model, std::function<void(SelectionAction)> onAction,
                                           std::function<void(const CustomSelectionAction&)> onCustomAction,
                                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_onAction(std::move(onAction))
    , m_onCustomAction(std::move(onCustomAction))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("selectionToolbarView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_shell = new FloatingPanelShell(12, this);
    layout->addWidget(m_shell);
    // The shell deletes a replaced content at once; the rows come and go inside one holder.
    auto* holder = new QWidget;
    m_rowHolder = new QVBoxLayout(holder);
    m_rowHolder->setContentsMargins(0, 0, 0, 0);
    m_shell->setContent(holder);
    // The first row is built by hand, since changed() reports later changes alone. From then on a
    // setter called on the main thread returns with the new row in place, and setting several
    // fields can rebuild several times.
    rebuild();
    if (m_model)
        connect(m_model, &SelectionToolbarModel::changed, this, &SelectionToolbarView::rebuild);
}

QString SelectionToolbarView::symbolOf(SelectionAction action)
{
    switch (action) {
    case SelectionAction::translate:
        return QStringLiteral("character.bubble");
    case SelectionAction::explain:
        return QStringLiteral("questionmark.circle");
    case SelectionAction::summarize:
        return QStringLiteral("text.alignleft");
    case SelectionAction::copy:
        return QStringLiteral("doc.on.doc");
    case SelectionAction::polish:
        return QStringLiteral("sparkles");
    case SelectionAction::replace:
        return QStringLiteral("arrow.triangle.2.circlepath");
    }
    // The switch has no default, so a compiler that checks enum switches can point out a newly
    // added action. Until it has a case, such an action ends here with an empty name.
    return {};
}

QString SelectionToolbarView::tooltipOf(SelectionAction action)
{
    if (action == SelectionAction::replace)
        return L("Generate a translation and replace the original selection after confirmation");
    return action.title();
}

// Makes a labelled button as a child of the current m_row, so rebuild() must have created the new
// row first; otherwise the button would be deleted along with the old one.
VeltoButton* SelectionToolbarView::textButton(const QString& title, const QString& symbol)
{
    auto* button = new VeltoButton(HoverButtonStyle{false, 6, VeltoTheme::accent()}, title, m_row);
    button->setSymbol(symbol);
    button->setLabelFont(VeltoTypography::systemFont(12, QFont::Medium));
    button->setLabelInsets(QMarginsF(7, 0, 7, 0));
    button->setFixedHeight(28);
    // At its natural width: never squeezed by the row.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The toolbar never takes the keyboard from the application the selection is in.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void SelectionToolbarView::rebuild()
{
    // A button's own press can change the model (the unpin button): the old row goes once the
    // press is over.
    if (m_row) {
        // Deletion waits for the event loop, so the old row is taken out of the layout and hidden
        // now; otherwise both rows would share the holder until then.
        m_rowHolder->removeWidget(m_row);
        m_row->hide();
        m_row->deleteLater();
    }
    // The more button, its menu and the unpin button are created under conditions below, so
    // without this reset they could keep pointing into the old row. The grip and the mark need
    // none, being assigned on each pass.
    m_actionButtons.clear();
    m_customButtons.clear();
    m_moreButton = nullptr;
    m_moreMenu = nullptr;
    m_unpinButton = nullptr;
    m_closeButton = nullptr;

    // Has no parent until the holder's layout adopts it at the end, so the row is filled before it
    // joins the visible toolbar.
    m_row = new QWidget;
    m_row->setObjectName(QStringLiteral("selectionToolbarRow"));
    m_row->setFixedHeight(rowHeight);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(spacing);

    auto* grip = new GripDots(m_row);
    grip->setToolTip(L("Drag to pin toolbar"));
    FloatingPanelDragHandle handle;
    QPointer<SelectionToolbarModel> model = m_model;
    // Pinning emits changed(), which replaces the row, this grip included, while the drag handler
    // is still running; the deferred deletion keeps the grip alive until it returns. Further calls
    // find the pin already set and change nothing.
    handle.onDrag = [model] {
        if (model)
            model->setPinned(true);
    };
    m_grip = handle.makeView(grip);
    // The drag view covers the whole grip, not just the dots. The grip's size is fixed in its
    // constructor, so its rectangle is right before any layout has run. Lying on top, the view
    // needs the tooltip as well.
    m_grip->setGeometry(grip->rect());
    m_grip->setToolTip(grip->toolTip());
    row->addWidget(grip, 0, Qt::AlignVCenter);

    m_mark = new VeltoMark(20, m_row);
    m_mark->setToolTip(m_model ? m_model->appName() : QString());
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    addDivider(row, m_row, 4);

    // Without a model the row falls back to the read-only set of actions.
    const bool editable = m_model && m_model->editable();
    for (const SelectionAction action : SelectionAction::available(editable)) {
        VeltoButton* button = textButton(action.title(), symbolOf(action));
        button->setObjectName(QStringLiteral("action:") + action.rawValue());
        button->setToolTip(tooltipOf(action));
        // The action is captured by value because the loop variable is gone by the time of the
        // click.
        connect(button, &QAbstractButton::clicked, this, [this, action] {
            if (m_onAction)
                m_onAction(action);
        });
        row->addWidget(button, 0, Qt::AlignVCenter);
        m_actionButtons.append(button);
    }
    // The buttons refuse keyboard focus, so the ring is switched on by hand as a mark. Being a
    // property of the button, it has to be set again on each new row.
    if (m_model && m_model->firstActionFocused() && !m_actionButtons.isEmpty())
        m_actionButtons.first()->setFocusRingShown(true);

    const QList<CustomSelectionAction> custom = m_model ? m_model->customActions() : QList<CustomSelectionAction>();
    if (!custom.isEmpty()) {
        addDivider(row, m_row, 2);
        // The first two custom actions get buttons and the rest go into a menu: with five, indexes
        // 0 and 1 are buttons and 2 to 4 are menu items. The explicit type is needed because 2 is
        // an int and size() is a qsizetype.
        for (qsizetype i = 0; i < std::min<qsizetype>(2, custom.size()); ++i) {
            const CustomSelectionAction action = custom.at(i);
            VeltoButton* button = textButton(action.displayTitle(), action.icon);
            button->setObjectName(QStringLiteral("custom:") + action.id);
            button->setToolTip(action.prompt);
            // The handler keeps its own copy of the action, so a click passes on what the button
            // showed when it was built, whatever the model's list holds by then.
            connect(button, &QAbstractButton::clicked, this, [this, action] {
                if (m_onCustomAction)
                    m_onCustomAction(action);
            });
            row->addWidget(button, 0, Qt::AlignVCenter);
            m_customButtons.append(button);
        }
        if (custom.size() > 2) {
            m_moreButton = new VeltoButton(HoverButtonStyle{false, 6, VeltoTheme::accent()}, QString(), m_row);
            m_moreButton->setObjectName(QStringLiteral("moreCustomActions"));
            m_moreButton->setSymbol(QStringLiteral("ellipsis.circle"));
            m_moreButton->setLabelFont(VeltoTypography::systemFont(12, QFont::Medium));
            m_moreButton->setFixedSize(26, 28);
            m_moreButton->setFocusPolicy(Qt::NoFocus);
            m_moreButton->setToolTip(L("More custom prompt actions"));
            // Owned by its button, so the menu is deleted together with the row.
            m_moreMenu = new QMenu(m_moreButton);
            for (qsizetype i = 2; i < custom.size(); ++i) {
                const CustomSelectionAction action = custom.at(i);
                QAction* item = m_moreMenu->addAction(
                    VeltoSymbols::icon(action.icon, VeltoTheme::textPrimary().resolve(this)), action.displayTitle());
                connect(item, &QAction::triggered, this, [this, action] {
                    if (m_onCustomAction)
                        m_onCustomAction(action);
                });
            }
            // Local copies are captured instead of the members, which the next rebuild clears or
            // points at new widgets. popup() returns at once, so the click handler does not wait
            // for a choice; the menu opens at the button's lower left corner.
            QMenu* menu = m_moreMenu;
            VeltoButton* more = m_moreButton;
            connect(more, &QAbstractButton::clicked, menu,
                    [menu, more] { menu->popup(more->mapToGlobal(QPoint(0, more->height()))); });
            row->addWidget(m_moreButton, 0, Qt::AlignVCenter);
        }
    }

    // The buttons have fixed sizes, so spare width collects here and pushes the unpin and close
    // buttons to the right end.
    row->addStretch(1);
    if (m_model && m_model->pinned()) {
        m_unpinButton = new VeltoButton(IconButtonStyle{true, 24, 6}, QString(), m_row);
        m_unpinButton->setObjectName(QStringLiteral("unpin"));
        m_unpinButton->setSymbol(QStringLiteral("pin.fill"));
        m_unpinButton->setLabelFont(VeltoTypography::systemFont(11, QFont::Medium));
        m_unpinButton->setFocusPolicy(Qt::NoFocus);
        m_unpinButton->setToolTip(L("Unpin"));
        // Clearing the pin rebuilds the row without this button, while its own click is still
        // being delivered.
        connect(m_unpinButton, &QAbstractButton::clicked, this, [model] {
            if (model)
                model->setPinned(false);
        });
        row->addWidget(m_unpinButton, 0, Qt::AlignVCenter);
    }
    m_closeButton = new VeltoButton(IconButtonStyle{false, 24, 6}, QString(), m_row);
    m_closeButton->setObjectName(QStringLiteral("close"));
    m_closeButton->setSymbol(QStringLiteral("xmark"));
    m_closeButton->setLabelFont(VeltoTypography::systemFont(10, QFont::DemiBold));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setToolTip(L("Close toolbar"));
    // The view does not hide itself; what closing means is left to the callback.
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    row->addWidget(m_closeButton, 0, Qt::AlignVCenter);

    m_rowHolder->addWidget(m_row);
    // Shown at once: a new row waits for a later turn to show in a visible toolbar, and until
    // then the layout leaves it out, so the width measured for the toolbar would cut its titles.
    m_row->show();
}
#include "moc_SelectionToolbarView.cpp"
