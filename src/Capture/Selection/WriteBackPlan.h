#pragma once

#include "Capture/Selection/WriteBackMode.h"
#include "Platform/Accessibility.h"

#include <QString>

#include <optional>

// What a write into another application's input does, worked out before anything is touched: the
// range of the captured value that is selected when the text is pasted, the text that is pasted,
// and the whole value the input must hold afterwards. Positions and lengths are UTF-16 code units,
// the units in which other applications' text ranges are exchanged. Texts are compared under
// canonical equivalence. A pure computation over its arguments.
class WriteBackPlan {
public:
    // Throws CaptureError::providerUnavailable with the user-facing reason when the write must not
    // happen: a blank text (in every mode), or, for the selection modes, a selection that does not
    // fit the captured value or whose captured text differs from the value at that range.
    WriteBackPlan(const QString& original, const std::optional<QString>& selectedText,
                  const std::optional<Platform::AccessibleTextRange>& selection, const QString& text, WriteBackMode mode);

    Platform::AccessibleTextRange replacedRange() const { return m_replacedRange; }
    QString insertedText() const { return m_insertedText; }
    QString expectedValue() const { return m_expectedValue; }

    // Whether a live selection of `value` is the one this plan was made for: the same range,
    // and, unless the range is empty, the same text in it. What is checked right before writing.
    bool matches(const std::optional<Platform::AccessibleTextRange>& selection, const std::optional<QString>& selectedText,
                 const QString& value) const;

    // Equal under canonical equivalence (their NFC forms are equal).
    static bool sameText(const QString& a, const QString& b);
    // Equal under canonical equivalence, both absent counting as equal.
    static bool sameText(const std::optional<QString>& a, const std::optional<QString>& b);
    // Nothing but white space and line breaks.
    static bool isBlank(const QString& text);

    static QString emptyTextMessage();
    static QString lostSelectionMessage();
    static QString inconsistentRangeMessage();

private:
    Platform::AccessibleTextRange m_replacedRange;
    QString m_insertedText;
    QString m_expectedValue;
};
