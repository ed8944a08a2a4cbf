#include "UI/DesignSystem/UiClockSleep.h"

#include <QObject>

#include <coroutine>

namespace {

// One wake-up for one suspended coroutine, by whichever comes first: the clock or the cancel.
struct SleepState {
    std::coroutine_handle<> handle;
    std::shared_ptr<UiClock::Pending> pending;
    bool woken = false;

    void wake()
    {
        if (woken || !handle)
            return;
        woken = true;
        if (pending)
            pending->cancel();
        handle.resume();
    }
};

struct ClockWait {
    std::shared_ptr<SleepState> state;
    std::shared_ptr<UiClock> clock;
    qint64 delayMs;

    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        state->handle = handle;
        std::weak_ptr<SleepState> weak = state;
        state->pending = clock->schedule(delayMs, [weak] {
            if (const auto alive = weak.lock())
                alive->wake();
        });
    }
    void await_resume() const {}
};

} // namespace

QCoro::Task<> sleepOnClock(std::shared_ptr<UiClock> clock, std::chrono::nanoseconds duration, CancelToken token)
{
    token.throwIfCancelled();
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(duration, std::chrono::nanoseconds(0)));
    auto state = std::make_shared<SleepState>();
    // The cancel's wake-up is posted to this thread through the anchor, never run inside cancel().
    QObject anchor;
    CancelRegistration registration = token.onCancel(&anchor, [state] { state->wake(); });
    ClockWait wait{state, clock, qint64(ms.count())};
    co_await wait;
    registration.reset();
    if (state->pending)
        state->pending->cancel();
    token.throwIfCancelled();
}
