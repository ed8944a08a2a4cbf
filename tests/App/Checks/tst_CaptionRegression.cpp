// The caption regression cases on a hand-driven clock: they pass on the real caption engine, and
// each of their failure texts is reached by an engine with one fault stood in for the real one.
// Every request to the fixtures is counted while it is suspended, so a case that ends leaving a
// controller task waiting for ever shows.
#include "App/Checks/CaptionRegression.h"

#include "Util/Async/CancelToken.h"
#include "support/PreferencesSandbox.h"

#include <QCoreApplication>
#include <QTest>

using namespace CaptionRegression;
using Line = ControllerSubject::Line;
using Utterances = QList<CaptionTranscript::Utterance>;
using Translation = LiveCaptionsController::Translation;
using Summarizer = LiveCaptionsController::Summarizer;

namespace {

// What a faulty controller remembers between its operations and its engine closures.
struct FaultState {
    QString priorTranscript;
    QString latestTranscript;
    // The newest answer to arrive, even one the real controller turned away as outdated.
    std::optional<QString> lastAnswer;
    // Set once stop() has returned and not reset, so a fault can tell an answer that came after
    // the stop.
    bool stopped = false;
    // Set once clearHistory() has returned and not reset; an answer arriving from then on counts
    // as late.
    bool cleared = false;
    // While this holds a text, the controller reports its summary as ready with that text,
    // whatever the real one says.
    std::optional<QString> lateSummary;
    // While set, these lines stand in for the whole list the controller shows.
    std::optional<QList<Line>> restored;
    // The real lines as they stood just before the latest clear, which a fault may bring back.
    QList<Line> beforeClear;
};

// A transcript whose operations a row may replace; the real one underneath is reachable.
class HookedTranscript : public TranscriptSubject {
public:
    // Hooks left empty fall through to the real operation. Those that act on the transcript are
    // given the object itself, so that they can still call the real one and change only part of
    // what it does.
    std::function<void(HookedTranscript&, const QString&)> onBeginTask;
    std::function<void(HookedTranscript&, const QString&)> onUpdate;
    std::function<Utterances(const HookedTranscript&)> onUtterances;
    std::function<QStringList(const QString&)> onSentences;
    std::function<double(const QString&, bool)> onTranslationDelay;

    // Calls made through this reach the engine's transcript directly and skip the hooks, so a hook
    // can use it without calling itself again.
    CaptionTranscript& raw() { return transcript; }
    // The qualified call avoids virtual dispatch; calling utterances() from the onUtterances hook
    // would recurse without end.
    Utterances realUtterances() const { return TranscriptSubject::utterances(); }

    void beginTask(const QString& code) override
    {
        onBeginTask ? onBeginTask(*this, code) : TranscriptSubject::beginTask(code);
    }
    void update(const QString& text) override { onUpdate ? onUpdate(*this, text) : TranscriptSubject::update(text); }
    Utterances utterances() const override { return onUtterances ? onUtterances(*this) : realUtterances(); }
    QStringList sentences(const QString& text, const QString& code) const override
    {
        // The hook sees the text but not the language code, so a replaced split is the same for
        // every language.
        return onSentences ? onSentences(text) : TranscriptSubject::sentences(text, code);
    }
    double translationDelay(const QString& text, bool complete) const override
    {
        return onTranslationDelay ? onTranslationDelay(text, complete) : TranscriptSubject::translationDelay(text, complete);
    }
};

// A controller whose operations a row may replace.
class HookedController : public ControllerSubject {
public:
    // The base is built first and gets `setup` as an lvalue, not moved, because the flag and the
    // closure below are still read from it afterwards.
    HookedController(ControllerSetup setup, std::shared_ptr<FaultState> state)
        : ControllerSubject(setup)
        , state(std::move(state))
        , autoSummarize(setup.autoSummarize)
        , translation(setup.translation)
    {
    }

