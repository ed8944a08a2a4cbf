/*
 * Builds and updates the expanded capsule panel: a header with mark, title and main buttons, then
 * a context line, a tray of action tiles and a status card, all inside a rounded shell. The
 * constructor creates the widgets once and connects the sources of change; after that, each change
 * runs the same refresh, which reads the current state again and rewrites texts, tooltips and
 * enabled flags. Clicks go the other way, to handlers held by the controller, to static actions,
 * or to a flag in the application state. The mark and title block are covered by surfaces that
 * drag the panel.
 */
#include "UI/Capsule/CapsuleQuickPanel.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Capsule/TargetMonitor.h"
#include "App/QuickActionStatus.h"
#include "UI/Capsule/AlienPetArtwork.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/CapsuleStatusCard.h"
#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/Localization.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------
// Primary action

CapsulePrimaryAction::CapsulePrimaryAction(bool prominent, QWidget* parent)
    : QAbstractButton(parent)
    , m_prominent(prominent)
{
    setCursor(Qt::PointingHandCursor);
    // Preferred lets a layout squeeze the button below its size hint, down to minimumSizeHint,
    // while Fixed keeps the height constant.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Called on every panel refresh, so it has to cope with being given the same values again. The
// button is disabled in one case only: busy is true and allowWhileBusy is false.
void CapsulePrimaryAction::configure(const QString& title, const QString& hint, bool allowWhileBusy, bool busy)
{
    m_allowWhileBusy = allowWhileBusy;
    // The size hints depend on the text, so the layout is asked to measure again only when the
    // title really changes.
    if (text() != title) {
        setText(title);
        updateGeometry();
    }
    setToolTip(hint);
    setAccessibleName(title);
    setEnabled(!busy || allowWhileBusy);
    update();
}

// The unshrunk font. Both the size hint and fittedFont start from it, so measuring and drawing
// agree as long as the button gets its natural width.
QFont CapsulePrimaryAction::labelFont() const
{
    QFont font = VeltoTypography::caption();
    font.setWeight(m_prominent ? QFont::DemiBold : QFont::Medium);
    return font;
}

QSize CapsulePrimaryAction::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // Rounded up, because a label 50.2 wide in a space of 50 would already count as too long and
    // be shrunk by fittedFont.
    return QSize(qCeil(metrics.horizontalAdvance(text()) + 2 * horizontalInset), int(height));
}

QSize CapsulePrimaryAction::minimumSizeHint() const
{
    const QSize natural = sizeHint();
    // Only the text part is scaled; the insets stay whole. With insets of 20 in total, a natural
    // width of 70 and a scale of 0.8, the minimum would be 50 × 0.8 + 20 = 60.
    return QSize(qCeil((natural.width() - 2 * horizontalInset) * minimumLabelScale + 2 * horizontalInset), natural.height());
}

QFont CapsulePrimaryAction::fittedFont() const
{
    // Desktop fonts run wider than the ones the header was laid out for: a label that does not
    // fit shrinks a little before it is cut.
    QFont font = labelFont();
    const double room = width() - 2 * horizontalInset;
    const double natural = QFontMetricsF(font).horizontalAdvance(text());
    // The second test keeps an empty label, whose width is 0, away from the division below.
    if (natural > room && natural > 0) {
        const double scale = std::max(minimumLabelScale, room / natural);
        // Rounding down keeps the result within the computed scale: with 45 of room for a label 50
        // wide the scale is 0.9, if minimumLabelScale allows it, and an 11 pixel font becomes 9.
        // The floor of 1 is needed because QFont rejects a pixel size of zero or less.
        font.setPixelSize(std::max(1, int(std::floor(VeltoTypography::pixelSizeOf(font) * scale))));
    }
    return font;
}

