/*
 * Turns the ever-growing text of a speech recognition task into a list of caption utterances. A
 * task begins with beginTask, which settles the language and what is carried over; each update
 * then joins the carry to the reported text, cuts the result into pieces and replaces the active
 * list, so beginTask has to run first for the right language and carry to apply. The cutting goes
 * from ICU sentence rules through a length limit counted in graphemes. finishSession moves what is
 * active into the archive, which is kept bounded.
 */
#include "UI/Captions/CaptionTranscript.h"

#include "Util/Text/Graphemes.h"


#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>

namespace {

bool isSoftBreak(QChar c)
{
    return c.isSpace() || c == u',' || c == u'，' || c == u';' || c == u'；' || c == u'、';
}

bool isClosingMark(QChar c)
{
    return c == u'"' || c == u'\'' || c == QChar(0x201D) || c == QChar(0x2019) || c == QChar(0x300D)
           || c == QChar(0x300F) || c == QChar(0xFF09) || c == u')';
}

// Spaces and closing marks are peeled off both ends first, so that a piece such as `He said
// "stop."` is judged by its full stop and not by the quote after it. A piece made only of such
// characters ends no sentence.
bool endsSentence(const QString& piece)
{
    qsizetype begin = 0;
    qsizetype end = piece.size();
    const auto trimmable = [](QChar c) { return c.isSpace() || isClosingMark(c); };
    while (begin < end && trimmable(piece.at(begin)))
        ++begin;
    while (end > begin && trimmable(piece.at(end - 1)))
        --end;
    if (end == begin)
        return false;
    static const QString marks = QStringLiteral(".!?。！？");
    return marks.contains(piece.at(end - 1));
}

// ICU's sentence rules for the language, one iterator per language and thread: making one reads
// the rule data, which costs more than cutting a caption.
icu::BreakIterator* sentenceIterator(const QString& languageCode)
{
    // An iterator holds its text and position while it walks, so threads must not share one; hence
    // a cache per thread. Codes starting with "zh" share a single entry.
    thread_local std::map<QString, std::unique_ptr<icu::BreakIterator>> iterators;
    const QString language = languageCode.startsWith(QLatin1String("zh")) ? QStringLiteral("zh-Hans") : languageCode;
    auto found = iterators.find(language);
    if (found != iterators.end())
        return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(language.toStdString(), status);
    if (U_FAILURE(status)) {
        // ICU calls return at once when handed a failed status, so it is cleared before the
        // iterator is created with the root locale.
        status = U_ZERO_ERROR;
        locale = icu::Locale::getRoot();
    }
    std::unique_ptr<icu::BreakIterator> iterator(icu::BreakIterator::createSentenceInstance(locale, status));
    if (U_FAILURE(status))
        iterator.reset();
    // A failed creation is cached as null too: that language is not tried again on this thread,
    // and tokenize returns its text uncut.
    return iterators.emplace(language, std::move(iterator)).first->second.get();
}

QStringList tokenize(const QString& text, const QString& languageCode)
{
    QStringList out;
    icu::BreakIterator* iterator = sentenceIterator(languageCode);
    if (!iterator) {
        out.append(text.trimmed());
        return out;
    }
    // Read-only alias of the text's UTF-16: nothing is copied.
    const icu::UnicodeString alias(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    // The iterator reads straight from the text's buffer, so the text has to stay unchanged
    // through the loop. ICU's offsets count UTF-16 units, as QString's do, and can be passed to
    // mid() as they are.
    iterator->setText(alias);
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next())
        out.append(text.mid(start, end - start).trimmed());
    // Nothing of the alias may be left behind in the cached iterator.
    iterator->setText(icu::UnicodeString());
    return out;
}

// A sentence of at most 240 characters is one piece; a longer one is cut at the last soft break
// of its first 240 characters, unless that lies in the first 120, where it is cut hard.
QStringList longPieces(QString remaining)
{
    QStringList pieces;
    constexpr int limit = CaptionTranscript::maximumPieceLength;
    while (Graphemes::exceeds(remaining, limit)) {
        const QList<qsizetype> bounds = Graphemes::boundaries(remaining);
        int cut = limit;
        // The search runs backwards and ends at the last soft break, wherever it lies. A comma at
        // index 150 gives a cut of 151, so the comma stays with the first piece; one at index 90
        // leaves the cut at 240.
        for (int i = limit - 1; i >= 0; --i) {
            if (isSoftBreak(remaining.at(bounds.at(i)))) {
                if (i >= limit / 2)
                    cut = i + 1;
                break;
            }
        }
        const QString piece = remaining.left(bounds.at(cut)).trimmed();
        remaining = remaining.mid(bounds.at(cut)).trimmed();
        if (!piece.isEmpty())
            pieces.append(piece);
    }
    if (!remaining.isEmpty())
        pieces.append(remaining);
    return pieces;
}

} // namespace

