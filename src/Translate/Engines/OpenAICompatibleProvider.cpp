#include "Translate/Engines/OpenAICompatibleProvider.h"

#include "Translate/BlockProgress.h"
#include "Translate/Chunker.h"
#include "Translate/Engines/NumberedLinePrompt.h"
#include "Util/Async/Async.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// The gateway refused the account (session expired, no quota, suspended). Asking again in
// halves would only repeat the refusal with the same token, so it travels past the recovery.
struct GatewayRefusal {
    TranslateError error;
};

} // namespace

OpenAICompatibleProvider::OpenAICompatibleProvider(QNetworkAccessManager* session,
                                                   ChatEndpointClient::GatewayStatusSink gatewayStatusSink)
    : m_client(session, std::move(gatewayStatusSink))
{
}

bool OpenAICompatibleProvider::isBlank(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

QString OpenAICompatibleProvider::displayName() const
{
    return L("LLM (OpenAI compatible)");
}

QCoro::Task<QString> OpenAICompatibleProvider::performChat(QUrl url, QJsonObject body, ProviderConfig config,
                                                           double timeout, bool hasAttachments, QString errorLabel,
                                                           ChatEndpointClient::DeltaHandler onDelta,
                                                           RequestContext context) const
{
    // The client's own task reads the client after every wait; this frame keeps it alive for as
    // long as that task runs, whether or not the engine is still there.
    const ChatEndpointClient client = m_client;
    co_return co_await client.performChat(std::move(url), std::move(body), std::move(config), timeout,
                                          hasAttachments, std::move(errorLabel), std::move(onDelta),
                                          std::move(context));
}

QString OpenAICompatibleProvider::systemPrompt(const std::optional<TargetLanguage>& source,
                                               const TargetLanguage& target, const ProviderConfig& config)
{
    return NumberedLinePrompt::systemPrompt(source, target, config.llmStyle, config.glossary);
}

QJsonObject OpenAICompatibleProvider::chunkRequestBody(const QStringList& texts,
                                                       const std::optional<TargetLanguage>& source,
                                                       const TargetLanguage& target, const ProviderConfig& config)
{
    QJsonObject body{
        {QStringLiteral("model"), config.openAIModel},
        {QStringLiteral("temperature"), temperature},
        {QStringLiteral("messages"),
         QJsonArray{
             QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                         {QStringLiteral("content"), systemPrompt(source, target, config)}},
             QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                         {QStringLiteral("content"), NumberedLinePrompt::userMessage(texts)}},
         }},
    };
    if (config.llmDisableThinking)
        body.insert(QStringLiteral("thinking"), QJsonObject{{QStringLiteral("type"), QStringLiteral("disabled")}});
    return body;
}

QCoro::Task<QStringList> OpenAICompatibleProvider::translate(QStringList texts, std::optional<TargetLanguage> source,
                                                             TargetLanguage target, ProviderConfig config,
                                                             RequestContext context) const
{
    if (config.localOnly) {
        throw TranslateError::notConfigured(
            L("Only local mode is turned on; AI enhancement needs to be turned off to use the configured model."));
    }
    const QUrl url = chatURL(config);
    if (config.openAIModel.isEmpty())
        throw TranslateError::notConfigured(L("LLM model name"));
    if (texts.isEmpty())
        co_return QStringList();

    // A blank text has nothing to translate, and the model answers it with an empty line that no
    // reply can be lined up with: it would fail its chunk after every retry and take the other
    // texts' translations with it. Blank texts keep their place and come back as they were.
    QList<qsizetype> asked;
    QStringList toTranslate;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!isBlank(texts.at(i))) {
            asked.append(i);
            toTranslate.append(texts.at(i));
        }
    }
    if (toTranslate.isEmpty())
        co_return texts;

    const Chunker::Limits limits{chunkItemLimit, chunkCharacterLimit, pieceCharacterLimit};
    const Chunker::Split split = Chunker::splitOversized(toTranslate, limits);
    const QList<Chunker::Chunk> chunks = Chunker::chunks(split.texts, limits);

    const int concurrency = config.isManagedCloud ? managedCloudConcurrency : customEndpointConcurrency;
    const ChunkDone onChunkDone = blockProgress(context.progress);
    const auto transform = [client = m_client, source, target, config, url](Chunker::Chunk chunk,
                                                                            RequestContext chunkContext) {
        return translateChunkRecovering(client, chunk.texts, source, target, config, url, std::move(chunkContext));
    };
    const QList<QStringList> perChunk = co_await mapWithConcurrency(chunks, concurrency, onChunkDone, transform, context);

    const QStringList translated = Chunker::rejoinChunks(perChunk, split.mapping, QString());
    QStringList results = texts;
    for (qsizetype k = 0; k < asked.size(); ++k)
        results[asked.at(k)] = translated.at(k);
    co_return results;
}

