/*
 * Counts and cuts text by user-perceived characters (grapheme clusters) rather than UTF-16 units,
 * so a cut never splits a combined character. Cuts go through utf16Offset, which walks the
 * boundaries from the start, so its cost grows with the index.
 */
#include "Util/Graphemes.h"

#include <QTextBoundaryFinder>

namespace Graphemes {

qsizetype utf16Offset(QStringView text, int index)
{
    if (index <= 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    int seen = 0;
    qsizetype position = 0;
    while ((position = finder.toNextBoundary()) != -1) {
        ++seen;
        if (seen == index)
            return position;
    }
    // An index past the last character clamps to the end, which lets callers cut without checking
    // the length.
    return text.size();
}

int count(QStringView text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    int n = 0;
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

bool exceeds(QStringView text, int limit)
{
    if (limit < 0)
        return !text.isEmpty();
    // Every character is at least one UTF-16 unit.
    if (text.size() <= limit)
        return false;
    // For "e", U+0301, "x" (3 units, 2 characters), limit 1 gives offset 2 < 3, so true; limit 2
    // gives 3, so false.
    return utf16Offset(text, limit) < text.size();
}

QString prefix(QStringView text, int n)
{
    if (n <= 0)
        return QString();
    return text.left(utf16Offset(text, n)).toString();
}

QString suffix(QStringView text, int n)
{
    if (n <= 0)
        return QString();
    const int total = count(text);
    if (n >= total)
        return text.toString();
    return text.mid(utf16Offset(text, total - n)).toString();
}

QString mid(QStringView text, int start, int n)
{
    const qsizetype from = utf16Offset(text, qMax(0, start));
    // A negative n means everything to the end.
    if (n < 0)
        return text.mid(from).toString();
    const QStringView rest = text.mid(from);
    return rest.left(utf16Offset(rest, n)).toString();
}

} // namespace Graphemes
