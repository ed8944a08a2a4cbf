#pragma once

#include <QCoro/QCoroTask>

#include <functional>

// Drives a command-line tool's asynchronous work on the main thread's event loop until it has
// finished. There is no overall time limit: a tool that never finishes keeps the process alive.
// A tool reports success and failure in its own output, so the status is always 0, also when the
// work throws.
namespace ToolPump {

int run(std::function<QCoro::Task<>()> work);

} // namespace ToolPump
