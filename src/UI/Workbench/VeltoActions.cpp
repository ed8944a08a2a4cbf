/*
 * Starts quick actions on the application the user was working in. Apart from the clipboard
 * toggle, the public actions pass a lambda to inContext(), which records where the call came from,
 * hides the workbench, activates the target and schedules check(). After the delay, check() runs
 * the lambda if the target is in front, else reports a failure. The lambda ends in an installed
 * Features entry, the full-screen overlay or AppState::run(). Failures go through the shared
 * QuickActionStatus first and then open the capsule or the workbench, so both surfaces have a
 * message to show.
 */
#include "UI/Workbench/VeltoActions.h"

#include "App/AppDelegate.h"
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Selection/SelectionCardController.h"

#include <QNetworkAccessManager>
#include <utility>
#include "App/Capsule/TargetMonitor.h"
#include "Capture/ScriptRunner.h"
#include "Util/Localization.h"
#include "Util/Log.h"

namespace {

// Returned by reference so that setClockForTesting() can replace the pointer in place; null means
// the system clock is used.
std::shared_ptr<UiClock>& testClock()
{
    static std::shared_ptr<UiClock> clock;
    return clock;
}

UiClock& handBackClock()
{
    if (testClock())
        return *testClock();
    // Created on the first call without a test clock and held for the rest of the process, so the
    // returned reference stays valid.
    static const std::shared_ptr<UiClock> system = UiClock::system();
    return *system;
}

// What a hand-back carries from the call to its check.
struct HandBack {
    // Empty when no front application was found; check() then reports a failure.
    std::optional<Platform::RunningApplication> target;
    bool fromOutsideWorkbench = true;
    AppState::MainPane pane = AppState::MainPane::home;
    std::function<void()> action;
};

// The hand-back whose action runs now, so that an action finding nothing to run reports where
// its call came from.
const HandBack* runningHandBack = nullptr;

// A failure the status card already holds: the capsule opens on it when the call came from
// outside the workbench and the capsule is there, else the workbench shows it on `pane`.
void showFailure(const QString& message, bool fromOutsideWorkbench, AppState::MainPane pane)
{
    AppState& state = AppState::shared();
    // With the capsule switched off, a call from outside the workbench also falls through to the
    // workbench.
    if (fromOutsideWorkbench && AppSettings::shared().showCapsule()) {
        state.setCapsuleExpanded(true);
        if (const auto& capsule = state.seams().capsule)
            capsule->sync();
        return;
    }
    state.setContextError(message);
    if (const auto& workbench = state.seams().workbench)
        workbench->show(pane);
}

void reportFailure(const HandBack& handBack)
{
    QuickActionStatus& status = QuickActionStatus::shared();
    // No action has run at this point, so a status run is begun here just to obtain the token that
    // fail() needs.
    const QUuid token = status.begin(L("Unable to start translation"), L("Translating…"));
    const QString message = VeltoActions::handBackFailedMessage();
    status.fail(token, message, QString());
    showFailure(message, handBack.fromOutsideWorkbench, handBack.pane);
}

// An action whose feature this build does not have yet says so where the user looks, replacing
// whatever an earlier run left in the status card; a log line alone would leave the user facing
// the older message and an action that seems to do nothing.
void unavailable(const QString& feature, const QString& title = QString())
{
    Log::debug(QStringLiteral("%1: not available yet").arg(feature));
    QuickActionStatus& status = QuickActionStatus::shared();
    const QUuid token = status.begin(title.isEmpty() ? feature : title, QString());
    const QString message = Lf("%1$@ is not available yet.", feature);
    status.fail(token, message, QString());
    // Set only while check() is inside an action. By then inContext() has hidden the workbench, so
    // asking whether it is in front would give the wrong origin; the recorded one is used instead.
    if (runningHandBack) {
        showFailure(message, runningHandBack->fromOutsideWorkbench, runningHandBack->pane);
        return;
    }
    // Reached without a hand-back, as from clipboard(), where the workbench has not been hidden
    // and its present state still tells the origin.
    AppState& state = AppState::shared();
    const std::shared_ptr<WorkbenchPresenter>& workbench = state.seams().workbench;
    showFailure(message, !(workbench && workbench->isInFront()), state.mainPane());
}

void check(const HandBack& handBack)
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    const std::optional<Platform::RunningApplication> front
        = workspace ? workspace->frontmostApplication() : std::nullopt;
    // Compares processes, not application names: with target process 812 and front process 1044
    // the action is dropped and the failure reported. A missing workspace service leaves `front`
    // empty and ends the same way.
    if (handBack.target && front && front->processIdentifier == handBack.target->processIdentifier) {
        if (handBack.action) {
            // The previous pointer is put back afterwards, so a check that runs inside another
            // action does not lose the outer one's origin. The pointer covers only the synchronous
            // part of the action; work it defers finds the pointer already restored.
            const HandBack* const outer = std::exchange(runningHandBack, &handBack);
            handBack.action();
            runningHandBack = outer;
        }
        return;
    }
    reportFailure(handBack);
}

} // namespace

VeltoActions::Features& VeltoActions::features()
{
    static Features features;
    return features;
}

void VeltoActions::setClockForTesting(std::shared_ptr<UiClock> clock)
{
    testClock() = std::move(clock);
}

