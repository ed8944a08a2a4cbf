#pragma once

#include <QStringView>

namespace WordCount {

// The words of a text as a reader counts them: the words and numbers that ICU's word boundaries
// find in any script, with each Han and kana character counted as one word, the way word counts
// of Chinese and Japanese text are given. Spaces and punctuation count for nothing.
int count(QStringView text);

} // namespace WordCount
