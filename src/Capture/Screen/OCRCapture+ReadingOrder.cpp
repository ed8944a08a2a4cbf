// Reading order and the merging of recognised lines into paragraphs. All thresholds are in
// normalised units: fractions of the image width for x, of its height for y.
#include "Capture/Screen/OCRCapture.h"

#include "Util/Text/Graphemes.h"

#include <QChar>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Lines whose tops differ by no more than this count as one row and are ordered by their left
// edge: 0.500 and 0.503 share a row, 0.500 and 0.505 do not.
constexpr double topTolerance = 0.004;

// Joins a surrogate pair into one code point; a lone surrogate comes back as its own value. The
// index must lie inside the text.
char32_t scalarAt(QStringView text, qsizetype index)
{
    const QChar unit = text.at(index);
    if (unit.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text.at(index + 1));
    return unit.unicode();
}

// The start of the scalar that ends just before `end`.
qsizetype previousScalarStart(QStringView text, qsizetype end)
{
    if (end >= 2 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate())
        return end - 2;
    return end - 1;
}

// Covers tab to carriage return, U+0085 and the Unicode separators, the no-break space among them.
bool isWhitespaceOrNewline(char32_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85)
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Separator_Space || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph;
}

// Unlike the test above, this leaves line breaks in place.
bool isSpaceOrTab(char32_t c)
{
    return c == 0x09 || QChar::category(c) == QChar::Separator_Space;
}

// Strips from both ends in whole scalars, so a surrogate pair is never cut in half. The second
// loop stops at start, which makes a text of nothing but stripped characters come out empty.
QString trimmed(QStringView text, bool (*strip)(char32_t))
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end) {
        const char32_t c = scalarAt(text, start);
        if (!strip(c))
            break;
        start += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    while (end > start) {
        const qsizetype previous = previousScalarStart(text, end);
        if (!strip(scalarAt(text, previous)))
            break;
        end = previous;
    }
    return text.mid(start, end - start).toString();
}

// Lets the free functions here use the short name; inside the members of OCRCapture the same name
// finds the class's own function.
QString trimmedWhitespace(QStringView text)
{
    return OCRCapture::trimmedWhitespace(text);
}

// The first and last user-perceived characters, empty for an empty text.
QStringView firstCharacter(QStringView text)
{
    const QList<qsizetype> bounds = Graphemes::boundaries(text);
    return bounds.size() < 2 ? QStringView() : text.mid(0, bounds.at(1));
}

// The boundaries include both ends of the text, so n characters have n + 1 of them and the last
// character starts at the one before the last.
QStringView lastCharacter(QStringView text)
{
    const QList<qsizetype> bounds = Graphemes::boundaries(text);
    if (bounds.size() < 2)
        return {};
    const qsizetype start = bounds.at(bounds.size() - 2);
    return text.mid(start, text.size() - start);
}

// Line texts and paragraphs as the engine receives them: no-break spaces as spaces, trimmed,
// and nothing shorter than the minimum.
std::optional<QString> finished(const QString& text, int minimumLength)
{
    QString out = text;
    out.replace(QChar(0x00A0), QLatin1Char(' '));
    out = trimmedWhitespace(out);
    // Counted in user-perceived characters after trimming. A minimum of 1 drops only empty texts,
    // 2 drops single characters as well.
    if (Graphemes::count(out) < minimumLength)
        return std::nullopt;
    return out;
}

// A paragraph being built: its latest line, against which the next is measured, its widest line so
// far, and the joined text.
struct Group {
    OCRCapture::OCRLine last;
    double maxWidth = 0;
    QString text;
};

// Punctuation alone does not end a paragraph; the line must also be clearly shorter than the
// widest one. With a widest line of 0.50 the limit is 0.36, so a line of 0.30 ending in a full
// stop ends it and one of 0.45 does not. A group's first line is itself the widest and so never
// ends it this way.
bool endsSentence(const OCRCapture::OCRLine& line, double groupMaxWidth)
{
    static const QStringList enders{QStringLiteral("."), QStringLiteral("!"), QStringLiteral("?"),
                                    QStringLiteral("。"), QStringLiteral("！"), QStringLiteral("？")};
    const QString text = trimmed(line.text, isSpaceOrTab);
    if (text.isEmpty())
        return false;
    return enders.contains(lastCharacter(text).toString()) && line.frame.width() < 0.72 * groupMaxWidth;
}

} // namespace

QString OCRCapture::trimmedWhitespace(QStringView text)
{
    return trimmed(text, isWhitespaceOrNewline);
}

bool OCRCapture::precedes(const OCRLine& a, const OCRLine& b)
{
    if (std::abs(a.frame.top() - b.frame.top()) > topTolerance)
        return a.frame.top() < b.frame.top();
    return a.frame.left() < b.frame.left();
}

