#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>

// The network session a test hands to the code under test when that code talks https to a
// loopback server: every request trusts exactly the given authorities (a TestCertificateAuthority),
// not the system's, and goes straight out, never through a proxy of the environment. Nothing
// ignores a certificate error.
class TrustingSession : public QNetworkAccessManager {
    Q_OBJECT

public:
    explicit TrustingSession(QList<QSslCertificate> authorities, QObject* parent = nullptr);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    QList<QSslCertificate> m_authorities;
};
