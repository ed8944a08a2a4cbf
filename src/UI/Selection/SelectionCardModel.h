#pragma once

#include "Capture/Selection/SelectionAction.h"
#include "Translate/Assistant/ExplanationAttachment.h"
#include "Translate/Assistant/ExplanationMessage.h"
#include "Translate/Dictionary/DictionaryEntry.h"
#include "Translate/EngineComparisonItem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The observable model of one result card: what the card works on, its run's state and result,
// and the state of its write back, dictionary entry, engine comparison and conversation. Every
// assignment of a field is announced by the field's signal, equal values included, so views that
// follow a field never miss a write. A card is replaced, never reused, by the next one. Main
// thread only; shared by whoever shows it (std::shared_ptr), and held weakly by callbacks that
// may outlive it.
class SelectionCardModel : public QObject {
    Q_OBJECT

public:
    enum class State { idle, loading, done, failed };
    Q_ENUM(State)

    // The target language is the preferences' one; the rest takes its initial value.
    SelectionCardModel(QString source, SelectionAction operation, bool canWrite, QObject* parent = nullptr);

    // What the card works on; fixed for its life.
    const QString& source() const { return m_source; }
    SelectionAction operation() const { return m_operation; }
    bool canWrite() const { return m_canWrite; }

    static QString defaultTargetDescription();
    static QString defaultInsertionTitle();
    // The card stays open when the user clicks elsewhere or switches applications.
    bool isPinned() const { return m_isPinned; }
    void setIsPinned(bool value);
    // The card's target language; a retry uses it.
    const QString& targetLanguageCode() const { return m_targetLanguageCode; }
    void setTargetLanguageCode(const QString& value);
    // A write back into the source is running.
    bool writing() const { return m_writing; }
    void setWriting(bool value);
    // The user is editing the result in the card.
    bool editingTranslation() const { return m_editingTranslation; }
    void setEditingTranslation(bool value);
    // The result has been written back (or sent, when the write failed afterwards).
    bool didWrite() const { return m_didWrite; }
    void setDidWrite(bool value);
    // The confirmation shown after a write.
    const std::optional<QString>& writeMessage() const { return m_writeMessage; }
    void setWriteMessage(const std::optional<QString>& value);
    // The compact hover variant.
    bool isHover() const { return m_isHover; }
    void setIsHover(bool value);
    // The card shows a page summary rather than a selection's result.
    bool isPageSummary() const { return m_isPageSummary; }
    void setIsPageSummary(bool value);
    // The write target's label.
    const QString& targetDescription() const { return m_targetDescription; }
    void setTargetDescription(const QString& value);
    // Why writing back is not offered.
    const std::optional<QString>& readOnlyNote() const { return m_readOnlyNote; }
    void setReadOnlyNote(const std::optional<QString>& value);
    // The label of the insert-after action.
    const QString& insertionTitle() const { return m_insertionTitle; }
    void setInsertionTitle(const QString& value);
    // The main result: the translation or the AI answer; grows while an answer streams.
    const QString& translation() const { return m_translation; }
    void setTranslation(const QString& value);
    // The dictionary's entry for a word.
    const std::optional<DictionaryEntry>& dictionaryEntry() const { return m_dictionaryEntry; }
    void setDictionaryEntry(const std::optional<DictionaryEntry>& value);
    // A dictionary lookup runs.
    bool dictionaryLoading() const { return m_dictionaryLoading; }
    void setDictionaryLoading(bool value);
    // The engine comparison is shown.
    bool showMultiEngine() const { return m_showMultiEngine; }
    void setShowMultiEngine(bool value);
    // The router's notes for the user about the translation.
    const QStringList& translationNotes() const { return m_translationNotes; }
    void setTranslationNotes(const QStringList& value);
    // One row per compared engine.
    const QList<EngineComparisonItem>& engineComparisons() const { return m_engineComparisons; }
    void setEngineComparisons(const QList<EngineComparisonItem>& value);
    // The custom action that made the card.
    const std::optional<QString>& customActionTitle() const { return m_customActionTitle; }
    void setCustomActionTitle(const std::optional<QString>& value);
    // Its symbol name.
    const std::optional<QString>& customActionIcon() const { return m_customActionIcon; }
    void setCustomActionIcon(const std::optional<QString>& value);
    // Its prompt; set only on a custom-action card.
    const std::optional<QString>& customActionPrompt() const { return m_customActionPrompt; }
    void setCustomActionPrompt(const std::optional<QString>& value);
    // An explanation of the result.
    const std::optional<QString>& explanation() const { return m_explanation; }
    void setExplanation(const std::optional<QString>& value);
    // An explanation streams.
    bool explaining() const { return m_explaining; }
    void setExplaining(bool value);
    // The follow-up conversation.
    const QList<ExplanationMessage>& conversation() const { return m_conversation; }
    void setConversation(const QList<ExplanationMessage>& value);
    // Images attached to the next question.
    const QList<ExplanationAttachment>& pendingAttachments() const { return m_pendingAttachments; }
    void setPendingAttachments(const QList<ExplanationAttachment>& value);
    // The next question's text.
    const QString& conversationDraft() const { return m_conversationDraft; }
    void setConversationDraft(const QString& value);
    // A question is being answered.
    bool conversationSending() const { return m_conversationSending; }
    void setConversationSending(bool value);
    // The last conversation failure.
    const std::optional<QString>& conversationError() const { return m_conversationError; }
    void setConversationError(const std::optional<QString>& value);
    // The user-facing failure of the card's run.
    const std::optional<QString>& error() const { return m_error; }
    void setError(const std::optional<QString>& value);
    // The run's state.
    State state() const { return m_state; }
    void setState(State value);
    // The identity of the card's current run: a result is applied only while it is unchanged.
    QUuid generation() const { return m_generation; }
    void setGeneration(QUuid value);

