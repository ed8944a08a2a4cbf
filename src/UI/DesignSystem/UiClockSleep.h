#pragma once

#include "UI/DesignSystem/UiClock.h"
#include "Util/Async/CancelToken.h"

#include <QCoroTask>

#include <chrono>
#include <memory>

// Waits `duration` on `clock` (whole milliseconds, rounded up), or ends early with
// CancellationError when `token` is cancelled, so a job that waits on a view's clock can be
// stopped and a test can drive its wait with a ManualUiClock. Resumes on the main thread.
QCoro::Task<> sleepOnClock(std::shared_ptr<UiClock> clock, std::chrono::nanoseconds duration, CancelToken token);
