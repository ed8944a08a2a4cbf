/*
 * Runs a conversation with a language model about a subject text, with optional pictures. send()
 * turns an action or the draft into a question, appends it with an empty reply, and starts
 * runTurn(), which streams the answer into that reply by its id. Chosen files, the clipboard and
 * screenshots feed one list of waiting pictures, which the next turn takes along. Each turn has
 * its own cancel token; once it is cancelled, the turn no longer touches the model, so whoever
 * cancels also sets the state that follows. A failed turn takes its messages back and shows the
 * reason.
 */
#include "UI/Workbench/AIAssistantModel.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/RunSeams.h"
#include "Platform/Pasteboard.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Translate/Engines/LLMCapabilityState.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/ErrorDescription.h"
#include "UI/Screen/ConversationScreenshotController.h"
#include "Util/Localization.h"
#include "Util/Network/NetworkSession.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QNetworkAccessManager>

#include <algorithm>

// ---- Actions ----

const QList<AIAssistantModel::Action>& AIAssistantModel::allActions()
{
    // action() searches this list, so a new action has to be added here as well as to the switches
    // below.
    static const QList<Action> actions{Action::explain, Action::summarize, Action::polish,     Action::rewrite,
                                       Action::expand,  Action::reply,     Action::terminology};
    return actions;
}

QString AIAssistantModel::rawValue(Action action)
{
    // No default label, so that the compiler can warn about an action without a case; the return
    // after the switch is for values outside the enumeration.
    switch (action) {
    case Action::explain:
        return QStringLiteral("explain");
    case Action::summarize:
        return QStringLiteral("summarize");
    case Action::polish:
        return QStringLiteral("polish");
    case Action::rewrite:
        return QStringLiteral("rewrite");
    case Action::expand:
        return QStringLiteral("expand");
    case Action::reply:
        return QStringLiteral("reply");
    case Action::terminology:
        return QStringLiteral("terminology");
    }
    return QString();
}

std::optional<AIAssistantModel::Action> AIAssistantModel::action(const QString& raw)
{
    // Searches through rawValue(), so the two directions cannot drift apart. The match is exact:
    // "reply" gives Action::reply, while "Reply" gives nothing.
    for (Action candidate : allActions()) {
        if (rawValue(candidate) == raw)
            return candidate;
    }
    return std::nullopt;
}

QString AIAssistantModel::title(Action action)
{
    switch (action) {
    case Action::explain:
        return L("Explain");
    case Action::summarize:
        return L("Summarize");
    case Action::polish:
        return L("Polish");
    case Action::rewrite:
        return L("Rewrite");
    case Action::expand:
        return L("Expand");
    case Action::reply:
        return L("Reply");
    case Action::terminology:
        return L("Terminology");
    }
    return QString();
}

QString AIAssistantModel::prompt(Action action)
{
    // The translated prompt becomes the text of the user's message in send(), so it is both what
    // the conversation shows and what the engine is asked.
    switch (action) {
    case Action::explain:
        return L("Please explain the meaning, tone and key context of this passage.");
    case Action::summarize:
        return L("Please summarize this paragraph and distill the main conclusions and action items.");
    case Action::polish:
        return L("Please polish this paragraph to maintain facts and original intent, and describe key changes.");
    case Action::rewrite:
        return L("Please rewrite this paragraph to make it clearer and more natural.");
    case Action::expand:
        return L("Please expand this paragraph to include necessary details but do not make up the facts.");
    case Action::reply:
        return L("Please formulate an appropriate response based on this paragraph.");
    case Action::terminology:
        return L("Please extract and explain the key terms in this paragraph, and provide a unified translation if "
                 "necessary.");
    }
    return QString();
}

// ---- Texts ----

QString AIAssistantModel::visionRefusedMessage()
{
    return L("The current model fails the visual comprehension test. Please change the model in settings, or retest "
             "capabilities.");
}

QString AIAssistantModel::tooManyImagesMessage()
{
    return L("Add up to 4 images at a time.");
}

QString AIAssistantModel::noClipboardImagesMessage()
{
    return L("There are no images in the clipboard to paste. Copy the image or take a screenshot and try again.");
}

QString AIAssistantModel::imagesOnlyPrompt()
{
    return L("Please analyze these pictures and answer them in context.");
}

QString AIAssistantModel::missingContextMessage()
{
    return L("Start by entering context, or add an image.");
}

