/*
 * Checks the system's privacy permissions, leads the user to grant them and repairs them when they
 * do not take effect. The platform service does the asking; it may be absent, so each use tests
 * for null. Two situations are told apart throughout: accessibility as a switch of the desktop,
 * which is simply turned on, and per-application records, which are reset with a tool and then
 * requested again. The pane table, the environment, the installed guide and the once-per-run
 * prompt flag are the shared state, the last three restored by resetForTesting().
 */
#include "App/Permissions.h"

#include "App/AppState.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"

#include "Capture/ScriptRunner.h"
#include "Platform/Accessibility.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Util/AppIdentity.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>

namespace {

// One settings pane: its stable text form, the untranslated display name and the address that
// opens it.
struct PaneRow {
    Permissions::SettingsPane pane;
    const char* raw;
    const char* displayName;
    const char* address;
};

// The single source for allPanes(), the raw values, the names and the addresses. The row order is
// the order allPanes() returns, and the first row doubles as the fallback of rowOf().
const PaneRow paneRows[] = {
    {Permissions::SettingsPane::accessibility, "accessibility", LN("Accessibility"),
     "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"},
    {Permissions::SettingsPane::screenRecording, "screenRecording", LN("Screen recording"),
     "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"},
    {Permissions::SettingsPane::automation, "automation", LN("Automation"),
     "x-apple.systempreferences:com.apple.preference.security?Privacy_Automation"},
    {Permissions::SettingsPane::translationLanguages, "translationLanguages", LN("Language and region"),
     "x-apple.systempreferences:com.apple.Localization-Settings.extension"},
    {Permissions::SettingsPane::dictation, "dictation", LN("Keyboard and dictation"),
     "x-apple.systempreferences:com.apple.Keyboard-Settings.extension"},
    {Permissions::SettingsPane::microphone, "microphone", LN("Microphone"),
     "x-apple.systempreferences:com.apple.preference.security?Privacy_Microphone"},
    {Permissions::SettingsPane::speechRecognition, "speechRecognition", LN("Speech recognition"),
     "x-apple.systempreferences:com.apple.preference.security?Privacy_SpeechRecognition"},
    {Permissions::SettingsPane::soundInput, "soundInput", LN("Voice input"),
     "x-apple.systempreferences:com.apple.Sound-Settings.extension"},
};

// A pane without a row yields the accessibility row instead of an invalid reference, so every new
// pane needs its own row to get the right name and address.
const PaneRow& rowOf(Permissions::SettingsPane pane)
{
    for (const PaneRow& row : paneRows) {
        if (row.pane == pane)
            return row;
    }
    return paneRows[0];
}

// Holds the installed guide. Until setPermissionGuide() is called its functions are empty, which
// is why callers test show and hide before using them.
Permissions::PermissionGuide& guide()
{
    static Permissions::PermissionGuide instance;
    return instance;
}

// Only the bundle identifier is filled in here; the other fields keep the defaults of Environment.
Permissions::Environment defaultEnvironment()
{
    Permissions::Environment env;
    env.bundleIdentifier = AppIdentity::bundleIdentifier;
    return env;
}

// Set by the first promptForAccessibility(), so that repeated failures in one run do not ask the
// user again and again.
bool promptedAccessibilityThisSession = false;


// Looked up at each use rather than kept, and null when no such service is registered.
Platform::PrivacyAccess* privacy()
{
    return Platform::Services::get<Platform::PrivacyAccess>();
}

// Queued even when the caller is already on the application's thread, so the action runs from the
// event loop and not inside this call. Without an application object it is dropped.
void onMainThread(std::function<void()> action)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(action), Qt::QueuedConnection);
}

} // namespace

// A path set in the environment wins. Otherwise this is the path of the executable itself, which
// inside a bundle does not end in ".app"; openAuthorizationSettings() and the diagnostic message
// both look at that ending.
QString Permissions::bundlePath()
{
    const QString configured = environment().bundlePath;
    return configured.isEmpty() ? QCoreApplication::applicationFilePath() : configured;
}

const QList<Permissions::SettingsPane>& Permissions::allPanes()
{
    static const QList<SettingsPane> panes = [] {
        QList<SettingsPane> out;
        for (const PaneRow& row : paneRows)
            out.append(row.pane);
        return out;
    }();
    return panes;
}

QString Permissions::rawValue(SettingsPane pane)
{
    return QString::fromLatin1(rowOf(pane).raw);
}

