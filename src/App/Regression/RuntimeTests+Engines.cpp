/*
 * Exercises the chat engine, the engine router, the numbered-reply parser, the translation cache,
 * the history store and the dictionary parser against fixed inputs. The chat tests mostly open a
 * session on one fixture protocol, run a real engine call through it, then compare the returned
 * text, the number of requests or the captured request body with fixed values. Those counters and
 * the captured body are static members of the fixture protocols, so a test that reads them resets
 * them first, and tests on the same fixture must not overlap. Mismatches and missing refusals go
 * to the regression log, while an exception that a test does not catch leaves it and reaches
 * whoever awaits or calls it. Sessions and work folders are tied to scope objects, so leaving
 * early still cleans up.
 */
#include "App/Regression/RuntimeTests+Engines.h"

#include "App/History/TranslationHistoryStore.h"
#include "App/Regression/EngineDescriptions.h"
#include "App/Regression/FixtureProtocols.h"
#include "App/Regression/FixtureSession.h"
#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionCleanup.h"
#include "App/Regression/RegressionLog.h"
#include "Translate/Assistant/ExplanationAttachment.h"
#include "Translate/Assistant/ExplanationMessage.h"
#include "Translate/CaptureError.h"
#include "Translate/Dictionary/DictionaryLookup.h"
#include "Translate/Engines/LLMCapabilityReport.h"
#include "Translate/Engines/NumberedLinePrompt.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/ErrorDescription.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslateRouter.h"
#include "Translate/TranslationCache.h"
#include "Util/Json/JSONReadError.h"
#include "Util/Network/NetworkSession.h"
#include "Util/Text/Uuid.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <exception>
#include <memory>
#include <optional>

namespace RuntimeTests {

namespace {

// Invalidates a test's session however the test ends, by a return or a thrown error.
class SessionScope {
public:
    // The scope borrows the session and does not delete it; cancelling at the end is all it does.
    // Declare it before the engine that uses the session, so that the engine is destroyed first.
    explicit SessionScope(FixtureSession* session)
        : m_session(session) {}
    ~SessionScope() {
        if (m_session)
            m_session->invalidateAndCancel();
    }
    Q_DISABLE_COPY_MOVE(SessionScope)

    FixtureSession* get() const { return m_session; }

private:
    // A QPointer turns null when its object is destroyed, so a session that is already gone by the
    // end of the test is skipped instead of being called through a dangling pointer.
    QPointer<FixtureSession> m_session;
};

// A test's work folder, removed with its contents however the test ends; failures are ignored.
class FolderScope {
public:
    // Takes a path, not an existing folder: nothing here creates it. The caller either makes the
    // folder beforehand or leaves that to the code under test.
    explicit FolderScope(QString path)
        : m_path(std::move(path))
        , m_cleanup(RegressionCleanup::shared().addFolder(m_path)) {}
    ~FolderScope() {
        // Delete first, forget second: the folder stays registered for cleanup until its removal
        // has been attempted, so at no point is it left without an owner.
        QDir(m_path).removeRecursively();
        RegressionCleanup::shared().forget(m_cleanup);
    }
    // A copy would delete the folder in its own destructor while the original was still in use.
    Q_DISABLE_COPY_MOVE(FolderScope)

