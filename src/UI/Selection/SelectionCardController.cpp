/*
 * Turns a selected text and a chosen action into a result card: it builds a card model, makes it
 * the active one, shows it in the reading bar or the panel, and starts a coroutine that asks an
 * engine for the answer. Streamed pieces and final answers reach the card only after a check that
 * it is still the active card in the same generation, since a newer card, a retry or closing can
 * overtake a request. Dictionary lookup and engine comparison run beside the main request in task
 * slots of their own. A finished translation or polish can then be written back through the
 * selection's write session, and no new card or retry is accepted while that write runs.
 */
#include "UI/Selection/SelectionCardController.h"

#include "App/Account/AccountSessionStore.h"
#include "App/AppSettings.h"
#include "App/History/TranslationHistoryStore.h"
#include "App/QuickActionStatus.h"
#include "Capture/Selection/SelectionWritingSession.h"
#include "Platform/Services.h"
#include "Platform/SpeechSynthesizer.h"
#include "Translate/CaptureError.h"
#include "Translate/Dictionary/DictionaryLookup.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/ErrorDescription.h"
#include "UI/Office/OfficeReadingController.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Network/NetworkSession.h"
#include "Util/Text/Graphemes.h"

#include <QNetworkAccessManager>

#include <algorithm>
#include <exception>

namespace {

TargetLanguage english()
{
    return TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")};
}

// The catalogue entry of the first code the catalogue knows, else English.
TargetLanguage firstKnown(std::initializer_list<QString> codes)
{
    // Order is priority: callers pass the card's own code first and the settings' code second, so
    // the settings count only when the catalogue has no entry for the card's code.
    for (const QString& code : codes) {
        if (auto language = TargetLanguage::find(code))
            return *language;
    }
    return english();
}

} // namespace

// ---- The application's engines ----

QCoro::Task<TranslateRouter::Result> RouterCardEngine::translate(QString text, std::optional<TargetLanguage> source,
                                                                 TargetLanguage target, ProviderID preferred,
                                                                 bool fallbackToApple, ProviderConfig config,
                                                                 RequestContext context)
{
    // The router takes a list, so the single text travels as a one-element list and the caller
    // reads its translation back from index 0.
    const QStringList texts{text};
    QCoro::Task<TranslateRouter::Result> translating
        = TranslateRouter::translate(texts, source, target, preferred, fallbackToApple, config, context);
    co_return co_await translating;
}

QCoro::Task<QString> RouterCardEngine::summarize(QString text, TargetLanguage into, ProviderConfig config,
                                                 DeltaHandler onDelta, RequestContext context)
{
    // The engine is made for the request and lives in this frame until its answer is in.
    const OpenAICompatibleProvider engine(NetworkSession::shared());
    QCoro::Task<QString> answer = engine.summarize(text, into, config, onDelta, context);
    co_return co_await answer;
}

QCoro::Task<QString> RouterCardEngine::aiAction(QString action, QString text, std::optional<QString> question,
                                                ProviderConfig config, DeltaHandler onDelta, RequestContext context)
{
    // The local engine has to outlive the awaited call, so it is declared before the task and
    // stays in this coroutine's frame while the frame is suspended.
    const OpenAICompatibleProvider engine(NetworkSession::shared());
    QCoro::Task<QString> answer = engine.aiAction(action, text, question, config, onDelta, context);
    co_return co_await answer;
}

bool RouterCardEngine::isConfigured(ProviderID id, const ProviderConfig& config)
{
    // An id for which the router has no engine counts as not configured, so callers need no null
    // check.
    const std::shared_ptr<const TranslateProvider> engine = TranslateRouter::provider(id);
    return engine && engine->isConfigured(config);
}

QCoro::Task<QString> RouterCardEngine::translateSingle(ProviderID id, QString text,
                                                       std::optional<TargetLanguage> source, TargetLanguage target,
                                                       ProviderConfig config, RequestContext context)
{
    // Unlike translate, this takes one engine id and no fallback flag; a comparison row has to
    // show the answer of the engine it names.
    QCoro::Task<QString> translating = TranslateRouter::translateSingle(id, text, source, target, config, context);
    co_return co_await translating;
}

QCoro::Task<DictionaryEntry> RouterCardEngine::lookUpWord(QString word, TargetLanguage target, ProviderConfig config,
                                                          RequestContext context)
{
    QCoro::Task<DictionaryEntry> looking
        = DictionaryLookup::lookup(word, target, config, NetworkSession::shared(), context);
    co_return co_await looking;
}

// ---- Task slots ----