// A bottom-up merge sort. Its indices are bounded by the runs and not by the answers of
// precedes(), so an inconsistent comparison can affect the order but cannot lead out of the list.
void OCRCapture::sortInLineOrder(QList<OCRLine>& lines)
{
    const qsizetype n = lines.size();
    if (n < 2)
        return;
    QList<OCRLine> buffer(n);
    QList<OCRLine>* from = &lines;
    QList<OCRLine>* to = &buffer;
    // Sorted runs double in length with each pass: five lines take three passes, with widths 1, 2
    // and 4.
    for (qsizetype width = 1; width < n; width *= 2) {
        for (qsizetype start = 0; start < n; start += 2 * width) {
            const qsizetype middle = std::min(start + width, n);
            const qsizetype end = std::min(start + 2 * width, n);
            qsizetype left = start;
            qsizetype right = middle;
            qsizetype out = start;
            while (left < middle && right < end) {
                // Take from the right run only when it strictly comes first: equal lines keep
                // their order.
                if (precedes(from->at(right), from->at(left)))
                    (*to)[out++] = from->at(right++);
                else
                    (*to)[out++] = from->at(left++);
            }
            // One run is used up, so the rest of the other is copied as it stands. A left run
            // without a partner at the end of the list passes through here whole.
            while (left < middle)
                (*to)[out++] = from->at(left++);
            while (right < end)
                (*to)[out++] = from->at(right++);
        }
        std::swap(from, to);
    }
    // After an odd number of passes the sorted lines sit in the buffer and have to be moved back.
    if (from != &lines)
        lines = std::move(*from);
}

QStringList OCRCapture::mergeLines(const QList<OCRLine>& lines, bool smartUnwrap, int minimumLength)
{
    if (lines.isEmpty())
        return {};
    if (smartUnwrap)
        return mergeIntoParagraphs(sortReadingOrder(lines, true), minimumLength);
    // Without unwrapping, each recognised line stays an item of its own, there is no column
    // detection, and the minimum length applies line by line.
    QList<OCRLine> ordered = lines;
    sortInLineOrder(ordered);
    QStringList out;
    for (const OCRLine& line : std::as_const(ordered)) {
        if (auto text = finished(line.text, minimumLength))
            out.append(*text);
    }
    return out;
}

QList<OCRCapture::OCRLine> OCRCapture::sortReadingOrder(const QList<OCRLine>& lines, bool detectColumns)
{
    auto sorted = [](QList<OCRLine> part) {
        sortInLineOrder(part);
        return part;
    };
    // Two columns need at least two lines each, so fewer than four lines cannot qualify.
    if (!detectColumns || lines.size() < 4)
        return sorted(lines);

    QList<OCRLine> left;
    QList<OCRLine> right;
    QList<OCRLine> spanning;
    for (const OCRLine& line : lines) {
        if (line.frame.right() <= 0.49)
            left.append(line);
        else if (line.frame.left() >= 0.51)
            right.append(line);
        else
            spanning.append(line);
    }
    // Two spanning lines among twelve (0.17) still allow columns; two among ten (0.2) do not, and
    // the page is read row by row.
    const double restFraction = double(spanning.size()) / double(lines.size());
    if (left.size() < 2 || right.size() < 2 || restFraction >= 0.2)
        return sorted(lines);

    // Spanning lines above the left column are a header, the others a footer. The left column
    // alone sets the threshold, even when the right one starts higher.
    double top = left.first().frame.top();
    for (const OCRLine& line : std::as_const(left))
        top = std::min(top, line.frame.top());
    // The margin keeps a spanning line level with the column's first line out of the header: for a
    // top of 0.200 the limit is 0.195, so a line at 0.197 goes to the footer.
    const double threshold = top - 0.005;
    QList<OCRLine> header;
    QList<OCRLine> footer;
    for (const OCRLine& line : std::as_const(spanning))
        (line.frame.top() < threshold ? header : footer).append(line);

    QList<OCRLine> out = sorted(header);
    out += sorted(left);
    out += sorted(right);
    out += sorted(footer);
    return out;
}