    const QString& path() const { return m_path; }

private:
    // Must stay declared before m_cleanup. Members are initialised in declaration order, and
    // m_cleanup registers m_path, which has to hold the moved-in path by then.
    QString m_path;
    RegressionCleanup::Handle m_cleanup;
};

// The chat engine's configuration for a fixture host: the user's own endpoint, everything else
// at its plain value.
ProviderConfig fixtureConfig(const QString& host, const QString& model) {
    // Each field is set by hand so that a test's outcome does not hang on the defaults of
    // ProviderConfig. A test that needs another value changes its own copy, as the private mode
    // test does with localOnly.
    ProviderConfig config;
    config.deepLKey = QString();
    config.deepLUsesFreeTier = true;
    config.openAIBaseURL = fixtureBaseURL(host);
    config.openAIKey = fixtureAPIKey;
    config.openAIModel = model;
    config.glossary = QString();
    config.llmStyle = LLMStyle::faithful;
    config.llmDisableThinking = true;
    config.localOnly = false;
    config.isManagedCloud = false;
    return config;
}

// The code must be one that TargetLanguage::find knows, since the result is dereferenced without a
// fallback. Use it for fixed codes such as "en", not for input that may be unknown.
TargetLanguage catalogueLanguage(const QString& code) {
    const std::optional<TargetLanguage> language = TargetLanguage::find(code);
    Q_ASSERT(language);
    return *language;
}

// The bytes of a JPEG start and end marker, no picture between.
QByteArray fixtureImage() {
    return QByteArray::fromHex("FFD8FFD9");
}

// Keeps missing or non-text values apart from an empty string. QJsonValue::toString() alone would
// give an empty string for both, and a check could not tell a wrong type from an empty text.
std::optional<QString> optionalText(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// An empty array passes, because no item contradicts the rule. Callers that go on to take the
// first or last item have to test for emptiness themselves.
bool isListOfObjects(const QJsonValue& value) {
    if (!value.isArray())
        return false;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isObject())
            return false;
    }
    return true;
}

// The first part's text and whether the last part carries an image address, when `content` is
// a non-empty list of parts and its last part has an "image_url" object with a text "url".
struct ImageParts {
    std::optional<QString> firstText;
    QString imageURL;
};

// The chat messages of the last request the translation fixture received: none when nothing was
// captured or it held no list of message objects; a body that is not JSON throws.
std::optional<QJsonArray> capturedMessages() {
    // The fixture's body is an optional that the tests reset before their request, so an empty one
    // here means that no request arrived in this test.
    if (!TranslationFixtureProtocol::lastRequestBody)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*TranslationFixtureProtocol::lastRequestBody, &error);
    if (error.error != QJsonParseError::NoError)
        throw JSONReadError(error);
    const QJsonValue messages = document.object().value(QLatin1String("messages"));
    // A body whose top level is an array is valid JSON but gives an empty object above, so it ends
    // here as "none" and not as an error. Refusing an empty list lets callers use first() and
    // last() on the result without a check.
    if (!document.isObject() || !isListOfObjects(messages) || messages.toArray().isEmpty())
        return std::nullopt;
    return messages.toArray();
}

// Looks at the two ends of the list: the text is expected in the first part and the image in the
// last. With a single part both reads hit the same object. A missing text still gives a result
// with firstText empty, whereas a missing image address gives none.
std::optional<ImageParts> imageParts(const QJsonValue& content) {
    if (!isListOfObjects(content) || content.toArray().isEmpty())
        return std::nullopt;
    const QJsonArray parts = content.toArray();
    // Calling toObject() on a value that is not an object yields an empty object, so this chain
    // ends in an undefined value when a level is absent, and the check below turns that into
    // "none".
    const QJsonValue url = parts.last().toObject().value(QLatin1String("image_url")).toObject().value(QLatin1String("url"));
    if (!parts.last().toObject().value(QLatin1String("image_url")).isObject() || !url.isString())
        return std::nullopt;
    return ImageParts{optionalText(parts.first().toObject().value(QLatin1String("text"))), url.toString()};
}

// The chat engine on `session` translates `texts` from English to Simplified Chinese.
QCoro::Task<QStringList> englishToChinese(FixtureSession* session, QString host, QStringList texts) {
    const OpenAICompatibleProvider engine(session);
    const std::optional<TargetLanguage> source = catalogueLanguage(QStringLiteral("en"));
    const TargetLanguage target = catalogueLanguage(QStringLiteral("zh-Hans"));
    const ProviderConfig config = fixtureConfig(host, QStringLiteral("fixture"));
    co_return co_await engine.translate(texts, source, target, config, RequestContext());
}

} // namespace

