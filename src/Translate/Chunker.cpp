#include "Translate/Chunker.h"

#include "Util/Graphemes.h"

#include <QTextBoundaryFinder>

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

// UTF-16 offsets of the character boundaries: offsets[k] is where character k begins, and the last
// entry is the text's end.
QList<qsizetype> characterOffsets(const QString& text)
{
    QList<qsizetype> offsets{0};
    if (text.isEmpty())
        return offsets;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position;
    while ((position = finder.toNextBoundary()) != -1)
        offsets.append(position);
    return offsets;
}

// Splits off the whitespace and line breaks at the end of a piece.
std::pair<QString, QString> splitTrailingSpace(const QString& piece)
{
    qsizetype end = piece.size();
    while (end > 0 && piece.at(end - 1).isSpace())
        --end;
    return {piece.left(end), piece.mid(end)};
}

} // namespace

QStringList Chunker::splitLong(const QString& text, int maxChars)
{
    maxChars = std::max(1, maxChars);
    if (!Graphemes::exceeds(text, maxChars))
        return {text};

    const QList<qsizetype> offsets = characterOffsets(text);
    const int total = int(offsets.size()) - 1;
    auto cluster = [&](int k) { return QStringView(text).mid(offsets[k], offsets[k + 1] - offsets[k]); };

    // Sentences as ranges of characters: everything up to a run of delimiters, the closing quotes
    // or brackets after it, and the whitespace after those.
    QList<std::pair<int, int>> sentences;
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

    QStringList pieces;
    auto addPiece = [&](int from, int to) { pieces.append(text.mid(offsets[from], offsets[to] - offsets[from])); };

    // Greedy packing of whole sentences; only a sentence longer than the limit is cut hard.
    int pieceStart = 0;
    int pieceEnd = 0;
    for (const auto& [start, end] : sentences) {
        if (pieceEnd > pieceStart && (end - pieceStart) <= maxChars) {
            pieceEnd = end;
        } else {
            if (pieceEnd > pieceStart)
                addPiece(pieceStart, pieceEnd);
            pieceStart = start;
            pieceEnd = end;
        }
        while (pieceEnd - pieceStart > maxChars) {
            addPiece(pieceStart, pieceStart + maxChars);
            pieceStart += maxChars;
        }
    }
    if (pieceEnd > pieceStart)
        addPiece(pieceStart, pieceEnd);
    return pieces;
}

Chunker::Split Chunker::splitOversized(const QStringList& texts, const Limits& limits)
{
    Split split;
    split.mapping.reserve(texts.size());
    for (const QString& text : texts) {
        Entry entry;
        if (!Graphemes::exceeds(text, limits.maxItemChars)) {
            entry.positions.append(int(split.texts.size()));
            entry.following.append(QString());
            split.texts.append(text);
        } else {
            for (QString piece : splitLong(text, limits.maxItemChars)) {
                // A hard cut can fall just before a space; that space belongs to the gap too.
                if (!entry.positions.isEmpty()) {
                    qsizetype start = 0;
                    while (start < piece.size() && piece.at(start).isSpace())
                        ++start;
                    entry.following.last() += piece.left(start);
                    piece.remove(0, start);
                    if (piece.isEmpty())
                        continue;
                }
                auto [body, space] = splitTrailingSpace(piece);
                entry.positions.append(int(split.texts.size()));
                entry.following.append(space);
                split.texts.append(body);
            }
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
        QString joined;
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
