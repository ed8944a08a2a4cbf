#pragma once

#include "App/Account/AppUpdateInfo.h"
#include "Util/Async/TaskClock.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// Runs the release check by itself while the application runs: 20 s after start, then at every
// hourly wake once the last successful check is a day old, and offers a newer release in a
// prompt (download, later, or skip that version). One per process, on the main thread; never in
// a regression run or as the browser extension's host.
class AutomaticUpdateChecker {
public:
    static inline const QString enabledKey = QStringLiteral("velto.automaticUpdateChecks");
    static inline const QString lastSuccessfulCheckKey = QStringLiteral("velto.update.lastSuccessfulCheck");
    static inline const QString skippedVersionKey = QStringLiteral("velto.update.skippedVersion");

    static constexpr std::chrono::seconds firstDelay{20};
    static constexpr std::chrono::seconds wakeInterval{3600};
    // Seconds a successful check stays good for.
    static constexpr double checkInterval = 86400;

    // What the user answered the prompt.
    enum class PromptChoice { download, later, skipVersion };
    // Shows the prompt for a release and finishes with the answer; must not block the event loop.
    using Prompt = std::function<QCoro::Task<PromptChoice>(AppUpdateInfo info)>;

    // Starts the checker, once per process; does nothing under --regression or
    // --browser-extension-host.
    static void start();
    // Whether automatic checks are on: the stored Boolean, true when absent or of another type.
    static bool isEnabled();
    // Whether start() has started the checker in this process.
    static bool isRunning();

    // The interface's prompt; without one a newer release is only logged.
    static void setPrompt(Prompt prompt);

    // For tests: the clock the checker sleeps on and reads (the system's by default), and a way
    // to forget the running checker so the next start() begins anew, as after a restart.
    static void setClockForTesting(std::shared_ptr<TaskClock> clock);
    static void resetForTesting();
};