void testIncompleteTranslationsCannotReportSuccess() {
    // Two lines without numbers are accepted for two expected items, so plain replies still count
    // as complete when the line count fits.
    XCTAssertEqual(NumberedLinePrompt::parseNumbered(QStringLiteral("你好\n世界"), 2),
                   QStringList{QStringLiteral("你好"), QStringLiteral("世界")});
    // Each reply falls short of two numbered items in its own way: one line for two items, a
    // second line without a number, and a jump from 1 to 3 that leaves item 2 empty.
    for (const QString& reply : {QStringLiteral("1. 你好"), QStringLiteral("1. 你好\ncontinuation"), QStringLiteral("1. 你好\n3. 世界")}) {
        try {
            // The result is dropped on purpose: reaching the next line at all is the failure.
            NumberedLinePrompt::parseNumbered(reply, 2);
            RegressionLog::shared().record(QStringLiteral("Incomplete translation accepted"));
        } catch (const std::exception&) {
            // Refused, as it must be.
        }
    }
}

QCoro::Task<> testCacheDeduplicatesAndSeparatesContext() {
    // The folder scope is declared before both caches and so destroyed after them, when neither
    // object can still use the path.
    const FolderScope folder(QDir::tempPath() + QLatin1Char('/') + Uuid::create());
    const QString source = QStringLiteral("en");
    const QString target = QStringLiteral("zh");

    const QString contextA = QStringLiteral("A");
    const QString contextB = QStringLiteral("B");
    const QStringList batch{QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("Cancel")};
    const QStringList save{QStringLiteral("Save")};
    // The check inside the fetch is what proves the deduplication: the batch Save, Save, Cancel
    // must arrive here as Save, Cancel. The cache then has to spread two answers over three
    // positions.
    const TranslationCache::Fetch firstFetch = [](QStringList texts) -> QCoro::Task<QStringList> {
        XCTAssertEqual(texts, QStringList{QStringLiteral("Save"), QStringLiteral("Cancel")});
        co_return QStringList{QStringLiteral("保存"), QStringLiteral("取消")};
    };
    // Runs only if the second cache fails to find the stored entry. It records that and returns
    // one empty string, so the reply still has one item for the one text and the comparison after
    // it fails as well.
    const TranslationCache::Fetch persistenceGuard = [](QStringList) -> QCoro::Task<QStringList> {
        RegressionLog::shared().record(QStringLiteral("Persistent cache missed"));
        co_return QStringList{QString()};
    };
    // Answers "储存" where context A stored "保存", so the returned text shows which of the two
    // contexts supplied it.
    const TranslationCache::Fetch contextFetch = [](QStringList) -> QCoro::Task<QStringList> {
        co_return QStringList{QStringLiteral("储存")};
    };

    TranslationCache first(folder.path());
    const QStringList filled = co_await first.translate(batch, source, target, contextA, firstFetch, RequestContext());
    XCTAssertEqual(filled, QStringList{QStringLiteral("保存"), QStringLiteral("保存"), QStringLiteral("取消")});
    // The second cache reads the same folder, so the first one's pending writes have to finish
    // before it is opened. Without the wait the persistence check would depend on timing.
    co_await first.waitForWrites();

    TranslationCache second(folder.path());
    const QStringList persisted = co_await second.translate(save, source, target, contextA, persistenceGuard, RequestContext());
    XCTAssertEqual(persisted, QStringList{QStringLiteral("保存")});

    // Same text and languages as the call before, with only the context changed. Getting "保存" here
    // would mean that the context is not part of what identifies an entry.
    const QStringList otherContext = co_await second.translate(save, source, target, contextB, contextFetch, RequestContext());
    XCTAssertEqual(otherContext, QStringList{QStringLiteral("储存")});

    second.clear();
    XCTAssertEqual(second.count(), 0);
    // Nothing of the cache may still be writing into the folder as it goes.
    co_await first.waitForWrites();
    // Both caches share the folder, so each is waited for before the folder scope deletes it; a
    // late write could otherwise fail or leave files behind.
    co_await second.waitForWrites();
}

