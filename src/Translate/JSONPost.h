#pragma once

#include "Util/RequestContext.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>
#include <QUrl>

class QNetworkAccessManager;

// One POST with a JSON body whose whole reply the caller reads itself: the request shape shared
// by the DeepL engine and the dictionary's chat request.
namespace JSONPost {

struct Reply {
    bool isHTTP = false; // false when the answer carried no HTTP status
    int status = -1;
    QByteArray body;
};

// A POST to `url` with "Content-Type: application/json", `timeout` seconds without progress
// before it is abandoned, and redirects followed only within the same origin (the request may
// carry a key).
QNetworkRequest makeRequest(const QUrl& url, double timeout);

// Sends and waits for the whole reply. A transport failure (refused, dropped, timed out) throws
// NetworkError; cancelling the context aborts the request and throws CancellationError.
QCoro::Task<Reply> send(QNetworkAccessManager* session, QNetworkRequest request, QByteArray body,
                        RequestContext context);

} // namespace JSONPost
