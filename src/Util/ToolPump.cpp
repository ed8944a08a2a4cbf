#include "Util/ToolPump.h"

#include "Util/Log.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <exception>

namespace {

// Parameters by value: the frame outlives the call that starts it.
QCoro::Task<> drive(std::function<QCoro::Task<>()> work, std::shared_ptr<bool> finished,
                    QPointer<QEventLoop> loop) {
    try {
        co_await work();
    } catch (const std::exception& error) {
        Log::warn(QStringLiteral("tool ended with an error: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        Log::warn(QStringLiteral("tool ended with an error"));
    }
    *finished = true;
    if (loop)
        loop->quit();
}

} // namespace

namespace ToolPump {

int run(std::function<QCoro::Task<>()> work) {
    QEventLoop loop;
    auto finished = std::make_shared<bool>(false);
    // The work starts inside the loop, so whatever it waits for (timers, replies, child
    // processes) is served from its first step on.
    QTimer::singleShot(0, &loop, [&loop, finished, work = std::move(work)] {
        drive(work, finished, QPointer<QEventLoop>(&loop));
    });
    if (!*finished)
        loop.exec();
    return 0;
}

} // namespace ToolPump