void SelectionCardController::TaskSlot::cancel()
{
    // Cancelling only signals the token. The coroutine is not destroyed; it has to notice the
    // token itself, and its late result is dropped by the checks in applies.
    token.cancel();
}

// The new token must be the one the new task was given, or a later cancel would not reach that
// task. A QCoro::Task starts running as soon as its coroutine is called, so the new task may
// already have reached its first suspension, or even finished, by the time this body runs.
void SelectionCardController::TaskSlot::start(CancelToken newToken, QCoro::Task<> newTask)
{
    // The old token is signalled before it is overwritten; afterwards the slot would have no way
    // left to stop the old task.
    token.cancel();
    token = std::move(newToken);
    // The old task, if it still runs, ends on its own once it sees its token.
    task.emplace(std::move(newTask));
}

// ---- Texts ----

QString SelectionCardController::translatingDetail()
{
    return L("Translating…");
}

QString SelectionCardController::reopenTitle()
{
    return L("Open results overlay");
}

QString SelectionCardController::completedDetail()
{
    return L("Operation completed · Click to expand to view results");
}

QString SelectionCardController::longSelectionMessage()
{
    return L("This selection is long, please reduce it to less than 12,000 words before performing AI operations.");
}

QString SelectionCardController::explainInstruction()
{
    return L("Explain the meaning and key terms of this passage");
}

QString SelectionCardController::polishInstruction()
{
    // Sent to the engine as its instruction rather than shown on the card, so a change of wording
    // here changes the results.
    return L("Polishing, maintaining the original language, facts and intentions, only outputting the polished text "
             "without adding explanations");
}

QString SelectionCardController::replacedMessage()
{
    return L("Replaced selection · Press Ctrl+Z in the original app to undo");
}

QString SelectionCardController::insertedMessage()
{
    return L("After inserting into the selection, press Ctrl+Z in the original application to undo");
}

QString SelectionCardController::sentButUnverifiedMessage()
{
    // runWrite appends the error's own description straight after this text, so the user sees both
    // in one message.
    return L("The write was sent, but verification was not completed. Please check in the original input box and press "
             "Ctrl+Z to cancel.");
}

QString SelectionCardController::pageSummaryTitle()
{
    return L("Page summary");
}

// ---- The controller ----

SelectionCardController& SelectionCardController::shared()
{
    // Created on first use and never deleted, so its destructor does not run at exit, when other
    // shared objects it refers to may already be gone.
    static SelectionCardController* instance = new SelectionCardController;
    return *instance;
}

SelectionCardController::SelectionCardController(QObject* parent)
    : QObject(parent)
    , m_engine(std::make_shared<RouterCardEngine>())
    , m_readingBar(&OfficeReadingController::shared())
    , m_status(&QuickActionStatus::shared())
{
    // The word passed to this hook is ignored, because startDictionaryLookup takes and trims the
    // card's source itself.
    m_sideLookups.lookUpWord = [this](std::shared_ptr<SelectionCardModel> card, QString, TargetLanguage target,
                                      ProviderConfig config, QUuid generation) {
        startDictionaryLookup(card, target, config, generation);
    };
    m_sideLookups.compareEngines = [this](std::shared_ptr<SelectionCardModel> card) { runMultiEngineCompare(card); };
}

SelectionCardController::~SelectionCardController()
{
    // The coroutines may outlast this object, so they are told to stop here and also hold it
    // through a QPointer that turns null. The write task is left out on purpose: a write is not
    // cancelled once begun.
    for (TaskSlot* slot : {&translationTask, &explainTask, &conversationTask, &dictionaryTask, &compareTask,
                           &doubleCopyTask})
        slot->cancel();
}

QuickActionStatus& SelectionCardController::status() const
{
    return m_status ? *m_status : QuickActionStatus::shared();
}

void SelectionCardController::setActiveModel(std::shared_ptr<SelectionCardModel> model)
{
    m_activeModel = std::move(model);
    // Emitted on every call, including the one that clears the model to null when an embedded card
    // is closed.
    Q_EMIT activeModelChanged();
}

// Both parts are needed. A new selection brings a different card, while a retry keeps the same
// card and changes only its generation. If a run began with generation A and a retry has set B,
// the pointers still match but A no longer equals B, so the old run's result is refused. A null
// card, as from an expired weak pointer, gives false.
bool SelectionCardController::isCurrent(const std::shared_ptr<SelectionCardModel>& card, const QUuid& generation) const
{
    return card && m_activeModel == card && card->generation() == generation;
}

// The full test to make after an await and before touching the card. It adds the token to
// isCurrent because hiding a card in the panel cancels its runs but leaves the card active with
// the same generation.
bool SelectionCardController::applies(const std::shared_ptr<SelectionCardModel>& card, const QUuid& generation,
                                      const CancelToken& cancel) const
{
    return !cancel.isCancelled() && isCurrent(card, generation);
}

