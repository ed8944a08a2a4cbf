/*
 * Sends chat completion requests to a configured endpoint and turns the replies into plain answer
 * text or typed errors. chatURL() checks the configuration and builds the address; performChat()
 * posts a body to a given address. Without a delta handler it goes through post() and decodes one
 * JSON body; with one it hands over to readStream(), which feeds the arriving lines to
 * readStreamLine() and gathers the answer in a StreamState. Both paths build the request with
 * makeRequest() and pass failed statuses to throwStatusFailure(), which also has managed-cloud
 * account statuses reported to the gateway sink.
 */
#include "Translate/Engines/ChatEndpointClient.h"

#include "Translate/Engines/CredentialHeader.h"
#include "Translate/Engines/JSONPost.h"
#include "Translate/TranslateEvents.h"
#include "Util/Async/Async.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Network/NetworkError.h"
#include "Util/Text/Graphemes.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>

namespace {

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

std::optional<int> httpStatus(const QNetworkReply& reply)
{
    // The attribute is invalid until a response head has arrived, and stays so for a reply that is
    // not HTTP.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

void reportToAccountStore(int status, const QString& token)
{
    TranslateEvents::gatewayStatus(status, token);
}

// An empty object stands for a missing, empty or malformed "choices", so callers need no separate
// error path.
QJsonObject firstChoice(const QJsonObject& reply)
{
    const QJsonValue choices = reply.value(QLatin1String("choices"));
    if (!choices.isArray())
        return {};
    const QJsonArray array = choices.toArray();
    if (array.isEmpty() || !array.first().isObject())
        return {};
    return array.first().toObject();
}

// Nothing means the field is missing or not a string; an empty string in the reply is returned as
// such.
std::optional<QString> stringAt(const QJsonObject& object, QLatin1String member, QLatin1String field)
{
    const QJsonValue inner = object.value(member);
    if (!inner.isObject())
        return std::nullopt;
    const QJsonValue value = inner.toObject().value(field);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Whether a managed-cloud body carries an image, which only the full model can read.
bool carriesImage(const QJsonObject& body)
{
    // Qt's conversions yield empty values for a wrong type, so a malformed body simply counts as
    // having no image.
    const QJsonArray messages = body.value(QLatin1String("messages")).toArray();
    for (const QJsonValue& message : messages) {
        const QJsonValue content = message.toObject().value(QLatin1String("content"));
        if (!content.isArray())
            continue;
        for (const QJsonValue& part : content.toArray()) {
            if (part.toObject().value(QLatin1String("type")).toString() == QLatin1String("image_url"))
                return true;
        }
    }
    return false;
}

// What the reading loop makes of one line of a stream.
struct StreamState {
    // The deltas joined as they came; trimming waits until the stream has ended.
    QString answer;
    // Non-blank lines without a "data:" prefix, kept only until the first event.
    QStringList rawLines;
    qsizetype rawSize = 0; // UTF-16 units held in rawLines
    bool sawEvent = false;
};

// Returns true at the end marker. Throws the stream's own error event.
bool readStreamLine(const QString& line, StreamState& state, const QString& errorLabel,
                    const ChatEndpointClient::DeltaHandler& onDelta)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (!trimmed.startsWith(QLatin1String("data:"))) {
        // Before any event, such lines may be a whole reply from a server that ignored "stream".
        if (!state.sawEvent) {
            state.rawLines.append(line);
            state.rawSize += line.size();
        }
        return false;
    }
    // 5 is the length of "data:". The blanks after it are optional, so "data:{}" and "data: {}"
    // give the same payload.
    qsizetype start = 5;
    while (start < trimmed.size() && (trimmed.at(start) == QLatin1Char(' ') || trimmed.at(start) == QLatin1Char('\t')))
        ++start;
    const QString payload = trimmed.mid(start);
    if (payload == QLatin1String("[DONE]"))
        return true;
    // Set before the payload is parsed, so even an unreadable event rules out the whole-reply
    // reading. The end marker returns earlier and does not count as an event.
    state.sawEvent = true;
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8());
    if (!document.isObject())
        return false;
    const QJsonObject event = document.object();
    const QJsonValue error = event.value(QLatin1String("error"));
    if (error.isObject()) {
        const QJsonValue message = error.toObject().value(QLatin1String("message"));
        throw TranslateError::badResponse(message.isString() ? message.toString() : errorLabel);
    }
    const QJsonObject choice = firstChoice(event);
    if (choice.isEmpty())
        return false;
    // Streams normally carry increments in "delta"; a choice that holds a complete "message"
    // instead is taken as an increment too.
    std::optional<QString> delta = stringAt(choice, QLatin1String("delta"), QLatin1String("content"));
    if (!delta)
        delta = stringAt(choice, QLatin1String("message"), QLatin1String("content"));
    if (delta && !delta->isEmpty()) {
        state.answer += *delta;
        if (onDelta)
            onDelta(*delta);
    }
    return false;
}

} // namespace

