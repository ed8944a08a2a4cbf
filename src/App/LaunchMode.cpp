/*
 * Turns the command line into a LaunchPlan and maps each mode to its flag and its kind of
 * application object. choose() tests the flags in a fixed order and returns at the first match, so
 * a plan holds one mode however many flags are given. It settles the language before any mode
 * except the browser host, whose test comes first. launchFlag() is the one place that spells the
 * mode flags, shared by the parser and by the messages of LaunchHooks.
 */
#include "App/LaunchMode.h"

#include "Util/AppIdentity.h"
#include "Util/CommandLine.h"

namespace {

// Named once because choose() looks for it twice, for the language and for the mode, and
// launchFlag() returns it.
const QString regressionFlag = QStringLiteral("--regression");

} // namespace

LaunchPlan LaunchPlan::choose(const QStringList& arguments) {
    using CommandLine::contains;
    using CommandLine::value;
    LaunchPlan plan;

    // Browsers start native-messaging hosts with the caller's origin as argument 1. Any extension
    // origin is that launch form: a foreign one gets the host's refusal, never the application,
    // which would hold the browser's pipe open without ever answering.
    if (contains(arguments, launchFlag(LaunchMode::BrowserExtensionHost)) ||
        (arguments.size() >= 2 && arguments.at(1).startsWith(QLatin1String("chrome-extension://")))) {
        // Returning here, ahead of the language step, means that --lang has no effect on the
        // browser host.
        plan.mode = LaunchMode::BrowserExtensionHost;
        plan.language = LaunchLanguage::Untouched;
        return plan;
    }

    // An explicit --lang wins over the language that --regression implies: "--regression --lang
    // en" runs the regression mode in "en", and "--regression" alone in "zh-Hans". Both are
    // settled before the mode tests so that each return below carries them.
    if (const auto code = value(arguments, QStringLiteral("--lang"))) {
        plan.language = LaunchLanguage::Force;
        plan.forcedLanguage = *code;
    } else if (contains(arguments, regressionFlag)) {
        plan.language = LaunchLanguage::Force;
        plan.forcedLanguage = QStringLiteral("zh-Hans");
    }

    // The array order is the precedence. "--dump-js --regression" selects Regression, because this
    // group is tested before the dumps.
    static const LaunchMode checks[] = {
        LaunchMode::WeChatSelectionCheck, LaunchMode::SelectionWritebackCheck, LaunchMode::CaptionAudioCheck,
        LaunchMode::OfficeReadingCheck,   LaunchMode::OfficeIntegrationCheck,  LaunchMode::Regression};
    for (LaunchMode mode : checks) {
        if (contains(arguments, launchFlag(mode))) {
            plan.mode = mode;
            return plan;
        }
    }
    // These modes need an output path. When value() yields none the flag selects nothing, and the
    // later tests still get their turn.
    for (LaunchMode mode : {LaunchMode::RenderWebToolbar, LaunchMode::RenderWorkspace}) {
        if (const auto path = value(arguments, launchFlag(mode))) {
            plan.mode = mode;
            plan.value = *path;
            // The two switches belong to the toolbar alone; with --render-workspace they stay
            // false even if present.
            if (mode == LaunchMode::RenderWebToolbar) {
                plan.expanded = contains(arguments, QStringLiteral("--expanded"));
                plan.narrow = contains(arguments, QStringLiteral("--narrow"));
            }
            return plan;
        }
    }
    for (LaunchMode mode : {LaunchMode::SelfTest, LaunchMode::DumpJS, LaunchMode::DumpAppleScript}) {
        if (contains(arguments, launchFlag(mode))) {
            plan.mode = mode;
            return plan;
        }
    }
    if (const auto bundleID = value(arguments, launchFlag(LaunchMode::RelaunchBrowser))) {
        plan.mode = LaunchMode::RelaunchBrowser;
        plan.value = *bundleID;
        return plan;
    }
    for (LaunchMode mode : {LaunchMode::RenderCapsule, LaunchMode::OfficeCopy, LaunchMode::ProbeCapture,
                            LaunchMode::ProbeBrowser}) {
        if (contains(arguments, launchFlag(mode))) {
            plan.mode = mode;
            return plan;
        }
    }
    // No flag matched, so the mode is still Normal. The language may have been forced all the
    // same: "--lang en" alone gives a normal run in "en".
    return plan;
}

// A new mode needs a case here as well as a test in choose(); without the case its flag would be
// the empty string.
QString launchFlag(LaunchMode mode) {
    switch (mode) {
    case LaunchMode::BrowserExtensionHost:
        return QStringLiteral("--browser-extension-host");
    case LaunchMode::WeChatSelectionCheck:
        return QStringLiteral("--wechat-selection-check");
    case LaunchMode::SelectionWritebackCheck:
        return QStringLiteral("--selection-writeback-check");
    case LaunchMode::CaptionAudioCheck:
        return QStringLiteral("--caption-audio-check");
    case LaunchMode::OfficeReadingCheck:
        return QStringLiteral("--office-reading-check");
    case LaunchMode::OfficeIntegrationCheck:
        return QStringLiteral("--office-integration-check");
    case LaunchMode::Regression:
        return regressionFlag;
    case LaunchMode::RenderWebToolbar:
        return QStringLiteral("--render-web-toolbar");
    case LaunchMode::RenderWorkspace:
        return QStringLiteral("--render-workspace");
    case LaunchMode::SelfTest:
        return QStringLiteral("--selftest");
    case LaunchMode::DumpJS:
        return QStringLiteral("--dump-js");
    case LaunchMode::DumpAppleScript:
        return QStringLiteral("--dump-applescript");
    case LaunchMode::RelaunchBrowser:
        return QStringLiteral("--relaunch-browser");
    case LaunchMode::RenderCapsule:
        return QStringLiteral("--render-capsule");
    case LaunchMode::OfficeCopy:
        return QStringLiteral("--office-copy");
    case LaunchMode::ProbeCapture:
        return QStringLiteral("--probe-capture");
    case LaunchMode::ProbeBrowser:
        return QStringLiteral("--probe-browser");
    case LaunchMode::Normal:
        break;
    }
    return QString();
}

// A mode not listed here gets Widgets, so a new mode that must run without a display has to be
// added to the Core cases.
LaunchApplication launchApplication(LaunchMode mode) {
    switch (mode) {
    case LaunchMode::BrowserExtensionHost:
    case LaunchMode::DumpJS:
    case LaunchMode::DumpAppleScript:
        return LaunchApplication::Core;
    default:
        return LaunchApplication::Widgets;
    }
}
