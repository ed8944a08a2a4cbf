#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class ClipboardHistoryStore;
class VeltoPetPanel;

// The suite's tests of the application's own windows and stores: the capsule panel in both
// styles, a failing run shown in the capsule, the workbench window keeping its pane and its
// size, and the clipboard history on a folder of its own with the hotkey, icon and privacy
// tables beside it. They work on the shared instances and put back what they change.
namespace RuntimeTests {

void testCapsuleWindowVisibilityAndExpansion();
// Throws only when waiting for the run fails.
QCoro::Task<> testCapsuleFailureDoesNotOpenWorkspace();
void testWindowReopenPreservesActivePane();
void testAIAssistantWindowDoesNotOverflowAfterSending();
// Throws when the attachments of the private pasteboard cannot be read.
void testClipboardHistoryStoreAndHotkeys();

// Replaceable pieces, so the suite's own tests can show these tests fail.
struct WindowTestHooks {
    // Runs right after the capsule is installed, with its panel (nothing by default).
    std::function<void(VeltoPetPanel* panel)> afterCapsuleInstall;
    // Makes a clipboard history store on `folder` (the real store by default).
    std::function<std::unique_ptr<ClipboardHistoryStore>(const QString& folder)> makeClipboardStore;

    static WindowTestHooks& shared();
    // Back to the defaults.
    void reset();
};

} // namespace RuntimeTests