    // The same object the setup fault's closures captured; through it a closure learns of a stop
    // or a clear, and lines() and the summary getters learn of an answer.
    const std::shared_ptr<FaultState> state;
    // The flag after any setup fault has changed it. Hooks that start a summary themselves check
    // it, so that a controller made without automatic minutes does not get them.
    const bool autoSummarize;
    // The closure the controller translates with.
    const Translation translation;
    // Each hook replaces the call into the real controller, but the bookkeeping in the overrides
    // below runs with or without one.
    std::function<void(HookedController&, const QString&)> onReceive;
    std::function<void(HookedController&, const QString&)> onTarget;
    std::function<void(HookedController&)> onClear;
    std::function<void(HookedController&, bool)> onStop;
    std::function<void(HookedController&, bool)> onSummarize;
    std::function<void(HookedController&, std::optional<LiveCaptionsIssue>)> onIssue;
    std::function<QList<Line>(const HookedController&)> onLines;
    std::function<QString(const Line&)> onRecordText;

    // Calls through this skip both the hooks and the bookkeeping: a text a hook sends this way
    // does not move `priorTranscript` on.
    LiveCaptionsController& raw() const { return controller(); }
    // Leaves out both `restored` and the onLines hook, which lets that hook start from the true
    // list without recursing.
    QList<Line> realLines() const { return ControllerSubject::lines(); }

