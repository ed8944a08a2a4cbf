/*
 * Lays out and paints the caption card: a header row, then either a waiting text or the last two
 * caption lines with their translation, source or status. Changes in the controller lead to
 * refresh, which takes a snapshot of what to show, measures the card for the current width and
 * announces a changed rectangle. paintEvent draws from that snapshot and rectangle alone, without
 * asking the controller again. Measuring and painting walk the same rows with the same fonts, line
 * limits and spacings, so a change to one has to be made in the other.
 */
#include "UI/Captions/CaptionsBarView.h"

#include "UI/DesignSystem/PanelOpacity.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "Util/Localization.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace {

using Controller = LiveCaptionsController;
using State = Controller::Line::State;

// The paddings and spacings are used by both cardHeight and paintEvent, which keeps the measured
// card in step with the drawn one.
constexpr double cardRadius = 16;
constexpr double cardHorizontalPadding = 20;
constexpr double cardVerticalPadding = 14;
constexpr double stackSpacing = 10;
constexpr double rowSpacing = 4;
constexpr double primaryLineSpacing = 4;
constexpr double olderRowOpacity = 0.74;

QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QFont headerFont(QFont::Weight weight)
{
    return VeltoTypography::systemFont(11, weight);
}

// A text broken into at most `maxLines` lines of `width`; the last line shown ends in an ellipsis
// when more would follow.
struct TextBlock {
    QStringList lines;
    double lineHeight = 0;
    double lineSpacing = 0;

    // Spacing counts only between lines: two lines of 20 with a spacing of 4 make 44, and one line
    // makes 20.
    double height() const
    {
        return lines.isEmpty() ? 0 : lines.size() * lineHeight + (lines.size() - 1) * lineSpacing;
    }
};

// The whole text is laid out first, even beyond maxLines, because only the full count of lines
// shows whether the last one needs an ellipsis. A maxLines of 0 or less means no limit.
TextBlock breakText(const QString& text, const QFont& font, double width, int maxLines, double lineSpacing)
{
    TextBlock block;
    const QFontMetricsF metrics(font);
    block.lineHeight = metrics.height();
    block.lineSpacing = lineSpacing;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<std::pair<int, int>> ranges;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the range is read: it decides how much text the line
        // takes.
        line.setLineWidth(width);
        ranges.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    for (qsizetype i = 0; i < ranges.size() && (maxLines <= 0 || i < maxLines); ++i) {
        const bool lastShown = maxLines > 0 && i == maxLines - 1 && ranges.size() > maxLines;
        QString line = lastShown ? text.mid(ranges[i].first) : text.mid(ranges[i].first, ranges[i].second);
        line = line.trimmed();
        if (lastShown)
            line = metrics.elidedText(line.simplified(), Qt::ElideRight, width);
        block.lines.append(line);
    }
    return block;
}

void drawBlock(QPainter& painter, const TextBlock& block, const QFont& font, const QColor& color, QPointF topLeft)
{
    painter.setFont(font);
    painter.setPen(color);
    // drawText places text by its baseline, while the layout counts from the top of each line; the
    // ascent bridges the two.
    const double ascent = QFontMetricsF(font).ascent();
    double y = topLeft.y();
    for (const QString& line : block.lines) {
        painter.drawText(QPointF(topLeft.x(), y + ascent), line);
        y += block.lineHeight + block.lineSpacing;
    }
}

QFont primaryFont(const CaptionsBarView::FontSizes& sizes)
{
    return VeltoTypography::systemFont(sizes.primary, QFont::DemiBold);
}

QFont secondaryFont(const CaptionsBarView::Row& row, const CaptionsBarView::FontSizes& sizes)
{
    return VeltoTypography::systemFont(
        row.secondaryKind == CaptionsBarView::Row::Secondary::status ? sizes.status : sizes.secondary, QFont::Normal);
}

QFont emptyFont()
{
    return VeltoTypography::systemFont(14, QFont::Medium);
}

