#pragma once

#include "Translate/Chunker.h"
#include "Translate/Engines/TranslateProvider.h"
#include "Util/Async/RequestContext.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;

// The engine over DeepL's version-2 translate API with the user's own key. Texts are split and
// packed into requests of at most 60 texts and 8000 characters, up to four requests are in
// flight at once, and progress is reported after each. Keeps no state: every call takes what it
// needs from the configuration.
class DeepLProvider final : public TranslateProvider {
public:
    // DeepL's public API addresses for keys of the free plan and of the paid plans.
    static constexpr const char* freeBaseAddress = "https://api-free.deepl.com";
    static constexpr const char* paidBaseAddress = "https://api.deepl.com";
    static constexpr const char* translatePath = "/v2/translate";

    static constexpr int maxItemChars = 2000;
    static constexpr int maxItems = 60;
    static constexpr int maxChars = 8000;
    static constexpr int maxConcurrentRequests = 4;
    static constexpr double requestTimeoutSeconds = 45;

    static Chunker::Limits limits() { return {maxItems, maxChars, maxItemChars}; }

    struct BaseAddresses {
        QUrl free;
        QUrl paid;
    };
    // DeepL's own addresses.
    static BaseAddresses publicBaseAddresses();

    // `session` carries every request and must outlive the engine.
    explicit DeepLProvider(QNetworkAccessManager* session);
    // The same with other base addresses (a test's own server).
    DeepLProvider(QNetworkAccessManager* session, BaseAddresses addresses);

    ProviderID id() const override { return ProviderID::deepL; }
    QString displayName() const override { return QStringLiteral("DeepL"); }
    bool requiresCredential() const override { return true; }
    bool isConfigured(const ProviderConfig& config) const override;
    QCoro::Task<QStringList> translate(QStringList texts, std::optional<TargetLanguage> source, TargetLanguage target,
                                       ProviderConfig config, RequestContext context) const override;

    // The address a request goes to for this plan.
    QUrl endpoint(bool usesFreeTier) const;

    // DeepL's codes for a catalogue language, as target and as source.
    static QString deepLTarget(const TargetLanguage& language);
    static QString deepLSource(const TargetLanguage& language);

    // The translations of one reply, exactly `expected` of them, each at the position of its
    // text. A reply that is not JSON throws JSONReadError; one of another shape, or whose
    // translations do not match the texts one for one, throws TranslateError::badResponse.
    static QStringList parse(const QByteArray& data, int expected);

private:
    static QCoro::Task<QStringList> requestChunk(QPointer<QNetworkAccessManager> session, QUrl url, QString key,
                                                 QStringList texts, QString targetCode,
                                                 std::optional<QString> sourceCode, RequestContext context);

    QPointer<QNetworkAccessManager> m_session;
    BaseAddresses m_addresses;
};