    void receiveTranscript(const QString& text) override
    {
        // Shifts the texts before the controller sees the new one, so a request made while the
        // text is being received already finds the right prior text.
        state->priorTranscript = std::exchange(state->latestTranscript, text);
        onReceive ? onReceive(*this, text) : ControllerSubject::receiveTranscript(text);
    }
    void setTargetLanguageCode(const QString& code) override
    {
        onTarget ? onTarget(*this, code) : ControllerSubject::setTargetLanguageCode(code);
    }
    void clearHistory() override
    {
        // Taken before the clear, since afterwards there would be nothing left to restore.
        state->beforeClear = realLines();
        onClear ? onClear(*this) : ControllerSubject::clearHistory();
        // Set after the call, so that an answer handled during the clear itself is not taken for a
        // late one.
        state->cleared = true;
    }
    void stop(bool flush) override
    {
        onStop ? onStop(*this, flush) : ControllerSubject::stop(flush);
        // As with the clear, only what arrives after the stop has returned finds this set.
        state->stopped = true;
    }
    void summarizeTranscript(bool wait) override
    {
        onSummarize ? onSummarize(*this, wait) : ControllerSubject::summarizeTranscript(wait);
    }
    void setIssue(std::optional<LiveCaptionsIssue> issue) override
    {
        onIssue ? onIssue(*this, issue) : ControllerSubject::setIssue(issue);
    }
    QList<Line> lines() const override
    {
        // Comes before the hook: once a fault has restored cleared lines, they are shown until the
        // controller is gone.
        if (state->restored)
            return *state->restored;
        return onLines ? onLines(*this) : realLines();
    }
    QString recordText(const Line& line) const override
    {
        return onRecordText ? onRecordText(line) : ControllerSubject::recordText(line);
    }
    SummaryState summaryState() const override
    {
        // Paired with summaryText() below; both switch on the same field, so the state and the
        // text change together.
        return state->lateSummary ? SummaryState::ready : ControllerSubject::summaryState();
    }
    QString summaryText() const override
    {
        return state->lateSummary ? *state->lateSummary : ControllerSubject::summaryText();
    }
};

using TranscriptFault = std::function<void(HookedTranscript&)>;
using ControllerFault = std::function<void(HookedController&)>;
// Changes what the controller is made with: its closures or its flags.
using SetupFault = std::function<void(ControllerSetup&, std::shared_ptr<FaultState>)>;

// One deviation from the real engine, in up to three places. The rows fill the members by
// position, so `{{}, {}, f}` is a fault in the setup alone; an empty member leaves that part as it
// is.
struct Fault {
    TranscriptFault transcript = {};
    ControllerFault controller = {};
    SetupFault setup = {};
};

// Requests into the fixtures that have not come back yet.
struct InFlight {
    // Goes up as a request starts and down as its coroutine ends; a count above zero after a run
    // means something is still waiting.
    int count = 0;
};

// The pointer is taken by value and so lives in the coroutine's frame, where it stays valid for as
// long as the request is suspended.
QCoro::Task<QString> counted(QCoro::Task<QString> request, std::shared_ptr<InFlight> inFlight)
{
    ++inFlight->count;
    // A destructor lowers the count, so an answer and an exception are counted alike; a plain
    // decrement after the await would be skipped when the request throws.
    struct Leave {
        std::shared_ptr<InFlight> inFlight;
        ~Leave() { --inFlight->count; }
    } leave{inFlight};
    co_return co_await request;
}

// Builds the factories the cases make their transcripts and controllers with. Each call gives a
// new object with the fault already in place, while `inFlight` is shared by all controllers of the
// run, so its count covers every one of them.
Subject subjectWith(const Fault& fault, std::shared_ptr<UiClock> clock, std::shared_ptr<InFlight> inFlight)
{
    Subject subject;
    subject.clock = std::move(clock);
    // The fault is captured by value, as the factory may be called long after the caller's own
    // copy has gone.
    subject.makeTranscript = [fault]() -> std::unique_ptr<TranscriptSubject> {
        auto transcript = std::make_unique<HookedTranscript>();
        if (fault.transcript)
            fault.transcript(*transcript);
        return transcript;
    };
    subject.makeController = [fault, inFlight](ControllerSetup setup) -> std::shared_ptr<ControllerSubject> {
        // The closure is copied before the setup's is replaced; a wrapper that looked it up in the
        // setup later would find itself.
        const Translation translation = setup.translation;
        // Counting goes on before the fault, so the fault's wrapper ends up outside it:
        // controller, fault, counter, fixture. The count therefore covers requests that really
        // reach the fixture, and a text the fault rewrites is what the fixture gets.
        setup.translation = [translation, inFlight](QString text, TargetLanguage source, TargetLanguage target,
                                                    RequestContext context) {
            return counted(translation(text, source, target, context), inFlight);
        };
        // An empty summariser stays empty; wrapping it would make the controller believe it has
        // one and then call nothing.
        if (const Summarizer summarizer = setup.summarizer) {
            setup.summarizer = [summarizer, inFlight](QString text, TargetLanguage target,
                                                      LiveCaptionsController::DeltaSink onDelta, RequestContext context) {
                return counted(summarizer(text, target, onDelta, context), inFlight);
            };
        }
        // One state for each controller, so that a stop or clear in one case does not set off the
        // fault in the next.
        const auto state = std::make_shared<FaultState>();
        // Has to run before the controller is made, because the controller takes its closures and
        // flags from the setup at construction.
        if (fault.setup)
            fault.setup(setup, state);
        auto controller = std::make_shared<HookedController>(std::move(setup), state);
        // The hooks go in before the cases get the object, so not even the first operation misses
        // them.
        if (fault.controller)
            fault.controller(*controller);
        return controller;
    };
    return subject;
}

// How a run ended: `finished` without an error is a pass, with one a failed case, and neither when
// the clock's minute ran out first.
struct Outcome {
    bool finished = false;
    std::exception_ptr error;
};

// Turns the end of a coroutine into a flag that a plain loop can poll. The outcome is shared, so
// it still exists for the coroutine if the loop gives up while the cases are suspended.
QCoro::Task<> settle(QCoro::Task<> task, std::shared_ptr<Outcome> outcome)
{
    try {
        co_await task;
    } catch (...) {
        // Kept whole rather than as a text, so the test can rethrow it and look at its type, code
        // and message.
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
}

// Runs the cases, turning the event loop and moving the clock a millisecond at a time, for at
// most a minute of the clock's time.
Outcome runOn(const Subject& subject, ManualUiClock& clock)
{
    const auto outcome = std::make_shared<Outcome>();
    QCoro::Task<> cases = run(subject);
    QCoro::Task<> watcher = settle(std::move(cases), outcome);
    // The limit is 60,000 steps of the manual clock, not a minute of real time. Pending events are
    // handled before each step, so a coroutine that has become ready goes on before the next timer
    // can fall due.
    for (int ms = 0; !outcome->finished && ms < 60'000; ++ms) {
        QCoreApplication::processEvents();
        clock.advance(1);
    }
    // One more turn lets work posted in the last step finish before the caller compares the
    // in-flight count.
    QCoreApplication::processEvents();
    return *outcome;
}

// ---- Stand-ins for the translation and minutes closures ----

// Hands `transform`'s text to the inner translation.
SetupFault translationSends(std::function<QString(const FaultState&, const QString&)> transform)
{
    // Only the request changes; the line the controller holds keeps its own text. `transform`
    // reads the state at the moment of each request, not when the fault is installed.
    return [transform](ControllerSetup& setup, std::shared_ptr<FaultState> state) {
        const Translation inner = setup.translation;
        setup.translation = [inner, transform, state](QString text, TargetLanguage source, TargetLanguage target,
                                                      RequestContext context) {
            return inner(transform(*state, text), source, target, context);
        };
    };
}

// If the request throws, `onAnswer` is not called and the exception goes on to the controller.
// `onAnswer` may throw as well, which looks to the controller like a failed request. Everything is
// taken by value because parameters live in the coroutine's frame, whereas the captures of a
// lambda coroutine go with the lambda.
QCoro::Task<QString> afterAnswer(QCoro::Task<QString> request, std::shared_ptr<FaultState> state,
                                 std::function<QString(FaultState&, QString)> onAnswer)
{
    QString answer = co_await request;
    co_return onAnswer(*state, std::move(answer));
}

// Passes every translation answer through `onAnswer` as it arrives.
SetupFault translationAnswers(std::function<QString(FaultState&, QString)> onAnswer)
{
    return [onAnswer](ControllerSetup& setup, std::shared_ptr<FaultState> state) {
        const Translation inner = setup.translation;
        setup.translation = [inner, onAnswer, state](QString text, TargetLanguage source, TargetLanguage target,
                                                     RequestContext context) {
            // Runs even for an answer the controller will reject, since the wrapper sits between
            // the fixture and the controller.
            return afterAnswer(inner(text, source, target, context), state, onAnswer);
        };
    };
}

// Passes every minutes answer through `onAnswer` as it arrives; `input` rewrites the request.
SetupFault summaryAnswers(std::function<QString(FaultState&, QString)> onAnswer,
                          std::function<QString(const QString&)> input = {})
{
    // `onDelta` goes to the inner summariser untouched, so `onAnswer` sees the final answer but
    // not the pieces delivered on the way. Without an `input` function the request text stays as
    // it is.
    return [onAnswer, input](ControllerSetup& setup, std::shared_ptr<FaultState> state) {
        const Summarizer inner = setup.summarizer;
        if (!inner)
            return;
        setup.summarizer = [inner, onAnswer, input, state](QString text, TargetLanguage target,
                                                           LiveCaptionsController::DeltaSink onDelta,
                                                           RequestContext context) {
            return afterAnswer(inner(input ? input(text) : text, target, onDelta, context), state, onAnswer);
        };
    };
}

// For a request made only to be seen by the fixture: neither its answer nor its failure matters,
// and nobody awaits the task to receive an exception.
QCoro::Task<> discard(QCoro::Task<QString> request)
{
    try {
        co_await request;
    } catch (...) {
    }
}

// Compared as a prefix, so codes with a script or region, such as "zh-Hans", match too.
const QString chinese = QStringLiteral("zh");

} // namespace

// Lets a Fault be a column of the data table, which stores its values by meta type. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class CaptionRegressionTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ManualUiClock> clock;
    // Replaced before every test function and every data row, so a request left over from one row
    // cannot spoil the count of the next.
    std::shared_ptr<InFlight> inFlight;

private Q_SLOTS:
    void initTestCase() { PreferencesSandbox::reset(); }

