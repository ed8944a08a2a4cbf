/*
 * Connects the launcher to the checks through a table of hooks. Filling the table runs no check:
 * the entry points are only stored, for every launch mode alike, and the mode decides just whether
 * library messages are redirected early.
 */
#include "App/Checks/CheckModes.h"

#include "App/Checks/CaptionAudioCheck.h"
#include "App/Checks/CheckFrame.h"
#include "App/Checks/OfficeIntegrationCheck.h"
#include "App/Checks/OfficeReadingCheck.h"
#include "App/Checks/SelectionWritebackCheck.h"
#include "App/Checks/SelfTest.h"
#include "App/Checks/WeChatSelectionCheck.h"

namespace CheckModes {

// A check mode missing from this list falls to the default, and prepare() then leaves its library
// messages where they were.
bool isCheckMode(LaunchMode mode)
{
    switch (mode) {
    case LaunchMode::WeChatSelectionCheck:
    case LaunchMode::SelectionWritebackCheck:
    case LaunchMode::CaptionAudioCheck:
    case LaunchMode::OfficeReadingCheck:
    case LaunchMode::OfficeIntegrationCheck:
    case LaunchMode::SelfTest:
        return true;
    default:
        return false;
    }
}

void prepare(LaunchMode mode, LaunchHooks& hooks)
{
    hooks.selfTest = SelfTest::runCLI;
    hooks.dumpJS = SelfTest::dumpJS;
    hooks.dumpAppleScript = SelfTest::dumpAppleScript;
    hooks.selectionWritebackCheck = SelectionWritebackCheck::runCLI;
    hooks.weChatSelectionCheck = WeChatSelectionCheck::runCLI;
    hooks.captionAudioCheck = CaptionAudioCheck::runCLI;
    hooks.officeIntegrationCheck = OfficeIntegrationCheck::runCLI;
    hooks.officeReadingCheck = OfficeReadingCheck::runCLI;
    // CheckFrame::runCLI() asks for the same routing later; its once-flag makes that second call
    // do nothing.
    if (isCheckMode(mode))
        CheckFrame::routeLibraryMessagesToJournal();
}

} // namespace CheckModes
