#pragma once

// The delegate's services for tests of the status item and its popover: the application's own
// popover content, hotkey-free, and none of the background parts (trackers, capsule, toolbar,
// clipboard, watcher, account) that the popover does not need.

#include "App/AppDelegate.h"

#include <QLabel>

inline AppDelegateServices quietDelegateServices()
{
    AppDelegateServices s = AppDelegateServices::defaults();
    auto nothing = [] {};
    s.startLastActiveAppTracker = nothing;
    s.startTargetMonitor = nothing;
    s.makeTranslationBridgeView = [] { return static_cast<QWidget*>(new QLabel); };
    s.installCapsule = nothing;
    s.syncCapsule = nothing;
    s.installSelectionToolbar = nothing;
    s.stopSelectionToolbar = nothing;
    s.installQuickTrigger = nothing;
    s.stopQuickTrigger = nothing;
    s.startClipboardMonitoring = nothing;
    s.stopClipboardMonitoring = nothing;
    s.startUpdateCheck = nothing;
    s.startUsageReports = nothing;
    s.startWebSessionWatcher = nothing;
    s.refreshAccount = [](std::function<void()> done) {
        if (done)
            done();
    };
    s.registerHotkeys = nothing;
    return s;
}
