/*
 * Runs the ordered tests inside one coroutine and turns the log into a report and an exit status.
 * run() enters a local event loop, which starts the body task and then polls every 20 ms for its
 * end or the deadline. Both outcomes, and an interrupt, go through stop(), which settles the
 * result once and quits the loop so that report() can write it. Runner and task share a State
 * through shared pointers, and its flags tell a task that resumes late to leave the log and the
 * stream alone.
 */
#include "App/Regression/RegressionRunner.h"

#include "App/Regression/RegressionLog.h"
#include "Translate/ErrorDescription.h"

#include <QEventLoop>
#include <QIODevice>
#include <QTimer>

#include <exception>

const QString RegressionRunner::passLine = QStringLiteral(
    "PASS: sentence captions, ASR corrections, stale translations, same-language captions, recovery, selection "
    "toolbar/gestures, floating panel placement, workspace activation tracking, runtime, cache, privacy, single LLM "
    "response, Office copies/formulas, DOM restore, modes, stale tickets and dynamic updates");
const QString RegressionRunner::timedOutMessage = QStringLiteral("Regression suite timed out");
const QString RegressionRunner::interruptedMessage = QStringLiteral("Regression suite interrupted");

RegressionItem RegressionItem::plain(QString name, std::function<void()> test) {
    return {std::move(name), Kind::Plain, std::move(test), {}};
}

RegressionItem RegressionItem::throwing(QString name, std::function<void()> test) {
    return {std::move(name), Kind::Throwing, std::move(test), {}};
}

RegressionItem RegressionItem::async(QString name, std::function<QCoro::Task<>()> test) {
    return {std::move(name), Kind::Async, {}, std::move(test)};
}

RegressionItem RegressionItem::asyncThrowing(QString name, std::function<QCoro::Task<>()> test) {
    return {std::move(name), Kind::AsyncThrowing, {}, std::move(test)};
}

RegressionRunner::Options RegressionRunner::Options::fromEnvironment(const std::optional<QByteArray>& githubActions) {
    Options options;
    const bool buildMachine = githubActions && *githubActions == "true";
    options.deadline = std::chrono::seconds(buildMachine ? 180 : 40);
    options.announcePhases = buildMachine;
    return options;
}

RegressionRunner::Options RegressionRunner::Options::fromEnvironment() {
    if (!qEnvironmentVariableIsSet("GITHUB_ACTIONS"))
        return fromEnvironment(std::nullopt);
    return fromEnvironment(qgetenv("GITHUB_ACTIONS"));
}

// Shared by the runner and its body task: the task may outlive the runner (it is never
// cancelled, only abandoned), so it owns everything it touches.
struct RegressionRunner::State {
    RegressionOrder order;
    RegressionLog* log = nullptr;
    QIODevice* err = nullptr;
    bool announce = false;
    bool finished = false;  // the body ended, by completing or by a thrown error
    bool stopped = false;   // the pump has stopped
    bool abandoned = false; // stopped before the body ended: the body must touch nothing more
    QEventLoop* loop = nullptr;
};

namespace {

// Parameters by value: the frame outlives the call that starts it.
QCoro::Task<> runBody(std::shared_ptr<RegressionRunner::State> state);

} // namespace

RegressionRunner::RegressionRunner(RegressionOrder order, Options options, RegressionLog& log, QIODevice& out,
                                   QIODevice& err, Clock clock)
    : m_order(std::move(order))
    , m_options(options)
    , m_log(log)
    , m_out(out)
    , m_err(err)
    , m_clock(std::move(clock)) {}

RegressionRunner::~RegressionRunner() {
    // A body left suspended must never run another item once its runner is gone.
    if (m_state) {
        m_state->abandoned = m_state->abandoned || !m_state->finished;
        m_state->loop = nullptr;
    }
}

qsizetype RegressionRunner::itemCount() const {
    qsizetype count = 0;
    for (const RegressionPhase& phase : m_order)
        count += qsizetype(phase.items.size());
    return count;
}

void RegressionRunner::announcePhase(QIODevice& err, bool announce, const QString& title) {
    if (!announce)
        return;
    err.write((QStringLiteral("Regression: ") + title + QLatin1Char('\n')).toUtf8());
}

namespace {

QCoro::Task<> runBody(std::shared_ptr<RegressionRunner::State> state) {
    // One try spans both loops, so the first exception skips the rest of its phase and the later
    // phases.
    try {
        for (const RegressionPhase& phase : state->order) {
            if (state->abandoned)
                co_return;
            RegressionRunner::announcePhase(*state->err, state->announce, phase.title);
            for (const RegressionItem& item : phase.items) {
                // The flag can change during an item that suspends or runs an event loop, hence
                // the check before each one.
                if (state->abandoned)
                    co_return;
                // An awaited item gives control back to the event loop while it waits. A
                // synchronous one does not, so the deadline is not checked until it has returned
                // and the body next suspends or ends, unless the item runs a loop itself.
                if (item.isAsync())
                    co_await item.callAsync();
                else
                    item.call();
            }
        }
    } catch (...) {
        if (state->abandoned)
            co_return;
        state->log->record(localizedDescription(std::current_exception()));
    }
    if (!state->abandoned)
        state->finished = true;
}

} // namespace

int RegressionRunner::run() {
    auto state = std::make_shared<State>();
    // A copy, so the callables and what they capture stay alive for a task that outlives the
    // runner.
    state->order = m_order;
    state->log = &m_log;
    state->err = &m_err;
    state->announce = m_options.announcePhases;
    m_state = state;

    const auto deadline = m_clock() + m_options.deadline;
    QEventLoop loop;
    state->loop = &loop;
    QTimer check;
    check.setInterval(20);
    QObject::connect(&check, &QTimer::timeout, &loop, [this, deadline] {
        // Completion is tested first: with a 40 s deadline, a body that blocks the loop and ends
        // after 41 s still counts as finished.
        if (m_state->finished)
            stop(QString());
        else if (m_clock() >= deadline)
            stop(timedOutMessage);
    });
    // The body starts inside the loop, so whatever it waits for is served from its first step.
    QTimer::singleShot(0, &loop, [state] { runBody(state); });
    check.start();
    loop.exec();
    check.stop();
    // The loop is a local of this function, so the pointer must not outlast it.
    state->loop = nullptr;

    return report();
}

void RegressionRunner::interrupt() {
    stop(interruptedMessage);
}

void RegressionRunner::stop(const QString& reason) {
    // The first stop wins: a signal that arrives after the time-out adds no second message.
    if (!m_state || m_state->stopped)
        return;
    m_state->stopped = true;
    if (!m_state->finished) {
        m_state->abandoned = true;
        // Recorded before the loop quits, so report() includes it. The empty reason passed on
        // completion never gets here.
        m_log.record(reason);
    }
    if (m_state->loop)
        m_state->loop->quit();
}

int RegressionRunner::report() {
    // One copy feeds the lines, the count and the status, so a message logged meanwhile by another
    // thread cannot make them disagree. Two messages give two lines, then "FAIL: 2 assertions" and
    // status 1.
    const QStringList messages = m_log.values();
    QByteArray text;
    for (const QString& message : messages)
        text += (QStringLiteral("FAIL: ") + message + QLatin1Char('\n')).toUtf8();
    if (messages.isEmpty())
        text += (passLine + QLatin1Char('\n')).toUtf8();
    else
        text += (QStringLiteral("FAIL: ") + QString::number(messages.size()) + QStringLiteral(" assertions\n")).toUtf8();
    m_out.write(text);
    return messages.isEmpty() ? 0 : 1;
}
