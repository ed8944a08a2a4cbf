// The regression runner driven with fake items: its report, its exit status, what a thrown error
// ends, the deadline and the phase lines of a build machine.
#include "App/Regression/RegressionLog.h"
#include "App/Regression/RegressionRunner.h"
#include "App/Regression/RuntimeRegression.h"
#include "Translate/CaptureError.h"

#include <QBuffer>
#include <QCoro/QCoroTimer>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// Needed for the data column of the environment test, where an absent value means an unset
// variable and differs from an empty one.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

struct Outcome {
    // Starts at a value that none of the tests expects, so it cannot be mistaken for the status of
    // a run.
    int status = -1;
    QString out;
    QString err;
};

// Fixed options keep these runs independent of GITHUB_ACTIONS. The 5 seconds also bound a run that
// hangs by mistake.
RegressionRunner::Options shortRun(bool announce = false) {
    RegressionRunner::Options options;
    options.deadline = 5s;
    options.announcePhases = announce;
    return options;
}

// The report and the phase lines go into buffers instead of the process's own streams, so both can
// be compared as text. The clock is a parameter so that a test can move the time by itself. The
// buffers are declared before the runner and therefore outlive it.
Outcome run(RegressionOrder order, RegressionRunner::Options options, RegressionLog& log,
            RegressionRunner::Clock clock = [] { return std::chrono::steady_clock::now(); }) {
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    RegressionRunner runner(std::move(order), options, log, out, err, std::move(clock));
    Outcome outcome;
    outcome.status = runner.run();
    outcome.out = QString::fromUtf8(out.data());
    outcome.err = QString::fromUtf8(err.data());
    return outcome;
}

// The message is copied into the item, while the log is held by reference and has to outlive the
// run.
RegressionItem recording(RegressionLog& log, const QString& message) {
    return RegressionItem::plain(message, [&log, message] { log.record(message); });
}

RegressionItem counting(int& calls) {
    return RegressionItem::plain(QStringLiteral("count"), [&calls] { ++calls; });
}

// The phase titles of the real order, without its tests.
RegressionOrder emptyPhases() {
    // Taking the real order means that the titles compared with phaseLines are those of the suite
    // itself.
    RegressionOrder phases = RuntimeRegression::order();
    for (RegressionPhase& phase : phases)
        phase.items.clear();
    return phases;
}

const QString phaseLines = QStringLiteral("Regression: Account, window and capture behavior\n"
                                          "Regression: Model requests and document export\n"
                                          "Regression: WebKit translation and restoration\n");

} // namespace

