/*
 * Turns a list of texts into translations through several DeepL requests running side by side.
 * translate cuts oversized texts into pieces and packs them into chunks, requestChunk posts one
 * chunk, parse checks its reply, and the mapping kept from the split puts the pieces back
 * together. Position alone ties a translation to its text, so a reply with a wrong count fails as
 * a whole.
 */
#include "Translate/Engines/DeepLProvider.h"

#include "Translate/BlockProgress.h"
#include "Translate/Engines/ChatEndpointClient.h"
#include "Translate/Engines/CredentialHeader.h"
#include "Translate/Engines/JSONPost.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/TranslateError.h"
#include "Util/Async/Async.h"
#include "Util/Json/JSONReadError.h"
#include "Util/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

namespace {

// What badResponse shows of a reply it could not read: its first 200 bytes, or nothing when the
// cut falls inside a character.
QString replyHead(const QByteArray& data)
{
    return ChatEndpointClient::strictUtf8(data.left(200));
}

} // namespace

DeepLProvider::BaseAddresses DeepLProvider::publicBaseAddresses()
{
    return {QUrl(QString::fromLatin1(freeBaseAddress)), QUrl(QString::fromLatin1(paidBaseAddress))};
}

DeepLProvider::DeepLProvider(QNetworkAccessManager* session)
    : DeepLProvider(session, publicBaseAddresses())
{
}

DeepLProvider::DeepLProvider(QNetworkAccessManager* session, BaseAddresses addresses)
    : m_session(session)
    , m_addresses(std::move(addresses))
{
}

bool DeepLProvider::isConfigured(const ProviderConfig& config) const
{
    return !config.deepLKey.isEmpty();
}

QUrl DeepLProvider::endpoint(bool usesFreeTier) const
{
    QUrl url = usesFreeTier ? m_addresses.free : m_addresses.paid;
    QString path = url.path();
    // The path constant starts with its own slash, so one at the end of the base path is dropped
    // first: "/proxy/" becomes "/proxy/v2/translate", not "/proxy//v2/translate".
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1String(translatePath));
    return url;
}

QString DeepLProvider::deepLTarget(const TargetLanguage& language)
{
    const QString& code = language.code;
    // As a target, plain "en" is sent with a region, while deepLSource sends the same language as
    // "EN". The two mappings therefore can't be swapped or merged.
    if (code == QLatin1String("en"))
        return QStringLiteral("EN-US");
    if (code == QLatin1String("en-GB"))
        return QStringLiteral("EN-GB");
    if (code == QLatin1String("pt-BR"))
        return QStringLiteral("PT-BR");
    if (code == QLatin1String("zh-Hans") || code == QLatin1String("zh-Hant"))
        return QStringLiteral("ZH");
    // Codes without a case of their own are only upper-cased, so "de" becomes "DE".
    return code.toUpper();
}

QString DeepLProvider::deepLSource(const TargetLanguage& language)
{
    const QString& code = language.code;
    if (code == QLatin1String("en"))
        return QStringLiteral("EN");
    if (code == QLatin1String("pt-BR"))
        return QStringLiteral("PT");
    if (code == QLatin1String("zh-Hans") || code == QLatin1String("zh-Hant"))
        return QStringLiteral("ZH");
    return code.toUpper();
}

