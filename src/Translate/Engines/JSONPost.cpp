#include "Translate/Engines/JSONPost.h"

#include "Util/Async/Async.h"
#include "Util/Network/NetworkError.h"

#include <QNetworkAccessManager>

#include <limits>

namespace JSONPost {

QNetworkRequest makeRequest(const QUrl& url, double timeout)
{
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/json");
    const double milliseconds = timeout * 1000.0;
    request.setTransferTimeout(
        milliseconds >= 1 && milliseconds < double(std::numeric_limits<int>::max()) ? int(milliseconds) : 0);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

QByteArray utf8Prefix(const QByteArray& bytes, qsizetype limit)
{
    if (bytes.size() <= limit)
        return bytes;
    qsizetype end = limit;
    // Step back over continuation bytes to the start of the cut sequence, and drop it too.
    while (end > 0 && (uchar(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

QCoro::Task<Reply> send(QNetworkAccessManager* session, QNetworkRequest request, QByteArray body,
                        RequestContext context)
{
    context.throwIfCancelled();
    ReplyPtr owner(session->post(request, body));
    QNetworkReply* const reply = owner.get();
    // Qt's own transfer time-out only notices silence; a server that trickles a byte now and
    // then would hold the request for ever without this deadline.
    const ReplyTimer deadline(reply, request.transferTimeout() / 1000.0);
    CancelRegistration abortOnCancel = context.token.onCancel(reply, [reply] {
        if (!reply->isFinished())
            reply->abort();
    });

    QByteArray bytes;
    bool tooLarge = false;
    bool truncated = false;
    for (;;) {
        if (reply->bytesAvailable() > 0)
            bytes += reply->read(maxReplyBytes + 1 - bytes.size());
        if (bytes.size() > maxReplyBytes) {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const bool success = !status.isValid() || (status.toInt() >= 200 && status.toInt() <= 299);
            tooLarge = success;
            truncated = !success;
            break;
        }
        if (reply->isFinished() && reply->bytesAvailable() == 0)
            break;
        co_await ReplyActivity(reply);
    }
    context.throwIfCancelled();
    if (deadline.expired() && reply->error() != QNetworkReply::NoError)
        throw NetworkError::timedOut();
    if (tooLarge) {
        reply->abort();
        throw NetworkError::replyTooLarge();
    }

    Reply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.isHTTP = status.isValid();
    result.status = status.isValid() ? status.toInt() : -1;
    if (truncated) {
        // The status says what went wrong; the rest of an endless error page is not worth waiting for.
        reply->abort();
        result.body = utf8Prefix(bytes, maxReplyBytes);
        co_return result;
    }
    if (NetworkError::isTransportFailure(*reply))
        throw NetworkError::fromReply(*reply);
    result.body = std::move(bytes);
    co_return result;
}

} // namespace JSONPost