void SelectionCardController::cancelRuns()
{
    // Stops what belongs to the current card. doubleCopyTask and a running write are left alone.
    for (TaskSlot* slot : {&translationTask, &explainTask, &conversationTask, &dictionaryTask, &compareTask})
        slot->cancel();
    status().cancel(m_statusToken);
}

QUuid SelectionCardController::beginStatus(const QString& title)
{
    const QUuid token = status().begin(title, translatingDetail());
    // Remembered so that cancelRuns can withdraw this very status entry later, while the run gets
    // the same token for reporting its end.
    m_statusToken = token;
    return token;
}

// Every refusal comes before cancelRuns, so a request that is turned down leaves the present card
// and its runs untouched.
void SelectionCardController::perform(const SelectionSnapshot& snapshot, SelectionAction action, bool isHover)
{
    if (action == SelectionAction::copy)
        return;
    // runWrite reports its outcome only to the card that is still active, so replacing the card
    // during a write would lose that report.
    if (m_activeModel && m_activeModel->writing())
        return;
    // Both actions exist to put text back into the source, so they are pointless for a selection
    // that cannot be written.
    if ((action == SelectionAction::polish || action == SelectionAction::replace) && !snapshot.canWrite)
        return;
    // Hovering can trigger this without a deliberate request, so in managed cloud mode a
    // signed-out user gets no card at all. A request that does not come from hovering passes this
    // check.
    if (isHover && AppSettings::shared().engineMode() == EngineMode::managedCloud
        && !AccountSessionStore::shared().isSignedIn())
        return;

    cancelRuns();

    auto card = std::make_shared<SelectionCardModel>(snapshot.text, action, snapshot.canWrite);
    card->setTargetLanguageCode(AppSettings::shared().targetLanguageCode());
    card->setTargetDescription(snapshot.targetDescription);
    card->setReadOnlyNote(snapshot.readOnlyNote);
    card->setInsertionTitle(snapshot.writeSession ? snapshot.writeSession->insertionTitle()
                                                  : SelectionCardModel::defaultInsertionTitle());
    card->setIsHover(isHover);

    // The card must be active and in the loading state before execute is called, because execute
    // begins at once and its checks compare against the active model.
    setActiveModel(card);
    m_writeSession = snapshot.writeSession;
    const QUuid token = beginStatus(action.resultLabel());
    card->setState(SelectionCardModel::State::loading);

    if (m_panel)
        m_panel->orderOut();
    // The reading bar is offered the card first and the panel is used only if it declines. This
    // has to be settled before execute starts, which reads m_embedded to decide on the side
    // lookups and on the answer language.
    m_embedded = m_readingBar && m_readingBar->presentResult(card, snapshot);
    if (!m_embedded) {
        if (m_panel) {
            m_panel->show(card, isHover);
            m_panel->orderFront();
        } else {
            Log::debug(QStringLiteral("result card: no panel to show the card in"));
        }
    }

    CancelToken cancel;
    // The coroutine and the slot get the same token, and the generation is passed by value so that
    // the run keeps the one it started with even after a retry changes the card's.
    translationTask.start(cancel, execute(QPointer(this), card, token, card->generation(), cancel));
}

void SelectionCardController::performCustom(const SelectionSnapshot& snapshot, const CustomSelectionAction& customAction)
{
    if (m_activeModel && m_activeModel->writing())
        return;
    cancelRuns();

    // The operation given here is only a placeholder: the stored prompt decides what runs, and
    // retry looks at that prompt before it considers the operation. The card is created as not
    // writable, which is why no write session is kept below.
    auto card = std::make_shared<SelectionCardModel>(snapshot.text, SelectionAction::explain, false);
    card->setCustomActionTitle(customAction.displayTitle());
    card->setCustomActionIcon(customAction.icon);
    card->setCustomActionPrompt(customAction.prompt);
    card->setTargetLanguageCode(AppSettings::shared().targetLanguageCode());
    card->setTargetDescription(snapshot.targetDescription);
    card->setState(SelectionCardModel::State::loading);

    setActiveModel(card);
    m_writeSession.reset();
    // A custom action is not offered to the reading bar, so it counts as a panel card whatever the
    // previous card was.
    m_embedded = false;
    const QUuid token = beginStatus(customAction.displayTitle());

    if (m_panel) {
        m_panel->show(card, false);
        m_panel->orderFront();
    } else {
        Log::debug(QStringLiteral("result card: no panel to show the card in"));
    }

    CancelToken cancel;
    translationTask.start(cancel,
                          executeCustom(QPointer(this), card, customAction.prompt, token, card->generation(), cancel));
}

