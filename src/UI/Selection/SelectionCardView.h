#pragma once

#include "Translate/Dictionary/DictionaryEntry.h"
#include "Translate/EngineComparisonItem.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class CopyActionButton;
class DictionaryResultSection;
class ExplanationConversationComposer;
class ExplanationConversationHistory;
class FloatingPanelDragArea;
class MultiEngineCompareSection;
class QComboBox;
class QPlainTextEdit;
class QTimer;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SelectionCardController;
class SelectionCardModel;
class VeltoButton;

namespace CardParts {
class Text;
class StreamingText;
class Spinner;
} // namespace CardParts

// The content of the result card panel for one card model: header, target language row, the
// scrolling body (source, result, notes, dictionary entry, engine comparison, explanation and the
// conversation), the question composer while the card can take one, and the footer's actions. A view is made for one
// model and never shown another: the panel makes a new view for each card, so its local state
// (the expanded source) starts afresh. It follows every change the model announces, writes the
// pin, the editing switch, the target language and the edited result into the model, and asks
// the card controller for everything else.
class SelectionCardView : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 14;
    static constexpr int pickerWidth = 126;
    static constexpr int streamRefreshMs = 50;
    static constexpr int collapsedSourceLines = 3;
    static constexpr int pageSummarySourceLines = 8;

    SelectionCardView(std::shared_ptr<SelectionCardModel> model, SelectionCardController& controller,
                      QWidget* parent = nullptr);
    ~SelectionCardView() override;

    const std::shared_ptr<SelectionCardModel>& model() const { return m_model; }
    bool showFullSource() const { return m_showFullSource; }
    bool showPageSource() const { return m_showPageSource; }

    // The header's title and symbol for the model.
    QString title() const;
    QString icon() const;

    // The parts a host or a test reaches; parts the card does not show now are hidden, never null
    // (the sections are null while absent).
    FloatingPanelDragArea* dragArea() const { return m_dragArea; }
    VeltoButton* pinButton() const { return m_pin; }
    VeltoButton* speakerButton() const { return m_speaker; }
    VeltoButton* closeButton() const { return m_close; }
    CardParts::Text* targetDescriptionLabel() const { return m_targetDescription; }
    QComboBox* targetPicker() const { return m_picker; }
    QPushButton* pageSourceButton() const { return m_pageSourceButton; }
    QWidget* sourceBlock() const { return m_sourceBlock; }
    QPushButton* expandSourceButton() const { return m_expandSource; }
    CardParts::Text* sourceText() const { return m_sourceText; }
    CardParts::Text* resultLabel() const { return m_resultLabel; }
    CardParts::StreamingText* resultText() const { return m_resultText; }
    QWidget* progressRow() const { return m_progressRow; }
    CardParts::Text* progressText() const { return m_progressText; }
    CardParts::Text* failureText() const { return m_failureText; }
    QPlainTextEdit* editor() const { return m_editor; }
    QPushButton* editButton() const { return m_editButton; }
    QWidget* writeMessageRow() const { return m_writeMessageRow; }
    CardParts::Text* writeMessageText() const { return m_writeMessageText; }
    CardParts::Text* noteText() const { return m_note; }
    CardParts::Text* errorLine() const { return m_errorLine; }
    QWidget* notesBox() const { return m_notesBox; }
    CardParts::Text* replaceHint() const { return m_replaceHint; }
    DictionaryResultSection* dictionarySection() const { return m_dictionary; }
    MultiEngineCompareSection* comparisonSection() const { return m_comparison; }
    QWidget* explanationBlock() const { return m_explanationBlock; }
    CardParts::Text* explanationText() const { return m_explanationText; }
    QWidget* explainingRow() const { return m_explainingRow; }
    // Where the conversation's history and composer go.
    QWidget* conversationHistoryPlace() const { return m_historyPlace; }
    QWidget* composerPlace() const { return m_composerPlace; }
    ExplanationConversationHistory* conversationHistory() const { return m_history; }
    // Null while the card cannot take a question.
    ExplanationConversationComposer* composer() const { return m_composer; }
    QWidget* footer() const { return m_footer; }
    QWidget* footerActions() const { return m_footerStack; }
    VeltoButton* retryButton() const { return m_retry; }
    CopyActionButton* copyButton() const { return m_copy; }
    VeltoButton* explainButton() const { return m_explain; }
    VeltoButton* compareButton() const { return m_compare; }
    CardParts::Spinner* writeSpinner() const { return m_writeSpinner; }
    QWidget* writeRow() const { return m_writeRow; }
    VeltoButton* replaceButton() const { return m_replace; }
    VeltoButton* insertButton() const { return m_insert; }
    QScrollArea* body() const { return m_scroll; }