QCoro::Task<QStringList> DeepLProvider::translate(QStringList texts, std::optional<TargetLanguage> source,
                                                  TargetLanguage target, ProviderConfig config,
                                                  RequestContext context) const
{
    // The key is checked before the list, so a missing key is reported even when there is nothing
    // to translate. An empty list with a key returns without any request.
    if (config.deepLKey.isEmpty())
        throw TranslateError::notConfigured(QStringLiteral("DeepL API Key"));
    if (texts.isEmpty())
        co_return QStringList();

    const QUrl url = endpoint(config.deepLUsesFreeTier);
    const QString targetCode = deepLTarget(target);
    const std::optional<QString> sourceCode = source ? std::optional<QString>(deepLSource(*source)) : std::nullopt;
    // The split has to come before the packing: it brings each text within the item limit, and its
    // mapping is needed again at the end to rejoin the pieces. With 60 texts to a request, 130
    // short texts need at least three requests.
    const Chunker::Split split = Chunker::splitOversized(texts, limits());
    const QList<Chunker::Chunk> chunks = Chunker::chunks(split.texts, limits());

    const ChunkDone onChunkDone = blockProgress(context.progress);
    const QPointer<QNetworkAccessManager> session = m_session;
    const QString key = config.deepLKey;
    // This lambda is not a coroutine itself. It hands copies to the by-value parameters of
    // requestChunk, so a suspended request depends neither on the captures nor on this object.
    auto transform = [session, url, key, targetCode, sourceCode](Chunker::Chunk chunk, RequestContext inner) {
        return requestChunk(session, url, key, chunk.texts, targetCode, sourceCode, std::move(inner));
    };
    const QList<QStringList> translated =
        co_await mapWithConcurrency(chunks, maxConcurrentRequests, onChunkDone, transform, context);
    co_return Chunker::rejoinChunks(translated, split.mapping, QString());
}

QCoro::Task<QStringList> DeepLProvider::requestChunk(QPointer<QNetworkAccessManager> session, QUrl url, QString key,
                                                     QStringList texts, QString targetCode,
                                                     std::optional<QString> sourceCode, RequestContext context)
{
    QJsonObject body;
    body.insert(QStringLiteral("text"), QJsonArray::fromStringList(texts));
    body.insert(QStringLiteral("target_lang"), targetCode);
    body.insert(QStringLiteral("preserve_formatting"), 1);
    // Without a known source the field is left out altogether, and DeepL detects the language
    // itself.
    if (sourceCode)
        body.insert(QStringLiteral("source_lang"), *sourceCode);

    QNetworkRequest request = JSONPost::makeRequest(url, requestTimeoutSeconds);
    // The scheme carries its own trailing space, because authorize joins it to the key unchanged.
    CredentialHeader::authorize(request, "DeepL-Auth-Key ", key, QStringLiteral("DeepL API Key"));
    // The pointer turns null once the manager is destroyed, which can happen while a chunk is
    // waiting its turn. That ends the call as a cancellation.
    if (!session)
        throw CancellationError();
    const JSONPost::Reply reply =
        co_await JSONPost::send(session, request, QJsonDocument(body).toJson(QJsonDocument::Compact), context);
    if (!reply.isHTTP)
        throw TranslateError::badResponse(L("Non-HTTP response"));
    // This comes before parsing, so an error page is reported with its status and not as
    // unreadable JSON.
    if (reply.status < 200 || reply.status > 299)
        throw TranslateError::http(reply.status, ChatEndpointClient::strictUtf8(reply.body));
    // The expected count is that of this chunk, with split pieces counted singly, not that of the
    // caller's whole list.
    co_return parse(reply.body, int(texts.size()));
}

QStringList DeepLProvider::parse(const QByteArray& data, int expected)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw JSONReadError(parseError);
    const QJsonValue list = document.object().value(QLatin1String("translations"));
    // object() on a document of another kind gives an empty object, so the lookup above is
    // harmless and the shape can be judged here.
    if (!document.isObject() || !list.isArray())
        throw TranslateError::badResponse(replyHead(data));
    const QJsonArray entries = list.toArray();
    QStringList translations;
    translations.reserve(entries.size());
    for (const QJsonValue& entry : entries) {
        // Every translation has to stay beside its own text: an entry without one cannot be
        // skipped or filled in without putting a translation next to the wrong source.
        const QJsonValue text = entry.toObject().value(QLatin1String("text"));
        if (!entry.isObject() || !text.isString())
            throw TranslateError::badResponse(replyHead(data));
        translations.append(text.toString());
    }
    // With 60 texts sent and 59 translations back, nothing shows which one is missing, so the
    // whole reply is refused and the message names both numbers. An empty reply gets a message of
    // its own.
    if (translations.size() == expected)
        return translations;
    if (translations.isEmpty())
        throw TranslateError::badResponse(L("DeepL returned 0 results"));
    throw TranslateError::badResponse(
        Lf("DeepL returned %1$@ translations for %2$@ texts", QString::number(translations.size()),
           QString::number(expected)));
}