// Paints in layers, and the order matters: fill, inside stroke, pressed shade, then the label, so
// that the shade darkens the button but not its text.
void CapsulePrimaryAction::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(drawnOpacity());
    const QRectF box = QRectF(rect());
    // Half the height as radius makes both ends fully round.
    const double radius = box.height() / 2;
    const QColor accent = VeltoTheme::accent().resolve(this);
    painter.fillPath(RoundedShape::continuous(box, radius),
                     m_prominent ? accent : VeltoTheme::cardSurface().resolve(this));
    QColor edge = m_prominent ? accent : VeltoTheme::hairline().resolve(this);
    if (m_prominent)
        edge.setAlphaF(edge.alphaF() * 0.25f);
    RoundedShape::drawInsideStroke(painter, box, radius, 0.75, edge);
    if (isDown())
        painter.fillPath(RoundedShape::continuous(box, radius), QColor(0, 0, 0, 24));
    const QFont font = fittedFont();
    painter.setFont(font);
    painter.setPen(m_prominent ? QColor(Qt::white) : VeltoTheme::textPrimary().resolve(this));
    // Only half of each inset is kept here, so the text may use one horizontalInset more than the
    // room fittedFont measures against. That slack is used up before a label already at its
    // smallest scale is elided.
    const QRectF label = box.adjusted(horizontalInset / 2, 0, -horizontalInset / 2, 0);
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(text(), Qt::ElideRight, label.width()));
}

// ---------------------------------------------------------------------------------------------
// Pieces of the panel

// The header's mark: the application mark for the pill, the pet's front figure for the alien.
class CapsuleQuickPanel::Mark final : public QWidget {
public:
    explicit Mark(QWidget* parent)
        : QWidget(parent)
        , m_pet(this)
    {
        setFixedSize(26, 30);
    }

    bool showsPet() const { return m_showsPet; }
    // The panel passes the current style on every refresh; returning early avoids a repaint when
    // the figure stays the same.
    void setShowsPet(bool pet)
    {
        if (pet == m_showsPet)
            return;
        m_showsPet = pet;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_showsPet) {
            m_pet.paint(painter, QRectF(rect()));
            return;
        }
        // Centres a 24 × 24 square in the 26 × 30 widget, which puts its corner at (1, 3). The pet
        // figure above gets the whole widget instead.
        const QRectF box((width() - 24) / 2.0, (height() - 24) / 2.0, 24, 24);
        VeltoMark::paintMark(painter, box, VeltoMarkAsset::image(), VeltoTheme::appearanceOf(this));
    }

private:
    AlienPetArtwork m_pet;
    bool m_showsPet = true;
};

// The header strip on the hero wash.
class CapsuleQuickPanel::Header final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF box = QRectF(rect());
        // The wash is resolved against the full box as well as the widget, so it follows the
        // header's current size at each paint.
        painter.fillRect(box, VeltoTheme::heroWash().resolve(box, this));
    }
};

// The tiles' rounded tray.
class CapsuleQuickPanel::TileRow final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        painter.fillPath(RoundedShape::continuous(box, 10), VeltoTheme::surfaceMuted().resolve(this));
        QColor edge = VeltoTheme::hairline().resolve(this);
        edge.setAlphaF(edge.alphaF() * 0.85f);
        RoundedShape::drawInsideStroke(painter, box, 10, 0.75, edge);
    }
};

