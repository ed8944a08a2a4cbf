#pragma once

#include "App/ProviderConfig.h"
#include "Translate/ChatEndpointClient.h"
#include "Translate/TranslateProvider.h"
#include "Util/RequestContext.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// The chat engine: every batch translation and every AI action reaches a large language model
// through it, over one OpenAI-compatible chat-completions endpoint. A batch is cut into pieces
// and packed into numbered-line requests, a few of them in flight at once; a reply that lost or
// merged lines is asked again in halves, so each text gets its own translation or the batch
// fails. Holds no state between calls; runs on the thread of its network access manager.
class OpenAICompatibleProvider : public TranslateProvider {
public:
    static constexpr int pieceCharacterLimit = 2000;
    static constexpr int chunkItemLimit = 30;
    static constexpr int chunkCharacterLimit = 4000;
    static constexpr int managedCloudConcurrency = 2;
    static constexpr int customEndpointConcurrency = 4;
    static constexpr double chunkTimeout = 120;
    static constexpr double temperature = 0.2;

    // `session` carries every request; it must outlive the engine. Without a sink, the gateway's
    // account replies are reported to the shared account store.
    explicit OpenAICompatibleProvider(QNetworkAccessManager* session,
                                      ChatEndpointClient::GatewayStatusSink gatewayStatusSink = {});

    ProviderID id() const override { return ProviderID::openAI; }
    QString displayName() const override;
    bool requiresCredential() const override { return true; }
    bool isConfigured(const ProviderConfig& config) const override { return ChatEndpointClient::isConfigured(config); }

    // One translation per text, in order. Throws TranslateError (not configured, refused,
    // unaligned after every retry), NetworkError, JSONReadError or CancellationError.
    QCoro::Task<QStringList> translate(QStringList texts, std::optional<TargetLanguage> source, TargetLanguage target,
                                       ProviderConfig config, RequestContext context) const override;

    const ChatEndpointClient& client() const { return m_client; }
    QNetworkAccessManager* session() const { return m_client.session(); }

    // The transport, for the AI actions (see ChatEndpointClient).
    static QUrl chatURL(const ProviderConfig& config) { return ChatEndpointClient::chatURL(config); }
    std::optional<TranslateError> gatewayErrorIfNeeded(int status, const QString& body,
                                                       const ProviderConfig& config) const
    {
        return m_client.gatewayErrorIfNeeded(status, body, config);
    }
    QCoro::Task<QString> performChat(QUrl url, QJsonObject body, ProviderConfig config, double timeout,
                                     bool hasAttachments, QString errorLabel, ChatEndpointClient::DeltaHandler onDelta,
                                     RequestContext context) const;

    // The system message of a numbered-line request.
    static QString systemPrompt(const std::optional<TargetLanguage>& source, const TargetLanguage& target,
                                const ProviderConfig& config);
    // The body of one numbered-line request for these texts.
    static QJsonObject chunkRequestBody(const QStringList& texts, const std::optional<TargetLanguage>& source,
                                        const TargetLanguage& target, const ProviderConfig& config);

private:
    QCoro::Task<QStringList> translateChunkRecovering(QStringList texts, std::optional<TargetLanguage> source,
                                                      TargetLanguage target, ProviderConfig config, QUrl url,
                                                      RequestContext context) const;
    QCoro::Task<QStringList> requestChunk(QStringList texts, std::optional<TargetLanguage> source,
                                          TargetLanguage target, ProviderConfig config, QUrl url,
                                          RequestContext context) const;

    ChatEndpointClient m_client;
};
