/*
 * Draws the views a page run can show: the status banner, an empty message, a busy view, the list
 * of block pairs, a summary with its conversation, and an error with the ways out of it.
 * BusyState, SummaryView and ErrorState hold a reference to the run state, read it again on
 * refresh() and send button presses back to it; the banner, the empty view and the list show what
 * they are handed. PairList builds rows just for the part in view and lends them to other pairs as
 * it scrolls, mixing measured and estimated heights to place them. Opening the user's page in the
 * app's own browser window is a coroutine that may outlive the view that started it.
 */
#include "UI/Workbench/TranslatePaneParts.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/SystemTextStyles.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Selection/ExplanationConversationComposer.h"
#include "UI/Selection/ExplanationConversationHistory.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionCardParts.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/Localization.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace TranslatePaneParts {

namespace {

// A scroll area over the pane's background whose content is at least as tall as the area, so a
// centred column sits in the middle and scrolls once the area is smaller than it.
class CentredScroll : public QScrollArea {
public:
    explicit CentredScroll(QWidget* content, QWidget* parent = nullptr)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        // Resizing the content with the area gives the column's stretches the spare height to
        // share out. Content kept at its own size would sit at the top left instead of the middle.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        setWidget(content);
        // This has to follow setWidget(), which switches the widget's background filling on; set
        // earlier, it would be undone and the content would cover the pane's background.
        content->setAutoFillBackground(false);
    }
};

// Starts a column with its upper stretch and hands the layout back through `column`. The caller
// adds its items, then calls finishCentredColumn(), and puts the returned parentless widget in a
// CentredScroll, which takes ownership of it.
QWidget* centredColumn(QVBoxLayout*& column)
{
    auto* content = new QWidget;
    column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    return content;
}

// The lower stretch balances the one centredColumn() added, so spare height splits evenly: with
// 200 pixels to spare, 100 go above the items and 100 below. Items added after this call would end
// up beneath it.
void finishCentredColumn(QVBoxLayout* column)
{
    column->addStretch(1);
}

// The alignment centres the lines across the text's own rectangle; placing the block vertically is
// left to the column's stretches.
CardParts::Text* centredText(const QString& text, const QFont& font, const VeltoTheme::DynamicColor& color)
{
    auto* label = new CardParts::Text(text, font, color);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setSelectable(false);
    return label;
}

// Makes `child` cover `widget` edge to edge. The layout gives the child its parent, so a child
// created without one is owned from here on.
QVBoxLayout* fill(QWidget* widget, QWidget* child)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
    return layout;
}

} // namespace

// ---- SymbolView