namespace {

// One line in a type role and colour, cut where it does not fit; it never widens the panel.
VeltoText* oneLine(VeltoTypography::Role role, const VeltoTheme::DynamicColor& color, Qt::TextElideMode elide,
                   QWidget* parent)
{
    auto* text = new VeltoText(QString(), role, color, parent);
    text->setWrapping(false);
    text->setElideMode(elide);
    // With the Ignored policy the layout disregards the text's own width, so a long window title
    // is cut instead of pushing the panel wider.
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return text;
}

// A hairline at 0.75 opacity: horizontal under the header, vertical between the tiles and the
// workbench button.
class Divider final : public QWidget {
public:
    // A horizontal divider fixes only its height and stretches with its column; a vertical one is
    // fixed at 1 × 16, so it does not grow with the taller row around it.
    Divider(Qt::Orientation orientation, QWidget* parent)
        : QWidget(parent)
    {
        if (orientation == Qt::Horizontal)
            setFixedHeight(1);
        else
            setFixedSize(1, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor color = VeltoTheme::hairline().resolve(this);
        color.setAlphaF(color.alphaF() * 0.75f);
        painter.fillRect(rect(), color);
    }
};

// Keeps a drag surface over the whole of the widget it covers, above its content.
class CoverFilter final : public QObject {
public:
    CoverFilter(QWidget* host, QWidget* cover)
        : QObject(cover)
        , m_cover(cover)
    {
        host->installEventFilter(this);
        cover->setGeometry(host->rect());
        cover->raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cover is in no layout, so its geometry has to follow the host by hand. Raising it
        // again on each resize or show puts it back above children added to the host after the
        // cover.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            m_cover->setGeometry(static_cast<QWidget*>(watched)->rect());
            m_cover->raise();
        }
        // Returning false lets the host handle the event as usual; the filter only observes.
        return false;
    }

private:
    QWidget* m_cover;
};

// Drags the panel; clicks, hover and pointer moves do nothing.
FloatingPanelDragView* coverWithDragSurface(QWidget* host, CapsuleController& controller)
{
    FloatingPanelDragHandle handle;
    handle.onDrag = [&controller] { controller.clampToVisibleScreen(); };
    handle.immediateClick = false;
    handle.cursor = QCursor(Qt::OpenHandCursor);
    FloatingPanelDragView* view = handle.makeView(host);
    view->setToolTip(host->toolTip());
    new CoverFilter(host, view);
    return view;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The panel

CapsuleQuickPanel::CapsuleQuickPanel(CapsuleController& controller, AppState& state, AppSettings& settings,
                                     QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_state(state)
    , m_settings(settings)
    , m_shell(new FloatingPanelShell(cornerRadius, this))
{
    setObjectName(QStringLiteral("expandedCapsule"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_shell);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new Divider(Qt::Horizontal, content));

    auto* body = new QWidget(content);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(11, 11, 11, 11);
    bodyColumn->setSpacing(8);
    // The middle is elided, so both the start and the end of a long context title stay readable.
    m_context = oneLine(VeltoTypography::Role::Caption, VeltoTheme::textSecondary(), Qt::ElideMiddle, body);
    bodyColumn->addWidget(m_context);
    bodyColumn->addWidget(buildTiles());
    m_card = new CapsuleStatusCard(controller.status(), state, body);
    // The handler is looked up at the moment of the click, not when the panel is built, so one
    // that is installed or replaced later is used. If none is set, the click does nothing.
    m_card->actions().contextualSummary = [this] {
        if (const auto& summary = m_controller.actions().contextualSummary)
            summary();
    };
    // The card has the only stretch in this column, so it takes the height left over by the
    // context line and the tiles.
    bodyColumn->addWidget(m_card, 1);
    column->addWidget(body, 1);
    m_shell->setContent(content);

    QuickActionStatus& status = controller.status();
    // A braced list in a loop needs one common type, so a signal added here must have the same
    // signature as the others. Passing this as receiver ends the connections when the panel is
    // destroyed.
    for (auto signal : {&QuickActionStatus::phaseChanged, &QuickActionStatus::titleChanged})
        connect(&status, signal, this, &CapsuleQuickPanel::refresh);
    connect(&m_state, &AppState::changed, this, &CapsuleQuickPanel::refresh);
    connect(&m_settings, &AppSettings::capsuleStyleChanged, this, &CapsuleQuickPanel::refresh);
    TargetMonitor& target = TargetMonitor::shared();
    for (auto signal : {&TargetMonitor::appNameChanged, &TargetMonitor::windowTitleChanged, &TargetMonitor::kindChanged})
        connect(&target, signal, this, &CapsuleQuickPanel::refresh);
    // Must stay last: it ends in refresh, which writes to the mark, the labels, the buttons and
    // the tiles, and these all have to exist by then.
    setReadingBar(&OfficeReadingController::shared());
}

// Creates the header with no parent; the constructor's column layout adopts it. Titles, and the
// collapse button's tooltip, are left out here because refresh fills them in.
QWidget* CapsuleQuickPanel::buildHeader()
{
    auto* header = new Header;
    header->setFixedHeight(headerHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);

    m_mark = new Mark(header);
    m_mark->setToolTip(L("Drag panel"));
    m_markDrag = coverWithDragSurface(m_mark, m_controller);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);

    auto* titleBlock = new QWidget(header);
    // The title block has the row's only stretch and takes the spare width, yet keeps at least 72
    // so that the two main buttons cannot squeeze it away.
    titleBlock->setMinimumWidth(72);
    titleBlock->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    titleBlock->setToolTip(L("Hold down the title bar and drag the panel"));
    auto* lines = new QVBoxLayout(titleBlock);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(1);
    // Equal stretches above and below keep the two lines together in the vertical centre.
    lines->addStretch(1);
    m_title = oneLine(VeltoTypography::Role::BodyMedium, VeltoTheme::textPrimary(), Qt::ElideRight, titleBlock);
    m_subtitle = oneLine(VeltoTypography::Role::Micro, VeltoTheme::textSecondary(), Qt::ElideMiddle, titleBlock);
    lines->addWidget(m_title);
    lines->addWidget(m_subtitle);
    lines->addStretch(1);
    m_titleDrag = coverWithDragSurface(titleBlock, m_controller);
    row->addWidget(titleBlock, 1);

    m_translate = primaryAction(true, [this] {
        if (const auto& translate = m_controller.actions().contextualTranslation)
            translate();
    });
    row->addWidget(m_translate, 0, Qt::AlignVCenter);
    m_summary = primaryAction(false, [this] {
        if (const auto& summary = m_controller.actions().contextualSummary)
            summary();
    });
    row->addWidget(m_summary, 0, Qt::AlignVCenter);

    m_collapse = new VeltoButton(IconButtonStyle{false, 24, 6}, QString(), header);
    m_collapse->setSymbol(QStringLiteral("chevron.down"));
    m_collapse->setLabelFont(VeltoTypography::systemFont(11, QFont::DemiBold));
    // Only changes the shared state; the panel does not hide or resize itself here.
    connect(m_collapse, &QAbstractButton::clicked, this, [this] { m_state.setCapsuleExpanded(false); });
    row->addWidget(m_collapse, 0, Qt::AlignVCenter);
    return header;
}

// The callback is moved into the connection and lives as long as it does. It is called without a
// check, so callers must pass a non-empty function; the ones here test the controller's handler
// inside their lambda.
CapsulePrimaryAction* CapsuleQuickPanel::primaryAction(bool prominent, std::function<void()> run)
{
    auto* button = new CapsulePrimaryAction(prominent);
    connect(button, &QAbstractButton::clicked, this, [run = std::move(run)] { run(); });
    return button;
}

VeltoButton* CapsuleQuickPanel::action(const QString& title, const QString& icon, const QString& hint,
                                       std::function<void()> run)
{
    auto* button = new VeltoButton(HoverButtonStyle{false, 7, VeltoTheme::accent()}, title);
    button->setSymbol(icon);
    button->setLabelFont(VeltoTypography::caption());
    button->setLabelInsets(QMarginsF(3, 0, 3, 0));
    button->setFixedHeight(28);
    // Expanding lets the tiles share the width of the grid's two columns instead of staying at
    // their text width.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumWidth(0);
    button->setToolTip(hint);
    button->setAccessibleName(title + L("Translate"));
    connect(button, &QAbstractButton::clicked, this, [run = std::move(run)] { run(); });
    return button;
}

QWidget* CapsuleQuickPanel::buildTiles()
{
    auto* tray = new TileRow;
    auto* row = new QHBoxLayout(tray);
    row->setContentsMargins(5, 3, 5, 3);
    row->setSpacing(3);
    // Two rows of two: four titles side by side leave each about 60 points, less than the
    // desktop font needs for most of them in any language, and a tile's title is never cut.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    row->addLayout(grid, 1);
    // The list order is the reading order of the grid, and refresh walks the same list to disable
    // the tiles while work is running.
    m_tiles = {
        action(L("Delineate words"), QStringLiteral("character.cursor.ibeam"), L("Open the selection toolbar"),
               [] { VeltoActions::selection(); }),
        action(L("Input"), QStringLiteral("square.and.pencil"), L("Translate the content of the current input box"),
               [] { VeltoActions::writing(); }),
        action(L("Screenshot"), QStringLiteral("viewfinder"), L("Frame the screen area and annotate/translate it"),
               [] { VeltoActions::ocr(); }),
        action(L("Clipboard"), QStringLiteral("doc.on.clipboard"), L("Open clipboard history"),
               [] { VeltoActions::clipboard(); }),
    };
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        m_tiles.at(i)->setParent(tray);
        // Row is i / 2 and column is i % 2, so indexes 0 to 3 land at (0, 0), (0, 1), (1, 0) and
        // (1, 1).
        grid->addWidget(m_tiles.at(i), int(i / 2), int(i % 2));
    }
    auto* divider = new Divider(Qt::Vertical, tray);
    row->addSpacing(2);
    row->addWidget(divider, 0, Qt::AlignVCenter);
    row->addSpacing(2);
    // Kept out of m_tiles, so refresh does not disable it and the workbench can still be opened
    // while the panel is busy.
    m_workbench = new VeltoButton(IconButtonStyle{false, 26, 6}, QString(), tray);
    m_workbench->setSymbol(QStringLiteral("square.grid.2x2"));
    m_workbench->setLabelFont(VeltoTypography::systemFont(12, QFont::Medium));
    m_workbench->setToolTip(L("Open full workbench"));
    m_workbench->setAccessibleName(L("Open full workbench"));
    connect(m_workbench, &QAbstractButton::clicked, this, [this] {
        if (const auto& open = m_controller.actions().openWorkbench)
            open();
    });
    row->addWidget(m_workbench, 0, Qt::AlignVCenter);
    return tray;
}

// Replaces the reader whose state decides the translate button's title. The old one is
// disconnected first, so it no longer triggers a refresh. A null reader is accepted and counts as
// not reading.
void CapsuleQuickPanel::setReadingBar(OfficeReadingController* reader)
{
    if (m_reader)
        disconnect(m_reader, &OfficeReadingController::isReadingChanged, this, &CapsuleQuickPanel::refresh);
    m_reader = reader;
    if (m_reader)
        connect(m_reader, &OfficeReadingController::isReadingChanged, this, &CapsuleQuickPanel::refresh);
    refresh();
}

// Work can be reported from two places, the controller's quick action status and the application
// state; either one is enough.
bool CapsuleQuickPanel::busy() const
{
    return m_controller.status().phase() == QuickActionStatus::Phase::running || m_state.busy();
}

QString CapsuleQuickPanel::collapseTooltip(const CapsuleStyle& style)
{
    // Any style other than the pill gets the pet's text, the same split that refresh uses for the
    // mark.
    return style == CapsuleStyle::pill ? L("Collapse into minimalist capsule") : L("Collapse as alien pet");
}

QWidget* CapsuleQuickPanel::markView() const
{
    return m_mark;
}

QString CapsuleQuickPanel::titleLine() const
{
    return m_title->text();
}

QString CapsuleQuickPanel::subtitleLine() const
{
    return m_subtitle->text();
}

QString CapsuleQuickPanel::contextLine() const
{
    return m_context->text();
}

// Recomputes everything from the current sources instead of tracking what changed, so any signal
// can call it, in any order and repeatedly.
void CapsuleQuickPanel::refresh()
{
    const TargetMonitor& target = TargetMonitor::shared();
    const bool isBusy = busy();
    // When both sources are busy, the application state's text wins over the quick action's title.
    // The value is shown only while busy.
    const QString status = m_state.busy() ? m_state.capsuleStatusText() : m_controller.status().title();
    const QString contextTitle = target.contextTitle();

    m_mark->setShowsPet(m_settings.capsuleStyle() != CapsuleStyle::pill);
    if (isBusy)
        m_title->setText(L("Velto is working"));
    else
        m_title->setText(target.appName().isEmpty() ? L("Veltora Pro") : target.appName());
    // While busy the subtitle gives way to the status, but the context line in the body still
    // names the target.
    m_subtitle->setText(isBusy ? status : contextTitle);

    // All three must hold: the target is a document, a reader is set, and it is reading. The null
    // test has to come before the call on the reader.
    const bool readingDocument
        = target.kind() == TargetMonitor::Kind::document && m_reader && m_reader->isReading();
    // Passing readingDocument as allowWhileBusy keeps the reading control reachable during work:
    // when busy and reading, this button stays enabled while the summary button below is disabled.
    m_translate->configure(readingDocument ? L("Read control bar") : target.translateTitle(),
                        L("Translation:") + contextTitle, readingDocument, isBusy);
    m_summary->configure(L("Summary"), target.summaryTitle(), false, isBusy);

    const QString collapse = collapseTooltip(m_settings.capsuleStyle());
    m_collapse->setToolTip(collapse);
    m_collapse->setAccessibleName(collapse);

    m_context->setText(contextTitle);
    m_context->setToolTip(contextTitle);

    for (VeltoButton* tile : m_tiles)
        tile->setEnabled(!isBusy);
}

QRegion CapsuleQuickPanel::outline() const
{
    // Computed from the current size, so a caller that keeps the region has to ask again after a
    // resize. It uses the same radius as the shell, so the two shapes match.
    return RoundedShape::region(QRectF(rect()), cornerRadius);
}
#include "moc_CapsuleQuickPanel.cpp"
