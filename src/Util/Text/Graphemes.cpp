#include "Util/Text/Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

namespace {

// Qt 6.4's boundary finder tears some characters (it cuts an emoji after a Thai letter between its
// two surrogates, and a variation selector off its symbol), so boundaries come from ICU's
// character break iterator. Creating one loads its rules, so each thread keeps one for reuse and
// creates another only while that one is in use.
class CharacterBreaks {
public:
    explicit CharacterBreaks(QStringView text)
        : m_text(text)
    {
        if (text.isEmpty())
            return;
        m_breaks = takeIterator();
        if (!m_breaks)
            return;
        UErrorCode status = U_ZERO_ERROR;
        utext_openUChars(&m_utext, reinterpret_cast<const UChar*>(text.utf16()), int64_t(text.size()), &status);
        if (U_SUCCESS(status))
            m_breaks->setText(&m_utext, status);
        if (U_FAILURE(status))
            m_breaks.reset();
    }

    ~CharacterBreaks()
    {
        utext_close(&m_utext);
        if (m_breaks)
            spare() = std::move(m_breaks);
    }

    CharacterBreaks(const CharacterBreaks&) = delete;
    CharacterBreaks& operator=(const CharacterBreaks&) = delete;

    // The end of the next character, or -1 past the end of the text.
    qsizetype next()
    {
        if (m_position >= m_text.size())
            return -1;
        if (m_breaks) {
            const int32_t end = m_breaks->next();
            m_position = end == icu::BreakIterator::DONE ? m_text.size() : qsizetype(end);
        } else {
            // Without ICU's rules, code points at least never split a surrogate pair.
            const bool pair = m_text.at(m_position).isHighSurrogate() && m_position + 1 < m_text.size()
                              && m_text.at(m_position + 1).isLowSurrogate();
            m_position += pair ? 2 : 1;
        }
        return m_position;
    }

private:
    static std::unique_ptr<icu::BreakIterator>& spare()
    {
        thread_local std::unique_ptr<icu::BreakIterator> iterator;
        return iterator;
    }

    static std::unique_ptr<icu::BreakIterator> takeIterator()
    {
        if (auto iterator = std::move(spare()))
            return iterator;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> iterator(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            return nullptr;
        return iterator;
    }

    QStringView m_text;
    std::unique_ptr<icu::BreakIterator> m_breaks;
    UText m_utext = UTEXT_INITIALIZER;
    qsizetype m_position = 0;
};

} // namespace

namespace Graphemes {

QList<qsizetype> boundaries(QStringView text)
{
    QList<qsizetype> offsets{0};
    CharacterBreaks breaks(text);
    for (qsizetype end = breaks.next(); end != -1; end = breaks.next())
        offsets.append(end);
    return offsets;
}

qsizetype utf16Offset(QStringView text, int index)
{
    if (index <= 0)
        return 0;
    CharacterBreaks breaks(text);
    int seen = 0;
    for (qsizetype end = breaks.next(); end != -1; end = breaks.next()) {
        if (++seen == index)
            return end;
    }
    return text.size();
}

int count(QStringView text)
{
    CharacterBreaks breaks(text);
    int n = 0;
    while (breaks.next() != -1)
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
    if (n < 0)
        return text.mid(from).toString();
    const QStringView rest = text.mid(from);
    return rest.left(utf16Offset(rest, n)).toString();
}

} // namespace Graphemes
