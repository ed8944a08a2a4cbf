#pragma once

#include <QString>

#include <optional>

// The suite's tests of the application core: interface language, Accessibility diagnostics,
// quick-action tokens, target and browser-scripting classification, activation tracking,
// hotkeys and custom actions. Each reports through the regression log; the throwing ones throw
// what ends the run.
namespace RuntimeTests {

void testInterfaceLanguageNegotiation();
void testAccessibilityDiagnosticMessages();
void testQuickActionStatusRejectsStaleResults();
void testContextProbeRouting();
void testBrowserSwitchClassification();
void testWorkspaceActivationTracking();
void testQuickTriggerDetectors();
// Throws when the custom actions do not survive their JSON coding.
void testCustomSelectionActionsRoundTrip();

} // namespace RuntimeTests
