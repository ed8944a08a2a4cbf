#pragma once

#include "Util/Network/NetworkError.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class QNetworkReply;

// Holds one reply to what its request may carry: at most `maxBytes` of body and `total` for the
// whole exchange. The request's transfer time-out only notices silence, so a server that trickles
// bytes, or pours out an endless body, would otherwise hold the request and fill memory for as
// long as it likes. A body announced larger than the bound is refused on its head; one that grows
// past it is abandoned as soon as it does, so no more than the bound and one network read is ever
// held. The limit is a child of the reply and ends with it.
class ReplyLimit : public QObject {
public:
    static ReplyLimit* attach(QNetworkReply* reply, qint64 maxBytes, std::chrono::milliseconds total);

    // Why the limit ended the transfer, when it did: NetworkError::replyTooLarge() or timedOut().
    std::optional<NetworkError> failure() const;

private:
    ReplyLimit(QNetworkReply* reply, qint64 maxBytes, std::chrono::milliseconds total);
    void check(qint64 received);
    void stop(bool tooLarge);

    QNetworkReply* m_reply;
    qint64 m_maxBytes;
    QTimer m_deadline;
    bool m_tooLarge = false;
    bool m_expired = false;
};
