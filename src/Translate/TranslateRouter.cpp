/*
 * Takes batches and single texts to the chat engine. Both paths settle the source language first
 * and return the input unchanged when it is already the target; only then is the configuration
 * checked and the text sent through the cache, or straight to the engine when the cache is
 * bypassed. Success is then reported to the account services by queued calls. The engine registry
 * is built on first use and shared behind a lock, while the bypass flag is atomic, as neither is
 * tied to one thread.
 */
#include "Translate/TranslateRouter.h"

#include "Translate/Engines/DeepLProvider.h"
#include "Translate/Engines/OnDeviceTranslateProvider.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/ErrorDescription.h"
#include "Translate/LanguageDetector.h"
#include "Translate/TranslateEvents.h"
#include "Translate/TranslationCache.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Network/NetworkSession.h"
#include "Util/Text/Graphemes.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QMetaObject>
#include <QMutex>

#include <atomic>

namespace {

QMutex& registryLock()
{
    static QMutex lock;
    return lock;
}

// Empty until the first registry() call. Touch it only while holding registryLock().
std::optional<TranslateRouter::Registry>& storedRegistry()
{
    static std::optional<TranslateRouter::Registry> registry;
    return registry;
}

// The engines of this build. The router itself only ever asks the chat engine; the others are
// here for the features that name an engine.
TranslateRouter::Registry buildRegistry()
{
    TranslateRouter::Registry registry;
    registry.insert(ProviderID::apple, std::make_shared<OnDeviceTranslateProvider>());
    registry.insert(ProviderID::deepL, std::make_shared<DeepLProvider>(NetworkSession::shared()));
    registry.insert(ProviderID::openAI, std::make_shared<OpenAICompatibleProvider>(NetworkSession::shared()));
    return registry;
}

std::optional<QString> codeOf(const std::optional<TargetLanguage>& language)
{
    if (!language)
        return std::nullopt;
    return language->code;
}

// The chat engine, checked against the configuration before any lookup.
std::shared_ptr<const TranslateProvider> configuredChatEngine(const ProviderConfig& config)
{
    std::shared_ptr<const TranslateProvider> engine = TranslateRouter::provider(TranslateRouter::batchEngines().first());
    // Checking here, ahead of the cache, means an unconfigured engine raises an error even for
    // texts that may already be cached.
    if (!engine->isConfigured(config))
        throw TranslateRouter::unconfiguredError(config);
    return engine;
}

std::atomic<bool> cacheBypass{false};

QCoro::Task<QStringList> translateThroughCache(std::shared_ptr<const TranslateProvider> engine, QStringList texts,
                                               std::optional<TargetLanguage> source, TargetLanguage target,
                                               ProviderConfig config, RequestContext request)
{
    // Read once per call, so switching the flag does not affect a batch already on its way.
    if (cacheBypass) {
        // Taken now because texts is moved into the engine call below.
        const qsizetype count = texts.size();
        QCoro::Task<QStringList> asking = engine->translate(std::move(texts), source, target, config, request);
        QStringList translated = co_await asking;
        // A cancellation that arrives while the engine is finishing wins over its result, and over
        // the count check below.
        request.throwIfCancelled();
        if (translated.size() != count)
            throw TranslateError::badResponse(L("The number of translations does not match the texts sent."));
        co_return translated;
    }
    // Not a coroutine itself: the engine's task owns copies of everything it needs.
    TranslationCache::Fetch fetch = [engine, source, target, config, request](QStringList missing) {
        return engine->translate(std::move(missing), source, target, config, request);
    };
    // The context string is part of the call so that translations made with another model, style
    // or glossary are kept apart.
    co_return co_await TranslationCache::shared().translate(std::move(texts), codeOf(source), target.code,
                                                            TranslateRouter::cacheContext(config),
                                                            std::move(fetch), request);
}

// Cloud usage and the first-translation event belong to the account services on the main
// thread; the caller does not wait for them. Every input character counts, cached or repeated.
void recordSuccessfulTranslation(const QStringList& texts, const ProviderConfig& config)
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object there is no thread to post to, so the events are dropped.
    if (!application)
        return;
    if (config.isManagedCloud) {
        // Counted here on the calling thread, in user-perceived characters: "ab" and "é" make 3.
        // The queued call carries just the number, not the texts.
        qint64 characters = 0;
        for (const QString& text : texts)
            characters += Graphemes::count(text);
        QMetaObject::invokeMethod(
            application, [characters] { TranslateEvents::cloudUsage(characters); },
            Qt::QueuedConnection);
    }
    // Sent for custom endpoints too, and after the usage event. Being queued, it runs from the
    // event loop even when the caller is already on the main thread.
    QMetaObject::invokeMethod(
        application, [] { TranslateEvents::translationSucceeded(); },
        Qt::QueuedConnection);
}

} // namespace

void TranslateRouter::setCacheBypassed(bool bypassed)
{
    cacheBypass = bypassed;
}

bool TranslateRouter::cacheBypassed()
{
    return cacheBypass;
}