void CaptionTranscript::beginTask(const QString& code)
{
    // An unfinished last utterance in the same language stays as the only active entry, with its
    // identifier at position 0. Its text becomes the carry, which update puts before the new
    // task's text, so the first new piece takes over that identifier.
    if (!active.isEmpty() && !active.last().complete && active.last().languageCode == code) {
        const Utterance last = active.takeLast();
        archived.append(active);
        carry = last.text;
        active = {last};
    } else {
        archived.append(active);
        carry.clear();
        active.clear();
    }
    trimArchive();
    languageCode = code;
}

void CaptionTranscript::update(const QString& text)
{
    // The whole list is rebuilt on each report. With two active utterances and three pieces, the
    // first two keep their identifiers and the third gets a new one; with fewer pieces than
    // before, the surplus identifiers are dropped.
    const QString joined = join(carry, text.trimmed(), languageCode);
    const QStringList pieces = sentences(joined, languageCode);
    QList<Utterance> next;
    next.reserve(pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool isLast = i == pieces.size() - 1;
        next.append(Utterance{i < active.size() ? active.at(i).id : QUuid::createUuid(), pieces.at(i), languageCode,
                              !isLast || endsSentence(pieces.at(i))});
    }
    active = std::move(next);
}

void CaptionTranscript::finishSession()
{
    archived.append(active);
    trimArchive();
    active.clear();
    carry.clear();
}

QList<CaptionTranscript::Utterance> CaptionTranscript::utterances() const
{
    QList<Utterance> all = archived + active;
    // The archive is trimmed by itself, so the active utterances can push the sum over the limit:
    // 200 archived and 3 active drop the 3 oldest.
    if (all.size() > maximumUtterances)
        all.remove(0, all.size() - maximumUtterances);
    return all;
}

void CaptionTranscript::trimArchive()
{
    if (archived.size() > maximumUtterances)
        archived.remove(0, archived.size() - maximumUtterances);
}

QStringList CaptionTranscript::sentences(const QString& text, const QString& languageCode)
{
    if (text.isEmpty())
        return {};
    QStringList sentences;
    for (const QString& sentence : tokenize(text, languageCode)) {
        if (!sentence.isEmpty())
            sentences.append(sentence);
    }
    // When tokenizing leaves nothing but blanks, the text itself stands in as one sentence.
    if (sentences.isEmpty())
        sentences.append(text);
    QStringList pieces;
    for (const QString& sentence : sentences)
        pieces.append(longPieces(sentence));
    return pieces;
}

QString CaptionTranscript::join(const QString& first, const QString& second, const QString& languageCode)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    static const QStringList unspaced{QStringLiteral("zh-Hans"), QStringLiteral("zh-Hant"), QStringLiteral("zh"),
                                      QStringLiteral("ja")};
    return unspaced.contains(languageCode) ? first + second : first + QLatin1Char(' ') + second;
}

// Very short text waits longest, complete or not: "good morning" has 2 words and gets 2.4 seconds.
// Text written without spaces counts as one word however long it is, so Chinese characters and
// Japanese kana are counted too: ten of them reach the limit of 8 and the delay becomes 0.45 or
// 1.0.
double CaptionTranscript::translationDelay(const QString& text, bool complete)
{
    int words = 0;
    bool inWord = false;
    int ideographs = 0;
    const QList<uint> scalars = text.toUcs4();
    for (const uint scalar : scalars) {
        const bool space = QChar::isSpace(scalar);
        if (!space && !inWord)
            ++words;
        inWord = !space;
        if ((scalar >= 0x3400 && scalar <= 0x9FFF) || (scalar >= 0x3040 && scalar <= 0x30FF))
            ++ideographs;
    }
    if (words < 4 && ideographs < 8)
        return 2.4;
    return complete ? 0.45 : 1.0;
}
