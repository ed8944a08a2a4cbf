#pragma once

#include "App/LaunchMode.h"

#include <QCoro/QCoroTask>

#include <functional>

// What each launch mode runs. The subsystem that owns a mode installs its function here before
// main() dispatches; a mode whose function is still empty is reported as not available yet.
//
// Every function returns the process's exit status. The checks, the self-test, the regression
// run and the renderers follow their own rules for it; the tools run under the tool pump, which
// always ends the process with status 0.
struct LaunchHooks {
    std::function<int()> browserExtensionHost;
    std::function<int()> weChatSelectionCheck;
    std::function<int()> selectionWritebackCheck;
    std::function<int()> captionAudioCheck;
    std::function<int()> officeReadingCheck;
    std::function<int()> officeIntegrationCheck;
    std::function<int()> regression;
    std::function<int(const QString& path, bool expanded, bool narrow)> renderWebToolbar;
    std::function<int(const QString& path)> renderWorkspace;
    std::function<int()> selfTest;
    std::function<int()> dumpJS;
    std::function<int()> dumpAppleScript;
    std::function<QCoro::Task<>(QString bundleIdentifier)> relaunchBrowser;
    std::function<int()> renderCapsule;
    std::function<QCoro::Task<>()> officeCopy;
    std::function<QCoro::Task<>()> probeCapture;
    std::function<QCoro::Task<>()> probeBrowser;

    // The process-wide table main() dispatches through.
    static LaunchHooks& shared();

    // Runs the mode `plan` selects (not the normal run) inside the application object main()
    // created, and returns the exit status.
    int run(const LaunchPlan& plan) const;

    // Status of a mode whose function is not installed: one line on standard error (standard
    // output belongs to the browser host's protocol and to the dumps), then 2.
    static constexpr int notAvailableStatus = 2;
    static int notAvailable(LaunchMode mode);
};
