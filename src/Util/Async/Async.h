#pragma once

// Asynchronous work in this application: QCoro tasks plus our own cancellation.
//
// How to write an asynchronous call
// - Return QCoro::Task<T>. Take every parameter by value (QString, QList, std::shared_ptr, ...):
//   the coroutine frame outlives the call, so a reference would point into the caller's
//   temporaries. For the same reason, name a braced list before passing it
//   (`const QStringList texts{a, b}; co_await translate(texts, ctx);`, since g++ 12 rejects the
//   braces in place).
// - Take a RequestContext as the last parameter and hand it (or a copy with a child token) to
//   every asynchronous call you make. It carries the run's CancelToken and the request's own
//   progress sink, if any; report progress with TranslateProgress::shared().report(..., ctx).
// - Wait only through the helpers below (sleepFor, awaitReply, withTimeout, mapWithConcurrency)
//   or through something that watches the token; call ctx.throwIfCancelled() between steps that
//   do not. A cancelled wait throws CancellationError. Let it propagate: it is not a failure and
//   is never shown as one.
// - An on-cancel callback you register yourself must be held in a CancelRegistration that lives
//   exactly as long as the wait it serves (a local next to the awaited object, declared after
//   it). Use the QObject-context form for anything that touches a timer, reply or process: the
//   wake-up is posted to that object's thread, never run inside cancel().
// - A QCoro::Task is awaited once. To share one result with several waiters, use a signal or a
//   shared promise, not the task.
// - A coroutine lambda must not capture what its frame needs: its captures die with the lambda
//   object. Pass the values as parameters instead. (withTimeout and mapWithConcurrency keep the
//   callables you give them alive until their tasks end, so capturing lambdas are fine there.)
// - Everything here runs on the thread that awaits it (the main thread for network I/O); CPU-heavy
//   work goes to QtConcurrent::run and is awaited, checking the token between slices.

#include "Util/Async/CancelToken.h"
#include "Util/Async/RequestContext.h"
#include "Util/Async/TimeoutError.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QList>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// Deletes a QObject from the event loop, for replies held in a std::unique_ptr.
struct DeleteLater {
    void operator()(QObject* object) const
    {
        if (object)
            object->deleteLater();
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, DeleteLater>;

// Waits `duration`, or ends early with CancellationError when `token` is cancelled.
QCoro::Task<> sleepFor(std::chrono::nanoseconds duration, CancelToken token);

// Waits for `reply` to finish. When `token` is cancelled first (or already is), the reply is
// aborted and the wait throws CancellationError; otherwise it returns and the reply carries the
// outcome, errors included (a network "operation cancelled" that our token did not cause is one
// of those). The reply must stay alive until the wait ends.
QCoro::Task<> awaitReply(QNetworkReply* reply, CancelToken token);

// Awaitable: resumes the awaiting coroutine when `reply` has its head, has bytes to read or has
// finished (an abort finishes it too). For reading a body piece by piece; the reply must outlive the wait.
class ReplyActivity {
public:
    explicit ReplyActivity(QNetworkReply* reply);

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const {}

private:
    QNetworkReply* m_reply;
    std::coroutine_handle<> m_handle;
    QMetaObject::Connection m_head;
    QMetaObject::Connection m_readyRead;
    QMetaObject::Connection m_finished;
};

// Aborts `reply` once `seconds` have passed since it was made or last restarted; expired() then
// tells the reader why the reply ended. The abort is posted to the reply, never run inside the
// timer's own signal, so the reader may end (and destroy this) as soon as it wakes. Zero or
// negative seconds: never fires. Keep it beside the reply it guards, for exactly as long.
class ReplyTimer {
public:
    ReplyTimer(QNetworkReply* reply, double seconds);
    ReplyTimer(const ReplyTimer&) = delete;
    ReplyTimer& operator=(const ReplyTimer&) = delete;

    void restart();
    bool expired() const { return m_expired; }

private:
    QTimer m_timer;
    bool m_expired = false;
};

// How withTimeout waits for its deadline: sleepFor, or a stand-in that a test drives. It must end
// with CancellationError when its token is cancelled.
using Sleeper = std::function<QCoro::Task<>(std::chrono::nanoseconds, CancelToken)>;

// The duration of `seconds` for a timer: whole nanoseconds, 0 for anything not positive.
std::chrono::nanoseconds durationFromSeconds(double seconds);

namespace AsyncDetail {

template <typename T>
using Slot = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// Which of an operation and its deadline ended first, and how.
struct RaceState {
    bool decided = false;
    std::exception_ptr error;
    CancelToken operationToken;
    CancelToken deadlineToken;

    // Records how one side ended; only the first call counts. Returns whether it did.
    bool settle(std::exception_ptr failure);
};

template <typename T>
struct TimeoutRace : RaceState {
    std::optional<Slot<T>> value;
};

QCoro::Task<> runDeadline(std::shared_ptr<RaceState> race, double seconds, Sleeper sleeper);

template <typename T, typename Operation>
QCoro::Task<> runTimedOperation(std::shared_ptr<TimeoutRace<T>> race, Operation operation, RequestContext context)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await operation(context);
            if (race->settle(nullptr))
                race->value.emplace();
        } else {
            T result = co_await operation(context);
            if (race->settle(nullptr))
                race->value.emplace(std::move(result));
        }
    } catch (...) {
        race->settle(std::current_exception());
    }
    // The operation has ended: the deadline is of no further use.
    race->deadlineToken.cancel();
}

