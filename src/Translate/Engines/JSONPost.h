#pragma once

#include "Util/Async/RequestContext.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>
#include <QUrl>

class QNetworkAccessManager;

// One POST with a JSON body whose whole reply the caller reads itself: the request shape shared
// by the engines' whole-reply requests (DeepL, the chat endpoint, the dictionary's chat request
// and the capability probe).
namespace JSONPost {

// The most body bytes a reply may bring. A successful reply that is longer fails; of an error
// reply only this much is kept, which is plenty for its message.
constexpr qsizetype maxReplyBytes = 4 * 1024 * 1024;

struct Reply {
    bool isHTTP = false; // false when the answer carried no HTTP status
    int status = -1;
    QByteArray body;
};

// A POST to `url` with "Content-Type: application/json", a time-out of `timeout` seconds for the
// whole exchange, and redirects followed only within the same origin (the request may carry a
// key).
QNetworkRequest makeRequest(const QUrl& url, double timeout);

// Sends and waits for the whole reply. The request's transfer time-out is the deadline of the
// whole exchange, head and body, however slowly the bytes come. A transport failure (refused,
// dropped, timed out) throws NetworkError, and so does a successful reply longer than
// maxReplyBytes; cancelling the context aborts the request and throws CancellationError.
QCoro::Task<Reply> send(QNetworkAccessManager* session, QNetworkRequest request, QByteArray body,
                        RequestContext context);

// `bytes` cut to at most `limit` bytes without splitting a UTF-8 sequence.
QByteArray utf8Prefix(const QByteArray& bytes, qsizetype limit);

} // namespace JSONPost
