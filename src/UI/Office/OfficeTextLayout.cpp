/*
 * Measures and paints wrapped text through one shared line-stacking routine, so a box sized with
 * the height function breaks and fits its lines the same way when the text is drawn into it.
 * Drawing lays the text out again, counts the lines that fit, and shortens the last of them when
 * more text follows.
 */
#include "UI/Office/OfficeTextLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace OfficeTextLayout {

namespace {

// Lays out every line of `layout` at width `width`, stacked with `lineSpacing` between lines.
double layOut(QTextLayout& layout, double width, double lineSpacing)
{
    layout.beginLayout();
    double y = 0;
    bool first = true;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Leading must be switched on before the height is read below, or the lines would stack
        // closer together.
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        if (!first)
            y += lineSpacing;
        line.setPosition(QPointF(0, y));
        y += line.height();
        first = false;
    }
    layout.endLayout();
    return y;
}

QTextOption optionFor(QTextOption::WrapMode wrap)
{
    QTextOption option;
    option.setWrapMode(wrap);
    return option;
}

} // namespace

double height(const QString& text, const QFont& font, double width, double lineSpacing, QTextOption::WrapMode wrap)
{
    // Empty text still measures as one line, although drawing it paints nothing and returns 0.
    if (text.isEmpty())
        return QFontMetricsF(font).lineSpacing();
    QTextLayout layout(text, font);
    layout.setTextOption(optionFor(wrap));
    return layOut(layout, std::max(1.0, width), lineSpacing);
}

int draw(QPainter& painter, const QString& text, const QFont& font, const QRectF& box, double lineSpacing,
         QTextOption::WrapMode wrap)
{
    if (text.isEmpty() || box.width() <= 0)
        return 0;
    QTextLayout layout(text, font);
    layout.setTextOption(optionFor(wrap));
    layOut(layout, box.width(), lineSpacing);
    // The lines that fit whole; at least the first, clipped by the caller's box.
    int visible = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // The 0.01 absorbs rounding, so a box of exactly the measured height keeps its last line.
        // With 16-high lines starting at 0, 20 and 40, a box 40 high takes two: the second ends at
        // 36, the third at 56.
        if (i > 0 && line.y() + line.height() > box.height() + 0.01)
            break;
        visible = i + 1;
    }
    painter.save();
    painter.setFont(font);
    for (int i = 0; i < visible; ++i) {
        const QTextLine line = layout.lineAt(i);
        const bool truncated = i == visible - 1 && visible < layout.lineCount();
        if (!truncated) {
            line.draw(&painter, box.topLeft());
            continue;
        }
        // The rest of the text on one line, cut to the width with an ellipsis.
        const QString rest = text.mid(line.textStart()).simplified();
        // Eliding starts from everything left, not just this line's own words, so the ellipsis
        // appears even where the line alone would fit.
        const QString elided = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, box.width());
        // Text is placed by its baseline here, hence the added ascent; drawing a layout line takes
        // the layout's origin instead.
        painter.drawText(QPointF(box.left(), box.top() + line.y() + line.ascent()), elided);
    }
    painter.restore();
    return visible;
}

} // namespace OfficeTextLayout