    void init()
    {
        // With a new clock, timers set on the previous row's clock cannot fire in this one.
        clock = std::make_shared<ManualUiClock>();
        inFlight = std::make_shared<InFlight>();
    }

    void passesOnTheRealEngine()
    {
        // An empty fault still goes through the hooked classes, so the failing rows below differ
        // from this passing run by their fault alone.
        const Outcome outcome = runOn(subjectWith(Fault{}, clock, inFlight), *clock);
        QVERIFY(outcome.finished);
        if (outcome.error) {
            try {
                // Rethrown only to put the failed case's own text into the test report.
                std::rethrow_exception(outcome.error);
            } catch (const Error& error) {
                QFAIL(qPrintable(error.text()));
            }
        }
        // The clean-up of a passing run ends what was still pending too.
        QCOMPARE(inFlight->count, 0);
    }

    // Each row pairs one fault with the text it must be caught by. A run ends at its first
    // failure, so a fault has to leave every earlier check satisfied; one that breaks too much is
    // reported with another text and the row fails.
    void faultyEngineFails_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        // Most faults break an expectation, hence the default; rows whose fault shows as a wait
        // that runs out name their own code.
        const auto row = [](const char* name, Fault fault, const char* text, int code = Error::expectation) {
            QTest::newRow(name) << fault << QString::fromUtf8(text) << code;
        };