QCoro::Task<> testPrivateModeBlocksAI() {
    // The process-wide session: under --regression it refuses and records anything sent.
    const OpenAICompatibleProvider engine(NetworkSession::shared());
    ProviderConfig config = fixtureConfig(QStringLiteral("api.invalid"), QStringLiteral("fixture"));
    // The one field that differs from a configuration that may send requests, so a refusal can be
    // traced to local-only mode.
    config.localOnly = true;
    const QString text = QStringLiteral("Hello world");
    const TargetLanguage into = catalogueLanguage(QStringLiteral("en"));
    try {
        co_await engine.summarize(text, into, config, OpenAICompatibleProvider::DeltaHandler(), RequestContext());
        RegressionLog::shared().record(QStringLiteral("Expected local-only mode to refuse the AI call"));
    } catch (...) {
        // Any exception lands here, so the text is checked too: a network or configuration error
        // would not carry the local-only wording and must not pass as a refusal.
        XCTAssertTrue(localizedDescription(std::current_exception()).contains(QStringLiteral("仅本地模式")));
    }
}

QCoro::Task<> testLLMOnlyNoAppleFallback() {
    ProviderConfig config;
    config.deepLKey = QString();
    config.deepLUsesFreeTier = true;
    // A remote address that never resolves; the refusing shared session would record a request.
    config.openAIBaseURL = QStringLiteral("https://api.invalid/v1");
    // With a remote address and an empty key the chat engine is not usable, which leaves the
    // router the choice between failing and falling back.
    config.openAIKey = QString();
    config.openAIModel = QStringLiteral("gpt-4o-mini");
    config.glossary = QString();
    config.llmStyle = LLMStyle::faithful;
    config.llmDisableThinking = true;
    config.localOnly = false;
    config.isManagedCloud = false;
    const TargetLanguage target{QStringLiteral("zh-Hans"), QStringLiteral("简体中文"), QStringLiteral("Chinese (Simplified)")};
    const QStringList texts{QStringLiteral("Hello world")};
    // Left empty: no source language is given for this call.
    const std::optional<TargetLanguage> detect;
    try {
        // Apple is named as the engine while the flag after it asks for LLM only. The flag has to
        // win, so a returned translation counts as a failure and the error has to mention the LLM.
        co_await TranslateRouter::translate(texts, detect, target, ProviderID::apple, true, config, RequestContext());
        RegressionLog::shared().record(
            QStringLiteral("Expected LLM-only TranslateRouter to fail instead of falling back to Apple"));
    } catch (...) {
        XCTAssertTrue(localizedDescription(std::current_exception()).contains(QStringLiteral("LLM")));
    }
    XCTAssertEqual(TranslateRouter::batchEngines(), QList<ProviderID>{ProviderID::openAI});
}

QCoro::Task<> testLLMReturnsExactlyOnce() {
    // The counter is static and outlives a session. Reset it before the request, or calls from an
    // earlier test would be added to this one's.
    TranslationFixtureProtocol::calls = 0;
    SessionScope session(FixtureSession::with<TranslationFixtureProtocol>());
    const QStringList texts{QStringLiteral("Hello"), QStringLiteral("World")};
    const QStringList translations = co_await englishToChinese(session.get(), TranslationFixtureProtocol::host, texts);
    XCTAssertEqual(translations, QStringList{QStringLiteral("你好"), QStringLiteral("世界")});
    // Correct text alone is not enough: a repeated request could return the same two translations,
    // and only the count would show it.
    XCTAssertEqual(TranslationFixtureProtocol::calls, 1);
}

QCoro::Task<> testLLMRecoversDroppedBatchItems() {
    RecoveringTranslationFixtureProtocol::calls = 0;
    SessionScope session(FixtureSession::with<RecoveringTranslationFixtureProtocol>());
    const QStringList texts{QStringLiteral("Alpha"), QStringLiteral("Beta")};
    const QStringList translations = co_await englishToChinese(session.get(), RecoveringTranslationFixtureProtocol::host, texts);
    XCTAssertEqual(translations, QStringList{QStringLiteral("甲"), QStringLiteral("乙")});
    // The count is exact. Two texts take three requests with this fixture, so a change to how the
    // engine recovers missing items can fail here even when both translations come back right.
    XCTAssertEqual(RecoveringTranslationFixtureProtocol::calls, 3);
}

