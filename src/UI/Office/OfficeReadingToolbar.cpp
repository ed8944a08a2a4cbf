/*
 * Draws the control bar of a document reading and turns clicks on it into controller calls.
 * Widgets are built once; after that, controller, page and result signals lead to refresh(), which
 * derives texts, visibility and enabled states from the current state instead of tracking changes.
 * A result gets its own view under the rows, swapped when the controller's result changes, and the
 * scope label moves between two rows with the bar's width. The result view factory is shared by
 * all bars of the process. Status text, indicator and refresh visibility are computed from the
 * controller alone, without touching widgets.
 */
#include "UI/Office/OfficeReadingToolbar.h"

#include "App/AppState.h"
#include "App/RunSeams.h"
#include "Translate/TargetLanguage.h"
#include "UI/DesignSystem/ActivitySpinner.h"
#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Office/OfficeReadingPage.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/Localization.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

using Mode = OfficeReadingController::Mode;
using Phase = OfficeReadingController::Phase;
using State = SelectionCardModel::State;

namespace {

// The factory lives in a function-local static, so it is constructed on first use and is empty
// until setResultViewFactory() fills it. An empty factory makes followResult() fall back to
// PlainResultView.
OfficeReadingToolbar::ResultViewFactory& resultFactory()
{
    static OfficeReadingToolbar::ResultViewFactory factory;
    return factory;
}

// Position in this list ties an action to its button: buildRows() appends the buttons in this
// order, and refresh() and selectionButton() look them up by the same index. Polish is not listed,
// so it has no button and is reached through the menu.
const QList<SelectionAction> selectionActionOrder = {SelectionAction::translate, SelectionAction::explain,
                                                     SelectionAction::summarize, SelectionAction::copy};

// The product mark; a drag surface over it moves the panel.
class ProductMark final : public QWidget {
public:
    explicit ProductMark(QWidget* parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override
    {
        // Rounding up and adding one pixel keeps the last glyph from being cut: an advance of 84.2
        // gives 85 + 1 = 86. The width must be measured with the same font that paintEvent() uses,
        // hence the shared markFont().
        return QSize(int(std::ceil(QFontMetricsF(markFont()).horizontalAdvance(L("Veltora Pro")))) + 1, 20);
    }
    static QFont markFont() { return VeltoTypography::systemFont(14, QFont::DemiBold); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(markFont());
        painter.setPen(VeltoTheme::accent().resolve(this));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, L("Veltora Pro"));
    }
    void resizeEvent(QResizeEvent*) override
    {
        // The drag view placed over the mark is in no layout, so it has to be stretched by hand.
        // Limiting the search to direct children leaves the geometry of anything nested deeper
        // alone.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
};

// A drag surface that fills its whole parent.
class FillingDragArea final : public QWidget {
public:
    explicit FillingDragArea(QWidget* parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumWidth(0);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
};

// The status row's indicator: a spinner, or a symbol in its colour.
class StatusIndicator final : public QWidget {
public:
    explicit StatusIndicator(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(14, 14);
        m_timer.setInterval(80);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // Twelve steps of 80 ms make one turn in 960 ms. The remainder keeps the phase below
            // 1, however long the spinner runs.
            m_phase = std::fmod(m_phase + 1.0 / 12.0, 1.0);
            update();
        });
    }
    void set(const QString& indicator)
    {
        // refresh() calls this on every signal, mostly with an unchanged name. Starting a running
        // QTimer again resets its interval, so without this return frequent refreshes could hold
        // the spinner still.
        if (indicator == m_indicator)
            return;
        m_indicator = indicator;
        if (indicator == QLatin1String("spinner"))
            m_timer.start();
        else
            m_timer.stop();
        update();
    }
    QString indicator() const { return m_indicator; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_indicator == QLatin1String("spinner")) {
            ActivitySpinner::paint(painter, box, VeltoTheme::textSecondary().resolve(this), m_phase);
            return;
        }
        // The prefix test covers the whole family of exclamation mark symbols, so a variant of the
        // failure symbol would keep the orange colour.
        const QColor color = m_indicator.startsWith(QLatin1String("exclamationmark")) ? QColor(255, 149, 0)
                                                                                      : VeltoTheme::accent().resolve(this);
        VeltoSymbols::paint(painter, m_indicator, box, color, QFont::Medium);
    }

private:
    QString m_indicator;
    QTimer m_timer;
    double m_phase = 0;
};

