/*
 * Carries one text through translation, from the call that starts a request to the fields that
 * show its outcome. start() freezes the text, target, tone and engine settings in a Request, run()
 * waits for the router or the composer, and finish() or fail() stores what came back; the setters
 * signal each real change to the view. The request's ID and cancel token decide whether an answer
 * still counts, so a cancelled or replaced request ends without touching the state. The automatic
 * start is a timer on the given clock that leads into the same start(), which first drops a timer
 * still pending.
 */
#include "UI/Workbench/TextWorkspaceModel.h"

#include "App/Account/AccountSessionStore.h"
#include "App/AppSettings.h"
#include "App/History/TranslationHistoryStore.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/ErrorDescription.h"
#include "Translate/TranslateRouter.h"
#include "Util/Localization.h"
#include "Util/Network/NetworkSession.h"
#include "Util/UserDefaults.h"

#include <QNetworkAccessManager>

namespace {

QString trimmed(const QString& text)
{
    // QString::trimmed() removes white space and line breaks at both ends, as the checks mean.
    return text.trimmed();
}

QString preferenceCode(TextWorkspaceModel::Mode mode)
{
    // Writing and reading keep separate preferences, so a target chosen in one mode leaves the
    // other mode's alone.
    const AppSettings& settings = AppSettings::shared();
    return mode == TextWorkspaceModel::Mode::write ? settings.writingLanguageCode() : settings.targetLanguageCode();
}

QCoro::Task<QString> composeWithChatEngine(QString draft, Tone tone, TargetLanguage target, ProviderConfig config,
                                           RequestContext context)
{
    // The engine is made for the request and lives in this frame until its answer is in.
    const OpenAICompatibleProvider engine(NetworkSession::shared());
    QCoro::Task<QString> answer = engine.compose(draft, tone, target, config, context);
    // Waiting here, rather than handing the task on, keeps the engine and the arguments alive for
    // as long as the request runs.
    co_return co_await answer;
}

} // namespace

QString TextWorkspaceModel::Mode::title() const
{
    return index() == write ? L("Writing translation") : L("Reading translation");
}

TextWorkspaceModel& TextWorkspaceModel::shared()
{
    // The model is never deleted, so its destructor does not run at exit, when the settings and
    // clock it uses may already be gone.
    static TextWorkspaceModel* const model = new TextWorkspaceModel;
    return *model;
}

// An empty clock or composer is replaced by the default one, so the other methods call both
// without a check. The stored switch is read without arming a start.
TextWorkspaceModel::TextWorkspaceModel(std::shared_ptr<UiClock> clock, Composer composer, QObject* parent)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : UiClock::system())
    , m_composer(composer ? std::move(composer) : Composer(&composeWithChatEngine))
    , m_autoTranslate(UserDefaults::standard().boolValue(autoTranslateKey).value_or(false))
{
}

// Cancelling the token tells a request still in flight to stop; its QPointer is null by the time
// it resumes, so it cannot write to the dead model.
TextWorkspaceModel::~TextWorkspaceModel()
{
    cancelAutoTranslate();
    m_requestToken.cancel();
}

QString TextWorkspaceModel::example(Mode mode)
{
    return mode == Mode::write ? QStringLiteral("这个项目进展顺利，我们下周见。")
                               : QStringLiteral("A more open world builds a brighter future.");
}

// ---- Fields ----

void TextWorkspaceModel::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
}

// The equality check ends the loop between editor and model: text that comes back unchanged raises
// no signal. Arming the automatic start is left to the listener of sourceChanged.
void TextWorkspaceModel::setSource(const QString& source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
}

void TextWorkspaceModel::setOutput(const QString& output)
{
    if (output == m_output)
        return;
    m_output = output;
    Q_EMIT outputChanged();
}

void TextWorkspaceModel::setTone(Tone tone)
{
    if (tone == m_tone)
        return;
    m_tone = tone;
    Q_EMIT toneChanged();
}