// Runs the same card again from an empty state. A card that is being written or has been written
// is refused, since its text must stay the one that went into the source.
void SelectionCardController::retry(const std::shared_ptr<SelectionCardModel>& card)
{
    if (!card || card != m_activeModel || card->writing() || card->didWrite())
        return;
    cancelRuns();
    // The streaming handler checks the generation and not the token, so this is what keeps a late
    // piece of the old answer from being appended to the new one.
    card->setGeneration(QUuid::createUuid());
    // Has to be emptied because streaming appends to whatever text is there. The other results are
    // cleared along with it so that nothing from the last run stands beside the new answer.
    card->setTranslation(QString());
    card->setError(std::nullopt);
    card->setExplanation(std::nullopt);
    card->setExplaining(false);
    card->setDictionaryEntry(std::nullopt);
    card->setDictionaryLoading(false);
    card->setEngineComparisons({});
    card->setTranslationNotes({});
    card->setConversation({});
    card->setPendingAttachments({});
    card->setConversationError(std::nullopt);
    // The question being answered, if any, was cancelled with the runs and reports nothing back.
    card->setConversationSending(false);
    card->setState(SelectionCardModel::State::loading);
    // The language picked on the card becomes the application's setting, so later cards start with
    // it too.
    AppSettings::shared().setTargetLanguageCode(card->targetLanguageCode());

    QString title;
    if (card->customActionTitle())
        title = *card->customActionTitle();
    else if (card->isPageSummary())
        title = pageSummaryTitle();
    else
        title = card->operation().resultLabel();
    const QUuid token = beginStatus(title);

    CancelToken cancel;
    // The presence of a prompt marks a custom card. It returns early, as the engine comparison
    // applies only to translations.
    if (const std::optional<QString> prompt = card->customActionPrompt()) {
        translationTask.start(cancel, executeCustom(QPointer(this), card, *prompt, token, card->generation(), cancel));
        return;
    }
    translationTask.start(cancel, execute(QPointer(this), card, token, card->generation(), cancel));
    // The rows were cleared above, so a comparison that is open on the card has to be filled
    // again, even if the user opened it by hand and the setting is off.
    if (card->showMultiEngine() && m_sideLookups.compareEngines)
        m_sideLookups.compareEngines(card);
}

// The two ways of showing a card end differently. A panel card stays active with its generation
// unchanged, so showAgain and the status entry's reopen action can bring it back. An embedded card
// is given up for good and the bar returns to its normal view.
void SelectionCardController::hide()
{
    cancelRuns();
    if (m_activeModel) {
        m_activeModel->setIsPinned(false);
        m_activeModel->setExplaining(false);
        m_activeModel->setDictionaryLoading(false);
        m_activeModel->setConversationSending(false);
    }
    if (m_panel)
        m_panel->orderOut();
    if (!m_embedded)
        return;
    m_embedded = false;
    // Callbacks that still hold this card's old generation fail the check in isCurrent, just as
    // they do once the active model is null.
    if (m_activeModel)
        m_activeModel->setGeneration(QUuid::createUuid());
    setActiveModel(nullptr);
    m_writeSession.reset();
    if (m_readingBar) {
        m_readingBar->clearResultObserver();
        m_readingBar->setResult(nullptr);
        m_readingBar->showBar();
    }
}

void SelectionCardController::showAgain()
{
    if (m_embedded) {
        if (m_readingBar)
            m_readingBar->showBar();
    } else if (m_panel) {
        m_panel->orderFront();
    }
}

void SelectionCardController::dismissIfUnpinned()
{
    // An embedded card is part of the reading bar, so this kind of dismissal does not apply to it;
    // it closes through hide.
    if (m_embedded)
        return;
    if (m_activeModel && m_activeModel->isPinned())
        return;
    hide();
}

QRectF SelectionCardController::clamped(const QRectF& rect, const QRectF& bounds)
{
    // The size is cut to the bounds first and the position moved afterwards, so the largest
    // allowed position can't fall below the smallest. With bounds 0, 0, 1000 x 800 and a rect at
    // 900, -50 of 300 x 200, the size stays, x becomes min(700, 900) = 700 and y becomes min(600,
    // 0) = 0.
    const double width = std::min(bounds.width(), rect.width());
    const double height = std::min(bounds.height(), rect.height());
    const double x = std::min(bounds.x() + bounds.width() - width, std::max(rect.x(), bounds.x()));
    const double y = std::min(bounds.y() + bounds.height() - height, std::max(rect.y(), bounds.y()));
    return {x, y, width, height};
}

