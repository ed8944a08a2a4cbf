#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>

// Awaitable: resumes the awaiting coroutine from the event loop, after whatever was queued there
// before it (progress deliveries, say), the way a task queued on the main thread would run.
// Without an application object it does not suspend.
struct NextEventLoopTurn {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle) const
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return false;
        QMetaObject::invokeMethod(app, [handle] { handle.resume(); }, Qt::QueuedConnection);
        return true;
    }
    void await_resume() const noexcept {}
};
