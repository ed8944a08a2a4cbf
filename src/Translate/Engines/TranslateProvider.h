#pragma once

#include "Translate/Engines/ProviderID.h"
#include "Translate/TargetLanguage.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Defined with the preferences store and the asynchronous toolkit; an engine only passes them on.
struct ProviderConfig;
struct RequestContext;

// What every translation engine offers, so the router can hold them in one registry and call
// any of them the same way. Engines keep no state beyond what they were built with and may be
// called from any thread.
class TranslateProvider {
public:
    virtual ~TranslateProvider() = default;

    virtual ProviderID id() const = 0;
    // The engine's name as shown to the user.
    virtual QString displayName() const = 0;
    // Whether the engine needs a key or an account before it can work.
    virtual bool requiresCredential() const = 0;
    // Whether the snapshot holds what this engine needs; no side effects, no network.
    virtual bool isConfigured(const ProviderConfig& config) const = 0;

    // One translation per input text, in input order. `source` is absent when the language of
    // the texts is not known. Failures are thrown, as a rule as TranslateError; a cancelled
    // request throws the cancellation error instead.
    virtual QCoro::Task<QStringList> translate(QStringList texts, std::optional<TargetLanguage> source,
                                               TargetLanguage target, ProviderConfig config,
                                               RequestContext context) const = 0;
};