        // ---- Transcript faults ----
        row("a row per partial result",
            {[](HookedTranscript& t) {
                 // Moves the current draft rows to the archive before each update, so the words so
                 // far stay behind as rows of their own and the next result starts afresh.
                 t.onUpdate = [](HookedTranscript& self, const QString& text) {
                     self.raw().archived.append(std::exchange(self.raw().active, {}));
                     self.raw().update(text);
                 };
             }},
            "Word updates created separate subtitle rows");
        row("a draft row that moved",
            {[](HookedTranscript& t) {
                 t.onUpdate = [](HookedTranscript& self, const QString& text) {
                     // The texts come out right, but every row gets a new id at each update, so
                     // the same draft no longer counts as the same row.
                     self.raw().update(text);
                     for (CaptionTranscript::Utterance& utterance : self.raw().active)
                         utterance.id = QUuid::createUuid();
                 };
             }},
            "Draft row moved");
        row("only the new words shown",
            {[](HookedTranscript& t) {
                 auto previous = std::make_shared<QString>();
                 t.onUpdate = [previous](HookedTranscript& self, const QString& text) {
                     const bool grows = !previous->isEmpty() && text.startsWith(*previous);
                     self.raw().update(grows ? text.mid(previous->size()) : text);
                     *previous = text;
                 };
             }},
            "Lost sentence context");
        row("sentences never split",
            {[](HookedTranscript& t) {
                 t.onUpdate = [](HookedTranscript& self, const QString& text) {
                     self.raw().update(text);
                     QList<CaptionTranscript::Utterance>& active = self.raw().active;
                     // Folds the second row into the first until one is left: "A.", "B.", "C."
                     // become "A. B. C." under the first row's id.
                     while (active.size() > 1)
                         active.first().text += QLatin1Char(' ') + active.takeAt(1).text;
                 };
             }},
            "Complete sentences did not split");
        row("new ids when the count changes",
            {[](HookedTranscript& t) {
                 t.onUpdate = [](HookedTranscript& self, const QString& text) {
                     // Ids change only when the number of rows does, for example from two back to
                     // one. A draft that merely grows keeps its id, which gets this fault past the
                     // check of the moved draft row.
                     const qsizetype before = self.raw().active.size();
                     self.raw().update(text);
                     if (self.raw().active.size() != before) {
                         for (CaptionTranscript::Utterance& utterance : self.raw().active)
                             utterance.id = QUuid::createUuid();
                     }
                 };
             }},
            "ASR correction duplicated the sentence");
        row("merged sentences leave a row behind",
            {[](HookedTranscript& t) {
                 t.onUpdate = [](HookedTranscript& self, const QString& text) {
                     // A copy of the rows before the update, which the update cannot change.
                     const QList<CaptionTranscript::Utterance> before = self.raw().active;
                     self.raw().update(text);
                     // When three rows shrink to two, `before.mid(2)` puts the old third one back.
                     if (self.raw().active.size() < before.size())
                         self.raw().active.append(before.mid(self.raw().active.size()));
                 };
             }},
            "Revised punctuation left an obsolete subtitle");
        row("equal texts merged",
            {[](HookedTranscript& t) {
                 // Falsifies only what is read out; the transcript itself still holds both rows.
                 // Just neighbours are compared, so "Yes", "Yes" becomes one row while "Yes",
                 // "No", "Yes" stays three.
                 t.onUtterances = [](const HookedTranscript& self) {
                     Utterances kept;
                     for (const CaptionTranscript::Utterance& utterance : self.realUtterances()) {
                         if (kept.isEmpty() || kept.last().text != utterance.text)
                             kept.append(utterance);
                     }
                     return kept;
                 };
             }},
            "Repeated real utterance was incorrectly deduplicated");
        row("nothing carried into a renewed task",
            {[](HookedTranscript& t) {
                 // Closing the session first leaves the new task no unfinished sentence to
                 // continue.
                 t.onBeginTask = [](HookedTranscript& self, const QString& code) {
                     self.raw().finishSession();
                     self.raw().beginTask(code);
                 };
             }},
            "Recognizer renewal split an unfinished sentence");
        row("the carried text forgotten",
            {[](HookedTranscript& t) {
                 // Here the session stays open and only the carried text is lost. It is cleared
                 // after beginTask(), which is what prepares it for the new task.
                 t.onBeginTask = [](HookedTranscript& self, const QString& code) {
                     self.raw().beginTask(code);
                     self.raw().carry.clear();
                 };
             }},
            "Task carry lost context");
        row("Chinese joined with a space",
            {[](HookedTranscript& t) {
                 t.onBeginTask = [](HookedTranscript& self, const QString& code) {
                     self.raw().beginTask(code);
                     // Limited to Chinese codes and a carry that is not empty, so that renewal in
                     // other languages still passes.
                     if (code.startsWith(chinese) && !self.raw().carry.isEmpty())
                         self.raw().carry += QLatin1Char(' ');
                 };
             }},
            "Chinese task carry inserted spaces");
        row("unbounded pieces",
            {[](HookedTranscript& t) { t.onSentences = [](const QString& text) { return QStringList{text}; }; }},
            "Unpunctuated speech was not bounded");
        row("a piece of 241 characters",
            {[](HookedTranscript& t) {
                 // A text of 300 characters gives pieces of 241 and 59. Unlike the row above, this
                 // does split, so it shows that the length of a piece is checked and not just the
                 // number of pieces.
                 t.onSentences = [](const QString& text) { return QStringList{text.left(241), text.mid(241)}; };
             }},
            "Unpunctuated speech was not bounded");
        row("short fragments wait like any unfinished line",
            {[](HookedTranscript& t) {
                 // Looks at `complete` alone, so a fragment of a word or two gets the same delay
                 // as a long unfinished line.
                 t.onTranslationDelay = [](const QString&, bool complete) { return complete ? 0.45 : 1.0; };
             }},
            "Short fragments are still translated after brief hesitation");