SymbolView::SymbolView(const QString& name, const VeltoTheme::DynamicColor& color, int side, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_color(color)
{
    setFixedSize(side, side);
    // Mouse events pass through to the widget behind, so a symbol drawn in a row does not take the
    // clicks meant for that row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::setSymbol(const QString& name, const VeltoTheme::DynamicColor& color)
{
    m_name = name;
    m_color = color;
    update();
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is resolved for this widget at each paint instead of being stored as a fixed
    // value, so a repaint picks up whatever the dynamic colour then stands for.
    VeltoSymbols::paint(painter, m_name, QRectF(rect()), m_color.resolve(this));
}

// ---- StatusBanner

StatusBanner::StatusBanner(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statusBanner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    m_icon = new SymbolView(QString(), VeltoTheme::textSecondary(), 16);
    // Aligned to the top, the icon stays beside the title when the detail below it runs to several
    // lines.
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    m_title = new VeltoText(QString(), VeltoTypography::Role::BodyMedium, VeltoTheme::textPrimary());
    m_title->setObjectName(QStringLiteral("statusTitle"));
    texts->addWidget(m_title);
    m_detail = new CardParts::Text(QString(), SystemTextStyles::caption(), VeltoTheme::textSecondary());
    m_detail->setObjectName(QStringLiteral("statusDetail"));
    m_detail->setMaximumLines(maximumDetailLines);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
}

// Keeps the whole status as well as passing its parts on, because paintEvent() takes the
// background's colour from the stored tint.
void StatusBanner::setStatus(const TranslatePane::Status& status)
{
    m_status = status;
    m_icon->setSymbol(status.icon, TranslatePane::tintColor(status.tint));
    m_title->setText(status.title);
    m_detail->setFullText(status.detail.value_or(QString()));
    // Visibility follows whether a detail was given, not whether it has text: a status without one
    // closes up to the title alone.
    m_detail->setVisible(status.detail.has_value());
    // The tinted background belongs to this widget, not to its labels, so it needs its own repaint
    // even when the new status differs only in tint.
    update();
}

void StatusBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The same tint as the icon, at a tenth of its strength, so that the texts stay readable on
    // it.
    painter.setBrush(VeltoTheme::withOpacity(TranslatePane::tintColor(m_status.tint).resolve(this), 0.10));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

// ---- EmptyState

EmptyState::EmptyState(const QString& icon, const QString& title, const QString& detail, QWidget* parent)
    : QWidget(parent)
{
    QVBoxLayout* column = nullptr;
    QWidget* content = centredColumn(column);
    column->addWidget(new SymbolView(icon, VeltoTheme::textTertiary(), 40), 0, Qt::AlignHCenter);
    m_title = centredText(title, SystemTextStyles::headline(), VeltoTheme::textPrimary());
    m_title->setObjectName(QStringLiteral("emptyTitle"));
    column->addWidget(m_title);
    m_detail = centredText(detail, SystemTextStyles::callout(), VeltoTheme::textSecondary());
    m_detail->setObjectName(QStringLiteral("emptyDetail"));
    column->addWidget(m_detail);
    finishCentredColumn(column);
    fill(this, new CentredScroll(content));
}

// Replaces the texts in place, so one view can serve several messages; the icon stays the one
// given at construction.
void EmptyState::setTexts(const QString& title, const QString& detail)
{
    m_title->setFullText(title);
    m_detail->setFullText(detail);
}

QString EmptyState::titleText() const
{
    return m_title->fullText();
}

QString EmptyState::detailText() const
{
    return m_detail->fullText();
}

// ---- BusyState

BusyState::BusyState(AppState& state, std::shared_ptr<UiClock> clock, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_clock(std::move(clock))
{
    QVBoxLayout* column = nullptr;
    QWidget* content = centredColumn(column);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("runProgress"));
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(maximumBarWidth);
    column->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_text = centredText(QString(), SystemTextStyles::callout(), VeltoTheme::textSecondary());
    m_text->setObjectName(QStringLiteral("busyText"));
    column->addWidget(m_text);

    auto* labels = new QHBoxLayout;
    labels->setSpacing(8);
    // Stretches on both sides keep the two labels centred as a pair, also when the progress label
    // is hidden or the elapsed time grows by a digit.
    labels->addStretch(1);
    m_progressLabel = new CardParts::Text(QString(), SystemTextStyles::caption(), VeltoTheme::textSecondary());
    m_progressLabel->setObjectName(QStringLiteral("progressLabel"));
    m_progressLabel->setWordWrap(false);
    labels->addWidget(m_progressLabel);
    // The desktop's sans-serif faces draw digits at one width already, so the count does not
    // jitter as it ticks.
    m_elapsed = new CardParts::Text(QString(), SystemTextStyles::caption(), VeltoTheme::textTertiary());
    m_elapsed->setObjectName(QStringLiteral("elapsedLabel"));
    m_elapsed->setWordWrap(false);
    m_elapsed->setSelectable(false);
    labels->addWidget(m_elapsed);
    labels->addStretch(1);
    column->addLayout(labels);

    m_cancel = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Cancel"));
    m_cancel->setObjectName(QStringLiteral("cancelRun"));
    // Asks the run state to stop and changes nothing here; the view follows once the state itself
    // has changed.
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_state.cancel(); });
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);
    finishCentredColumn(column);
    fill(this, new CentredScroll(content));
}

// The clock is shared and may live longer than this view, so a pending tick is cancelled instead
// of being left behind in it.
BusyState::~BusyState()
{
    stopTicking();
}

void BusyState::setText(const QString& text)
{
    m_text->setFullText(text);
}

QString BusyState::text() const
{
    return m_text->fullText();
}

QWidget* BusyState::elapsedLabel() const
{
    return m_elapsed;
}

// Brings the bar, the label and the elapsed time in line with the run state. It may be called as
// often as the state changes: the start is anchored again just when the run's start time differs,
// and tick() replaces a pending redraw instead of adding one.
void BusyState::refresh()
{
    const double fraction = m_state.progressFraction();
    // Without a known fraction the bar gets the empty range 0 to 0, which Qt draws as a moving
    // busy indicator.
    if (fraction > 0) {
        m_progress->setRange(0, 1000);
        // The bar counts in thousandths, since it takes whole numbers: a fraction of 0.25 becomes
        // 250, and one of 1.2 is held at 1000.
        m_progress->setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * 1000)));
    } else {
        m_progress->setRange(0, 0);
    }
    const QString label = m_state.progressLabel();
    m_progressLabel->setFullText(label);
    m_progressLabel->setVisible(!label.isEmpty());
    if (m_state.runStartedAt() != m_anchoredRun)
        anchorStart();
    tick();
}

void BusyState::anchorStart()
{
    // Stored even when there is no start time, so that the end of a run clears the anchor and
    // tick() hides the elapsed label.
    m_anchoredRun = m_state.runStartedAt();
    if (!m_anchoredRun)
        return;
    // The start is a wall-clock time; the seconds count on the view clock from the matching
    // moment, so a clock set back does not make the label count backwards.
    const qint64 ago = std::max<qint64>(0, m_anchoredRun->msecsTo(QDateTime::currentDateTime()));
    // With the view clock at 10000 ms and a run that began 3200 ms ago, the anchor is 6800 ms, and
    // elapsedText() shows 3 seconds from it. A start that lies in the future counts as now.
    m_startMs = m_clock->nowMs() - ago;
}

// Whole seconds since the anchor, rounded down and not below zero; empty when no run is anchored.
QString BusyState::elapsedText() const
{
    if (!m_anchoredRun)
        return QString();
    const qint64 seconds = std::max<qint64>(0, (m_clock->nowMs() - m_startMs) / 1000);
    return Lf("Waiting for %1$@s", seconds);
}