// Creates a row of fixed height and returns its layout through the reference, so that the caller
// can fill it. The padding applies to the left and right only, and a fractional height is cut down
// to whole pixels.
QWidget* row(QWidget* parent, QHBoxLayout*& layout, int spacing, int padding, double height)
{
    auto* widget = new QWidget(parent);
    widget->setFixedHeight(int(height));
    layout = new QHBoxLayout(widget);
    layout->setContentsMargins(padding, 0, padding, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignVCenter);
    return widget;
}

ButtonStyle hoverStyle(bool selected)
{
    HoverButtonStyle style;
    style.selected = selected;
    style.cornerRadius = 7;
    style.tint = VeltoTheme::accent();
    return style;
}

// The read-only text of a result, while nothing else draws results in the bar.
class PlainResultView final : public QWidget {
public:
    PlainResultView(const std::shared_ptr<SelectionCardModel>& result, QWidget* parent)
        : QWidget(parent)
        , m_text(new VeltoText(result->translation(), VeltoTypography::Role::Body, VeltoTheme::textPrimary(), this))
    {
        m_text->setWrapping(true);
        m_text->setLineSpacing(4);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(18, 12, 18, 12);
        layout->addWidget(m_text);
        layout->addStretch(1);
        // The slot holds a weak pointer because it is stored in the model's own connection. A
        // shared one would let the model keep itself alive for as long as this view exists.
        std::weak_ptr<SelectionCardModel> weak = result;
        QObject::connect(result.get(), &SelectionCardModel::translationChanged, this, [this, weak] {
            if (const auto model = weak.lock())
                m_text->setText(model->translation());
        });
    }

private:
    VeltoText* m_text;
};

} // namespace

// Replaces the factory for views built from now on. A view already on display stays, since
// followResult() asks the factory only when it builds a view for a result.
void OfficeReadingToolbar::setResultViewFactory(ResultViewFactory factory)
{
    resultFactory() = std::move(factory);
}

