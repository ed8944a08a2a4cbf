#include "Capture/Selection/WriteBackPlan.h"

#include "Translate/CaptureError.h"
#include "Util/Localization.h"

WriteBackPlan::WriteBackPlan(const QString& original, const std::optional<QString>& selectedText,
                             const std::optional<Platform::AccessibleTextRange>& selection, const QString& text, WriteBackMode mode)
{
    if (isBlank(text))
        throw CaptureError::providerUnavailable(emptyTextMessage());

    const qint64 length = original.size();
    if (mode == WriteBackMode::replaceInput) {
        m_replacedRange = {0, length};
        m_insertedText = text;
    } else {
        const bool usable = selection && selection->length >= 1 && selection->location >= 0
                            && selection->location <= length && length - selection->location >= selection->length;
        if (!usable)
            throw CaptureError::providerUnavailable(lostSelectionMessage());
        if (!selectedText || selectedText->isEmpty()
            || !sameText(*selectedText, original.mid(selection->location, selection->length)))
            throw CaptureError::providerUnavailable(inconsistentRangeMessage());
        if (mode == WriteBackMode::replaceSelection) {
            m_replacedRange = *selection;
            m_insertedText = text;
        } else {
            m_replacedRange = {selection->location + selection->length, 0};
            m_insertedText = QLatin1Char('\n') + text;
        }
    }
    m_expectedValue = original.left(m_replacedRange.location) + m_insertedText
                      + original.mid(m_replacedRange.location + m_replacedRange.length);
}

bool WriteBackPlan::matches(const std::optional<Platform::AccessibleTextRange>& selection,
                            const std::optional<QString>& selectedText, const QString& value) const
{
    if (selection != m_replacedRange)
        return false;
    if (m_replacedRange.length == 0)
        return true;
    return selectedText && sameText(*selectedText, value.mid(m_replacedRange.location, m_replacedRange.length));
}

bool WriteBackPlan::sameText(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool WriteBackPlan::sameText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (!a || !b)
        return !a && !b;
    return sameText(*a, *b);
}

bool WriteBackPlan::isBlank(const QString& text)
{
    // QChar::isSpace covers the separators (Zs, Zl, Zp), tab, the line breaks and NEL: the
    // Unicode white-space-and-newline set.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

QString WriteBackPlan::emptyTextMessage()
{
    return L("The translation is empty and has not been written.");
}

QString WriteBackPlan::lostSelectionMessage()
{
    return L("The original text selection has been lost, please re-select the text and then replace it.");
}

QString WriteBackPlan::inconsistentRangeMessage()
{
    return L("The selection range is inconsistent with the original text and has not been written. Please reselect the text.");
}