// Unknown text gives nullopt, unlike rowOf(), so a caller can tell a bad value from the
// accessibility pane.
std::optional<Permissions::SettingsPane> Permissions::paneFromRawValue(const QString& raw)
{
    for (const PaneRow& row : paneRows) {
        if (raw == QLatin1String(row.raw))
            return row.pane;
    }
    return std::nullopt;
}

// The table keeps untranslated text and the lookup happens on each call, so the name follows the
// current interface language.
QString Permissions::displayName(SettingsPane pane)
{
    return L(rowOf(pane).displayName);
}

QString Permissions::settingsAddress(SettingsPane pane)
{
    return QString::fromLatin1(rowOf(pane).address);
}

// These are service names as tccutil expects them. The length of the list is also the total shown
// in the result message of the reset.
const QStringList& Permissions::resettableTCCServices()
{
    static const QStringList services{QStringLiteral("Accessibility"), QStringLiteral("ScreenCapture"),
                                      QStringLiteral("AppleEvents")};
    return services;
}

// `onOpened` runs later on the application's thread, whether or not the address opened, since the
// result is ignored. It is not called at all when the address is unusable or the platform service
// is absent.
void Permissions::openSettings(SettingsPane pane, std::function<void()> onOpened)
{
    const QUrl address(settingsAddress(pane), QUrl::StrictMode);
    Platform::PrivacyAccess* access = privacy();
    if (!address.isValid() || address.scheme().isEmpty() || !access)
        return;
    if (!onOpened) {
        access->openSettingsAddress(address, {});
        return;
    }
    access->openSettingsAddress(address, [onOpened = std::move(onOpened)](bool) { onMainThread(onOpened); });
}

// Prefers the installed guide when the permission is really missing, and otherwise opens the plain
// settings pane. Only accessibility and screen recording can be queried here; for the other panes
// `missing` stays false and the settings open directly.
void Permissions::openAuthorizationSettings(SettingsPane pane)
{
    Platform::PrivacyAccess* access = privacy();
    bool missing = false;
    // The argument false asks for the current state without prompting; promptForAccessibility()
    // passes true.
    if (access && pane == SettingsPane::accessibility)
        missing = !access->isAccessibilityTrusted(false);
    else if (access && pane == SettingsPane::screenRecording)
        missing = !access->screenCaptureGranted();
    // The guide is handed the bundle as a file, so the path must be an ".app" in a lasting place.
    // "/Applications/X.app" qualifies; "/Applications/X.app/Contents/MacOS/X" has no such suffix,
    // and a path under AppTranslocation is a temporary copy made by macOS.
    const QString path = bundlePath();
    const bool guideCanHelp = QFileInfo(path).suffix() == QLatin1String("app")
                              && !path.contains(QLatin1String("/AppTranslocation/"));
    if (missing && guideCanHelp && guide().show) {
        guide().show(pane, QUrl::fromLocalFile(path));
        return;
    }
    // A guide left over from an earlier request would otherwise stay up beside the settings pane
    // opened next.
    if (guide().hide)
        guide().hide();
    openSettings(pane);
}

namespace {

// False for a null service too, so callers may pass privacy() unchecked and dereference it once
// this returns true.
bool grantedByDesktopSwitch(Platform::PrivacyAccess* access)
{
    return access && access->accessibilityGrant() == Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;
}

// Where Accessibility is a switch of the desktop there are no stale records: the repair turns
// the switch on. Toolkits read it when an application starts, so what was open before stays
// unreadable until it starts again.
QString enableDesktopAccessibility(Platform::PrivacyAccess& access)
{
    if (access.enableAccessibility())
        return L("The desktop's accessibility bus is on. Applications that were already open must be restarted before "
                 "Veltora Pro can read their text.");
    Log::warn(QStringLiteral("turning the accessibility bus on failed"));
    return L("The desktop's accessibility bus could not be turned on. Make sure the at-spi2-core package is installed "
             "and Veltora Pro runs inside your desktop session, then try again.");
}

} // namespace