class tst_RegressionRunner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and data row, also after a failed one, so the
    // variable set for one row does not reach the next.
    void cleanup() { qunsetenv("GITHUB_ACTIONS"); }

    void anEmptyLogPrintsOnlyThePassLine() {
        RegressionLog log;
        int calls = 0;
        RegressionOrder order{
            {QStringLiteral("one"), {counting(calls), RegressionItem::async(QStringLiteral("waits"), [&calls]() -> QCoro::Task<> {
                                         // The increment follows a real pause, so the count of 3
                                         // is reached only if the runner waits for the coroutine
                                         // to finish and does not merely start it.
                                         co_await QCoro::sleepFor(30ms);
                                         ++calls;
                                     })}},
            {QStringLiteral("two"), {counting(calls)}}};
        const Outcome outcome = run(std::move(order), shortRun(), log);
        QCOMPARE(calls, 3);
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.out, RegressionRunner::passLine + QLatin1Char('\n'));
        QCOMPARE(outcome.err, QString());
        // The comparison above uses the constant on both sides and would accept a changed text;
        // the length in UTF-16 units pins it separately.
        QCOMPARE(RegressionRunner::passLine.size(), 304);
    }

    void oneFailurePrintsItsLineAndTheCount() {
        RegressionLog log;
        const Outcome outcome = run({{QStringLiteral("one"), {recording(log, QStringLiteral("Expected true at line 9"))}}},
                                    shortRun(), log);
        QCOMPARE(outcome.status, 1);
        // The count line keeps the plural for a single failure.
        QCOMPARE(outcome.out, QStringLiteral("FAIL: Expected true at line 9\nFAIL: 1 assertions\n"));
    }

    void aThrowEndsTheRunWithItsDescription() {
        RegressionLog log;
        int later = 0;
        RegressionOrder order{
            {QStringLiteral("first"),
             {recording(log, QStringLiteral("甲 != 乙")),
              RegressionItem::asyncThrowing(QStringLiteral("throws"), []() -> QCoro::Task<> {
                  // The pause makes the error come out of a resumed coroutine rather than out of
                  // the first call, so it has to travel through the awaited task.
                  co_await QCoro::sleepFor(10ms);
                  throw CaptureError::providerUnavailable(QStringLiteral("Wrong window"));
              }),
              counting(later)}},
            {QStringLiteral("second"), {counting(later)}},
            {QStringLiteral("third"), {counting(later)}}};
        const Outcome outcome = run(std::move(order), shortRun(true), log);
        QCOMPARE(outcome.status, 1);
        // The error's description is logged like a failed assertion, so it follows the earlier
        // record and raises the count to 2.
        QCOMPARE(outcome.out, QStringLiteral("FAIL: 甲 != 乙\nFAIL: Wrong window\nFAIL: 2 assertions\n"));
        // Just the first phase is announced: the error skips the rest of its own phase as well as
        // the two after it.
        QCOMPARE(outcome.err, QStringLiteral("Regression: first\n"));
        QCOMPARE(later, 0);
    }

    // The item after a hanging one never runs, also when the hanging one wakes up after the report.
    void theDeadlineReportsAtOnceAndAbandonsTheBody() {
        RegressionLog log;
        // A clock shared by the hanging item and the runner. The item moves it one hour ahead, far
        // past the 5-second deadline, so the test needs no real waiting for the timeout.
        auto now = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
        int later = 0;
        RegressionOrder order{
            {QStringLiteral("one"),
             {recording(log, QStringLiteral("earlier")),
              RegressionItem::async(QStringLiteral("hangs"), [now, &log]() -> QCoro::Task<> {
                  *now += 1h;
                  // Suspends in real time, which hands control back to the event loop while the
                  // shared clock already stands beyond the deadline.
                  co_await QCoro::sleepFor(200ms);
                  log.record(QStringLiteral("woke up"));
              }),
              counting(later)}}};
        const Outcome outcome = run(std::move(order), shortRun(), log, [now] { return *now; });
        QCOMPARE(outcome.status, 1);
        // There is no "woke up" here: the report is written while the body still sleeps.
        QCOMPARE(outcome.out, QStringLiteral("FAIL: earlier\nFAIL: Regression suite timed out\nFAIL: 2 assertions\n"));
        // Longer than the body's 200 ms, so its wake-up falls into this wait and the check below
        // covers the time after it.
        QTest::qWait(400);
        QCOMPARE(later, 0);
    }

    // Exactly the lower-case "true" selects 180 seconds and phase lines; the other values, set or
    // not, give 40 seconds and silence.
    void theEnvironmentChoosesDeadlineAndPhaseLines_data() {
        QTest::addColumn<std::optional<QByteArray>>("value");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("announce");
        QTest::newRow("unset") << std::optional<QByteArray>() << 40 << false;
        QTest::newRow("empty") << std::optional<QByteArray>("") << 40 << false;
        QTest::newRow("upper case") << std::optional<QByteArray>("TRUE") << 40 << false;
        QTest::newRow("one") << std::optional<QByteArray>("1") << 40 << false;
        QTest::newRow("true") << std::optional<QByteArray>("true") << 180 << true;
    }
    void theEnvironmentChoosesDeadlineAndPhaseLines() {
        QFETCH(std::optional<QByteArray>, value);
        QFETCH(int, seconds);
        QFETCH(bool, announce);
        if (value)
            qputenv("GITHUB_ACTIONS", *value);
        else
            qunsetenv("GITHUB_ACTIONS");
        const RegressionRunner::Options options = RegressionRunner::Options::fromEnvironment();
        QCOMPARE(options.deadline, std::chrono::milliseconds(std::chrono::seconds(seconds)));
        QCOMPARE(options.announcePhases, announce);

        RegressionLog log;
        // Phases without items are still announced, so the titles and their order can be checked
        // without running the suite's tests.
        const Outcome outcome = run(emptyPhases(), options, log);
        QCOMPARE(outcome.err, announce ? phaseLines : QString());
        QCOMPARE(outcome.out, RegressionRunner::passLine + QLatin1Char('\n'));
    }
};

QTEST_GUILESS_MAIN(tst_RegressionRunner)
#include "tst_RegressionRunner.moc"
