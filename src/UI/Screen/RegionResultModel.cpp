/*
 * Holds the state of one region result and announces each published change through a signal. Every
 * setter compares first, stores second and emits last, so a listener that reads the model back
 * already sees the new value, and setting an equal value ends there instead of looping between
 * model and view. A finished run comes in through fill(), which goes through those same setters;
 * copyPayload() then builds the clipboard text from the mode, the tab and the two line lists.
 */
#include "UI/Screen/RegionResultModel.h"

#include "Util/Localization.h"

#include <algorithm>

QString RegionResultModel::rawValue(DisplayTab tab)
{
    switch (tab) {
    case DisplayTab::translated:
        return QStringLiteral("translated");
    case DisplayTab::bilingual:
        return QStringLiteral("bilingual");
    case DisplayTab::original:
        return QStringLiteral("original");
    }
    // Reached only by a value outside the three enumerators. With no default case, the compiler
    // can warn when a new tab is left out of the switch.
    return {};
}

QString RegionResultModel::title(DisplayTab tab)
{
    switch (tab) {
    case DisplayTab::translated:
        return L("Translation");
    case DisplayTab::bilingual:
        return L("Bilingual");
    case DisplayTab::original:
        return L("Original");
    }
    return {};
}

RegionResultModel::RegionResultModel(Mode mode, QList<OCRCapture::OCRLine> rawLines, QStringList sourceLines,
                                     QStringList translatedLines, bool smartUnwrap, DisplayTab displayTab,
                                     QObject* parent)
    : QObject(parent)
    , m_mode(mode)
    , m_rawLines(std::move(rawLines))
    , m_sourceLines(std::move(sourceLines))
    , m_translatedLines(std::move(translatedLines))
    , m_smartUnwrap(smartUnwrap)
    , m_displayTab(displayTab)
{
}

void RegionResultModel::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
}

void RegionResultModel::setSourceLines(const QStringList& lines)
{
    if (m_sourceLines == lines)
        return;
    m_sourceLines = lines;
    Q_EMIT sourceLinesChanged();
}

void RegionResultModel::setTranslatedLines(const QStringList& lines)
{
    if (m_translatedLines == lines)
        return;
    m_translatedLines = lines;
    Q_EMIT translatedLinesChanged();
}

void RegionResultModel::setSmartUnwrap(bool on)
{
    if (m_smartUnwrap == on)
        return;
    m_smartUnwrap = on;
    Q_EMIT smartUnwrapChanged();
}

void RegionResultModel::setDisplayTab(DisplayTab tab)
{
    if (m_displayTab == tab)
        return;
    m_displayTab = tab;
    Q_EMIT displayTabChanged();
}

void RegionResultModel::setPinned(bool pinned)
{
    if (m_isPinned == pinned)
        return;
    m_isPinned = pinned;
    Q_EMIT isPinnedChanged();
}

void RegionResultModel::setTranslating(bool translating)
{
    if (m_translating == translating)
        return;
    m_translating = translating;
    Q_EMIT translatingChanged();
}

void RegionResultModel::setError(const std::optional<QString>& error)
{
    // Compared as optionals: no error and an error with empty text are different values, so going
    // from one to the other is announced.
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void RegionResultModel::setWorkingText(const QString& text)
{
    if (m_workingText == text)
        return;
    m_workingText = text;
    Q_EMIT workingTextChanged();
}

void RegionResultModel::fill(QList<OCRCapture::OCRLine> rawLines, const QStringList& sourceLines,
                             const QStringList& translatedLines)
{
    // The raw lines first: the views read them when the source lines announce their change.
    m_rawLines = std::move(rawLines);
    // Listeners run here while the translated lines are still the previous ones; the next call
    // brings those up to date.
    setSourceLines(sourceLines);
    setTranslatedLines(translatedLines);
    // Cleared last, so that once isWorking() turns false both line lists are already in place.
    setWorkingText({});
}

QString RegionResultModel::copyPayload() const
{
    const QChar newline(QLatin1Char('\n'));
    // Decided before the tab, which has no say in extraction.
    if (m_mode == Mode::extractOnly)
        return m_sourceLines.join(newline);
    switch (m_displayTab) {
    case DisplayTab::translated:
        return m_translatedLines.join(newline);
    case DisplayTab::bilingual: {
        QStringList pairs;
        // Stops at the shorter list, which keeps both at() calls in range: three source lines with
        // two translations give two pairs.
        const qsizetype count = std::min(m_sourceLines.size(), m_translatedLines.size());
        for (qsizetype i = 0; i < count; ++i)
            pairs.append(m_sourceLines.at(i) + newline + m_translatedLines.at(i));
        // Sources "a", "b" with translations "x", "y" give "a\nx\n\nb\ny".
        return pairs.join(QStringLiteral("\n\n"));
    }
    case DisplayTab::original:
        return m_sourceLines.join(newline);
    }
    return {};
}
#include "moc_RegionResultModel.cpp"
