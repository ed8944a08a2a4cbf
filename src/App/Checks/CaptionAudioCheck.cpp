/*
 * Feeds a recorded speech file to the on-device recogniser and judges the caption lines a private
 * controller makes of it. steps() tests the preconditions, wires the parts together and starts the
 * file task. The recogniser's handler posts transcripts to the main thread, where the controller
 * turns them into lines and asks translateSentence() for their translations. Meanwhile judge()
 * polls the shared Run and the controller's lines, so no callback has to wake it. Its failures
 * travel as exceptions to steps(), which cancels the task and stops the controller before passing
 * them on.
 */
#include "App/Checks/CaptionAudioCheck.h"

#include "App/AppSettings.h"
#include "Platform/BackendModules.h"
#include "Platform/Services.h"
#include "Platform/SpeechRecognizer.h"
#include "Translate/TranslateRouter.h"
#include "UI/Captions/LiveCaptionsController.h"
#include "UI/DesignSystem/UiClockSleep.h"
#include "Util/Async/CancelToken.h"
#include "Util/Log.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QtConcurrent>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using State = LiveCaptionsController::Line::State;

namespace CaptionAudioCheck {

namespace {

// The two waits in judge() add up to 35 + 55 = 90 s, which leaves 10 s for loading the model and
// the rest. While loading stays within that, a stalled stage ends with its own text rather than
// the general deadline text.
constexpr auto checkDeadline = 100s;
constexpr auto recognitionWait = 35s;
constexpr auto translationWait = 55s;
constexpr auto lookInterval = 25ms;

// What the recogniser's handler and the translation closure share with the steps; main thread only.
struct Run {
    // Filled before the engine is asked, so requests that fail are counted too.
    QStringList sentenceRequests;
    // Set by the final result or by the first error, whichever comes first; the handler ignores
    // what arrives afterwards.
    bool recognitionDone = false;
    std::optional<Platform::SpeechError> recognitionError;
    // Not an owner: the controller is given the translation closure, which holds this Run, so an
    // owning pointer would close a cycle. It turns null with the controller, and later transcripts
    // are then dropped.
    QPointer<LiveCaptionsController> controller;
};

// The recogniser of "en-US", its model loaded off the main thread; none when the module, the
// model or the locale is missing.
QCoro::Task<std::shared_ptr<Platform::SpeechRecognizer>> englishRecognizer()
{
    std::shared_ptr<Platform::SpeechRecognition> recognition;
    try {
        recognition = Platform::Services::shared<Platform::SpeechRecognition>();
    } catch (const Platform::BackendModuleError& error) {
        // A module that fails to load is logged and then treated like a missing one, so steps()
        // reports both with the unavailable text.
        Log::warn(QStringLiteral("caption audio check: %1").arg(error.detail()));
    }
    if (!recognition)
        co_return std::shared_ptr<Platform::SpeechRecognizer>();
    // The worker's closure has its own reference to the service, which keeps it alive until
    // loading ends, whatever happens to this coroutine.
    QFuture<std::shared_ptr<Platform::SpeechRecognizer>> loading
        = QtConcurrent::run([recognition] { return recognition->recognizer(QStringLiteral("en-US")); });
    co_return co_await loading;
}

// The arguments are taken by value because they must outlive the suspension at the await.
QCoro::Task<QString> translateSentence(std::shared_ptr<Run> run, QString text, TargetLanguage source,
                                       TargetLanguage target, RequestContext context)
{
    run->sentenceRequests.append(text);
    const AppSettings& settings = AppSettings::shared();
    QCoro::Task<TranslateRouter::Result> request
        = TranslateRouter::translate({text}, source, target, settings.providerID(), settings.fallbackToApple(),
                                     settings.providerConfig(), context);
    const TranslateRouter::Result result = co_await request;
    // first() needs a non-empty list, so an empty answer is turned into an error before it is
    // read.
    if (result.texts.isEmpty())
        throw CheckError(noResultText);
    co_return result.texts.first();
}

// Other states count as settled here; whether a line settled well is left to
// everyLineTranslated().
bool isPending(const LiveCaptionsController::Line& line)
{
    return line.state == State::recognizing || line.state == State::translating;
}

// Runs of white space count once and those at the ends not at all: " Can we  talk? " has 3 words.
// Punctuation stays with its word.
int wordCount(const QString& text)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    return int(text.split(whitespace, Qt::SkipEmptyParts).size());
}

// The recording was heard as the sentences it holds.
bool keptCompletePhrases(const QList<LiveCaptionsController::Line>& lines)
{
    QStringList sources;
    for (const LiveCaptionsController::Line& line : lines)
        sources.append(line.source);
    // The lines are joined first, so the two words may stand in different lines, and lower case
    // lets "Project" match.
    const QString heard = sources.join(QLatin1Char(' ')).toLower();
    if (!heard.contains(QLatin1String("project")) || !heard.contains(QLatin1String("tomorrow")))
        return false;
    if (lines.isEmpty() || lines.size() > 3)
        return false;
    return std::all_of(lines.cbegin(), lines.cend(),
                       [](const LiveCaptionsController::Line& line) { return wordCount(line.source) >= 4; });
}

// True for an empty list, so judge() calls keptCompletePhrases() first, which refuses one. A
// translation equal to its source counts as not translated.
bool everyLineTranslated(const QList<LiveCaptionsController::Line>& lines)
{
    return std::all_of(lines.cbegin(), lines.cend(), [](const LiveCaptionsController::Line& line) {
        return line.state == State::translated && !line.translation.isEmpty() && line.translation != line.source;
    });
}

// Steps 7 to 11, once recognition runs: every way out of them is followed by the same clean-up.
QCoro::Task<> judge(std::shared_ptr<Run> run, std::shared_ptr<LiveCaptionsController> controller,
                    std::shared_ptr<UiClock> clock, CheckOutput out)
{
    const auto pause = [&clock] { return sleepOnClock(clock, lookInterval, CancelToken()); };
    const qint64 recognitionStart = clock->nowMs();
    // Sleeping between looks hands the main thread back to its event loop, which delivers the
    // handler's queued calls. A blocking wait here would not see recognitionDone change.
    while (!run->recognitionDone
           && clock->nowMs() - recognitionStart < std::chrono::milliseconds(recognitionWait).count()) {
        QCoro::Task<> look = pause();
        co_await look;
    }
    // An error sets recognitionDone as well, so the timeout test below would let it through.
    if (run->recognitionError)
        throw CheckError(run->recognitionError->description());
    if (!run->recognitionDone)
        throw CheckError(recognitionTimedOutText);

    // Lines still being recognised go to translation at once.
    controller->stop(true);
    // Translation time is counted from the flush, so slow recognition takes nothing from its 55 s.
    const qint64 flushed = clock->nowMs();
    const auto anyPending = [&controller] {
        const QList<LiveCaptionsController::Line> lines = controller->lines();
        return std::any_of(lines.cbegin(), lines.cend(), isPending);
    };
    // Running out of time raises nothing here; a line still pending fails everyLineTranslated()
    // below.
    while (anyPending() && clock->nowMs() - flushed < std::chrono::milliseconds(translationWait).count()) {
        QCoro::Task<> look = pause();
        co_await look;
    }

    // Logged before the verdict, so a failed run still shows what was heard. Both texts go into
    // one arg() call, which keeps a "%2" in the heard text from being taken as a placeholder.
    const QList<LiveCaptionsController::Line> lines = controller->lines();
    for (const LiveCaptionsController::Line& line : lines)
        Log::info(QStringLiteral("caption audio check: heard \"%1\", translated \"%2\"").arg(line.source, line.translation));
    if (!keptCompletePhrases(lines))
        throw CheckError(phrasesText);
    if (run->sentenceRequests.isEmpty() || !everyLineTranslated(lines))
        throw CheckError(translationText);
    out.pass(proof(int(lines.size()), int(run->sentenceRequests.size())));
}

QCoro::Task<> steps(CheckOutput out)
{
    // Linux asks no authorisation for recognition, so that condition always holds.
    if (!QFileInfo(fixturePath).isFile())
        throw CheckError(unavailableText);
    QCoro::Task<std::shared_ptr<Platform::SpeechRecognizer>> loading = englishRecognizer();
    const std::shared_ptr<Platform::SpeechRecognizer> recognizer = co_await loading;
    if (!recognizer || !recognizer->isAvailable() || !recognizer->supportsOnDeviceRecognition())
        throw CheckError(unavailableText);

    const auto run = std::make_shared<Run>();
    // A controller of the check's own: no preferences store, so no saved caption key is read or
    // written, and no audio path is ever started; the transcripts come only from the file.
    const LiveCaptionsController::Translation translation
        = [run](QString text, TargetLanguage source, TargetLanguage target, RequestContext context) {
              return translateSentence(run, std::move(text), std::move(source), std::move(target), std::move(context));
          };
    const auto controller = std::make_shared<LiveCaptionsController>(
        nullptr, TargetLanguage::find(QStringLiteral("zh-Hans")), 1.0, false, translation);
    // Must be set before the file task starts, since the handler skips transcripts while this is
    // null.
    run->controller = controller.get();
    controller->setSourceLocale(QStringLiteral("en-US"));
    controller->prepareTranscriptTask();

    Platform::SpeechRequestOptions options;
    options.requiresOnDeviceRecognition = true;
    options.shouldReportPartialResults = true;
    options.addsPunctuation = true;
    options.taskHint = Platform::SpeechRequestOptions::TaskHint::dictation;
    // Called on the recogniser's thread: only a hop to the main thread happens there.
    const Platform::SpeechResultHandler handler = [run](std::optional<Platform::SpeechRecognitionResult> result,
                                                        std::optional<Platform::SpeechError> error) {
        // Calls queued to one receiver run in the order they were posted, so an older partial text
        // cannot overtake a newer one.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [run, result = std::move(result), error = std::move(error)] {
                if (run->recognitionDone)
                    return;
                if (result) {
                    if (run->controller)
                        run->controller->receiveTranscript(result->text);
                    if (result->isFinal)
                        run->recognitionDone = true;
                }
                // A result in the same call is handled first; if it was final, the accompanying
                // error is ignored.
                if (error && !run->recognitionDone) {
                    run->recognitionError = *error;
                    run->recognitionDone = true;
                }
            },
            Qt::QueuedConnection);
    };
    const std::shared_ptr<Platform::SpeechRecognitionTask> task
        = recognizer->fileRecognitionTask(fixturePath, options, handler);

    // The exception is kept until the task and the controller are stopped, then rethrown, so
    // success and failure share one clean-up.
    std::exception_ptr failure;
    try {
        QCoro::Task<> judging = judge(run, controller, UiClock::system(), out);
        co_await judging;
    } catch (...) {
        failure = std::current_exception();
    }
    task->cancel();
    controller->stop(false);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

QString proof(int sentences, int requests)
{
    return QStringLiteral("on-device audio recognition → %1 complete caption sentences → configured engine Chinese "
                          "translations; %2 sentence requests; no microphone recording")
        .arg(sentences)
        .arg(requests);
}

CheckFrame::Check check()
{
    CheckFrame::Check check;
    check.deadline = checkDeadline;
    check.deadlineText = deadlineText;
    check.slice = 20ms;
    check.steps = steps;
    return check;
}

int runCLI()
{
    CheckFrame::runCLI(check());
}

} // namespace CaptionAudioCheck
