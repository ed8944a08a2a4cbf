/*
 * Answers network requests in-process by playing scripted responses through timers. The manager
 * records a request, picks its response from the handler or else the queue, and hands it to a new
 * reply. The reply then delivers the head and the body pieces from the event loop, and ends
 * through one shared completion step that also lowers the manager's in-flight count. Each step
 * first checks whether the reply has finished, because a slot, an abort or the timeout can end it
 * in between. Held replies stay open after their body until the manager releases them.
 */
#include "FakeNetworkAccessManager.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

// ---- Reply --------------------------------------------------------------------------------------

class FakeNetworkReply : public QNetworkReply {
public:
    // The reply is a child of the manager and starts its own playback. Everything is scheduled
    // through timers, even with a zero delay, so the caller gets the pointer and can connect its
    // signals before anything is emitted.
    FakeNetworkReply(FakeNetworkAccessManager* manager, QNetworkAccessManager::Operation operation,
                     const QNetworkRequest& request, FakeNetworkAccessManager::Response response, bool unclaimed,
                     const QString& unclaimedMessage)
        : QNetworkReply(manager)
        , m_manager(manager)
        , m_response(std::move(response))
    {
        setOperation(operation);
        setRequest(request);
        setUrl(request.url());
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);

        m_timeout.setSingleShot(true);
        // Zero or less means no timeout; the timer's interval then stays 0, which restartTimeout()
        // reads as disabled.
        const int transferTimeout = request.transferTimeout();
        if (transferTimeout > 0) {
            m_timeout.setInterval(transferTimeout);
            connect(&m_timeout, &QTimer::timeout, this, [this] { fail(OperationCanceledError, QStringLiteral("Operation canceled")); });
            m_timeout.start();
        }

        if (unclaimed) {
            QTimer::singleShot(0, this, [this, unclaimedMessage] { fail(ProtocolUnknownError, unclaimedMessage); });
            return;
        }
        QTimer::singleShot(m_response.delayMs, this, [this] { deliverHead(); });
    }

    // The finished check keeps the count right: a completed reply was already subtracted in
    // complete() and must not be subtracted twice.
    ~FakeNetworkReply() override
    {
        // A reply deleted while still running no longer counts as in flight.
        if (!isFinished() && m_manager)
            m_manager->replyFinished();
    }

    void abort() override
    {
        if (isFinished())
            return;
        fail(OperationCanceledError, QStringLiteral("Operation canceled"));
    }

    // Unread bytes are the body received so far minus the read position: with 10 received and 4
    // read, 6 remain, plus whatever the base class holds.
    qint64 bytesAvailable() const override { return m_body.size() - m_readPosition + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

    // The manager is going away: this reply no longer reports to it.
    void detach() { m_manager = nullptr; }

    void release()
    {
        m_held = false;
        if (m_bodyDone && !isFinished())
            finish();
    }

protected:
    // Returns 0 while more data may still come and -1 only once the reply has finished, so a
    // reader that catches up between pieces does not take it for the end.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 available = m_body.size() - m_readPosition;
        if (available <= 0)
            return isFinished() ? -1 : 0;
        const qint64 count = qMin(maxSize, available);
        memcpy(data, m_body.constData() + m_readPosition, size_t(count));
        m_readPosition += count;
        return count;
    }

