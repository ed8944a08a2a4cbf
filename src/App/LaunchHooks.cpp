/*
 * Dispatches a launch plan to the function installed for its mode and hands back the exit status.
 * run() first switches the translation cache off for the modes that must reach the engine, then
 * picks the function: call() starts plain ones directly, pump() passes coroutines to ToolPump. An
 * empty slot ends in notAvailable(), so the slots of shared() have to be filled before run() is
 * called.
 */
#include "App/LaunchHooks.h"

#include "Translate/TranslateRouter.h"
#include "Util/AppIdentity.h"
#include "Util/Localization.h"
#include "Util/ToolPump.h"

#include <cstdio>

LaunchHooks& LaunchHooks::shared() {
    static LaunchHooks hooks;
    return hooks;
}

// With English text, DumpJS prints the executable's name followed by ": --dump-js is not available
// yet."
int LaunchHooks::notAvailable(LaunchMode mode) {
    const QString line = AppIdentity::executableName + QStringLiteral(": ") +
                         Lf("%1$@ is not available yet.", launchFlag(mode)) + QLatin1Char('\n');
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
    return notAvailableStatus;
}

namespace {

// The test comes first because calling an empty std::function throws std::bad_function_call.
int call(const std::function<int()>& hook, LaunchMode mode) {
    return hook ? hook() : LaunchHooks::notAvailable(mode);
}

int pump(const std::function<QCoro::Task<>()>& tool, LaunchMode mode) {
    return tool ? ToolPump::run(tool) : LaunchHooks::notAvailable(mode);
}

} // namespace

int LaunchHooks::run(const LaunchPlan& plan) const {
    // These modes prove that the configured engine translates: what they translate goes to it.
    switch (plan.mode) {
    // A cached answer would not reach the engine, so the bypass is set here, before the second
    // switch starts the mode.
    case LaunchMode::WeChatSelectionCheck:
    case LaunchMode::CaptionAudioCheck:
    case LaunchMode::OfficeReadingCheck:
    case LaunchMode::OfficeIntegrationCheck:
    case LaunchMode::OfficeCopy:
        TranslateRouter::setCacheBypassed(true);
        break;
    default:
        break;
    }
    // There is no default label, so a compiler that checks enum switches can point out a mode
    // added without a case.
    switch (plan.mode) {
    case LaunchMode::BrowserExtensionHost:
        return call(browserExtensionHost, plan.mode);
    case LaunchMode::WeChatSelectionCheck:
        return call(weChatSelectionCheck, plan.mode);
    case LaunchMode::SelectionWritebackCheck:
        return call(selectionWritebackCheck, plan.mode);
    case LaunchMode::CaptionAudioCheck:
        return call(captionAudioCheck, plan.mode);
    case LaunchMode::OfficeReadingCheck:
        return call(officeReadingCheck, plan.mode);
    case LaunchMode::OfficeIntegrationCheck:
        return call(officeIntegrationCheck, plan.mode);
    case LaunchMode::Regression:
        return call(regression, plan.mode);
    case LaunchMode::RenderWebToolbar:
        return renderWebToolbar ? renderWebToolbar(plan.value, plan.expanded, plan.narrow)
                                : notAvailable(plan.mode);
    case LaunchMode::RenderWorkspace:
        return renderWorkspace ? renderWorkspace(plan.value) : notAvailable(plan.mode);
    case LaunchMode::SelfTest:
        return call(selfTest, plan.mode);
    case LaunchMode::DumpJS:
        return call(dumpJS, plan.mode);
    case LaunchMode::DumpAppleScript:
        return call(dumpAppleScript, plan.mode);
    case LaunchMode::RelaunchBrowser:
        if (!relaunchBrowser)
            return notAvailable(plan.mode);
        // The pump takes a function without arguments, so the bundle identifier is bound here. The
        // lambda holds its own copies of the function and the identifier.
        return ToolPump::run([tool = relaunchBrowser, bundleID = plan.value] { return tool(bundleID); });
    case LaunchMode::RenderCapsule:
        return call(renderCapsule, plan.mode);
    case LaunchMode::OfficeCopy:
        return pump(officeCopy, plan.mode);
    case LaunchMode::ProbeCapture:
        return pump(probeCapture, plan.mode);
    case LaunchMode::ProbeBrowser:
        return pump(probeBrowser, plan.mode);
    case LaunchMode::Normal:
        break;
    }
    // Reached for Normal, which has no function here: nothing runs and the status is 0.
    return 0;
}