QCoro::Task<> testExplanationConversationCarriesImageAndHistory() {
    // Clears the body left by an earlier test, so that a request that never arrives shows up as
    // "not captured" and is not judged by old data.
    TranslationFixtureProtocol::lastRequestBody.reset();
    SessionScope session(FixtureSession::with<TranslationFixtureProtocol>());
    const OpenAICompatibleProvider engine(session.get());
    const ProviderConfig config = fixtureConfig(TranslationFixtureProtocol::host, QStringLiteral("vision-fixture"));
    const ExplanationAttachment attachment =
        ExplanationAttachment::make(QStringLiteral("fixture.jpg"), QStringLiteral("image/jpeg"), fixtureImage());
    const QList<ExplanationMessage> history{
        ExplanationMessage::make(ExplanationMessage::Role::user, QStringLiteral("上一问")),
        ExplanationMessage::make(ExplanationMessage::Role::assistant, QStringLiteral("上一答"))};

    const QString source = QStringLiteral("Original");
    const std::optional<QString> translation = QStringLiteral("译文");
    const QString initialAnswer = QStringLiteral("首次解释");
    const QString question = QStringLiteral("结合图片说明");
    const QList<ExplanationAttachment> attachments{attachment};
    co_await engine.continueExplanation(source, translation, initialAnswer, history, question, attachments, config,
                                        OpenAICompatibleProvider::DeltaHandler(), RequestContext());

    // What the fixture endpoint received, not a request built here.
    const std::optional<QJsonArray> captured = capturedMessages();
    if (!captured) {
        RegressionLog::shared().record(QStringLiteral("Explanation request was not captured"));
        co_return;
    }
    const QJsonArray& list = *captured;
    // The history travels as turns of their own, in order, before the question.
    QStringList turns;
    // Messages whose content is a list of parts, such as the one with the image, are left out.
    // What remains is flattened to "role:content", so a single comparison covers both the speaker
    // and the text.
    for (const QJsonValue& message : list) {
        const QJsonObject object = message.toObject();
        if (object.value(QLatin1String("content")).isString())
            turns << object.value(QLatin1String("role")).toString() + QLatin1Char(':')
                    + object.value(QLatin1String("content")).toString();
    }
    // The test for >= 0 is needed because indexOf gives -1 for a missing turn: -1 + 1 is 0, which
    // would match an assistant turn standing first in the list. With both present, the answer must
    // come directly after its question.
    XCTAssertTrue(turns.indexOf(QStringLiteral("user:上一问")) >= 0
                  && turns.indexOf(QStringLiteral("user:上一问")) + 1 == turns.indexOf(QStringLiteral("assistant:上一答")));
    // last() is allowed here because capturedMessages() does not return an empty list. The new
    // question has to be the final message.
    const std::optional<ImageParts> parts = imageParts(list.last().toObject().value(QLatin1String("content")));
    if (!parts) {
        RegressionLog::shared().record(QStringLiteral("Vision request did not contain the image payload"));
        co_return;
    }
    // The picture has to travel inside the request as a data address with the attachment's own
    // media type, not as a file name or a link.
    XCTAssertTrue(parts->imageURL.startsWith(QStringLiteral("data:image/jpeg;base64,")));
    XCTAssertEqual(parts->firstText, std::optional<QString>(QStringLiteral("结合图片说明")));
}

