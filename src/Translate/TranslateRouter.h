#pragma once

#include "Translate/EngineComparisonItem.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/Engines/ProviderID.h"
#include "Translate/Engines/TranslateProvider.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslateError.h"
#include "Util/Async/RequestContext.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The single entry through which every feature translates: it decides the source language,
// returns texts already in the target language unchanged, and sends everything else through the
// translation cache to the chat engine, then counts managed-cloud usage and the first-translation
// event. Every batch goes to the chat engine, whichever engine the caller prefers.
class TranslateRouter {
public:
    using EngineComparisonItem = ::EngineComparisonItem;
    using Registry = QHash<ProviderID, std::shared_ptr<const TranslateProvider>>;

    struct Result {
        // One translation per input text in input order, or the input when nothing was needed.
        QStringList texts;
        ProviderID providerUsed = ProviderID::openAI;
        // The source language that was used, given or detected.
        std::optional<TargetLanguage> sourceDetected;
        // Messages for the user about the batch.
        QStringList notes;
    };

    // The engines, built once on first use and kept for the life of the process. Safe from any
    // thread.
    static Registry registry();
    // The registry's engine for `id`; a new on-device engine when the registry has none.
    static std::shared_ptr<const TranslateProvider> provider(ProviderID id);
    // Replaces the registry (tests); std::nullopt goes back to the application's engines.
    static void setRegistryForTesting(std::optional<Registry> registry);

    // A check that proves the configured engine sends every text to it: cached translations
    // would stand in for an engine that no longer translates, and what such an engine answers
    // must not land in the user's cache. The cache itself stays as it is. For the whole process.
    static void setCacheBypassed(bool bypassed);
    static bool cacheBypassed();

    // What a cached translation was made with: the engine's format, endpoint, model, style and
    // glossary, joined by U+001F. The key, the thinking switch and the mode are not part of it.
    static QString cacheContext(const ProviderConfig& config);
    // The engines translate() sends batches to, in the order it would try them: the chat engine
    // alone, never the on-device one as a fallback.
    static QList<ProviderID> batchEngines();
    // How many batches the chat engine takes at once under `config`: callers that cut a large
    // job into batches of their own send that many together.
    static int batchConcurrency(const ProviderConfig& config);
    // The error for a chat engine that the configuration does not allow to run.
    static TranslateError unconfiguredError(const ProviderConfig& config);

    // Translates a batch. `source` absent means detect; `preferred` and `fallbackToApple` are
    // taken for the callers' sake and change nothing. Throws TranslateError, CancellationError
    // (never logged or wrapped) and whatever else the engine throws (logged, then passed on).
    static QCoro::Task<Result> translate(QStringList texts, std::optional<TargetLanguage> source,
                                         TargetLanguage target, ProviderID preferred, bool fallbackToApple,
                                         ProviderConfig config, RequestContext request);

    // One text, through the same engine and cache entries as translate(); `providerID` changes
    // nothing. The same language, or a blank text, gives the text back without a note and without
    // asking the engine; errors reach the caller unchanged and are not logged.
    static QCoro::Task<QString> translateSingle(ProviderID providerID, QString text,
                                                std::optional<TargetLanguage> source, TargetLanguage target,
                                                ProviderConfig config, RequestContext request);

    // The fixed name of the chat engine's numbered-line format in the cache context.
    static inline const QString numberedFormatTag = QStringLiteral("openAI-numbered-v3");
};
