/*
 * Turns speech recognition results into caption lines, has lines translated after a pause, and
 * summarizes the transcript. Recognition callbacks hop to the main thread, where
 * receiveTranscript() compares the transcript with the shown lines and schedules translation for
 * the changed ones. Work that outlives a call is matched against a fresh id: m_generation for
 * recognition, a ticket per line for translation, and m_summaryTicket for the summary. Replacing
 * or removing the id makes late answers harmless, and cancel tokens end waits early. stop() either
 * flushes waiting lines and may start the summary, or pauses them.
 */
#include "UI/Captions/LiveCaptionsController.h"

#include "App/AppSettings.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/ErrorDescription.h"
#include "Translate/TranslateError.h"
#include "Translate/TranslateRouter.h"
#include "UI/DesignSystem/UiClockSleep.h"
#include "Util/Async/Async.h"
#include "Util/Localization.h"
#include "Util/Network/NetworkSession.h"
#include "Util/UserDefaults.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>

using Platform::SpeechError;
using Platform::SpeechRecognitionResult;
using State = LiveCaptionsController::Line::State;

namespace {

// Stands in when targetLanguage() finds no entry for the stored code, so callers get a usable
// language rather than an optional.
TargetLanguage simplifiedChineseFallback()
{
    return TargetLanguage{QStringLiteral("zh-Hans"), QStringLiteral("Chinese (Simplified)"),
                          QStringLiteral("Chinese (Simplified)")};
}

// Last resort of language() and of the summary's target when the lookups before it find nothing.
TargetLanguage englishFallback()
{
    return TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")};
}

// Text made of whitespace alone counts as blank, so an answer of "\n" is treated like an empty
// one.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// ---- Line and the setting types ----

QString LiveCaptionsController::Line::status() const
{
    // A translated line has no status text. Only paused leaves the switch, to reach the return at
    // the end.
    switch (state) {
    case State::recognizing:
        return L("Recognizing, translate the entire sentence after a pause...");
    case State::translating:
        return L("Translating the entire sentence…");
    case State::translated:
        return QString();
    case State::sourceOnly:
        return L("Original subtitles");
    case State::failed:
        return L("Translation not yet completed");
    case State::paused:
        break;
    }
    return L("The original text has been retained");
}

QString LiveCaptionsController::Line::recordText() const
{
    // A translation equal to the source is not repeated: source "OK" with translation "OK" is
    // recorded as the single line "OK".
    if (translation.isEmpty() || translation == source)
        return source;
    return source + QLatin1Char('\n') + translation;
}

namespace {

// The case whose raw value `text` is, or whose label (in declaration order) older versions stored.
template <typename Enum>
std::optional<Enum> fromRawValueOrLabel(const QString& text, const QStringList& olderLabels)
{
    // The raw value is tried first because it is what the setters store; the older labels are only
    // a fallback.
    if (const std::optional<Enum> value = Enum::fromRawValue(text))
        return value;
    const qsizetype index = olderLabels.indexOf(text);
    if (index < 0)
        return std::nullopt;
    // The position in the list becomes the enumerator's value, so the labels must keep the order
    // of enumerators numbered from 0. "中", at index 1, becomes the size with value 1. Reordering
    // either side would silently change old users' settings.
    return Enum(static_cast<typename Enum::Value>(index));
}

} // namespace

QString LiveCaptionsController::AudioSource::title() const
{
    switch (Value(*this)) {
    case microphone:
        return L("Microphone");
    case systemAudio:
        return L("System audio");
    case both:
        break;
    }
    return L("Microphone + System Audio");
}

// Text that is neither a raw value nor an older title gives nullopt, which the constructor turns
// into the microphone.
std::optional<LiveCaptionsController::AudioSource> LiveCaptionsController::AudioSource::fromStored(const QString& text)
{
    // Older versions stored the Chinese titles themselves.
    static const QStringList olderLabels{QStringLiteral("麦克风"), QStringLiteral("系统声音"),
                                         QStringLiteral("麦克风 + 系统声音")};
    return fromRawValueOrLabel<AudioSource>(text, olderLabels);
}

QString LiveCaptionsController::CaptionFontSize::title() const
{
    switch (Value(*this)) {
    case small:
        return L("Small");
    case medium:
        return L("Medium");
    case large:
        break;
    }
    return L("Large");
}

std::optional<LiveCaptionsController::CaptionFontSize>
LiveCaptionsController::CaptionFontSize::fromStored(const QString& text)
{
    static const QStringList olderLabels{QStringLiteral("小"), QStringLiteral("中"), QStringLiteral("大")};
    return fromRawValueOrLabel<CaptionFontSize>(text, olderLabels);
}

// ---- Construction and settings ----

LiveCaptionsController::LiveCaptionsController(UserDefaults* preferences, std::optional<TargetLanguage> target,
                                               double timingScale, std::optional<bool> autoSummarize,
                                               Translation translation, Summarizer summarizer,
                                               std::shared_ptr<UiClock> clock, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_translate(translation ? std::move(translation) : defaultTranslation())
    , m_summarize(summarizer ? std::move(summarizer) : defaultSummarizer())
    , m_timingScale(timingScale)
    , m_clock(clock ? std::move(clock) : UiClock::system())
{
    // With null preferences every setting reads as not stored, so the defaults below apply.
    const auto storedString = [preferences](const QString& key) {
        return preferences ? preferences->stringValue(key) : std::nullopt;
    };
    const auto storedBool = [preferences](const QString& key) {
        return preferences ? preferences->boolValue(key) : std::nullopt;
    };

    m_sourceLocale = storedString(sourceLocaleKey).value_or(QStringLiteral("en-US"));
    // An explicit target wins over the stored one, and the stored one over the app's target
    // language. Only the last case sets m_followsTargetLanguage, because only then has no caption
    // language been chosen.
    if (target)
        m_targetLanguageCode = target->code;
    else if (const std::optional<QString> stored = storedString(targetLanguageKey))
        m_targetLanguageCode = *stored;
    else {
        m_targetLanguageCode = AppSettings::shared().targetLanguageCode();
        m_followsTargetLanguage = true;
    }
    // Until the user picks a caption language, a target language set later (by the first-run
    // guide, say) is the captions' one too.
    connect(&AppSettings::shared(), &AppSettings::targetLanguageCodeChanged, this, [this](const QString& code) {
        // Once setTargetLanguageCode() has been called, changes of the app's language are ignored
        // here. An equal code is skipped too, so that the last line is not translated again for
        // nothing.
        if (!m_followsTargetLanguage || code == m_targetLanguageCode)
            return;
        m_targetLanguageCode = code;
        Q_EMIT targetLanguageCodeChanged();
        refreshLatestTranslation();
    });
    // The constructor's argument beats the stored preference; with neither, summarizing on stop is
    // on.
    m_autoSummarizeOnStop = autoSummarize ? *autoSummarize : storedBool(autoSummarizeKey).value_or(true);
    // A stored value that cannot be read becomes the microphone. With nothing stored, the member
    // keeps its initial value.
    if (const std::optional<QString> stored = storedString(audioSourceKey))
        m_audioSource = AudioSource::fromStored(*stored).value_or(AudioSource::microphone);
    if (const std::optional<QString> stored = storedString(fontSizeKey))
        m_captionFontSize = CaptionFontSize::fromStored(*stored).value_or(CaptionFontSize::medium);
    m_captionDraggable = storedBool(draggableKey).value_or(false);
}

LiveCaptionsController::~LiveCaptionsController()
{
    // Jobs hold the controller weakly; cancelling them ends their waits now instead of at the next check.
    for (CancelToken& token : m_translationJobs)
        token.cancel();
    if (m_summaryTask)
        m_summaryTask->cancel();
    if (m_task)
        m_task->cancel();
    // Both inputs are stopped whichever audio source is selected, since the setting may have
    // changed after the session began.
    if (m_sessionAudio) {
        m_sessionAudio->stopMicrophone();
        m_sessionAudio->stopSystemAudio();
    }
    m_audioSink->set(nullptr);
}

LiveCaptionsController& LiveCaptionsController::shared()
{
    // Allocated once and never deleted, so the destructor does not run during static destruction,
    // when the settings it is connected to might already be gone.
    static LiveCaptionsController* const instance
        = new LiveCaptionsController(&UserDefaults::standard(), std::nullopt, 1.0);
    return *instance;
}

void LiveCaptionsController::store(const QString& key, const QVariant& value)
{
    // Without preferences the setters still change the value in memory and emit their signals;
    // nothing is kept.
    if (m_preferences)
        m_preferences->setValue(key, value);
}

void LiveCaptionsController::setSourceLocale(const QString& locale)
{
    // The setters here share one pattern: compare first, store even an unchanged value, and emit
    // only on a real change. The new locale reaches the transcript when prepareTranscriptTask()
    // runs for the next recognition task.
    const bool changed = locale != m_sourceLocale;
    m_sourceLocale = locale;
    store(sourceLocaleKey, locale);
    if (changed)
        Q_EMIT sourceLocaleChanged();
}

void LiveCaptionsController::setTargetLanguageCode(const QString& code)
{
    // Any call counts as a choice, even one with the current code. The code is also stored, so the
    // next launch takes the stored branch of the constructor and does not follow the app's
    // language either.
    m_followsTargetLanguage = false;
    const bool changed = code != m_targetLanguageCode;
    m_targetLanguageCode = code;
    store(targetLanguageKey, code);
    if (!changed)
        return;
    Q_EMIT targetLanguageCodeChanged();
    // Runs after m_targetLanguageCode is set, because the refresh reads the new target through
    // targetLanguage().
    refreshLatestTranslation();
}

void LiveCaptionsController::setAutoSummarizeOnStop(bool on)
{
    const bool changed = on != m_autoSummarizeOnStop;
    m_autoSummarizeOnStop = on;
    store(autoSummarizeKey, on);
    if (changed)
        Q_EMIT autoSummarizeOnStopChanged();
}

void LiveCaptionsController::setAudioSource(AudioSource source)
{
    const bool changed = source != m_audioSource;
    m_audioSource = source;
    // Writes the raw value, which AudioSource::fromStored() tries before the older titles.
    store(audioSourceKey, source.rawValue());
    if (changed)
        Q_EMIT audioSourceChanged();
}

void LiveCaptionsController::setCaptionFontSize(CaptionFontSize size)
{
    const bool changed = size != m_captionFontSize;
    m_captionFontSize = size;
    store(fontSizeKey, size.rawValue());
    if (changed)
        Q_EMIT captionFontSizeChanged();
}

void LiveCaptionsController::setCaptionDraggable(bool draggable)
{
    const bool changed = draggable != m_captionDraggable;
    m_captionDraggable = draggable;
    store(draggableKey, draggable);
    // The window follows the signal with its mouse behaviour.
    if (changed)
        Q_EMIT captionDraggableChanged();
}

void LiveCaptionsController::setIssue(std::optional<LiveCaptionsIssue> issue)
{
    // An equal issue emits nothing, so listeners hear only real changes; the private setters below
    // guard the same way, except setLines().
    if (issue == m_issue)
        return;
    m_issue = std::move(issue);
    Q_EMIT issueChanged();
}

void LiveCaptionsController::setRunning(bool running)
{
    if (running == m_isRunning)
        return;
    m_isRunning = running;
    Q_EMIT isRunningChanged();
}

void LiveCaptionsController::setStarting(bool starting)
{
    if (starting == m_isStarting)
        return;
    m_isStarting = starting;
    Q_EMIT isStartingChanged();
}

void LiveCaptionsController::setSummaryState(SummaryState state)
{
    if (state == m_summaryState)
        return;
    m_summaryState = state;
    Q_EMIT summaryStateChanged();
}

void LiveCaptionsController::setSummaryText(const QString& text)
{
    if (text == m_summaryText)
        return;
    m_summaryText = text;
    Q_EMIT summaryTextChanged();
}

void LiveCaptionsController::setSummaryError(std::optional<QString> error)
{
    if (error == m_summaryError)
        return;
    m_summaryError = std::move(error);
    Q_EMIT summaryErrorChanged();
}

void LiveCaptionsController::setLines(QList<Line> lines)
{
    // Emits without comparing. receiveTranscript() compares before it calls, because partial
    // results often leave the lines as they were.
    m_lines = std::move(lines);
    Q_EMIT linesChanged();
}

void LiveCaptionsController::setLineState(qsizetype index, State state)
{
    // The index must be valid: callers look it up with indexOfLine() and rule out -1 first.
    if (m_lines[index].state == state)
        return;
    m_lines[index].state = state;
    Q_EMIT linesChanged();
}

qsizetype LiveCaptionsController::indexOfLine(const QUuid& id) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).id == id)
            return i;
    }
    // -1 means the line is gone, which is normal for a job that finishes after its utterance was
    // dropped or the history cleared.
    return -1;
}

