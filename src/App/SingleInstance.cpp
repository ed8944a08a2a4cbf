#include "App/SingleInstance.h"

#include "Util/AppIdentity.h"
#include "Util/AppPaths.h"
#include "Util/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int peerReadTimeoutMs = 5000;

// The user id on the other end of a connected local socket, or none when the kernel won't say.
std::optional<uid_t> peerUid(qintptr descriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials.uid;
}

bool peerIsThisUser(qintptr descriptor)
{
    const auto uid = peerUid(descriptor);
    return uid && *uid == ::getuid();
}

// The folder the socket lives in must belong to this user and be closed to everyone else, or
// another account could put its own socket where ours is expected.
bool folderIsPrivate(const QString& folder, QString* reason)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) {
        *reason = QStringLiteral("cannot read ") + folder;
        return false;
    }
    if (info.st_uid != ::getuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        *reason = folder + QStringLiteral(" is not private to this user");
        return false;
    }
    return true;
}

} // namespace

QString SingleInstance::defaultSocketPath()
{
    return AppPaths::runtimeDir() + QLatin1Char('/') + AppIdentity::executableName + QStringLiteral(".sock");
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{
}

SingleInstance::~SingleInstance()
{
    // Closing removes the socket file; only close one this instance still owns, so a relaunched
    // instance's socket survives the old one's exit.
    if (m_server && m_server->isListening())
        m_server->close();
}

bool SingleInstance::handOff(const QString& socketPath, const QList<QUrl>& urls, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!peerIsThisUser(socket.socketDescriptor())) {
        Log::warn(QStringLiteral("single instance: the socket at %1 belongs to another user").arg(socketPath));
        return false;
    }
    QByteArray message;
    for (const QUrl& url : urls) {
        message += url.toEncoded();
        message += '\n';
    }
    message += '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray reply;
    while (!reply.contains('\n')) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
        reply += socket.readAll();
    }
    return reply.startsWith("ok\n");
}

SingleInstance::Outcome SingleInstance::handOffOrListen(const QList<QUrl>& urls, int timeoutMs)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (QFileInfo::exists(m_socketPath) && handOff(m_socketPath, urls, timeoutMs))
            return Outcome::HandedOff;
        if (listen())
            return Outcome::Primary;
        // Another launch may have taken the socket between the two steps: offer it the URLs once.
    }
    return Outcome::Failed;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::release()
{
    if (isListening()) {
        m_server->close();
        Log::debug(QStringLiteral("single instance: socket released"));
    }
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    const QString folder = QFileInfo(m_socketPath).absolutePath();
    QString reason;
    if (!AppPaths::ensureDir(folder) || !folderIsPrivate(folder, &reason)) {
        Log::warn(QStringLiteral("single instance: not listening: ") + (reason.isEmpty() ? folder : reason));
        return false;
    }
    // A socket file nobody answers on is left over from a process that died; a live one answered
    // the hand-off before we got here.
    if (QFileInfo::exists(m_socketPath)) {
        QLocalSocket probe;
        probe.connectToServer(m_socketPath);
        if (probe.waitForConnected(500))
            return false;
        QLocalServer::removeServer(m_socketPath);
    }
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        Log::warn(QStringLiteral("single instance: cannot listen on %1: %2").arg(m_socketPath, m_server->errorString()));
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket->socketDescriptor())) {
            Log::warn(QStringLiteral("single instance: refused a connection from another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(peerReadTimeoutMs, socket, [socket] { socket->abort(); });
        onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    if (buffer.size() > maxMessageBytes) {
        Log::warn(QStringLiteral("single instance: dropped an oversized hand-off"));
        socket->abort();
        return;
    }
    const qsizetype end = buffer.startsWith('\n') ? 0 : buffer.indexOf("\n\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    QList<QUrl> urls;
    for (const QByteArray& line : buffer.left(end).split('\n')) {
        if (line.isEmpty())
            continue;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (url.isValid())
            urls.append(url);
    }
    socket->setProperty("buffer", QByteArray());
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT urlsReceived(urls);
}

QList<QUrl> launchURLsFromArguments(const QStringList& arguments)
{
    QList<QUrl> urls;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.startsWith(QLatin1Char('-')) || argument.startsWith(QLatin1Char('/')))
            continue;
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1 && (!url.host().isEmpty() || !url.path().isEmpty()))
            urls.append(url);
    }
    return urls;
}