// Redraws the elapsed time and arranges the next redraw. Since refresh(), showEvent() and the
// timer all come through here, the pending tick is dropped before a new one is scheduled, which
// leaves at most one.
void BusyState::tick()
{
    m_elapsed->setFullText(elapsedText());
    m_elapsed->setVisible(m_anchoredRun.has_value());
    stopTicking();
    // A hidden view keeps no timer going; showEvent() starts the ticking again.
    if (isVisible())
        scheduleTick();
}

void BusyState::scheduleTick()
{
    if (!m_anchoredRun)
        return;
    // The next redraw is when the shown second changes.
    const qint64 elapsed = std::max<qint64>(0, m_clock->nowMs() - m_startMs);
    // The scheduled callback may still run after the view is gone, so it holds a guarded pointer
    // and not `this`.
    const QPointer<BusyState> self(this);
    // At 3200 ms elapsed the wait is 800 ms, up to the change from 3 to 4. At exactly 3000 ms it
    // is the full 1000, so the delay is at least 1 ms and the view does not spin.
    m_tick = m_clock->schedule(1000 - elapsed % 1000, [self] {
        if (!self)
            return;
        // This tick has fired, so its handle is let go before tick() runs; stopTicking() would
        // otherwise cancel a tick that is already done.
        self->m_tick.reset();
        self->tick();
    });
}

void BusyState::stopTicking()
{
    if (m_tick) {
        m_tick->cancel();
        m_tick.reset();
    }
}

// The label stood still while the view was hidden, so it is brought up to date at once and not at
// the next change of second.
void BusyState::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    tick();
}

void BusyState::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopTicking();
}

// ---- PairRow

namespace {

// PairRow's geometry and PairList::estimate() both use these insets and gaps. Keeping them in one
// place keeps the estimated heights close to the measured ones.
constexpr int rowVerticalInset = 8;
constexpr int rowHorizontalInset = 10;
constexpr int rowSpacing = 4;
// Counted twice in a row: once on each side of the arrow.
constexpr int arrowGap = 8;

} // namespace

// The row has no layout. placeOrMeasure() positions the children by hand, which lets the list ask
// for a row's height at a width before it gives the row any geometry.
PairRow::PairRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pairRow"));
    m_source = new CardParts::Text(QString(), SystemTextStyles::callout(), VeltoTheme::textSecondary(), this);
    m_source->setObjectName(QStringLiteral("pairSource"));
    m_translation = new CardParts::Text(QString(), SystemTextStyles::body(), VeltoTheme::textPrimary(), this);
    m_translation->setObjectName(QStringLiteral("pairTranslation"));
    // PairList::estimate() counts the same 11 pixels for the arrow, so the two sizes have to
    // change together.
    m_arrow = new SymbolView(QStringLiteral("arrow.right"), VeltoTheme::textTertiary(), 11, this);
    // The menu is the row's own: a selectable text would offer its selection menu instead.
    for (QWidget* text : {static_cast<QWidget*>(m_source), static_cast<QWidget*>(m_translation)})
        text->setContextMenuPolicy(Qt::NoContextMenu);
}

// Makes the row show another pair, whatever it showed before. The pair, the mode and the stacking
// are stored first, because shownTranslation() and place() read them.
void PairRow::setPair(const TranslatePane::Pair& pair, AppState::ViewMode mode)
{
    m_pair = pair;
    m_mode = mode;
    // Stacking matters just where both texts are shown; a single text takes the full width in
    // either case.
    m_stacked = mode == AppState::ViewMode::bilingual && TranslatePane::isStacked(pair);
    const bool oneRow = mode == AppState::ViewMode::bilingual && !m_stacked;
    // Side by side, each text gets at most two lines; 0 stands for no limit, as it does in
    // placeOrMeasure().
    m_source->setMaximumLines(oneRow ? 2 : 0);
    m_translation->setMaximumLines(oneRow ? 2 : 0);
    m_source->setFullText(pair.source);
    m_translation->setFullText(shownTranslation());
    m_source->setVisible(mode != AppState::ViewMode::translationOnly);
    m_translation->setVisible(mode != AppState::ViewMode::sourceOnly);
    m_arrow->setVisible(oneRow);
    // A lone source reads as the main text.
    m_source->setFont(mode == AppState::ViewMode::sourceOnly ? SystemTextStyles::body() : SystemTextStyles::callout());
    m_source->setColor(mode == AppState::ViewMode::sourceOnly ? VeltoTheme::textPrimary() : VeltoTheme::textSecondary());
    // A reused row may keep its old size, in which case no resize event comes, so the children are
    // placed here for the new texts and mode.
    place(width());
    update();
}

QString PairRow::shownSource() const
{
    return m_pair.source;
}

// The translation as drawn: the stored text if there is any, an ellipsis beside a source still
// waiting for one, a dash when the translation stands alone, and nothing in source-only mode,
// where the label is hidden. The placeholders stay out of the stored pair, which is what gets
// copied.
QString PairRow::shownTranslation() const
{
    if (!m_pair.translation.isEmpty())
        return m_pair.translation;
    if (m_mode == AppState::ViewMode::translationOnly)
        return QStringLiteral("—");
    return m_mode == AppState::ViewMode::bilingual ? QString(QChar(0x2026)) : QString();
}

