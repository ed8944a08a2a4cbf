// The card's explanation, the follow-up conversation about its answer, and the images that go
// with a question.
#include "UI/Selection/SelectionCardController.h"

#include "App/AppSettings.h"
#include "Translate/CaptureError.h"
#include "Translate/Engines/LLMCapabilityState.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/ErrorDescription.h"
#include "UI/Screen/ConversationScreenshotController.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Network/NetworkSession.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <exception>

// ---- The application's engines ----

QCoro::Task<QString> RouterCardEngine::explain(QString source, QString translation, ProviderConfig config,
                                               DeltaHandler onDelta, RequestContext context)
{
    const OpenAICompatibleProvider engine(NetworkSession::shared());
    QCoro::Task<QString> answer = engine.explain(source, translation, config, onDelta, context);
    co_return co_await answer;
}

QCoro::Task<QString> RouterCardEngine::continueExplanation(QString source, std::optional<QString> translation,
                                                           QString initialAnswer, QList<ExplanationMessage> history,
                                                           QString question, QList<ExplanationAttachment> attachments,
                                                           ProviderConfig config, DeltaHandler onDelta,
                                                           RequestContext context)
{
    const OpenAICompatibleProvider engine(NetworkSession::shared());
    QCoro::Task<QString> answer = engine.continueExplanation(source, translation, initialAnswer, history, question,
                                                             attachments, config, onDelta, context);
    co_return co_await answer;
}

// ---- Texts ----

QString SelectionCardController::imagesOnlyQuestion()
{
    return L("Please continue to explain with pictures.");
}

QString SelectionCardController::visionRefusedMessage()
{
    return L("The current model fails the visual comprehension test. Please change the model in settings, or retest "
             "capabilities.");
}

QString SelectionCardController::tooManyImagesMessage()
{
    return L("Add up to 4 images at a time.");
}

QString SelectionCardController::noClipboardImagesMessage()
{
    return L("There are no images in the clipboard to paste. Copy the image or take a screenshot and try again.");
}

QString SelectionCardController::chooserTitle()
{
    return L("Add pictures to explanation");
}

QString SelectionCardController::chooserPrompt()
{
    return L("Add");
}

bool SelectionCardController::visionUnsupported()
{
    return visionUnsupported(AppSettings::shared());
}

bool SelectionCardController::visionUnsupported(const AppSettings& settings)
{
    const std::optional<LLMCapabilityReport> report = settings.currentLLMCapabilityReport();
    return report && report->vision == LLMCapabilityState::unsupported;
}

// ---- The explanation ----

void SelectionCardController::cancelConversation(const std::shared_ptr<SelectionCardModel>& card)
{
    conversationTask.cancel();
    // A cancelled request writes nothing back, so it would leave the card answering forever and
    // refuse every later question and image.
    if (card)
        card->setConversationSending(false);
}

void SelectionCardController::explain(const std::shared_ptr<SelectionCardModel>& card)
{
    if (!card || card != m_activeModel)
        return;
    explainTask.cancel();
    cancelConversation(card);
    card->setExplanation(std::nullopt);
    card->setExplaining(true);
    card->setConversation({});
    card->setConversationError(std::nullopt);

    const ProviderConfig config = AppSettings::shared().providerConfig();
    CancelToken cancel;
    explainTask.start(cancel, runExplanation(QPointer(this), card, m_engine, card->source(), card->translation(),
                                             config, cancel));
}

