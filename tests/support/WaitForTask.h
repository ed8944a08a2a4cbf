#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

// Runs a task to its end in a nested event loop and hands back its value or rethrows its
// exception. QCoro::waitFor alone never returns from a task that throws.
namespace TestSupport {

namespace detail {
template <class T>
QCoro::Task<void> settle(QCoro::Task<T> task, std::optional<T>* result, std::exception_ptr* error)
{
    try {
        *result = co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
}
QCoro::Task<void> settleVoid(QCoro::Task<void> task, std::exception_ptr* error);
} // namespace detail

template <class T>
T waitForTask(QCoro::Task<T> task)
{
    std::optional<T> result;
    std::exception_ptr error;
    QCoro::waitFor(detail::settle(std::move(task), &result, &error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

void waitForTask(QCoro::Task<void> task);

} // namespace TestSupport