QCoro::Task<> testWorkspaceAssistantCarriesContextHistoryAndImage() {
    TranslationFixtureProtocol::lastRequestBody.reset();
    SessionScope session(FixtureSession::with<TranslationFixtureProtocol>());
    const OpenAICompatibleProvider engine(session.get());
    const ProviderConfig config = fixtureConfig(TranslationFixtureProtocol::host, QStringLiteral("vision-fixture"));
    const ExplanationAttachment attachment =
        ExplanationAttachment::make(QStringLiteral("context.jpg"), QStringLiteral("image/jpeg"), fixtureImage());
    const QList<ExplanationMessage> history{
        ExplanationMessage::make(ExplanationMessage::Role::user, QStringLiteral("先总结")),
        ExplanationMessage::make(ExplanationMessage::Role::assistant, QStringLiteral("已有总结"))};

    const QString subject = QStringLiteral("采购方案");
    const QString prompt = QStringLiteral("结合图片继续");
    const QList<ExplanationAttachment> attachments{attachment};
    co_await engine.continueAIAssistant(subject, history, prompt, attachments, config, OpenAICompatibleProvider::DeltaHandler(),
                                        RequestContext());

    const auto notCaptured = [] { RegressionLog::shared().record(QStringLiteral("Assistant request was not captured")); };
    const std::optional<QJsonArray> captured = capturedMessages();
    if (!captured) {
        notCaptured();
        co_return;
    }
    const QJsonArray& list = *captured;
    const QJsonValue firstContent = list.first().toObject().value(QLatin1String("content"));
    const QJsonValue lastContent = list.last().toObject().value(QLatin1String("content"));
    // An empty list of parts gets past this check, which is why the reads further down test
    // parts.isEmpty() before they take the first or last part.
    if (!firstContent.isString() || !isListOfObjects(lastContent)) {
        notCaptured();
        co_return;
    }
    XCTAssertTrue(firstContent.toString().contains(QStringLiteral("采购方案")));
    // Four messages: the opening one that holds the subject, the two history turns and the new
    // prompt. A dropped turn or an extra message changes the number.
    XCTAssertEqual(list.size(), qsizetype(4));
    const QJsonArray parts = lastContent.toArray();
    // An empty object stands in when there are no parts, so the comparison fails in the ordinary
    // way; first() on an empty array is not allowed.
    const QJsonObject firstPart = parts.isEmpty() ? QJsonObject() : parts.first().toObject();
    XCTAssertEqual(optionalText(firstPart.value(QLatin1String("text"))), std::optional<QString>(QStringLiteral("结合图片继续")));
    const QJsonValue image = parts.isEmpty() ? QJsonValue() : parts.last().toObject().value(QLatin1String("image_url"));
    XCTAssertTrue(image.isObject() && image.toObject().value(QLatin1String("url")).isString());
}

QCoro::Task<> testCapabilityProbeUsesRealFeatureRequests() {
    SessionScope session(FixtureSession::with<CapabilityFixtureProtocol>());
    const QString base = fixtureBaseURL(CapabilityFixtureProtocol::host);
    const LLMCapabilityState supported = LLMCapabilityState::supported;

    // The probe gets the address with a trailing slash, while the report is later matched against
    // the address without one. The two have to count as the same endpoint.
    const QString probed = base + QLatin1Char('/');
    const QString ordinaryModel = QStringLiteral("vision-model");
    const LLMCapabilityReport report = co_await OpenAICompatibleProvider::probeCapabilities(
        probed, fixtureAPIKey, ordinaryModel, session.get(), RequestContext());
    XCTAssertEqual(report.text, supported);
    XCTAssertEqual(report.vision, supported);
    XCTAssertEqual(report.structuredOutput, supported);
    XCTAssertEqual(report.thinkingDisabled, supported);
    XCTAssertTrue(report.matches(base, QStringLiteral("vision-model")));
    // A report holds for one model at one endpoint: the same address with another model must not
    // reuse the result.
    XCTAssertFalse(report.matches(base, QStringLiteral("other-model")));

    // Repeats the probe with the fixture's noisy model. Vision is left out of the checks for this
    // one.
    const LLMCapabilityReport noisy = co_await OpenAICompatibleProvider::probeCapabilities(
        probed, fixtureAPIKey, CapabilityFixtureProtocol::noisyModel, session.get(), RequestContext());
    XCTAssertEqual(noisy.text, supported);
    XCTAssertEqual(noisy.structuredOutput, supported);
    XCTAssertEqual(noisy.thinkingDisabled, supported);
}