ChatEndpointClient::ChatEndpointClient(QNetworkAccessManager* session, GatewayStatusSink gatewayStatusSink)
    : m_session(session)
    , m_gatewayStatusSink(gatewayStatusSink ? std::move(gatewayStatusSink) : GatewayStatusSink(reportToAccountStore))
{
}

QString ChatEndpointClient::rawHost(const QString& url)
{
    // QUrl lower-cases hosts and drops the brackets of IPv6 literals; the local-host test compares
    // the host as the user typed it.
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    if (schemeEnd <= 0)
        return {};
    for (qsizetype i = 0; i < schemeEnd; ++i) {
        const QChar c = url.at(i);
        // A scheme starts with a letter and goes on with letters, digits, "+", "-" or "."; the
        // test below limits all of them to ASCII.
        const bool allowed = c.isLetter() || (i > 0 && (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-')
                                                        || c == QLatin1Char('.')));
        if (!allowed || c.unicode() > 0x7f)
            return {};
    }
    const qsizetype authorityStart = schemeEnd + 3;
    qsizetype authorityEnd = url.size();
    // The authority ends at whichever of the three comes first, or at the end of the text.
    for (const QChar end : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = url.indexOf(end, authorityStart);
        if (at >= 0)
            authorityEnd = qMin(authorityEnd, at);
    }
    QString authority = url.mid(authorityStart, authorityEnd - authorityStart);
    const qsizetype userInfoEnd = authority.lastIndexOf(QLatin1Char('@'));
    if (userInfoEnd >= 0)
        authority = authority.mid(userInfoEnd + 1);
    // The brackets stay: "[::1]:8080" gives "[::1]". Looking for a colon first would cut inside
    // the address.
    if (authority.startsWith(QLatin1Char('['))) {
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
        return close < 0 ? QString() : authority.left(close + 1);
    }
    const qsizetype colon = authority.indexOf(QLatin1Char(':'));
    return colon < 0 ? authority : authority.left(colon);
}

// A key together with a non-blank address is enough here; without a key the address must be valid
// and its host one of the local ones. Whether a request can be sent to the address is tested in
// chatURL().
bool ChatEndpointClient::isConfigured(const ProviderConfig& config)
{
    const QString base = config.openAIBaseURL.trimmed();
    if (base.isEmpty())
        return false;
    if (!config.openAIKey.isEmpty())
        return true;
    if (!QUrl(base, QUrl::StrictMode).isValid())
        return false;
    static const QStringList localHosts{QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                        QStringLiteral("::1"), QStringLiteral("[::1]")};
    return localHosts.contains(rawHost(base));
}

bool ChatEndpointClient::sendsKeyInClear(const QString& baseURL)
{
    const QUrl url(baseURL.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("http") || url.host().isEmpty())
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost")))
        return false;
    // A host name does not parse as an address and gives a null one, which counts as remote
    // because names are not resolved here.
    const QHostAddress address(host);
    return address.isNull() || !address.isLoopback();
}

