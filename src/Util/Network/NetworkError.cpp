#include "Util/Network/NetworkError.h"

#include "Util/Localization.h"

NetworkError::NetworkError(QNetworkReply::NetworkError code, const QString& message)
    : m_code(code)
    , m_message(message)
    , m_what(message.toUtf8())
{
}

bool NetworkError::isTransportFailure(const QNetworkReply& reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return false;
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return true;
    // With a status in hand, the content, protocol and server errors (201-499) only restate it,
    // and so does a redirect the request's policy refused. Anything else broke the transfer.
    switch (error) {
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return false;
    default:
        return !(error > 200 && error < 500);
    }
}

NetworkError NetworkError::fromReply(const QNetworkReply& reply)
{
    // Nothing else aborts a request than its own caller, who has seen its cancel token by then:
    // an abort we get to read here is the transfer timeout.
    if (reply.error() == QNetworkReply::OperationCanceledError || reply.error() == QNetworkReply::TimeoutError)
        return timedOut();
    return NetworkError(reply.error(), reply.errorString());
}

NetworkError NetworkError::timedOut()
{
    return NetworkError(QNetworkReply::TimeoutError, L("The request timed out."));
}

NetworkError NetworkError::replyTooLarge()
{
    return NetworkError(QNetworkReply::UnknownContentError, L("The server's reply is too large."));
}