QCoro::Task<> testStreamingAssistantProducesIncrementalDeltas() {
    struct DeltaCollector {
        QStringList deltas;
    };
    SessionScope session(FixtureSession::with<StreamingFixtureProtocol>());
    const OpenAICompatibleProvider engine(session.get());
    // The handler captures the collector by value through a shared pointer, so the list stays
    // alive as long as any copy of the handler does, even one kept beyond this call.
    const auto collector = std::make_shared<DeltaCollector>();

    const QString prompt = QStringLiteral("你好");
    const ProviderConfig config = fixtureConfig(StreamingFixtureProtocol::host, QStringLiteral("stream-model"));
    const OpenAICompatibleProvider::DeltaHandler onDelta = [collector](const QString& delta) {
        collector->deltas.append(delta);
    };
    const QString answer = co_await engine.continueAIAssistant(QString(), QList<ExplanationMessage>(), prompt,
                                                               QList<ExplanationAttachment>(), config, onDelta,
                                                               RequestContext());

    // Compares the separate pieces, not their sum: one delta holding the whole answer would pass
    // the next check but fail this one.
    XCTAssertEqual(collector->deltas, QStringList{QStringLiteral("流式"), QStringLiteral("输出"), QStringLiteral("正常")});
    XCTAssertEqual(answer, QStringLiteral("流式输出正常"));
}

QCoro::Task<> testMeetingMinutesFitsGatewayAndStreamsMarkdown() {
    struct TextCollector {
        QString text;
    };
    SessionScope session(FixtureSession::with<MeetingMinutesFixtureProtocol>());
    const OpenAICompatibleProvider engine(session.get());
    const auto collector = std::make_shared<TextCollector>();
    // Each repeat is 22 characters with its final space, so 380 of them make a transcript of 8,360
    // characters.
    const QString transcript = QStringLiteral("Next steps confirmed. ").repeated(380);

    const TargetLanguage into = catalogueLanguage(QStringLiteral("en"));
    const ProviderConfig config = fixtureConfig(MeetingMinutesFixtureProtocol::host, QStringLiteral("veltora-fast"));
    const OpenAICompatibleProvider::DeltaHandler onDelta = [collector](const QString& delta) { collector->text += delta; };
    const QString minutes = co_await engine.meetingMinutes(transcript, into, config, onDelta, RequestContext());

    // The returned minutes must equal the deltas joined in order, so text that was streamed but
    // not returned, or returned but not streamed, fails.
    XCTAssertEqual(minutes, collector->text);
    XCTAssertTrue(minutes.contains(QStringLiteral("## Key decisions")));
    XCTAssertTrue(minutes.contains(QStringLiteral("## Open questions")));
    XCTAssertTrue(minutes.contains(QStringLiteral("## Action items")));
}