TargetLanguage LiveCaptionsController::targetLanguage() const
{
    // A code the table does not know falls back to Simplified Chinese, so the result is always a
    // complete language.
    return TargetLanguage::find(m_targetLanguageCode).value_or(simplifiedChineseFallback());
}

// ---- Titles ----

QString LiveCaptionsController::actionTitle() const
{
    // Starting is tested before running, and a remaining issue only counts when neither is true.
    if (m_isStarting)
        return L("Cancel startup");
    if (m_isRunning)
        return L("Stop subtitles");
    return m_issue ? L("Try again") : L("Turn on real-time subtitles");
}

QString LiveCaptionsController::statusTitle() const
{
    if (m_isStarting)
        return L("Preparing for speech recognition...");
    if (m_isRunning) {
        switch (AudioSource::Value(m_audioSource)) {
        case AudioSource::microphone:
            return L("Listening to microphone");
        case AudioSource::systemAudio:
            return L("Listening to system sounds");
        case AudioSource::both:
            return L("Listening to microphone and system sounds");
        }
    }
    if (m_issue)
        return m_issue->title();
    return L("Get ready and start listening");
}

bool LiveCaptionsController::sameLanguage() const
{
    // The locale is reduced to a language before comparing, so "en-US" and a target of "en" count
    // as the same.
    return language(m_sourceLocale).code == targetLanguage().code;
}