    // The answer a follow-up question continues from: the main answer of explain and summarize
    // cards (custom actions run as explain), the explanation of every other card.
    QString conversationBaseAnswer() const;
    // The card can take follow-up questions: it is done, its base answer has text that is not a
    // failed explanation, and no explanation is streaming.
    bool conversationReady() const;
    // How a failed explanation's text begins.
    static QString explanationFailedPrefix();

Q_SIGNALS:
    void isPinnedChanged();
    void targetLanguageCodeChanged();
    void writingChanged();
    void editingTranslationChanged();
    void didWriteChanged();
    void writeMessageChanged();
    void isHoverChanged();
    void isPageSummaryChanged();
    void targetDescriptionChanged();
    void readOnlyNoteChanged();
    void insertionTitleChanged();
    void translationChanged();
    void dictionaryEntryChanged();
    void dictionaryLoadingChanged();
    void showMultiEngineChanged();
    void translationNotesChanged();
    void engineComparisonsChanged();
    void customActionTitleChanged();
    void customActionIconChanged();
    void customActionPromptChanged();
    void explanationChanged();
    void explainingChanged();
    void conversationChanged();
    void pendingAttachmentsChanged();
    void conversationDraftChanged();
    void conversationSendingChanged();
    void conversationErrorChanged();
    void errorChanged();
    void stateChanged();
    void generationChanged();

private:
    QString m_source;
    SelectionAction m_operation;
    bool m_canWrite;
    bool m_isPinned = false;
    QString m_targetLanguageCode;
    bool m_writing = false;
    bool m_editingTranslation = false;
    bool m_didWrite = false;
    std::optional<QString> m_writeMessage;
    bool m_isHover = false;
    bool m_isPageSummary = false;
    QString m_targetDescription;
    std::optional<QString> m_readOnlyNote;
    QString m_insertionTitle;
    QString m_translation;
    std::optional<DictionaryEntry> m_dictionaryEntry;
    bool m_dictionaryLoading = false;
    bool m_showMultiEngine = false;
    QStringList m_translationNotes;
    QList<EngineComparisonItem> m_engineComparisons;
    std::optional<QString> m_customActionTitle;
    std::optional<QString> m_customActionIcon;
    std::optional<QString> m_customActionPrompt;
    std::optional<QString> m_explanation;
    bool m_explaining = false;
    QList<ExplanationMessage> m_conversation;
    QList<ExplanationAttachment> m_pendingAttachments;
    QString m_conversationDraft;
    bool m_conversationSending = false;
    std::optional<QString> m_conversationError;
    std::optional<QString> m_error;
    State m_state = State::idle;
    QUuid m_generation;
};
