#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

// A certificate authority of the test's own, made with the openssl command in a temporary folder
// when the test starts, and a server certificate it signs for "localhost" and 127.0.0.1. Nothing
// is installed into any trust store: only a client that is handed caCertificate() (TrustingSession)
// trusts the servers that use it.
class TestCertificateAuthority {
public:
    // `name` tells two authorities of one test apart in their subjects.
    explicit TestCertificateAuthority(const QString& name = QStringLiteral("Veltora Test CA"));

    // Whether everything was made; error() says what failed otherwise.
    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    QSslCertificate caCertificate() const { return m_ca; }
    // The server certificate followed by the authority's, as a server presents them.
    QList<QSslCertificate> serverChain() const { return {m_leaf, m_ca}; }
    QSslKey serverKey() const { return m_leafKey; }

private:
    bool run(const QStringList& arguments);

    QTemporaryDir m_folder;
    QString m_error;
    QSslCertificate m_ca;
    QSslCertificate m_leaf;
    QSslKey m_leafKey;
};
