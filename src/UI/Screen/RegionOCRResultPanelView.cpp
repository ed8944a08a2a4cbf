/*
 * Builds the result panel's widgets once and then keeps them in step with one model. User input is
 * written to the model, whose change signals run the refresh methods, so a change made by the
 * controller and one made by a click reach the widgets by the same path. Merging and translating
 * go on to the controller after the model is updated. The drag strip and the copy button are the
 * exception to building once: each mode change replaces them, and this has to happen before the
 * footer is refreshed.
 */
#include "UI/Screen/RegionOCRResultPanelView.h"

#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Screen/RegionResultModel.h"
#include "Util/Localization.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

using Tab = RegionResultModel::DisplayTab;
using Mode = RegionOCRController::Mode;
using RegionResultParts::Row;

// Extraction shows the source lines whatever tab the model holds; in translation the tab decides
// between source, translation and both.
QList<Row> RegionOCRResultPanelView::rowsFor(const RegionResultModel& model)
{
    if (model.mode() == Mode::extractOnly || model.displayTab() == Tab::original)
        return RegionResultParts::lineRows(model.sourceLines());
    if (model.displayTab() == Tab::translated)
        return RegionResultParts::lineRows(model.translatedLines());
    const QStringList source = model.sourceLines();
    const QStringList translated = model.translatedLines();
    // The two lists may differ in length, so the longer one sets the row count and the missing
    // side stays empty. With three source lines and two translated ones, count is 3: the third row
    // has only its secondary text, and dividers follow the first two rows.
    const qsizetype count = std::max(source.size(), translated.size());
    QList<Row> rows;
    for (qsizetype i = 0; i < count; ++i) {
        Row row;
        if (i < source.size())
            row.secondary = source.at(i);
        if (i < translated.size())
            row.primary = translated.at(i);
        row.dividerAfter = i + 1 < count;
        rows.append(row);
    }
    return rows;
}