OfficeReadingToolbar::OfficeReadingToolbar(OfficeReadingController& controller, OfficeReadingPage& page,
                                           QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_page(page)
{
    setObjectName(QStringLiteral("officeReadingToolbar"));
    // The bar's width is decided by its placement; the rows make do with it.
    setMinimumSize(1, 1);
    // The rows must exist before followResult() and refresh() run, as both use the widgets without
    // null checks.
    buildRows();
    auto follow = [this] { refresh(); };
    for (auto signal : {&OfficeReadingController::isReadingChanged, &OfficeReadingController::modeChanged,
                        &OfficeReadingController::phaseChanged, &OfficeReadingController::statusChanged,
                        &OfficeReadingController::documentTitleChanged,
                        &OfficeReadingController::targetLanguageCodeChanged,
                        &OfficeReadingController::autoUpdateChanged, &OfficeReadingController::selectionChanged,
                        &OfficeReadingController::selectionStatusChanged,
                        &OfficeReadingController::selectionLoadingChanged, &OfficeReadingController::writingChanged})
        connect(&controller, signal, this, follow);
    // A changed result needs its view swapped before the rest of the bar is brought up to date, so
    // this signal has its own slot instead of the shared one.
    connect(&controller, &OfficeReadingController::resultChanged, this, [this] {
        followResult();
        refresh();
    });
    // The summary button depends on whether the page has blocks, which the controller's signals do
    // not report by themselves.
    connect(&page, &OfficeReadingPage::blocksChanged, this, follow);
    followResult();
    refresh();
}

// The button starts as a child of the toolbar and is handed over to the row's container when the
// caller adds it to a layout. Title and action are fixed here; refresh() later changes only the
// style and the enabled state around it.
VeltoButton* OfficeReadingToolbar::actionButton(const QString& title, std::function<void()> perform)
{
    auto* button = new VeltoButton(hoverStyle(false), title, this);
    button->setLabelFont(VeltoTypography::systemFont(12.5, QFont::Medium));
    button->setLabelInsets(QMarginsF(10, 0, 10, 0));
    button->setFixedHeight(30);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(button, &QAbstractButton::clicked, this, [perform = std::move(perform)] { perform(); });
    return button;
}

void OfficeReadingToolbar::buildRows()
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    const auto pin = [this] { m_controller.pinBar(); };

    // Title row.
    QWidget* title = row(this, m_titleRow, 10, 14, titleRowHeight);
    m_mark = new ProductMark(title);
    FloatingPanelDragHandle{pin}.makeView(m_mark);
    m_titleRow->addWidget(m_mark);

    m_language = new QComboBox(title);
    m_language->setObjectName(QStringLiteral("officeLanguagePicker"));
    m_language->setAccessibleName(L("Target language"));
    m_language->setFixedWidth(126);
    m_language->setFocusPolicy(Qt::ClickFocus);
    for (const TargetLanguage& language : TargetLanguage::catalog())
        m_language->addItem(language.displayName(), language.code);
    // activated is emitted for a choice by the user, not for setCurrentIndex(). That lets
    // refresh() move the picker to the controller's language without starting another language
    // change.
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        const QString code = m_language->itemData(index).toString();
        if (code.isEmpty())
            return;
        // changeLanguage() takes no argument, so the new code has to be stored first.
        m_controller.setTargetLanguageCode(code);
        m_controller.changeLanguage();
    });
    m_titleRow->addWidget(m_language);

    m_space = new FillingDragArea(title);
    FloatingPanelDragHandle{pin}.makeView(m_space)->setToolTip(
        L("Press and hold the empty space and drag the control bar"));
    m_titleRow->addWidget(m_space, 1);

    // The scope: where it sits depends on the width.
    m_scope = new QWidget(title);
    m_scope->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* scopeLayout = new QHBoxLayout(m_scope);
    scopeLayout->setContentsMargins(0, 0, 0, 0);
    scopeLayout->setSpacing(8);
    m_scopeLabel = new QLabel(m_scope);
    m_scopeLabel->setObjectName(QStringLiteral("officeScopeLabel"));
    m_scopeLabel->setFont(VeltoTypography::font(VeltoTypography::Role::Caption));
    m_scopeLabel->setContentsMargins(9, 4, 9, 4);
    m_scopeLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    scopeLayout->addWidget(m_scopeLabel, 0, Qt::AlignVCenter);
    m_returnButton = new VeltoButton(HoverButtonStyle{false, 6, VeltoTheme::textSecondary()},
                                     L("Return to current page"), m_scope);
    m_returnButton->setLabelFont(VeltoTypography::font(VeltoTypography::Role::Caption));
    m_returnButton->setLabelInsets(QMarginsF(4, 0, 4, 0));
    connect(m_returnButton, &QAbstractButton::clicked, this, [this] { m_controller.returnToPage(); });
    scopeLayout->addWidget(m_returnButton);
    m_titleRow->addWidget(m_scope);

    m_closeButton = new VeltoButton(IconButtonStyle{false, 26, 6}, QString(), title);
    m_closeButton->setSymbol(QStringLiteral("xmark"));
    m_closeButton->setLabelFont(VeltoTypography::systemFont(11, QFont::DemiBold));
    m_closeButton->setToolTip(L("Turn off document translation"));
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { m_controller.stop(); });
    m_titleRow->addWidget(m_closeButton);
    m_column->addWidget(title);

    // Scope row, for narrow bars.
    QHBoxLayout* scopeRowLayout = nullptr;
    m_scopeRow = row(this, scopeRowLayout, 8, 14, scopeRowHeight);
    scopeRowLayout->addStretch(1);
    m_column->addWidget(m_scopeRow);

    // Action row.
    QHBoxLayout* actions = nullptr;
    QWidget* actionRow = row(this, actions, 8, 12, actionRowHeight);
    m_pageActions = new QWidget(actionRow);
    auto* pageLayout = new QHBoxLayout(m_pageActions);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(3);
    // The order has to match Mode::index(), because modeButton() and the highlight in refresh()
    // use that index as the position in m_modeButtons.
    for (const Mode mode : {Mode(Mode::original), Mode(Mode::hover), Mode(Mode::page)}) {
        VeltoButton* button = actionButton(mode.title(), [this, mode] { m_controller.setMode(mode); });
        m_modeButtons.append(button);
        pageLayout->addWidget(button);
    }
    m_summaryButton = actionButton(L("Summary"), [this] { m_controller.summarizePage(); });
    pageLayout->addWidget(m_summaryButton);
    actions->addWidget(m_pageActions);

    m_selectionActions = new QWidget(actionRow);
    auto* selectionLayout = new QHBoxLayout(m_selectionActions);
    selectionLayout->setContentsMargins(0, 0, 0, 0);
    selectionLayout->setSpacing(3);
    for (const SelectionAction action : selectionActionOrder) {
        const QString label = action == SelectionAction::copy ? L("Copy original text") : action.title();
        VeltoButton* button = actionButton(label, [this, action] { m_controller.performSelection(action); });
        m_selectionButtons.append(button);
        selectionLayout->addWidget(button);
    }
    actions->addWidget(m_selectionActions);
    actions->addStretch(1);

    m_more = new VeltoButton(HoverButtonStyle{false, 6, VeltoTheme::textSecondary()}, L("More"), actionRow);
    m_more->setObjectName(QStringLiteral("officeMoreButton"));
    m_more->setLabelFont(VeltoTypography::systemFont(12, QFont::Normal));
    m_more->setLabelInsets(QMarginsF(8, 0, 8, 0));
    m_more->setFixedHeight(26);
    connect(m_more, &QAbstractButton::clicked, this, &OfficeReadingToolbar::openMenu);
    actions->addWidget(m_more);
    m_column->addWidget(actionRow);

    // Status row.
    QHBoxLayout* status = nullptr;
    QWidget* statusRow = row(this, status, 7, 15, statusRowHeight);
    m_indicator = new StatusIndicator(statusRow);
    status->addWidget(m_indicator);
    m_status = new QLabel(statusRow);
    m_status->setObjectName(QStringLiteral("officeStatusText"));
    m_status->setFont(VeltoTypography::font(VeltoTypography::Role::Caption));
    // With the Ignored policy the text's own width has no say in the layout. A long status is then
    // shortened by refresh() instead of pushing the refresh button aside or widening the bar.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status->addWidget(m_status, 1);
    m_refreshButton = new VeltoButton(HoverButtonStyle{false, 6, VeltoTheme::accent()}, L("Refresh"), statusRow);
    m_refreshButton->setLabelFont(VeltoTypography::font(VeltoTypography::Role::Caption));
    m_refreshButton->setLabelInsets(QMarginsF(4, 0, 4, 0));
    connect(m_refreshButton, &QAbstractButton::clicked, this, [this] { m_controller.refresh(); });
    status->addWidget(m_refreshButton);
    m_column->addWidget(statusRow);

    m_divider = new QFrame(this);
    m_divider->setFrameShape(QFrame::NoFrame);
    m_divider->setFixedHeight(1);
    m_column->addWidget(m_divider);
    // This stretch has to remain the last item of the column: followResult() finds it at count() -
    // 1 and inserts the result view in front of it.
    m_column->addStretch(1);
    // Runs last because it needs the scope row as well as the close button, which marks the
    // scope's place in the title row.
    placeScope();
}

