/*
 * Runs the automatic release check as one background loop: it sleeps, tests whether a check is
 * due, lets the account store ask the service, and prompts for a new release unless the user
 * skipped that version. The loop's token, the clock and the prompt are shared state of this
 * process, while the last successful check and the skipped version are kept in the user defaults.
 * The clock is picked when the loop starts, so a test must set it before start(); the prompt is
 * looked up at each showing and may be set later.
 */
#include "App/Account/AutomaticUpdateChecker.h"

#include "App/Account/AccountSessionStore.h"
#include "App/Account/ProductTelemetry.h"
#include "Util/CommandLine.h"
#include "Util/Log.h"
#include "Util/Network/NetworkSession.h"
#include "Util/UserDefaults.h"

#include <optional>

namespace {

struct CheckerState {
    std::optional<CancelToken> loop;
    std::shared_ptr<TaskClock> clock;
    AutomaticUpdateChecker::Prompt prompt;
};

CheckerState& state()
{
    static CheckerState instance;
    return instance;
}

std::shared_ptr<TaskClock> currentClock()
{
    return state().clock ? state().clock : TaskClock::system();
}

QCoro::Task<> prompt(AppUpdateInfo info)
{
    if (ProductTelemetry::isEnabled())
        ProductTelemetry::send({ProductTelemetry::Event::updatePromptShown});
    // The copy keeps the callable alive across the wait below, even if setPrompt() replaces it
    // meanwhile.
    const AutomaticUpdateChecker::Prompt shown = state().prompt;
    if (!shown) {
        Log::info(QStringLiteral("Update check: version %1 is available, and nothing can show the prompt").arg(info.version));
        co_return;
    }
    switch (co_await shown(info)) {
    case AutomaticUpdateChecker::PromptChoice::download:
        AppUpdateDownload::open(info.downloadURL);
        break;
    case AutomaticUpdateChecker::PromptChoice::skipVersion:
        UserDefaults::standard().setValue(AutomaticUpdateChecker::skippedVersionKey, info.version);
        break;
    // Nothing is stored, so the same release is offered again when the next check falls due.
    case AutomaticUpdateChecker::PromptChoice::later:
        break;
    }
}

QCoro::Task<> checkIfDue(std::shared_ptr<TaskClock> clock)
{
    if (!AutomaticUpdateChecker::isEnabled())
        co_return;
    UserDefaults& defaults = UserDefaults::standard();
    // With no recorded check the last one counts as 1970, which makes the first check due on a
    // system clock.
    const double last = defaults.doubleValue(AutomaticUpdateChecker::lastSuccessfulCheckKey).value_or(0);
    if (clock->secondsSince1970() - last < AutomaticUpdateChecker::checkInterval)
        co_return;
    AccountSessionStore& store = AccountSessionStore::shared();
    // A check the user started in the settings is still waiting for its answer.
    if (store.updateState().kind() == AppUpdateCheckState::Kind::checking)
        co_return;
    co_await store.checkForUpdates(NetworkSession::shared());

    // The check publishes its result in the store instead of returning it. The copy stays
    // unchanged if another check starts while the prompt is open.
    const AppUpdateCheckState outcome = AccountSessionStore::shared().updateState();
    switch (outcome.kind()) {
    case AppUpdateCheckState::Kind::available: {
        // Recorded before the prompt, so quitting while it is open does not make the check due
        // again.
        defaults.setValue(AutomaticUpdateChecker::lastSuccessfulCheckKey, clock->secondsSince1970());
        const AppUpdateInfo info = *outcome.info();
        // Skipping covers that exact version only: after skipping 1.2.0, version 1.2.1 still
        // prompts.
        if (defaults.stringValue(AutomaticUpdateChecker::skippedVersionKey) != info.version)
            co_await prompt(info);
        break;
    }
    case AppUpdateCheckState::Kind::upToDate:
        defaults.setValue(AutomaticUpdateChecker::lastSuccessfulCheckKey, clock->secondsSince1970());
        break;
    default:
        // Not recorded: the next hourly wake tries again.
        break;
    }
}

// Cancelling ends a sleep through the exception caught here. A check in progress is not given the
// token, so it finishes first and the loop condition then stops.
QCoro::Task<> runLoop(std::shared_ptr<TaskClock> clock, CancelToken token)
{
    try {
        co_await clock->sleep(AutomaticUpdateChecker::firstDelay, token);
        while (!token.isCancelled()) {
            co_await checkIfDue(clock);
            co_await clock->sleep(AutomaticUpdateChecker::wakeInterval, token);
        }
    } catch (const CancellationError&) {
    }
}

} // namespace

void AutomaticUpdateChecker::start()
{
    if (state().loop)
        return;
    if (CommandLine::contains(QStringLiteral("--regression"))
        || CommandLine::contains(QStringLiteral("--browser-extension-host")))
        return;
    state().loop = CancelToken();
    // The task is not awaited: a QCoro coroutine starts at once and lives on after its Task object
    // is gone, so start() returns when the loop first suspends.
    runLoop(currentClock(), *state().loop);
}

bool AutomaticUpdateChecker::isEnabled()
{
    // A missing setting counts as enabled. The loop reads this at every wake, so a change takes
    // effect without a restart.
    return UserDefaults::standard().boolValue(enabledKey).value_or(true);
}

bool AutomaticUpdateChecker::isRunning()
{
    return state().loop.has_value();
}

void AutomaticUpdateChecker::setPrompt(Prompt prompt)
{
    state().prompt = std::move(prompt);
}

void AutomaticUpdateChecker::setClockForTesting(std::shared_ptr<TaskClock> clock)
{
    state().clock = std::move(clock);
}

// Cancelling comes before dropping the token, or the old loop would keep running beside a newly
// started one. The clock and the prompt stay set.
void AutomaticUpdateChecker::resetForTesting()
{
    if (state().loop)
        state().loop->cancel();
    state().loop.reset();
}
