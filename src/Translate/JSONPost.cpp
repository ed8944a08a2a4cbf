/*
 * Builds a JSON POST and sends it as a coroutine, handing back status and body unjudged, so an
 * HTTP error status is left to the caller.
 */
#include "Translate/JSONPost.h"

#include "Util/Async.h"
#include "Util/NetworkError.h"

#include <QNetworkAccessManager>

#include <limits>

namespace JSONPost {

QNetworkRequest makeRequest(const QUrl& url, double timeout)
{
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/json");
    const double milliseconds = timeout * 1000.0;
    // 120 s becomes 120000 ms. A value under 1 ms, NaN or one too large for int becomes 0, which
    // turns Qt's transfer timeout off.
    request.setTransferTimeout(
        milliseconds >= 1 && milliseconds < double(std::numeric_limits<int>::max()) ? int(milliseconds) : 0);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

QCoro::Task<Reply> send(QNetworkAccessManager* session, QNetworkRequest request, QByteArray body,
                        RequestContext context)
{
    // A context cancelled beforehand throws here, before anything is posted.
    context.throwIfCancelled();
    ReplyPtr reply(session->post(request, body));
    co_await awaitReply(reply.get(), context.token);
    if (NetworkError::isTransportFailure(*reply))
        throw NetworkError::fromReply(*reply);
    Reply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.isHTTP = status.isValid();
    result.status = status.isValid() ? status.toInt() : -1;
    result.body = reply->readAll();
    co_return result;
}

} // namespace JSONPost
