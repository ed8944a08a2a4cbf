/*
 * Watches one reply through its signals and aborts it when its size or total time passes the
 * bound. Size signals go through check, the timer goes straight to stop, and the first cause is
 * kept for failure to report.
 */
#include "Util/Network/ReplyLimit.h"

#include <QNetworkReply>

ReplyLimit* ReplyLimit::attach(QNetworkReply* reply, qint64 maxBytes, std::chrono::milliseconds total)
{
    return reply ? new ReplyLimit(reply, maxBytes, total) : nullptr;
}

ReplyLimit::ReplyLimit(QNetworkReply* reply, qint64 maxBytes, std::chrono::milliseconds total)
    : QObject(reply)
    , m_reply(reply)
    , m_maxBytes(maxBytes)
{
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid())
            check(announced.toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) { check(received); });
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, [this] { stop(false); });
    // A total of zero or less sets no deadline; the size bound still holds.
    if (total.count() > 0)
        m_deadline.start(total);
}

std::optional<NetworkError> ReplyLimit::failure() const
{
    if (m_tooLarge)
        return NetworkError::replyTooLarge();
    if (m_expired)
        return NetworkError::timedOut();
    return std::nullopt;
}

void ReplyLimit::check(qint64 received)
{
    // A body of exactly maxBytes passes.
    if (received > m_maxBytes)
        stop(true);
}

void ReplyLimit::stop(bool tooLarge)
{
    if (m_reply->isFinished() || m_tooLarge || m_expired)
        return;
    // Recorded before abort(), which emits finished, so a waiter woken by it already finds the
    // cause in failure().
    m_tooLarge = tooLarge;
    m_expired = !tooLarge;
    m_deadline.stop();
    // Qt lets a reply be aborted from its own progress signals; the waiter wakes on `finished`.
    m_reply->abort();
}