void OfficeReadingToolbar::followResult()
{
    const std::shared_ptr<SelectionCardModel> result = m_controller.result();
    // The comparison goes through lock(), so a new model that happens to reuse the address of a
    // destroyed one is not mistaken for it. A null result does not return here: it goes on to
    // remove the old view and give the stretch its space back.
    if (result && m_shownResult.lock() == result)
        return;
    // The previous model may live on elsewhere. Dropping its connections stops it from refreshing
    // a bar that no longer shows it, and keeps them from piling up as results come and go.
    for (const QMetaObject::Connection& connection : std::as_const(m_resultConnections))
        disconnect(connection);
    m_resultConnections.clear();
    if (QWidget* old = m_resultView) {
        // Possibly the sender of what led here: taken out now, deleted once its event is over.
        m_column->removeWidget(old);
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
        m_resultView = nullptr;
    }
    m_shownResult = result;
    // The stretch under the rows holds the page face's spare height; a result takes all of it
    // instead (sharing it left half the result's room empty under its actions).
    m_column->setStretch(m_column->count() - 1, result ? 0 : 1);
    if (!result)
        return;
    auto follow = [this] { refresh(); };
    SelectionCardModel* model = result.get();
    for (auto signal : {&SelectionCardModel::stateChanged, &SelectionCardModel::writingChanged,
                        &SelectionCardModel::didWriteChanged, &SelectionCardModel::writeMessageChanged})
        m_resultConnections.append(connect(model, signal, this, follow));
    const ResultViewFactory& factory = resultFactory();
    // A factory may decline by returning null, which leads to the plain text view just as a
    // missing factory does.
    QWidget* view = factory ? factory(result, m_controller, this) : nullptr;
    if (!view)
        view = new PlainResultView(result, this);
    // A name set by the factory is kept; the default is given only to a view without one.
    view->setObjectName(view->objectName().isEmpty() ? QStringLiteral("officeInlineResult") : view->objectName());
    // Below the divider, in place of the stretch.
    m_column->insertWidget(m_column->count() - 1, view, 1);
    m_resultView = view;
}