QUrl ChatEndpointClient::chatURL(const ProviderConfig& config)
{
    if (!isConfigured(config))
        throw TranslateError::notConfigured(QStringLiteral("LLM API Key"));
    QString address = config.openAIBaseURL;
    if (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    address += QStringLiteral("/chat/completions");
    const QUrl url(address, QUrl::StrictMode);
    // An address without a scheme or host ("localhost:11434/v1") parses, but cannot be sent.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw TranslateError::notConfigured(L("LLM Base URL is illegal"));
    return url;
}

std::optional<TranslateError> ChatEndpointClient::gatewayErrorIfNeeded(int status, const QString& body,
                                                                     const ProviderConfig& config) const
{
    Q_UNUSED(body);
    // The same statuses from a user's own endpoint say nothing about the cloud account and are
    // left to the generic handling.
    if ((status != 401 && status != 402 && status != 403) || !config.isManagedCloud)
        return std::nullopt;
    // Queued to the application's thread, so the sink runs later from its event loop, not inside
    // this call. Sink and token are captured by value because the client may be gone by then.
    // Without an application object nothing is reported.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [sink = m_gatewayStatusSink, status, token = config.openAIKey] { sink(status, token); },
            Qt::QueuedConnection);
    }
    switch (status) {
    case 401:
        return TranslateError::badResponse(L("Veltora Cloud session expired or this Mac was removed. Open Settings → "
                                             "Account to sign in again."));
    case 402:
        return TranslateError::badResponse(L("Veltora Cloud quota exhausted or current plan has no cloud quota. "
                                             "Upgrade, redeem a code in Account, or switch to Custom Model (BYOK)."));
    // Only 403 gets here, since the test at the top lets no other status through.
    default:
        return TranslateError::badResponse(L("Veltora Cloud access is suspended for this account. Open Settings → "
                                             "Account or switch to Custom Model (BYOK)."));
    }
}

QNetworkAccessManager* ChatEndpointClient::requireSession() const
{
    // The owner of the engine keeps its session alive; losing it is a fault of the caller.
    if (!m_session)
        throw NetworkError(QNetworkReply::UnknownNetworkError, QStringLiteral("The network session is gone."));
    return m_session;
}

QNetworkRequest ChatEndpointClient::makeRequest(const QUrl& url, const ProviderConfig& config, double timeout)
{
    QNetworkRequest request(url);
    CredentialHeader::authorize(request, "Bearer ", config.openAIKey, QStringLiteral("LLM API Key"));
    request.setRawHeader("Content-Type", "application/json");
    // Seconds to milliseconds: 30 becomes 30000. Values below one millisecond or beyond the range
    // of int become 0, which turns Qt's transfer time-out off.
    const double milliseconds = timeout * 1000.0;
    request.setTransferTimeout(milliseconds >= 1 && milliseconds < double(std::numeric_limits<int>::max())
                                   ? int(milliseconds)
                                   : 0);
    // A request that carries a key follows redirects only within the same scheme, host and port,
    // so the key does not travel to another server.
    if (!config.openAIKey.isEmpty())
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

std::optional<QString> ChatEndpointClient::messageContent(const QJsonObject& reply)
{
    return stringAt(firstChoice(reply), QLatin1String("message"), QLatin1String("content"));
}

QJsonDocument ChatEndpointClient::replyDocument(const QByteArray& body)
{
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::NoError)
        return document;
    // The log gets the size and the parser's position, not the body itself.
    const QString detail = QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
    Log::warn(QStringLiteral("The chat endpoint answered with a body that is not JSON (") + QString::number(body.size())
              + QStringLiteral(" bytes): ") + detail);
    throw TranslateError::notJSON(detail);
}

// All or nothing: one invalid byte makes the result empty. The stateless flag makes an incomplete
// sequence at the end count as an error as well.
QString ChatEndpointClient::strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

// Never returns normally. The account statuses are tested first, then the ones that a request with
// attachments may get from a model without vision; the rest become a plain HTTP error.
void ChatEndpointClient::throwStatusFailure(int status, const QString& errorText, const ProviderConfig& config,
                                            bool hasAttachments) const
{
    if (std::optional<TranslateError> gateway = gatewayErrorIfNeeded(status, errorText, config))
        throw *gateway;
    if (hasAttachments && (status == 400 || status == 404 || status == 415 || status == 422)) {
        throw TranslateError::badResponse(Lf("The current model or interface does not support image understanding. "
                                             "You can change the model that supports vision and try again.\n%1$@",
                                             Graphemes::prefix(errorText, 240)));
    }
    throw TranslateError::http(status, errorText);
}

// Returns the reply whatever its status; judging it is left to the caller.
QCoro::Task<ChatEndpointClient::WholeReply> ChatEndpointClient::post(QUrl url, QByteArray body, ProviderConfig config,
                                                                     double timeout, RequestContext context) const
{
    context.throwIfCancelled();
    QNetworkAccessManager* const session = requireSession();
    const JSONPost::Reply reply = co_await JSONPost::send(session, makeRequest(url, config, timeout), body, context);
    co_return WholeReply{reply.isHTTP, reply.status, reply.body};
}