QCoro::Task<QStringList> OpenAICompatibleProvider::translateChunkRecovering(ChatEndpointClient client, QStringList texts,
                                                                            std::optional<TargetLanguage> source,
                                                                            TargetLanguage target, ProviderConfig config,
                                                                            QUrl url, RequestContext context)
{
    bool misaligned = false;
    try {
        co_return co_await requestChunk(client, texts, source, target, config, url, context);
    } catch (const GatewayRefusal& refusal) {
        throw refusal.error;
    } catch (const TranslateError& error) {
        // Only a reply that could not be lined up with its texts is worth asking again; a refusal
        // or an HTTP failure would fail the same way for every half.
        if (error.kind() != TranslateError::Kind::badResponse || texts.size() < 2)
            throw;
        misaligned = true;
    }
    Q_ASSERT(misaligned);
    context.throwIfCancelled();
    const qsizetype firstCount = texts.size() / 2;
    const qsizetype secondCount = texts.size() - firstCount;
    Log::warn(QStringLiteral("LLM translation batch alignment failed (%1 lines); retrying as %2+%3")
                  .arg(texts.size())
                  .arg(firstCount)
                  .arg(secondCount));
    // One half after the other: a misbehaving model should not see twice the load at once.
    QStringList first =
        co_await translateChunkRecovering(client, texts.first(firstCount), source, target, config, url, context);
    const QStringList second =
        co_await translateChunkRecovering(client, texts.last(secondCount), source, target, config, url, context);
    first += second;
    co_return first;
}

QCoro::Task<QStringList> OpenAICompatibleProvider::requestChunk(ChatEndpointClient client, QStringList texts,
                                                                std::optional<TargetLanguage> source,
                                                                TargetLanguage target, ProviderConfig config, QUrl url,
                                                                RequestContext context)
{
    QJsonObject body = chunkRequestBody(texts, source, target, config);
    bool resendAllowed = true;
    for (;;) {
        context.throwIfCancelled();
        const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
        const ChatEndpointClient::WholeReply reply = co_await client.post(url, bytes, config, chunkTimeout, context);
        if (!reply.isHTTP)
            throw TranslateError::badResponse(L("Non-HTTP response"));
        const QString errorText = ChatEndpointClient::strictUtf8(reply.body);

        // Some servers refuse the switch that turns thinking off; they get the request once more
        // without it.
        if (resendAllowed && reply.status == 400 && body.contains(QLatin1String("thinking"))
            && errorText.contains(QLatin1String("thinking"), Qt::CaseInsensitive)) {
            body.remove(QLatin1String("thinking"));
            resendAllowed = false;
            continue;
        }
        if (reply.status < 200 || reply.status > 299) {
            if (std::optional<TranslateError> gateway = client.gatewayErrorIfNeeded(reply.status, errorText, config))
                throw GatewayRefusal{*gateway};
            throw TranslateError::http(reply.status, errorText);
        }

        const QJsonDocument document = ChatEndpointClient::replyDocument(reply.body);
        const std::optional<QString> content = ChatEndpointClient::messageContent(document.object());
        if (!content)
            throw TranslateError::badResponse(ChatEndpointClient::strictUtf8(reply.body.left(200)));
        co_return NumberedLinePrompt::parseNumbered(*content, int(texts.size()));
    }
}