// Measures without moving anything. The result depends on the pair and mode set last, so setPair()
// has to come first.
int PairRow::heightForWidth(int width) const
{
    return placeOrMeasure(width, false);
}

// A row that has no width yet is left alone; its first real resize places the children.
void PairRow::place(int width)
{
    if (width > 0)
        placeOrMeasure(width, true);
}

// Works out the row's height at `width` and, with `apply`, also sets the children's geometry.
// Measuring and placing share this one calculation, so the height given to the list matches what
// is drawn. It can be const because it moves the child widgets and changes no member of the row.
int PairRow::placeOrMeasure(int width, bool apply) const
{
    const int inner = std::max(1, width - 2 * rowHorizontalInset);
    const auto heightOf = [](CardParts::Text* text, int w, int maxLines) {
        int h = text->heightForWidth(w);
        // A capped text is held to the height of that many lines, rounded up, plus one spare
        // pixel: at a line spacing of 17.5, two lines allow 36.
        if (maxLines > 0)
            h = std::min(h, int(std::ceil(QFontMetricsF(text->font()).lineSpacing() * maxLines)) + 1);
        return std::max(h, 0);
    };
    int y = rowVerticalInset;
    switch (m_mode) {
    case AppState::ViewMode::bilingual:
        if (m_stacked) {
            const int hs = heightOf(m_source, inner, 0);
            const int ht = heightOf(m_translation, inner, 0);
            if (apply) {
                m_source->setGeometry(rowHorizontalInset, y, inner, hs);
                m_translation->setGeometry(rowHorizontalInset, y + hs + rowSpacing, inner, ht);
            }
            y += hs + rowSpacing + ht;
        } else {
            const int arrow = m_arrow->width();
            // A row 400 wide has an inner width of 380; less the arrow's 11 and two gaps of 8,
            // each text gets 176. The source then starts at 10, the arrow at 194 and the
            // translation at 213, ending at 389.
            const int textWidth = std::max(1, (inner - arrow - 2 * arrowGap) / 2);
            const int hs = heightOf(m_source, textWidth, 2);
            const int ht = heightOf(m_translation, textWidth, 2);
            // The two texts share the baseline of their first lines.
            const int shift = QFontMetrics(m_translation->font()).ascent() - QFontMetrics(m_source->font()).ascent();
            // Whichever font has the smaller ascent moves down by the difference. With 13 for the
            // translation and 11 for the source, the source starts 2 pixels lower and the
            // translation stays where it is; a negative shift does the reverse.
            const int sourceTop = y + std::max(0, shift);
            const int translationTop = y + std::max(0, -shift);
            if (apply) {
                m_source->setGeometry(rowHorizontalInset, sourceTop, textWidth, hs);
                const int firstLine = QFontMetrics(m_source->font()).height();
                m_arrow->move(rowHorizontalInset + textWidth + arrowGap, sourceTop + (firstLine - arrow) / 2 + 1);
                m_translation->setGeometry(rowHorizontalInset + textWidth + 2 * arrowGap + arrow, translationTop,
                                           textWidth, ht);
            }
            // The row is as tall as the column that reaches further down, with the baseline shift
            // included.
            y = std::max(sourceTop + hs, translationTop + ht);
        }
        break;
    case AppState::ViewMode::translationOnly: {
        const int ht = heightOf(m_translation, inner, 0);
        if (apply)
            m_translation->setGeometry(rowHorizontalInset, y, inner, ht);
        y += ht;
        break;
    }
    case AppState::ViewMode::sourceOnly: {
        const int hs = heightOf(m_source, inner, 0);
        if (apply)
            m_source->setGeometry(rowHorizontalInset, y, inner, hs);
        y += hs;
        break;
    }
    }
    return y + rowVerticalInset;
}

void PairRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(width());
}

void PairRow::paintEvent(QPaintEvent*)
{
    if (!isZebra())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A faint wash of the text colour, so the stripe darkens a light background and lightens a
    // dark one.
    painter.setBrush(VeltoTheme::withOpacity(VeltoTheme::textPrimary().resolve(this), 0.035));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

void PairRow::copyText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void PairRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* source = menu.addAction(L("Copy original text"));
    source->setObjectName(QStringLiteral("copySource"));
    QAction* translation = menu.addAction(L("Copy translation"));
    translation->setObjectName(QStringLiteral("copyTranslation"));
    // The pair's texts as stored: a missing translation copies as nothing, not as its placeholder.
    const TranslatePane::Pair pair = m_pair;
    // exec() runs its own event loop, in which the list may hand this row another pair. The copy
    // taken above keeps the actions on the pair the menu was opened for. Closing the menu without
    // a choice returns null, which matches neither action and leaves the clipboard as it was.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == source)
        copyText(pair.source);
    else if (chosen == translation)
        copyText(pair.translation);
}

// ---- PairList

