/*
 * Provides a clock driven by Qt timers and one moved by hand, both handing out a handle that is
 * checked just before the action would run. Cancelling therefore removes nothing; the entry stays
 * until its time comes and is then skipped.
 */
#include "UI/DesignSystem/UiClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

class SystemUiClock final : public UiClock {
public:
    SystemUiClock() { m_elapsed.start(); }

    qint64 nowMs() const override { return m_elapsed.elapsed(); }

    std::shared_ptr<Pending> schedule(qint64 delayMs, std::function<void()> action) override
    {
        auto handle = std::make_shared<Pending>();
        // The application object as context puts the call on its thread. The lambda shares the
        // handle, so a caller may drop its own copy without cancelling.
        QTimer::singleShot(std::chrono::milliseconds(std::max<qint64>(delayMs, 0)), QCoreApplication::instance(),
                           [handle, action = std::move(action)] {
                               if (!handle->isCancelled())
                                   action();
                           });
        return handle;
    }

private:
    QElapsedTimer m_elapsed;
};

} // namespace

std::shared_ptr<UiClock> UiClock::system()
{
    static const std::shared_ptr<UiClock> clock = std::make_shared<SystemUiClock>();
    return clock;
}

std::shared_ptr<UiClock::Pending> ManualUiClock::schedule(qint64 delayMs, std::function<void()> action)
{
    auto handle = std::make_shared<Pending>();
    // The sequence number in the key keeps calls due at the same time in the order they were
    // scheduled.
    m_queue.emplace(std::make_pair(m_now + std::max<qint64>(delayMs, 0), m_sequence++), Entry{handle, std::move(action)});
    return handle;
}

void ManualUiClock::advance(qint64 ms)
{
    const qint64 target = m_now + std::max<qint64>(ms, 0);
    // A call may schedule another; keep taking the earliest due entry until none is due.
    while (!m_queue.empty() && m_queue.begin()->first.first <= target) {
        auto node = m_queue.extract(m_queue.begin());
        // The time steps to each due moment before its action runs. After advance(100), an action
        // due at 30 that schedules another in 50 sees it run at 80, within the same call.
        m_now = node.key().first;
        if (!node.mapped().handle->isCancelled())
            node.mapped().action();
    }
    m_now = target;
}

int ManualUiClock::pendingCount() const
{
    int count = 0;
    for (const auto& [key, entry] : m_queue)
        count += entry.handle->isCancelled() ? 0 : 1;
    return count;
}
