/*
 * Waits for tasks without a value, carrying an exception out through a pointer.
 */
#include "support/WaitForTask.h"

namespace TestSupport {

QCoro::Task<void> detail::settleVoid(QCoro::Task<void> task, std::exception_ptr* error)
{
    try {
        co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
}

void waitForTask(QCoro::Task<void> task)
{
    // Outlives the coroutine writing to it, because waitFor blocks until that ends.
    std::exception_ptr error;
    QCoro::waitFor(detail::settleVoid(std::move(task), &error));
    if (error)
        std::rethrow_exception(error);
}

} // namespace TestSupport