PairList::PairList(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("pairList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the viewport's width, and relayout() discards every
    // measured height when the width changes.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
}

// Takes the pairs to show and the mode to draw them in. An identical call returns at once, which
// spares the rows and the scroll position when a refresh brought nothing new.
void PairList::setPairs(QList<TranslatePane::Pair> pairs, AppState::ViewMode mode)
{
    if (mode == m_mode && pairs == m_pairs)
        return;
    if (mode != m_mode) {
        // Heights hold for one mode: the same pair can be two lines side by side and many lines on
        // its own.
        m_exact.clear();
        m_mode = mode;
    }
    const bool samePairs = pairs == m_pairs;
    m_pairs = std::move(pairs);
    if (!samePairs) {
        // A block whose text changed is measured again when it is built.
        QHash<int, int> kept;
        for (const TranslatePane::Pair& pair : m_pairs) {
            auto it = m_exact.constFind(pair.index);
            if (it != m_exact.constEnd())
                kept.insert(pair.index, it.value());
        }
        m_exact = kept;
    }
    // Rows are reused for whichever pairs come into view.
    for (PairRow* row : std::as_const(m_placed)) {
        // Placed rows are keyed by their position in the old list, which may now mean another
        // pair. All of them go back to the free list, and placeRows() takes them from there and
        // sets them again.
        row->hide();
        m_free.append(row);
    }
    m_placed.clear();
    if (!samePairs)
        verticalScrollBar()->setValue(0);
    relayout();
}

int PairList::rowWidth() const
{
    return std::max(1, viewport()->width() - 2 * margin);
}

// A guess at the row's height from text lengths alone, which costs no widget and no text layout.
// It follows the branches of PairRow::placeOrMeasure(), so a change to the arrangement there
// belongs here too.
int PairList::estimate(const TranslatePane::Pair& pair, int width) const
{
    // The texts' lines at their average character width: close enough for rows not yet built,
    // whose exact height replaces this once they are.
    const int line = m_lineHeight;
    const int inner = std::max(1, width - 2 * rowHorizontalInset);
    const auto lines = [&](const QString& text, int w, int cap) {
        // Multiplied in 64 bits, since a very long text times the character width could overflow
        // an int.
        const qint64 advance = qint64(text.size()) * m_charWidth;
        // Rounds up to whole lines, at least one even for empty text. A hundred characters at 7
        // pixels make 700: in a width of 380 that is 2 lines; in a width of 176 it is 4, which a
        // cap of 2 cuts to 2.
        int n = int(std::max<qint64>(1, (advance + w - 1) / std::max(1, w)));
        return cap > 0 ? std::min(n, cap) : n;
    };
    int h = 0;
    switch (m_mode) {
    case AppState::ViewMode::bilingual:
        if (TranslatePane::isStacked(pair)) {
            h = lines(pair.source, inner, 0) * line + rowSpacing + lines(pair.translation, inner, 0) * line;
        } else {
            const int w = std::max(1, (inner - 11 - 2 * arrowGap) / 2);
            h = std::max(lines(pair.source, w, 2), lines(pair.translation, w, 2)) * line;
        }
        break;
    case AppState::ViewMode::translationOnly:
        h = lines(pair.translation, inner, 0) * line;
        break;
    case AppState::ViewMode::sourceOnly:
        h = lines(pair.source, inner, 0) * line;
        break;
    }
    return h + 2 * rowVerticalInset;
}

// Recomputes everything that depends on font, width or pairs. The order matters: estimate() needs
// the font figures, computeTops() needs the estimates, the scroll range needs the total, and
// placeRows() needs both the tops and the range.
void PairList::relayout()
{
    const QFontMetrics metrics(SystemTextStyles::body());
    m_lineHeight = metrics.lineSpacing();
    m_charWidth = std::max(1, metrics.averageCharWidth());
    const int width = rowWidth();
    // Measured heights are valid for the width they were taken at, so another width throws them
    // away.
    if (width != m_measuredWidth) {
        m_exact.clear();
        m_measuredWidth = width;
    }
    computeTops(width);
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // The bar stops where the last row's margin meets the bottom edge: a total of 1000 in a
    // viewport of 400 scrolls from 0 to 600. Content shorter than the viewport does not scroll.
    bar->setRange(0, std::max(0, m_total - viewport()->height()));
    placeRows();
}

// Adds up the rows' positions in content coordinates, using a measured height where there is one
// and an estimate elsewhere. The tops come out in ascending order, which the binary search in
// placeRows() relies on.
void PairList::computeTops(int width)
{
    m_tops.resize(m_pairs.size());
    int y = margin;
    for (qsizetype i = 0; i < m_pairs.size(); ++i) {
        m_tops[i] = y;
        const auto it = m_exact.constFind(m_pairs[i].index);
        y += (it != m_exact.constEnd() ? it.value() : estimate(m_pairs[i], width)) + spacing;
    }
    // The loop also adds a spacing after the last row; it is taken off again and the bottom margin
    // put in its place. An empty list has no height at all.
    m_total = m_pairs.isEmpty() ? 0 : y - spacing + margin;
}

// Gives each pair near the visible part a row, measures those not yet measured and positions them.
// Rows are created just when the free list is empty, so their number follows the size of the view
// and not the length of the page.
void PairList::placeRows()
{
    // Work done below can lead back here through the scroll bar or a resize. Such a call returns
    // at once, so the placed rows do not change under the loops that walk them.
    if (m_placing)
        return;
    m_placing = true;
    const int width = rowWidth();
    // Measuring a row may change the heights above the visible part; a few passes settle it.
    for (int pass = 0; pass < 4; ++pass) {
        // The range reaches beyond both edges of the viewport by `overscan`, so rows just outside
        // are ready before they scroll in.
        const int top = verticalScrollBar()->value() - overscan;
        const int bottom = verticalScrollBar()->value() + viewport()->height() + overscan;
        // The first row whose bottom is below `top`.
        const auto first = std::upper_bound(m_tops.cbegin(), m_tops.cend(), top) - m_tops.cbegin();
        // The search finds the first row that starts after `top`, and the one before it may still
        // reach into the range. With tops at 8, 60, 120 and 200 and `top` at 130, it finds row 3
        // and this starts at row 2. Near the start of the list the result is held at 0.
        const qsizetype from = std::max<qsizetype>(0, first - 1);
        qsizetype to = from;
        while (to < m_pairs.size() && m_tops[to] < bottom)
            ++to;

        // Rows that left the range go back to the free list.
        for (auto it = m_placed.begin(); it != m_placed.end();) {
            if (it.key() < from || it.key() >= to) {
                // Hidden but kept: a row in the free list remains a child of the viewport and
                // serves the next pair that needs one.
                it.value()->hide();
                m_free.append(it.value());
                it = m_placed.erase(it);
            } else {
                ++it;
            }
        }
        bool changed = false;
        for (qsizetype i = from; i < to; ++i) {
            PairRow* row = m_placed.value(int(i));
            const TranslatePane::Pair& pair = m_pairs[i];
            if (!row) {
                if (!m_free.isEmpty()) {
                    row = m_free.takeLast();
                } else {
                    row = new PairRow(viewport());
                    ++m_built;
                }
                row->setPair(pair, m_mode);
                m_placed.insert(int(i), row);
            } else if (!(row->pair() == pair)) {
                row->setPair(pair, m_mode);
            }
            if (!m_exact.contains(pair.index)) {
                // Needs setPair() to have run on this row, since the height comes from its texts
                // and mode. It is stored under the block's position in the page, not the row's
                // position in a filtered list.
                m_exact.insert(pair.index, row->heightForWidth(width));
                changed = true;
            }
        }
        if (changed) {
            // An exact height that differs from its estimate moves all rows below it, so the tops
            // are worked out again and the next pass chooses its range afresh before anything is
            // positioned.
            computeTops(width);
            // A smaller range can pull the bar's value down. Its signal is held back, because the
            // next pass reads the value for itself.
            QSignalBlocker block(verticalScrollBar());
            verticalScrollBar()->setRange(0, std::max(0, m_total - viewport()->height()));
            continue;
        }
        const int scroll = verticalScrollBar()->value();
        for (auto it = m_placed.cbegin(); it != m_placed.cend(); ++it) {
            PairRow* row = it.value();
            // Tops are in content coordinates, so the scroll value is subtracted: a row at 500
            // with the bar at 450 sits 50 below the viewport's top.
            row->setGeometry(margin, m_tops[it.key()] - scroll, width, m_exact.value(m_pairs[it.key()].index));
            row->show();
        }
        break;
    }
    m_placing = false;
}

// The rows that really overlap the viewport, from top to bottom. Placed rows include the overscan,
// so each is checked by its geometry, and the sort makes the order independent of how the
// container is walked.
QList<PairRow*> PairList::visibleRows() const
{
    QList<std::pair<int, PairRow*>> ordered;
    for (auto it = m_placed.cbegin(); it != m_placed.cend(); ++it) {
        const QRect area = it.value()->geometry();
        if (area.bottom() >= 0 && area.top() < viewport()->height())
            ordered.append({it.key(), it.value()});
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<PairRow*> out;
    for (const auto& entry : ordered)
        out.append(entry.second);
    return out;
}

// `position` counts in the list as shown, which under a filter differs from the pair's index in
// the page. A position outside the list is ignored.
void PairList::scrollToPair(int position)
{
    if (position >= 0 && position < m_tops.size())
        verticalScrollBar()->setValue(m_tops[position] - margin);
}

void PairList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// The distances are ignored: placeRows() positions the rows from the bar's absolute value, so
// nothing adds up over many small scrolls.
void PairList::scrollContentsBy(int, int)
{
    placeRows();
}

// ---- SummaryView

SummaryView::SummaryView(AppState& state, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("summaryView"));
    // Holds the scrolling summary and, once there is one, the composer beneath it, so the composer
    // stays in place while the text scrolls.
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);

    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new SymbolView(QStringLiteral("text.alignleft"), VeltoTheme::accent(), 15), 0, Qt::AlignVCenter);
    auto* title = new CardParts::Text(L("Page summary"), SystemTextStyles::headline(), VeltoTheme::textPrimary());
    title->setSelectable(false);
    title->setWordWrap(false);
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    // The button gets a function and not a text, so the summary is read from the run state when
    // the button asks for it.
    m_copy = new CopyActionButton(L("Copy"), L("Copied"), QStringLiteral("doc.on.doc"), CopyActionButton::Style::Bordered,
                                  SystemTextStyles::callout(), [this] { return m_state.summary().value_or(QString()); });
    m_copy->setObjectName(QStringLiteral("copySummary"));
    header->addWidget(m_copy, 0, Qt::AlignVCenter);
    m_resummarize = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Re-summarize"));
    m_resummarize->setObjectName(QStringLiteral("resummarize"));
    connect(m_resummarize, &QAbstractButton::clicked, this, [this] { m_state.run(RunMode::summarize, false); });
    header->addWidget(m_resummarize, 0, Qt::AlignVCenter);
    m_column->addLayout(header);

    m_text = new CardParts::Text(QString(), SystemTextStyles::body(), VeltoTheme::textPrimary());
    m_text->setObjectName(QStringLiteral("summaryText"));
    m_column->addWidget(m_text);
    // Has to remain the column's last item, since refreshConversation() finds the history's place
    // by counting back one from the end.
    m_column->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false);
    m_outer->addWidget(m_scroll, 1);
    refresh();
}