// Used for measuring and for painting alike: a status gets one line, the source text under a
// translation gets two.
int secondaryLines(const CaptionsBarView::Row& row)
{
    return row.secondaryKind == CaptionsBarView::Row::Secondary::status ? 1 : 2;
}

} // namespace

CaptionsBarView::FontSizes CaptionsBarView::fontSizes(Controller::CaptionFontSize size)
{
    switch (Controller::CaptionFontSize::Value(size)) {
    case Controller::CaptionFontSize::small:
        return {15, 11.5, 11};
    case Controller::CaptionFontSize::medium:
        return {18, 13, 12};
    case Controller::CaptionFontSize::large:
        // Large leaves the switch for the final return, which also answers for a value that no
        // case names.
        break;
    }
    return {22, 15, 14};
}

double CaptionsBarView::cardOpacity(double panelOpacity)
{
    // NaN is caught first because std::clamp would hand it back: its comparisons with NaN are
    // false. Other values are held between 0.5 and 1, so 0.2 becomes 0.5 and the card cannot fade
    // out entirely.
    if (std::isnan(panelOpacity))
        return 1.0;
    return std::clamp(panelOpacity, 0.5, 1.0);
}

// Builds the snapshot from the controller's state alone, so what it returns does not depend on the
// widget's size or on earlier content.
CaptionsBarView::Content CaptionsBarView::content(const Controller& controller)
{
    Content c;
    c.running = controller.isRunning();
    const QString spoken = Controller::language(controller.sourceLocale()).displayName();
    c.languageLabel = controller.sameLanguage()
                          ? Lf("%1$@ · Original subtitles", spoken)
                          : spoken + QStringLiteral(" → ") + controller.targetLanguage().displayName();
    const Controller::AudioSource source = controller.audioSource();
    if (source != Controller::AudioSource::microphone)
        c.sourceLabel = Lf("· %1$@", source.title());
    c.draggable = controller.captionDraggable();
    c.trailingLabel = c.draggable ? L("Draggable") : L("Veltora Pro real-time subtitles");
    c.fonts = fontSizes(controller.captionFontSize());

    const QList<Controller::Line> lines = controller.lines();
    // Starts at the second last line: with 5 lines the slice begins at index 3. The maximum with 0
    // covers lists of one line or none, where the difference is negative.
    const QList<Controller::Line> visible = lines.mid(std::max<qsizetype>(0, lines.size() - 2));
    if (visible.isEmpty()) {
        c.emptyText = source == Controller::AudioSource::systemAudio
                          ? L("Monitoring system sound, subtitles will be displayed in real time after the audio is "
                              "played...")
                          : L("Listening to sound, speaking or playing audio will display subtitles in real time...");
        // Returning here keeps the waiting text and the rows mutually exclusive. cardHeight
        // measures one or the other, and paintEvent does not move down after drawing the waiting
        // text.
        return c;
    }
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const Controller::Line& line = visible.at(i);
        Row row;
        row.id = line.id;
        row.dividerAbove = i > 0;
        // Only the upper of two rows is dimmed; a single row is the newest and stays at full
        // strength.
        row.opacity = visible.size() == 2 && i == 0 ? olderRowOpacity : 1.0;
        // A translation identical to the source counts as none, so the same words are not shown
        // twice. The source then moves up to the primary place, and the second place is free for a
        // status, if there is one to show.
        const bool showsTranslation = !line.translation.isEmpty() && line.translation != line.source;
        row.primary = showsTranslation ? line.translation : line.source;
        if (showsTranslation) {
            row.secondaryKind = Row::Secondary::source;
            row.secondary = line.source;
        } else if (line.state != State::sourceOnly && !line.status().isEmpty()) {
            row.secondaryKind = Row::Secondary::status;
            row.secondary = line.status();
        }
        c.rows.append(row);
    }
    return c;
}