RegionOCRResultPanelView::RegionOCRResultPanelView(RegionResultModel* model, std::function<void()> onClose,
                                                   RegionOCRController* controller, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_onClose(std::move(onClose))
    , m_controller(controller)
{
    QVBoxLayout* column = RegionResultParts::makePanelColumn(this, 14);

    m_header = new QHBoxLayout;
    m_header->setContentsMargins(14, 8, 14, 8);
    m_header->setSpacing(8);
    QVariantList tabs;
    // Tabs travel through the control as ints inside QVariants; the title function and the
    // selection handler cast them back to Tab.
    for (Tab tab : RegionResultModel::allTabs())
        tabs.append(QVariant::fromValue(int(tab)));
    m_tabs = new VeltoSegmentedControl(tabs, QVariant::fromValue(int(model->displayTab())),
                                       [](const QVariant& value) { return RegionResultModel::title(Tab(value.toInt())); },
                                       true, false);
    connect(m_tabs, &VeltoSegmentedControl::selectionChanged, this, [this](const QVariant& value) {
        if (m_model)
            m_model->setDisplayTab(Tab(value.toInt()));
    });
    m_header->addWidget(m_tabs);
    m_pinButton = RegionResultParts::makeIconButton(false, QStringLiteral("pin"), QFont::Medium);
    // The click changes only the model; the button's look follows through isPinnedChanged and
    // refreshPin.
    connect(m_pinButton, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->setPinned(!m_model->isPinned());
    });
    m_header->addWidget(m_pinButton);
    m_closeButton = RegionResultParts::makeCloseButton([this] {
        if (m_onClose)
            m_onClose();
    });
    m_header->addWidget(m_closeButton);
    column->addLayout(m_header);
    column->addWidget(RegionResultParts::makeDivider());

    m_statusRow = new QWidget;
    auto* status = new QHBoxLayout(m_statusRow);
    status->setContentsMargins(14, 14, 14, 0);
    status->setSpacing(6);
    auto* progress = new QProgressBar;
    // An empty range makes QProgressBar show a busy indicator instead of a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(28, 6);
    m_progress = progress;
    status->addWidget(m_progress, 0, Qt::AlignVCenter);
    m_statusLabel = new QLabel;
    m_statusLabel->setFont(RegionResultParts::calloutFont());
    m_statusLabel->setWordWrap(true);
    // Plain text keeps Qt from guessing the format, so a message that contains markup is shown
    // literally.
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->addWidget(m_statusLabel, 1);
    column->addWidget(m_statusRow);

    m_text = RegionResultParts::makeListView();
    column->addWidget(m_text, 1);
    column->addWidget(RegionResultParts::makeDivider());

    m_footer = new QHBoxLayout;
    m_footer->setContentsMargins(14, 10, 14, 10);
    m_footer->setSpacing(8);
    m_merge = new QCheckBox(L("Smart merge line breaks"));
    m_merge->setFont(VeltoTypography::caption());
    m_merge->setFocusPolicy(Qt::NoFocus);
    // Only the user's changes reach the controller; the model's own changes are shown quietly.
    connect(m_merge, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_model)
            return;
        // The model takes the new value first, because the controller is handed only the model and
        // has to find the choice there.
        m_model->setSmartUnwrap(on);
        if (m_controller)
            m_controller->toggleSmartUnwrap(m_model);
    });
    m_footer->addWidget(m_merge);
    m_footer->addStretch(1);
    m_translateButton = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Translate text"));
    m_translateButton->setLabelFont(RegionResultParts::calloutFont());
    connect(m_translateButton, &QAbstractButton::clicked, this, &RegionOCRResultPanelView::translateText);
    m_footer->addWidget(m_translateButton);
    column->addLayout(m_footer);


    // The order matters: rebuildForMode makes a new copy button, and refreshFooter then sets
    // whether it is enabled. Refreshed the other way round, the new button would keep its initial
    // enabled state even with nothing to copy.
    connect(model, &RegionResultModel::modeChanged, this, [this] {
        rebuildForMode();
        refreshList();
        refreshFooter();
    });
    // The tab can also change from code, as translateText does, so the control's selection is set
    // from the model here.
    connect(model, &RegionResultModel::displayTabChanged, this, [this] {
        m_tabs->setSelection(QVariant::fromValue(int(m_model->displayTab())));
        refreshList();
        refreshFooter();
    });
    connect(model, &RegionResultModel::sourceLinesChanged, this, [this] {
        refreshList();
        refreshFooter();
    });
    connect(model, &RegionResultModel::translatedLinesChanged, this, [this] {
        refreshList();
        refreshFooter();
    });
    // Only the checkbox depends on the flag itself; newly merged lines arrive through
    // sourceLinesChanged and refresh the list there.
    connect(model, &RegionResultModel::smartUnwrapChanged, this, &RegionOCRResultPanelView::refreshFooter);
    connect(model, &RegionResultModel::isPinnedChanged, this, &RegionOCRResultPanelView::refreshPin);
    connect(model, &RegionResultModel::translatingChanged, this, &RegionOCRResultPanelView::refreshStatus);
    connect(model, &RegionResultModel::errorChanged, this, &RegionOCRResultPanelView::refreshStatus);
    // The footer is refreshed too, because the merge checkbox is disabled while the model is
    // working.
    connect(model, &RegionResultModel::workingTextChanged, this, [this] {
        refreshStatus();
        refreshFooter();
    });

    // Signals report only later changes, so the model's present state is applied once by hand.
    // rebuildForMode comes before refreshFooter, which uses the copy button without a null check.
    rebuildForMode();
    refreshPin();
    refreshStatus();
    refreshList();
    refreshFooter();
}

// Replaces the two widgets whose wording depends on the mode and shows the tabs only for
// translation. The old ones are deleted at once, so the mode must not be changed from inside a
// handler of the drag strip or the copy button, which would destroy the widget still delivering
// its signal.
void RegionOCRResultPanelView::rebuildForMode()
{
    if (!m_model)
        return;
    const bool extracting = m_model->mode() == Mode::extractOnly;
    // The strip's title and symbol are fixed when it is made, so a new mode gets a new strip.
    delete m_dragArea;
    m_dragArea = new FloatingPanelDragArea(
        extracting ? L("Screenshot and mention (copied)") : L("Screenshot translation"),
        extracting ? QStringLiteral("doc.viewfinder") : QStringLiteral("text.viewfinder"), [this] {
            if (m_model)
                m_model->setPinned(true);
        });
    // Index 0 puts each new strip back in front of the tabs, pin and close button, and the stretch
    // gives it the spare width.
    m_header->insertWidget(0, m_dragArea, 1);
    m_tabs->setVisible(!extracting);

    // Null on the first call from the constructor, where the delete does nothing.
    delete m_copyButton;
    // The callback holds its own weak pointer to the model and reads the payload when called, so
    // it yields the current text, or an empty string once the model is gone.
    const QPointer<RegionResultModel> model = m_model;
    m_copyButton = new CopyActionButton(extracting ? L("Copy full text") : L("Copy"), L("Copied"),
                                        QStringLiteral("doc.on.doc"), CopyActionButton::Style::Bordered,
                                        RegionResultParts::calloutFont(),
                                        [model] { return model ? model->copyPayload() : QString(); });
    m_footer->addWidget(m_copyButton);
}

