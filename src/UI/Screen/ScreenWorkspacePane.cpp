/*
 * Lays out the screen page as a heading and three cards in a vertical scroll area: the current
 * target window, region recognition and the bilingual overlay. The pane keeps no copy of the state
 * it shows. Signals from the overlay, the monitor and the settings all lead to refresh(), which
 * reads the current values again, while the buttons and the check box act on the overlay
 * controller, the actions or the settings. AdaptiveRow serves the button rows, setting its items
 * side by side when they fit and on top of each other when they don't.
 */
#include "UI/Screen/ScreenWorkspacePane.h"

#include "App/AppSettings.h"
#include "App/Capsule/TargetMonitor.h"
#include "UI/DesignSystem/KeycapBadge.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoSymbolLabel.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/DesignSystem/WorkspaceHeading.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/Localization.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Stacks the children without outer margins and skips null entries. The layout makes each child
// belong to the returned widget, which itself has no parent until the caller places it.
QWidget* column(int spacing, std::initializer_list<QWidget*> children)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children) {
        if (child)
            layout->addWidget(child);
    }
    return widget;
}

VeltoText* text(const QString& value, VeltoTypography::Role role, const VeltoTheme::DynamicColor& color, bool wrapping)
{
    auto* label = new VeltoText(value, role, color);
    label->setWrapping(wrapping);
    return label;
}

VeltoButton* button(ButtonStyle style, const QString& title)
{
    auto* b = new VeltoButton(std::move(style), title);
    // Fixed both ways keeps the button at its size hint when a layout has room to spare.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

} // namespace

// ---- AdaptiveRow

