/*
 * Holds the state of one result card and announces each change to whatever displays it. A card
 * starts from its source text, operation and write permission, and takes its initial target
 * language from the shared application settings. Every setter stores first and then emits, so a
 * directly connected slot already reads the new value. No setter compares old with new, so
 * assigning an equal value still notifies, and a slot that writes the same property back would
 * recurse. The setters don't touch each other's fields, so callers must keep related ones
 * consistent; the conversation checks at the end combine several of them.
 */
#include "UI/Selection/SelectionCardModel.h"

#include "App/AppSettings.h"
#include "Util/Localization.h"

// The settings are read once, here, so a later change of the preferred language reaches this card
// only through setTargetLanguageCode. The fresh UUID gives the card a valid generation before its
// first run.
SelectionCardModel::SelectionCardModel(QString source, SelectionAction operation, bool canWrite, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_operation(operation)
    , m_canWrite(canWrite)
    , m_targetLanguageCode(AppSettings::shared().targetLanguageCode())
    , m_targetDescription(defaultTargetDescription())
    , m_insertionTitle(defaultInsertionTitle())
    , m_generation(QUuid::createUuid())
{
}

QString SelectionCardModel::defaultTargetDescription()
{
    return L("original constituency");
}

QString SelectionCardModel::defaultInsertionTitle()
{
    return L("After inserting into the selection");
}

void SelectionCardModel::setIsPinned(bool value)
{
    m_isPinned = value;
    Q_EMIT isPinnedChanged();
}

void SelectionCardModel::setTargetLanguageCode(const QString& value)
{
    m_targetLanguageCode = value;
    Q_EMIT targetLanguageCodeChanged();
}

void SelectionCardModel::setWriting(bool value)
{
    m_writing = value;
    Q_EMIT writingChanged();
}

void SelectionCardModel::setEditingTranslation(bool value)
{
    m_editingTranslation = value;
    Q_EMIT editingTranslationChanged();
}

void SelectionCardModel::setDidWrite(bool value)
{
    m_didWrite = value;
    Q_EMIT didWriteChanged();
}

void SelectionCardModel::setWriteMessage(const std::optional<QString>& value)
{
    m_writeMessage = value;
    Q_EMIT writeMessageChanged();
}

void SelectionCardModel::setIsHover(bool value)
{
    m_isHover = value;
    Q_EMIT isHoverChanged();
}

void SelectionCardModel::setIsPageSummary(bool value)
{
    m_isPageSummary = value;
    Q_EMIT isPageSummaryChanged();
}

void SelectionCardModel::setTargetDescription(const QString& value)
{
    m_targetDescription = value;
    Q_EMIT targetDescriptionChanged();
}

void SelectionCardModel::setReadOnlyNote(const std::optional<QString>& value)
{
    m_readOnlyNote = value;
    Q_EMIT readOnlyNoteChanged();
}

void SelectionCardModel::setInsertionTitle(const QString& value)
{
    m_insertionTitle = value;
    Q_EMIT insertionTitleChanged();
}

void SelectionCardModel::setTranslation(const QString& value)
{
    m_translation = value;
    Q_EMIT translationChanged();
}

void SelectionCardModel::setDictionaryEntry(const std::optional<DictionaryEntry>& value)
{
    m_dictionaryEntry = value;
    Q_EMIT dictionaryEntryChanged();
}

void SelectionCardModel::setDictionaryLoading(bool value)
{
    m_dictionaryLoading = value;
    Q_EMIT dictionaryLoadingChanged();
}

void SelectionCardModel::setShowMultiEngine(bool value)
{
    m_showMultiEngine = value;
    Q_EMIT showMultiEngineChanged();
}

void SelectionCardModel::setTranslationNotes(const QStringList& value)
{
    m_translationNotes = value;
    Q_EMIT translationNotesChanged();
}

// Replaces the whole list under a single signal, so a change to one row passed through here makes
// listeners see all rows as changed.
void SelectionCardModel::setEngineComparisons(const QList<EngineComparisonItem>& value)
{
    m_engineComparisons = value;
    Q_EMIT engineComparisonsChanged();
}

void SelectionCardModel::setCustomActionTitle(const std::optional<QString>& value)
{
    m_customActionTitle = value;
    Q_EMIT customActionTitleChanged();
}

void SelectionCardModel::setCustomActionIcon(const std::optional<QString>& value)
{
    m_customActionIcon = value;
    Q_EMIT customActionIconChanged();
}

void SelectionCardModel::setCustomActionPrompt(const std::optional<QString>& value)
{
    m_customActionPrompt = value;
    Q_EMIT customActionPromptChanged();
}

void SelectionCardModel::setExplanation(const std::optional<QString>& value)
{
    m_explanation = value;
    Q_EMIT explanationChanged();
}

void SelectionCardModel::setExplaining(bool value)
{
    m_explaining = value;
    Q_EMIT explainingChanged();
}

void SelectionCardModel::setConversation(const QList<ExplanationMessage>& value)
{
    m_conversation = value;
    Q_EMIT conversationChanged();
}

void SelectionCardModel::setPendingAttachments(const QList<ExplanationAttachment>& value)
{
    m_pendingAttachments = value;
    Q_EMIT pendingAttachmentsChanged();
}

void SelectionCardModel::setConversationDraft(const QString& value)
{
    m_conversationDraft = value;
    Q_EMIT conversationDraftChanged();
}

void SelectionCardModel::setConversationSending(bool value)
{
    m_conversationSending = value;
    Q_EMIT conversationSendingChanged();
}

void SelectionCardModel::setConversationError(const std::optional<QString>& value)
{
    m_conversationError = value;
    Q_EMIT conversationErrorChanged();
}

// Leaves the state alone: an error set here doesn't end a run by itself, so setState must be
// called as well.
void SelectionCardModel::setError(const std::optional<QString>& value)
{
    m_error = value;
    Q_EMIT errorChanged();
}

void SelectionCardModel::setState(State value)
{
    m_state = value;
    Q_EMIT stateChanged();
}

// Runs that remember the previous UUID stop matching the card from here on. Nothing is cancelled
// by this call.
void SelectionCardModel::setGeneration(QUuid value)
{
    m_generation = value;
    Q_EMIT generationChanged();
}

QString SelectionCardModel::explanationFailedPrefix()
{
    return L("Explanation failed:");
}

// For explain and summarize the card's main result is itself the answer being discussed. Other
// operations, such as translate, need the separate explanation, and give an empty string while
// there is none.
QString SelectionCardModel::conversationBaseAnswer() const
{
    if (m_operation == SelectionAction::explain || m_operation == SelectionAction::summarize)
        return m_translation;
    return m_explanation.value_or(QString());
}

// No signal belongs to this value: it can change with the state, the explaining flag, the
// translation or the explanation, so a view must re-evaluate it on each of those.
bool SelectionCardModel::conversationReady() const
{
    // An explanation being streamed may already hold text, so the flag is checked before the
    // content.
    if (m_state != State::done || m_explaining)
        return false;
    // Trimming makes a whitespace-only answer count as empty and keeps leading blanks from hiding
    // the failure prefix.
    const QString base = conversationBaseAnswer().trimmed();
    // A failure is recognised by its text alone: "Explanation failed: timeout" gives false, while
    // "The word means..." gives true. Code that stores a failure must therefore start it with
    // explanationFailedPrefix().
    return !base.isEmpty() && !base.startsWith(explanationFailedPrefix());
}
#include "moc_SelectionCardModel.cpp"
