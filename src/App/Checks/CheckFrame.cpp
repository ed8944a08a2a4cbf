#include "App/Checks/CheckFrame.h"

#include "Platform/LibraryMessages.h"
#include "Translate/ErrorDescription.h"
#include "Util/Log.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

void write(std::FILE* file, const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
}

// Shared by the frame's loop and the steps' task; both touch it on the main thread only.
struct RunState {
    bool done = false;
    std::optional<QString> failure;
    // Ends the slice the frame is turning, so the end of the steps is seen at once.
    std::function<void()> wake;
};

// Parameters by value: the task may outlive the frame's run.
QCoro::Task<> runSteps(std::shared_ptr<RunState> state, std::function<QCoro::Task<>(CheckOutput)> steps,
                       CheckOutput out)
{
    try {
        co_await steps(out);
    } catch (...) {
        state->failure = localizedDescription(std::current_exception());
    }
    state->done = true;
    if (state->wake)
        state->wake();
}

// Ends the process at the deadline when the main thread does not get there: it may be blocked in a
// call that never returns. Whichever of the two settles the run first prints its end.
class Watchdog {
public:
    static std::shared_ptr<Watchdog> start(std::chrono::milliseconds after, const QString& text, std::FILE* out)
    {
        auto watchdog = std::make_shared<Watchdog>();
        watchdog->m_line = (QStringLiteral("FAIL: ") + text).toUtf8() + '\n';
        watchdog->m_out = out;
        std::thread([watchdog, after] { watchdog->watch(after); }).detach();
        return watchdog;
    }

    // Whether the caller settles the run; false once the watchdog has.
    bool settle()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_settled)
                return false;
            m_settled = true;
        }
        m_changed.notify_all();
        return true;
    }

private:
    void watch(std::chrono::milliseconds after)
    {
        {
            std::unique_lock lock(m_mutex);
            if (m_changed.wait_for(lock, after, [this] { return m_settled; }))
                return;
            m_settled = true;
        }
        // The stuck thread may hold the stream's lock: then the line goes straight to the
        // descriptor, after what the stream already holds when it can be had.
        if (::ftrylockfile(m_out) == 0) {
            std::fflush(m_out);
            std::fwrite(m_line.constData(), 1, size_t(m_line.size()), m_out);
            std::fflush(m_out);
            ::funlockfile(m_out);
        } else {
            [[maybe_unused]] const auto written = ::write(::fileno(m_out), m_line.constData(), size_t(m_line.size()));
        }
        ::_exit(1);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_settled = false;
    QByteArray m_line;
    std::FILE* m_out = nullptr;
};

void toJournal(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString line = qFormatLogMessage(type, context, message);
    switch (type) {
    case QtDebugMsg:
        Log::debug(line);
        break;
    case QtInfoMsg:
        Log::info(line);
        break;
    case QtWarningMsg:
    case QtCriticalMsg:
        Log::warn(line);
        break;
    case QtFatalMsg: {
        Log::warn(line);
        // The process ends on it, before any line of the check: say why where the user looks.
        const QByteArray bytes = line.toUtf8() + '\n';
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, bytes.constData(), size_t(bytes.size()));
        break;
    }
    }
}

} // namespace

void CheckOutput::pass(const QString& proof) const
{
    write(m_file, QStringLiteral("PASS: ") + proof);
}

void CheckOutput::ready(const QString& awaited) const
{
    write(m_file, QStringLiteral("READY: ") + awaited);
    std::fflush(m_file);
}

void CheckOutput::line(const QString& text) const
{
    write(m_file, text);
}

CheckFrame::Clock CheckFrame::steadyClock()
{
    return [] { return std::chrono::steady_clock::now(); };
}

CheckFrame::CheckFrame(Clock clock, std::FILE* out)
    : m_clock(std::move(clock))
    , m_out(out)
{
}

int CheckFrame::run(Check check) const
{
    // Counted from here: the start-up and the task's first part, up to its first wait, run
    // before the loop below looks at the clock.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    std::shared_ptr<Watchdog> watchdog;
    if (check.deadline) {
        deadline = m_clock() + *check.deadline;
        watchdog = Watchdog::start(*check.deadline + stuckGrace, check.deadlineText, m_out);
    }
    if (check.startUp)
        check.startUp();
    auto state = std::make_shared<RunState>();
    // Started here, the task runs until its first wait; the loop below serves the rest.
    QCoro::Task<> task = runSteps(state, check.steps, CheckOutput(m_out));
    while (!state->done) {
        if (deadline && m_clock() >= *deadline) {
            // Still under way: steps that ended meanwhile never get here.
            state->failure = check.deadlineText;
            if (check.atDeadline)
                check.atDeadline();
            break;
        }
        QEventLoop slice;
        QTimer::singleShot(check.slice, &slice, &QEventLoop::quit);
        state->wake = [&slice] { slice.quit(); };
        slice.exec();
        state->wake = nullptr;
    }
    if (watchdog && !watchdog->settle()) {
        // The watchdog is ending the process; its line is the run's last.
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (state->failure) {
        write(m_out, QStringLiteral("FAIL: ") + *state->failure);
        return 1;
    }
    return 0;
}

void CheckFrame::runCLI(Check check)
{
    // main() has made the application object for this mode; it is never run as such.
    Q_ASSERT(QCoreApplication::instance());
    routeLibraryMessagesToJournal();
    const CheckFrame frame;
    exit(frame.run(std::move(check)));
}

void CheckFrame::exit(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

void CheckFrame::routeLibraryMessagesToJournal()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qInstallMessageHandler(toJournal);
        Platform::routeGLibMessagesToJournal();
    });
}
