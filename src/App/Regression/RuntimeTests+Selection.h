#pragma once

#include <QCoroTask>

#include <functional>
#include <memory>

class QWidget;

namespace Platform {
class Pasteboard;
}

// The suite's tests of the selection feature: the clipboard reader, the write-back plan, the
// gestures that end a selection, and the floating panels (toolbar, card, side panel) with their
// placement. They drive the real shared controllers and leave every panel hidden.
namespace RuntimeTests {

// Throws what the first read throws: the reader is broken beyond what the later steps can judge.
QCoro::Task<> testClipboardSelectionRequiresFreshText();
// Throws when a plan that must exist cannot be made.
void testWriteBackRequiresExactNonemptySelection();
void testSummaryUsesNonactivatingSidePanel();
void selectionGestureChecks();
void testSelectionToolbarDoesNotStartProcessing();
void testSelectionPlacementStaysOnScreen();

// Ways for a test of the suite to make one subject of these families wrong, to show that the
// family notices. A run of the suite sets none of them.
struct SelectionFamilyHooks {
    // Makes the private board of the clipboard test (an in-memory board by default).
    std::function<std::shared_ptr<Platform::Pasteboard>()> makeBoard;
    // The clipboard reader's 50 ms waits end as soon as the read is cancelled.
    bool cancellableWaits = false;
    // Runs on the side panel once the summary test has found it.
    std::function<void(QWidget* panel)> afterSidePanelShown;

    static SelectionFamilyHooks& shared();
};

} // namespace RuntimeTests