// Shows the state's current summary and follows its conversation. The model is compared by
// identity, so as long as it is the same object, the history and composer stay with whatever state
// they hold.
void SummaryView::refresh()
{
    m_text->setFullText(m_state.summary().value_or(QString()));
    const std::shared_ptr<SelectionCardModel> model = m_state.summaryConversation();
    if (model != m_model) {
        // Another conversation: its views are built for it, the old ones go with the old model.
        if (m_model)
            disconnect(m_model.get(), nullptr, this, nullptr);
        // refreshConversation() decides what to build by testing these pointers, so they have to
        // read as null once the widgets are gone.
        delete m_history;
        delete m_composerDivider;
        delete m_composer;
        m_model = model;
        if (m_model) {
            // Any of these signals may change whether the conversation is ready or has content, so
            // they all lead to the same check. The braces need a single type, which limits the
            // list to signals of one signature.
            for (const auto& signal :
                 {&SelectionCardModel::conversationChanged, &SelectionCardModel::stateChanged,
                  &SelectionCardModel::explanationChanged, &SelectionCardModel::translationChanged,
                  &SelectionCardModel::explainingChanged})
                connect(m_model.get(), signal, this, &SummaryView::refreshConversation);
        }
    }
    // Runs for an unchanged model too, and with no model it builds nothing.
    refreshConversation();
}