// ---- History ----

void LiveCaptionsController::cancelTranslation(const QUuid& id)
{
    // The ticket goes first, so whatever cancel() wakes already finds its job out of date.
    m_translationTickets.remove(id);
    if (const auto job = m_translationJobs.find(id); job != m_translationJobs.end()) {
        // The token is copied out because erase() destroys the one in the map, and cancel() runs
        // only after the entry is gone.
        CancelToken token = job.value();
        m_translationJobs.erase(job);
        token.cancel();
    }
}

void LiveCaptionsController::clearHistory()
{
    // History cannot be cleared during a session, since live results would keep arriving for the
    // lines just removed.
    if (m_isRunning || m_isStarting)
        return;
    // keys() returns a separate list, so cancelTranslation() can remove entries from the map
    // during the loop.
    for (const QUuid& id : m_translationJobs.keys())
        cancelTranslation(id);
    if (m_summaryTask) {
        m_summaryTask->cancel();
        m_summaryTask.reset();
    }
    // A new ticket makes a summary still under way drop its remaining pieces and its result.
    m_summaryTicket = QUuid::createUuid();
    setSummaryState(SummaryState::idle);
    setSummaryText(QString());
    setSummaryError(std::nullopt);
    // The transcript is replaced along with the lines; otherwise the next receiveTranscript()
    // would rebuild them from the old utterances.
    m_transcript = CaptionTranscript();
    setLines({});
}