void RegionOCRResultPanelView::refreshPin()
{
    if (!m_model)
        return;
    const bool pinned = m_model->isPinned();
    m_pinButton->setButtonStyle(IconButtonStyle{pinned, 26, 6});
    m_pinButton->setSymbol(pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"));
    m_pinButton->setToolTip(pinned ? L("Floating panel pinned") : L("Fixed result floating layer"));
}

void RegionOCRResultPanelView::refreshStatus()
{
    if (!m_model)
        return;
    const std::optional<QString> error = m_model->error();
    // Work in progress outranks an error: an earlier error still set in the model is hidden during
    // a retranslation and appears again if it is still there afterwards. The run's own working
    // text in turn outranks the retranslation label.
    if (m_model->isWorking() || m_model->translating()) {
        m_progress->show();
        QPalette palette = m_statusLabel->palette();
        palette.setColor(QPalette::WindowText, VeltoTheme::textSecondary().resolve(this));
        m_statusLabel->setPalette(palette);
        m_statusLabel->setText(m_model->isWorking() ? m_model->workingText() : L("Retranslating…"));
        m_statusRow->show();
    } else if (error) {
        m_progress->hide();
        QPalette palette = m_statusLabel->palette();
        palette.setColor(QPalette::WindowText, QColor(255, 149, 0));
        m_statusLabel->setPalette(palette);
        m_statusLabel->setText(*error);
        m_statusRow->show();
    } else {
        m_statusLabel->clear();
        m_statusRow->hide();
    }
}

void RegionOCRResultPanelView::refreshList()
{
    if (!m_model)
        return;
    // The rows are kept so that rows() returns what the list was last filled with.
    m_rows = rowsFor(*m_model);
    RegionResultParts::fillRows(m_text, m_rows);
}

void RegionOCRResultPanelView::refreshFooter()
{
    if (!m_model)
        return;
    {
        // Without the blocker, setChecked would emit toggled, and a change made by the model would
        // be written back and sent to the controller for another merge. The inner scope ends the
        // blocking right after, so the user's clicks still get through.
        const QSignalBlocker quiet(m_merge);
        m_merge->setChecked(m_model->smartUnwrap());
    }
    // A code's text has no recognised lines to merge again, nor has a run still at work.
    m_merge->setEnabled(!m_model->rawLines().isEmpty() && !m_model->isWorking());
    m_translateButton->setVisible(m_model->mode() == Mode::extractOnly);
    m_translateButton->setEnabled(!m_model->sourceLines().isEmpty());
    m_copyButton->setEnabled(!m_model->copyPayload().isEmpty());
}

// Setting the label's palette in refreshStatus notifies the label and not this parent, so the
// refresh does not trigger itself again.
void RegionOCRResultPanelView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The status colours follow the appearance.
    if (event->type() == QEvent::PaletteChange)
        refreshStatus();
}

void RegionOCRResultPanelView::translateText()
{
    // A model the controller no longer shows is left untouched, so an overtaken panel does not
    // switch to translation without a run to fill it.
    if (!m_model || !m_controller || m_controller->activeResultModel() != m_model)
        return;
    // The mode goes first, since rowsFor ignores the tab during extraction. By the time the
    // controller is asked to translate, the model is already in translation mode on the translated
    // tab, where the new lines will appear.
    m_model->setMode(Mode::translate);
    m_model->setDisplayTab(Tab::translated);
    m_controller->retranslate(m_model);
}
#include "moc_RegionOCRResultPanelView.cpp"
