// The order of the regression suite: three phases, each test in its place. A family takes its
// rows here when it is built; one not built yet is simply absent. Row kinds:
//   RegressionItem::plain("RuntimeTests.testX", &RuntimeTests::testX)
//   RegressionItem::throwing(...)  RegressionItem::async(...)  RegressionItem::asyncThrowing(...)
#include "App/Regression/RuntimeRegression.h"
#include "App/Regression/RuntimeTests+Engines.h"

namespace RuntimeRegression {

RegressionOrder order() {
    using Item = RegressionItem;
    RegressionOrder phases;

    phases.push_back({QStringLiteral("Account, window and capture behavior"), {}});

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
                          Item::throwing(QStringLiteral("RuntimeTests.testDictionaryCandidateAndJSONParsing"),
                                   &RuntimeTests::testDictionaryCandidateAndJSONParsing),
                      }});

    phases.push_back({QStringLiteral("WebKit translation and restoration"), {}});

    return phases;
}

} // namespace RuntimeRegression