QString AIAssistantModel::chooserTitle()
{
    return L("Add pictures to conversations");
}

QString AIAssistantModel::chooserPrompt()
{
    return L("Add");
}

// ---- Life ----

AIAssistantModel& AIAssistantModel::shared()
{
    // Created by the first call and never deleted, so its destructor does not run among the other
    // statics at exit.
    static AIAssistantModel* const model = new AIAssistantModel;
    return *model;
}

AIAssistantModel::AIAssistantModel(QObject* parent)
    : QObject(parent)
    , m_imageSources(ImageSources::application())
{
}

AIAssistantModel::~AIAssistantModel()
{
    // The turn holds the model weakly; it ends on its own once it sees its token.
    m_turnToken.cancel();
}

AIAssistantModel::ImageSources AIAssistantModel::ImageSources::application()
{
    ImageSources sources;
    sources.presentChooser = [](QFileDialog* chooser) {
        chooser->show();
        chooser->raise();
        chooser->activateWindow();
    };
    sources.captureScreenshot = [](ScreenshotCompletion completion) {
        // Unpacks the controller's outcome into a picture and an error, the two arguments
        // captureScreenshot() tells success, failure and cancelling apart by.
        ConversationScreenshotController::shared().start([completion](ConversationScreenshotController::Outcome outcome) {
            completion(std::move(outcome.attachment), outcome.error);
        });
    };
    return sources;
}

// ---- State ----

void AIAssistantModel::setSubject(const QString& subject)
{
    // An equal value sends no signal, which also ends the loop when an editor writes back the text
    // it has just been given. The other setters do the same, except setPendingAttachments().
    if (m_subject == subject)
        return;
    m_subject = subject;
    Q_EMIT subjectChanged();
}

void AIAssistantModel::setDraft(const QString& draft)
{
    if (m_draft == draft)
        return;
    m_draft = draft;
    Q_EMIT draftChanged();
}

void AIAssistantModel::setMessages(QList<ExplanationMessage> messages)
{
    if (m_messages == messages)
        return;
    m_messages = std::move(messages);
    Q_EMIT messagesChanged();
}

void AIAssistantModel::setPendingAttachments(QList<ExplanationAttachment> attachments)
{
    // There is no comparison here: the signal goes out on every call, even when an empty list
    // replaces an empty one.
    m_pendingAttachments = std::move(attachments);
    Q_EMIT pendingAttachmentsChanged();
}

void AIAssistantModel::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    Q_EMIT sendingChanged();
}