private:
    // The timeout measures silence, not total time: with a 100 ms limit, pieces arriving every 80
    // ms keep the reply alive. A held reply gets no further restarts, so its timeout can still end
    // it.
    void restartTimeout()
    {
        if (m_timeout.interval() > 0 && !isFinished())
            m_timeout.start();
    }

    void deliverHead()
    {
        if (isFinished())
            return;
        // A transport failure ends the reply before any status, header or body is set, as when no
        // server answered.
        if (m_response.transportError != NoError) {
            fail(m_response.transportError, m_response.transportErrorString);
            return;
        }
        restartTimeout();
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_response.status);
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QByteArray("Status"));
        for (const auto& [name, value] : m_response.headers)
            setRawHeader(name, value);
        Q_EMIT metaDataChanged();

        // A response without pieces is played as one piece holding the whole body, so both kinds
        // share one path. When pieces are given, the body field is ignored.
        m_pieces = m_response.pieces.isEmpty() ? QList<QByteArray>{m_response.body} : m_response.pieces;
        deliverPiece(0);
    }

    void deliverPiece(int index)
    {
        if (isFinished())
            return;
        // One step past the last piece marks the end of the body. For two pieces, indexes 0 and 1
        // deliver data and index 2 lands here, to finish or wait for release().
        if (index >= m_pieces.size()) {
            m_bodyDone = true;
            m_held = m_response.hold;
            if (!m_held)
                finish();
            return;
        }
        restartTimeout();
        const QByteArray piece = m_pieces.at(index);
        // An empty piece emits nothing but still restarts the timeout and takes its turn in the
        // delays.
        if (!piece.isEmpty()) {
            m_body += piece;
            Q_EMIT downloadProgress(m_body.size(), -1);
            Q_EMIT readyRead();
        }
        // The last piece moves on to the end at once; only gaps between pieces wait. If a
        // readyRead slot aborted the reply, the next step returns at its finished check.
        if (index + 1 >= m_pieces.size())
            deliverPiece(index + 1);
        else
            QTimer::singleShot(m_response.pieceDelayMs, this, [this, index] { deliverPiece(index + 1); });
    }

    // The error Qt's HTTP backend gives a reply with this status.
    static NetworkError errorForStatus(int status)
    {
        switch (status) {
        case 400: return ProtocolInvalidOperationError;
        case 401: return AuthenticationRequiredError;
        case 403: return ContentAccessDenied;
        case 404: return ContentNotFoundError;
        case 405: return ContentOperationNotPermittedError;
        case 407: return ProxyAuthenticationRequiredError;
        case 409: return ContentConflictError;
        case 410: return ContentGoneError;
        case 418: return ProtocolInvalidOperationError;
        case 500: return InternalServerError;
        case 501: return OperationNotImplementedError;
        case 503: return ServiceUnavailableError;
        default: break;
        }
        // Codes without their own case fall back by range: 422 gives UnknownContentError and 502
        // gives UnknownServerError, while 200 or 302 gives no error.
        if (status >= 400 && status < 500)
            return UnknownContentError;
        if (status >= 500 && status < 600)
            return UnknownServerError;
        return NoError;
    }

    // The status error is raised only now, after the whole body has been delivered, so a caller
    // can still read the body of a 404. The error signal comes before finished().
    void finish()
    {
        m_timeout.stop();
        const NetworkError error = errorForStatus(m_response.status);
        if (error != NoError) {
            setError(error, QStringLiteral("Error transferring %1 - server replied: Status").arg(url().toString()));
            Q_EMIT errorOccurred(error);
        }
        complete();
    }

    // Shared by aborts, timeouts, transport failures and unanswered requests. The first ending
    // wins; later calls do nothing.
    void fail(NetworkError error, const QString& message)
    {
        if (isFinished())
            return;
        m_timeout.stop();
        setError(error, message);
        Q_EMIT errorOccurred(error);
        complete();
    }

    // The order matters: the reply is marked finished and taken off the in-flight count before any
    // signal goes out, so a slot on finished() sees the lowered count. The manager's own finished
    // signal follows the reply's, and a detached reply skips both manager steps.
    void complete()
    {
        setFinished(true);
        if (m_manager)
            m_manager->replyFinished();
        Q_EMIT finished();
        if (m_manager)
            Q_EMIT m_manager->finished(this);
    }

    // Becomes null when detached.
    QPointer<FakeNetworkAccessManager> m_manager;
    FakeNetworkAccessManager::Response m_response;
    QList<QByteArray> m_pieces;
    QByteArray m_body;
    qint64 m_readPosition = 0;
    QTimer m_timeout;
    bool m_bodyDone = false;
    bool m_held = false;
};

// ---- Request and Response -----------------------------------------------------------------------

QJsonObject FakeNetworkAccessManager::Request::json() const
{
    // Text that does not parse, or whose top level is an array, gives an empty object.
    return QJsonDocument::fromJson(body).object();
}

FakeNetworkAccessManager::Response FakeNetworkAccessManager::Response::json(const QJsonObject& object, int status)
{
    Response response;
    response.status = status;
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return response;
}

FakeNetworkAccessManager::Response FakeNetworkAccessManager::Response::text(int status, const QByteArray& body)
{
    Response response;
    response.status = status;
    response.body = body;
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain")));
    return response;
}

