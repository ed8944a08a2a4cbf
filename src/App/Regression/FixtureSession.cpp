#include "App/Regression/FixtureSession.h"

#include "App/Regression/RegressionLog.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

namespace {

// The reply to a request no fake claims: it has failed already when the caller gets it, as a
// host that does not resolve, and reports that from the event loop like any failed Qt reply.
class RefusedReply : public QNetworkReply {
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QObject* parent)
        : QNetworkReply(parent) {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        const QString message = QStringLiteral("Host %1 not found").arg(request.url().host());
        setError(HostNotFoundError, message);
        QTimer::singleShot(0, this, [this] {
            if (isFinished())
                return;
            Q_EMIT errorOccurred(HostNotFoundError);
            finishNow();
        });
    }

    void abort() override {
        if (isFinished())
            return;
        setError(OperationCanceledError, QStringLiteral("Operation canceled"));
        Q_EMIT errorOccurred(OperationCanceledError);
        finishNow();
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }

private:
    void finishNow() {
        setFinished(true);
        Q_EMIT finished();
    }
};

} // namespace

FixtureSession::FixtureSession(std::optional<FixtureFake> fake, QObject* parent)
    : QNetworkAccessManager(parent)
    , m_fake(std::move(fake)) {
    // The rewritten requests go straight to 127.0.0.1, never through a proxy of the environment.
    setProxy(QNetworkProxy::NoProxy);
    if (m_fake) {
        m_server.setHandler(m_fake->respond);
        m_listening = m_server.listen();
    }
    const QPointer<FixtureSession> guarded(this);
    m_cleanup = RegressionCleanup::shared().addCallback(QStringLiteral("fixture session"), [guarded] {
        if (guarded)
            guarded->invalidateAndCancel();
    });
}

FixtureSession::~FixtureSession() {
    RegressionCleanup::shared().forget(m_cleanup);
    // Replies are children of the session; silence them before they go down with it.
    for (const QPointer<QNetworkReply>& reply : std::as_const(m_replies)) {
        if (reply && !reply->isFinished())
            reply->abort();
    }
}

void FixtureSession::invalidateAndCancel() {
    if (m_invalidated)
        return;
    m_invalidated = true;
    const QList<QPointer<QNetworkReply>> replies = std::exchange(m_replies, {});
    for (const QPointer<QNetworkReply>& reply : replies) {
        if (reply && !reply->isFinished())
            reply->abort();
    }
    deleteLater();
}

QNetworkReply* FixtureSession::createRequest(Operation operation, const QNetworkRequest& request,
                                             QIODevice* outgoingData) {
    const QUrl url = request.url();
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (m_invalidated || !m_listening || !m_fake || !web || !m_fake->claims(url))
        return refuse(operation, request);

    // The fixture host stays in Host (with a port only when the address names one), so the fake
    // and the test see the request as the code under test addressed it.
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    QUrl local = url;
    local.setScheme(QStringLiteral("http"));
    local.setHost(QStringLiteral("127.0.0.1"));
    local.setPort(m_server.port());
    QNetworkRequest forwarded(request);
    forwarded.setUrl(local);
    forwarded.setRawHeader("Host", host);

    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, forwarded, outgoingData);
    m_replies.removeIf([](const QPointer<QNetworkReply>& open) { return open.isNull() || open->isFinished(); });
    m_replies.append(reply);
    return reply;
}

QNetworkReply* FixtureSession::refuse(Operation operation, const QNetworkRequest& request) {
    // Neither the query nor credentials go into the log: either may carry a key.
    const QUrl address = request.url().adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    RegressionLog::shared().record(unexpectedRequestPrefix + address.toString());
    auto* reply = new RefusedReply(operation, request, this);
    m_replies.removeIf([](const QPointer<QNetworkReply>& open) { return open.isNull() || open->isFinished(); });
    m_replies.append(reply);
    return reply;
}
#include "moc_FixtureSession.cpp"
