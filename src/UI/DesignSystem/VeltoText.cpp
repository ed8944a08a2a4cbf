/*
 * Draws one run of text and reports its size to Qt layouts from the same measurements. The font is
 * rebuilt from the role on each call, and the wrapped line count, height and painting all go
 * through one layout routine, so a wrapping text is painted with the line breaks it was measured
 * with. Setters that can alter the size ask for a new layout and a repaint, while colour and elide
 * mode ask only for a repaint. Widths passed in from outside include the margins, which are taken
 * off before the text is laid out.
 */
#include "UI/DesignSystem/VeltoText.h"

#include "Util/Text/Graphemes.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

VeltoText::VeltoText(const QString& text, VeltoTypography::Role role, const VeltoTheme::DynamicColor& color,
                     QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_role(role)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

void VeltoText::setText(const QString& text)
{
    // Equal text costs no relayout, which also makes repeated calls cheap.
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(text);
    textChanged();
}

void VeltoText::setWeight(std::optional<QFont::Weight> weight)
{
    m_weight = weight;
    textChanged();
}

QFont VeltoText::textFont() const
{
    QFont font = VeltoTypography::font(m_role);
    if (m_weight)
        font.setWeight(*m_weight);
    if (m_letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, m_letterSpacing);
    return font;
}

void VeltoText::setLetterSpacing(double points)
{
    if (points == m_letterSpacing)
        return;
    m_letterSpacing = points;
    textChanged();
}

void VeltoText::setColor(const VeltoTheme::DynamicColor& color)
{
    m_color = color;
    update();
}

void VeltoText::setLineSpacing(double extra)
{
    m_lineSpacing = extra;
    textChanged();
}

void VeltoText::setWrapping(bool wrapping)
{
    m_wrapping = wrapping;
    // The policy flag has to stay in step with hasHeightForWidth(), which returns m_wrapping.
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrapping);
    setSizePolicy(policy);
    textChanged();
}

void VeltoText::setMaximumLines(int lines)
{
    if (lines == m_maximumLines)
        return;
    m_maximumLines = std::max(0, lines);
    textChanged();
}

void VeltoText::textChanged()
{
    updateGeometry();
    update();
}

// Shared by measuring and painting. Stopping at the line limit leaves the remaining text without a
// line, so a caller sees a cut by comparing the end of the last line with the text's length.
double VeltoText::layoutText(double width, QTextLayout& layout) const
{
    const QFont font = textFont();
    const QFontMetricsF fm(font);
    layout.setText(m_text);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(m_wrapping ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double y = 0;
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Margins can leave a width of zero or less, so wrapping lines get at least 1. Unwrapped
        // text gets a width it won't reach.
        line.setLineWidth(m_wrapping ? std::max(1.0, width) : 1e6);
        if (y > 0)
            y += m_lineSpacing;
        line.setPosition(QPointF(0, y));
        y += line.height();
        if (m_wrapping && m_maximumLines > 0 && ++lines == m_maximumLines)
            break;
    }
    layout.endLayout();
    // Even an empty text keeps the height of one line.
    return std::max(y, fm.height());
}

int VeltoText::lineCount(int width) const
{
    QTextLayout layout;
    const QMargins m = contentsMargins();
    layoutText(width - m.left() - m.right(), layout);
    return std::max(1, layout.lineCount());
}

// Binary search over character counts, since each probe needs a full layout. `fits` is the longest
// prefix known to fit (0 is assumed) and `tooMany` the shortest known not to. With 10 characters
// of which 5 fit, it probes 5, 7 and 6.
void VeltoText::setTextWithinLines(const QString& text, int maximumLines, int width)
{
    // Starts again from the whole text, because an earlier call may have left a shortened one.
    if (m_text != text)
        setText(text);
    if (text.isEmpty() || width <= 0 || lineCount(width) <= maximumLines)
        return;
    const QString ellipsis = QStringLiteral("…");
    int fits = 0;
    int tooMany = Graphemes::count(text);
    while (tooMany - fits > 1) {
        const int middle = (fits + tooMany) / 2;
        setText(Graphemes::prefix(text, middle).trimmed() + ellipsis);
        if (lineCount(width) <= maximumLines)
            fits = middle;
        else
            tooMany = middle;
    }
    // The last probe may have been too long (6 in a search that ends at 5), so the best prefix is
    // set again.
    setText(Graphemes::prefix(text, fits).trimmed() + ellipsis);
}

double VeltoText::firstLineHeight() const
{
    return QFontMetricsF(textFont()).height();
}

int VeltoText::heightForWidth(int width) const
{
    QTextLayout layout;
    const QMargins m = contentsMargins();
    return int(std::ceil(layoutText(width - m.left() - m.right(), layout))) + m.top() + m.bottom();
}

// The size of the text on a single line, even when it wraps; heightForWidth() then gives the real
// height for a narrower width.
QSize VeltoText::sizeHint() const
{
    const QFontMetricsF fm(textFont());
    const QMargins m = contentsMargins();
    const int width = int(std::ceil(fm.horizontalAdvance(m_text))) + m.left() + m.right();
    return QSize(width, int(std::ceil(fm.height())) + m.top() + m.bottom());
}

QSize VeltoText::minimumSizeHint() const
{
    if (!m_wrapping)
        return sizeHint();
    // Wrapping text can be made as narrow as a couple of characters; its height then grows.
    const QFontMetricsF fm(textFont());
    const QMargins m = contentsMargins();
    // A short text never asks for more than its full width.
    const int width = std::min(sizeHint().width(), int(std::ceil(fm.height() * 2)) + m.left() + m.right());
    return QSize(width, int(std::ceil(fm.height())) + m.top() + m.bottom());
}

void VeltoText::changeEvent(QEvent* event)
{
    // The font may differ after either event, so size hints held by the parent layout are no
    // longer valid.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void VeltoText::setElideMode(Qt::TextElideMode mode)
{
    if (mode == m_elideMode)
        return;
    m_elideMode = mode;
    update();
}

void VeltoText::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    QTextLayout layout;
    layoutText(area.width(), layout);
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_color.resolve(this));
    if (m_wrapping) {
        const int shown = layout.lineCount();
        const QTextLine last = shown > 0 ? layout.lineAt(shown - 1) : QTextLine();
        // The last line reaches the end of the text, so nothing was cut.
        if (!last.isValid() || last.textStart() + last.textLength() >= m_text.size()) {
            layout.draw(&p, area.topLeft());
            return;
        }
        // Cut at the line limit: the lines before the last as laid out, the last with an ellipsis.
        for (int i = 0; i < shown - 1; ++i)
            layout.lineAt(i).draw(&p, area.topLeft());
        const QFont font = textFont();
        const QFontMetricsF fm(font);
        p.setFont(font);
        // Takes everything from the start of the last line, not just what was laid out on it, so
        // that elidedText() has an overflow to cut.
        const QString rest = m_text.mid(last.textStart()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        p.drawText(QRectF(area.left(), area.top() + last.y(), area.width(), last.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(rest, Qt::ElideRight, area.width() + 0.5));
        return;
    }
    // One line: cut with an ellipsis only when squeezed below its full width.
    const QFont font = textFont();
    const QFontMetricsF fm(font);
    p.setFont(font);
    // The extra half pixel keeps a rounding difference from eliding text that fits.
    p.drawText(QRectF(area), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fm.elidedText(m_text, m_elideMode, area.width() + 0.5));
}
#include "moc_VeltoText.cpp"