QString SelectionCardController::comparisonRowName()
{
    return L("LLM");
}

void SelectionCardController::speak(const QString& text, std::optional<QString> languageCode)
{
    auto* service = Platform::Services::get<Platform::SpeechService>();
    if (!service) {
        Log::warn(QStringLiteral("result card: no speech service to read aloud with"));
        return;
    }
    // Made on the first reading and then kept, so that the stop below reaches speech begun by an
    // earlier call.
    if (!m_synthesizer)
        m_synthesizer = service->createSynthesizer();
    // Without a given language the text is taken to be in the application's target language, as a
    // translation would be.
    const QString language = languageCode.value_or(AppSettings::shared().targetLanguageCode());
    const std::optional<Platform::SpeechVoice> voice = service->voiceForLanguage(language);
    m_synthesizer->stop();
    m_synthesizer->speak(text, voice);
}

// ---- Engine comparison ----

void SelectionCardController::toggleMultiEngineCompare(const std::shared_ptr<SelectionCardModel>& card)
{
    if (!card || card != m_activeModel)
        return;
    card->setShowMultiEngine(!card->showMultiEngine());
    if (!card->showMultiEngine())
        return;
    // Rows from an earlier opening are reused, so closing and reopening the comparison sends no
    // new request.
    if (card->engineComparisons().isEmpty())
        runMultiEngineCompare(card);
    // Opening pins the card, so that dismissIfUnpinned does not close it while the user compares.
    // Closing the comparison leaves the pin as it is.
    card->setIsPinned(true);
}

void SelectionCardController::runMultiEngineCompare(const std::shared_ptr<SelectionCardModel>& card)
{
    if (!card || card != m_activeModel)
        return;
    // Only translate and replace produce a translation that another engine's answer can be
    // compared with.
    if (card->operation() != SelectionAction::translate && card->operation() != SelectionAction::replace)
        return;
    // Cancelled here and not left to start, because the new rows begin running as soon as they are
    // created below, before start is reached.
    compareTask.cancel();

    AppSettings& settings = AppSettings::shared();
    const ProviderConfig config = settings.providerConfig();
    const TargetLanguage target = firstKnown({card->targetLanguageCode(), settings.targetLanguageCode()});
    const std::optional<TargetLanguage> source = settings.sourceLanguage();

    EngineComparisonItem row{ProviderID::openAI, comparisonRowName(), EngineComparisonItem::State::loading()};
    // A finished card already holds the chat engine's answer: asking again would only cost.
    if (card->state() == SelectionCardModel::State::done && !card->translation().isEmpty())
        row.state = EngineComparisonItem::State::done(card->translation());
    else if (!m_engine->isConfigured(row.id, config))
        row.state = EngineComparisonItem::State::unconfigured();
    const QList<EngineComparisonItem> rows{row};
    // Stored before any row is started, since compareRow looks up its row in the card's list and
    // an answer without a row is dropped.
    card->setEngineComparisons(rows);

    CancelToken cancel;
    std::vector<QCoro::Task<>> children;
    for (const EngineComparisonItem& item : rows) {
        if (item.state.kind() != EngineComparisonItem::State::Kind::loading)
            continue;
        // Calling compareRow already starts the request, so several rows would run side by side.
        // They share one token, and cancelling compareTask stops them together.
        children.push_back(compareRow(QPointer(this), card, m_engine, item.id, card->source(), source, target, config,
                                   card->generation(), cancel));
    }
    // With the answer reused or the engine not configured there is nothing to wait for, and the
    // row set above is already final.
    if (children.empty())
        return;
    compareTask.start(cancel, compareRows(std::move(children)));
}

QCoro::Task<> SelectionCardController::compareRows(std::vector<QCoro::Task<>> rows)
{
    // Each row applies its own result when its engine answers, so awaiting them in row order
    // still shows them in the order they finish.
    for (QCoro::Task<>& row : rows)
        co_await row;
}

