/*
 * Counts words by walking ICU's word boundaries over the UTF-16 text and adding up the segments
 * between them by kind. Any ICU failure gives 0, the same as an empty text.
 */
#include "Util/Text/WordCount.h"

#include "Util/Text/Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

namespace WordCount {

int count(QStringView text)
{
    if (text.isEmpty())
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !words)
        return 0;
    UText* utext = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.utf16()), text.size(), &status);
    if (U_FAILURE(status))
        return 0;
    words->setText(utext, status);
    int total = 0;
    int32_t start = words->first();
    for (int32_t end = words->next(); end != icu::BreakIterator::DONE; start = end, end = words->next()) {
        // The status describes the boundary just reached, so it classifies the segment from start
        // to end. "abc 12" has three segments: the letters and the digits add 1 each, the space
        // falls below UBRK_WORD_NUMBER, and the total is 2.
        const int32_t rule = words->getRuleStatus();
        if (rule >= UBRK_WORD_KANA && rule < UBRK_WORD_IDEO_LIMIT)
            // The dictionary joins Han and kana characters into words a reader does not count.
            total += Graphemes::count(text.mid(start, end - start));
        else if (rule >= UBRK_WORD_NUMBER)
            ++total;
    }
    utext_close(utext);
    return total;
}

} // namespace WordCount