Q_SIGNALS:
    // The explain button was pressed; the view asks the controller to explain the card.
    void explainRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps the body at the height its wrapped texts need at the viewport's width, so the scroll
    // area scrolls it instead of squeezing it.
    void fitBody();
    QWidget* makeHeader();
    QWidget* makeLanguageRow();
    QWidget* makeBody();
    QWidget* makeFooter();
    void refresh();
    // A streamed piece: the result's text, coalesced while the card runs.
    void translationStreamed();
    void refreshResultText();
    void refreshHeader();
    void refreshSections();
    void chooseTarget(int index);
    void toggleEditing();

    std::shared_ptr<SelectionCardModel> m_model;
    SelectionCardController& m_controller;
    bool m_showFullSource = false;
    bool m_showPageSource = false;
    bool m_refreshQueued = false;
    // Streamed pieces arrive far faster than a card can be laid out again: while the result
    // streams, its text is applied at most once per `streamRefreshMs`.
    QTimer* m_streamRefresh = nullptr;
    QString m_editorStyle;

    FloatingPanelDragArea* m_dragArea = nullptr;
    QWidget* m_header = nullptr;
    VeltoButton* m_pin = nullptr;
    VeltoButton* m_speaker = nullptr;
    VeltoButton* m_close = nullptr;
    CardParts::Text* m_targetDescription = nullptr;
    QComboBox* m_picker = nullptr;
    QPushButton* m_pageSourceButton = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_sourceBlock = nullptr;
    QPushButton* m_expandSource = nullptr;
    CardParts::Text* m_sourceText = nullptr;
    CardParts::Text* m_resultLabel = nullptr;
    CardParts::StreamingText* m_resultText = nullptr;
    QWidget* m_progressRow = nullptr;
    CardParts::Text* m_progressText = nullptr;
    CardParts::Text* m_failureText = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QPushButton* m_editButton = nullptr;
    QWidget* m_writeMessageRow = nullptr;
    CardParts::Text* m_writeMessageText = nullptr;
    CardParts::Text* m_note = nullptr;
    CardParts::Text* m_errorLine = nullptr;
    QWidget* m_notesBox = nullptr;
    QStringList m_shownNotes;
    CardParts::Text* m_replaceHint = nullptr;
    QVBoxLayout* m_dictionaryPlace = nullptr;
    DictionaryResultSection* m_dictionary = nullptr;
    QVBoxLayout* m_comparisonPlace = nullptr;
    MultiEngineCompareSection* m_comparison = nullptr;
    QWidget* m_explanationBlock = nullptr;
    CardParts::Text* m_explanationText = nullptr;
    QWidget* m_explainingRow = nullptr;
    QWidget* m_historyPlace = nullptr;
    QWidget* m_bodyDivider = nullptr;
    QWidget* m_composerPlace = nullptr;
    ExplanationConversationHistory* m_history = nullptr;
    ExplanationConversationComposer* m_composer = nullptr;
    QWidget* m_footer = nullptr;
    QWidget* m_footerDivider = nullptr;
    QWidget* m_footerStack = nullptr;
    VeltoButton* m_retry = nullptr;
    CopyActionButton* m_copy = nullptr;
    VeltoButton* m_explain = nullptr;
    VeltoButton* m_compare = nullptr;
    CardParts::Spinner* m_writeSpinner = nullptr;
    QWidget* m_writeRow = nullptr;
    VeltoButton* m_replace = nullptr;
    VeltoButton* m_insert = nullptr;
};
