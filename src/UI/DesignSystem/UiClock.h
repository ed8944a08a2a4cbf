#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

// The time source of view behaviour that waits (a delayed click, a confirmation that fades):
// "now" on a monotonic clock and "run this on the main thread later". Views take one so tests
// can drive the waits instead of sleeping through them.
class UiClock {
public:
    // A scheduled call; cancelling it after it ran has no effect.
    class Pending {
    public:
        void cancel() { m_cancelled = true; }
        bool isCancelled() const { return m_cancelled; }

    private:
        bool m_cancelled = false;
    };

    virtual ~UiClock() = default;
    // Milliseconds on a monotonic clock.
    virtual qint64 nowMs() const = 0;
    // Runs `action` on the main thread after `delayMs`, unless cancelled first.
    virtual std::shared_ptr<Pending> schedule(qint64 delayMs, std::function<void()> action) = 0;

    // The process's real clock, driven by the main event loop.
    static std::shared_ptr<UiClock> system();
};

// A clock that stands still until the test advances it; due calls run, in order of their due
// time, inside advance().
class ManualUiClock final : public UiClock {
public:
    qint64 nowMs() const override { return m_now; }
    std::shared_ptr<Pending> schedule(qint64 delayMs, std::function<void()> action) override;

    void advance(qint64 ms);
    // Calls scheduled and neither run nor cancelled.
    int pendingCount() const;

private:
    struct Entry {
        std::shared_ptr<Pending> handle;
        std::function<void()> action;
    };
    qint64 m_now = 1'000'000;
    quint64 m_sequence = 0;
    std::multimap<std::pair<qint64, quint64>, Entry> m_queue;
};
