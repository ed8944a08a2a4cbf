#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Prepares a batch for an engine that translates many texts per request within size limits:
// cuts texts that are too long to travel whole into pieces, packs pieces into requests, and joins
// the translated pieces back into one result per input text. Lengths count user-perceived
// characters.
//
// Cutting never loses a character: a long text is cut after its sentence ends (the delimiter, any
// closing quote or bracket and the whitespace or line breaks that follow stay with the sentence
// before the cut), and the whitespace at each cut is kept aside and put back when the translated
// pieces are joined, so paragraphs and sentence spacing survive the round trip.
class Chunker {
public:
    struct Limits {
        int maxItems = 1;     // most texts in one request
        int maxChars = 1;     // most characters in one request
        int maxItemChars = 1; // longest text sent whole; a longer one is cut
    };

    struct Chunk {
        QList<int> indices; // positions in the packed list, ascending and consecutive
        QStringList texts;

        bool operator==(const Chunk&) const = default;
    };

    // How one input text maps onto the piece list: the positions of its pieces, in order, for
    // each piece the whitespace and line breaks that followed it in the text, and the whitespace
    // before the first piece. A missing or empty entry in `following` means nothing was kept there.
    // A cut text made only of whitespace has no pieces: all of it is `leading`.
    struct Entry {
        QList<int> positions;
        QStringList following;
        QString leading = {};

        bool operator==(const Entry&) const = default;
    };
    using Mapping = QList<Entry>;

    struct Split {
        QStringList texts; // the pieces of the whole batch, what the engine translates
        Mapping mapping;   // one entry per input text
    };

    // The text cut into pieces of at most maxChars characters that, concatenated, give the text
    // back. Cuts fall after sentence ends where possible; a single sentence longer than maxChars is
    // cut every maxChars characters. A text within the limit is its own only piece.
    static QStringList splitLong(const QString& text, int maxChars);

    // Cuts every text longer than limits.maxItemChars with splitLong; the whitespace at each cut of
    // a text (and at its start and end) moves from the pieces into the mapping, so engines that
    // trim their input cannot lose it and no piece of a cut text is blank.
    static Split splitOversized(const QStringList& texts, const Limits& limits);

    // Packs texts in order into requests of at most maxItems texts and maxChars characters; a text
    // longer than maxChars travels alone.
    static QList<Chunk> chunks(const QStringList& texts, const Limits& limits);

    // One result per mapping entry: its translated pieces in order (positions outside `translated`
    // are skipped), with the whitespace kept for each piece before the first one, between them and
    // after the last one.
    // `separator` goes between two pieces only where no whitespace was kept.
    static QStringList rejoin(const QStringList& translated, const Mapping& mapping, const QString& separator);

    // The per-chunk translations of an engine, chunk after chunk, as one list of pieces and then
    // rejoined like rejoin(). Every chunk's list holds one translation per text of the chunk.
    static QStringList rejoinChunks(const QList<QStringList>& perChunk, const Mapping& mapping,
                                    const QString& separator);
};