// Holds the controller and the card weakly, so a slow engine keeps neither alive, while the shared
// pointer keeps the engine alive until it has answered. A failure becomes the state of this row
// and does not touch the card's main result.
QCoro::Task<> SelectionCardController::compareRow(QPointer<SelectionCardController> self,
                                                  std::weak_ptr<SelectionCardModel> weakCard,
                                                  std::shared_ptr<SelectionCardEngine> engine, ProviderID id,
                                                  QString text, std::optional<TargetLanguage> source,
                                                  TargetLanguage target, ProviderConfig config, QUuid generation,
                                                  CancelToken cancel)
{
    EngineComparisonItem::State state = EngineComparisonItem::State::loading();
    try {
        QCoro::Task<QString> translating
            = engine->translateSingle(id, text, source, target, config, RequestContext{cancel, {}});
        const QString translated = co_await translating;
        state = EngineComparisonItem::State::done(translated);
    } catch (const CancellationError&) {
        co_return;
    } catch (...) {
        state = EngineComparisonItem::State::failed(localizedDescription(std::current_exception()));
    }
    const std::shared_ptr<SelectionCardModel> card = weakCard.lock();
    if (!self || !self->applies(card, generation, cancel))
        co_return;
    // Read again after the await, because other rows may have changed meanwhile; writing back an
    // older copy would undo their results. Only the row with this engine's id is altered.
    QList<EngineComparisonItem> rows = card->engineComparisons();
    for (EngineComparisonItem& row : rows) {
        if (row.id == id) {
            row.state = state;
            card->setEngineComparisons(rows);
            co_return;
        }
    }
}

void SelectionCardController::adoptComparison(const QString& text, const std::shared_ptr<SelectionCardModel>& card)
{
    // After a write the card must go on showing the text that was written, so another engine's
    // answer can no longer take its place.
    if (!card || card != m_activeModel || card->writing() || card->didWrite())
        return;
    card->setTranslation(text);
    card->setState(SelectionCardModel::State::done);
    card->setIsPinned(true);
}

// ---- Dictionary ----

void SelectionCardController::startDictionaryLookup(const std::shared_ptr<SelectionCardModel>& card,
                                                    const TargetLanguage& target, const ProviderConfig& config,
                                                    const QUuid& generation)
{
    if (!card)
        return;
    // lookUp starts running during the call below, so the older lookup has to be stopped before it
    // and the loading flag set before it. Otherwise a lookup that ends at once would clear the
    // flag first and this method would then leave it on.
    dictionaryTask.cancel();
    card->setDictionaryLoading(true);
    const QString word = card->source().trimmed();
    CancelToken cancel;
    dictionaryTask.start(cancel, lookUp(QPointer(this), card, m_engine, word, target, config, generation, cancel));
}

QCoro::Task<> SelectionCardController::lookUp(QPointer<SelectionCardController> self,
                                              std::weak_ptr<SelectionCardModel> weakCard,
                                              std::shared_ptr<SelectionCardEngine> engine, QString word,
                                              TargetLanguage target, ProviderConfig config, QUuid generation,
                                              CancelToken cancel)
{
    bool failed = false;
    DictionaryEntry entry;
    try {
        QCoro::Task<DictionaryEntry> looking = engine->lookUpWord(word, target, config, RequestContext{cancel, {}});
        entry = co_await looking;
    } catch (...) {
        failed = true;
    }
    const std::shared_ptr<SelectionCardModel> card = weakCard.lock();
    if (failed) {
        // No message: the section just goes away and the translation stands on its own.
        if (self && self->isCurrent(card, generation))
            card->setDictionaryLoading(false);
        co_return;
    }
    if (!self || !self->applies(card, generation, cancel))
        co_return;
    card->setDictionaryEntry(entry);
    card->setDictionaryLoading(false);
}

// Builds the handler that shows an answer while it arrives. It may be called long after this
// method returns, so it captures only weak references and the generation.
SelectionCardEngine::DeltaHandler SelectionCardController::streamInto(const std::shared_ptr<SelectionCardModel>& card,
                                                                       QUuid generation)
{
    QPointer<SelectionCardController> self(this);
    std::weak_ptr<SelectionCardModel> weakCard = card;
    return [self, weakCard, generation](const QString& delta) {
        const std::shared_ptr<SelectionCardModel> card = weakCard.lock();
        if (self && self->isCurrent(card, generation))
            card->setTranslation(card->translation() + delta);
    };
}

void SelectionCardController::complete(const std::shared_ptr<SelectionCardModel>& card, const QUuid& token,
                                       const QUuid& generation, const QString& result)
{
    QPointer<SelectionCardController> self(this);
    std::weak_ptr<SelectionCardModel> weakCard = card;
    // The status entry can outlive the card. The action therefore does nothing once the card has
    // been replaced or retried, and it does not keep the card in memory.
    auto reopen = [self, weakCard, generation] {
        const std::shared_ptr<SelectionCardModel> card = weakCard.lock();
        if (self && self->isCurrent(card, generation))
            self->showAgain();
    };
    status().complete(token, completedDetail(), result, reopenTitle(), reopen);
}

// Makes no check of its own. Callers must have confirmed with applies that the card is still
// current, or an old error would overwrite a newer run.
void SelectionCardController::fail(const std::shared_ptr<SelectionCardModel>& card, const QUuid& token,
                                   const QString& message)
{
    card->setError(message);
    card->setState(SelectionCardModel::State::failed);
    status().fail(token, message, QString());
}