bool OfficeReadingToolbar::scopeInTitleRow() const
{
    return m_scope->parentWidget() != m_scopeRow;
}

QString OfficeReadingToolbar::scopeTitle() const
{
    return m_scopeLabel->text();
}

void OfficeReadingToolbar::placeScope()
{
    const bool wide = width() >= wideWidth;
    // The move is skipped only when both the scope's parent and the scope row's hidden flag
    // already suit the width. If the bar is wide and the scope sits in the title row but the scope
    // row is not hidden, the code goes on and hides that row.
    if (wide == scopeInTitleRow() && m_scopeRow->isHidden() == wide)
        return;
    m_scope->parentWidget()->layout()->removeWidget(m_scope);
    if (wide) {
        m_scope->setParent(m_closeButton->parentWidget());
        // Inserting at the close button's current index puts the scope directly before it, so the
        // close button stays at the right end.
        m_titleRow->insertWidget(m_titleRow->indexOf(m_closeButton), m_scope);
        m_scopeRow->hide();
    } else {
        m_scope->setParent(m_scopeRow);
        static_cast<QHBoxLayout*>(m_scopeRow->layout())->insertWidget(0, m_scope);
        m_scopeRow->show();
    }
    // setParent() hides a widget even when it was visible, so the scope must be shown again after
    // either move.
    m_scope->show();
}

void OfficeReadingToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeScope();
    // The status text is shortened to the label's width, so it has to be worked out again for the
    // new size.
    refresh();
}

void OfficeReadingToolbar::paintEvent(QPaintEvent*)
{
    if (!m_divider->isVisible())
        return;
    QPainter painter(this);
    // The divider has no frame of its own and merely reserves a strip one pixel high. As a direct
    // child of the bar, its geometry is already in the bar's coordinates and can be filled as it
    // stands.
    painter.fillRect(m_divider->geometry(), VeltoTheme::hairline().resolve(this));
}

VeltoButton* OfficeReadingToolbar::modeButton(Mode mode) const
{
    // value() yields a null pointer for an index outside the list, so callers have to allow for
    // null.
    return m_modeButtons.value(int(mode.index()));
}

VeltoButton* OfficeReadingToolbar::selectionButton(SelectionAction action) const
{
    const int index = int(selectionActionOrder.indexOf(action));
    // An action without a button, such as polish, gives index -1 and therefore null.
    return index < 0 ? nullptr : m_selectionButtons.value(index);
}

QList<FloatingPanelDragView*> OfficeReadingToolbar::dragViews() const
{
    QList<FloatingPanelDragView*> views = m_mark->findChildren<FloatingPanelDragView*>();
    views += m_space->findChildren<FloatingPanelDragView*>();
    return views;
}

