/*
 * Lays out text at 72 dpi and uses that to split a translation into page-sized pieces and to paint
 * a single page. Both paginate and draw go through the same font and column functions with the
 * same body size and spacings, so a piece is painted with the metrics it was measured with.
 * Pagination yields plain strings, and draw lays its text out afresh on every call. The only state
 * shared between the two is the static measuring device.
 */
#include "Capture/Documents/PDFTranslationPageView.h"

#include "Util/Localization.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace PDFPageText {

QFont font(double points, const QString& languageCode, QFont::Weight weight)
{
    // Simplified Chinese is the default, so Latin-script languages and unknown codes get it as
    // their second face too.
    QString cjk = QStringLiteral("Noto Sans CJK SC");
    if (languageCode == QLatin1String("zh-Hant"))
        cjk = QStringLiteral("Noto Sans CJK TC");
    else if (languageCode == QLatin1String("ja"))
        cjk = QStringLiteral("Noto Sans CJK JP");
    else if (languageCode == QLatin1String("ko"))
        cjk = QStringLiteral("Noto Sans CJK KR");
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), cjk});
    font.setPointSizeF(points);
    font.setWeight(weight);
    // Hinting would fit glyphs to the coarse 72 dpi pixel grid and alter the shapes and advances
    // that wrapping depends on.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QPaintDevice* measuringDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // 72 dpi: 2834.6 dots a metre, which Qt reads back as a logical 72 dpi.
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

// Defined here because the header only forward-declares QTextLayout, and destroying a unique_ptr
// to it needs the complete type.
Column::Column() = default;
Column::Column(Column&&) noexcept = default;
Column& Column::operator=(Column&&) noexcept = default;
Column::~Column() = default;

void Column::draw(QPainter& painter, QPointF topLeft) const
{
    for (const auto& paragraph : paragraphs)
        paragraph->draw(&painter, topLeft);
}

Column column(const QString& text, const QFont& font, double width, double lineSpacing, double paragraphSpacing)
{
    Column result;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(Qt::AlignLeft);
    double y = 0;
    // Carries over from one paragraph to the next, so lineSpacing also applies before a
    // paragraph's first line. With spacings of 5 and 7 the gap between two paragraphs is 12, and
    // nothing is added above the very first line.
    bool firstLine = true;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            y += paragraphSpacing;
        auto layout = std::make_unique<QTextLayout>(paragraphs.at(i), font, measuringDevice());
        layout->setTextOption(option);
        layout->beginLayout();
        // An empty paragraph still yields one line, so a blank line in the text takes up height.
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            // The width must be set before the height is read, since this call is what breaks the
            // text and fills the line.
            line.setLineWidth(width);
            if (!firstLine)
                y += lineSpacing;
            firstLine = false;
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        result.paragraphs.push_back(std::move(layout));
    }
    result.height = y;
    return result;
}

Line::Line() = default;
Line::Line(Line&&) noexcept = default;
Line& Line::operator=(Line&&) noexcept = default;
Line::~Line() = default;

void Line::draw(QPainter& painter, QPointF topLeft) const
{
    if (layout)
        layout->draw(&painter, topLeft);
}

Line line(const QString& text, const QFont& font)
{
    Line result;
    result.layout = std::make_unique<QTextLayout>(text, font, measuringDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    result.layout->setTextOption(option);
    result.layout->beginLayout();
    QTextLine line = result.layout->createLine();
    if (line.isValid()) {
        line.setLeadingIncluded(true);
        // With practically unlimited width the line's own width says nothing, so the result takes
        // naturalTextWidth, the extent of the text itself.
        line.setLineWidth(std::numeric_limits<float>::max());
        line.setPosition(QPointF(0, 0));
        result.width = line.naturalTextWidth();
        result.height = line.height();
    }
    result.layout->endLayout();
    return result;
}

} // namespace PDFPageText

namespace {

// The light appearance's colours of the system's own elements.
const QColor headingColor = QColor::fromRgbF(0.27f, 0.24f, 0.82f);
const QColor separatorColor = QColor(0, 0, 0, 26);
const QColor bodyColor = QColor::fromRgbF(0.12f, 0.12f, 0.12f);
const QColor footerColor = QColor(142, 142, 147);

bool isBreakingSpace(QChar c)
{
    return c.isSpace();
}

} // namespace