// Needs the lines in reading order, since each is compared only with the one before it. It either
// joins the last group or opens a new one.
QStringList OCRCapture::mergeIntoParagraphs(const QList<OCRLine>& lines, int minimumLength)
{
    if (lines.isEmpty())
        return {};
    QList<double> heights;
    heights.reserve(lines.size());
    for (const OCRLine& line : lines)
        heights.append(line.frame.height());
    std::sort(heights.begin(), heights.end());
    // The median, the upper one for an even count, so a few large headings do not stretch the
    // limits. For h = 0.02 the gap may run from -0.006 up to 0.018 and left edges may differ by
    // less than 0.12.
    const double h = heights.at(heights.size() / 2);
    const double smallestGap = -0.3 * h;
    const double largestGap = std::max(0.006, 0.9 * h);
    const double indentTolerance = 6 * h;

    QList<Group> groups;
    groups.append(Group{lines.first(), lines.first().frame.width(), lines.first().text});
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const OCRLine& line = lines.at(i);
        Group& group = groups.last();
        const OCRLine& previous = group.last;
        const QRectF& l = line.frame;
        const QRectF& p = previous.frame;
        // Negative when the boxes overlap. From the foot of the left column at 0.9 to the head of
        // the right one at 0.1 it is -0.8, which starts a new paragraph.
        const double gap = l.top() - p.bottom();
        const bool overlap = l.right() >= p.left() - 0.02 && l.left() <= p.right() + 0.02;
        const bool aligned = std::abs(l.left() - p.left()) < indentTolerance;
        const QStringView previousLast = lastCharacter(previous.text);
        // A short line ending in a colon, such as "Name:", stands alone; a line of more than 40
        // characters may run on. The full-width colon below ends a paragraph at any length.
        const bool shortLabel = Graphemes::count(previous.text) <= 40 && previousLast == QLatin1String(":");
        const bool fullWidthColon = previousLast == QStringLiteral("：");

        const bool joins = gap >= smallestGap && gap < largestGap && (overlap || aligned) && !shortLabel
                           && !fullWidthColon && !startsWithListMarker(line.text)
                           && !endsSentence(previous, group.maxWidth);
        if (joins) {
            group.text = appendWrappedLine(group.text, line.text);
            group.maxWidth = std::max(group.maxWidth, l.width());
            // Comes last because previous and p refer to group.last; after this they would
            // describe the new line.
            group.last = line;
        } else {
            groups.append(Group{line, l.width(), line.text});
        }
    }

    QStringList out;
    for (const Group& group : std::as_const(groups)) {
        // The minimum length applies to the joined paragraph, so a short last word on a line of
        // its own is kept.
        if (auto text = finished(group.text, minimumLength))
            out.append(*text);
    }
    return out;
}

QString OCRCapture::appendWrappedLine(const QString& current, const QString& next)
{
    const QString n = trimmedWhitespace(next);
    if (n.isEmpty())
        return current;

    const QList<qsizetype> bounds = Graphemes::boundaries(current);
    const qsizetype characters = bounds.size() - 1;
    auto character = [&](qsizetype index) {
        return QStringView(current).mid(bounds.at(index), bounds.at(index + 1) - bounds.at(index));
    };
    const QStringView nextFirst = firstCharacter(n);
    // "transla-" and "tion" become "translation". A double hyphen is left alone, and so is a
    // hyphen without an ASCII letter before it or a lowercase letter after it; those go on to the
    // joins below.
    if (characters >= 2 && character(characters - 1) == QLatin1String("-")
        && character(characters - 2) != QLatin1String("-")) {
        const char32_t before = scalarAt(character(characters - 2), 0);
        const bool asciiLetter = before < 0x80 && QChar::isLetter(before);
        if (asciiLetter && QChar::category(scalarAt(nextFirst, 0)) == QChar::Letter_Lowercase)
            return current.left(bounds.at(characters - 1)) + n;
    }

    // Must precede the next test, which reads the last character of current.
    if (current.isEmpty())
        return n;
    // One CJK character at the seam, on either side, is enough to join without a space.
    if (isCJK(character(characters - 1)) || isCJK(nextFirst))
        return current + n;
    return current + QLatin1Char(' ') + n;
}

// The blank after the marker is required, so "-5" and "1.5 m" are no list items while "- x", "1.
// x" and "(12) x" are. Numbers of four digits, such as a year, do not match.
bool OCRCapture::startsWithListMarker(const QString& text)
{
    static const QStringList prefixes{QStringLiteral("• "), QStringLiteral("· "), QStringLiteral("- "),
                                      QStringLiteral("* "), QStringLiteral("— ")};
    static const QRegularExpression numbered(QStringLiteral("^(?:\\(?\\d{1,3}[\\.\\)、\\)]\\s+)"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    const QString t = trimmed(text, isSpaceOrTab);
    for (const QString& prefix : prefixes) {
        if (t.startsWith(prefix))
            return true;
    }
    return numbered.match(t).hasMatch();
}

// Only the first scalar is looked at; an empty view is not CJK.
bool OCRCapture::isCJK(QStringView character)
{
    if (character.isEmpty())
        return false;
    const char32_t c = scalarAt(character, 0);
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF)
           || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xFF00 && c <= 0xFFEF);
}