void TextWorkspaceModel::setAutoTranslate(bool on)
{
    if (on != m_autoTranslate) {
        m_autoTranslate = on;
        Q_EMIT autoTranslateChanged();
    }
    // The preference is written and the timer renewed or dropped even when the switch already had
    // this value; only the signal depends on a change.
    UserDefaults::standard().setValue(autoTranslateKey, on);
    if (on)
        scheduleAutoTranslate();
    else
        cancelAutoTranslate();
}

void TextWorkspaceModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void TextWorkspaceModel::setMessage(const QString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void TextWorkspaceModel::setError(const std::optional<QString>& error)
{
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

// ---- Languages ----

TargetLanguage TextWorkspaceModel::targetLanguage(Mode mode)
{
    if (std::optional<TargetLanguage> language = TargetLanguage::find(preferenceCode(mode)))
        return *language;
    // Reached when the mode's own code is not in the catalog. For reading it repeats the same
    // lookup, so an unknown code there ends in English.
    if (std::optional<TargetLanguage> language = TargetLanguage::find(AppSettings::shared().targetLanguageCode()))
        return *language;
    return TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")};
}

Tone TextWorkspaceModel::effectiveTone(Tone tone, const TargetLanguage& target)
{
    if (tone == Tone::japaneseBusiness && target.code != QLatin1String("ja"))
        return Tone::natural;
    return tone;
}

// ---- Operations ----

void TextWorkspaceModel::load(const QString& source, const QString& output)
{
    cancelAutoTranslate();
    setSource(source);
    setOutput(output);
    setError(std::nullopt);
    setMessage(QString());
}

void TextWorkspaceModel::example()
{
    cancelAutoTranslate();
    setSource(example(m_mode));
    setOutput(QString());
    setError(std::nullopt);
    setMessage(L("The example has been filled in, click \"Translate\" to view the results."));
}

void TextWorkspaceModel::start()
{
    // The pending start is dropped even when this call goes on to return, so a manual start is not
    // followed by an automatic one for the same text.
    cancelAutoTranslate();
    const QString text = trimmed(m_source);
    if (text.isEmpty() || m_busy)
        return;

    // Everything the request needs is copied now, so a later change of mode, tone or target does
    // not reach a request already under way.
    const TargetLanguage target = targetLanguage();
    Request request{m_mode, text, target, effectiveTone(m_tone, target), AppSettings::shared().providerConfig(),
                    QUuid::createUuid(), CancelToken()};
    // From here on an answer with another ID is stale. run() compares against this field after its
    // wait.
    m_requestID = request.id;
    m_requestToken = request.token;

    // A QCoro task runs at once up to its first wait, so the busy state and the emptied result
    // must be in place before run() is called.
    setBusy(true);
    setError(std::nullopt);
    setMessage(L("Translating…"));
    setOutput(QString());

    // A previous task still in flight was cancelled and ends on its own once it sees its token.
    m_task.emplace(run(QPointer<TextWorkspaceModel>(this), std::move(request), m_composer));
}

// Static, with all arguments by value: the coroutine's frame owns them, and the model may be
// destroyed during the wait. It is touched again only after the QPointer has been checked.
QCoro::Task<> TextWorkspaceModel::run(QPointer<TextWorkspaceModel> self, Request request, Composer composer)
{
    QString text;
    std::optional<QString> note;
    std::exception_ptr failure;
    try {
        const RequestContext context{request.token, {}};
        if (request.mode == Mode::read) {
            const AppSettings& settings = AppSettings::shared();
            QStringList texts{request.source};
            QCoro::Task<TranslateRouter::Result> translating
                = TranslateRouter::translate(texts, std::nullopt, request.target, settings.providerID(),
                                             settings.fallbackToApple(), request.config, context);
            const TranslateRouter::Result result = co_await translating;
            // An empty list of texts gives an empty string here instead of an out-of-range access.
            text = result.texts.value(0);
            if (!result.notes.isEmpty())
                note = result.notes.first();
        } else {
            QCoro::Task<QString> composing
                = composer(request.source, request.tone, request.target, request.config, context);
            text = co_await composing;
        }
    } catch (...) {
        // The exception is only stored, so the check for a stale request below covers success and
        // failure alike.
        failure = std::current_exception();
    }
    // Busy is not cleared on this path: cancel() has already done it, or a newer request now owns
    // the flag.
    if (!self || request.token.isCancelled() || self->m_requestID != request.id)
        co_return;
    if (!failure) {
        self->finish(request, text, note);
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        // An engine that stopped on its own account is not a failure either.
        self->setBusy(false);
        self->setMessage(L("Canceled, entry retained."));
    } catch (...) {
        self->fail(localizedDescription(failure));
    }
}

// The router's first note, when there is one, takes the place of the completion message. The
// history entry uses the request's own text, target and mode, not the fields, which may have
// changed since.
void TextWorkspaceModel::finish(const Request& request, const QString& text, const std::optional<QString>& note)
{
    setOutput(text);
    setMessage(note ? *note : Lf("Translation completed · %1$@", request.target.displayName()));
    setBusy(false);
    TranslationHistoryStore::shared().record(request.source, text, request.target.code,
                                             request.mode == Mode::write ? writingOrigin : readingOrigin);
}

void TextWorkspaceModel::fail(const QString& description)
{
    setError(description);
    setMessage(L("The translation is not completed. You can modify the settings and try again."));
    setBusy(false);
}

void TextWorkspaceModel::cancel()
{
    cancelAutoTranslate();
    // A fresh ID makes the running request stale even if its engine never looks at the token. As
    // run() then returns without a word, the busy flag and the message are set here.
    m_requestID = QUuid::createUuid();
    m_requestToken.cancel();
    setBusy(false);
    setMessage(L("Canceled, entry retained."));
}

void TextWorkspaceModel::swapAndToggleLanguage()
{
    const QString result = trimmed(m_output);
    if (result.isEmpty() || m_busy)
        return;
    cancelAutoTranslate();

    // The target alternates between a Chinese code and another one, with the code just left
    // remembered for the way back. From "ja" with nothing remembered it goes to "zh-Hans", and the
    // next swap returns to "ja"; from "zh-Hans" with nothing remembered it goes to "en". The
    // remembered code is shared by both modes.
    const QString current = preferenceCode(m_mode);
    const bool chinese = current.startsWith(QLatin1String("zh"));
    QString next;
    if (chinese)
        next = m_previousTargetCode && !m_previousTargetCode->startsWith(QLatin1String("zh")) ? *m_previousTargetCode
                                                                                              : QStringLiteral("en");
    else
        next = m_previousTargetCode && m_previousTargetCode->startsWith(QLatin1String("zh")) ? *m_previousTargetCode
                                                                                             : QStringLiteral("zh-Hans");
    m_previousTargetCode = current;
    if (m_mode == Mode::write)
        AppSettings::shared().setWritingLanguageCode(next);
    else
        AppSettings::shared().setTargetLanguageCode(next);

    // The new preference is already stored, so start() reads the flipped target. It also drops any
    // timer that a listener armed on this change of source.
    setSource(result);
    setOutput(QString());
    setError(std::nullopt);
    start();
}

void TextWorkspaceModel::scheduleAutoTranslate()
{
    // Each call restarts the full delay: edits at 0 ms and 500 ms lead to one start at 1250 ms.
    // The cancel comes before the checks, so text that has become blank also loses its pending
    // start.
    cancelAutoTranslate();
    if (!m_autoTranslate)
        return;
    // The managed cloud refuses an anonymous request; typing must not send one after another.
    if (AppSettings::shared().engineMode() == EngineMode::managedCloud && !AccountSessionStore::shared().isSignedIn())
        return;
    if (trimmed(m_source).isEmpty())
        return;
    const QPointer<TextWorkspaceModel> self(this);
    m_debounce = m_clock->schedule(autoTranslateDelayMs, [self] {
        if (!self)
            return;
        // The timer has fired, so it is forgotten before start() runs and isAutoTranslatePending()
        // no longer reports it.
        self->m_debounce.reset();
        if (self->m_autoTranslate)
            self->start();
    });
}

void TextWorkspaceModel::cancelAutoTranslate()
{
    if (m_debounce) {
        m_debounce->cancel();
        m_debounce.reset();
    }
}
#include "moc_TextWorkspaceModel.cpp"