// ---- Recognition ----

TargetLanguage LiveCaptionsController::language(const QString& localeIdentifier)
{
    // Reduces a locale to a language code. Chinese is split by script: "zh-TW" gives "zh-Hant" and
    // "zh-CN" gives "zh-Hans". Others keep the part before the first hyphen, so "pt-BR" gives
    // "pt", and an empty locale gives "en". A code the table lacks ends up as English.
    QString code;
    if (localeIdentifier.startsWith(QLatin1String("zh"))) {
        const bool traditional
            = localeIdentifier.contains(QLatin1String("Hant")) || localeIdentifier.contains(QLatin1String("TW"));
        code = traditional ? QStringLiteral("zh-Hant") : QStringLiteral("zh-Hans");
    } else {
        const QStringList parts = localeIdentifier.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        code = parts.isEmpty() ? QStringLiteral("en") : parts.first();
    }
    if (const std::optional<TargetLanguage> found = TargetLanguage::find(code))
        return *found;
    return TargetLanguage::find(QStringLiteral("en")).value_or(englishFallback());
}

void LiveCaptionsController::prepareTranscriptTask()
{
    m_transcript.beginTask(language(m_sourceLocale).code);
}

void LiveCaptionsController::beginRecognition()
{
    // Does nothing unless the session is running, so enterRunning() must set the flag before it
    // calls this.
    if (!m_isRunning || !m_recognizer)
        return;
    prepareTranscriptTask();
    // Each recognition task gets its own token. Once m_generation holds the new one, callbacks
    // still queued from the previous task are ignored.
    const QUuid token = QUuid::createUuid();
    m_generation = token;

    Platform::SpeechRequestOptions options;
    options.shouldReportPartialResults = true;
    options.requiresOnDeviceRecognition = true;
    options.addsPunctuation = true;
    options.taskHint = Platform::SpeechRequestOptions::TaskHint::dictation;
    m_request = m_recognizer->makeBufferRequest(options);
    // The sink is pointed at the new request before the task starts, which moves the audio over
    // from the previous request.
    m_audioSink->set(m_request);

    // The recogniser calls from a thread of its own: hop to the main thread, holding the
    // controller weakly, and let the token decide there whether the call still counts.
    const QPointer<LiveCaptionsController> self(this);
    m_task = m_recognizer->recognitionTask(
        m_request, [self, token](std::optional<SpeechRecognitionResult> result, std::optional<SpeechError> error) {
            // The application object is the context rather than the controller, which may be
            // destroyed while the recognizer's thread makes this call. The weak pointer is tested
            // only on the main thread, inside the queued function.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, token, result = std::move(result), error = std::move(error)] {
                    if (self)
                        self->handleRecognition(token, result, error);
                },
                Qt::QueuedConnection);
        });
}

