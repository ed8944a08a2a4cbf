#pragma once

#include "Translate/Engines/ProviderConfig.h"
#include "Translate/TranslateError.h"
#include "Util/Async/RequestContext.h"

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// The transport of the chat engine: one OpenAI-compatible chat-completions endpoint, the managed
// cloud gateway or the user's own server. Forms the endpoint address, sends a chat request,
// reads a whole reply or a server-sent-event stream, and turns HTTP failures and the gateway's
// account replies into TranslateError. Requests go through the network access manager it was
// given and are awaited on that manager's thread (the main thread).
//
// A request that carries a key or token never follows a redirect to another origin: the
// credential would go along with it. A request ends within its time-out however slowly the
// server answers, and a reply may not grow without bound (see JSONPost::maxReplyBytes and
// maxEventLineBytes); both end with NetworkError.
class ChatEndpointClient {
public:
    // Receives each text delta of a streamed reply, in order, on the awaiting (main) thread; the
    // next line is read only after it returns.
    using DeltaHandler = std::function<void(const QString& delta)>;
    // Told of the gateway's 401, 402 and 403 with the token the request carried; called later,
    // from the main thread's event loop.
    using GatewayStatusSink = std::function<void(int status, const QString& token)>;

    // Without a sink, the gateway's replies go to the shared account store.
    explicit ChatEndpointClient(QNetworkAccessManager* session, GatewayStatusSink gatewayStatusSink = {});

    QNetworkAccessManager* session() const { return m_session; }

    // The longest line of a server-sent-event stream, in bytes; a longer one fails the request.
    static constexpr qsizetype maxEventLineBytes = 1024 * 1024;
    // How long a stream may go without a line once its head has come, in seconds (never longer
    // than the request's own time-out).
    static constexpr double defaultStreamSilenceLimit = 60;
    double streamSilenceLimit() const { return m_streamSilenceLimit; }
    void setStreamSilenceLimit(double seconds) { m_streamSilenceLimit = seconds; }

    // The base address is set and either a key is set or the address names this machine
    // ("localhost", "127.0.0.1", "::1" or "[::1]", exactly as typed).
    static bool isConfigured(const ProviderConfig& config);
    // Whether a key sent to `baseURL` travels in the clear: plain http:// to a host that is not
    // this machine. Allowed (a company gateway may be plain http), but the user is told.
    static bool sendsKeyInClear(const QString& baseURL);
    // The host of `url` exactly as written (brackets and case kept); empty when there is none.
    static QString rawHost(const QString& url);
    // The base address with one trailing "/" removed, then "/chat/completions". Throws
    // TranslateError::notConfigured when the engine is not configured or the result is no usable
    // URL.
    static QUrl chatURL(const ProviderConfig& config);

    // The gateway's own error for a managed-cloud 401, 402 or 403, after telling the account
    // store; nothing for any other status or endpoint.
    std::optional<TranslateError> gatewayErrorIfNeeded(int status, const QString& body,
                                                       const ProviderConfig& config) const;

    // Sends one chat request and returns the answer, trimmed. With `onDelta` the reply is asked
    // for and read as a stream, each delta handed over as it arrives. `hasAttachments` only
    // changes how a refusal is reported; `errorLabel` is the caller's text for a reply without
    // a usable answer. Throws TranslateError, NetworkError, JSONReadError or CancellationError.
    QCoro::Task<QString> performChat(QUrl url, QJsonObject body, ProviderConfig config, double timeout,
                                     bool hasAttachments, QString errorLabel, DeltaHandler onDelta,
                                     RequestContext context) const;

    // One POST whose whole reply the caller reads itself. Transport failures throw NetworkError.
    struct WholeReply {
        bool isHTTP = false;
        int status = -1;
        QByteArray body;
    };
    QCoro::Task<WholeReply> post(QUrl url, QByteArray body, ProviderConfig config, double timeout,
                                 RequestContext context) const;

    // The request every call sends: POST headers, credential, timeout and redirect policy. Throws
    // TranslateError::notConfigured("LLM API Key") for a key that cannot be sent as header text.
    static QNetworkRequest makeRequest(const QUrl& url, const ProviderConfig& config, double timeout);

    // The string at choices[0].message.content, when the reply has one.
    static std::optional<QString> messageContent(const QJsonObject& reply);

    // The JSON document of a successful reply's body. Throws TranslateError::notJSON for a body
    // that is not JSON, with the reader's message in the log.
    static QJsonDocument replyDocument(const QByteArray& body);

    // Body bytes as UTF-8; empty when they are not valid UTF-8.
    static QString strictUtf8(const QByteArray& bytes);

private:
    QNetworkAccessManager* requireSession() const;
    QCoro::Task<QString> readStream(QUrl url, QByteArray body, ProviderConfig config, double timeout,
                                    bool hasAttachments, QString errorLabel, DeltaHandler onDelta,
                                    RequestContext context) const;
    // Throws the error of a status outside 200 to 299.
    [[noreturn]] void throwStatusFailure(int status, const QString& errorText, const ProviderConfig& config,
                                         bool hasAttachments) const;

    QPointer<QNetworkAccessManager> m_session;
    GatewayStatusSink m_gatewayStatusSink;
    double m_streamSilenceLimit = defaultStreamSilenceLimit;
};
