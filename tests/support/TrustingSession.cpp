/*
 * Puts the given authorities into a copy of each request before the base class sends it.
 */
#include "TrustingSession.h"

#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSslConfiguration>

TrustingSession::TrustingSession(QList<QSslCertificate> authorities, QObject* parent)
    : QNetworkAccessManager(parent)
    , m_authorities(std::move(authorities))
{
    setProxy(QNetworkProxy::NoProxy);
}

QNetworkReply* TrustingSession::createRequest(Operation operation, const QNetworkRequest& request,
                                              QIODevice* outgoingData)
{
    QNetworkRequest trusting(request);
    // Starting from the request's own configuration keeps its other TLS settings; only the list of
    // authorities is replaced.
    QSslConfiguration configuration = trusting.sslConfiguration();
    configuration.setCaCertificates(m_authorities);
    trusting.setSslConfiguration(configuration);
    return QNetworkAccessManager::createRequest(operation, trusting, outgoingData);
}