void testTranslationHistoryDeduplicatesAndCaps() {
    const QString path = QDir::tempPath() + QStringLiteral("/velto-history-") + Uuid::create();
    // A folder that cannot be made throws and so ends the test at once, before the scope exists;
    // the later checks would otherwise fail for a reason unrelated to the store.
    if (!QDir().mkpath(path))
        throw CaptureError::providerUnavailable(QStringLiteral("Could not create ") + path);
    const FolderScope folder(path);
    const QString file = folder.path() + QStringLiteral("/history.json");

    TranslationHistoryStore store(file, 3);
    store.record(QStringLiteral("Hello"), QStringLiteral("你好"), QStringLiteral("简体中文"), QStringLiteral("划词"));
    // The second record matches the first in all four values and must not add an entry.
    store.record(QStringLiteral("Hello"), QStringLiteral("你好"), QStringLiteral("简体中文"), QStringLiteral("划词"));
    XCTAssertEqual(store.entries().size(), qsizetype(1));
    store.record(QStringLiteral("A"), QStringLiteral("甲"), QStringLiteral("简体中文"), QStringLiteral("工作台"));
    store.record(QStringLiteral("B"), QStringLiteral("乙"), QStringLiteral("简体中文"), QStringLiteral("工作台"));
    store.record(QStringLiteral("C"), QStringLiteral("丙"), QStringLiteral("简体中文"), QStringLiteral("输入"));
    // Hello, A, B and C are four different entries against a limit of 3, so the oldest, Hello, has
    // to go.
    XCTAssertEqual(store.entries().size(), qsizetype(3));
    // The emptiness test keeps first() off an empty list; an empty store then shows as a mismatch
    // with "C".
    XCTAssertEqual(store.entries().isEmpty() ? std::nullopt : std::optional<QString>(store.entries().first().source),
                   std::optional<QString>(QStringLiteral("C")));

    // Opens the same file while the first store still exists and with no save call in between, so
    // record() itself must have put the entries on disk. The expected order C, B, A is newest
    // first.
    TranslationHistoryStore reopened(file, 3);
    QStringList sources;
    for (const TranslationHistoryEntry& entry : reopened.entries())
        sources.append(entry.source);
    XCTAssertEqual(sources, QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")});

    reopened.setEntries({});
    reopened.save();
    XCTAssertTrue(reopened.entries().isEmpty());
}

void testDictionaryCandidateAndJSONParsing() {
    // Accepted are a single word, a short phrase with a space and a Chinese word, so neither a
    // space nor a non-Latin script may rule a text out.
    for (const QString& candidate : {QStringLiteral("ephemeral"), QStringLiteral("take off"), QStringLiteral("冗余")})
        XCTAssertTrue(DictionaryLookup::isLookupCandidate(candidate));
    // Refused are a full sentence, a web address, an e-mail address and text with a line break,
    // each standing for a different reason to refuse.
    for (const QString& other : {QStringLiteral("Hello world today is great."), QStringLiteral("https://dictionary.invalid"),
                                 QStringLiteral("reader@veltora-fixtures.invalid"), QStringLiteral("line1\nline2")})
        XCTAssertFalse(DictionaryLookup::isLookupCandidate(other));

    // The object is wrapped in a Markdown code fence, as chat models often send it. The parser has
    // to remove the fence before it reads the JSON.
    const QString reply = QStringList{
        QStringLiteral("```json"),
        QStringLiteral("{"),
        QStringLiteral("  \"word\": \"ephemeral\","),
        QStringLiteral("  \"phoneticUS\": \"/ɪˈfem.ər.əl/\","),
        QStringLiteral("  \"phoneticUK\": \"/ɪˈfem.ər.əl/\","),
        QStringLiteral("  \"definitions\": [{\"partOfSpeech\": \"adj.\", \"meanings\": [\"短暂的\", \"转瞬即逝的\"]}],"),
        QStringLiteral("  \"phrases\": [{\"phrase\": \"ephemeral art\", \"meaning\": \"瞬时艺术\"}],"),
        QStringLiteral("  \"examples\": [{\"source\": \"Success is ephemeral.\", \"translation\": \"成功是短暂的。\"}],"),
        QStringLiteral("  \"synonyms\": [\"transient\", \"fleeting\"]"),
        QStringLiteral("}"),
        QStringLiteral("```")}.join(QLatin1Char('\n'));
    const DictionaryEntry entry = DictionaryLookup::parseJSON(reply, QStringLiteral("ephemeral"));

    XCTAssertEqual(entry.word, QStringLiteral("ephemeral"));
    XCTAssertEqual(entry.phoneticUS, std::optional<QString>(QStringLiteral("/ɪˈfem.ər.əl/")));
    // Copies the first definition into an optional, so that a reply parsed without definitions
    // gives two reported mismatches below and no access to an empty list.
    const std::optional<DictionaryEntry::Definition> definition =
        entry.definitions.isEmpty() ? std::nullopt : std::optional(entry.definitions.first());
    XCTAssertEqual(definition ? std::optional(definition->partOfSpeech) : std::nullopt,
                   std::optional<QString>(QStringLiteral("adj.")));
    XCTAssertEqual(definition ? std::optional(definition->meanings) : std::nullopt,
                   std::optional<QStringList>(QStringList{QStringLiteral("短暂的"), QStringLiteral("转瞬即逝的")}));
    XCTAssertEqual(entry.phrases.isEmpty() ? std::nullopt : std::optional(entry.phrases.first().phrase),
                   std::optional<QString>(QStringLiteral("ephemeral art")));
    XCTAssertEqual(entry.examples.size(), qsizetype(1));
    XCTAssertEqual(entry.synonyms, QStringList{QStringLiteral("transient"), QStringLiteral("fleeting")});
}

} // namespace RuntimeTests