QCoro::Task<> SelectionCardController::runExplanation(QPointer<SelectionCardController> self,
                                                      std::weak_ptr<SelectionCardModel> weakCard,
                                                      std::shared_ptr<SelectionCardEngine> engine, QString source,
                                                      QString translation, ProviderConfig config, CancelToken cancel)
{
    // Only the card matters here, not its run's generation: an explanation belongs to the card.
    auto stillActive = [self, weakCard]() -> std::shared_ptr<SelectionCardModel> {
        std::shared_ptr<SelectionCardModel> card = weakCard.lock();
        return self && card && self->m_activeModel == card ? card : nullptr;
    };
    const SelectionCardEngine::DeltaHandler onDelta = [stillActive, cancel](const QString& piece) {
        if (cancel.isCancelled())
            return;
        if (const std::shared_ptr<SelectionCardModel> card = stillActive())
            card->setExplanation(card->explanation().value_or(QString()) + piece);
    };
    try {
        QCoro::Task<QString> explaining = engine->explain(source, translation, config, onDelta, RequestContext{cancel, {}});
        const QString answer = co_await explaining;
        const std::shared_ptr<SelectionCardModel> card = stillActive();
        if (cancel.isCancelled() || !card)
            co_return;
        card->setExplanation(answer);
        self->expandForConversationIfNeeded();
        card->setExplaining(false);
    } catch (const CancellationError&) {
    } catch (...) {
        const QString reason = localizedDescription(std::current_exception());
        const std::shared_ptr<SelectionCardModel> card = stillActive();
        if (cancel.isCancelled() || !card)
            co_return;
        card->setExplanation(Lf("Explanation failed: %1$@", reason));
        card->setExplaining(false);
    }
}

// ---- The conversation ----

void SelectionCardController::sendConversationMessage(const std::shared_ptr<SelectionCardModel>& card)
{
    if (!card || card != m_activeModel || !card->conversationReady() || card->conversationSending())
        return;
    const QString draft = card->conversationDraft().trimmed();
    const QList<ExplanationAttachment> attachments = card->pendingAttachments();
    if (draft.isEmpty() && attachments.isEmpty())
        return;

    conversationTask.cancel();
    const QList<ExplanationMessage> history = card->conversation();
    const QString question = draft.isEmpty() ? imagesOnlyQuestion() : draft;
    const ExplanationMessage asked = ExplanationMessage::make(ExplanationMessage::Role::user, question, attachments);
    const ExplanationMessage reply = ExplanationMessage::make(ExplanationMessage::Role::assistant, QString());
    card->setConversation(history + QList<ExplanationMessage>{asked, reply});

    card->setConversationDraft(QString());
    card->setPendingAttachments({});
    card->setConversationError(std::nullopt);
    card->setConversationSending(true);
    card->setIsPinned(true);
    expandForConversationIfNeeded();

    const ProviderConfig config = AppSettings::shared().providerConfig();
    const SelectionAction operation = card->operation();
    // The translation is context only where the card's result is one; an explain or summary
    // card's answer already travels as the base answer.
    std::optional<QString> translation;
    if (operation == SelectionAction::translate || operation == SelectionAction::polish
        || operation == SelectionAction::replace)
        translation = card->translation();
    CancelToken cancel;
    conversationTask.start(cancel, runConversation(QPointer(this), card, m_engine, card->source(), translation,
                                                   card->conversationBaseAnswer(), history, question, attachments,
                                                   draft, reply.id, asked.id, config, cancel));
}

QCoro::Task<> SelectionCardController::runConversation(
    QPointer<SelectionCardController> self, std::weak_ptr<SelectionCardModel> weakCard,
    std::shared_ptr<SelectionCardEngine> engine, QString source, std::optional<QString> translation,
    QString baseAnswer, QList<ExplanationMessage> history, QString question, QList<ExplanationAttachment> attachments,
    QString draft, QString replyID, QString questionID, ProviderConfig config, CancelToken cancel)
{
    auto stillActive = [self, weakCard]() -> std::shared_ptr<SelectionCardModel> {
        std::shared_ptr<SelectionCardModel> card = weakCard.lock();
        return self && card && self->m_activeModel == card ? card : nullptr;
    };
    const SelectionCardEngine::DeltaHandler onDelta = [stillActive, cancel, replyID](const QString& piece) {
        if (cancel.isCancelled())
            return;
        const std::shared_ptr<SelectionCardModel> card = stillActive();
        if (!card)
            return;
        QList<ExplanationMessage> messages = card->conversation();
        for (ExplanationMessage& message : messages) {
            if (message.id == replyID) {
                message.text += piece;
                card->setConversation(messages);
                return;
            }
        }
    };
    try {
        QCoro::Task<QString> answering
            = engine->continueExplanation(source, translation, baseAnswer, history, question, attachments, config,
                                          onDelta, RequestContext{cancel, {}});
        const QString answer = co_await answering;
        const std::shared_ptr<SelectionCardModel> card = stillActive();
        if (cancel.isCancelled() || !card)
            co_return;
        QList<ExplanationMessage> messages = card->conversation();
        auto found = std::find_if(messages.begin(), messages.end(),
                                  [&](const ExplanationMessage& message) { return message.id == replyID; });
        if (found != messages.end()) {
            found->text = answer;
        } else {
            ExplanationMessage restored{replyID, ExplanationMessage::Role::assistant, answer, {}};
            messages.append(restored);
        }
        card->setConversation(messages);
        card->setConversationSending(false);
    } catch (const CancellationError&) {
    } catch (...) {
        const QString reason = localizedDescription(std::current_exception());
        const std::shared_ptr<SelectionCardModel> card = stillActive();
        if (cancel.isCancelled() || !card)
            co_return;
        QList<ExplanationMessage> messages = card->conversation();
        messages.removeIf([&](const ExplanationMessage& message) { return message.id == replyID; });
        // Only this request's question goes; an earlier turn that happens to be last stays.
        if (!messages.isEmpty() && messages.last().id == questionID)
            messages.removeLast();
        card->setConversation(messages);
        card->setConversationDraft(draft);
        card->setPendingAttachments(attachments);
        card->setConversationError(reason);
        card->setConversationSending(false);
    }
}