// Builds the conversation's widgets when they are first needed and then just shows or hides them.
// It can run on each signal, since widgets that already exist are not built again.
void SummaryView::refreshConversation()
{
    const bool ready = m_model && m_model->conversationReady();
    // A conversation that has turns but is not ready shows its history without a composer; a ready
    // one shows both, even before the first turn.
    const bool showHistory = m_model && (ready || !m_model->conversation().isEmpty());
    if (showHistory && !m_history) {
        m_history = new ExplanationConversationHistory(m_model);
        // Above the stretch that keeps the column at the top.
        m_column->insertWidget(m_column->count() - 1, m_history);
    }
    if (m_history)
        m_history->setVisible(showHistory);
    if (ready && !m_composer) {
        m_composerDivider = new CardParts::Divider;
        m_outer->addWidget(m_composerDivider);
        auto* composer = new ExplanationConversationComposer(m_model, m_settings, SelectionCardController::shared());
        composer->setContentsMargins(12, 8, 12, 10);
        m_composer = composer;
        m_outer->addWidget(m_composer);
    }
    if (m_composer) {
        // Hidden and not deleted when readiness goes away, so the same composer comes back
        // afterwards. The divider is created together with it, which is why one test covers both.
        m_composer->setVisible(ready);
        m_composerDivider->setVisible(ready);
    }
}

// ---- ErrorState