QSizeF PDFTranslationPageView::bodySizeFor(QSizeF pageSize)
{
    // A 595 × 842 page gives a body of 511 × 716: 595 - 84 wide and 842 - 78 - 48 high.
    return QSizeF(pageSize.width() - 2 * margin, pageSize.height() - bodyTop - 48);
}

void PDFTranslationPageView::draw(QPainter& painter) const
{
    const double w = size.width();
    const double h = size.height();
    painter.save();
    painter.fillRect(QRectF(0, 0, w, h), Qt::white);

    painter.setPen(headingColor);
    PDFPageText::line(pageTitle, PDFPageText::font(15, languageCode, QFont::DemiBold)).draw(painter, QPointF(margin, headingTop));

    painter.fillRect(QRectF(margin, ruleTop, w - 2 * margin, 1), separatorColor);

    painter.setPen(bodyColor);
    const QSizeF body = bodySizeFor(size);
    const PDFPageText::Column column =
        PDFPageText::column(text, PDFPageText::font(bodySize, languageCode), body.width(), lineSpacing, paragraphSpacing);
    // The inner save confines the clip to the body. On an 842 high page the body ends at 794 and
    // the footer starts at 812, so a clip still in force would hide the footer.
    painter.save();
    painter.setClipRect(QRectF(QPointF(margin, bodyTop), body));
    column.draw(painter, QPointF(margin, bodyTop));
    painter.restore();

    painter.setPen(footerColor);
    PDFPageText::line(QStringLiteral("Veltora Pro · ") + sourceName, PDFPageText::font(9, languageCode))
        .draw(painter, QPointF(margin, h - footerFromBottom));
    painter.restore();
}

QStringList PDFTranslationPageView::paginate(const QString& text, QSizeF pageSize, const QString& languageCode)
{
    QStringList pieces;
    const QFont font = PDFPageText::font(bodySize, languageCode);
    const double boxWidth = std::max(pageSize.width() - 2 * margin, 280.0);
    const double boxHeight = std::max(pageSize.height() - bodyTop - 48, 380.0);
    // Lays the candidate slice out in full to learn its height, so each probe of the search costs
    // a complete layout.
    auto fits = [&](qsizetype from, qsizetype count) {
        return PDFPageText::column(text.mid(from, count), font, boxWidth, lineSpacing, paragraphSpacing).height <= boxHeight;
    };

    const qsizetype length = text.size();
    qsizetype location = 0;
    while (location < length) {
        // Stays 1 when not even one unit fits, so location still advances and the loop ends.
        qsizetype best = 1;
        qsizetype low = 1;
        qsizetype high = length - location;
        // Binary search for the longest slice that fits, relying on height growing with length.
        // With 1000 units left and room for 300, it tries 500 (too tall), 250 (fits), 375 (too
        // tall) and closes in on 300.
        while (low <= high) {
            const qsizetype middle = (low + high) / 2;
            if (fits(location, middle)) {
                best = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        // Moves the cut back to a line feed, or failing that a space, but looks only in the second
        // half so that a piece keeps more than half of what fits. With best 200 and a line feed at
        // index 60 of that half, best becomes 100 + 60 + 1 = 161. Short pieces and the final one
        // stay as they are.
        if (best > 80 && location + best < length) {
            const qsizetype half = best / 2;
            const QStringView secondHalf = QStringView(text).mid(location + half, best - half);
            qsizetype cut = secondHalf.lastIndexOf(QLatin1Char('\n'));
            if (cut < 0)
                cut = secondHalf.lastIndexOf(QLatin1Char(' '));
            if (cut >= 0)
                best = half + cut + 1;
        }
        // A cut between the halves of a surrogate pair would leave each piece half a character.
        if (best > 1 && location + best < length && text.at(location + best).isLowSurrogate()
            && text.at(location + best - 1).isHighSurrogate())
            --best;
        const QString piece = text.mid(location, best).trimmed();
        if (!piece.isEmpty())
            pieces << piece;
        // Advances by the untrimmed length, because best counts units of the source text and not
        // of the trimmed piece.
        location += best;
        while (location < length && !text.at(location).isSurrogate() && isBreakingSpace(text.at(location)))
            ++location;
    }
    if (pieces.isEmpty())
        pieces << L("(No translation on this page)");
    return pieces;
}
