#pragma once

#include <QCoro/QCoroTask>

// The suite's tests of the translation engines: the numbered-line parser and batch requests, the
// persistent cache, the guards that refuse before sending, conversation requests with images,
// the capability probe, streamed answers, the history and the dictionary. Each reports through
// the regression log; the throwing ones throw what ends the run. Every test that talks to an
// endpoint does so through a FixtureSession of its own, invalidated however it ends.
namespace RuntimeTests {

// Throws when a complete unnumbered reply is refused.
void testIncompleteTranslationsCannotReportSuccess();
QCoro::Task<> testCacheDeduplicatesAndSeparatesContext();
QCoro::Task<> testPrivateModeBlocksAI();
QCoro::Task<> testLLMOnlyNoAppleFallback();
QCoro::Task<> testLLMReturnsExactlyOnce();
QCoro::Task<> testLLMRecoversDroppedBatchItems();
QCoro::Task<> testExplanationConversationCarriesImageAndHistory();
QCoro::Task<> testWorkspaceAssistantCarriesContextHistoryAndImage();
QCoro::Task<> testCapabilityProbeUsesRealFeatureRequests();
QCoro::Task<> testStreamingAssistantProducesIncrementalDeltas();
QCoro::Task<> testMeetingMinutesFitsGatewayAndStreamsMarkdown();
// Throws when its folder cannot be made.
void testTranslationHistoryDeduplicatesAndCaps();
// Throws when the dictionary reply cannot be read.
void testDictionaryCandidateAndJSONParsing();

} // namespace RuntimeTests