FakeNetworkAccessManager::Response FakeNetworkAccessManager::Response::failure(QNetworkReply::NetworkError error,
                                                                               const QString& message)
{
    Response response;
    response.transportError = error;
    response.transportErrorString = message;
    return response;
}

FakeNetworkAccessManager::Response& FakeNetworkAccessManager::Response::withHeader(const QByteArray& name,
                                                                                    const QByteArray& value)
{
    headers.append({name, value});
    return *this;
}

FakeNetworkAccessManager::Response& FakeNetworkAccessManager::Response::held()
{
    hold = true;
    return *this;
}

// ---- Manager ------------------------------------------------------------------------------------

FakeNetworkAccessManager::FakeNetworkAccessManager(QObject* parent)
    : QNetworkAccessManager(parent)
{
}

FakeNetworkAccessManager::~FakeNetworkAccessManager()
{
    // The replies are children, which ~QObject would delete after this class is gone, while
    // they (running, or queued for deletion by their callers) still point at it. They go first.
    const auto replies = m_replies;
    for (const QPointer<FakeNetworkReply>& reply : replies) {
        if (reply) {
            // Detaching first stops the reply's destructor from calling back into the manager
            // being destroyed.
            reply->detach();
            delete reply.data();
        }
    }
}

void FakeNetworkAccessManager::enqueue(Response response)
{
    m_queue.append(std::move(response));
}

void FakeNetworkAccessManager::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void FakeNetworkAccessManager::release()
{
    // Works on a copy, because finishing a reply can make a slot send a new request, which appends
    // to m_replies during the loop. Replies created that way are not released by this call.
    const auto replies = m_replies;
    for (const QPointer<FakeNetworkReply>& reply : replies) {
        if (reply)
            reply->release();
    }
}

void FakeNetworkAccessManager::replyFinished()
{
    --m_inFlight;
}

QNetworkReply* FakeNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                       QIODevice* outgoingData)
{
    Request recorded;
    recorded.operation = operation;
    recorded.request = request;
    // A custom verb wins over the operation's name; other operations without one keep an empty
    // verb.
    recorded.verb = request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    if (recorded.verb.isEmpty()) {
        switch (operation) {
        case HeadOperation: recorded.verb = "HEAD"; break;
        case GetOperation: recorded.verb = "GET"; break;
        case PutOperation: recorded.verb = "PUT"; break;
        case PostOperation: recorded.verb = "POST"; break;
        case DeleteOperation: recorded.verb = "DELETE"; break;
        default: break;
        }
    }
    if (outgoingData)
        recorded.body = outgoingData->readAll();
    m_requests.append(recorded);

    // The handler sees every request first, and the queue gives up an entry only when it declines.
    // With one queued response and a handler that takes only the first of two requests, the second
    // gets the queued one.
    std::optional<Response> response;
    if (m_handler)
        response = m_handler(recorded);
    if (!response && !m_queue.isEmpty())
        response = m_queue.takeFirst();

    QString unclaimedMessage;
    if (!response) {
        const QString what = QString::fromLatin1(recorded.verb) + QLatin1Char(' ') + request.url().toString();
        m_unclaimed.append(what);
        unclaimedMessage = QStringLiteral("FakeNetworkAccessManager: no scripted answer for ") + what;
        // Failing needs a running test function; outside one, or with failing switched off, a
        // warning is logged instead.
        if (m_failOnUnclaimed && QTest::currentTestFunction())
            QTest::qFail(unclaimedMessage.toUtf8().constData(), __FILE__, __LINE__);
        else
            qWarning("%s", qPrintable(unclaimedMessage));
    }

    // An unanswered request still gets a reply, with a default response that is never played
    // because the unclaimed flag makes it fail.
    auto* reply = new FakeNetworkReply(this, operation, request, response.value_or(Response{}), !response,
                                       unclaimedMessage);
    m_replies.append(reply);
    ++m_inFlight;
    m_peakInFlight = qMax(m_peakInFlight, m_inFlight);
    // Emitted once the request is recorded and counted but before the caller receives the reply;
    // the index points into requests().
    Q_EMIT requestCreated(int(m_requests.size()) - 1);
    return reply;
}
