#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent>

#include <exception>
#include <type_traits>
#include <utility>

// Runs blocking work (files, archives, rendering) on the thread pool and resumes the awaiting
// coroutine with its result, or rethrows its exception there. The outcome travels in the future's
// value: g++ 12 lost state shared with the worker across the suspension. The work must own what it
// touches (capture by value); await the task as a named variable.
template <class F>
QCoro::Task<std::invoke_result_t<F>> offThread(F work)
{
    using R = std::invoke_result_t<F>;
    using Outcome = std::pair<R, std::exception_ptr>;
    QFuture<Outcome> future = QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome out;
        try {
            out.first = work();
        } catch (...) {
            out.second = std::current_exception();
        }
        return out;
    });
    co_await future;
    Outcome outcome = future.result();
    if (outcome.second)
        std::rethrow_exception(outcome.second);
    co_return std::move(outcome.first);
}
