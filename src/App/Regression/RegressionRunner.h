#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class RegressionLog;

// One entry of the suite's order: a test or a grouped check, of one of four kinds. Plain and
// asynchronous tests report only through the log; throwing ones may also end the run by
// throwing. Any exception that escapes an item ends the run the same way, whatever its kind.
struct RegressionItem {
    enum class Kind { Plain, Throwing, Async, AsyncThrowing };

    QString name;
    Kind kind = Kind::Plain;
    std::function<void()> call;               // Plain, Throwing
    std::function<QCoro::Task<>()> callAsync; // Async, AsyncThrowing

    static RegressionItem plain(QString name, std::function<void()> test);
    static RegressionItem throwing(QString name, std::function<void()> test);
    static RegressionItem async(QString name, std::function<QCoro::Task<>()> test);
    static RegressionItem asyncThrowing(QString name, std::function<QCoro::Task<>()> test);

    bool isAsync() const { return kind == Kind::Async || kind == Kind::AsyncThrowing; }
};

struct RegressionPhase {
    QString title;
    std::vector<RegressionItem> items;
};

using RegressionOrder = std::vector<RegressionPhase>;

// Runs an order of tests strictly one after another in one task on the main thread, while the
// event loop serves that task (and whatever the tests start), checking every 20 ms for its end
// and for the deadline. Then it writes the report to `out`: one "FAIL: " line per logged message
// and the count, or the pass line.
//
// A thrown error records its user-facing description and ends the body. At the deadline, or on
// interrupt(), it records why and reports at once; the body stays suspended and never runs
// another item.
class RegressionRunner {
public:
    struct Options {
        std::chrono::milliseconds deadline{40000};
        // Announce each phase on `err` as "Regression: <title>".
        bool announcePhases = false;

        // From the value of GITHUB_ACTIONS (absent when unset): exactly "true" means a build
        // machine, with 180 s and the phase lines; anything else 40 s and silence.
        static Options fromEnvironment(const std::optional<QByteArray>& githubActions);
        static Options fromEnvironment();
    };

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static const QString passLine;
    static const QString timedOutMessage;
    static const QString interruptedMessage;

    RegressionRunner(RegressionOrder order, Options options, RegressionLog& log, QIODevice& out, QIODevice& err,
                     Clock clock = [] { return std::chrono::steady_clock::now(); });
    ~RegressionRunner();
    Q_DISABLE_COPY_MOVE(RegressionRunner)

    // Runs the order and writes the report; returns the exit status, 1 when the log holds any
    // entry and 0 otherwise. Call once.
    int run();

    // Ends a run in progress as unfinished (a termination signal): records interruptedMessage
    // unless the body has already finished, and reports at once.
    void interrupt();

    // The number of items in the order.
    qsizetype itemCount() const;

    // Writes "Regression: <title>" and a newline to `err` when `announce` is set.
    static void announcePhase(QIODevice& err, bool announce, const QString& title);

    // What the runner shares with its body task (opaque).
    struct State;

private:
    void stop(const QString& reason);
    // Writes the report and returns the exit status it stands for.
    int report();

    RegressionOrder m_order;
    Options m_options;
    RegressionLog& m_log;
    QIODevice& m_out;
    QIODevice& m_err;
    Clock m_clock;
    std::shared_ptr<State> m_state;
};