QString VeltoActions::handBackFailedMessage()
{
    return L("Unable to switch back to the original application. Please switch to the application that needs to be "
             "translated first, and then use the global shortcut keys.");
}

void VeltoActions::closePopover()
{
    if (AppDelegate* delegate = AppDelegate::shared()) {
        delegate->removePopoverDismissMonitors();
        delegate->closePopover();
    }
}

void VeltoActions::inContext(std::function<void()> action)
{
    closePopover();
    AppState& state = AppState::shared();
    HandBack handBack;
    handBack.pane = state.mainPane();
    // Only a visible, unminimised workbench of the active application counts as inside it.
    const std::shared_ptr<WorkbenchPresenter> workbench = state.seams().workbench;
    // Must be read before orderOut() below, since a hidden workbench would make the call look as
    // if it came from outside. The pane is captured early too, so that a failure returns the user
    // to where they clicked.
    handBack.fromOutsideWorkbench = !(workbench && workbench->isInFront());
    // Clears an earlier failure's message so that it does not linger beside the new attempt.
    state.setContextError(std::nullopt);
    handBack.target = ScriptRunner::frontmostApp();
    if (workbench)
        workbench->orderOut();
    // Without a target nothing is activated, but the check is still scheduled, so the failure
    // appears after the same 300 ms delay.
    if (handBack.target) {
        if (auto* workspace = Platform::Services::get<Platform::Workspace>())
            workspace->activate(*handBack.target);
    }
    handBack.action = std::move(action);
    // The closure owns the hand-back, which keeps the target and the action alive until the check
    // has run.
    handBackClock().schedule(handBackDelayMs, [handBack = std::move(handBack)] { check(handBack); });
}

void VeltoActions::selection()
{
    inContext([] {
        // The toolbar hands its selection to the result card, which must exist by then.
        SelectionCardController::shared();
        if (const auto& show = features().showSelectionToolbar)
            show();
        else
            unavailable(L("Selection toolbar"));
    });
}

void VeltoActions::selectionTranslation()
{
    inContext([] {
        // Looked up when the action runs, not at the click, so an entry installed during the wait
        // is still found.
        const Features& f = features();
        // Both entries are required before either is called; otherwise the toolbar could open with
        // no translation following.
        if (!f.showSelectionToolbar || !f.translateSelection)
            return unavailable(L("Selection toolbar"));
        f.showSelectionToolbar();
        f.translateSelection();
    });
}

void VeltoActions::writing()
{
    inContext([] {
        if (const auto& start = features().startInputComposer)
            start();
        else
            unavailable(L("Input composer"));
    });
}

void VeltoActions::ocr()
{
    inContext([] {
        if (const auto& start = features().startRegionOCR)
            start(false);
        else
            unavailable(L("Screenshot translation"));
    });
}

void VeltoActions::ocrExtractOnly()
{
    inContext([] {
        if (const auto& start = features().startRegionOCR)
            start(true);
        else
            unavailable(L("Screenshot translation"));
    });
}

void VeltoActions::global()
{
    inContext([] {
        GlobalOverlayController& overlay = GlobalOverlayController::shared();
        // Evaluated after the hand-back, so the toggle follows the overlay's state at that moment
        // rather than at the click.
        if (overlay.isRunning())
            overlay.stop();
        else
            overlay.start();
    });
}

void VeltoActions::web()
{
    inContext([] { AppState::shared().run(RunMode::inject, true); });
}

void VeltoActions::restoreWeb()
{
    inContext([] { AppState::shared().run(RunMode::restore, true); });
}

void VeltoActions::contextualTranslation()
{
    inContext([] {
        TargetMonitor& monitor = TargetMonitor::shared();
        // Comes before the kind, title and preferred mode are read, so that they rest on a tick
        // made after the hand-back.
        monitor.tick();
        AppState& state = AppState::shared();
        state.setReadingMode(AppState::ReadingMode::translate);
        if (monitor.kind() == TargetMonitor::Kind::document) {
            const std::optional<Platform::RunningApplication> app = ScriptRunner::frontmostApp();
            // An Office document goes to the reading bar and never reaches run() below. A document
            // in another application, or one whose application has no bundle identifier, continues
            // with the monitor's preferred mode.
            if (app && app->bundleIdentifier && DocumentCapture::officeBundleIDs().contains(*app->bundleIdentifier)) {
                if (const auto& start = features().startOfficeReadingPage)
                    start();
                else
                    unavailable(L("Office reading bar"), monitor.translateTitle());
                return;
            }
        }
        state.run(monitor.preferredMode(), true);
    });
}

void VeltoActions::contextualSummary()
{
    inContext([] { AppState::shared().run(RunMode::summarize, true); });
}

void VeltoActions::exportCurrentDocument()
{
    inContext([] { AppState::shared().run(RunMode::officeCopy, true); });
}

void VeltoActions::clipboard()
{
    closePopover();
    const Features& f = features();
    // Without a visibility entry the panel counts as hidden and the call goes on to show it. A
    // visible panel ends the call here even when no hide entry is installed, so it is not shown a
    // second time.
    if (f.isClipboardPanelVisible && f.isClipboardPanelVisible()) {
        if (f.hideClipboardPanel)
            f.hideClipboardPanel();
        return;
    }
    if (f.showClipboardPanel)
        f.showClipboardPanel();
    else
        unavailable(L("Clipboard history"));
}