ErrorState::ErrorState(AppState& state, std::function<void()> relaunch, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("errorState"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), CardParts::orange(), 16), 0,
                       Qt::AlignVCenter);
    auto* title = new CardParts::Text(L("something went wrong"), SystemTextStyles::headline(), CardParts::orange());
    title->setSelectable(false);
    heading->addWidget(title, 1, Qt::AlignVCenter);
    column->addLayout(heading);
    m_message = new CardParts::Text(QString(), SystemTextStyles::callout(), VeltoTheme::textPrimary());
    m_message->setObjectName(QStringLiteral("errorMessage"));
    column->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_retry = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Try again"));
    m_retry->setObjectName(QStringLiteral("retry"));
    connect(m_retry, &QAbstractButton::clicked, this, [this] { m_state.run(RunMode::panel, false); });
    m_retryOCR = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Try again with OCR"));
    m_retryOCR->setObjectName(QStringLiteral("retryOCR"));
    connect(m_retryOCR, &QAbstractButton::clicked, this, [this] { m_state.run(RunMode::panelOCR, false); });
    m_settings = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Open settings"));
    m_settings->setObjectName(QStringLiteral("openSettings"));
    connect(m_settings, &QAbstractButton::clicked, this, [this] {
        // The tab is chosen before the pane is switched, so the settings open on it. For any other
        // message the tab is left as it was.
        if (TranslatePane::opensPermissionsTab(m_state.errorMessage().value_or(QString())))
            m_state.setSettingsTab(AppState::SettingsTab::permissions);
        m_state.setMainPane(AppState::MainPane::settings);
    });
    m_relaunch = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Restart the app for permissions to take effect"));
    m_relaunch->setObjectName(QStringLiteral("relaunch"));
    connect(m_relaunch, &QAbstractButton::clicked, this, [relaunch = std::move(relaunch)] {
        // The function may be empty, in which case the button does nothing.
        if (relaunch)
            relaunch();
    });
    // Where the message sends the user to the browser window we drive, the way there comes first.
    m_ownWindow = new VeltoButton(VeltoPrimaryButtonStyle{true}, BrowserScriptAccess::openInOwnWindowTitle());
    m_ownWindow->setObjectName(QStringLiteral("openOwnBrowserWindow"));
    connect(m_ownWindow, &QAbstractButton::clicked, this, [this] {
        // The coroutine runs on after the Task object is dropped, so it gets a guarded pointer
        // through which it can tell whether this view still exists.
        QCoro::Task<> opening = openOwnWindow(QPointer<ErrorState>(this));
        Q_UNUSED(opening);
    });
    for (VeltoButton* button : {m_ownWindow, m_retry, m_retryOCR, m_settings, m_relaunch})
        buttons->addWidget(button, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    column->addLayout(buttons);
    m_ownWindowNote = new CardParts::Text(QString(), SystemTextStyles::callout(), VeltoTheme::textSecondary());
    m_ownWindowNote->setObjectName(QStringLiteral("ownWindowNote"));
    m_ownWindowNote->hide();
    column->addWidget(m_ownWindowNote);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    // Kept for showEvent(), which lays this widget out again.
    m_content = content;
    fill(this, scroll);
    refresh();
}

void ErrorState::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The message changes while this page is hidden in its stack, where no layout runs: laid out
    // now, it wraps at the width it is shown at instead of the one it was last laid out at.
    if (QLayout* layout = m_content->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

// Fits the text and the buttons to the state's current error. Which of the optional buttons appear
// is decided from the message by TranslatePane's functions, so a change of wording has to keep
// those in step.
void ErrorState::refresh()
{
    const std::optional<QString> message = m_state.errorMessage();
    m_message->setFullText(message.value_or(L("unknown error")));
    // Where Accessibility is the desktop's switch, restarting this application grants nothing.
    auto* access = Platform::Services::get<Platform::PrivacyAccess>();
    // Without the privacy service the answer is false, and the restart is then offered on the
    // message alone.
    const bool desktopSwitch
        = access && access->accessibilityGrant() == Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;
    m_relaunch->setVisible(!desktopSwitch && TranslatePane::offersRelaunch(message.value_or(QString())));
    const bool ownWindow = TranslatePane::offersOwnBrowserWindow(message.value_or(QString()));
    m_ownWindow->setVisible(ownWindow);
    // A note from an earlier attempt goes when the message no longer offers the window; while it
    // still does, a refresh leaves the note standing.
    if (!ownWindow)
        m_ownWindowNote->hide();
}

// Opens the front page in the app's own browser window and then either explains what is left to do
// or starts the in-page translation. `self` is taken by value so that it lives in the coroutine,
// and it must not be null on entry.
QCoro::Task<> ErrorState::openOwnWindow(QPointer<ErrorState> self)
{
    // Disabled until the attempt ends, so a second press cannot start another one alongside it.
    self->m_ownWindow->setEnabled(false);
    self->m_ownWindowNote->hide();
    QCoro::Task<BrowserScriptAccess::OwnWindowOpening> opening = BrowserScriptAccess::openFrontPageInOwnWindow();
    const BrowserScriptAccess::OwnWindowOpening opened = co_await opening;
    // The view may have been destroyed during the wait, so no member is touched before this test.
    if (!self)
        co_return;
    // Enabled again before the outcomes part, so that each of them leaves the button usable.
    self->m_ownWindow->setEnabled(true);
    if (!opened.opened) {
        self->m_ownWindowNote->setFullText(BrowserScriptAccess::ownWindowFailedMessage());
        self->m_ownWindowNote->show();
        co_return;
    }
    if (!opened.address) {
        // Nothing told us the page: the window is there for the user to open it in.
        self->m_ownWindowNote->setFullText(
            Lf("The browser window is open. Open the page there, then press %1$@ to translate it in place.",
               AppSettings::shared().hotkeyInject().nativeText()));
        self->m_ownWindowNote->show();
        co_return;
    }
    // The page is loaded in a window that runs page scripts; the in-page translation the message
    // was about runs there once the window has the keyboard (the run reads the front browser).
    QPointer<AppState> state(&self->m_state);
    // Guarded by the run state and not by `self`, so the run still starts if this view goes away
    // during the delay.
    QTimer::singleShot(VeltoActions::handBackDelayMs, [state] {
        if (state)
            state->run(RunMode::inject, false);
    });
}

} // namespace TranslatePaneParts
#include "moc_TranslatePaneParts.cpp"