void SelectionCardController::expandForConversationIfNeeded()
{
    if (m_embedded || !m_panel)
        return;
    const std::optional<QRectF> visible = m_panel->visibleScreenFrame();
    if (!visible)
        return;
    const QRectF current = m_panel->frame();
    const double target = std::min(visible->height(), conversationHeight);
    if (current.height() >= target)
        return;
    // y grows upwards: the top edge stays where it is and the panel grows downwards.
    const double top = current.y() + current.height();
    const QRectF grown(current.x(), top - target, std::max(current.width(), conversationMinimumWidth), target);
    m_panel->setFrame(clamped(grown, *visible));
}

// ---- Images ----

bool SelectionCardController::acceptsImageOperation(const std::shared_ptr<SelectionCardModel>& card, bool addsImages)
{
    if (!card || card != m_activeModel || card->conversationSending())
        return false;
    if (addsImages && visionUnsupported()) {
        card->setConversationError(visionRefusedMessage());
        return false;
    }
    return true;
}

void SelectionCardController::append(const ExplanationAttachment& attachment,
                                     const std::shared_ptr<SelectionCardModel>& card)
{
    if (card->pendingAttachments().size() >= maximumPendingAttachments) {
        card->setConversationError(tooManyImagesMessage());
        return;
    }
    card->setPendingAttachments(card->pendingAttachments() + QList<ExplanationAttachment>{attachment});
    card->setConversationError(std::nullopt);
    card->setIsPinned(true);
    expandForConversationIfNeeded();
}

SelectionCardController::ConversationImageSources
SelectionCardController::applicationImageSources(SelectionCardController* controller)
{
    ConversationImageSources sources;
    sources.chooseFiles = [](std::function<void(QStringList)> chosen) {
        // Non-modal, so the card and the rest of the desktop keep working while it is open.
        auto* dialog = new QFileDialog(nullptr, chooserTitle());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setLabelText(QFileDialog::Accept, chooserPrompt());
        QStringList patterns;
        const QMimeDatabase database;
        for (const QByteArray& type : QImageReader::supportedMimeTypes())
            patterns += database.mimeTypeForName(QString::fromLatin1(type)).globPatterns();
        for (const QString& heif : {QStringLiteral("*.heic"), QStringLiteral("*.heif")}) {
            if (!patterns.contains(heif))
                patterns.append(heif);
        }
        patterns.removeDuplicates();
        dialog->setNameFilter(L("Images") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
        QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                         [chosen](const QStringList& files) { chosen(files); });
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    };
    sources.captureScreenshot = [](ConversationImageSources::ScreenshotCompletion completion) {
        ConversationScreenshotController::shared().start(
            [completion](ConversationScreenshotController::Outcome outcome) {
                completion(std::move(outcome.attachment), outcome.error);
            });
    };
    QPointer<SelectionCardController> self(controller);
    sources.beginAttachmentCapture = [self] {
        if (self && self->m_readingBar)
            self->m_readingBar->beginAttachmentCapture();
    };
    sources.endAttachmentCapture = [self] {
        if (self && self->m_readingBar)
            self->m_readingBar->endAttachmentCapture();
    };
    return sources;
}