AdaptiveRow::AdaptiveRow(QList<QWidget*> items, int rowSpacing, int stackSpacing, QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_rowSpacing(rowSpacing)
    , m_stackSpacing(stackSpacing)
{
    // The row has no layout to adopt its items, so it takes them as children here and positions
    // them in place(). Items must not be null.
    for (QWidget* item : std::as_const(m_items))
        item->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes an enclosing layout ask heightForWidth(), without which the row could not claim more
    // height once it stacks.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The width the items need side by side: hints of 120 and 90 with a spacing of 10 give 220. The
// lower bound of zero keeps an empty list from yielding a negative width.
int AdaptiveRow::rowWidth() const
{
    int width = 0;
    for (QWidget* item : m_items)
        width += item->sizeHint().width();
    return width + m_rowSpacing * std::max<qsizetype>(0, m_items.size() - 1);
}

bool AdaptiveRow::isStacked(int width) const
{
    // A negative width stands for the current one. An exact fit still counts as a row: items
    // needing 220 stay side by side at 220 and stack at 219.
    return rowWidth() > (width < 0 ? this->width() : width);
}

// Must follow the same rules as place(), or the layout would reserve a height the items don't
// match. Items 30 and 16 high take 30 in a row; stacked with a spacing of 8 they take 30 + 16 + 8
// = 54. A wrapping item is measured at the full width when stacked, as it may need more lines
// there than its hint assumes.
int AdaptiveRow::heightForWidth(int width) const
{
    if (!isStacked(width)) {
        int height = 0;
        for (QWidget* item : m_items)
            height = std::max(height, item->sizeHint().height());
        return height;
    }
    int height = 0;
    for (QWidget* item : m_items)
        height += item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    return height + m_stackSpacing * std::max<qsizetype>(0, m_items.size() - 1);
}

QSize AdaptiveRow::sizeHint() const
{
    // At exactly rowWidth() the items are not stacked, so the preferred size is that of the single
    // row.
    return QSize(rowWidth(), heightForWidth(rowWidth()));
}

// Only as wide as the widest item's own minimum. Asking for the whole row's width would keep the
// parent from ever becoming narrow enough to stack. The height is left at zero because the needed
// height depends on the width and comes from heightForWidth().
QSize AdaptiveRow::minimumSizeHint() const
{
    int width = 0;
    for (QWidget* item : m_items)
        width = std::max(width, item->minimumSizeHint().width());
    return QSize(width, 0);
}

void AdaptiveRow::resizeEvent(QResizeEvent*)
{
    place();
}

bool AdaptiveRow::event(QEvent* event)
{
    // Sent when an item's size hint changes, since there is no layout here to handle it.
    // updateGeometry() passes the news to the enclosing layout, and place() runs at once because
    // this widget's own size may stay the same, in which case no resize event would follow.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void AdaptiveRow::place()
{
    const int w = width();
    if (!isStacked(w)) {
        // Height of the tallest item; the others are centred on it, so one 16 high in a row of 30
        // starts at y = 7.
        const int rowHeight = heightForWidth(w);
        int x = 0;
        for (QWidget* item : std::as_const(m_items)) {
            const QSize size = item->sizeHint();
            item->setGeometry(x, (rowHeight - size.height()) / 2, size.width(), size.height());
            x += size.width() + m_rowSpacing;
        }
        return;
    }
    int y = 0;
    for (QWidget* item : std::as_const(m_items)) {
        const QSize hint = item->sizeHint();
        // A wrapping item gets the full width to flow its text in; the others keep their natural
        // width, cut down only when the row is narrower.
        const int itemWidth = item->hasHeightForWidth() ? w : std::min(w, hint.width());
        const int itemHeight = item->hasHeightForWidth() ? item->heightForWidth(w) : hint.height();
        item->setGeometry(0, y, itemWidth, itemHeight);
        y += itemHeight + m_stackSpacing;
    }
}

// ---- ScreenWorkspacePane

ScreenWorkspacePane::ScreenWorkspacePane(GlobalOverlayController& overlay, TargetMonitor& monitor,
                                         AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_monitor(monitor)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("screenWorkspacePane"));
    using Role = VeltoTypography::Role;

    auto* heading = new WorkspaceHeading(
        QStringLiteral("SCREEN & APPS"), L("Screens and apps"),
        L("View the current target window and step instructions; switch back to the target application after "
          "starting the operation."));

    // Card 1: the target.
    m_targetLine = text(QString(), Role::CardTitle, VeltoTheme::textPrimary(), true);
    m_windowTitle = text(QString(), Role::Caption, VeltoTheme::textSecondary(), true);
    // The pane watches the title's resizes, as the text that fits into its lines depends on the
    // width the layout gives it.
    m_windowTitle->installEventFilter(this);
    VeltoText* hint = text(L("After switching to the target application, you can quickly call it through shortcut "
                             "keys or the tray icon."),
                           Role::Caption, VeltoTheme::textSecondary(), true);
    QWidget* targetCard = veltoCard(column(8, {new VeltoSymbolLabel(QStringLiteral("scope"), m_targetLine), m_windowTitle, hint}), 16, 12);

    // Card 2: region OCR.
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    // The title wraps: the key caps spell their keys out ("Shift+Alt+S") and a narrow pane still
    // has room for them.
    headerRow->addWidget(new VeltoSymbolLabel(QStringLiteral("viewfinder"),
                                         text(L("Screenshot translation and wording"), Role::CardTitle,
                                              VeltoTheme::textPrimary(), true)),
                         0, Qt::AlignVCenter);
    headerRow->addStretch(1);
    // The hotkeys are shown as they ship, whatever the user configured, named as the keys are
    // written on this desktop.
    const auto shipped = [](const QString& key) {
        // A key without a factory hotkey gives an empty string, which leaves both its badge and
        // its place in the instructions empty.
        const std::optional<HotkeySpec> spec = AppSettings::factoryHotkey(key);
        return spec ? spec->nativeText() : QString();
    };
    const QString translateKeys = shipped(QStringLiteral("qx.hotkeyRegion"));
    const QString extractKeys = shipped(QStringLiteral("qx.hotkeyRegionExtract"));
    // The order of the badges matches the sentence below: translation first, then extraction.
    for (const QString& keys : {translateKeys, extractKeys}) {
        auto* badge = new KeycapBadge(keys);
        m_keycaps.append(badge);
        headerRow->addWidget(badge, 0, Qt::AlignVCenter);
    }
    VeltoText* instructions
        = text(Lf("After opening the screen that needs to be recognized, press %1$@ to select the translation, or press "
                  "%2$@ to extract only the text (you can press Tab to switch modes during box selection and press Esc "
                  "to cancel).",
                  translateKeys, extractKeys),
               Role::Body, VeltoTheme::textSecondary(), true);
    m_translateButton = button(VeltoPrimaryButtonStyle{true}, L("Start box selection translation"));
    m_extractButton = button(VeltoSecondaryButtonStyle{true}, L("Only text mention (pure OCR)"));
    connect(m_translateButton, &QAbstractButton::clicked, this, [] { VeltoActions::ocr(); });
    connect(m_extractButton, &QAbstractButton::clicked, this, [] { VeltoActions::ocrExtractOnly(); });
    // The items are 10 apart side by side and 8 apart when stacked.
    m_ocrButtons = new AdaptiveRow({m_translateButton, m_extractButton}, 10, 8);
    // A check box does not wrap its text: the box and a wrapping caption beside it, which
    // toggles the box when clicked.
    const QString mergeText = L("Intelligent merging of paragraph breaks (essays/double columns/English hyphens are "
                                "automatically merged)");
    m_smartMerge = new QCheckBox;
    // The box has no text of its own, so a screen reader would otherwise have nothing to announce.
    m_smartMerge->setAccessibleName(mergeText);
    m_mergeCaption = text(mergeText, Role::Caption, VeltoTheme::textPrimary(), true);
    // Clicks on the caption reach eventFilter(), which toggles the box.
    m_mergeCaption->installEventFilter(this);
    auto* mergeRow = new QWidget;
    auto* mergeLayout = new QHBoxLayout(mergeRow);
    mergeLayout->setContentsMargins(0, 0, 0, 0);
    mergeLayout->setSpacing(6);
    mergeLayout->addWidget(m_smartMerge, 0, Qt::AlignTop);
    mergeLayout->addWidget(m_mergeCaption, 1);
    // Saves the user's choice. The comparison avoids writing back a value the settings already
    // hold; a real change comes round again through ocrSmartUnwrapChanged to refresh().
    connect(m_smartMerge, &QCheckBox::toggled, this, [this](bool on) {
        if (m_settings.ocrSmartUnwrap() != on)
            m_settings.setOcrSmartUnwrap(on);
    });
    QWidget* ocrCard = veltoCard(column(12, {header, instructions, m_ocrButtons, mergeRow}), 16, 12);

    // Card 3: the overlay.
    QWidget* overlayTitle = new VeltoSymbolLabel(QStringLiteral("rectangle.2.swap"),
                                            text(L("Apply bilingual coverage"), Role::CardTitle, VeltoTheme::textPrimary(), true));
    VeltoText* description = text(L("Read the text in the target application and overlay bilingual text in the original "
                                    "position. The overlay does not intercept the mouse, and you can still click and "
                                    "scroll normally."),
                                  Role::Body, VeltoTheme::textSecondary(), true);
    m_status = text(QString(), Role::Caption, VeltoTheme::textSecondary(), true);
    m_overlayButton = button(VeltoPrimaryButtonStyle{true}, QString());
    // Asks the controller at the moment of the click instead of going by the button's label.
    connect(m_overlayButton, &QAbstractButton::clicked, this, [this] {
        // Stopping needs no application in front: the workbench stays where it is.
        if (m_overlay.isRunning())
            m_overlay.stop();
        else
            VeltoActions::global();
    });
    VeltoText* stopHint = text(L("The stop entry always remains on this page and in the tray icon's popover."),
                               Role::Caption, VeltoTheme::textSecondary(), true);
    // The button's text changes with the overlay state, and its width with it, so this row may
    // switch between side by side and stacked while the page is open.
    m_switchRow = new AdaptiveRow({m_overlayButton, stopHint}, 12, 8);
    QWidget* overlayCard = veltoCard(column(12, {overlayTitle, description, m_status, m_switchRow}), 16, 12);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("screenWorkspacePage"));
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(24, 16, 24, 16);
    stack->setSpacing(20);
    // The cast gives the braced list a single element type; a WorkspaceHeading pointer next to
    // QWidget pointers would not deduce.
    for (QWidget* part : {static_cast<QWidget*>(heading), targetCard, ocrCard, overlayCard})
        stack->addWidget(part);
    // Takes up the spare height in a tall window, so the cards stay together at the top.
    stack->addStretch(1);

    auto* scroll = new QScrollArea(this);
    // The page follows the viewport's width. With the horizontal bar off, wrapping text and
    // AdaptiveRow are what make a narrow pane usable.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    connect(&m_overlay, &GlobalOverlayController::isRunningChanged, this, &ScreenWorkspacePane::refresh);
    connect(&m_overlay, &GlobalOverlayController::statusMessageChanged, this, &ScreenWorkspacePane::refresh);
    connect(&m_monitor, &TargetMonitor::appNameChanged, this, &ScreenWorkspacePane::refresh);
    connect(&m_monitor, &TargetMonitor::windowTitleChanged, this, &ScreenWorkspacePane::refresh);
    connect(&m_settings, &AppSettings::ocrSmartUnwrapChanged, this, &ScreenWorkspacePane::refresh);
    // The target line, the status and the overlay button were created with empty text and get
    // their first content here.
    refresh();
}

// Rereads everything, whichever signal called it, so the parts cannot drift apart and repeated
// calls do no harm.
void ScreenWorkspacePane::refresh()
{
    // The target the Documents pane names: a front window whose application goes without a name
    // is still a target, named by its title.
    const QString app = m_monitor.appName();
    const QString title = m_monitor.windowTitle();
    // The application name wins, then the window title, then the placeholder. With no application
    // name and the title "Report", the line names "Report".
    const QString name = !app.isEmpty() ? app : !title.isEmpty() ? title : L("No app selected");
    m_targetLine->setText(Lf("Current target: %1$@", name));
    fitWindowTitle();
    // Shown only beside an application name. Without one, the title already stands in the line
    // above and would appear twice.
    m_windowTitle->setVisible(!title.isEmpty() && !app.isEmpty());
    // Keeps setChecked() from emitting toggled, so showing the setting does not run the handler
    // that writes it.
    const QSignalBlocker blocker(m_smartMerge);
    m_smartMerge->setChecked(m_settings.ocrSmartUnwrap());
    m_status->setText(m_overlay.statusMessage());
    m_overlayButton->setText(m_overlay.isRunning() ? L("Stop bilingual coverage") : L("Enable bilingual coverage"));
    // The new label can be wider or narrower than the old one. The button sits in an AdaptiveRow,
    // which hears of the changed hint and decides again whether to stack.
    m_overlayButton->updateGeometry();
}

bool ScreenWorkspacePane::eventFilter(QObject* watched, QEvent* event)
{
    // A new width changes how much of the title fits, so it is cut again.
    if (watched == m_windowTitle && event->type() == QEvent::Resize)
        fitWindowTitle();
    // toggle() emits toggled just as a click on the box does, so the setting is saved by the same
    // connection.
    if (watched == m_mergeCaption && event->type() == QEvent::MouseButtonRelease)
        m_smartMerge->toggle();
    // Neither case consumes the event, so the labels still handle their own resizes and mouse
    // releases.
    return QWidget::eventFilter(watched, event);
}

// The window title takes at most two lines; a longer one ends in an ellipsis on the second.
void ScreenWorkspacePane::fitWindowTitle()
{
    // Starts from the monitor's full title, not from the label's text, which may already be
    // shortened. That way a wider pane brings the cut words back.
    m_windowTitle->setTextWithinLines(m_monitor.windowTitle(), maxWindowTitleLines, m_windowTitle->width());
}
#include "moc_ScreenWorkspacePane.cpp"