// Picks one text by precedence: loading a selection comes first, then whatever the result reports,
// then the selection's status, and last the page's. A page status set while a result is on display
// therefore stays out of sight until the result is gone.
QString OfficeReadingToolbar::statusText(const OfficeReadingController& controller)
{
    if (controller.selectionLoading())
        return L("Reading selected text...");
    if (const std::shared_ptr<SelectionCardModel> result = controller.result()) {
        if (result->writing())
            return L("Writing the original selection, please wait...");
        // A write message outranks the result's state, so a finished result that carries a message
        // shows the message and not the completed text.
        if (result->writeMessage())
            return *result->writeMessage();
        switch (result->state()) {
        case State::idle:
        case State::loading:
            return L("Generating ") + result->operation().resultLabel().toLower() + QStringLiteral("…");
        case State::done:
            // Replacing is mentioned only if the target accepts writing and the operation yields
            // text fit to replace the original; either one alone gives the plain completed text.
            return result->canWrite() && result->operation().canReplace()
                       ? L("Completed · Replace or insert the original text after confirmation")
                       : L("Completed · Results shown below");
        case State::failed:
            return L("Processing not completed · Try again below");
        }
    }
    if (!controller.selection())
        return controller.status();
    return controller.selectionStatus();
}

QString OfficeReadingToolbar::indicator(const OfficeReadingController& controller)
{
    const std::shared_ptr<SelectionCardModel> result = controller.result();
    // Page work counts only when neither a selection nor a result is in front of it. With a
    // selection set, no result and a busy page, the indicator is the text cursor and not the
    // spinner.
    if (controller.selectionLoading() || (result && result->state() == State::loading)
        || (!result && !controller.selection() && controller.busy()))
        return QStringLiteral("spinner");
    if (result && result->state() == State::failed)
        return QStringLiteral("exclamationmark.circle.fill");
    return controller.selection() ? QStringLiteral("character.cursor.ibeam") : QStringLiteral("checkmark");
}

// Concerns the page alone: a selection or a result hides the button, even if the page phase is
// failed or waiting.
bool OfficeReadingToolbar::showsRefresh(const OfficeReadingController& controller)
{
    return !controller.selection() && !controller.result()
           && (controller.phase() == Phase::failed || controller.phase() == Phase::waiting);
}

// Brings the existing widgets in line with the controller and page. It keeps no record of what
// changed, so it can be called at any time after buildRows(), and repeated calls end in the same
// state.
void OfficeReadingToolbar::refresh()
{
    const std::shared_ptr<SelectionCardModel> result = m_controller.result();
    const bool hasSelection = m_controller.selection() != nullptr;
    const bool resultWriting = result && result->writing();

    m_mark->setToolTip(m_controller.documentTitle() + L("· Drag panel"));
    for (FloatingPanelDragView* view : m_mark->findChildren<FloatingPanelDragView*>())
        view->setToolTip(m_mark->toolTip());

    // findData() returns -1 for a code that is not in the catalogue, and the picker then shows no
    // selection instead of a wrong language.
    const int languageIndex = m_language->findData(m_controller.targetLanguageCode());
    if (languageIndex != m_language->currentIndex())
        m_language->setCurrentIndex(languageIndex);
    // The language is locked while a selection loads and while a result is being written, and it
    // stays locked once that result has been written.
    m_language->setEnabled(!m_controller.selectionLoading() && !(result && (result->writing() || result->didWrite())));
    m_closeButton->setEnabled(!resultWriting);

    m_scopeLabel->setText(hasSelection ? L("Select text") : L("Currently visible page"));
    const QColor accent = VeltoTheme::accent().resolve(this);
    // The background is the accent colour at one tenth opacity. HexArgb is needed to carry that
    // alpha into the style sheet, since the default name() format leaves it out and would give a
    // solid fill.
    QColor wash = accent;
    wash.setAlphaF(0.1);
    m_scopeLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; font-weight: 500; }")
                                    .arg(accent.name(QColor::HexArgb), wash.name(QColor::HexArgb)));
    // A result can exist without a selection, as with a page summary, so either one is enough to
    // offer the way back.
    m_returnButton->setVisible(hasSelection || result);
    m_returnButton->setEnabled(!resultWriting);

    m_pageActions->setVisible(!hasSelection);
    m_selectionActions->setVisible(hasSelection);
    for (int i = 0; i < m_modeButtons.size(); ++i)
        m_modeButtons[i]->setButtonStyle(hoverStyle(int(m_controller.mode().index()) == i));
    m_summaryButton->setEnabled(!m_page.blocks().isEmpty() && !resultWriting);
    m_selectionActions->setEnabled(!m_controller.selectionActionBusy());
    for (int i = 0; i < m_selectionButtons.size(); ++i) {
        const SelectionAction action = selectionActionOrder.at(i);
        // Before there is a result, translate is highlighted as the default. With a result, the
        // button of its operation is marked, so after polishing none of the four is.
        const bool selected = result ? result->operation() == action : action == SelectionAction::translate;
        m_selectionButtons[i]->setButtonStyle(hoverStyle(selected));
    }
    m_more->setEnabled(!m_controller.selectionActionBusy());

    static_cast<StatusIndicator*>(m_indicator)->set(indicator(m_controller));
    const QString text = statusText(m_controller);
    // The tooltip gets the full text, because the label may show only a shortened form of it.
    m_status->setToolTip(text);
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, VeltoTheme::textSecondary().resolve(this));
    m_status->setPalette(palette);
    m_status->setText(QFontMetricsF(m_status->font()).elidedText(text, Qt::ElideRight, std::max(0, m_status->width())));
    m_refreshButton->setVisible(showsRefresh(m_controller));

    m_divider->setVisible(result != nullptr);
    // The bar itself paints the divider's line, so a change in the divider's visibility needs a
    // repaint here.
    update();
}