// Blocks its caller while the tool runs once per service, then queues new permission requests and
// returns a message for the user. One service failing does not stop the rest; it only lowers the
// count. With three services and one failure the message reports 2/3 and adds the manual steps.
QString Permissions::resetStaleTCCPermissions()
{
    if (Platform::PrivacyAccess* access = privacy(); grantedByDesktopSwitch(access))
        return enableDesktopAccessibility(*access);
    // Taken as a copy, so all the resets use the same tool, identifier and timeout. The identifier
    // confines each reset to this application's records, hence the early return without one.
    const Environment env = environment();
    if (!env.bundleIdentifier || env.bundleIdentifier->isEmpty())
        return L("Cannot reset permissions because the running app has no Bundle ID.");
    int succeeded = 0;
    for (const QString& service : resettableTCCServices()) {
        QProcess tool;
        tool.setProgram(env.resetTool);
        tool.setArguments({QStringLiteral("reset"), service, *env.bundleIdentifier});
        // Output is never read; sending it nowhere keeps a chatty tool from filling a pipe.
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.setStandardOutputFile(QProcess::nullDevice());
        tool.start();
        if (!tool.waitForStarted()) {
            Log::warn(QStringLiteral("tccutil reset ") + service + QStringLiteral(" failed: ") + tool.errorString());
            continue;
        }
        QElapsedTimer clock;
        clock.start();
        // Waits in steps of at most 50 ms until the tool ends or resetTimeout, in milliseconds,
        // has passed. The state is tested rather than the result of waitForFinished(), which is
        // also false after a mere timeout.
        while (tool.state() != QProcess::NotRunning && clock.elapsed() < env.resetTimeout.count())
            tool.waitForFinished(50);
        if (tool.state() != QProcess::NotRunning) {
            // A tool that overran gets one second to end politely and is then killed, with up to
            // another second to go. The service counts as failed even if the tool finishes during
            // that grace time.
            tool.terminate();
            if (!tool.waitForFinished(1000)) {
                tool.kill();
                tool.waitForFinished(1000);
            }
            continue;
        }
        // A crash can leave any exit code, so both a normal exit and code 0 are required.
        if (tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
            ++succeeded;
    }
    // Requested only after all resets, since a grant given earlier would be wiped by them. The
    // service is looked up again because this runs later, from the event loop. It happens whatever
    // the count, so a partial reset still leads the user to the settings.
    onMainThread([] {
        Platform::PrivacyAccess* access = privacy();
        if (!access)
            return;
        access->isAccessibilityTrusted(true);
        access->requestScreenCapture();
        access->openSettingsAddress(QUrl(settingsAddress(SettingsPane::accessibility)), {});
    });
    const QString count = QString::number(succeeded);
    const QString total = QString::number(resettableTCCServices().size());
    if (succeeded == resettableTCCServices().size())
        return Lf("Legacy permission records (%1$@/%2$@) have been reset. Please re-check the accessibility features and "
                  "screen recording of Veltora Pro in the pop-up \"System Settings\", and then click \"Restart app to "
                  "make permissions effective\".",
                  count, total);
    return Lf("An attempt was made to reset legacy permission records (%1$@/%2$@ items successful). If the switch in the "
              "system settings is still abnormal, please select Veltora Pro, click \"-\" in the lower left corner to "
              "delete the old entry, click \"+\" to re-add, and then restart the app.",
              count, total);
}

// The tests go from the most specific cause to the most general, and their order matters. A bundle
// under AppTranslocation also ends in ".app" outside /Applications, so it would get the second
// explanation if that were tested first. "/Users/me/Downloads/X.app" gets the second one;
// "/Applications/X.app" and a bare executable path fall through to the last.
QString Permissions::accessibilityDiagnosticMessage(const QString& path)
{
    if (grantedByDesktopSwitch(privacy()))
        return Lf("Veltora Pro cannot read other applications while the desktop's accessibility bus is off, so it does "
                  "not see what you select or type there. Click \"%1$@\" below to turn it on; applications opened "
                  "before that must be restarted before they can be read.",
                  repairTitle());
    if (path.contains(QLatin1String("/AppTranslocation/")))
        return L("Currently run directly from the temporary tarball directory, macOS does not save accessibility "
                 "authorizations. Please exit Veltora Pro first, drag Veltora Pro.app to the \"Applications\" folder "
                 "and then reopen it from \"Applications\".");
    if (path.endsWith(QLatin1String(".app")) && !path.startsWith(QLatin1String("/Applications/")))
        return Lf("The current running location is not in \"Application\" (%1$@), and the system may not match the "
                  "accessibility permissions you checked in the system settings. Please move to \"Applications\" and "
                  "restart; if you are already in \"Applications\" and turn on the switch, please click \"One-click "
                  "Repair Permissions\" below and restart the App.",
                  path);
    return L("The current version of Veltora Pro has not been granted Accessibility permissions. If you see that the "
             "switch is turned on in the system settings, it is usually because the old authorization record has "
             "expired after the overwrite update or the app has not been restarted - click \"One-click Repair "
             "Permissions\" below to reset the old record and re-check it, then click \"Restart app\" to restore it.");
}

QString Permissions::repairTitle()
{
    return L("Repair permissions with one click");
}

// Lists running applications that the accessibility service has no element for, by name. An empty
// list has two meanings: nothing is off the bus, or the question could not be asked because a
// service is absent or accessibility is off. restartApplicationsNote() therefore checks the grant
// itself first.
QStringList Permissions::applicationsOffAccessibilityBus()
{
    Platform::PrivacyAccess* access = privacy();
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    auto* accessibility = Platform::Services::get<Platform::Accessibility>();
    if (!access || !workspace || !accessibility || !access->isAccessibilityTrusted(false))
        return {};
    const qint64 self = QCoreApplication::applicationPid();
    QStringList names;
    for (const Platform::RunningApplication& app : workspace->allRunningApplications()) {
        // A window without a process cannot be matched with the bus: it is left unnamed rather
        // than named wrongly.
        if (app.processIdentifier <= 0 || app.processIdentifier == self
            || app.activationPolicy != Platform::ActivationPolicy::regular)
            continue;
        // An element for the process means it can already be reached, so it needs no restart.
        if (accessibility->applicationElement(app.processIdentifier))
            continue;
        // Several processes of one application share a name, which is listed once; one without a
        // usable name is left out.
        const QString name = app.localizedName.value_or(app.desktopId.value_or(QString())).trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    return names;
}

// Empty unless accessibility is a desktop switch and that switch is on; only there does a restart
// of other applications help. When no application can be named, the general advice is returned
// instead of a list.
QString Permissions::restartApplicationsNote()
{
    Platform::PrivacyAccess* access = privacy();
    if (!grantedByDesktopSwitch(access) || !access->isAccessibilityTrusted(false))
        return {};
    const QStringList names = applicationsOffAccessibilityBus();
    if (names.isEmpty())
        return L("The accessibility bus is on. Applications that were already open and still show nothing must be "
                 "restarted to be read.");
    return Lf("The accessibility bus is on. Applications that were already open and are not on it yet must be "
              "restarted to be read: %1$@.",
              names.join(L(", ")));
}

void Permissions::promptForAccessibility()
{
    if (promptedAccessibilityThisSession)
        return;
    // Set before asking and even without a platform service, so later calls return at once.
    promptedAccessibilityThisSession = true;
    if (Platform::PrivacyAccess* access = privacy())
        access->isAccessibilityTrusted(true);
}

// Ends in a failed status entry with the diagnosis. A caller that already has an entry passes its
// token and that entry fails; otherwise a new one is begun just to be failed, so that the message
// has somewhere to appear.
void Permissions::reportMissingAccessibility(const QString& feature, std::optional<QUuid> existingToken)
{
    promptForAccessibility();
    QuickActionStatus& status = QuickActionStatus::shared();
    const QUuid token = existingToken ? *existingToken : status.begin(feature, L("Translating…"));
    status.fail(token, accessibilityDiagnosticMessage(bundlePath()), QString());
    // The failure shows in the expanded capsule.
    AppState& state = AppState::shared();
    // The state changes before sync() so that the presenter finds the capsule expanded. A run
    // without a presenter only records the state.
    state.setCapsuleExpanded(true);
    if (const std::shared_ptr<CapsulePresenter> capsule = state.seams().capsule)
        capsule->sync();
}

// Sends a harmless query to System Events, since macOS asks for automation consent when an
// application first tries to control another. The reply is discarded: nullopt means the script
// ran, and text is the reason it did not.
QCoro::Task<std::optional<QString>> Permissions::requestAutomation()
{
    const QString script =
        QStringLiteral("tell application \"System Events\" to get name of first process whose frontmost is true");
    std::optional<QString> failure;
    try {
        co_await ScriptRunner::run(script);
    } catch (const ScriptRunError& error) {
        failure = error.description();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    co_return failure;
}

// Replaces the whole guide, so a value with empty functions turns it off and
// openAuthorizationSettings() goes to the settings pane.
void Permissions::setPermissionGuide(PermissionGuide value)
{
    guide() = std::move(value);
}

// Returned by mutable reference and created on first use; changes apply to later calls. A reset
// already under way keeps the copy it took.
Permissions::Environment& Permissions::environment()
{
    static Environment env = defaultEnvironment();
    return env;
}

// Clearing the flag as well lets the next promptForAccessibility() ask again; otherwise the
// outcome of one test would depend on those before it.
void Permissions::resetForTesting()
{
    environment() = defaultEnvironment();
    guide() = PermissionGuide{};
    promptedAccessibilityThisSession = false;
}