void AIAssistantModel::setError(const std::optional<QString>& error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void AIAssistantModel::setContextExpanded(bool expanded)
{
    if (m_contextExpanded == expanded)
        return;
    m_contextExpanded = expanded;
    Q_EMIT contextExpandedChanged();
}

bool AIAssistantModel::canSend() const
{
    // This is the rule for sending without an action. An action brings its own instruction, so
    // send() accepts it with an empty draft and no pictures, provided there is a subject.
    return !m_sending && (!m_draft.trimmed().isEmpty() || !m_pendingAttachments.isEmpty());
}

bool AIAssistantModel::setMessageText(const QString& id, const QString& text, bool appendFragment)
{
    // The result says whether the message still exists, not whether its text changed: an empty
    // fragment returns true without a signal. runTurn() relies on false to notice that its reply
    // has left the list.
    for (ExplanationMessage& message : m_messages) {
        if (message.id != id)
            continue;
        const QString updated = appendFragment ? message.text + text : text;
        if (updated != message.text) {
            message.text = updated;
            Q_EMIT messageTextChanged(id);
            Q_EMIT messagesChanged();
        }
        return true;
    }
    return false;
}

// ---- Conversation ----

void AIAssistantModel::cancelTurn()
{
    // Only the token changes. The cancelled turn returns without resetting m_sending, so a caller
    // that starts no new turn has to call setSending(false) itself.
    m_turnToken.cancel();
}

void AIAssistantModel::loadSubject(const QString& text)
{
    // Replaces the subject alone: the messages, the draft, the waiting pictures and a running turn
    // stay as they are.
    setSubject(text);
    setError(std::nullopt);
    setContextExpanded(true);
}

void AIAssistantModel::loadConversationContext(const QString& subject, const QString& assistantSummary)
{
    // Cancelled before the messages are replaced, so that a late fragment or answer of the old
    // turn is dropped and not added to the new conversation.
    cancelTurn();
    setSending(false);
    setSubject(subject);
    setDraft(QString());
    setError(std::nullopt);
    setPendingAttachments({});
    setContextExpanded(false);
    // A summary of nothing but white space counts as none and leaves the conversation empty.
    const QString summary = assistantSummary.trimmed();
    if (summary.isEmpty())
        setMessages({});
    else
        setMessages({ExplanationMessage::make(ExplanationMessage::Role::assistant, summary)});
}

void AIAssistantModel::clearConversation()
{
    cancelTurn();
    setSending(false);
    setMessages({});
    setPendingAttachments({});
    setDraft(QString());
    setError(std::nullopt);
    setContextExpanded(true);
}

void AIAssistantModel::send(std::optional<Action> action, AppSettings& settings)
{
    if (m_sending)
        return;
    // An action wins over the draft, and the draft over the fixed prompt for pictures alone. With
    // none of the three the instruction stays empty and nothing is sent.
    const QString draft = m_draft.trimmed();
    QString instruction;
    if (action)
        instruction = prompt(*action);
    else if (!draft.isEmpty())
        instruction = draft;
    else if (!m_pendingAttachments.isEmpty())
        instruction = imagesOnlyPrompt();
    if (instruction.isEmpty())
        return;
    // The prompts of the actions speak of a passage, so they need a subject or a picture to refer
    // to. A typed question may go without either. The check comes before the conversation is
    // changed, so a refusal leaves the draft and the messages in place.
    if (action && m_subject.trimmed().isEmpty() && m_pendingAttachments.isEmpty()) {
        setError(missingContextMessage());
        return;
    }

    cancelTurn();
    // Copied before the new question is added: the engine gets the question separately as the
    // instruction, and would otherwise see it twice, along with the empty reply.
    const QList<ExplanationMessage> history = m_messages;
    const QList<ExplanationAttachment> attachments = m_pendingAttachments;
    const ExplanationMessage asked = ExplanationMessage::make(ExplanationMessage::Role::user, instruction, attachments);
    // The empty reply is the place the answer streams into; its id, not its position, ties it to
    // the turn.
    const ExplanationMessage reply = ExplanationMessage::make(ExplanationMessage::Role::assistant, QString());
    setMessages(history + QList<ExplanationMessage>{asked, reply});

    setContextExpanded(false);
    setDraft(QString());
    setPendingAttachments({});
    setError(std::nullopt);
    setSending(true);

    const QString context = m_subject.trimmed();
    const ProviderConfig config = settings.providerConfig();
    // A fresh token for each turn, as the previous one has just been cancelled. The copy in
    // m_turnToken and the one handed to runTurn() stand for the same turn, which is how
    // cancelTurn() reaches the coroutine. Both it and the sending flag are set before the call,
    // because a QCoro task runs at once up to its first suspension.
    CancelToken cancel;
    m_turnToken = cancel;
    // The previous task, if any still runs, ends on its own once it sees its cancelled token.
    m_requestTask.emplace(runTurn(QPointer<AIAssistantModel>(this), context, history, instruction, attachments, config,
                                  reply.id, asked.id, action.has_value(), draft, cancel));
}

// The parameters are values because the coroutine outlives the call: references to the locals of
// send() would dangle after the first suspension. The model is held weakly and has to be checked
// again after each wait.
QCoro::Task<> AIAssistantModel::runTurn(QPointer<AIAssistantModel> self, QString subject,
                                        QList<ExplanationMessage> history, QString instruction,
                                        QList<ExplanationAttachment> attachments, ProviderConfig config,
                                        QString replyID, QString questionID, bool withAction, QString draft,
                                        CancelToken cancel)
{
    if (!self)
        co_return;
    const OpenAICompatibleProvider engine(NetworkSession::shared());
    // Fragments are appended in the order they arrive: "Hel" and then "lo" make "Hello". Those
    // that come after a cancel are dropped, since the conversation may be another one by then.
    const OpenAICompatibleProvider::DeltaHandler onDelta = [self, cancel, replyID](const QString& piece) {
        if (cancel.isCancelled() || !self)
            return;
        self->setMessageText(replyID, piece, true);
    };
    try {
        QCoro::Task<QString> answering = engine.continueAIAssistant(subject, history, instruction, attachments, config,
                                                                    onDelta, RequestContext{cancel, {}});
        const QString answer = co_await answering;
        // Checked again because the user may have cleared the conversation or started over during
        // the wait. Even the sending flag is left alone here: it may already belong to a newer
        // turn.
        if (cancel.isCancelled() || !self)
            co_return;
        // The complete answer replaces the streamed text, so a lost or repeated fragment does not
        // last. If the reply was taken out of the list meanwhile, it is added at the end under its
        // old id.
        if (!self->setMessageText(replyID, answer, false)) {
            ExplanationMessage restored{replyID, ExplanationMessage::Role::assistant, answer, {}};
            self->setMessages(self->m_messages + QList<ExplanationMessage>{restored});
        }
        self->setSending(false);
    } catch (const CancellationError&) {
    } catch (...) {
        // The reason is read first, while the exception is still the current one.
        const QString reason = localizedDescription(std::current_exception());
        if (cancel.isCancelled() || !self)
            co_return;
        // Goes back to the conversation before the turn: [q1, a1, q2, r2] loses r2 by its id, then
        // q2 as the last message, and [q1, a1] remains.
        QList<ExplanationMessage> messages = self->m_messages;
        messages.removeIf([&](const ExplanationMessage& message) { return message.id == replyID; });
        // Only this turn's question goes; an earlier turn that happens to be last stays.
        if (!messages.isEmpty() && messages.last().id == questionID)
            messages.removeLast();
        self->setMessages(messages);
        // An action's prompt was not typed, so it does not go into the draft. A typed question
        // comes back trimmed, ready to be sent again.
        if (!withAction)
            self->setDraft(draft);
        self->setPendingAttachments(attachments);
        self->setError(reason);
        // Comes last, so that whoever reacts to sendingChanged finds the messages, the pictures
        // and the error already restored.
        self->setSending(false);
    }
}

// ---- Pictures ----

bool AIAssistantModel::imageInputAllowed()
{
    // Only a report that says "unsupported" refuses pictures; with no report, or any other state,
    // they are let through. A refusal also sets the error, so callers just return.
    const std::optional<LLMCapabilityReport> report = AppSettings::shared().currentLLMCapabilityReport();
    if (report && report->vision == LLMCapabilityState::unsupported) {
        setError(visionRefusedMessage());
        return false;
    }
    return true;
}

void AIAssistantModel::append(const ExplanationAttachment& attachment)
{
    // Throws when the list is full, so every call belongs in a try block. With a maximum of 4,
    // three waiting pictures leave room for one more and four do not.
    if (m_pendingAttachments.size() > maximumPendingAttachments - 1)
        throw CaptureError::providerUnavailable(tooManyImagesMessage());
    setPendingAttachments(m_pendingAttachments + QList<ExplanationAttachment>{attachment});
    setError(std::nullopt);
}

void AIAssistantModel::chooseImages()
{
    // The capability is asked first, so its message appears even while a turn is being sent; the
    // sending check itself is silent. Pasting and screenshots use the same order.
    if (!imageInputAllowed() || m_sending)
        return;
    // Not attached to a window, and not modal: the workbench stays usable while it is open.
    auto* chooser = new QFileDialog(nullptr, chooserTitle());
    // The dialog has no parent to delete it, so it deletes itself when it closes.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setFileMode(QFileDialog::ExistingFiles);
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    chooser->setLabelText(QFileDialog::Accept, chooserPrompt());
    QStringList patterns;
    const QMimeDatabase database;
    for (const QByteArray& type : QImageReader::supportedMimeTypes())
        patterns += database.mimeTypeForName(QString::fromLatin1(type)).globPatterns();
    // Offered even if no installed image plugin reports them. The final filter has the form
    // "Images (*.png *.heic *.heif)", which is how QFileDialog expects its patterns.
    for (const QString& heif : {QStringLiteral("*.heic"), QStringLiteral("*.heif")}) {
        if (!patterns.contains(heif))
            patterns.append(heif);
    }
    patterns.removeDuplicates();
    chooser->setNameFilter(L("Images") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    // With the model as the receiver, a choice made after the model is gone reaches nothing.
    connect(chooser, &QFileDialog::filesSelected, this, &AIAssistantModel::addChosenFiles);
    if (m_imageSources.presentChooser)
        m_imageSources.presentChooser(chooser);
}

void AIAssistantModel::addChosenFiles(const QStringList& paths)
{
    // Must not go below zero, because mid() takes a negative length as "up to the end". With a
    // maximum of 4 and three pictures waiting, the room is 1 and only the first chosen file is
    // taken.
    const int room = std::max(0, maximumPendingAttachments - int(m_pendingAttachments.size()));
    for (const QString& path : paths.mid(0, room)) {
        const QString name = QFileInfo(path).fileName();
        // One try block per file: a file that cannot be read sets the error, and the loop goes on
        // with the next.
        try {
            append(ExplanationAttachment::imageAt(path));
        } catch (...) {
            setError(Lf("Unable to read '%1$@': %2$@", name, localizedDescription(std::current_exception())));
        }
    }
}

std::unique_ptr<QMimeData> AIAssistantModel::imageContents(Platform::Pasteboard& pasteboard)
{
    auto contents = std::make_unique<QMimeData>();
    const QStringList offered = pasteboard.types();
    QStringList wanted{QString::fromLatin1(Platform::Pasteboard::fileURLType)};
    wanted += ExplanationAttachment::supportedPasteboardImageTypes();
    // Only what could be a picture is fetched: a large text on the clipboard is never read.
    for (const QString& type : wanted) {
        if (!offered.contains(type))
            continue;
        // A type can be offered and still deliver nothing; it is then left out of the result.
        if (const std::optional<QByteArray> data = pasteboard.data(type))
            contents->setData(type, *data);
    }
    return contents;
}

void AIAssistantModel::pasteImages()
{
    if (Platform::Pasteboard* pasteboard = Platform::Services::get<Platform::Pasteboard>())
        pasteImages(*pasteboard);
    else if (imageInputAllowed() && !m_sending)
        setError(noClipboardImagesMessage());
}

void AIAssistantModel::pasteImages(Platform::Pasteboard& pasteboard)
{
    if (!imageInputAllowed() || m_sending)
        return;
    const int pending = int(m_pendingAttachments.size());
    // Tested before the clipboard is read, so a full list is reported as such and not as a
    // clipboard without pictures.
    if (pending > maximumPendingAttachments - 1) {
        setError(tooManyImagesMessage());
        return;
    }
    try {
        const std::unique_ptr<QMimeData> contents = imageContents(pasteboard);
        const QList<ExplanationAttachment> found
            = ExplanationAttachment::images(contents.get(), maximumPendingAttachments - pending);
        if (found.isEmpty()) {
            setError(noClipboardImagesMessage());
            return;
        }
        // append() counts again for each picture; anything it or the reading throws ends up in the
        // one message below, and pictures already added stay.
        for (const ExplanationAttachment& attachment : found)
            append(attachment);
    } catch (...) {
        setError(Lf("Failed to paste image: %1$@", localizedDescription(std::current_exception())));
    }
}

void AIAssistantModel::captureScreenshot()
{
    if (!imageInputAllowed() || m_sending)
        return;
    // The presenter is the application's workbench; it outlives any one model.
    const std::shared_ptr<WorkbenchPresenter> workbench = AppState::shared().seams().workbench;
    // Out of the way before the capture starts, so that the workbench does not cover what the user
    // wants to take. From here on every way out has to bring it back.
    if (workbench)
        workbench->orderOut();
    if (!m_imageSources.captureScreenshot) {
        if (workbench)
            workbench->bringBackKeyAndActive();
        return;
    }
    // The capture can end long after this method has returned, when the model may be gone. The
    // presenter is captured as a shared pointer and so stays alive until then.
    QPointer<AIAssistantModel> self(this);
    // The window returns only through this completion, so a capture source has to call it after a
    // cancel or a failure too.
    m_imageSources.captureScreenshot(
        [self, workbench](std::optional<ExplanationAttachment> attachment, std::exception_ptr error) {
            // Whatever happened, and even without the model, the window comes back.
            if (workbench)
                workbench->bringBackKeyAndActive();
            if (!self)
                return;
            if (error) {
                try {
                    std::rethrow_exception(error);
                } catch (const CancellationError&) {
                    // The user gave up: nothing to say.
                } catch (...) {
                    self->setError(localizedDescription(std::current_exception()));
                }
                return;
            }
            // Neither an error nor a picture: there is nothing to add or to report.
            if (!attachment)
                return;
            // The number of waiting pictures is not checked before the capture, so a full list
            // comes to light here, as the exception from append().
            try {
                self->append(*attachment);
            } catch (...) {
                self->setError(localizedDescription(std::current_exception()));
            }
        });
}
#include "moc_AIAssistantModel.cpp"
