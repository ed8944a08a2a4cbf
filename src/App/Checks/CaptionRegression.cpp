/*
 * Drives the caption engine with scripted transcripts and with answers that the cases release by
 * hand, throwing an Error at the first expectation that fails. run() goes through bare
 * transcripts, then line translation, then summaries, with a separate controller for each of the
 * last two. The fixtures take the place of the translation and summary engines: a request is
 * recorded in calls() and suspended on a SuspendedAnswer until a case resolves it by index, in
 * whatever order the case needs. Indexes run on through a whole stage, so its cases depend on
 * their order. After a controller stage, passed or failed, the controller is stopped and
 * outstanding requests are cancelled.
 */
#include "App/Checks/CaptionRegression.h"

#include "UI/DesignSystem/UiClockSleep.h"
#include "Util/Async/CancelToken.h"

#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

using namespace std::chrono_literals;
using State = LiveCaptionsController::Line::State;
using Summary = LiveCaptionsController::SummaryState;

namespace CaptionRegression {

namespace {

// Partial results of one recognition task, each the whole text so far.
const QStringList wordUpdates{QStringLiteral("I"), QStringLiteral("I am"), QStringLiteral("I am interested"),
                              QStringLiteral("I am interested in"), QStringLiteral("I am interested in the project.")};

// A fiftieth of the 1.0 that CaptionAudioCheck gives its controller. The scaled delay before a
// request has to fit in the half second that waitForCalls() allows.
constexpr double caseTimingScale = 0.02;
// 100 looks, 5 ms apart, give a request about 500 ms to appear before the case fails.
constexpr int waitLooks = 100;
constexpr auto waitInterval = 5ms;

TargetLanguage simplifiedChinese()
{
    // The catalogue always holds it.
    return *TargetLanguage::find(QStringLiteral("zh-Hans"));
}

// The awaiter lives in this coroutine's frame and shares the answer, which therefore survives
// after the fixture has dropped it from its pending map. A failed answer is thrown from the await
// here.
QCoro::Task<QString> awaitAnswer(std::shared_ptr<SuspendedAnswer> answer)
{
    SuspendedAnswer::Awaiter awaiter{std::move(answer)};
    co_return co_await awaiter;
}

// Pausing returns control to the event loop, so the controller's timers and resumed tasks can run
// between two steps of a case.
QCoro::Task<> sleepMs(std::shared_ptr<UiClock> clock, std::chrono::milliseconds duration)
{
    QCoro::Task<> pause = sleepOnClock(std::move(clock), duration, CancelToken());
    co_await pause;
}

// Serves both fixtures, since it needs nothing but calls(). The count is the total since the
// fixture was made, not the number of new requests: waiting for 3 returns at once if three were
// already recorded. More than that passes too, so a case that forbids extra requests compares the
// size itself.
template <typename Fixture>
QCoro::Task<> waitForCalls(std::shared_ptr<Fixture> fixture, int count, std::shared_ptr<UiClock> clock,
                           Error::Code code, QString text)
{
    for (int look = 0; look < waitLooks; ++look) {
        if (fixture->calls().size() >= count)
            co_return;
        QCoro::Task<> pause = sleepMs(clock, waitInterval);
        co_await pause;
    }
    throw Error(code, text + QString::number(count));
}

// ---- Segmentation cases: bare transcripts ----

void segmentationCases(const Subject& subject)
{
    using Rows = QList<CaptionTranscript::Utterance>;

    // Transcript A: one task growing word by word, corrected, re-punctuated, then said again.
    const std::unique_ptr<TranscriptSubject> a = subject.makeTranscript();
    a->beginTask(QStringLiteral("en"));
    // The id of the growing row. It has to stay the same while the text changes, or a word added
    // to a sentence would look like a new subtitle.
    std::optional<QUuid> draft;
    for (const QString& entry : wordUpdates) {
        a->update(entry);
        const Rows rows = a->utterances();
        expect(rows.size() == 1, QStringLiteral("Word updates created separate subtitle rows"));
        if (draft)
            expect(rows.first().id == *draft, QStringLiteral("Draft row moved"));
        expect(rows.first().text == entry, QStringLiteral("Lost sentence context"));
        draft = rows.first().id;
    }

    // One update does two things: "the project" is corrected to "your project", and a second
    // sentence appears. The corrected row must keep the draft's id, so just the question is a new
    // row.
    a->update(QStringLiteral("I am interested in your project. Can we discuss it tomorrow?"));
    Rows rows = a->utterances();
    expect(rows.size() == 2, QStringLiteral("Complete sentences did not split"));
    expect(rows.first().id == *draft, QStringLiteral("ASR correction duplicated the sentence"));

    // The stop after "project" is gone, so the two rows must fall back to one. An update replaces
    // the whole text of its task, not merely the end of it.
    const QString merged = QStringLiteral("I am interested in your project and would like to discuss it tomorrow.");
    a->update(merged);
    expect(a->utterances().size() == 1, QStringLiteral("Revised punctuation left an obsolete subtitle"));

    // The same words in a new task are a second utterance: the finished row of the first task
    // stays and another joins it, 1 + 1 = 2.
    a->beginTask(QStringLiteral("en"));
    a->update(merged);
    expect(a->utterances().size() == 2, QStringLiteral("Repeated real utterance was incorrectly deduplicated"));

    // Transcript B: a recogniser renewal in the middle of a sentence, in English then in Chinese.
    const std::unique_ptr<TranscriptSubject> b = subject.makeTranscript();
    b->beginTask(QStringLiteral("en"));
    b->update(QStringLiteral("I am"));
    rows = b->utterances();
    // Left empty when there are no rows, so that the expectation below fails with its message
    // instead of first() being called on an empty list.
    const std::optional<QUuid> held = rows.isEmpty() ? std::nullopt : std::optional<QUuid>(rows.first().id);

    b->beginTask(QStringLiteral("en"));
    b->update(QStringLiteral("interested in this project."));
    rows = b->utterances();
    expect(rows.size() == 1 && held && rows.first().id == *held,
           QStringLiteral("Recognizer renewal split an unfinished sentence"));
    // The English halves are joined with a space between them; the Chinese halves further down
    // must be joined without one.
    expect(rows.first().text == QStringLiteral("I am interested in this project."), QStringLiteral("Task carry lost context"));

    // Ends the English part before the language changes. The Chinese check reads last() because
    // this transcript has already held an English row.
    b->finishSession();
    b->beginTask(QStringLiteral("zh-Hans"));
    b->update(QStringLiteral("我们明天"));
    b->beginTask(QStringLiteral("zh-Hans"));
    b->update(QStringLiteral("一起讨论这个项目。"));
    rows = b->utterances();
    expect(!rows.isEmpty() && rows.last().text == QStringLiteral("我们明天一起讨论这个项目。"),
           QStringLiteral("Chinese task carry inserted spaces"));

    // The static operations.
    const QStringList pieces
        = b->sentences(QStringLiteral("这是连续的长句识别结果").repeated(80), QStringLiteral("zh-Hans"));
    // The input is 11 characters repeated 80 times, 880 in all, with no punctuation to cut at. It
    // must still come out in at least two pieces, none longer than the maximum.
    expect(pieces.size() >= 2
               && std::all_of(pieces.cbegin(), pieces.cend(),
                              [](const QString& piece) { return piece.size() <= CaptionTranscript::maximumPieceLength; }),
           QStringLiteral("Unpunctuated speech was not bounded"));
    // A two-word fragment without a sentence end must wait 2.4 before translation. The comparison
    // has a tolerance because the value is floating point.
    expect(std::abs(b->translationDelay(QStringLiteral("I am"), false) - 2.4) < 1e-9,
           QStringLiteral("Short fragments are still translated after brief hesitation"));
}

// ---- Translation and line cases: a controller and the translation fixture ----

QCoro::Task<> lineCases(std::shared_ptr<ControllerSubject> controller,
                        std::shared_ptr<CaptionTranslationFixture> fixture, std::shared_ptr<UiClock> clock)
{
    // Counts are totals for the whole stage, so request n is answered further down as index n - 1.
    const auto waitFor = [&](int count) { return waitForTranslationCalls(fixture, count, clock); };

    // Partial results a few milliseconds apart send nothing.
    for (qsizetype i = 0; i < 4; ++i) {
        // The first four entries are sent, none of which ends a sentence; the fifth, with its full
        // stop, follows separately.
        controller->receiveTranscript(wordUpdates.at(i));
        QCoro::Task<> pause = sleepMs(clock, 2ms);
        co_await pause;
    }
    expect(fixture->calls().isEmpty(), QStringLiteral("Partial words triggered translation requests"));

    // The finished sentence goes once, whole, from the speech language.
    controller->receiveTranscript(wordUpdates.last());
    QCoro::Task<> first = waitFor(1);
    co_await first;
    // The text must be the complete sentence, not the words added since the last partial result.
    expect(fixture->calls().at(0).text == wordUpdates.last(),
           QStringLiteral("Backend received a suffix instead of a sentence"));
    // The locale was set to "en-US" in run(); the request must carry the language code without the
    // region.
    expect(fixture->calls().at(0).source.code == QStringLiteral("en"),
           QStringLiteral("ASR source language was not forwarded"));

    // A revised recognition: the older answer comes last and is dropped.
    controller->receiveTranscript(QStringLiteral("I am interested in your project."));
    QCoro::Task<> second = waitFor(2);
    co_await second;
    // Request 0 is still open here. Answering 1 before 0 makes the outdated answer the last to
    // arrive, which is the order that could overwrite the good one.
    fixture->resolve(1, QStringLiteral("我对你的项目感兴趣。"));
    // Gives the answer time to pass through the resumed coroutines and reach the line before
    // anything is checked.
    QCoro::Task<> settle = sleepMs(clock, 10ms);
    co_await settle;
    fixture->resolve(0, QStringLiteral("过期的翻译"));
    QCoro::Task<> settleStale = sleepMs(clock, 10ms);
    co_await settleStale;
    QList<ControllerSubject::Line> lines = controller->lines();
    // A single row also shows that the revised sentence replaced the earlier wording instead of
    // being added below it.
    expect(lines.size() == 1 && lines.first().translation == QStringLiteral("我对你的项目感兴趣。"),
           QStringLiteral("An older translation overwrote revised recognition"));

    // A new caption language asks again for the latest line.
    controller->setTargetLanguageCode(QStringLiteral("fr"));
    QCoro::Task<> third = waitFor(3);
    co_await third;

    // The speech language as caption language: source only, and the French answer is dropped.
    controller->setTargetLanguageCode(QStringLiteral("en"));
    // The French answer arrives after the caption language has moved on to English, so it belongs
    // to a request nobody wants any more.
    fixture->resolve(2, QStringLiteral("Traduction périmée"));
    QCoro::Task<> settleFrench = sleepMs(clock, 10ms);
    co_await settleFrench;
    lines = controller->lines();
    // The translation must be empty, which rules out the late French text and the Chinese text the
    // line had before.
    expect(!lines.isEmpty() && lines.first().state == State::sourceOnly && lines.first().translation.isEmpty(),
           QStringLiteral("Same-language subtitles kept duplicate or stale translations"));
    expect(controller->recordText(lines.first()) == lines.first().source,
           QStringLiteral("Copy duplicated same-language content"));
    // Still the three requests from above: switching to the speech language asked for nothing.
    expect(fixture->calls().size() == 3, QStringLiteral("Same-language mode called the translation backend"));

    // Clearing the history while a request is pending: its late answer brings nothing back.
    controller->setTargetLanguageCode(QStringLiteral("zh-Hans"));
    // Going back to Chinese requests the line again, although it had a Chinese translation
    // earlier.
    QCoro::Task<> fourth = waitFor(4);
    co_await fourth;
    controller->clearHistory();
    fixture->resolve(3, QStringLiteral("不应恢复已清空的字幕"));
    QCoro::Task<> settleCleared = sleepMs(clock, 10ms);
    co_await settleCleared;
    expect(controller->lines().isEmpty(), QStringLiteral("Late translation restored cleared history"));

    // A stop with flushing sends the unfinished phrase at once and keeps its late answer.
    controller->prepareTranscriptTask();
    // There is no sentence end, so it is the flushing stop that has to send this phrase off.
    controller->receiveTranscript(QStringLiteral("Save this"));
    controller->stop(true);
    QCoro::Task<> fifth = waitFor(5);
    co_await fifth;
    expect(fixture->calls().at(4).text == QStringLiteral("Save this"),
           QStringLiteral("Stop discarded the last unfinished phrase"));
    // Answered after the stop: stopping ends the listening, but a flushed request must still
    // complete its line.
    fixture->resolve(4, QStringLiteral("保存这个"));
    QCoro::Task<> settleFlushed = sleepMs(clock, 10ms);
    co_await settleFlushed;
    lines = controller->lines();
    expect(!lines.isEmpty() && lines.last().translation == QStringLiteral("保存这个"),
           QStringLiteral("Stop did not finish the pending subtitle"));
}

// ---- Summary cases ----

QCoro::Task<> summaryCases(std::shared_ptr<ControllerSubject> controller,
                           std::shared_ptr<CaptionTranslationFixture> translations,
                           std::shared_ptr<CaptionSummaryFixture> summaries, std::shared_ptr<UiClock> clock)
{
    // Kept in a variable because a transcript holds the whole text so far, so the next update has
    // to repeat this sentence in front of the new one.
    const QString firstSentence = QStringLiteral("We need to review the inventory change details.");
    controller->receiveTranscript(firstSentence);
    QCoro::Task<> first = waitForTranslationCalls(translations, 1, clock);
    co_await first;
    // Answered now so that the second sentence is the one translation still open when the
    // controller stops.
    translations->resolve(0, QStringLiteral("我们需要核对库存变动明细。"));
    QCoro::Task<> settle = sleepMs(clock, 10ms);
    co_await settle;

    // A stop while the unfinished second sentence still waits for its translation.
    controller->receiveTranscript(firstSentence + QStringLiteral(" Please send the report today"));
    controller->stop(true);
    // Either state is accepted right after the stop. That the summary really waits for the
    // translation is tested below by the empty call list.
    const Summary afterStop = controller->summaryState();
    expect(afterStop == Summary::waitingForTranslations || afterStop == Summary::summarizing,
           QStringLiteral("Stop with autoSummarize did not enter summary flow"));

    QCoro::Task<> flushed = waitForTranslationCalls(translations, 2, clock);
    co_await flushed;
    // Translation 1 has been requested but not answered, so a summary request at this point would
    // lack the last sentence.
    expect(summaries->calls().isEmpty(), QStringLiteral("Summarizer fired before pending final translation completed"));

    translations->resolve(1, QStringLiteral("请今天发送报告。"));
    QCoro::Task<> summaryAsked = waitForSummaryCalls(summaries, 1, clock);
    co_await summaryAsked;
    // The summary is made from the translated lines, so the Chinese answer given just above must
    // be in its input.
    expect(summaries->calls().at(0).text.contains(QStringLiteral("请今天发送报告。")),
           QStringLiteral("Summary input omitted final flushed translation"));

    summaries->resolve(0, QStringLiteral("一句话概括: 需核对库存变动明细并在今天发送报告。"));
    QCoro::Task<> settleSummary = sleepMs(clock, 10ms);
    co_await settleSummary;
    expect(controller->summaryState() == Summary::ready
               && controller->summaryText().contains(QStringLiteral("库存变动明细")),
           QStringLiteral("Caption summary did not reach ready state"));

    // Clearing the history while a summary runs.
    controller->summarizeTranscript(false);
    QCoro::Task<> secondSummary = waitForSummaryCalls(summaries, 2, clock);
    co_await secondSummary;
    controller->clearHistory();
    // Checked before the old summary answers: the reset must happen at once and not depend on that
    // answer coming.
    expect(controller->summaryState() == Summary::idle && controller->summaryText().isEmpty(),
           QStringLiteral("clearHistory did not reset summary"));

    // Resolving also sends this text through the delta sink first, so the controller must ignore
    // both the late partial text and the late final one.
    summaries->resolve(1, QStringLiteral("不应恢复的旧总结"));
    QCoro::Task<> settleLate = sleepMs(clock, 10ms);
    co_await settleLate;
    expect(controller->summaryState() == Summary::idle && controller->summaryText().isEmpty(),
           QStringLiteral("Late summary restored cleared state"));

    // A failed caption run writes no minutes.
    controller->prepareTranscriptTask();
    controller->receiveTranscript(QStringLiteral("Draft line before failure"));
    controller->stop(false);
    controller->setIssue(LiveCaptionsIssue{LiveCaptionsIssue::Kind::noSpeech, std::nullopt});
    QCoro::Task<> settleFailure = sleepMs(clock, 15ms);
    co_await settleFailure;
    // Two is the number of summaries asked for above. The 15 ms pause gives an unwanted third one
    // time to show up before the count is read.
    expect(summaries->calls().size() == 2, QStringLiteral("fail() must not trigger auto-summarization"));
}

} // namespace

// ---- Error and fixtures ----

Error::Error(Code code, QString text)
    : m_code(code)
    , m_text(std::move(text))
    , m_utf8(m_text.toUtf8())
{
}

// The first answer wins: a later resume() or fail() changes nothing, so a case may answer a
// request that has already been cancelled.
void SuspendedAnswer::resume(QString text)
{
    if (m_resumed)
        return;
    m_text = std::move(text);
    wake();
}

void SuspendedAnswer::fail(std::exception_ptr error)
{
    if (m_resumed)
        return;
    m_error = std::move(error);
    wake();
}

// Callers store the text or error first, because the coroutine may run on inside handle.resume().
// The flag is set and the handle taken out beforehand, so a nested call cannot resume the same
// coroutine twice. With no coroutine waiting, the outcome just stays stored.
void SuspendedAnswer::wake()
{
    m_resumed = true;
    if (const std::coroutine_handle<> handle = std::exchange(m_handle, {}))
        handle.resume();
}

// A stored error takes precedence over the text and is thrown into the awaiting coroutine.
QString SuspendedAnswer::Awaiter::await_resume() const
{
    if (answer->m_error)
        std::rethrow_exception(answer->m_error);
    return answer->m_text;
}

// An ordinary function, not a coroutine, so the request is in calls() as soon as it is made,
// before anyone awaits the returned task. The index is the number of earlier calls: the third
// request gets 2 and is answered under that number.
template <typename Call>
QCoro::Task<QString> SuspendingFixture<Call>::suspend(Call call)
{
    const int index = int(m_calls.size());
    m_calls.append(std::move(call));
    auto pending = std::make_shared<SuspendedAnswer>();
    m_pending.insert(index, pending);
    return awaitAnswer(std::move(pending));
}

template <typename Call>
void SuspendingFixture<Call>::cancelPending()
{
    // Taken first: a resumed task may ask again, and that request stays pending.
    const QMap<int, std::shared_ptr<SuspendedAnswer>> pending = std::exchange(m_pending, {});
    // Goes through the requests in index order, oldest first; their coroutines see a
    // CancellationError at the await.
    for (const std::shared_ptr<SuspendedAnswer>& answer : pending)
        answer->fail(std::make_exception_ptr(CancellationError()));
}

// The member templates are defined in this source file, so other sources can link against them
// just for the types listed here. A new kind of call needs its own line.
template class SuspendingFixture<CaptionTranslationCall>;
template class SuspendingFixture<CaptionSummaryCall>;

QCoro::Task<QString> CaptionTranslationFixture::translate(QString text, TargetLanguage source, TargetLanguage target)
{
    return suspend(Call{std::move(text), std::move(source), std::move(target)});
}

QCoro::Task<QString> CaptionSummaryFixture::summarize(QString text, TargetLanguage target,
                                                      LiveCaptionsController::DeltaSink onDelta)
{
    return suspend(Call{std::move(text), std::move(target), std::move(onDelta)});
}

// Imitates a summary that streams: the whole text goes to the delta sink as one piece, then the
// same text is the final answer. An index outside the list skips the sink.
void CaptionSummaryFixture::resolve(int index, const QString& text)
{
    if (index >= 0 && index < calls().size()) {
        // The sink is copied out of the list before it runs, so a request made from inside it may
        // grow the list without harm to the call in progress.
        if (const LiveCaptionsController::DeltaSink onDelta = calls().at(index).onDelta)
            onDelta(text);
    }
    answer(index, text);
}

// The closure shares ownership of the fixture, so the controller can still make requests while the
// case holds its own pointer to answer them. The request context is dropped, since no case looks
// at it.
LiveCaptionsController::Translation translationAdapter(std::shared_ptr<CaptionTranslationFixture> fixture)
{
    return [fixture](QString text, TargetLanguage source, TargetLanguage target, RequestContext) {
        return fixture->translate(std::move(text), std::move(source), std::move(target));
    };
}

LiveCaptionsController::Summarizer summaryAdapter(std::shared_ptr<CaptionSummaryFixture> fixture)
{
    return [fixture](QString text, TargetLanguage target, LiveCaptionsController::DeltaSink onDelta, RequestContext) {
        return fixture->summarize(std::move(text), std::move(target), std::move(onDelta));
    };
}

// ---- The engine under test ----

ControllerSubject::ControllerSubject(ControllerSetup setup)
    : m_controller(std::make_unique<LiveCaptionsController>(nullptr, std::move(setup.target), setup.timingScale,
                                                            setup.autoSummarize, std::move(setup.translation),
                                                            std::move(setup.summarizer), std::move(setup.clock)))
{
}

ControllerSubject::~ControllerSubject() = default;

// Hands out factories rather than objects, so that a stage starts with a transcript or controller
// that has no history. The one clock is shared between the controllers and the waits of the cases.
Subject Subject::real(std::shared_ptr<UiClock> clock)
{
    return Subject{[] { return std::make_unique<TranscriptSubject>(); },
                   [](ControllerSetup setup) { return std::make_shared<ControllerSubject>(std::move(setup)); },
                   std::move(clock)};
}

// ---- The cases ----

void expect(bool condition, const QString& message)
{
    if (!condition)
        throw Error(Error::expectation, message);
}

QCoro::Task<> waitForTranslationCalls(std::shared_ptr<CaptionTranslationFixture> fixture, int count,
                                      std::shared_ptr<UiClock> clock)
{
    return waitForCalls(std::move(fixture), count, std::move(clock), Error::translationWait,
                        QStringLiteral("Timed out waiting for subtitle translation "));
}

QCoro::Task<> waitForSummaryCalls(std::shared_ptr<CaptionSummaryFixture> fixture, int count,
                                  std::shared_ptr<UiClock> clock)
{
    return waitForCalls(std::move(fixture), count, std::move(clock), Error::summaryWait,
                        QStringLiteral("Timed out waiting for caption summary "));
}

QCoro::Task<> runSummaryRegression(Subject subject)
{
    const auto translations = std::make_shared<CaptionTranslationFixture>();
    const auto summaries = std::make_shared<CaptionSummaryFixture>();
    // Summaries are switched on and a summariser is given, unlike in run(), since stopping must
    // lead to a summary here.
    const std::shared_ptr<ControllerSubject> controller = subject.makeController(
        ControllerSetup{simplifiedChinese(), caseTimingScale, true, translationAdapter(translations),
                        summaryAdapter(summaries), subject.clock});
    controller->setSourceLocale(QStringLiteral("en-US"));
    controller->prepareTranscriptTask();

    std::exception_ptr failure;
    try {
        QCoro::Task<> cases = summaryCases(controller, translations, summaries, subject.clock);
        co_await cases;
    } catch (...) {
        failure = std::current_exception();
    }
    // The controller is stopped before the requests are failed, so the cancellations reach one
    // that is no longer running. Both fixtures are emptied even when a case has thrown, and the
    // failure goes on afterwards.
    controller->stop(false);
    translations->cancelPending();
    summaries->cancelPending();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> run(Subject subject)
{
    // Nothing to clean up yet when these fail.
    segmentationCases(subject);

    // Separate from the fixtures of the summary stage, so the indexes in lineCases() start at 0
    // and the two stages do not disturb each other's counts.
    const auto fixture = std::make_shared<CaptionTranslationFixture>();
    // No minutes writer: these cases never reach the minutes.
    const std::shared_ptr<ControllerSubject> controller = subject.makeController(
        ControllerSetup{simplifiedChinese(), caseTimingScale, false, translationAdapter(fixture), {}, subject.clock});
    controller->setSourceLocale(QStringLiteral("en-US"));
    controller->prepareTranscriptTask();

    std::exception_ptr failure;
    try {
        QCoro::Task<> lines = lineCases(controller, fixture, subject.clock);
        co_await lines;
        // Runs inside the same try block, so a failure in the summary stage still stops this
        // controller and cancels its requests. It is not reached when a line case fails.
        QCoro::Task<> summaries = runSummaryRegression(subject);
        co_await summaries;
    } catch (...) {
        failure = std::current_exception();
    }
    controller->stop(false);
    fixture->cancelPending();
    if (failure)
        std::rethrow_exception(failure);
}

// The form for callers with no engine of their own to test: it takes the real transcript and
// controller with the default clock.
QCoro::Task<> run()
{
    return run(Subject::real());
}

} // namespace CaptionRegression