void LiveCaptionsController::handleRecognition(QUuid token, std::optional<SpeechRecognitionResult> result,
                                               std::optional<SpeechError> error)
{
    // Drops calls that were queued before stop() or before a newer task replaced the token.
    if (!m_isRunning || m_generation != token)
        return;
    // Text is taken in before the error is looked at, so words delivered together with an error
    // still reach the lines.
    if (result)
        receiveTranscript(result->text);
    if (error) {
        LiveCaptionsIssue issue = LiveCaptionsIssue::recognition(*error);
        failWith(std::move(issue));
        return;
    }
    // A final result ends only this recognition task, not the session: its request is closed and a
    // new task takes over, while the lines stay. An error has already returned above, so a failed
    // task is not restarted.
    if (result && result->isFinal) {
        if (m_request)
            m_request->endAudio();
        beginRecognition();
    }
}

void LiveCaptionsController::receiveTranscript(const QString& text)
{
    // The transcript is updated first, then the lines are rebuilt from its utterances and matched
    // with the old ones by id.
    m_transcript.update(text);
    QHash<QUuid, qsizetype> current;
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        current.insert(m_lines.at(i).id, i);

    const TargetLanguage target = targetLanguage();
    QList<Line> next;
    QList<QUuid> changed;
    const QList<CaptionTranscript::Utterance> utterances = m_transcript.utterances();
    next.reserve(utterances.size());
    QSet<QUuid> kept;
    for (const CaptionTranscript::Utterance& utterance : utterances) {
        kept.insert(utterance.id);
        if (const auto found = current.constFind(utterance.id); found != current.constEnd()) {
            const Line& line = m_lines.at(found.value());
            // An unchanged line is carried over whole, with its translation, state and the target
            // language it was made for. Its running job is left alone too.
            if (line.source == utterance.text && line.complete == utterance.complete) {
                next.append(line);
                continue;
            }
        }
        // New or changed text starts over with no translation and the current target. If "Hello"
        // grows to "Hello world", the answer for "Hello" must not stay under the longer text.
        next.append(Line{utterance.id, utterance.text, language(utterance.languageCode), target, utterance.complete,
                         QString(), State::recognizing});
        changed.append(utterance.id);
    }
    // Jobs whose utterance has vanished from the transcript are cancelled, since no line is left
    // to take their answer.
    for (const QUuid& id : m_translationJobs.keys()) {
        if (!kept.contains(id))
            cancelTranslation(id);
    }
    if (next != m_lines)
        setLines(std::move(next));
    // Must follow setLines(), because scheduleTranslation() looks the ids up in m_lines. Each
    // change restarts the line's delay, so a sentence still growing is not sent off with every
    // partial result.
    for (const QUuid& id : changed)
        scheduleTranslation(id, false);
}

void LiveCaptionsController::stop(bool flushPending)
{
    // Ends the session. With flushPending, waiting lines are translated at once and a summary may
    // follow; without it, unfinished lines are paused. The flag and generation change first, so
    // recognition calls still in the queue are ignored.
    setRunning(false);
    setStarting(false);
    m_generation = QUuid::createUuid();

    if (m_sessionAudio) {
        m_sessionAudio->stopMicrophone();
        m_sessionAudio->stopSystemAudio();
    }

    if (m_task)
        m_task->cancel();
    // The sink lets go of the request before endAudio(), so that no audio is handed to a request
    // that has ended.
    m_audioSink->set(nullptr);
    if (m_request)
        m_request->endAudio();
    m_task.reset();
    m_request.reset();

    m_transcript.finishSession();

    if (flushPending) {
        // Ids are collected before scheduling, because scheduleTranslation() changes m_lines and
        // emits signals. Lines already translating are not collected; their jobs simply run on.
        QList<QUuid> recognizing;
        for (const Line& line : std::as_const(m_lines)) {
            if (line.state == State::recognizing)
                recognizing.append(line.id);
        }
        for (const QUuid& id : recognizing)
            scheduleTranslation(id, true);
    } else {
        // The jobs are cancelled before the states change, so no late answer can overwrite a
        // paused line.
        for (const QUuid& id : m_translationJobs.keys())
            cancelTranslation(id);
        bool paused = false;
        for (Line& line : m_lines) {
            if (line.state == State::recognizing || line.state == State::translating) {
                line.state = State::paused;
                paused = true;
            }
        }
        // One signal covers all the paused lines, and none is sent if no line was unfinished.
        if (paused)
            Q_EMIT linesChanged();
    }

    if (m_window) {
        // The member is emptied before the window is hidden, so code that orderOut() leads back
        // here finds no window. The local pointer keeps it alive until the call returns.
        const std::shared_ptr<CaptionWindow> window = std::move(m_window);
        m_window.reset();
        window->orderOut();
    }

    // Comes after the flush above, because the summary waits on the jobs just put into
    // m_translationJobs. A stop without flushing, as after a failure, never starts a summary.
    if (flushPending && m_autoSummarizeOnStop && !m_lines.isEmpty())
        summarizeTranscript(true);
}

