/*
 * Finds out whether page scripts can run in a browser, and opens the separately driven instance
 * that runs them. `drivenRowFor` maps a requested browser to an installed one that can be
 * scripted; `openInOwnWindow` has `relaunch` start it, confirms the process through the bridge,
 * then opens and activates a tab. `probe` passes through installation and running checks before it
 * executes a tiny script, and `Check::fromError` turns an exception from that script into a
 * verdict. Nothing is kept between calls: platform services are looked up each time, and a missing
 * one leads to a negative answer or no action.
 */
#include "Capture/Web/BrowserScriptAccess.h"

#include "Capture/ScriptRunner.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Platform/BrowserBridge.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Text/Uuid.h"

#include <QUrl>

namespace {

// Firefox is the one exclusion, so a row added to BrowserProfile counts as scriptable unless it is
// excluded here.
bool scriptable(const BrowserProfile& row)
{
    return row.bundleID != BrowserProfile::firefoxBundleID;
}

// An unknown bundle identifier gives no row and so counts as not scriptable; after a true result
// callers may dereference the row.
bool scriptable(const std::optional<BrowserProfile>& row)
{
    return row && scriptable(*row);
}

// Returns 0 without a bridge, which `probe` reads as no driven process.
qint64 drivenInstance(const QString& bundleID)
{
    Platform::BrowserBridge* bridge = Platform::Services::get<Platform::BrowserBridge>();
    return bridge ? bridge->drivenProcessId(bundleID) : 0;
}

} // namespace

// Rethrows the stored exception so that the handlers can sort it by type; they are tried in order,
// hence the general ones last. The pointer must hold an exception, since rethrowing a null one is
// undefined.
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
    } catch (const ScriptRunError& e) {
        // A script that finds no running browser is reported as webpageRequired; the notRunning
        // verdict comes from the check `probe` makes before the script.
        if (e.kind() == ScriptRunError::Kind::notRunning || e.kind() == ScriptRunError::Kind::webpageRequired)
            return of(Kind::webpageRequired);
        return failed(e.description());
    } catch (const std::exception& e) {
        return failed(QString::fromUtf8(e.what()));
    } catch (...) {
        // Nothing can be read from an exception of unknown type, so the message is empty and
        // whoever shows it must allow for that.
        return failed(QString());
    }
}

