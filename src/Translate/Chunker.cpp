#include "Translate/Chunker.h"

#include "Util/Text/Graphemes.h"

#include <algorithm>

namespace {

bool isDelimiter(QStringView cluster)
{
    // A line break ends a sentence too; "\r\n" is one character, so look inside the cluster.
    if (cluster.contains(QLatin1Char('\n')))
        return true;
    switch (cluster.front().unicode()) {
    case u'.':
    case u'!':
    case u'?':
    case u';':
    case u'\u3002': // 。
    case u'\uFF01': // ！
    case u'\uFF1F': // ？
    case u'\uFF1B': // ；
        return true;
    default:
        return false;
    }
}

// A quote or bracket right after a sentence end belongs to that sentence: 「…。」 or (… .)
bool isCloser(QStringView cluster)
{
    const QChar c = cluster.front();
    return c == QLatin1Char('"') || c == QLatin1Char('\'') || c.category() == QChar::Punctuation_Close
        || c.category() == QChar::Punctuation_FinalQuote;
}

bool isSpace(QStringView cluster)
{
    return std::all_of(cluster.begin(), cluster.end(), [](QChar c) { return c.isSpace(); });
}

using Range = std::pair<int, int>; // characters [first, second)

// The pieces of a text as ranges of characters, `offsets` being its character boundaries.
QList<Range> pieceRanges(QStringView text, const QList<qsizetype>& offsets, int maxChars)
{
    const int total = int(offsets.size()) - 1;
    auto cluster = [&](int k) { return text.mid(offsets[k], offsets[k + 1] - offsets[k]); };

    // Sentences: everything up to a run of delimiters, the closing quotes or brackets after it,
    // and the whitespace after those.
    QList<Range> sentences;
    int i = 0;
    while (i < total) {
        const int start = i;
        while (i < total && !isDelimiter(cluster(i)))
            ++i;
        while (i < total && (isDelimiter(cluster(i)) || isCloser(cluster(i))))
            ++i;
        while (i < total && isSpace(cluster(i)))
            ++i;
        sentences.append({start, i});
    }

    // Greedy packing of whole sentences; only a sentence longer than the limit is cut hard.
    QList<Range> pieces;
    int pieceStart = 0;
    int pieceEnd = 0;
    for (const auto& [start, end] : sentences) {
        if (pieceEnd > pieceStart && (end - pieceStart) <= maxChars) {
            pieceEnd = end;
        } else {
            if (pieceEnd > pieceStart)
                pieces.append({pieceStart, pieceEnd});
            pieceStart = start;
            pieceEnd = end;
        }
        while (pieceEnd - pieceStart > maxChars) {
            pieces.append({pieceStart, pieceStart + maxChars});
            pieceStart += maxChars;
        }
    }
    if (pieceEnd > pieceStart)
        pieces.append({pieceStart, pieceEnd});
    return pieces;
}

} // namespace

QStringList Chunker::splitLong(const QString& text, int maxChars)
{
    maxChars = std::max(1, maxChars);
    if (!Graphemes::exceeds(text, maxChars))
        return {text};
    const QList<qsizetype> offsets = Graphemes::boundaries(text);
    QStringList pieces;
    for (const auto& [from, to] : pieceRanges(text, offsets, maxChars))
        pieces.append(text.mid(offsets[from], offsets[to] - offsets[from]));
    return pieces;
}

Chunker::Split Chunker::splitOversized(const QStringList& texts, const Limits& limits)
{
    const int maxChars = std::max(1, limits.maxItemChars);
    Split split;
    split.mapping.reserve(texts.size());
    for (const QString& text : texts) {
        Entry entry;
        if (!Graphemes::exceeds(text, maxChars)) {
            entry.positions.append(int(split.texts.size()));
            entry.following.append(QString());
            split.texts.append(text);
            split.mapping.append(entry);
            continue;
        }
        const QList<qsizetype> offsets = Graphemes::boundaries(text);
        auto span = [&](int from, int to) { return text.mid(offsets[from], offsets[to] - offsets[from]); };
        auto blank = [&](int k) { return isSpace(QStringView(text).mid(offsets[k], offsets[k + 1] - offsets[k])); };
        // The whitespace around each piece moves whole characters into the mapping, so a piece
        // never starts with a mark that belonged to a space, and a piece of blanks only (a hard
        // cut inside a long run of them) is never sent.
        for (const auto& [from, to] : pieceRanges(text, offsets, maxChars)) {
            int bodyStart = from;
            while (bodyStart < to && blank(bodyStart))
                ++bodyStart;
            int bodyEnd = to;
            while (bodyEnd > bodyStart && blank(bodyEnd - 1))
                --bodyEnd;
            QString& before = entry.positions.isEmpty() ? entry.leading : entry.following.last();
            before += span(from, bodyStart);
            if (bodyStart == bodyEnd)
                continue;
            entry.positions.append(int(split.texts.size()));
            entry.following.append(span(bodyEnd, to));
            split.texts.append(span(bodyStart, bodyEnd));
        }
        split.mapping.append(entry);
    }
    return split;
}

QList<Chunker::Chunk> Chunker::chunks(const QStringList& texts, const Limits& limits)
{
    QList<Chunk> out;
    Chunk current;
    qint64 sum = 0;
    for (int i = 0; i < texts.size(); ++i) {
        const int length = Graphemes::count(texts.at(i));
        if (!current.indices.isEmpty()
            && (current.indices.size() >= limits.maxItems || sum + length > limits.maxChars)) {
            out.append(std::move(current));
            current = Chunk();
            sum = 0;
        }
        current.indices.append(i);
        current.texts.append(texts.at(i));
        sum += length;
    }
    if (!current.indices.isEmpty())
        out.append(std::move(current));
    return out;
}

QStringList Chunker::rejoin(const QStringList& translated, const Mapping& mapping, const QString& separator)
{
    QStringList results;
    results.reserve(mapping.size());
    for (const Entry& entry : mapping) {
        QList<int> present; // indices into entry.positions whose piece came back
        for (int k = 0; k < entry.positions.size(); ++k) {
            const int position = entry.positions.at(k);
            if (position >= 0 && position < translated.size())
                present.append(k);
        }
        // A text with no pieces was blank; its whitespace is all there is to give back.
        QString joined = entry.positions.isEmpty() || (!present.isEmpty() && present.first() == 0) ? entry.leading
                                                                                                  : QString();
        for (int j = 0; j < present.size(); ++j) {
            const int k = present.at(j);
            joined += translated.at(entry.positions.at(k));
            const QString kept = k < entry.following.size() ? entry.following.at(k) : QString();
            if (j + 1 < present.size())
                joined += kept.isEmpty() ? separator : kept;
            else if (k == entry.positions.size() - 1)
                joined += kept; // the whitespace that ended the text
        }
        results.append(joined);
    }
    return results;
}

QStringList Chunker::rejoinChunks(const QList<QStringList>& perChunk, const Mapping& mapping, const QString& separator)
{
    QStringList pieces;
    for (const QStringList& chunk : perChunk)
        pieces += chunk;
    return rejoin(pieces, mapping, separator);
}