CaptionsBarView::CaptionsBarView(Controller& controller, std::shared_ptr<PanelOpacitySource> opacity, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_opacity(opacity ? std::move(opacity) : PanelOpacitySource::shared())
{
    setObjectName(QStringLiteral("captionsBar"));
    setAttribute(Qt::WA_NoSystemBackground);
    for (auto signal : {&Controller::linesChanged, &Controller::isRunningChanged, &Controller::sourceLocaleChanged,
                        &Controller::targetLanguageCodeChanged, &Controller::audioSourceChanged,
                        &Controller::captionFontSizeChanged, &Controller::captionDraggableChanged})
        connect(&controller, signal, this, &CaptionsBarView::refresh);
    // Opacity changes no measurement, so a repaint is enough and the layout is left alone.
    if (m_opacity)
        connect(m_opacity.get(), &PanelOpacitySource::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

double CaptionsBarView::currentOpacity() const
{
    return cardOpacity(m_opacity ? m_opacity->storedValue() : PanelOpacitySource::defaultValue);
}

double CaptionsBarView::cardHeight(double cardWidth) const
{
    const double inner = cardWidth - 2 * cardHorizontalPadding;
    // The header is at least as tall as the running dot, which is 7 across; paintEvent uses the
    // same minimum.
    double height = std::max(7.0, QFontMetricsF(headerFont(QFont::Medium)).height());
    if (m_content.emptyText) {
        height += stackSpacing + breakText(*m_content.emptyText, emptyFont(), inner, 0, 0).height();
    } else {
        for (const Row& row : m_content.rows) {
            // A divider costs one more gap and its own thickness of 1, matching the two steps
            // paintEvent takes before the row's usual gap.
            if (row.dividerAbove)
                height += stackSpacing + 1;
            height += stackSpacing
                      + breakText(row.primary, primaryFont(m_content.fonts), inner, 2, primaryLineSpacing).height();
            if (row.secondaryKind != Row::Secondary::none)
                height += rowSpacing
                          + breakText(row.secondary, secondaryFont(row, m_content.fonts), inner, secondaryLines(row), 0)
                                .height();
        }
    }
    return height + 2 * cardVerticalPadding;
}

QRectF CaptionsBarView::cardRect() const
{
    return m_cardRect;
}

void CaptionsBarView::refresh()
{
    m_content = content(m_controller);
    const QRectF before = m_cardRect;
    const double width = std::max(0.0, double(this->width()) - 2 * horizontalInset);
    // The card can't grow taller than the widget less the bottom inset; rows that don't fit are
    // cut off by the clip in paintEvent. The lower bounds of 0 keep the size from turning negative
    // while the widget is still tiny.
    const double height = std::min(cardHeight(width), std::max(0.0, double(this->height()) - bottomInset));
    // The bottom edge stays fixed and the card grows upwards as text is added.
    m_cardRect = QRectF(horizontalInset, this->height() - bottomInset - height, width, height);
    update();
    // Sent only for a real change, and after the new rectangle is stored, since the receiver reads
    // it back through cardRect().
    if (m_cardRect != before)
        Q_EMIT cardRectChanged();
}

void CaptionsBarView::resizeEvent(QResizeEvent*)
{
    // A new width changes where the text breaks, and with it the card's height.
    refresh();
}

void CaptionsBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Source mode replaces the old pixels with transparent ones; blending a transparent colour
    // over them would change nothing. This has to come before setOpacity, as a partial opacity
    // would leave part of the old picture behind.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(currentOpacity());

    const QRectF card = m_cardRect;
    QPainterPath shape;
    shape.addRoundedRect(card, cardRadius, cardRadius);
    // The desktop blurs nothing behind a window: the dark glass is one even fill.
    painter.fillPath(shape, QColor::fromRgbF(0.08f, 0.08f, 0.08f, 0.84f));
    painter.save();
    // Keeps rows of a height-capped card, and a header too long for its width, inside the rounded
    // shape.
    painter.setClipPath(shape);
    painter.setPen(QPen(white(0.16), 1));
    painter.setBrush(Qt::NoBrush);
    // A stroke of width 1 is centred on its path, so moving the path in by 0.5 puts the whole
    // stroke inside the card. The radius shrinks by the same amount to stay concentric with the
    // fill.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), cardRadius - 0.5, cardRadius - 0.5);

    const double left = card.left() + cardHorizontalPadding;
    const double inner = card.width() - 2 * cardHorizontalPadding;
    double y = card.top() + cardVerticalPadding;

    // Header row.
    const QFont languageFont = headerFont(QFont::Medium);
    const double headerHeight = std::max(7.0, QFontMetricsF(languageFont).height());
    const double middle = y + headerHeight / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_content.running ? QColor(52, 199, 89) : white(0.55));
    painter.drawEllipse(QRectF(left, middle - 3.5, 7, 7));
    double x = left + 7 + 6;
    // Draws at the shared x and moves it past the text and a gap of 6, so the calls have to come
    // in reading order. Each text is centred on the header's middle line, which lines up fonts of
    // different heights.
    const auto headerText = [&](const QString& text, const QFont& font, const QColor& color) {
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPointF(x, middle - metrics.height() / 2 + metrics.ascent()), text);
        x += metrics.horizontalAdvance(text) + 6;
    };
    headerText(m_content.languageLabel, languageFont, white(0.7));
    if (m_content.sourceLabel)
        headerText(*m_content.sourceLabel, headerFont(QFont::Normal), white(0.5));
    const QFont trailingFont
        = m_content.draggable ? VeltoTypography::systemFont(10.5, QFont::Normal) : headerFont(QFont::Medium);
    const QString trailing = m_content.draggable ? QStringLiteral("✥ ") + m_content.trailingLabel : m_content.trailingLabel;
    const QFontMetricsF trailingMetrics(trailingFont);
    // Right-aligned unless the labels already reach that far. With left 20, inner 700 and a
    // trailing text 100 wide, it starts at 620; if the labels end at 650 it starts there instead
    // and runs past the padding rather than over them.
    x = std::max(x, left + inner - trailingMetrics.horizontalAdvance(trailing));
    headerText(trailing, trailingFont, white(m_content.draggable ? 0.55 : 0.45));
    y += headerHeight;

    if (m_content.emptyText) {
        const TextBlock block = breakText(*m_content.emptyText, emptyFont(), inner, 0, 0);
        drawBlock(painter, block, emptyFont(), white(0.75), QPointF(left, y + stackSpacing));
    }
    for (const Row& row : m_content.rows) {
        // Drawn before the row's own opacity is applied, so a divider has the same strength
        // whatever row follows it.
        if (row.dividerAbove) {
            y += stackSpacing;
            painter.fillRect(QRectF(left, y, inner, 1), white(0.12));
            y += 1;
        }
        y += stackSpacing;
        painter.save();
        // Multiplied with the card's opacity, not put in its place: a card at 0.8 shows the older
        // row at 0.8 × 0.74 = 0.592. The restore at the end of the row brings the card's value
        // back for the next one.
        painter.setOpacity(painter.opacity() * row.opacity);
        const QFont primary = primaryFont(m_content.fonts);
        const TextBlock primaryBlock = breakText(row.primary, primary, inner, 2, primaryLineSpacing);
        drawBlock(painter, primaryBlock, primary, white(1), QPointF(left, y));
        y += primaryBlock.height();
        if (row.secondaryKind != Row::Secondary::none) {
            const QFont font = secondaryFont(row, m_content.fonts);
            const TextBlock block = breakText(row.secondary, font, inner, secondaryLines(row), 0);
            y += rowSpacing;
            drawBlock(painter, block, font,
                      white(row.secondaryKind == Row::Secondary::source ? 0.78 : 0.68), QPointF(left, y));
            y += block.height();
        }
        painter.restore();
    }
    painter.restore();
}

#include "moc_CaptionsBarView.cpp"
