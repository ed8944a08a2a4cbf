#pragma once

#include "Translate/Assistant/ExplanationMessage.h"
#include "Translate/Engines/ChatEndpointClient.h"
#include "Translate/Engines/LLMCapabilityReport.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/Engines/TranslateProvider.h"
#include "Translate/Tone.h"
#include "Util/Async/RequestContext.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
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

    // One translation per text, in order; a blank text (empty or white space only) comes back as
    // it was, without a request. Throws TranslateError (not configured, refused, unaligned after
    // every retry), NetworkError, JSONReadError or CancellationError.
    QCoro::Task<QStringList> translate(QStringList texts, std::optional<TargetLanguage> source, TargetLanguage target,
                                       ProviderConfig config, RequestContext context) const override;

    // Empty or white space only: nothing a model could translate.
    static bool isBlank(const QString& text);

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

    // AI actions over the same endpoint. Each refuses in local-only mode before any network
    // access; `onDelta`, when given, receives the reply's pieces in order on the main thread.
    using DeltaHandler = ChatEndpointClient::DeltaHandler;

    // A structured summary of a page or text, written in `into`.
    QCoro::Task<QString> summarize(QString text, TargetLanguage into, ProviderConfig config, DeltaHandler onDelta,
                                   RequestContext context) const;
    // Terms, meaning and advice for a sentence and its translation, in the interface language.
    QCoro::Task<QString> explain(QString source, QString translation, ProviderConfig config, DeltaHandler onDelta,
                                 RequestContext context) const;
    // An instruction carried out on a text, answered in the interface language.
    QCoro::Task<QString> aiAction(QString action, QString text, std::optional<QString> question, ProviderConfig config,
                                  DeltaHandler onDelta, RequestContext context) const;
    // The next answer of the conversation under a result; `history` excludes the new question.
    QCoro::Task<QString> continueExplanation(QString source, std::optional<QString> translation, QString initialAnswer,
                                             QList<ExplanationMessage> history, QString question,
                                             QList<ExplanationAttachment> attachments, ProviderConfig config,
                                             DeltaHandler onDelta, RequestContext context) const;
    // The next answer of the AI assistant pane, around an optional fixed context (`subject`).
    QCoro::Task<QString> continueAIAssistant(QString subject, QList<ExplanationMessage> history, QString prompt,
                                             QList<ExplanationAttachment> attachments, ProviderConfig config,
                                             DeltaHandler onDelta, RequestContext context) const;
    // A user turn as message content: the text alone, or a text part and its first images.
    static QJsonValue visionContent(const QString& text, const QList<ExplanationAttachment>& attachments);
    // Minutes in three sections; a long transcript is condensed block by block first.
    QCoro::Task<QString> meetingMinutes(QString text, TargetLanguage into, ProviderConfig config, DeltaHandler onDelta,
                                        RequestContext context) const;
    // A draft rewritten in `target` and `tone`, whole (no streaming); may be empty.
    QCoro::Task<QString> compose(QString draft, Tone tone, TargetLanguage target, ProviderConfig config,
                                 RequestContext context) const;

    // Tests what the model behind a base address can do (plain text, images, JSON output, turning
    // its thinking off) and reports it; stores nothing. Fails when even plain text does not work.
    static QCoro::Task<LLMCapabilityReport> probeCapabilities(QString baseURL, QString key, QString model,
                                                              QNetworkAccessManager* session, RequestContext context);

private:
    // A task of the engine may outlive it (a result card drops its engine when it closes): these
    // take the endpoint client by value, so nothing reaches back into the engine after a wait.
    static QCoro::Task<QStringList> translateChunkRecovering(ChatEndpointClient client, QStringList texts,
                                                             std::optional<TargetLanguage> source,
                                                             TargetLanguage target, ProviderConfig config, QUrl url,
                                                             RequestContext context);
    static QCoro::Task<QStringList> requestChunk(ChatEndpointClient client, QStringList texts,
                                                 std::optional<TargetLanguage> source, TargetLanguage target,
                                                 ProviderConfig config, QUrl url, RequestContext context);

    ChatEndpointClient m_client;
};