// The list is built on the first call and lives until the process ends, so the returned reference
// stays valid.
const QList<BrowserScriptAccess::ManagedBrowser>& BrowserScriptAccess::manageable()
{
    // Only browsers that exist for Linux: a row that can never be anything but "not installed"
    // tells the user nothing.
    static const QList<ManagedBrowser> browsers{
        {QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome")},
        {QStringLiteral("Microsoft Edge"), QStringLiteral("com.microsoft.edgemac")},
        {QStringLiteral("Brave"), QStringLiteral("com.brave.Browser")},
        {QStringLiteral("Chromium"), QStringLiteral("org.chromium.Chromium")},
    };
    return browsers;
}

// The identifier is taken by value because the coroutine may still need it after the caller's own
// string is gone.
QCoro::Task<BrowserScriptAccess::Check> BrowserScriptAccess::probe(QString bundleID)
{
    const std::optional<BrowserProfile> row = BrowserProfile::profile(bundleID);
    // An unknown identifier and Firefox are also reported as notInstalled, even if Firefox is
    // present.
    if (!scriptable(row) || !isInstalled(bundleID))
        co_return Check::of(Check::Kind::notInstalled);
    // The browser runs when the user's own instance or the driven one does; with only the user's
    // own, the script below answers that scripting is off there.
    if (!ScriptRunner::isRunning(bundleID) && drivenInstance(bundleID) == 0)
        co_return Check::of(Check::Kind::notRunning);
    const BrowserScriptCapture capture{*row, Uuid::create()};
    std::exception_ptr failure;
    QString answer;
    try {
        // The script is just the marker in single quotes, a literal that evaluates to itself, so
        // getting it back shows that the script ran and its result returned. The marker must
        // therefore contain no quote or backslash.
        answer = co_await capture.executeJavaScript(QLatin1Char('\'') + readyMarker + QLatin1Char('\''), true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return Check::fromError(failure);
    // Surrounding whitespace is tolerated; any other answer, an empty one included, counts as
    // failed.
    if (answer.trimmed() == readyMarker)
        co_return Check::of(Check::Kind::ready);
    co_return Check::failed(L("The browser returned an unexpected result. Open a regular webpage and check again."));
}

QString BrowserScriptAccess::instructions(const BrowserProfile& profile)
{
    // Here the page's browser and the window's browser differ: for Firefox, the first placeholder
    // names Firefox and the third the browser that stands in for it, or Chromium when none is
    // installed.
    if (!scriptable(profile)) {
        const std::optional<BrowserProfile> driven = drivenRowFor(profile.bundleID);
        return Lf("Veltora Pro does not run page scripts in %1$@. Choose \"%2$@\" to open this page in the %3$@ window "
                  "that Veltora Pro opens with its own profile.",
                  profile.displayName, openInOwnWindowTitle(),
                  driven ? driven->displayName : QStringLiteral("Chromium"));
    }
    return Lf("Veltora Pro runs page scripts only in the %1$@ window that it opens with its own profile: choose "
              "\"%2$@\" to open this page there.",
              profile.displayName, openInOwnWindowTitle());
}

QString BrowserScriptAccess::openInOwnWindowTitle()
{
    return L("Open Veltora Pro's browser window");
}

std::optional<BrowserProfile> BrowserScriptAccess::drivenRowFor(const QString& bundleID)
{
    const std::optional<BrowserProfile> row = BrowserProfile::profile(bundleID);
    // A scriptable browser that is not installed falls through as well, so the returned row can
    // differ from the one asked for. Callers must go on with its identifier, not their own.
    if (scriptable(row) && isInstalled(row->bundleID))
        return row;
    // Debian ships Chromium; the others are used when it is missing.
    const std::optional<BrowserProfile> chromium = BrowserProfile::profile(QStringLiteral("org.chromium.Chromium"));
    if (chromium && isInstalled(chromium->bundleID))
        return chromium;
    // Last resort: the first installed scriptable row, in the order of BrowserProfile::all.
    for (const BrowserProfile& candidate : BrowserProfile::all()) {
        if (scriptable(candidate) && isInstalled(candidate.bundleID))
            return candidate;
    }
    return std::nullopt;
}

QCoro::Task<bool> BrowserScriptAccess::openInOwnWindow(QString bundleID, std::optional<QString> address)
{
    const std::optional<BrowserProfile> row = drivenRowFor(bundleID);
    Platform::BrowserBridge* bridge = Platform::Services::get<Platform::BrowserBridge>();
    if (!row || !bridge)
        co_return false;
    // Only a web address is handed over: what a page or window reports is never opened as a
    // file or a browser-internal page. Named before any co_await: g++ 12 mishandles temporaries
    // in a co_await expression.
    const QUrl url(address.value_or(QString()), QUrl::TolerantMode);
    const bool web = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    const QString driven = row->bundleID;
    const QString page = web ? url.toString(QUrl::FullyEncoded) : QStringLiteral("about:blank");
    QCoro::Task<void> starting = relaunch(driven);
    co_await starting;
    // `relaunch` returns nothing and may give up silently, so the process identifier is what tells
    // whether there is an instance to talk to.
    if (bridge->drivenProcessId(driven) == 0)
        co_return false;
    // Activation needs the tab identifier that openTab returns, hence the order. An exception from
    // either call is logged and becomes false, so callers need no handler for these two steps.
    try {
        QCoro::Task<QString> opening = bridge->openTab(driven, page, false);
        const QString tab = co_await opening;
        QCoro::Task<> activating = bridge->activateTab(driven, tab);
        co_await activating;
    } catch (const std::exception& error) {
        Log::warn(QStringLiteral("opening the page in the driven browser failed: ") + QString::fromUtf8(error.what()));
        co_return false;
    }
    co_return true;
}

// Without a workspace service every browser counts as not installed, which also leaves
// `drivenRowFor` without a result.
bool BrowserScriptAccess::isInstalled(const QString& bundleID)
{
    Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>();
    return workspace && workspace->applicationLocation(bundleID).has_value();
}

// Starts the application through the workspace and not through the bridge, unlike `relaunch`; a
// browser without a known location is silently ignored.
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
    // Returns without a word to the caller, as do the missing bridge and a failed launch; a caller
    // that needs the instance must check its process identifier afterwards, as `openInOwnWindow`
    // does.
    if (!scriptable(row) || !isInstalled(bundleID))
        co_return;
    Platform::BrowserBridge* bridge = Platform::Services::get<Platform::BrowserBridge>();
    if (!bridge)
        co_return;
    // Only the driven instance is ever started; the user's own instance is left as it is.
    const Platform::BrowserBridge::LaunchResult result = co_await bridge->launch(bundleID, {});
    if (result == Platform::BrowserBridge::LaunchResult::notStarted)
        Log::warn(QStringLiteral("the browser for page scripts did not start: ") + bundleID);
}