void LiveCaptionsController::enterRunning()
{
    // The order matters: beginRecognition() returns at once unless the running flag is already
    // set.
    setStarting(false);
    setRunning(true);
    beginRecognition();
    showWindow();
}

void LiveCaptionsController::failWith(LiveCaptionsIssue issue)
{
    // Stopping comes first, so that once the issue is announced the session is already down and
    // actionTitle() offers another try.
    stop(false);
    setIssue(std::move(issue));
}

void LiveCaptionsController::showWindow()
{
    // The window is made on first use and reused until stop() drops it. Without a factory the
    // session runs with no window.
    if (!m_window && m_windowFactory)
        m_window = m_windowFactory(*this);
    if (m_window)
        m_window->show();
}

// ---- Line translation ----

void LiveCaptionsController::scheduleTranslation(const QUuid& id, bool immediately)
{
    // Any earlier job for the line is cancelled first, so a line has at most one job and one valid
    // ticket.
    cancelTranslation(id);
    const qsizetype index = indexOfLine(id);
    if (index < 0)
        return;
    // The job works on this copy, taken before the state changes below; runTranslation() later
    // compares its answer's text and target with the live line.
    const Line copy = m_lines.at(index);
    m_lines[index].translation.clear();
    // Equal languages need no request, so the line is settled at once and no job is registered.
    if (copy.sourceLanguage.code == copy.targetLanguage.code) {
        m_lines[index].state = State::sourceOnly;
        Q_EMIT linesChanged();
        return;
    }
    m_lines[index].state = immediately ? State::translating : State::recognizing;
    Q_EMIT linesChanged();

    // The timing scale stretches or shortens the pause: a delay of 2 s at scale 0.5 becomes 1 s.
    // An immediate translation has none.
    const double delay
        = immediately ? 0.0 : CaptionTranscript::translationDelay(copy.source, copy.complete) * m_timingScale;
    const QUuid ticket = QUuid::createUuid();
    const CancelToken token;
    // Ticket and token must be in the maps before the call below, because a QCoro task starts
    // running at once and checks them.
    m_translationTickets.insert(id, ticket);
    m_translationJobs.insert(id, token);
    runTranslation(QPointer<LiveCaptionsController>(this), ticket, copy, delay, token, m_clock, m_translate);
}

// g++ 12 destroys the temporaries of a full-expression that holds a co_await twice (a token in an
// argument list is released once too often), so each task below is made in a statement of its
// own and then awaited.
QCoro::Task<> LiveCaptionsController::runTranslation(QPointer<LiveCaptionsController> self, QUuid ticket, Line copy,
                                                     double delaySeconds, CancelToken token,
                                                     std::shared_ptr<UiClock> clock, Translation translate)
{
    const QUuid id = copy.id;
    // Tells whether this job still owns its line. It has to be asked again after each co_await,
    // since the controller may be destroyed or the line rescheduled in the meantime; it also
    // guards each later use of self.
    const auto isCurrent = [&] {
        return self && !token.isCancelled() && self->m_translationTickets.value(id) == ticket;
    };
    // Uses self unchecked, so it may run only after isCurrent() has returned true. A newer job's
    // entries are thus never removed.
    const auto finish = [&] {
        self->m_translationTickets.remove(id);
        self->m_translationJobs.remove(id);
    };
    bool interrupted = false;
    try {
        QCoro::Task<> delay = sleepOnClock(clock, durationFromSeconds(std::max(delaySeconds, 0.0)), token);
        co_await delay;
    } catch (const CancellationError&) {
        interrupted = true;
    }
    if (interrupted || !isCurrent())
        co_return;
    // The index is looked up afresh after each wait, because receiveTranscript() may have rebuilt
    // the list.
    qsizetype index = self->indexOfLine(id);
    if (index < 0)
        co_return;
    self->setLineState(index, State::translating);

    QString answer;
    std::exception_ptr failure;
    try {
        const RequestContext context{token, {}};
        QCoro::Task<QString> request = translate(copy.source, copy.sourceLanguage, copy.targetLanguage, context);
        answer = co_await request;
    } catch (...) {
        // Every exception is kept, cancellation included, and judged only after the check below. A
        // superseded job therefore leaves quietly instead of marking the line as failed.
        failure = std::current_exception();
    }
    if (!isCurrent())
        co_return;
    index = self->indexOfLine(id);
    if (failure) {
        // The line may have gone while the request ran, but the job's entries still have to be
        // removed.
        if (index >= 0)
            self->setLineState(index, State::failed);
        finish();
        co_return;
    }
    if (index < 0)
        co_return;
    Line& line = self->m_lines[index];
    // An answer counts only for the text and target it was requested with.
    if (line.source != copy.source || line.targetLanguage != copy.targetLanguage)
        co_return;
    line.translation = answer.trimmed();
    // An answer that is empty after trimming counts as a failure, so the line does not claim a
    // translation it lacks.
    line.state = line.translation.isEmpty() ? State::failed : State::translated;
    // The job is removed before the signal, so listeners already see it as finished.
    finish();
    Q_EMIT self->linesChanged();
}

