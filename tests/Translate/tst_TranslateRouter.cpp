/*
 * Checks how TranslateRouter takes a batch or a single text through language detection, the
 * configuration check, the shared cache and the engine. Tests call it through the blocking helpers
 * route() and routeOne(), then compare the result, the calls recorded by a fake engine, the log
 * and the telemetry events. Registry, cache, log and recorder are shared by the whole process, so
 * init() puts them in a known state and cleanup() takes the fake registry and the recorder out
 * again. Telemetry arrives through the event queue, so settle() must run before events are
 * checked. One test uses the application's own engines and a local HTTP server instead.
 */
#include "App/Account/ProductTelemetry.h"
#include "Platform/LanguageRecognizer.h"
#include "Platform/Services.h"
#include "Translate/TranslateRouter.h"
#include "Translate/TranslationCache.h"
#include "Util/Async/Async.h"
#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LogCapture.h"
#include "support/PreferencesSandbox.h"

#include <QTest>

using TestSupport::awaitTask;

namespace {

// Stands in for the chat engine: records what it is asked and answers "<target>:<text>", or
// fails, or waits until its request is cancelled.
class FakeChatEngine final : public TranslateProvider {
public:
    // The arguments of one translate() call. An empty source means the router passed no language
    // on. The configuration is not recorded.
    struct Call {
        QStringList texts;
        std::optional<TargetLanguage> source;
        TargetLanguage target;
    };

    // Test tables carry these values as int and cast them back, so rows refer to the names and not
    // to numbers.
    enum class Behaviour { answer, fail, dropLast, waitForCancel };

    // Mutable because translate() is const in the interface, yet has to record the call.
    mutable QList<Call> calls;
    Behaviour behaviour = Behaviour::answer;

    ProviderID id() const override { return ProviderID::openAI; }
    QString displayName() const override { return QStringLiteral("Fake chat engine"); }
    bool requiresCredential() const override { return true; }
    // Like an endpoint that needs an address and a model.
    bool isConfigured(const ProviderConfig& config) const override
    {
        // The key plays no part: an address and a model are enough to count as configured.
        return !config.openAIBaseURL.isEmpty() && !config.openAIModel.isEmpty();
    }

    // The parameters are taken by value, so they live in the coroutine frame and stay valid across
    // the wait below. References could dangle once the caller moves on.
    QCoro::Task<QStringList> translate(QStringList texts, std::optional<TargetLanguage> source, TargetLanguage target,
                                       ProviderConfig config, RequestContext context) const override
    {
        Q_UNUSED(config);
        // Recorded before any behaviour applies, so calls that fail or get cancelled count as
        // well.
        calls.append({texts, source, target});
        // The wait is far longer than the 20 ms after which the cancellation test cancels, so it
        // ends through the token. If cancelling had no effect, the engine would answer normally
        // and that test would fail for want of an exception.
        if (behaviour == Behaviour::waitForCancel)
            co_await sleepFor(std::chrono::seconds(30), context.token);
        // Both the status and this text come back in the log line that the batch failure test
        // expects.
        if (behaviour == Behaviour::fail)
            throw TranslateError::http(500, QStringLiteral("upstream down"));
        QStringList out;
        // With target "ko", "Good night" becomes "ko:Good night", so a result shows which language
        // and which text the engine was given.
        for (const QString& text : texts)
            out.append(target.code + QLatin1Char(':') + text);
        // One answer too few: two texts give one translation, a single text gives none. The list
        // must not be empty here, since removeLast() needs an element.
        if (behaviour == Behaviour::dropLast)
            out.removeLast();
        co_return out;
    }
};

// The lookup result is dereferenced unchecked, so the code must be one that TargetLanguage::find()
// knows.
TargetLanguage language(const char* code)
{
    return *TargetLanguage::find(QString::fromLatin1(code));
}

// The baseline configuration, with the address and model that isConfigured() asks for. Each call
// builds a new value, so a test can change one field without affecting the others.
ProviderConfig ownEndpoint()
{
    ProviderConfig config;
    config.openAIBaseURL = QStringLiteral("https://llm.example.com/v1");
    config.openAIKey = QStringLiteral("sk-one");
    config.openAIModel = QStringLiteral("model-a");
    config.glossary = QStringLiteral("cache = 缓存");
    config.isManagedCloud = false;
    return config;
}

// A full sentence, so that it is recognized as English when a test gives no source.
const QString english = QStringLiteral("The meeting has been moved to Thursday afternoon, please bring the report.");

// Runs a batch to completion and returns its result. Whatever the router throws leaves through
// here too, which the failure and cancellation tests depend on.
TranslateRouter::Result route(QStringList texts, std::optional<TargetLanguage> source, TargetLanguage target,
                              ProviderConfig config, RequestContext request = {},
                              ProviderID preferred = ProviderID::openAI, bool fallbackToApple = false)
{
    return awaitTask(TranslateRouter::translate(texts, source, target, preferred, fallbackToApple, config, request));
}

// Passes an empty request context, so a call made through here cannot be cancelled. The
// cancellation test therefore calls the router directly.
QString routeOne(ProviderID provider, QString text, std::optional<TargetLanguage> source, TargetLanguage target,
                 ProviderConfig config)
{
    return awaitTask(TranslateRouter::translateSingle(provider, text, source, target, config, {}));
}

} // namespace

