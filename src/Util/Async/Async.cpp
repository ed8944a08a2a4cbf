/*
 * Gives coroutines cancellable waits on Qt timers and network replies. Cancelling never resumes a
 * coroutine directly: it fires the timer or aborts the reply, and the code after the wait looks at
 * the token and throws. RaceState records which side of a timed operation ended first, and
 * runDeadline is the side that waits for the time limit. All of it depends on a running event
 * loop.
 */
#include "Util/Async/Async.h"

#include <QCoroTimer>
#include <QTimer>

#include <cmath>
#include <limits>

using namespace std::chrono;

std::chrono::nanoseconds durationFromSeconds(double seconds)
{
    // Written as a negation so that NaN, which fails every ordering comparison, also gives zero.
    if (!(seconds > 0))
        return nanoseconds(0);
    const double count = seconds * 1e9;
    // Casting a double beyond the integer's range is undefined, so large values stop here: 1e10
    // seconds would be 1e19 nanoseconds, above the limit of about 9.2e18.
    if (count >= double(std::numeric_limits<nanoseconds::rep>::max()))
        return nanoseconds::max();
    return nanoseconds(static_cast<nanoseconds::rep>(count));
}

QCoro::Task<> sleepFor(std::chrono::nanoseconds duration, CancelToken token)
{
    token.throwIfCancelled();
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    // Cancelling fires the timer at once; the wait below then sees the token.
    CancelRegistration registration = token.onCancel(&timer, [&timer] { timer.start(0); });
    // Never wake before the time is up, and wait in steps a QTimer can hold.
    milliseconds remaining = ceil<milliseconds>(std::max(duration, nanoseconds(0)));
    constexpr milliseconds longestStep(std::numeric_limits<int>::max() / 2);
    // The body runs at least once, so even a zero duration passes through the event loop and
    // checks the token again.
    do {
        const milliseconds step = std::min(remaining, longestStep);
        timer.start(step);
        co_await timer;
        token.throwIfCancelled();
        remaining -= step;
    } while (remaining > milliseconds(0));
}

QCoro::Task<> awaitReply(QNetworkReply* reply, CancelToken token)
{
    if (token.isCancelled()) {
        if (!reply->isFinished())
            reply->abort();
        throw CancellationError();
    }
    if (!reply->isFinished()) {
        CancelRegistration registration = token.onCancel(reply, [reply] {
            if (!reply->isFinished())
                reply->abort();
        });
        // An abort makes the reply finish, which ends this wait just as a normal completion does;
        // the token check below tells the two apart.
        co_await reply;
    }
    token.throwIfCancelled();
}

ReplyActivity::ReplyActivity(QNetworkReply* reply)
    : m_reply(reply)
{
}

bool ReplyActivity::await_ready() const
{
    return m_reply->isFinished() || m_reply->bytesAvailable() > 0;
}

void ReplyActivity::await_suspend(std::coroutine_handle<> handle)
{
    m_handle = handle;
    // All three connections go before the resume, since a second signal would resume the same
    // handle again. The resume comes last because the coroutine may destroy this awaiter while it
    // runs.
    const auto wake = [this] {
        QObject::disconnect(m_head);
        QObject::disconnect(m_readyRead);
        QObject::disconnect(m_finished);
        m_handle.resume();
    };
    m_head = QObject::connect(m_reply, &QNetworkReply::metaDataChanged, m_reply, wake);
    m_readyRead = QObject::connect(m_reply, &QNetworkReply::readyRead, m_reply, wake);
    m_finished = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, wake);
}

ReplyTimer::ReplyTimer(QNetworkReply* reply, double seconds)
{
    const nanoseconds duration = durationFromSeconds(seconds);
    // Without a limit the interval stays 0, which restart() takes as nothing to restart.
    if (duration <= nanoseconds(0))
        return;
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    // A QTimer holds at most about 24 days; a longer limit is as good as none.
    constexpr milliseconds longest(std::numeric_limits<int>::max());
    m_timer.setInterval(std::min(ceil<milliseconds>(duration), longest));
    QObject::connect(&m_timer, &QTimer::timeout, reply, [this, reply] {
        m_expired = true;
        // Queued, so the abort runs from the event loop rather than inside the timeout handler. It
        // captures only the reply, so it does not need this timer to be alive still.
        QMetaObject::invokeMethod(
            reply,
            [reply] {
                if (!reply->isFinished())
                    reply->abort();
            },
            Qt::QueuedConnection);
    });
    m_timer.start();
}

void ReplyTimer::restart()
{
    if (m_timer.interval() > 0 && !m_expired)
        m_timer.start();
}

namespace AsyncDetail {

bool RaceState::settle(std::exception_ptr failure)
{
    // The first result stands, and later ones are ignored.
    if (decided)
        return false;
    decided = true;
    error = std::move(failure);
    return true;
}

QCoro::Task<> runDeadline(std::shared_ptr<RaceState> race, double seconds, Sleeper sleeper)
{
    try {
        co_await sleeper(durationFromSeconds(seconds), race->deadlineToken);
        // A sleeper that comes back after its token was cancelled has not timed out.
        race->deadlineToken.throwIfCancelled();
        race->settle(std::make_exception_ptr(TimeoutError(seconds)));
    } catch (...) {
        race->settle(std::current_exception());
    }
    // Cancelled only after settling, so the operation's own cancellation error cannot replace the
    // timeout.
    race->operationToken.cancel();
}

} // namespace AsyncDetail