QCoro::Task<> SelectionCardController::execute(QPointer<SelectionCardController> self,
                                               std::shared_ptr<SelectionCardModel> card, QUuid token, QUuid generation,
                                               CancelToken cancel)
{
    // From here to the first co_await the code runs inside the caller's call, so self is valid
    // without a check. After any await it may be null and the card may be outdated, so both are
    // tested again.
    const RequestContext context{cancel, {}};
    AppSettings& settings = AppSettings::shared();
    const ProviderConfig config = settings.providerConfig();
    const TargetLanguage target = firstKnown({card->targetLanguageCode(), settings.targetLanguageCode()});
    const SelectionAction operation = card->operation();
    try {
        if (operation == SelectionAction::copy)
            co_return;
        if (operation == SelectionAction::translate || operation == SelectionAction::replace) {
            // The side lookups belong to a plain translation in the panel; replace and embedded
            // cards go without them.
            if (operation == SelectionAction::translate && !self->m_embedded) {
                const SideLookups& side = self->m_sideLookups;
                if (settings.autoDictionaryMode() && DictionaryLookup::isLookupCandidate(card->source())
                    && side.lookUpWord) {
                    self->dictionaryTask.cancel();
                    // Set here as well as in startDictionaryLookup, so the section shows as
                    // loading whatever function fills the hook.
                    card->setDictionaryLoading(true);
                    side.lookUpWord(card, card->source().trimmed(), target, config, generation);
                }
                if (settings.multiEngineCompareEnabled() && side.compareEngines) {
                    card->setShowMultiEngine(true);
                    // The card is still loading at this point, so the comparison finds no finished
                    // answer to reuse and sends a request of its own if the engine is configured.
                    side.compareEngines(card);
                }
            }
            // A copy of the pointer keeps the engine alive through the await even if the
            // controller goes away. The AI branch and executeCustom do the same.
            std::shared_ptr<SelectionCardEngine> engine = self->m_engine;
            // Every awaited task is named first: g++ 12 destroys an awaited expression's
            // temporaries twice.
            QCoro::Task<TranslateRouter::Result> translating
                = engine->translate(card->source(), settings.sourceLanguage(), target, settings.providerID(),
                                    settings.fallbackToApple(), config, context);
            const TranslateRouter::Result result = co_await translating;
            // value(0) yields an empty string if the engine returned no texts, where direct
            // indexing would be invalid.
            const QString text = result.texts.value(0);
            if (!self || !self->applies(card, generation, cancel))
                co_return;
            if (operation == SelectionAction::translate)
                card->setTranslationNotes(result.notes);
            card->setTranslation(text);
            card->setState(SelectionCardModel::State::done);
            // Only translate and replace get this far, so AI answers are not recorded. The code
            // stored is that of the language really used, which may be the fallback and not the
            // card's own code.
            TranslationHistoryStore::shared().record(card->source(), text, target.code, historyOrigin);
            self->complete(card, token, generation, text);
            co_return;
        }

        // The AI actions.
        if (Graphemes::exceeds(card->source(), aiCharacterLimit))
            throw CaptureError::providerUnavailable(longSelectionMessage());
        const bool embedded = self->m_embedded;
        std::shared_ptr<SelectionCardEngine> engine = self->m_engine;
        const SelectionCardEngine::DeltaHandler onDelta = self->streamInto(card, generation);
        QString answer;
        if (operation == SelectionAction::summarize) {
            // An embedded summary follows the card's target language. In the panel the summary
            // language setting comes first, then the target language, then English: with an
            // unknown summary code and a known target code, the target is used.
            const TargetLanguage into = embedded ? target
                                                 : firstKnown({settings.summaryLanguageCode(),
                                                               settings.targetLanguageCode()});
            QCoro::Task<QString> summarizing = engine->summarize(card->source(), into, config, onDelta, context);
            answer = co_await summarizing;
        } else {
            // Anything that is not polish is treated as explain.
            QString instruction = operation == SelectionAction::polish ? polishInstruction() : explainInstruction();
            // An embedded explanation names its answer language so that it matches the language
            // chosen for the card; in the panel the instruction goes out unchanged.
            if (operation == SelectionAction::explain && embedded)
                instruction += Lf(", answered using %1$@", target.displayName());
            QCoro::Task<QString> acting
                = engine->aiAction(instruction, card->source(), std::nullopt, config, onDelta, context);
            answer = co_await acting;
        }
        if (!self || !self->applies(card, generation, cancel))
            co_return;
        // Replaces the streamed pieces with the complete answer, which also covers an engine that
        // sent no pieces.
        card->setTranslation(answer);
        card->setState(SelectionCardModel::State::done);
        self->complete(card, token, generation, answer);
    } catch (const CancellationError&) {
        // Cancelled by a newer card, a retry or closing: whoever cancelled has seen to the status.
    } catch (...) {
        const QString message = localizedDescription(std::current_exception());
        if (self && self->applies(card, generation, cancel))
            self->fail(card, token, message);
    }
}