QCoro::Task<QString> ChatEndpointClient::performChat(QUrl url, QJsonObject body, ProviderConfig config, double timeout,
                                                     bool hasAttachments, QString errorLabel, DeltaHandler onDelta,
                                                     RequestContext context) const
{
    // The presence of a handler alone selects streaming. This and the model change below must come
    // before the body is serialised.
    if (onDelta)
        body.insert(QStringLiteral("stream"), true);
    if (config.isManagedCloud && !body.isEmpty() && carriesImage(body))
        body.insert(QStringLiteral("model"), QStringLiteral("veltora-pro"));
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);

    if (onDelta) {
        co_return co_await readStream(std::move(url), bytes, std::move(config), timeout, hasAttachments,
                                      std::move(errorLabel), std::move(onDelta), std::move(context));
    }

    const WholeReply reply = co_await post(std::move(url), bytes, config, timeout, context);
    // A reply that is not HTTP passes -1, which matches none of the special statuses and so ends
    // as the generic HTTP error.
    if (!reply.isHTTP || !isSuccess(reply.status))
        throwStatusFailure(reply.isHTTP ? reply.status : -1, strictUtf8(reply.body), config, hasAttachments);

    const QJsonDocument document = replyDocument(reply.body);
    // An answer of nothing but white space is treated like a missing one.
    const QString answer = messageContent(document.object()).value_or(QString()).trimmed();
    if (answer.isEmpty())
        throw TranslateError::badResponse(errorLabel);
    co_return answer;
}