void SelectionCardController::chooseConversationImages(const std::shared_ptr<SelectionCardModel>& card)
{
    if (!acceptsImageOperation(card, true))
        return;
    // The chooser takes the focus; the card must not close when it does.
    card->setIsPinned(true);
    if (!m_imageSources.chooseFiles)
        m_imageSources = applicationImageSources(this);
    QPointer<SelectionCardController> self(this);
    std::weak_ptr<SelectionCardModel> weakCard = card;
    m_imageSources.chooseFiles([self, weakCard](const QStringList& paths) {
        const std::shared_ptr<SelectionCardModel> card = weakCard.lock();
        if (self && card && self->m_activeModel == card)
            self->addConversationImages(paths, card);
    });
}

void SelectionCardController::addConversationImages(const QStringList& paths,
                                                    const std::shared_ptr<SelectionCardModel>& card)
{
    const int pending = int(card->pendingAttachments().size());
    const int room = pending > maximumPendingAttachments ? 0 : maximumPendingAttachments - pending;
    for (const QString& path : paths.mid(0, room)) {
        const QString name = QFileInfo(path).fileName();
        try {
            append(ExplanationAttachment::imageAt(path, name), card);
        } catch (...) {
            card->setConversationError(
                Lf("Unable to read '%1$@': %2$@", name, localizedDescription(std::current_exception())));
        }
    }
}

void SelectionCardController::captureConversationScreenshot(const std::shared_ptr<SelectionCardModel>& card)
{
    if (!acceptsImageOperation(card, true))
        return;
    card->setIsPinned(true);
    if (!m_imageSources.captureScreenshot)
        m_imageSources = applicationImageSources(this);
    if (m_panel)
        m_panel->orderOut();
    const bool wasEmbedded = m_embedded;
    if (wasEmbedded && m_imageSources.beginAttachmentCapture)
        m_imageSources.beginAttachmentCapture();

    QPointer<SelectionCardController> self(this);
    std::weak_ptr<SelectionCardModel> weakCard = card;
    m_imageSources.captureScreenshot([self, weakCard, wasEmbedded](std::optional<ExplanationAttachment> attachment,
                                                                   std::exception_ptr error) {
        if (wasEmbedded && self && self->m_imageSources.endAttachmentCapture)
            self->m_imageSources.endAttachmentCapture();
        const std::shared_ptr<SelectionCardModel> card = weakCard.lock();
        if (!self || !card || self->m_activeModel != card)
            return; // the card is gone or replaced: its panel stays hidden
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const CancellationError&) {
                // The user gave up: nothing to say.
            } catch (...) {
                card->setConversationError(localizedDescription(std::current_exception()));
            }
        } else if (attachment) {
            self->append(*attachment, card);
        }
        if (self->m_embedded) {
            if (self->m_readingBar)
                self->m_readingBar->showBar();
        } else if (self->m_panel) {
            self->m_panel->orderFront();
        }
    });
}

void SelectionCardController::pasteConversationImages(const std::shared_ptr<SelectionCardModel>& card,
                                                      const QMimeData* pasteboard)
{
    if (!acceptsImageOperation(card, true))
        return;
    const int pending = int(card->pendingAttachments().size());
    if (pending >= maximumPendingAttachments) {
        card->setConversationError(tooManyImagesMessage());
        return;
    }
    QList<ExplanationAttachment> found;
    try {
        found = ExplanationAttachment::images(pasteboard, maximumPendingAttachments - pending);
    } catch (...) {
        card->setConversationError(Lf("Failed to paste image: %1$@", localizedDescription(std::current_exception())));
        return;
    }
    if (found.isEmpty()) {
        card->setConversationError(noClipboardImagesMessage());
        return;
    }
    card->setIsPinned(true);
    for (const ExplanationAttachment& attachment : found)
        append(attachment, card);
}

void SelectionCardController::removeConversationAttachment(const QString& id,
                                                           const std::shared_ptr<SelectionCardModel>& card)
{
    if (!acceptsImageOperation(card, false))
        return;
    QList<ExplanationAttachment> pending = card->pendingAttachments();
    pending.removeIf([&](const ExplanationAttachment& attachment) { return attachment.id == id; });
    card->setPendingAttachments(pending);
}