int TranslateRouter::batchConcurrency(const ProviderConfig& config)
{
    // The managed cloud gets 2 requests at once, a custom endpoint 4.
    return config.isManagedCloud ? OpenAICompatibleProvider::managedCloudConcurrency
                                 : OpenAICompatibleProvider::customEndpointConcurrency;
}

QList<ProviderID> TranslateRouter::batchEngines()
{
    return {ProviderID::openAI};
}

TranslateRouter::Registry TranslateRouter::registry()
{
    QMutexLocker lock(&registryLock());
    std::optional<Registry>& registry = storedRegistry();
    if (!registry)
        registry = buildRegistry();
    // Returns a copy, so callers use it without the lock; the shared pointers keep the engines
    // alive even if the registry is replaced meanwhile.
    return *registry;
}

std::shared_ptr<const TranslateProvider> TranslateRouter::provider(ProviderID id)
{
    // value() gives a null pointer for an id that is not registered, which leads to the fallback
    // below. The result is therefore never null, and callers use it unchecked.
    if (std::shared_ptr<const TranslateProvider> engine = registry().value(id))
        return engine;
    return std::make_shared<OnDeviceTranslateProvider>();
}

void TranslateRouter::setRegistryForTesting(std::optional<Registry> registry)
{
    QMutexLocker lock(&registryLock());
    // Passing nullopt clears the registry, and the next registry() call builds the standard
    // engines again.
    storedRegistry() = std::move(registry);
}

QString TranslateRouter::cacheContext(const ProviderConfig& config)
{
    const QStringList parts{numberedFormatTag, config.openAIBaseURL, config.openAIModel, config.llmStyle.rawValue(),
                            config.glossary, QStringLiteral("false")};
    // The unit separator keeps neighbouring fields apart: "ab" and "c" do not join to the same
    // string as "a" and "bc".
    return parts.join(QChar(0x1F));
}

TranslateError TranslateRouter::unconfiguredError(const ProviderConfig& config)
{
    if (config.isManagedCloud)
        return TranslateError::notConfigured(
            L("Veltora Cloud account (sign in under \"Settings → Account\", or switch to Custom Model BYOK)"));
    return TranslateError::notConfigured(L("LLM translation model (please go to \"Settings → Translation backend\" "
                                           "to fill in the Base URL, model name and API Key)"));
}

QCoro::Task<TranslateRouter::Result> TranslateRouter::translate(QStringList texts, std::optional<TargetLanguage> source,
                                                                TargetLanguage target, ProviderID preferred,
                                                                bool fallbackToApple, ProviderConfig config,
                                                                RequestContext request)
{
    // Every batch goes to the chat engine; these stay for the callers that name an engine.
    Q_UNUSED(preferred);
    Q_UNUSED(fallbackToApple);

    Result result;
    // A source given by the caller is trusted as it is; detection runs only without one and may
    // also find nothing.
    result.sourceDetected = source ? source : LanguageDetector::detect(texts);

    // This comes before the configuration check, so text already in the target language succeeds
    // without a configured engine. It reports no usage and no success event.
    if (result.sourceDetected && result.sourceDetected->code == target.code) {
        result.texts = texts;
        result.notes.append(Lf("The content is already %1$@ and the original text is retained.", target.displayName()));
        co_return result;
    }
    if (texts.isEmpty())
        co_return result;

    const std::shared_ptr<const TranslateProvider> engine = configuredChatEngine(config);
    try {
        // The batch is passed as a copy because the original is still needed for the usage count
        // below.
        result.texts = co_await translateThroughCache(engine, texts, result.sourceDetected, target, config, request);
    } catch (const CancellationError&) {
        // Caught separately so that a cancellation passes on without being logged as a failure.
        throw;
    } catch (...) {
        // A request that was given up on ends as a cancellation, whatever the aborted transfer
        // reported.
        if (request.isCancelled())
            throw CancellationError();
        Log::warn(QStringLiteral("translate via LLM failed: ") + localizedDescription(std::current_exception()));
        throw;
    }
    // Reached only after success: every failure and cancellation has left by an exception.
    recordSuccessfulTranslation(texts, config);
    co_return result;
}

QCoro::Task<QString> TranslateRouter::translateSingle(ProviderID providerID, QString text,
                                                      std::optional<TargetLanguage> source, TargetLanguage target,
                                                      ProviderConfig config, RequestContext request)
{
    Q_UNUSED(providerID);
    const QStringList texts{text};
    // A single text is sampled as a batch of one, so short texts may well yield no source; the
    // engine is then asked without one.
    const std::optional<TargetLanguage> resolvedSource = source ? source : LanguageDetector::detect(texts);
    if (resolvedSource && resolvedSource->code == target.code)
        co_return text;
    // Nothing to translate: a blank text comes back as it was, without asking the model.
    if (OpenAICompatibleProvider::isBlank(text))
        co_return text;

    // Placed after the early returns, so text that needs no translation never raises the "not
    // configured" error.
    const std::shared_ptr<const TranslateProvider> engine = configuredChatEngine(config);
    const QStringList translated =
        co_await translateThroughCache(engine, texts, resolvedSource, target, config, request);
    recordSuccessfulTranslation(texts, config);
    // value(0) gives an empty string instead of reading out of range if the list is empty.
    co_return translated.value(0);
}