QCoro::Task<QString> ChatEndpointClient::readStream(QUrl url, QByteArray body, ProviderConfig config, double timeout,
                                                    bool hasAttachments, QString errorLabel, DeltaHandler onDelta,
                                                    RequestContext context) const
{
    context.throwIfCancelled();
    // The owning pointer lives in the coroutine frame, so the reply is released on every exit,
    // exceptions included; the raw pointer below only borrows it.
    ReplyPtr reply(requireSession()->post(makeRequest(url, config, timeout), body));
    QNetworkReply* const stream = reply.get();
    // The time-out bounds the whole stream; once the head is in, a server must also keep sending
    // lines (events or keep-alive comments): a byte now and then is no sign of an answer coming.
    const ReplyTimer deadline(stream, timeout);
    // Empty until the head is in, so waiting for the head is bounded by the deadline alone.
    std::optional<ReplyTimer> silence;
    CancelRegistration abortOnCancel = context.token.onCancel(stream, [stream] {
        if (!stream->isFinished())
            stream->abort();
    });
    // Called after each wait. Cancellation is asked about first, so a request that was both
    // cancelled and timed out is reported as cancelled.
    const auto throwIfStopped = [&] {
        context.throwIfCancelled();
        if (deadline.expired() || (silence && silence->expired()))
            throw NetworkError::timedOut();
    };

    // Until the head of the final answer is in: a redirect that is followed shows its own head
    // first.
    const auto headIsIn = [stream] {
        const std::optional<int> status = httpStatus(*stream);
        return status && (*status < 300 || *status > 399);
    };
    // Also ends when the reply finishes or body bytes arrive, so a failure without a head cannot
    // keep it waiting.
    while (!stream->isFinished() && stream->bytesAvailable() == 0 && !headIsIn()) {
        co_await ReplyActivity(stream);
        throwIfStopped();
    }
    context.throwIfCancelled();
    // Checked before the status, so a connection that failed is reported as such and not as a bad
    // response.
    if (stream->isFinished() && NetworkError::isTransportFailure(*stream))
        throw NetworkError::fromReply(*stream);
    const std::optional<int> status = httpStatus(*stream);
    if (!status)
        throw TranslateError::badResponse(errorLabel);
    // The smaller value wins: the silence limit never exceeds the time-out of the whole request.
    silence.emplace(stream, std::min(timeout, m_streamSilenceLimit));

    if (!isSuccess(*status)) {
        constexpr qsizetype errorBodyLimit = 4096;
        QByteArray errorBody;
        for (;;) {
            // The piece shrinks with what is already held: after 4000 bytes at most 96 more are
            // read, so the limit is never passed.
            if (stream->bytesAvailable() > 0)
                errorBody += stream->read(errorBodyLimit - errorBody.size());
            if (errorBody.size() >= errorBodyLimit || (stream->isFinished() && stream->bytesAvailable() == 0))
                break;
            co_await ReplyActivity(stream);
            throwIfStopped();
        }
        if (!stream->isFinished())
            stream->abort();
        throwStatusFailure(*status, strictUtf8(errorBody), config, hasAttachments);
    }

    StreamState state;
    QByteArray pending;
    bool sawEnd = false;
    while (!sawEnd) {
        // Read in bounded pieces, so a flood is looked at before the next piece is taken.
        if (stream->bytesAvailable() > 0)
            pending += stream->read(maxEventLineBytes + 1);
        qsizetype lineStart = 0;
        qsizetype lineEnd;
        // Handles the complete lines and leaves the rest: "data: a\ndata: b\nda" gives two lines
        // and keeps "da" for the next piece.
        while (!sawEnd && (lineEnd = pending.indexOf('\n', lineStart)) >= 0) {
            QByteArray line = pending.mid(lineStart, lineEnd - lineStart);
            lineStart = lineEnd + 1;
            if (line.endsWith('\r'))
                line.chop(1);
            // Measured without the line ending, so CRLF and LF streams have the same limit.
            if (line.size() > maxEventLineBytes)
                throw NetworkError::replyTooLarge();
            // Checked for each line, because one piece can hold many and the handler should hear
            // nothing more after a cancel.
            context.throwIfCancelled();
            // Any complete line counts as a sign of life, blank lines and comments included.
            silence->restart();
            // Decoding whole lines keeps characters intact that were split between two network
            // pieces.
            sawEnd = readStreamLine(QString::fromUtf8(line), state, errorLabel, onDelta);
            // An answer or a whole reply longer than any real one is a server gone wrong.
            if (state.answer.size() + state.rawSize > JSONPost::maxReplyBytes)
                throw NetworkError::replyTooLarge();
        }
        // The consumed lines are removed once per piece; what remains is one unfinished line, held
        // to the same limit.
        pending.remove(0, lineStart);
        if (pending.size() > maxEventLineBytes)
            throw NetworkError::replyTooLarge();
        // A finished reply can still hold unread bytes, so both conditions are needed before the
        // loop may end.
        if (sawEnd || (stream->isFinished() && stream->bytesAvailable() == 0))
            break;
        co_await ReplyActivity(stream);
        throwIfStopped();
    }
    context.throwIfCancelled();
    if (!sawEnd) {
        // A connection that broke off is a transport failure, not the end of the stream.
        if (NetworkError::isTransportFailure(*stream))
            throw NetworkError::fromReply(*stream);
        // The last line may come without a line break; it can still hold an event or the end
        // marker.
        if (!pending.isEmpty())
            sawEnd = readStreamLine(QString::fromUtf8(pending), state, errorLabel, onDelta);
    }
    // After the end marker the server may keep the connection open; nothing more is wanted from
    // it.
    if (!stream->isFinished())
        stream->abort();

    if (!sawEnd) {
        // Events without the marker are accepted from other endpoints, whose answer is then
        // whatever has been gathered.
        if (state.sawEvent) {
            // The gateway always closes its streams with the marker: without it the answer is cut.
            if (config.isManagedCloud)
                throw TranslateError::badResponse(errorLabel);
        } else {
            // No event came at all: the kept lines are joined again and read as one ordinary
            // reply.
            const QJsonDocument document = QJsonDocument::fromJson(state.rawLines.join(QLatin1Char('\n')).toUtf8());
            const QString whole = messageContent(document.object()).value_or(QString()).trimmed();
            if (whole.isEmpty())
                throw TranslateError::badResponse(errorLabel);
            // The handler gets the text in one call, so a caller that only listens to deltas still
            // sees the answer.
            onDelta(whole);
            co_return whole;
        }
    }
    // The handler has received the deltas untrimmed, so the returned text can differ from their
    // sum in leading and trailing white space.
    const QString answer = state.answer.trimmed();
    if (answer.isEmpty())
        throw TranslateError::badResponse(errorLabel);
    co_return answer;
}
