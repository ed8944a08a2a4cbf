#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs the event loop until `task` has finished and hands back its value, or rethrows its
// exception. (QCoro::waitFor never returns when the task throws.)
namespace TestSupport {

namespace detail {

template <typename T>
QCoro::Task<> settle(QCoro::Task<T>& task, std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>& value,
                     std::exception_ptr& error, QEventLoop* loop, bool& finished)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            value.emplace(true);
        } else {
            value.emplace(co_await task);
        }
    } catch (...) {
        error = std::current_exception();
    }
    finished = true;
    loop->quit();
}

} // namespace detail

template <typename T>
T awaitTask(QCoro::Task<T>& task)
{
    QEventLoop loop;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool finished = false;
    QCoro::Task<> watcher = detail::settle(task, value, error, &loop, finished);
    if (!finished)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*value);
}

template <typename T>
T awaitTask(QCoro::Task<T>&& task)
{
    return awaitTask(task);
}

} // namespace TestSupport
