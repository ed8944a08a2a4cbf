/*
 * Makes a throwaway certificate authority and a server certificate by running openssl three times
 * in a temporary folder, then loads the PEM files into Qt objects. All of it happens in the
 * constructor, where the first step to fail leaves its message in m_error and ends the work.
 * Validity is judged by that message alone, so an empty m_error means both certificates and the
 * key were loaded.
 */
#include "TestCertificateAuthority.h"

#include <QFile>
#include <QProcess>

namespace {

// An unreadable file gives empty bytes, which Qt turns into a null certificate or key, so the
// constructor's final isNull() check catches it.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TestCertificateAuthority::TestCertificateAuthority(const QString& name)
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder: %1").arg(m_folder.errorString());
        return;
    }
    const auto path = [this](const char* file) { return m_folder.filePath(QLatin1String(file)); };
    QFile extensions(path("leaf.ext"));
    if (!extensions.open(QIODevice::WriteOnly)
        || extensions.write("basicConstraints=critical,CA:FALSE\n"
                            "keyUsage=critical,digitalSignature,keyEncipherment\n"
                            "extendedKeyUsage=serverAuth\n"
                            "subjectAltName=DNS:localhost,IP:127.0.0.1\n")
               < 0) {
        m_error = QStringLiteral("cannot write %1").arg(extensions.fileName());
        return;
    }
    // Flushes QFile's buffer to disk, since a separate openssl process reads this file by its
    // path.
    extensions.close();

    // Elliptic-curve keys: made in milliseconds, where RSA keys would take a good part of a second.
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The order matters: the third command signs leaf.csr with ca.pem and ca.key from the first
    // two. && stops at the first failure, so m_error describes that one.
    const bool made =
        run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
            + QStringList{QStringLiteral("-keyout"), path("ca.key"), QStringLiteral("-out"), path("ca.pem"),
                          QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                          QStringLiteral("/CN=%1").arg(name), QStringLiteral("-addext"),
                          QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                          QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")})
        && run(QStringList{QStringLiteral("req")} + ecKey
               + QStringList{QStringLiteral("-keyout"), path("leaf.key"), QStringLiteral("-out"), path("leaf.csr"),
                             QStringLiteral("-subj"), QStringLiteral("/CN=localhost")})
        && run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), path("leaf.csr"),
                QStringLiteral("-CA"), path("ca.pem"), QStringLiteral("-CAkey"), path("ca.key"),
                QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), path("leaf.pem"), QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-extfile"), path("leaf.ext")});
    if (!made)
        return;

    m_ca = QSslCertificate(readAll(path("ca.pem")), QSsl::Pem);
    m_leaf = QSslCertificate(readAll(path("leaf.pem")), QSsl::Pem);
    // QSslKey does not detect the algorithm: QSsl::Ec has to match the "ec" in ecKey, or the key
    // comes out null.
    m_leafKey = QSslKey(readAll(path("leaf.key")), QSsl::Ec, QSsl::Pem);
    if (m_ca.isNull() || m_leaf.isNull() || m_leafKey.isNull())
        m_error = QStringLiteral("openssl made certificates Qt cannot read");
}

bool TestCertificateAuthority::run(const QStringList& arguments)
{
    QProcess openssl;
    // openssl reports errors on standard error; merging lets the readAll() below pick them up.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // Also false when openssl cannot be started, in which case errorString() gives the reason.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1 failed: %2 %3")
                      .arg(arguments.value(0), openssl.errorString(), QString::fromLocal8Bit(openssl.readAll()));
        return false;
    }
    return true;
}
