#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>

// What a check prints while it runs: its proofs and what it waits for, one line each, on the
// frame's output (standard output in the command-line modes).
class CheckOutput {
public:
    explicit CheckOutput(std::FILE* file = stdout)
        : m_file(file)
    {
    }

    // "PASS: " and what was proved.
    void pass(const QString& proof) const;
    // "READY: " and what the check waits for, flushed at once, so that a script reading through a
    // pipe sees it before the wait begins.
    void ready(const QString& awaited) const;
    // One line as it is.
    void line(const QString& text) const;

private:
    std::FILE* m_file;
};

// Runs one command-line check in this process: its steps as one task on the main thread while
// the event loop turns in slices, until the steps end or the check's deadline passes. The frame
// prints at most one line, "FAIL: " and the reason, and nothing on a pass.
//
// The deadline counts from before the check's start-up and holds whatever its steps do: when they
// block the main thread itself past the deadline (a synchronous call that never returns), a
// watchdog thread prints the deadline's FAIL line and ends the process with status 1, a second
// after the deadline, since nothing can be put back from a thread that does not return.
//
// A check is a value, so one mode can hand the frame more than one check in turn; the frame keeps
// no state between runs. The steps are never cancelled: steps still waiting at the deadline stay
// suspended until the process ends, so they must not rely on the frame's stack.
class CheckFrame {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Check {
        // How long the check may take from the moment it started; none waits as long as it takes.
        std::optional<std::chrono::milliseconds> deadline;
        // The reason printed when the deadline passes first (a fixed text of the check).
        QString deadlineText;
        // How long the event loop turns between two looks at the clock.
        std::chrono::milliseconds slice{20};
        // Runs before the steps start (reading what must be put back, installing a monitor).
        std::function<void()> startUp;
        // Runs when the deadline passes with the steps still under way, before the FAIL line:
        // puts back what the steps changed.
        std::function<void()> atDeadline;
        // The check's steps. A failed proof is thrown; the error's user-facing description is the
        // reason printed. Each parameter of a coroutine is taken by value: the task may outlive
        // the call.
        std::function<QCoro::Task<>(CheckOutput out)> steps;
    };

    static Clock steadyClock();

    explicit CheckFrame(Clock clock = steadyClock(), std::FILE* out = stdout);

    // How long the watchdog leaves the main thread, after the deadline, to end the run itself.
    static constexpr std::chrono::milliseconds stuckGrace{1000};

    // Runs `check` to its end or its deadline and returns the exit status: 0 when the steps
    // passed, 1 after the FAIL line when they failed or the deadline passed first. Steps that have
    // ended keep their own outcome even when the deadline has passed by the time the frame looks.
    int run(Check check) const;

    // The command-line mode: the check in this process's application object, then the exit.
    [[noreturn]] static void runCLI(Check check);

    // Ends the process with `status` once standard output and standard error are flushed. No
    // destructor runs: a check's task may still be suspended, and shared stores must not be torn
    // down under it.
    [[noreturn]] static void exit(int status);

    // Sends Qt's and GLib's messages (warnings of the platform plugin, of libatspi, ...) to the
    // journal instead of standard error, which stays empty in the check modes. A fatal message
    // still goes to standard error as well, since the process ends on it. Call before the
    // application object exists; calling again changes nothing.
    static void routeLibraryMessagesToJournal();

private:
    Clock m_clock;
    std::FILE* m_out;
};
