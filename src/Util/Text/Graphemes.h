#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Lengths, limits and cuts of user text count user-perceived characters (extended grapheme
// clusters), so an emoji sequence or a letter with combining marks is never split or counted twice.
// A cut falls only between two characters, never inside a surrogate pair or a cluster.
namespace Graphemes {

// The UTF-16 offsets at which the characters begin, followed by text.size(): {0} for an empty text.
QList<qsizetype> boundaries(QStringView text);

int count(QStringView text);
// The first n characters (all of the text when it is shorter; empty for n <= 0).
QString prefix(QStringView text, int n);
// The last n characters.
QString suffix(QStringView text, int n);
// Characters [start, start + n) clamped to the text.
QString mid(QStringView text, int start, int n = -1);
// The UTF-16 offset at which character `index` begins (text.size() at or past the end).
qsizetype utf16Offset(QStringView text, int index);
// Whether the text has more than `limit` characters, without counting all of a long text.
bool exceeds(QStringView text, int limit);

} // namespace Graphemes
