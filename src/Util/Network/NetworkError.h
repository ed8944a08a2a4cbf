#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <exception>

// A request that got no usable HTTP reply: refused or dropped connection, unknown host, TLS
// failure, or a server that went silent for longer than the request's timeout. Engines pass it
// on unchanged; it is not a cancellation (that is CancellationError). A reply that outgrows its
// limit is one too: the transfer is abandoned before an answer could be read.
class NetworkError : public std::exception {
public:
    NetworkError(QNetworkReply::NetworkError code, const QString& message);

    // The failure of a finished reply that got no HTTP answer, or whose transfer broke off. A
    // reply aborted by its transfer timeout reads as QNetworkReply::TimeoutError.
    static NetworkError fromReply(const QNetworkReply& reply);
    // Whether the finished reply failed below HTTP (fromReply applies), rather than with an
    // HTTP status that the caller reads itself.
    static bool isTransportFailure(const QNetworkReply& reply);
    // The request ran past its deadline (or went silent for too long while streaming).
    static NetworkError timedOut();
    // The reply grew past what the request may hold; the transfer was abandoned.
    static NetworkError replyTooLarge();

    QNetworkReply::NetworkError code() const { return m_code; }
    bool isTimeout() const { return m_code == QNetworkReply::TimeoutError; }
    // The user-facing message.
    QString description() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QNetworkReply::NetworkError m_code;
    QString m_message;
    QByteArray m_what;
};
