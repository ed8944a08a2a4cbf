#pragma once

#include "Capture/Screen/OCRCapture.h"
#include "UI/Screen/RegionOCRController.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// What the region result panel shows of one recognition or code translation: the recognised
// lines, their merged texts and translations, and the panel's choices (tab, pin, merging). Every
// published field announces each change on the main thread.
class RegionResultModel : public QObject {
    Q_OBJECT

public:
    using Mode = RegionOCRController::Mode;

    enum class DisplayTab { translated, bilingual, original };
    static QList<DisplayTab> allTabs() { return {DisplayTab::translated, DisplayTab::bilingual, DisplayTab::original}; }
    static QString rawValue(DisplayTab tab);
    static QString title(DisplayTab tab);

    RegionResultModel(Mode mode, QList<OCRCapture::OCRLine> rawLines, QStringList sourceLines,
                      QStringList translatedLines, bool smartUnwrap, DisplayTab displayTab, QObject* parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // The recognised lines as the engine gave them, kept to merge them again.
    const QList<OCRCapture::OCRLine>& rawLines() const { return m_rawLines; }
    QStringList sourceLines() const { return m_sourceLines; }
    void setSourceLines(const QStringList& lines);
    QStringList translatedLines() const { return m_translatedLines; }
    void setTranslatedLines(const QStringList& lines);
    bool smartUnwrap() const { return m_smartUnwrap; }
    void setSmartUnwrap(bool on);
    DisplayTab displayTab() const { return m_displayTab; }
    void setDisplayTab(DisplayTab tab);
    bool isPinned() const { return m_isPinned; }
    void setPinned(bool pinned);
    bool translating() const { return m_translating; }
    void setTranslating(bool translating);
    std::optional<QString> error() const { return m_error; }
    void setError(const std::optional<QString>& error);
    // What a run shown before its result is doing now ("Recognizing selection text..."); empty
    // once the result is in. A model at work has no lines yet.
    QString workingText() const { return m_workingText; }
    bool isWorking() const { return !m_workingText.isEmpty(); }
    void setWorkingText(const QString& text);
    // The run's result arrived: its lines replace the empty ones and the work is over.
    void fill(QList<OCRCapture::OCRLine> rawLines, const QStringList& sourceLines, const QStringList& translatedLines);

    // What the panel's copy button copies: the source text in extraction, else what the tab shows
    // (in the bilingual tab, each source line over its translation, pairs set apart by a blank line).
    QString copyPayload() const;

Q_SIGNALS:
    void modeChanged();
    void sourceLinesChanged();
    void translatedLinesChanged();
    void smartUnwrapChanged();
    void displayTabChanged();
    void isPinnedChanged();
    void translatingChanged();
    void errorChanged();
    void workingTextChanged();

private:
    Mode m_mode;
    QList<OCRCapture::OCRLine> m_rawLines;
    QStringList m_sourceLines;
    QStringList m_translatedLines;
    bool m_smartUnwrap;
    DisplayTab m_displayTab;
    bool m_isPinned = false;
    bool m_translating = false;
    std::optional<QString> m_error;
    QString m_workingText;
};