        // ---- Controller faults: translation and lines ----
        row("partial words translated",
            {{},
             [](HookedController& c) {
                 // Asks for the newest line's translation after every partial result instead of
                 // leaving the moment to the controller.
                 c.onReceive = [](HookedController& self, const QString& text) {
                     self.raw().receiveTranscript(text);
                     self.raw().scheduleTranslation(self.raw().lines().last().id, true);
                 };
             }},
            "Partial words triggered translation requests");
        row("a suffix sent",
            {{}, {}, translationSends([](const FaultState& state, const QString& text) {
                 const QString& prior = state.priorTranscript;
                 return !prior.isEmpty() && text.startsWith(prior) ? text.mid(prior.size()).trimmed() : text;
             })},
            "Backend received a suffix instead of a sentence");
        row("the speech language not forwarded",
            {{}, {},
             [](ControllerSetup& setup, std::shared_ptr<FaultState>) {
                 const Translation inner = setup.translation;
                 setup.translation = [inner](QString text, TargetLanguage, TargetLanguage target, RequestContext context) {
                     // Passes the target in both places, so the fixture is told the speech is
                     // already in the language asked for.
                     return inner(text, target, target, context);
                 };
             }},
            "ASR source language was not forwarded");
        row("an older answer kept",
            {[](HookedTranscript&) {},
             [](HookedController& c) {
                 // Puts the last answer to arrive on the last translated line, whichever wording
                 // it was for. The real controller may have dropped that answer; lines still
                 // waiting are left alone.
                 c.onLines = [](const HookedController& self) {
                     QList<Line> lines = self.realLines();
                     if (!lines.isEmpty() && lines.last().state == Line::State::translated && self.state->lastAnswer)
                         lines.last().translation = *self.state->lastAnswer;
                     return lines;
                 };
             },
             translationAnswers([](FaultState& state, QString answer) {
                 // Only records the answer and passes it on unchanged; the hook above does the
                 // harm.
                 state.lastAnswer = answer;
                 return answer;
             })},
            "An older translation overwrote revised recognition");
        row("a same-language line keeping its translation",
            {{},
             [](HookedController& c) {
                 // Ignores a switch to the language being spoken, so the translations made for the
                 // previous target stay on the lines.
                 c.onTarget = [](HookedController& self, const QString& code) {
                     if (code != LiveCaptionsController::language(self.raw().sourceLocale()).code)
                         self.raw().setTargetLanguageCode(code);
                 };
             }},
            "Same-language subtitles kept duplicate or stale translations");
        row("a same-language copy with the text twice",
            {{},
             [](HookedController& c) {
                 // Only the text meant for copying is doubled; the lines themselves remain
                 // correct.
                 c.onRecordText = [](const Line& line) { return line.source + QLatin1Char('\n') + line.source; };
             }},
            "Copy duplicated same-language content");
        row("same-language mode still asking",
            {{},
             [](HookedController& c) {
                 // The real switch comes first, so the lines look right and only the extra request
                 // gives the fault away.
                 c.onTarget = [](HookedController& self, const QString& code) {
                     self.raw().setTargetLanguageCode(code);
                     const TargetLanguage speech = LiveCaptionsController::language(self.raw().sourceLocale());
                     if (code == speech.code && !self.raw().lines().isEmpty()) {
                         // Straight to the closure, as a controller that ignores the same language would.
                         const Line line = self.raw().lines().last();
                         // The closure is called while this argument is evaluated, so the request
                         // is made although nobody awaits `asked`. It is the counted closure, so
                         // the in-flight count includes it.
                         QCoro::Task<> asked = discard(
                             self.translation(line.source, speech, *TargetLanguage::find(code), RequestContext{}));
                     }
                 };
             }},
            "Same-language mode called the translation backend");
        row("cleared history restored",
            {{}, {},
             translationAnswers([](FaultState& state, QString answer) {
                 // The first answer after a clear brings the old lines back through `restored`.
                 // The answer itself is passed on unchanged, so the controller's own handling of
                 // it is not disturbed.
                 if (state.cleared && !state.beforeClear.isEmpty())
                     state.restored = state.beforeClear;
                 return answer;
             })},
            "Late translation restored cleared history");
        row("the last phrase cut on stop",
            {{},
             [](HookedController& c) {
                 // Drops the last word before the real stop: an unfinished "see you tomorrow" is
                 // flushed as "see you". Complete lines, and stops without a flush, are left as
                 // they are.
                 c.onStop = [](HookedController& self, bool flush) {
                     const QList<Line> lines = self.raw().lines();
                     if (flush && !lines.isEmpty() && !lines.last().complete)
                         self.raw().receiveTranscript(lines.last().source.section(QLatin1Char(' '), 0, -2));
                     self.raw().stop(flush);
                 };
             }},
            "Stop discarded the last unfinished phrase");
        row("the last phrase dropped on stop",
            {{},
             [](HookedController& c) {
                 // Turns every stop into one without a flush. The last phrase is then never
                 // translated, so the fault shows as a wait that runs out and not as a wrong text.
                 c.onStop = [](HookedController& self, bool) { self.raw().stop(false); };
             }},
            "Timed out waiting for subtitle translation 5", Error::translationWait);
        row("an answer after the stop dropped",
            {{}, {},
             translationAnswers([](FaultState& state, QString answer) -> QString {
                 // Thrown in place of the answer, so the controller sees a cancelled request;
                 // answers from before the stop pass normally.
                 if (state.stopped)
                     throw CancellationError();
                 return answer;
             })},
            "Stop did not finish the pending subtitle");