template <typename Operation>
using OperationResult = typename std::invoke_result_t<Operation&, RequestContext>::value_type;

} // namespace AsyncDetail

// Runs `operation` with a deadline of `seconds`. Returns its result, or throws its error, when it
// ends first. When the deadline comes first the operation is cancelled (through the token of the
// context it is given) and awaited, and only then TimeoutError(seconds) is thrown; an operation
// that ignores its token delays the error until it ends on its own. Cancelling `context` cancels
// both sides, and whichever ends first decides the outcome.
template <typename Operation>
auto withTimeout(double seconds, Operation operation, Sleeper sleeper, RequestContext context)
    -> QCoro::Task<AsyncDetail::OperationResult<Operation>>
{
    using T = AsyncDetail::OperationResult<Operation>;
    auto race = std::make_shared<AsyncDetail::TimeoutRace<T>>();
    race->operationToken = context.token.makeChild();
    race->deadlineToken = context.token.makeChild();
    {
        QCoro::Task<> work = AsyncDetail::runTimedOperation<T>(race, std::move(operation),
                                                                context.withToken(race->operationToken));
        QCoro::Task<> deadline = AsyncDetail::runDeadline(race, seconds, std::move(sleeper));
        co_await work;
        co_await deadline;
    }
    std::optional<AsyncDetail::Slot<T>> value = std::move(race->value);
    const std::exception_ptr error = race->error;
    race.reset();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*value);
}

template <typename Operation>
auto withTimeout(double seconds, Operation operation, RequestContext context)
    -> QCoro::Task<AsyncDetail::OperationResult<Operation>>
{
    return withTimeout(seconds, std::move(operation), Sleeper(sleepFor), std::move(context));
}

// Called after each finished item with the number finished so far and the number of items.
using ChunkDone = std::function<void(int done, int total)>;

namespace AsyncDetail {

template <typename Item, typename Result, typename Transform>
struct MapState {
    MapState(QList<Item> list, ChunkDone callback, Transform function, RequestContext requestContext)
        : items(std::move(list))
        , results(size_t(items.size()))
        , onChunkDone(std::move(callback))
        , transform(std::move(function))
        , context(std::move(requestContext))
    {
    }

    QList<Item> items;
    std::vector<std::optional<Result>> results;
    ChunkDone onChunkDone;
    Transform transform;
    RequestContext context;
    qsizetype next = 0;
    int done = 0;
    std::exception_ptr error;

    void fail(std::exception_ptr failure)
    {
        if (error)
            return;
        error = failure;
        context.token.cancel();
    }
};

// One slot of the window: takes the next unstarted item whenever its transform has finished, so
// at most as many transforms run as there are lanes.
template <typename Item, typename Result, typename Transform>
QCoro::Task<> runLane(std::shared_ptr<MapState<Item, Result, Transform>> state)
{
    const qsizetype total = state->items.size();
    while (!state->error && state->next < total) {
        if (state->context.isCancelled()) {
            state->fail(std::make_exception_ptr(CancellationError()));
            break;
        }
        const qsizetype index = state->next++;
        try {
            Result result = co_await state->transform(state->items.at(index), state->context);
            if (state->error)
                break;
            state->results[size_t(index)].emplace(std::move(result));
            ++state->done;
            if (state->onChunkDone)
                state->onChunkDone(state->done, int(total));
        } catch (...) {
            state->fail(std::current_exception());
        }
    }
}

template <typename Transform, typename Item>
using TransformResult = typename std::invoke_result_t<Transform&, Item, RequestContext>::value_type;

} // namespace AsyncDetail

// Maps `items` through `transform` with at most `maxConcurrency` transforms in flight (a sliding
// window: the next item starts as soon as one finishes) and returns the results in input order.
// `onChunkDone`, when given, is called on the awaiting thread after each finished item with the
// number finished so far and the number of items. The first error cancels the transforms still
// running (through the child token in the context they are given), waits for them, and is thrown;
// no partial result comes back. An empty list returns at once without calling anything.
template <typename Item, typename Transform>
auto mapWithConcurrency(QList<Item> items, int maxConcurrency, ChunkDone onChunkDone, Transform transform,
                        RequestContext context) -> QCoro::Task<QList<AsyncDetail::TransformResult<Transform, Item>>>
{
    using Result = AsyncDetail::TransformResult<Transform, Item>;
    QList<Result> output;
    if (items.isEmpty())
        co_return output;
    const qsizetype total = items.size();
    auto state = std::make_shared<AsyncDetail::MapState<Item, Result, Transform>>(
        std::move(items), std::move(onChunkDone), std::move(transform), context.withToken(context.token.makeChild()));
    {
        std::vector<QCoro::Task<>> lanes;
        const qsizetype width = std::min<qsizetype>(std::max(1, maxConcurrency), total);
        lanes.reserve(size_t(width));
        for (qsizetype i = 0; i < width; ++i)
            lanes.push_back(AsyncDetail::runLane(state));
        for (QCoro::Task<>& lane : lanes)
            co_await lane;
    }
    const std::exception_ptr error = state->error;
    std::vector<std::optional<Result>> results = std::move(state->results);
    state.reset();
    if (error)
        std::rethrow_exception(error);
    output.reserve(total);
    for (std::optional<Result>& result : results)
        output.append(std::move(*result));
    co_return output;
}