void LiveCaptionsController::refreshLatestTranslation()
{
    // Only the newest line takes the new target; earlier ones keep the language and translation
    // they have.
    if (m_lines.isEmpty())
        return;
    // The target is set before scheduling, which copies the line for the job.
    m_lines.last().targetLanguage = targetLanguage();
    scheduleTranslation(m_lines.last().id, false);
}

LiveCaptionsController::Translation LiveCaptionsController::defaultTranslation()
{
    // Settings are read on each call, so a changed provider applies to the next request. The
    // lambda captures nothing, so the coroutine does not depend on the function object staying
    // alive; its arguments are held by value.
    return [](QString text, TargetLanguage source, TargetLanguage target, RequestContext context) -> QCoro::Task<QString> {
        const AppSettings& settings = AppSettings::shared();
        const QStringList texts{text};
        QCoro::Task<TranslateRouter::Result> request = TranslateRouter::translate(
            texts, source, target, settings.providerID(), settings.fallbackToApple(), settings.providerConfig(), context);
        const TranslateRouter::Result result = co_await request;
        // A blank answer becomes an exception, which runTranslation() shows as a failed line.
        if (!result.texts.isEmpty() && !isBlank(result.texts.first()))
            co_return result.texts.first();
        throw TranslateError::allProvidersFailed({L("Caption translation returned no text.")});
    };
}

// ---- Minutes ----

void LiveCaptionsController::summarizeTranscript(bool waitForPendingTranslations)
{
    // Also returns for an empty list, for which all_of is true; an existing summary is then left
    // as it is.
    if (std::all_of(m_lines.cbegin(), m_lines.cend(), [](const Line& line) { return isBlank(line.source); }))
        return;
    if (m_summaryTask)
        m_summaryTask->cancel();
    // The new ticket shuts out pieces and results of the run just cancelled.
    m_summaryTicket = QUuid::createUuid();
    setSummaryError(std::nullopt);
    // The waiting state is shown only if there are jobs to wait for; otherwise the summary begins
    // directly.
    const bool waiting = waitForPendingTranslations && !m_translationJobs.isEmpty();
    setSummaryState(waiting ? SummaryState::waitingForTranslations : SummaryState::summarizing);

    const AppSettings& settings = AppSettings::shared();
    // Falls back from the summary language to the app's target language and then to English.
    const TargetLanguage target = TargetLanguage::find(settings.summaryLanguageCode())
                                      .value_or(TargetLanguage::find(settings.targetLanguageCode())
                                                    .value_or(englishFallback()));
    const CancelToken token;
    m_summaryTask = token;
    runSummary(QPointer<LiveCaptionsController>(this), waitForPendingTranslations, m_summaryTicket, m_summarize, target,
               token, m_clock);
}