// The counterpart of execute for custom cards: the user's prompt serves as the instruction, and
// there are no side lookups, notes or history entry. The length limit, streaming and checks after
// the await are the same.
QCoro::Task<> SelectionCardController::executeCustom(QPointer<SelectionCardController> self,
                                                     std::shared_ptr<SelectionCardModel> card, QString prompt,
                                                     QUuid token, QUuid generation, CancelToken cancel)
{
    const RequestContext context{cancel, {}};
    const ProviderConfig config = AppSettings::shared().providerConfig();
    try {
        if (Graphemes::exceeds(card->source(), aiCharacterLimit))
            throw CaptureError::providerUnavailable(longSelectionMessage());
        std::shared_ptr<SelectionCardEngine> engine = self->m_engine;
        const SelectionCardEngine::DeltaHandler onDelta = self->streamInto(card, generation);
        QCoro::Task<QString> acting = engine->aiAction(prompt, card->source(), std::nullopt, config, onDelta, context);
        const QString answer = co_await acting;
        if (!self || !self->applies(card, generation, cancel))
            co_return;
        card->setTranslation(answer);
        card->setState(SelectionCardModel::State::done);
        self->complete(card, token, generation, answer);
    } catch (const CancellationError&) {
    } catch (...) {
        const QString message = localizedDescription(std::current_exception());
        if (self && self->applies(card, generation, cancel))
            self->fail(card, token, message);
    }
}

void SelectionCardController::write(const QString& text, WriteBackMode mode)
{
    const std::shared_ptr<SelectionCardModel> card = m_activeModel;
    // All conditions must hold: a session to write through, a finished result, and no write
    // running or done. A card thus accepts one write at most, unless that write failed before
    // anything was sent.
    if (!m_writeSession || !card || !card->canWrite() || card->state() != SelectionCardModel::State::done
        || card->writing() || card->didWrite())
        return;
    // The bar's windows and the panel are put away before writing; runWrite brings the right one
    // back when the outcome is known.
    if (m_readingBar) {
        m_readingBar->setWriting(true);
        m_readingBar->invalidate();
        m_readingBar->orderOutPanels();
    }
    // Set before runWrite is called, because that coroutine starts at once and clears the flag at
    // its end.
    card->setWriting(true);
    card->setError(std::nullopt);
    if (m_panel)
        m_panel->orderOut();
    // Nothing replaces this task: a write is never cancelled, and a second one is refused above.
    m_writeTask.emplace(runWrite(QPointer(this), card, m_writeSession, text, mode));
}

QCoro::Task<> SelectionCardController::runWrite(QPointer<SelectionCardController> self,
                                                std::shared_ptr<SelectionCardModel> card,
                                                std::shared_ptr<SelectionWritingSession> session, QString text,
                                                WriteBackMode mode)
{
    std::exception_ptr failure;
    try {
        // The context is an empty one, tied to no task slot, so cancelRuns can't interrupt a write
        // halfway.
        QCoro::Task<> writing = session->write(text, mode, RequestContext{});
        co_await writing;
    } catch (...) {
        failure = std::current_exception();
    }
    // The card may have been closed during the write. Its outcome is then not shown, but the
    // clean-up below still takes place.
    if (self && self->m_activeModel == card) {
        if (!failure) {
            card->setDidWrite(true);
            card->setIsPinned(true);
            card->setWriteMessage(mode == WriteBackMode::replaceSelection ? replacedMessage() : insertedMessage());
        } else if (session->hasAttemptedWrite()) {
            card->setDidWrite(true);
            card->setError(sentButUnverifiedMessage() + localizedDescription(failure));
        } else {
            card->setError(localizedDescription(failure));
        }
        self->showAgain();
    }
    // Done outside the check above so that the flag is cleared even for a card that is no longer
    // active. This coroutine holds the card by shared pointer, so it still exists here.
    card->setWriting(false);
    if (self && self->m_readingBar) {
        OfficeReadingController* bar = self->m_readingBar;
        bar->setWriting(false);
        bar->invalidate();
        bar->showBar();
    }
}
#include "moc_SelectionCardController.cpp"