// Qt Test runs the private slots as tests and feeds each row of a "_data" slot to the slot of the
// same name. init() and cleanup() surround each row, so rows do not see each other's engine, cache
// entries or events.
class TestTranslateRouter : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeChatEngine> m_engine;
    // Filled by the recorder that init() installs, in order of arrival.
    QList<ProductTelemetry::Event> m_events;

    // Lets the router's queued follow-ups run.
    void settle() { QCoreApplication::processEvents(); }

private Q_SLOTS:
    // Installed once for the whole run. Tests that pass no source need it to detect the language.
    void initTestCase()
    {
        Platform::Services::install<Platform::LanguageRecognizer>(
            std::make_shared<Platform::LinuxLanguageRecognizer>());
    }

    void init()
    {
        PreferencesSandbox::reset();
        // The cache is shared, so an entry left by an earlier test would answer in place of the
        // engine and upset the call counts.
        TranslationCache::shared().clear();
        m_engine = std::make_shared<FakeChatEngine>();
        // The registry shares ownership of the engine with m_engine, so tests can set its
        // behaviour and read its calls. It holds a single entry: a request really sent to deepL or
        // apple would find no engine.
        TranslateRouter::setRegistryForTesting(TranslateRouter::Registry{{ProviderID::openAI, m_engine}});
        m_events.clear();
        // The recorder captures this object, and cleanup() removes it again.
        ProductTelemetry::setRecorder([this](ProductTelemetry::Event event) { m_events.append(event); });
        LogCapture::clear();
    }

    void cleanup()
    {
        // Must come first: events still queued by this test are delivered while its own recorder
        // is in place, and do not turn up in the next test.
        settle();
        TranslateRouter::setRegistryForTesting(std::nullopt);
        ProductTelemetry::setRecorder({});
    }

    // Texts already in the target language come back as they are, with one note, before the
    // configuration is looked at and without the engine or the cache.
    void sameLanguageShortcut_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("sourceGiven");
        // Neither text is English, yet both come back unchanged, because a given source is taken
        // as it is and not checked against the text.
        QTest::newRow("given source") << QStringList{QStringLiteral("Bonjour"), QStringLiteral("x")} << true;
        QTest::newRow("given source, empty batch") << QStringList() << true;
        QTest::newRow("detected source") << QStringList{english} << false;
    }

    void sameLanguageShortcut()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, sourceGiven);
        // Left at its defaults. Had the router looked at it before comparing the languages, it
        // would have thrown notConfigured.
        const ProviderConfig unconfigured;
        const auto source = sourceGiven ? std::optional(language("en")) : std::nullopt;
        const TranslateRouter::Result result = route(texts, source, language("en"), unconfigured);
        QCOMPARE(result.texts, texts);
        QCOMPARE(result.providerUsed, ProviderID::openAI);
        QCOMPARE(result.sourceDetected, std::optional(language("en")));
        QCOMPARE(result.notes, QStringList{QStringLiteral("The content is already English and the original text is retained.")});

        // first() needs an element, so the empty batch row skips the single-text path.
        if (!texts.isEmpty())
            QCOMPARE(routeOne(ProviderID::openAI, texts.first(), source, language("en"), unconfigured), texts.first());
        QVERIFY(m_engine->calls.isEmpty());
        QCOMPARE(TranslationCache::shared().count(), 0);
        // Without this, the check below would pass even if an event were still waiting in the
        // queue.
        settle();
        QVERIFY(m_events.isEmpty());
    }

    // A blank text has nothing to translate: it comes back as it was, without the engine, the
    // cache or a configuration, and counts as no translation.
    void blankSingleTextIsNotAsked()
    {
        // A null string, and one made of whitespace including the ideographic space U+3000.
        // QCOMPARE treats null and empty strings as equal, so the first case does not tell them
        // apart.
        for (const QString& blank : {QString(), QStringLiteral(" \n\t\u3000")}) {
            QCOMPARE(routeOne(ProviderID::openAI, blank, std::nullopt, language("ja"), ProviderConfig()), blank);
            QCOMPARE(routeOne(ProviderID::deepL, blank, language("en"), language("ja"), ownEndpoint()), blank);
        }
        QVERIFY(m_engine->calls.isEmpty());
        QCOMPARE(TranslationCache::shared().count(), 0);
        settle();
        QVERIFY(m_events.isEmpty());
    }

    // With no source there is no language to compare with the target, so an empty batch returns
    // without a note or a detected language. With a source equal to the target it does carry the
    // note, as the shortcut test shows.
    void emptyBatchNeedsNoConfiguration()
    {
        const TranslateRouter::Result result = route({}, std::nullopt, language("ja"), ProviderConfig());
        QVERIFY(result.texts.isEmpty());
        QVERIFY(result.notes.isEmpty());
        QVERIFY(!result.sourceDetected);
        QVERIFY(m_engine->calls.isEmpty());
    }

    // The wording depends on the managed-cloud flag alone, since both rows use an otherwise
    // default configuration.
    void unconfiguredEngineNamesWhatIsMissing_data()
    {
        QTest::addColumn<bool>("managedCloud");
        QTest::addColumn<QString>("missing");
        QTest::newRow("managed cloud")
            << true
            << QStringLiteral("Veltora Cloud account (sign in under \"Settings → Account\", or switch to Custom Model BYOK)");
        QTest::newRow("own endpoint")
            << false
            << QStringLiteral("LLM translation model (please go to \"Settings → Translation backend\" to fill in the "
                              "Base URL, model name and API Key)");
    }

    void unconfiguredEngineNamesWhatIsMissing()
    {
        QFETCH(bool, managedCloud);
        QFETCH(QString, missing);
        ProviderConfig config;
        config.isManagedCloud = managedCloud;
        const QStringList texts{english};
        for (const bool single : {false, true}) {
            // Caught by hand because the kind and text of the error are compared, not just its
            // type. An exception of another type would escape and fail the test.
            try {
                if (single)
                    routeOne(ProviderID::openAI, english, std::nullopt, language("ja"), config);
                else
                    route(texts, std::nullopt, language("ja"), config);
                QFAIL("an unconfigured engine translated");
            } catch (const TranslateError& error) {
                QCOMPARE(error.kind(), TranslateError::Kind::notConfigured);
                QCOMPARE(error.text(), missing);
            }
        }
        QVERIFY(m_engine->calls.isEmpty());
        // Missing configuration is not logged on either path, unlike an engine failure in a batch.
        QVERIFY(LogCapture::takeMessages().isEmpty());
    }

    void translatesThroughTheCache()
    {
        const QStringList texts{english, QStringLiteral("Please bring the quarterly report."), english};
        const TranslateRouter::Result result = route(texts, std::nullopt, language("ja"), ownEndpoint());
        // The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        QCOMPARE(result.texts, (QStringList{"ja:" + english, "ja:Please bring the quarterly report.", "ja:" + english}));
        QCOMPARE(result.providerUsed, ProviderID::openAI);
        QCOMPARE(result.sourceDetected, std::optional(language("en")));
        QVERIFY(result.notes.isEmpty());
        QCOMPARE(m_engine->calls.size(), 1);
        // The batch holds three texts, the third equal to the first. The engine is sent the two
        // distinct ones in their original order, and the router's result puts the answer for the
        // first in both places.
        QCOMPARE(m_engine->calls.first().texts, texts.mid(0, 2));
        QCOMPARE(m_engine->calls.first().source, std::optional(language("en")));

        // Served from the cache, the batch still counts as a translation.
        QCOMPARE(route(texts, std::nullopt, language("ja"), ownEndpoint()).texts, result.texts);
        QCOMPARE(m_engine->calls.size(), 1);
        settle();
        // One event for each route() call, the second although no engine was asked. Nothing ahead
        // of the recorder drops the repeat.
        QCOMPARE(m_events, (QList<ProductTelemetry::Event>{ProductTelemetry::Event::firstTranslation,
                                                            ProductTelemetry::Event::firstTranslation}));
        QVERIFY(LogCapture::takeMessages().isEmpty());
    }

    // Nothing to detect: the engine gets no source, and the entry sits under "auto".
    void undetectedSourceIsAuto()
    {
        // Digits alone give the recognizer no language to report.
        const QStringList texts{QStringLiteral("12345 67890")};
        const TranslateRouter::Result result = route(texts, std::nullopt, language("ja"), ownEndpoint());
        QVERIFY(!result.sourceDetected);
        QCOMPARE(m_engine->calls.size(), 1);
        QVERIFY(!m_engine->calls.first().source);

        // Throws on a cache miss, so getting a result proves that the entry was there. The body
        // has no co_ keyword, which makes it a plain function that throws at the call itself and
        // not through the returned task.
        const TranslationCache::Fetch refuse = [](QStringList) -> QCoro::Task<QStringList> {
            throw TranslateError::badResponse(QStringLiteral("not cached"));
        };
        // Source, target and context must match what the router used when it stored the entry. The
        // context is computed from a newly built configuration, so it depends on the field values
        // and not on the object.
        const QStringList cached = awaitTask(TranslationCache::shared().translate(
            texts, QStringLiteral("auto"), QStringLiteral("ja"), TranslateRouter::cacheContext(ownEndpoint()), refuse, {}));
        QCOMPARE(cached, result.texts);
    }

    // Only what changes a translation separates cache entries.
    void settingsThatChangeTheTranslationMissTheCache_data()
    {
        // "change" selects the field to alter, and "hit" says whether the entry stored under the
        // baseline must still be found.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("hit");
        QTest::newRow("API key") << "key" << true;
        QTest::newRow("thinking switch") << "thinking" << true;
        QTest::newRow("managed-cloud flag") << "mode" << true;
        QTest::newRow("base URL") << "url" << false;
        // Addresses are compared literally: one added slash makes another entry. The glossary row
        // does the same with a trailing newline.
        QTest::newRow("base URL trailing slash") << "slash" << false;
        QTest::newRow("model") << "model" << false;
        QTest::newRow("style") << "style" << false;
        QTest::newRow("glossary") << "glossary" << false;
    }

    void settingsThatChangeTheTranslationMissTheCache()
    {
        QFETCH(QString, change);
        QFETCH(bool, hit);
        const QStringList texts{english};
        // Fills the cache under the baseline configuration, at the cost of one engine call.
        route(texts, std::nullopt, language("de"), ownEndpoint());
        QCOMPARE(m_engine->calls.size(), 1);

        ProviderConfig changed = ownEndpoint();
        // Each row must match a branch here. A name without one would leave the configuration as
        // it was, and a row expecting a hit would then pass without testing anything. The thinking
        // switch is flipped, not set, so it differs whatever its default is.
        if (change == "key")
            changed.openAIKey = QStringLiteral("sk-two");
        else if (change == "thinking")
            changed.llmDisableThinking = !changed.llmDisableThinking;
        else if (change == "mode")
            changed.isManagedCloud = true;
        else if (change == "url")
            changed.openAIBaseURL = QStringLiteral("https://other.example.com/v1");
        else if (change == "slash")
            changed.openAIBaseURL += QLatin1Char('/');
        else if (change == "model")
            changed.openAIModel = QStringLiteral("model-b");
        else if (change == "style")
            changed.llmStyle = LLMStyle::academic;
        else if (change == "glossary")
            changed.glossary += QLatin1Char('\n');
        route(texts, std::nullopt, language("de"), changed);
        // A hit leaves the count at the one call made for the baseline; a miss adds a second.
        QCOMPARE(m_engine->calls.size(), hit ? 1 : 2);
    }

    void preferredEngineChangesNothing_data()
    {
        // The engine travels as an int and is rebuilt through ProviderID::Value in the test.
        QTest::addColumn<int>("preferred");
        QTest::addColumn<bool>("fallbackToApple");
        QTest::newRow("deepL") << int(ProviderID::deepL) << false;
        QTest::newRow("apple with fallback") << int(ProviderID::apple) << true;
        QTest::newRow("openAI with fallback") << int(ProviderID::openAI) << true;
    }

    void preferredEngineChangesNothing()
    {
        QFETCH(int, preferred);
        QFETCH(bool, fallbackToApple);
        const ProviderID provider(static_cast<ProviderID::Value>(preferred));
        const QStringList texts{english};
        const TranslateRouter::Result result =
            route(texts, language("en"), language("ko"), ownEndpoint(), {}, provider, fallbackToApple);
        // The preferred engine is a request the router does not follow: deepL and apple are not
        // even in the test registry, yet the answer comes from openAI.
        QCOMPARE(result.providerUsed, ProviderID::openAI);
        QCOMPARE(result.texts, QStringList{"ko:" + english});
        QCOMPARE(routeOne(provider, QStringLiteral("Good night"), language("en"), language("ko"), ownEndpoint()),
                 QStringLiteral("ko:Good night"));
        // One call for the batch and one for the single text, which is a different text and so
        // cannot come from the cache.
        QCOMPARE(m_engine->calls.size(), 2);
    }

    void singleTextSharesCacheEntries()
    {
        const QStringList texts{english, QStringLiteral("Please bring the quarterly report.")};
        route(texts, std::nullopt, language("fr"), ownEndpoint());
        QCOMPARE(m_engine->calls.size(), 1);

        // Found although deepL is named here and openAI was used for the batch, so the engine
        // argument does not separate entries. Both calls leave the source to detection and arrive
        // at the same one.
        QCOMPARE(routeOne(ProviderID::deepL, english, std::nullopt, language("fr"), ownEndpoint()), "fr:" + english);
        QCOMPARE(m_engine->calls.size(), 1);

        // And the other way round: a single text translated first serves the batch.
        const QString greeting = QStringLiteral("Good morning to everyone in the office today.");
        QCOMPARE(routeOne(ProviderID::apple, greeting, language("en"), language("fr"), ownEndpoint()), "fr:" + greeting);
        QCOMPARE(m_engine->calls.size(), 2);
        const QStringList again{greeting};
        QCOMPARE(route(again, language("en"), language("fr"), ownEndpoint()).texts, QStringList{"fr:" + greeting});
        QCOMPARE(m_engine->calls.size(), 2);
    }

    // Failures of the batch path are logged once and reach the caller as they were thrown.
    void batchFailuresAreLoggedAndPassedOn_data()
    {
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("engine error") << int(FakeChatEngine::Behaviour::fail) << int(TranslateError::Kind::http)
                                      << QStringLiteral("translate via LLM failed: Request failed (HTTP 500): upstream down");
        // Two texts go out and one translation comes back. The count is checked before anything is
        // stored, so the translation that did arrive is thrown away too.
        QTest::newRow("one translation too few")
            << int(FakeChatEngine::Behaviour::dropLast) << int(TranslateError::Kind::badResponse)
            << QStringLiteral("translate via LLM failed: The returned content cannot be parsed: The number of "
                              "translations does not match and is not written to the cache.");
    }

    void batchFailuresAreLoggedAndPassedOn()
    {
        QFETCH(int, behaviour);
        QFETCH(int, kind);
        QFETCH(QString, logLine);
        m_engine->behaviour = static_cast<FakeChatEngine::Behaviour>(behaviour);
        const QStringList texts{english, QStringLiteral("Please bring the quarterly report.")};
        try {
            route(texts, language("en"), language("ja"), ownEndpoint());
            QFAIL("the failure was swallowed");
        } catch (const TranslateError& error) {
            QCOMPARE(int(error.kind()), kind);
        }
        // Taking the messages also empties the capture, so the check after the single-text call
        // sees just what that call logged.
        QCOMPARE(LogCapture::takeMessages(), QStringList{logLine});

        // The single-text path passes the same failure on without a word.
        QVERIFY_THROWS_EXCEPTION(TranslateError, routeOne(ProviderID::openAI, english, language("en"), language("ja"),
                                                          ownEndpoint()));
        QVERIFY(LogCapture::takeMessages().isEmpty());
        // Neither path may leave an entry behind, or a later request would be served from a failed
        // one.
        QCOMPARE(TranslationCache::shared().count(), 0);
        settle();
        QVERIFY(m_events.isEmpty());
    }

    void cancellationIsNeitherLoggedNorWrapped()
    {
        m_engine->behaviour = FakeChatEngine::Behaviour::waitForCancel;
        for (const bool single : {false, true}) {
            // Made anew for each pass, because the token of the previous pass is already
            // cancelled.
            RequestContext request;
            // The lambda holds a copy of the request and is mutable so that it can call cancel()
            // on it. The test relies on copies of a token sharing their state. The timer fires
            // while awaitTask() waits for the result.
            QTimer::singleShot(20, [request]() mutable { request.token.cancel(); });
            const QStringList texts{english};
            if (single)
                QVERIFY_THROWS_EXCEPTION(CancellationError, awaitTask(TranslateRouter::translateSingle(
                                                                ProviderID::openAI, english, language("en"),
                                                                language("ja"), ownEndpoint(), request)));
            else
                QVERIFY_THROWS_EXCEPTION(CancellationError,
                                         route(texts, language("en"), language("ja"), ownEndpoint(), request));
        }
        // Both passes reached the engine, so they were cancelled while waiting for it and not
        // turned away beforehand.
        QCOMPARE(m_engine->calls.size(), 2);
        QVERIFY(LogCapture::takeMessages().isEmpty());
        QCOMPARE(TranslationCache::shared().count(), 0);
        settle();
        QVERIFY(m_events.isEmpty());
    }

    // The application's own chat engine, against a chat server on the loopback interface.
    void applicationEngineTranslatesThroughTheCache()
    {
        // Removes the fake that init() installed, which brings back the application's own engines.
        TranslateRouter::setRegistryForTesting(std::nullopt);
        const TranslateRouter::Registry registry = TranslateRouter::registry();
        // Three engines, each stored under the id it reports itself.
        QCOMPARE(registry.size(), 3);
        for (const ProviderID id : ProviderID::allCases())
            QCOMPARE(registry.value(id)->id(), id);

        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const LoopbackHttpServer::Request& request) {
            // Wraps each text in angle brackets, so a translation in the result must have come
            // from this server.
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return "<" + text + ">"; });
        });
        ProviderConfig config = ownEndpoint();
        // The address is part of the cache context, so the later calls must use this same
        // configuration to find the entries.
        config.openAIBaseURL = server.url(QStringLiteral("/v1")).toString();

        const QString second = QStringLiteral("Please bring the quarterly report.");
        const QStringList texts{english, second, english};
        const QStringList expected{"<" + english + ">", "<" + second + ">", "<" + english + ">"};
        QCOMPARE(route(texts, std::nullopt, language("ja"), config).texts, expected);
        QCOMPARE(server.requests().size(), 1);
        // As with the fake engine, the repeated sentence is sent once: three texts, one request,
        // two numbered entries.
        QCOMPARE(ChatCompletionFixtures::numberedTexts(server.requests().first().json()), (QStringList{english, second}));

        QCOMPARE(route(texts, std::nullopt, language("ja"), config).texts, expected);
        // The second text of the batch, now asked for alone and under another engine's name, is
        // still served from the cache. The request count below stays at one.
        QCOMPARE(routeOne(ProviderID::deepL, second, std::nullopt, language("ja"), config), expected.at(1));
        QCOMPARE(server.requests().size(), 1);
    }

    // Two states are equal when both their case and their text agree: done("a") differs from
    // done("b") by text and from failed("a") by case. A row also compares its engine id, as the
    // last checks show by changing one field at a time.
    void comparisonStatesCompareByCaseAndText()
    {
        using State = EngineComparisonItem::State;
        QVERIFY(State::done("a") == State::done("a"));
        QVERIFY(!(State::done("a") == State::done("b")));
        QVERIFY(!(State::done("a") == State::failed("a")));
        QVERIFY(State::loading() == State::loading());
        QVERIFY(!(State::loading() == State::unconfigured()));
        const EngineComparisonItem row{ProviderID::deepL, QStringLiteral("DeepL"), State::done("x")};
        QVERIFY(row == (EngineComparisonItem{ProviderID::deepL, QStringLiteral("DeepL"), State::done("x")}));
        QVERIFY(!(row == EngineComparisonItem{ProviderID::openAI, QStringLiteral("DeepL"), State::done("x")}));
        QVERIFY(!(row == EngineComparisonItem{ProviderID::deepL, QStringLiteral("DeepL"), State::loading()}));
    }
};

// Creates a QCoreApplication without a display, which provides the event loop that the timers and
// settle() need. The moc output is included below because the Q_OBJECT class is defined in this
// source and not in a header.
QTEST_GUILESS_MAIN(TestTranslateRouter)
#include "tst_TranslateRouter.moc"