        // ---- Controller faults: the minutes ----
        row("no summary on stop",
            {{}, {}, [](ControllerSetup& setup, std::shared_ptr<FaultState>) { setup.autoSummarize = false; }},
            "Stop with autoSummarize did not enter summary flow");
        row("the summary started early",
            {{},
             [](HookedController& c) {
                 // Asks for the minutes straight after the stop and without waiting, while the
                 // flushed phrase may still be in translation.
                 c.onStop = [](HookedController& self, bool flush) {
                     self.raw().stop(flush);
                     if (flush && self.autoSummarize)
                         self.raw().summarizeTranscript(false);
                 };
             }},
            "Summarizer fired before pending final translation completed");
        row("minutes written from the sources alone",
            {{}, {},
             summaryAnswers([](FaultState&, QString answer) { return answer; },
                            [](const QString& input) {
                                // Keeps the lines that begin with "[", which carry the sources,
                                // and drops the rest, translations included. The answer is left
                                // alone, so only the input gives the fault away.
                                QStringList sources;
                                for (const QString& line : input.split(QLatin1Char('\n'))) {
                                    if (line.startsWith(QLatin1Char('[')))
                                        sources.append(line);
                                }
                                return sources.join(QLatin1Char('\n'));
                            })},
            "Summary input omitted final flushed translation");
        row("the minutes' answer lost",
            {{}, {}, summaryAnswers([](FaultState&, QString) { return QString(); })},
            "Caption summary did not reach ready state");
        row("a running summary kept on clear",
            {{},
             [](HookedController& c) {
                 // Skips the clear while a summary is running, though the override still marks the
                 // history as cleared. At other times the clear is real, so the checks on cleared
                 // lines hold.
                 c.onClear = [](HookedController& self) {
                     if (self.raw().summaryState() != LiveCaptionsController::SummaryState::summarizing)
                         self.raw().clearHistory();
                 };
             }},
            "clearHistory did not reset summary");
        row("a late summary restoring state",
            {{}, {},
             summaryAnswers([](FaultState& state, QString answer) {
                 // Keeps an answer that arrives after a clear. From then on the controller reports
                 // a ready summary, even if the real one threw the answer away.
                 if (state.cleared)
                     state.lateSummary = answer;
                 return answer;
             })},
            "Late summary restored cleared state");
        row("fail() summarising",
            {{},
             [](HookedController& c) {
                 // The issue is set as usual and then, wrongly, a summary follows. Clearing an
                 // issue passes an empty value and starts nothing.
                 c.onIssue = [](HookedController& self, std::optional<LiveCaptionsIssue> issue) {
                     self.raw().setIssue(issue);
                     if (issue && self.autoSummarize)
                         self.raw().summarizeTranscript(true);
                 };
             }},
            "fail() must not trigger auto-summarization");
        // Only requests made through the subject are swallowed; a summary the real controller
        // starts by itself when it stops does not pass this hook. The fault therefore shows as a
        // wait that times out.
        row("a summary never asked for",
            {{}, [](HookedController& c) { c.onSummarize = [](HookedController&, bool) {}; }},
            "Timed out waiting for caption summary 2", Error::summaryWait);
    }

    void faultyEngineFails()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, text);
        QFETCH(int, code);
        // The clock and the counter belong to this row alone, and the run ends at the fault's
        // first failed check.
        const Outcome outcome = runOn(subjectWith(fault, clock, inFlight), *clock);
        QVERIFY(outcome.finished);
        // Without this check a fault that no case notices would leave nothing to rethrow below.
        QVERIFY2(outcome.error, "the cases passed");
        try {
            std::rethrow_exception(outcome.error);
        } catch (const Error& error) {
            // The exact text is compared, so a fault caught by some other check than its own fails
            // the row.
            QCOMPARE(error.text(), text);
            QCOMPARE(int(error.code()), code);
            QCOMPARE(QString::fromUtf8(error.what()), text);
        }
        // A failed run, too, must end every request it started; one left suspended keeps the count
        // above zero.
        QCOMPARE(inFlight->count, 0);
    }
};

// The cases need an event loop but no windows, so a core application is enough and no display is
// required.
QTEST_GUILESS_MAIN(CaptionRegressionTest)
#include "tst_CaptionRegression.moc"
