// The order of the regression suite: three phases, each test in its place. A family takes its
// rows here when it is built; one not built yet is simply absent. Row kinds:
//   RegressionItem::plain("RuntimeTests.testX", &RuntimeTests::testX)
//   RegressionItem::throwing(...)  RegressionItem::async(...)  RegressionItem::asyncThrowing(...)
#include "App/Checks/CaptionRegression.h"
#include "App/Regression/DOMTests.h"
#include "App/Regression/KeyCapablePanelCheck.h"
#include "App/Regression/RuntimeRegression.h"
#include "App/Regression/RuntimeTests+Account.h"
#include "App/Regression/RuntimeTests+Captions.h"
#include "App/Regression/RuntimeTests+Core.h"
#include "App/Regression/RuntimeTests+Engines.h"
#include "App/Regression/RuntimeTests+Office.h"
#include "App/Regression/RuntimeTests+PDF.h"
#include "App/Regression/RuntimeTests+Permission.h"
#include "App/Regression/RuntimeTests+Reading.h"
#include "App/Regression/RuntimeTests+Screen.h"
#include "App/Regression/RuntimeTests+Selection.h"
#include "App/Regression/RuntimeTests+Windows.h"
#include "App/Regression/SelfTestChecks.h"

namespace RuntimeRegression {

// Builds the suite as data: three titled phases, each a list of rows that pair a name with a
// callable and the kind that says how to call it. No test runs here; the runner copies the list,
// walks it from first row to last and awaits each asynchronous row before going on. The page rows
// of the last phase share one harness through a shared pointer, while the other rows name their
// function directly or through a lambda without captures. An exception that leaves a row ends the
// walk, so a row's place also decides what is skipped after it.
RegressionOrder order() {
    using Item = RegressionItem;
    // Position in this vector is the run order, and the runner's itemCount() adds up the phases:
    // 25 + 21 + 10 = 56 rows as listed here. They all share one deadline, 40 seconds by default
    // and 180 on a build machine, so a row that waits long takes time from the rows after it.
    // runCLI empties the item lists when it has no private root; the runner then still goes
    // through the three titles but calls nothing, and itemCount() is 0.
    RegressionOrder phases;

    // The kind has to match the function. Rows made with plain or throwing are stored as
    // std::function<void()>, which accepts a callable with any return type and drops the result,
    // so a coroutine listed that way would still compile. The runner would not await it: the next
    // row would start as soon as it first suspended, and an exception from it would not reach the
    // runner. The opposite mistake is caught by the compiler, because a function returning void
    // cannot become a std::function that returns a QCoro::Task.
    phases.push_back({QStringLiteral("Account, window and capture behavior"),
                      {
                          Item::plain(QStringLiteral("RuntimeTests.testInterfaceLanguageNegotiation"),
                                      &RuntimeTests::testInterfaceLanguageNegotiation),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testClipboardSelectionRequiresFreshText"),
                                              &RuntimeTests::testClipboardSelectionRequiresFreshText),
                          Item::throwing(QStringLiteral("RuntimeTests.testWriteBackRequiresExactNonemptySelection"),
                                         &RuntimeTests::testWriteBackRequiresExactNonemptySelection),
                          Item::plain(QStringLiteral("RuntimeTests.testCaptionsFailureOffersSpecificRecovery"),
                                      &RuntimeTests::testCaptionsFailureOffersSpecificRecovery),
                          Item::asyncThrowing(QStringLiteral("CaptionRegression.run"), [] { return CaptionRegression::run(); }),
                          Item::plain(QStringLiteral("SelfTest checks"), &selfTestChecks),
                          Item::plain(QStringLiteral("RuntimeTests.testOfficeHoverHitsAndDocumentAmbiguity"),
                                      &RuntimeTests::testOfficeHoverHitsAndDocumentAmbiguity),
                          Item::plain(QStringLiteral("RuntimeTests.testWorkspaceActivationTracking"),
                                      &RuntimeTests::testWorkspaceActivationTracking),
                          Item::plain(QStringLiteral("RuntimeTests.testQuickActionStatusRejectsStaleResults"),
                                      &RuntimeTests::testQuickActionStatusRejectsStaleResults),
                          Item::plain(QStringLiteral("RuntimeTests.testSummaryUsesNonactivatingSidePanel"),
                                      &RuntimeTests::testSummaryUsesNonactivatingSidePanel),
                          Item::plain(QStringLiteral("Selection-gesture checks"), &RuntimeTests::selectionGestureChecks),
                          Item::plain(QStringLiteral("RuntimeTests.testSelectionToolbarDoesNotStartProcessing"),
                                      &RuntimeTests::testSelectionToolbarDoesNotStartProcessing),
                          Item::plain(QStringLiteral("RuntimeTests.testCapsuleWindowVisibilityAndExpansion"),
                                      &RuntimeTests::testCapsuleWindowVisibilityAndExpansion),
                          Item::plain(QStringLiteral("RuntimeTests.testSelectionPlacementStaysOnScreen"),
                                      &RuntimeTests::testSelectionPlacementStaysOnScreen),
                          Item::async(QStringLiteral("Key-capable panel check"),
                                      [] { return keyCapablePanelCheck(); }),
                          Item::throwing(QStringLiteral("RuntimeTests.testConversationAcceptsClipboardImages"),
                                         &RuntimeTests::testConversationAcceptsClipboardImages),
                          Item::plain(QStringLiteral("RuntimeTests.testOCRResultFitsWrappedTextAndScreen"),
                                      &RuntimeTests::testOCRResultFitsWrappedTextAndScreen),
                          Item::plain(QStringLiteral("RuntimeTests.testContextProbeRouting"),
                                      &RuntimeTests::testContextProbeRouting),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testCapsuleFailureDoesNotOpenWorkspace"),
                                              &RuntimeTests::testCapsuleFailureDoesNotOpenWorkspace),
                          Item::plain(QStringLiteral("RuntimeTests.testBrowserSwitchClassification"),
                                      &RuntimeTests::testBrowserSwitchClassification),
                          Item::plain(QStringLiteral("RuntimeTests.testWindowReopenPreservesActivePane"),
                                      &RuntimeTests::testWindowReopenPreservesActivePane),
                          Item::plain(QStringLiteral("RuntimeTests.testAIAssistantWindowDoesNotOverflowAfterSending"),
                                      &RuntimeTests::testAIAssistantWindowDoesNotOverflowAfterSending),
                          Item::plain(QStringLiteral("RuntimeTests.testAccessibilityDiagnosticMessages"),
                                      &RuntimeTests::testAccessibilityDiagnosticMessages),
                          Item::plain(QStringLiteral("RuntimeTests.testPermissionGuideDragsAnApplicationFile"),
                                      &RuntimeTests::testPermissionGuideDragsAnApplicationFile),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testScreenshotStudioRendererAndToolbar"),
                                              &RuntimeTests::testScreenshotStudioRendererAndToolbar),
                      }});

    // The runner only asks isAsync(), so plain and throwing rows take one path and async and
    // asyncThrowing rows the other; the throwing kinds tell the reader what to expect of a test.
    // If the first row here throws, its description is logged, the other 20 rows of this phase and
    // the 10 of the next are skipped, and the run ends with status 1. An expectation that is
    // merely logged as failed also leads to status 1, but lets the later rows run.
    phases.push_back({QStringLiteral("Model requests and document export"),
                      {
                          Item::throwing(QStringLiteral("RuntimeTests.testIncompleteTranslationsCannotReportSuccess"),
                                   &RuntimeTests::testIncompleteTranslationsCannotReportSuccess),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testCacheDeduplicatesAndSeparatesContext"),
                                   &RuntimeTests::testCacheDeduplicatesAndSeparatesContext),
                          Item::async(QStringLiteral("RuntimeTests.testPrivateModeBlocksAI"),
                                   &RuntimeTests::testPrivateModeBlocksAI),
                          Item::async(QStringLiteral("RuntimeTests.testLLMOnlyNoAppleFallback"),
                                   &RuntimeTests::testLLMOnlyNoAppleFallback),
                          Item::throwing(QStringLiteral("RuntimeTests.testClipboardHistoryStoreAndHotkeys"),
                                         &RuntimeTests::testClipboardHistoryStoreAndHotkeys),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testLLMReturnsExactlyOnce"),
                                   &RuntimeTests::testLLMReturnsExactlyOnce),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testLLMRecoversDroppedBatchItems"),
                                   &RuntimeTests::testLLMRecoversDroppedBatchItems),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testExplanationConversationCarriesImageAndHistory"),
                                   &RuntimeTests::testExplanationConversationCarriesImageAndHistory),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testWorkspaceAssistantCarriesContextHistoryAndImage"),
                                   &RuntimeTests::testWorkspaceAssistantCarriesContextHistoryAndImage),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testCapabilityProbeUsesRealFeatureRequests"),
                                   &RuntimeTests::testCapabilityProbeUsesRealFeatureRequests),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testStreamingAssistantProducesIncrementalDeltas"),
                                   &RuntimeTests::testStreamingAssistantProducesIncrementalDeltas),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testMeetingMinutesFitsGatewayAndStreamsMarkdown"),
                                   &RuntimeTests::testMeetingMinutesFitsGatewayAndStreamsMarkdown),
                          Item::throwing(QStringLiteral("RuntimeTests.testTranslationHistoryDeduplicatesAndCaps"),
                                   &RuntimeTests::testTranslationHistoryDeduplicatesAndCaps),
                          Item::plain(QStringLiteral("RuntimeTests.testQuickTriggerDetectors"),
                                      &RuntimeTests::testQuickTriggerDetectors),
                          Item::throwing(QStringLiteral("RuntimeTests.testDictionaryCandidateAndJSONParsing"),
                                   &RuntimeTests::testDictionaryCandidateAndJSONParsing),
                          Item::plain(QStringLiteral("RuntimeTests.testOCRSmartLineUnwrap"),
                                      &RuntimeTests::testOCRSmartLineUnwrap),
                          Item::throwing(QStringLiteral("RuntimeTests.testCustomSelectionActionsRoundTrip"),
                                         &RuntimeTests::testCustomSelectionActionsRoundTrip),
                          Item::plain(QStringLiteral("RuntimeTests.testCommercialFoundation"),
                                      &RuntimeTests::testCommercialFoundation),
                          Item::async(QStringLiteral("RuntimeTests.testCloudSyncAndVersionComparison"),
                                      &RuntimeTests::testCloudSyncAndVersionComparison),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testOfficeCopiesPreserveOriginalAndFormulas"),
                                   &RuntimeTests::testOfficeCopiesPreserveOriginalAndFormulas),
                          Item::asyncThrowing(QStringLiteral("RuntimeTests.testPDFWholeFileExportAndSummaryConversation"),
                                              &RuntimeTests::testPDFWholeFileExportAndSummaryConversation),
                      }});

    // The one page harness of phase 3: every page test runs on it, each on a fresh page of its
    // own. Its browser starts at the first setupPage, so a run without page tests starts none.
    const auto dom = std::make_shared<DOMTests>();
    // Turns a member function of the shared harness into a row. The inner lambda captures dom by
    // value, so each row holds its own reference, and the harness lives as long as some copy of a
    // page row does: in the returned list, in the runner's order or in the copy its body task
    // works from. This matters because order() has returned before the first page test starts. A
    // raw pointer or a reference to the local dom would dangle by then.
    const auto pageTest = [dom](QString name, QCoro::Task<> (DOMTests::*test)()) {
        // This lambda is not a coroutine itself: it calls the test and passes on the task it
        // returns. The test's frame holds the harness only as a raw this pointer, so the row's
        // reference has to last until the task ends. It does, since the runner's body task owns
        // its copy of the order and awaits the test while that copy exists. The call goes through
        // dom.get() because std::shared_ptr has no member-pointer operator.
        return Item::asyncThrowing(std::move(name), [dom, test] { return (dom.get()->*test)(); });
    };
    // The runner awaits each row before it starts the next, so two page tests do not use the one
    // harness at the same time. By now the 25 + 21 = 46 earlier rows have ended, and an exception
    // in one of them means that no page test starts at all. A new page test must be a DOMTests
    // member without parameters that returns QCoro::Task<>, or pageTest will not accept it. The
    // rows are copied out of the initializer list, which adds references to the harness and never
    // a second harness.
    phases.push_back({QStringLiteral("WebKit translation and restoration"),
                      {
                          pageTest(QStringLiteral("DOMTests.testRestorePreservesElementsListenersAndFormState"),
                                   &DOMTests::testRestorePreservesElementsListenersAndFormState),
                          pageTest(QStringLiteral("DOMTests.testModesNeverAccumulateTranslatedText"),
                                   &DOMTests::testModesNeverAccumulateTranslatedText),
                          pageTest(QStringLiteral("DOMTests.testDynamicTextAndFailedRequestAreRetried"),
                                   &DOMTests::testDynamicTextAndFailedRequestAreRetried),
                          pageTest(QStringLiteral("DOMTests.testBlurLearningModeAndRestore"),
                                   &DOMTests::testBlurLearningModeAndRestore),
                          pageTest(QStringLiteral("DOMTests.testToolbarMinimizeExpandAndHide"),
                                   &DOMTests::testToolbarMinimizeExpandAndHide),
                          pageTest(QStringLiteral("DOMTests.testReopenTranslatedPagePreservesEntries"),
                                   &DOMTests::testReopenTranslatedPagePreservesEntries),
                          pageTest(QStringLiteral("DOMTests.testToolbarModesCloseAndPendingResponse"),
                                   &DOMTests::testToolbarModesCloseAndPendingResponse),
                          pageTest(QStringLiteral("DOMTests.testToolbarQuickCommandsAndLiveUpgrade"),
                                   &DOMTests::testToolbarQuickCommandsAndLiveUpgrade),
                          pageTest(QStringLiteral("DOMTests.testToolbarTargetLanguageAndStaleResponses"),
                                   &DOMTests::testToolbarTargetLanguageAndStaleResponses),
                          pageTest(QStringLiteral("DOMTests.testTranslationStatusOwnsRequestAndShowsRealCompletion"),
                                   &DOMTests::testTranslationStatusOwnsRequestAndShowsRealCompletion),
                      }});

    // On return dom and pageTest go out of scope, and from then on only the page rows keep the
    // harness alive. Clearing the last phase in the only copy of the list therefore destroys it. A
    // second call of order() builds a new harness that shares nothing with the first.
    return phases;
}

} // namespace RuntimeRegression
