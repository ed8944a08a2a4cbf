/*
 * Supplies time and sleeps either from the system clock and sleepFor(), or from counters moved by
 * hand. In the manual clock, sleep() parks its coroutine handle in an ordered map, and advance()
 * resumes the due ones inside its own call.
 */
#include "Util/Async/TaskClock.h"

#include "Util/Async/Async.h"

namespace {

class SystemTaskClock final : public TaskClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    QCoro::Task<> sleep(std::chrono::milliseconds duration, CancelToken token) override
    {
        return sleepFor(duration, std::move(token));
    }
};

} // namespace

std::shared_ptr<TaskClock> TaskClock::system()
{
    static const std::shared_ptr<TaskClock> clock = std::make_shared<SystemTaskClock>();
    return clock;
}

ManualTaskClock::ManualTaskClock(QDateTime start)
    : m_now(start.toUTC())
{
}

void ManualTaskClock::Wake::await_suspend(std::coroutine_handle<> handle)
{
    clock->m_sleepers.emplace(std::make_pair(dueMs, clock->m_sequence++), handle);
}

QCoro::Task<> ManualTaskClock::sleep(std::chrono::milliseconds duration, CancelToken token)
{
    token.throwIfCancelled();
    // Due times are kept on the clock's own elapsed count, so setNow() moves no sleeper.
    co_await Wake{this, m_elapsedMs + std::max<qint64>(0, duration.count())};
    token.throwIfCancelled();
}

void ManualTaskClock::advance(std::chrono::milliseconds duration)
{
    const qint64 target = m_elapsedMs + std::max<qint64>(0, duration.count());
    // Looks at the map afresh each turn, because a resumed coroutine may sleep again: one
    // repeating 30 ms sleeps from 0 wakes at 30, 60 and 90 during advance(100).
    while (!m_sleepers.empty() && m_sleepers.begin()->first.first <= target) {
        const auto first = m_sleepers.begin();
        const qint64 due = first->first.first;
        const std::coroutine_handle<> handle = first->second;
        m_sleepers.erase(first);
        // Both times move before the resume, so the woken code reads its own due time and measures
        // its next sleep from there.
        m_now = m_now.addMSecs(due - m_elapsedMs);
        m_elapsedMs = due;
        handle.resume();
    }
    m_now = m_now.addMSecs(target - m_elapsedMs);
    m_elapsedMs = target;
}