// Builds the menu from the state at the time of the call: page entries without a selection,
// selection entries with one, and the export and workbench entries in both cases. Later changes do
// not reach a menu that is already open.
QMenu* OfficeReadingToolbar::buildMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("officeMoreMenu"));
    // The menu stays open while events are handled, so the controller could be gone by the time an
    // entry is chosen. The guarded pointer turns such a choice into a no-op.
    QPointer<OfficeReadingController> controller(&m_controller);
    if (!m_controller.selection()) {
        menu->addAction(L("Refresh current page"), menu, [controller] {
            if (controller)
                controller->refresh();
        });
        QAction* automatic = menu->addAction(L("Automatically update visible content"));
        automatic->setCheckable(true);
        // The check mark is set before toggled is connected; otherwise showing the present value
        // would send it back to the controller as a user's change.
        automatic->setChecked(m_controller.autoUpdate());
        connect(automatic, &QAction::toggled, menu, [controller](bool on) {
            if (controller)
                controller->setAutoUpdate(on);
        });
        menu->addAction(L("Translate selected text…"), menu, [] { VeltoActions::selectionTranslation(); });
    } else {
        menu->addAction(L("Reread selected text"), menu, [] { VeltoActions::selection(); });
        // Polishing is offered only where the selection can be written to.
        if (m_controller.selection()->canWrite) {
            menu->addAction(L("Polish selected text"), menu, [controller] {
                if (controller)
                    controller->performSelection(SelectionAction::polish);
            });
        }
    }
    menu->addSeparator();
    menu->addAction(L("Export the entire translation"), menu, [] { VeltoActions::exportCurrentDocument(); });
    menu->addAction(L("Open workbench"), menu, [] {
        // The workbench may be absent, in which case the entry does nothing.
        if (const std::shared_ptr<WorkbenchPresenter> workbench = AppState::shared().seams().workbench)
            workbench->show(AppState::MainPane::documents);
    });
    return menu;
}

void OfficeReadingToolbar::openMenu()
{
    // popup() returns at once, so no code here is left to delete the menu after use. Deleting
    // itself on close keeps old menus from collecting under the toolbar, and each opening gets a
    // new one.
    QMenu* menu = buildMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_more->mapToGlobal(QPoint(0, m_more->height())));
}
#include "moc_OfficeReadingToolbar.cpp"
