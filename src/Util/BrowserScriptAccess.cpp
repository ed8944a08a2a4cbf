/*
 * Asks a browser to run a one-string script and turns the outcome into a Check. probe tests the
 * conditions in order (scriptable profile, installed, running) before it sends the script, and
 * errors from the script go through Check::fromError. relaunch starts with the same tests, sends a
 * quit command, polls until no instance is alive and then opens the browser. The workspace service
 * is looked up at each use, and without one a browser counts as not installed. The only state kept
 * between calls is the replaceable sleep function.
 */
#include "Util/BrowserScriptAccess.h"

#include "Capture/BrowserScriptCapture.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Util/AppleScriptRunner.h"
#include "Util/Localization.h"
#include "Util/ScriptEscape.h"
#include "Util/Uuid.h"

#include <QCoro/QCoroTimer>

namespace {

// With the interval below, this bounds the pauses for a quitting browser to 20 × 400 ms = 8 s.
constexpr int quitChecks = 20;
constexpr std::chrono::milliseconds quitCheckInterval{400};

// Holds an empty function until setSleepForTesting fills it; pause tests for that and falls back
// to the real timer.
BrowserScriptAccess::Sleep& sleeper()
{
    static BrowserScriptAccess::Sleep sleep;
    return sleep;
}

QCoro::Task<void> pause(std::chrono::milliseconds duration)
{
    if (const BrowserScriptAccess::Sleep& sleep = sleeper()) {
        co_await sleep(duration);
        co_return;
    }
    co_await QCoro::sleepFor(duration);
}

// Firefox has a bundle ID of its own here because it is refused even when a profile exists; probe
// then reports it as notInstalled.
bool scriptable(const std::optional<BrowserProfile>& row)
{
    return row && row->bundleID != BrowserProfile::firefoxBundleID;
}

// An instance that is still listed but already terminated does not count, so relaunch does not
// wait for it.
bool anyAlive(const QString& bundleID)
{
    Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace)
        return false;
    const QList<Platform::RunningApplication> instances = workspace->runningApplications(bundleID);
    return std::any_of(instances.cbegin(), instances.cend(),
                       [workspace](const Platform::RunningApplication& app) { return !workspace->isTerminated(app); });
}

} // namespace

// The error must not be null, since rethrowing a null exception_ptr is undefined. Handlers are
// tried in order, so the two specific types stand before std::exception, and the last one turns
// anything else into failed with an empty message.
BrowserScriptAccess::Check BrowserScriptAccess::Check::fromError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CaptureError& e) {
        if (e.kind() == CaptureError::Kind::javascriptFromAppleEventsDisabled)
            return of(Kind::switchOff);
        if (e.kind() == CaptureError::Kind::permissionMissing)
            return automationDenied(e.message());
        return failed(e.description());
    } catch (const AppleScriptError& e) {
        if (e.kind() == AppleScriptError::Kind::notRunning || e.kind() == AppleScriptError::Kind::webpageRequired)
            return of(Kind::webpageRequired);
        return failed(e.description());
    } catch (const std::exception& e) {
        return failed(QString::fromUtf8(e.what()));
    } catch (...) {
        return failed(QString());
    }
}

// The ID is taken by value because the coroutine may suspend, and a reference could outlive the
// caller's string.
QCoro::Task<BrowserScriptAccess::Check> BrowserScriptAccess::probe(QString bundleID)
{
    const std::optional<BrowserProfile> row = BrowserProfile::profile(bundleID);
    if (!scriptable(row) || !isInstalled(bundleID))
        co_return Check::of(Check::Kind::notInstalled);
    if (!AppleScriptRunner::isRunning(bundleID))
        co_return Check::of(Check::Kind::notRunning);
    const BrowserScriptCapture capture{*row, Uuid::create()};
    std::exception_ptr failure;
    QString answer;
    try {
        // The single quotes make the marker a JavaScript string literal, so the script's result is
        // the marker itself.
        answer = co_await capture.executeJavaScript(QLatin1Char('\'') + readyMarker + QLatin1Char('\''), true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return Check::fromError(failure);
    // Trimming tolerates whitespace around the answer; any other difference from the marker counts
    // as failed.
    if (answer.trimmed() == readyMarker)
        co_return Check::of(Check::Kind::ready);
    co_return Check::failed(L("The browser returned an unexpected result. Open a regular webpage and check again."));
}

QString BrowserScriptAccess::instructions(const BrowserProfile& profile)
{
    if (profile.dialect == BrowserProfile::Dialect::safari)
        return L("In Safari Settings → Advanced, turn on Show features for web developers. Then under Developer → "
                 "Automation, enable Allow JavaScript from Apple Events.");
    if (profile.bundleID == QLatin1String("com.microsoft.edgemac"))
        return L("In Microsoft Edge, choose View → Developer and enable Allow JavaScript from Apple Events.");
    if (profile.bundleID == QLatin1String("company.thebrowser.Browser"))
        return L("In Arc, look for Allow JavaScript from Apple Events under Settings → Advanced or View → Developer.");
    return L("In the browser’s menu bar, choose View → Developer and enable Allow JavaScript from Apple Events.");
}

bool BrowserScriptAccess::isInstalled(const QString& bundleID)
{
    Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>();
    return workspace && workspace->applicationLocation(bundleID).has_value();
}

void BrowserScriptAccess::openBrowser(const QString& bundleID)
{
    Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace)
        return;
    if (const std::optional<QString> location = workspace->applicationLocation(bundleID))
        workspace->openApplication(*location);
}

QCoro::Task<void> BrowserScriptAccess::relaunch(QString bundleID)
{
    const std::optional<BrowserProfile> row = BrowserProfile::profile(bundleID);
    if (!scriptable(row) || !isInstalled(bundleID))
        co_return;
    if (!AppleScriptRunner::isRunning(bundleID)) {
        openBrowser(bundleID);
        co_return;
    }
    // The name is escaped because it lands inside a quoted AppleScript literal, where a bare quote
    // would end the string early.
    const QString quit =
        QStringLiteral("tell application \"") + ScriptEscape::appleScript(row->appleScriptName) + QStringLiteral("\" to quit");
    bool quitSent = true;
    try {
        co_await AppleScriptRunner::run(quit);
    } catch (...) {
        quitSent = false;
    }
    if (!quitSent)
        co_return; // the browser is left running, and not reopened
    // Pauses only while an instance is alive. A browser gone after 1 s is noticed at the check
    // near 1.2 s, and the remaining rounds then pass without waiting.
    for (int check = 0; check < quitChecks; ++check) {
        if (anyAlive(bundleID))
            co_await pause(quitCheckInterval);
    }
    // The last round may have ended in a pause, so the state is read once more; a browser still
    // alive by now is left as it is.
    if (!anyAlive(bundleID))
        openBrowser(bundleID);
}

void BrowserScriptAccess::setSleepForTesting(Sleep sleep)
{
    sleeper() = std::move(sleep);
}
