#pragma once

#include "Util/Async/CancelToken.h"

#include <QCoroTask>
#include <QDateTime>

#include <chrono>
#include <coroutine>
#include <map>
#include <memory>

// The time source of background work that waits for hours and compares calendar dates (the
// release check, the usage reports): the wall-clock time and a sleep. Such work takes one so
// tests can move time on instead of waiting through it.
class TaskClock {
public:
    virtual ~TaskClock() = default;
    // The current wall-clock time, UTC.
    virtual QDateTime now() const = 0;
    // Waits `duration`; ends with CancellationError when `token` is cancelled first.
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration, CancelToken token) = 0;

    // Seconds since 1970-01-01 00:00 UTC, with the fraction.
    double secondsSince1970() const { return now().toMSecsSinceEpoch() / 1000.0; }

    // The process's real clock, sleeping on the main event loop.
    static std::shared_ptr<TaskClock> system();
};

// A clock that stands still until the test moves it. A sleep ends only inside advance(), once its
// time has come; sleepers wake in order of their end, each running until it waits again before
// the next one wakes. A cancelled sleeper ends at the next advance().
class ManualTaskClock final : public TaskClock {
public:
    explicit ManualTaskClock(QDateTime start);

    QDateTime now() const override { return m_now; }
    QCoro::Task<> sleep(std::chrono::milliseconds duration, CancelToken token) override;

    void advance(std::chrono::milliseconds duration);
    // Moves the wall clock without waking anyone (a clock change, or a restart later on).
    void setNow(const QDateTime& now) { m_now = now; }
    int sleepers() const { return int(m_sleepers.size()); }

private:
    struct Wake {
        ManualTaskClock* clock;
        qint64 dueMs;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const {}
    };

    QDateTime m_now;
    // Due time in milliseconds since 1970, then arrival, so equal times wake in order.
    std::multimap<std::pair<qint64, quint64>, std::coroutine_handle<>> m_sleepers;
    quint64 m_sequence = 0;
    qint64 m_elapsedMs = 0;
};