QCoro::Task<> LiveCaptionsController::runSummary(QPointer<LiveCaptionsController> self, bool wait, QUuid ticket,
                                                 Summarizer summarize, TargetLanguage target, CancelToken token,
                                                 std::shared_ptr<UiClock> clock)
{
    const auto isCurrent = [&] { return self && !token.isCancelled() && self->m_summaryTicket == ticket; };
    if (!self)
        co_return;
    if (wait && !self->m_translationJobs.isEmpty()) {
        // Copied before the first wait, because the controller may be gone afterwards.
        const double scale = self->m_timingScale;
        // The wait is limited: at scale 1 it is max(8, 2) s, or 8000 ms, and at scale 0.1 max(0.8,
        // 2) s, or 2000 ms. After that the summary goes ahead with the translations it has.
        const qint64 deadline = clock->nowMs() + qint64(std::ceil(std::max(8 * scale, 2.0) * 1000));
        // At scale 1 the jobs are looked at every 0.04 s; the floor of 0.005 s keeps a tiny scale
        // from turning this into a busy loop.
        const double poll = std::max(scale * 0.04, 0.005);
        while (self && !self->m_translationJobs.isEmpty() && clock->nowMs() < deadline) {
            if (!isCurrent())
                co_return;
            try {
                QCoro::Task<> pause = sleepOnClock(clock, durationFromSeconds(poll), token);
                co_await pause;
            } catch (const CancellationError&) {
                // The next look sees why.
            }
        }
    }
    if (!isCurrent())
        co_return;
    const QString text = self->summaryInputText();
    // The lines can have been cleared or replaced during the wait, so the text is checked again
    // here.
    if (isBlank(text)) {
        self->setSummaryState(SummaryState::idle);
        co_return;
    }
    // The old summary is emptied because the pieces below are appended to whatever text is there.
    self->setSummaryText(QString());
    self->setSummaryState(SummaryState::summarizing);

    const DeltaSink onDelta = [self, ticket](const QString& piece) {
        // Pieces may arrive after the controller is gone, a newer run has begun or the history was
        // cleared; the weak pointer, ticket and line check drop them.
        if (self && self->m_summaryTicket == ticket && !self->m_lines.isEmpty())
            self->setSummaryText(self->m_summaryText + piece);
    };
    QString minutes;
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        const RequestContext context{token, {}};
        QCoro::Task<QString> writing = summarize(text, target, onDelta, context);
        minutes = co_await writing;
    } catch (const CancellationError&) {
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Leaves state and text alone, because whoever replaced the ticket or cancelled has set them
    // already.
    if (cancelled || !isCurrent())
        co_return;
    // Pieces received before the failure stay in the summary text; only the error and the state
    // change.
    if (failure) {
        self->setSummaryError(localizedDescription(failure));
        self->setSummaryState(SummaryState::failed);
        co_return;
    }
    if (self->m_lines.isEmpty())
        co_return;
    const QString trimmed = minutes.trimmed();
    if (trimmed.isEmpty()) {
        self->setSummaryError(TranslateError::badResponse(L("Summary returns empty")).description());
        self->setSummaryState(SummaryState::failed);
        co_return;
    }
    // The complete text replaces the streamed pieces, so the result does not depend on every piece
    // having arrived.
    self->setSummaryText(trimmed);
    self->setSummaryState(SummaryState::ready);
}

void LiveCaptionsController::cancelSummary()
{
    // The ticket changes before the token is cancelled, so anything cancellation wakes is already
    // out of date.
    m_summaryTicket = QUuid::createUuid();
    if (m_summaryTask) {
        m_summaryTask->cancel();
        m_summaryTask.reset();
    }
    setSummaryError(std::nullopt);
    // Text streamed so far is kept and offered as ready; with none, the state returns to idle.
    setSummaryState(m_summaryText.isEmpty() ? SummaryState::idle : SummaryState::ready);
}

QString LiveCaptionsController::summaryInputText() const
{
    QStringList entries;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines.at(i);
        const QString source = line.source.trimmed();
        if (source.isEmpty())
            continue;
        // Numbers follow the line's position, so skipped blank lines leave gaps: with the second
        // of three lines blank, the entries are [1] and [3].
        const int number = int(i + 1);
        // The translation is added only if there is one and it differs from the source, as in
        // recordText().
        if (!line.translation.isEmpty() && line.translation != line.source)
            entries.append(Lf("[%1$@] %2$@\nTranslation: %3$@", number, source, line.translation));
        else
            entries.append(QStringLiteral("[%1] %2").arg(number).arg(source));
    }
    return entries.join(QStringLiteral("\n\n"));
}

LiveCaptionsController::Summarizer LiveCaptionsController::defaultSummarizer()
{
    return [](QString transcript, TargetLanguage target, DeltaSink onDelta, RequestContext context) -> QCoro::Task<QString> {
        // The provider lives in the coroutine's frame, so it outlasts the awaited request that
        // uses it.
        const OpenAICompatibleProvider engine(NetworkSession::shared());
        QCoro::Task<QString> writing
            = engine.meetingMinutes(transcript, target, AppSettings::shared().providerConfig(), onDelta, context);
        co_return co_await writing;
    };
}
#include "moc_LiveCaptionsController.cpp"
