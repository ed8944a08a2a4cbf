/*
 * Lets one process per socket path become the running instance and lets later processes reach it.
 * handOffOrListen() first tries the lock: the winner starts the local server, the others send
 * their URLs through deliver(). In the running instance onNewConnection() checks each peer,
 * onReadyRead() collects bytes up to the empty line, and the request then leaves as urlsReceived()
 * or goes to serveTool(), which answers once the handler's work has ended. m_lockFd and m_server
 * hold the shared state: startServer() relies on the lock being held, and release() gives up the
 * socket before the lock. The tool handler has to be set before a tool request arrives, or that
 * request is answered with an error.
 */
#include "App/SingleInstance.h"

#include "Translate/BrowserProfile.h"
#include "Translate/ErrorDescription.h"
#include "Util/AppIdentity.h"
#include "Util/AppPaths.h"
#include "Util/Log.h"

#include "Util/Localization.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counted once from the moment the connection is accepted and not restarted by new data, so a peer
// that sends a byte now and then is cut off as well.
constexpr int peerReadTimeoutMs = 5000;

// The user id on the other end of a connected local socket, or none when the kernel won't say.
std::optional<uid_t> peerUid(qintptr descriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    // SO_PEERCRED gives the credentials the kernel recorded when the connection was made, so
    // nothing the peer sends can change them.
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials.uid;
}

bool peerIsThisUser(qintptr descriptor)
{
    const auto uid = peerUid(descriptor);
    // No answer from the kernel counts as a stranger: the connection is turned down rather than
    // let through.
    return uid && *uid == ::getuid();
}

// The folder the socket lives in must belong to this user and be closed to everyone else, or
// another account could put its own socket or lock where ours is expected.
bool folderIsPrivate(const QString& folder, QString* reason)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) {
        *reason = QStringLiteral("cannot read ") + folder;
        return false;
    }
    // The mode test looks at write access only: 0755 passes because 0755 & 0022 is 0, while 0775
    // leaves 0020 and is refused. Write access to the folder is what allows entries in it to be
    // replaced.
    if (info.st_uid != ::getuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        *reason = folder + QStringLiteral(" is not private to this user");
        return false;
    }
    return true;
}

QString notRunningOnce()
{
    return L("Veltora Pro cannot make sure that it runs only once, so it does not start.");
}

} // namespace

QString SingleInstance::defaultSocketPath()
{
    return AppPaths::runtimeDir() + QLatin1Char('/') + AppIdentity::executableName + QStringLiteral(".sock");
}

QString SingleInstance::lockPathFor(const QString& socketPath)
{
    QString path = socketPath;
    // Five is the length of ".sock", so "a.sock" gives "a.lock". A path without that ending is
    // kept whole and "a" gives "a.lock" too.
    if (path.endsWith(QLatin1String(".sock")))
        path.chop(5);
    return path + QStringLiteral(".lock");
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{
}

SingleInstance::~SingleInstance()
{
    release();
}

QByteArray SingleInstance::message(const QList<QUrl>& urls)
{
    QByteArray bytes;
    for (const QUrl& url : urls) {
        bytes += url.toEncoded();
        bytes += '\n';
    }
    // The empty line marks the end for onReadyRead(). URLs a and b give "a\nb\n\n"; an empty list
    // gives a lone "\n", which is a plain reopen.
    bytes += '\n';
    return bytes;
}

SingleInstance::Delivery SingleInstance::deliver(const QString& socketPath, const QList<QUrl>& urls, int timeoutMs)
{
    // One deadline covers connecting, writing and reading together, so a slow connect leaves less
    // time for the answer. Negative values are raised to 0 because QDeadlineTimer takes -1 as
    // never expiring.
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return Delivery::NotReached;
    // Checked before the first write, so the URLs are not sent to a process of another user.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        Log::warn(QStringLiteral("single instance: the socket at %1 belongs to another user").arg(socketPath));
        return Delivery::Refused;
    }
    // A peer that hangs up without an answer dropped the message; one that stays silent is busy
    // or stopped.
    auto silent = [&socket] {
        return socket.state() == QLocalSocket::UnconnectedState ? Delivery::Refused : Delivery::NoAnswer;
    };
    socket.write(message(urls));
    // One wait may write only part of the message, so this goes on until the socket's own buffer
    // is empty.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return silent();
    }
    QByteArray reply;
    while (!reply.contains('\n')) {
        const bool more = socket.waitForReadyRead(int(deadline.remainingTime()));
        // Read before the wait's result is judged: a peer that answers and closes at once can make
        // the wait fail although its answer is already here.
        reply += socket.readAll();
        if (!more && !reply.contains('\n'))
            return silent();
        // The expected answer has three bytes, so anything this long is not this protocol. The
        // limit also keeps a talkative peer from growing the buffer until the deadline.
        if (reply.size() > 64)
            return Delivery::Refused;
    }
    return reply.startsWith("ok\n") ? Delivery::Delivered : Delivery::Refused;
}

SingleInstance::Outcome SingleInstance::handOffOrListen(const QList<QUrl>& urls, int timeoutMs)
{
    m_failure.clear();
    // A repeated call on the lock holder only makes sure that the server is up. With the outcome
    // Primary the URLs stay with the caller; urlsReceived() is not emitted for them.
    if (isPrimary()) {
        startServer();
        return Outcome::Primary;
    }
    const QString folder = QFileInfo(m_socketPath).absolutePath();
    QString reason;
    if (!AppPaths::ensureDir(folder) || !folderIsPrivate(folder, &reason)) {
        // folderIsPrivate() fills in the reason whenever it fails, so an empty one means that
        // ensureDir() failed.
        Log::warn(QStringLiteral("single instance: ") + (reason.isEmpty() ? QStringLiteral("cannot create ") + folder : reason));
        m_failure = notRunningOnce() + QLatin1Char(' ') + Lf("The folder %1$@ is not private to this user.", folder);
        return Outcome::Failed;
    }
    const QByteArray bytes = message(urls);
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    int pause = 25;
    // The lock is tried again in each round, not just the connection: if the holder ends while
    // this start is waiting, this process takes over as Primary instead of failing.
    for (;;) {
        switch (takeLock()) {
        case LockResult::Taken:
            startServer();
            return Outcome::Primary;
        case LockResult::Failed:
            m_failure = notRunningOnce();
            return Outcome::Failed;
        case LockResult::Held:
            break;
        }
        // Another instance runs: only it may own the socket, so this start delivers or gives up.
        if (bytes.size() > maxMessageBytes) {
            Log::warn(QStringLiteral("single instance: %1 bytes of URLs exceed the hand-off limit").arg(bytes.size()));
            m_failure = L("Veltora Pro is already running, and the addresses given are too long to hand over to it.");
            return Outcome::Failed;
        }
        const Delivery delivery = deliver(m_socketPath, urls, int(deadline.remainingTime()));
        if (delivery == Delivery::Delivered)
            return Outcome::HandedOff;
        // Not reached: the running instance may still be starting, or the socket may be gone.
        // Anything else means it got the message and did not take it; sending it twice could
        // open it twice.
        if (delivery != Delivery::NotReached || deadline.hasExpired()) {
            Log::warn(QStringLiteral("single instance: the running instance did not take the hand-off at %1").arg(m_socketPath));
            m_failure = L("Veltora Pro is already running but does not answer. Try again, or quit the running Veltora Pro first.");
            return Outcome::Failed;
        }
        // The pauses run 25, 50, 100, 200 and then 400 ms, each cut to the time left so that the
        // loop does not sleep past the deadline.
        QThread::msleep(qMin<qint64>(pause, deadline.remainingTime()));
        pause = std::min(pause * 2, 400);
    }
}

int SingleInstance::reportFailure() const
{
    const QString line = AppIdentity::executableName + QStringLiteral(": ") + m_failure + QLatin1Char('\n');
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
    return 1;
}

SingleInstance::LockResult SingleInstance::takeLock()
{
    // Needed for repeated calls: flock belongs to the open file, so opening the path a second time
    // would make this process meet its own lock and report it as Held.
    if (m_lockFd >= 0)
        return LockResult::Taken;
    const QString path = lockPathFor(m_socketPath);
    // Close-on-exec: a child this instance starts (a relaunch among them) must not keep the lock.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        Log::warn(QStringLiteral("single instance: cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return LockResult::Failed;
    }
    // LOCK_NB returns at once when another process has the lock, which leaves the waiting to
    // handOffOrListen() and its deadline.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close(), which may overwrite errno; the value decides between Held and
        // Failed.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return LockResult::Held;
        Log::warn(QStringLiteral("single instance: cannot lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
        return LockResult::Failed;
    }
    // The open descriptor is the lock. The kernel drops it when the process ends, a crash
    // included, so a lock file left on disk does not block the next start.
    m_lockFd = fd;
    return LockResult::Taken;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::release()
{
    // The socket goes first: once the lock is free, the path belongs to whoever takes it next.
    if (m_server) {
        m_server->close();
        m_server.reset();
        Log::debug(QStringLiteral("single instance: socket released"));
    }
    // The lock file itself stays on disk. If it were deleted, one process could hold a lock on the
    // old file while another locked a new file of the same name, and both would be primary.
    if (m_lockFd >= 0) {
        ::flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
        // Makes isPrimary() false and turns a second release(), such as the one in the destructor,
        // into a no-op.
        m_lockFd = -1;
    }
}

bool SingleInstance::listen()
{
    // A holder that has no server yet, perhaps because an earlier attempt failed, skips the folder
    // and lock steps and only tries the socket again.
    if (!isPrimary()) {
        const QString folder = QFileInfo(m_socketPath).absolutePath();
        QString reason;
        if (!AppPaths::ensureDir(folder) || !folderIsPrivate(folder, &reason)) {
            Log::warn(QStringLiteral("single instance: not listening: ") + (reason.isEmpty() ? folder : reason));
            return false;
        }
        if (takeLock() != LockResult::Taken)
            return false;
    }
    startServer();
    return true;
}

void SingleInstance::startServer()
{
    // Without this a second call would unlink the socket that this very instance is serving.
    if (isListening())
        return;
    // Only the lock holder gets here, so whatever is at the path was left by an instance that has
    // ended: a dead one's socket is removed at once.
    const QByteArray path = QFile::encodeName(m_socketPath);
    // ENOENT is the normal case after a clean exit. Other errors are only logged, and listen()
    // below then shows whether the path can be used.
    if (::unlink(path.constData()) != 0 && errno != ENOENT)
        Log::warn(QStringLiteral("single instance: cannot remove %1: %2").arg(m_socketPath, QString::fromLocal8Bit(std::strerror(errno))));
    auto server = std::make_unique<QLocalServer>();
    // Has to be set before listen(), which creates the socket with these access rights.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath)) {
        // This stays the one running instance; later starts say that they cannot reach it.
        Log::warn(QStringLiteral("single instance: cannot listen on %1: %2").arg(m_socketPath, server->errorString()));
        return;
    }
    // Stored only after listen() has succeeded, so a failed attempt leaves m_server empty and a
    // later startServer() tries again.
    m_server = std::move(server);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

void SingleInstance::onNewConnection()
{
    // Takes connections until the queue is empty, since several may be waiting by the time this
    // slot runs.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket->socketDescriptor())) {
            Log::warn(QStringLiteral("single instance: refused a connection from another user"));
            socket->abort();
            // The disconnected signal is not connected to deleteLater yet at this point, so the
            // refused socket has to be scheduled for deletion by hand.
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // The server owns the socket, so without this each finished connection would stay in
        // memory until the server is destroyed.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The limit covers reading the request; a tool's work may take longer.
        auto* readLimit = new QTimer(socket);
        readLimit->setObjectName(QStringLiteral("readLimit"));
        readLimit->setSingleShot(true);
        connect(readLimit, &QTimer::timeout, socket, [socket] { socket->abort(); });
        readLimit->start(peerReadTimeoutMs);
        // Bytes may have arrived before readyRead was connected, and no further signal need follow
        // for them. With nothing there yet the call finds no end mark and simply waits.
        onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket* socket)
{
    // A request can arrive in pieces. What came earlier is kept in a property of the socket, so
    // each connection has its own buffer and loses it with the socket.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    if (buffer.size() > maxMessageBytes) {
        Log::warn(QStringLiteral("single instance: dropped an oversized hand-off"));
        socket->abort();
        return;
    }
    // For "a\nb\n\n" the end is 3 and the part before it is "a\nb". A lone "\n" holds no "\n\n",
    // so the plain reopen needs its own test, which gives 0 and an empty list.
    const qsizetype end = buffer.startsWith('\n') ? 0 : buffer.indexOf("\n\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    if (buffer.startsWith('@')) {
        socket->setProperty("buffer", QByteArray());
        serveTool(socket, buffer.left(end));
        return;
    }
    QList<QUrl> urls;
    for (const QByteArray& line : buffer.left(end).split('\n')) {
        if (line.isEmpty())
            continue;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        // A line that does not parse is left out without telling the sender, which still gets "ok"
        // for the rest.
        if (url.isValid())
            urls.append(url);
    }
    socket->setProperty("buffer", QByteArray());
    // The answer goes out before the signal, so the sender can exit without waiting for whatever
    // the receivers do with the URLs.
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT urlsReceived(urls);
}

std::optional<SingleInstance::ToolRequest> SingleInstance::parseToolRequest(const QByteArray& line, QString* refusal)
{
    const auto refuse = [refusal](const QString& reason) {
        if (refusal)
            *refusal = reason;
        return std::nullopt;
    };
    if (!line.startsWith('@') || line.contains('\n'))
        return refuse(QStringLiteral("not a tool request"));
    const QString text = QString::fromUtf8(line.mid(1));
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    // Splits at the first space only: "@relaunch-browser x y" gives the argument "x y". Without a
    // space the argument is empty.
    ToolRequest request{space < 0 ? text : text.left(space), space < 0 ? QString() : text.mid(space + 1)};
    if (request.tool == QLatin1String("relaunch-browser")) {
        const bool known = std::any_of(BrowserProfile::all().begin(), BrowserProfile::all().end(),
                                       [&](const BrowserProfile& row) { return row.bundleID == request.argument; });
        if (!known)
            return refuse(QStringLiteral("no browser %1 in the table").arg(request.argument));
        return request;
    }
    if (request.tool == QLatin1String("probe-browser") || request.tool == QLatin1String("probe-capture")) {
        // A stray argument is refused rather than ignored.
        if (!request.argument.isEmpty())
            return refuse(QStringLiteral("%1 takes no argument").arg(request.tool));
        return request;
    }
    return refuse(QStringLiteral("unknown tool %1").arg(request.tool));
}

QByteArray SingleInstance::toolMessage(const ToolRequest& request)
{
    // The counterpart of parseToolRequest(): tool "relaunch-browser" with argument "x" becomes
    // "@relaunch-browser x" and an empty line. The space is left out when there is no argument.
    QByteArray bytes = '@' + request.tool.toUtf8();
    if (!request.argument.isEmpty())
        bytes += ' ' + request.argument.toUtf8();
    return bytes + "\n\n";
}

namespace {

// Answers one tool request when its work has ended; a socket gone meanwhile gets nothing.
QCoro::Task<> answerTool(QPointer<QLocalSocket> socket, SingleInstance::ToolHandler handler,
                         SingleInstance::ToolRequest request)
{
    QByteArray answer;
    try {
        // handler and request are this coroutine's own copies, so they stay valid while the work
        // is suspended and serveTool() has long returned.
        QCoro::Task<QString> work = handler(request);
        const QString result = co_await work;
        answer = "tool-ok\n" + result.toUtf8();
    } catch (...) {
        // An error is sent as a single line, so line breaks in the description become spaces. A
        // result may have many lines, because closing the connection ends it. Catching everything
        // matters as nobody awaits this task.
        answer = "tool-error " + localizedDescription(std::current_exception()).toUtf8().replace('\n', ' ') + '\n';
    }
    // The QPointer turns null when the socket is deleted after a disconnect. The work is not
    // cancelled by that; only its answer is dropped.
    if (!socket)
        co_return;
    socket->write(answer);
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace

void SingleInstance::serveTool(QLocalSocket* socket, const QByteArray& line)
{
    // The request is complete, so its time limit ends here; left running, the timer would abort
    // the connection while a longer tool is still working.
    if (auto* readLimit = socket->findChild<QTimer*>(QStringLiteral("readLimit")))
        readLimit->stop();
    QString refusal;
    const std::optional<ToolRequest> request = parseToolRequest(line, &refusal);
    if (!request || !m_toolHandler) {
        if (!request)
            Log::warn(QStringLiteral("single instance: refused a tool request: ") + refusal);
        socket->write("tool-error " + (request ? QByteArray("this instance runs no tools") : refusal.toUtf8()) + '\n');
        socket->flush();
        socket->disconnectFromServer();
        return;
    }
    // The returned task is not kept: a QCoro coroutine starts at once and runs on after its task
    // object is gone.
    answerTool(QPointer<QLocalSocket>(socket), m_toolHandler, *request);
}

SingleInstance::ToolReply SingleInstance::requestTool(const QString& socketPath, const ToolRequest& request)
{
    ToolReply reply;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(handOffTimeoutMs))
        return reply;
    // Something accepted the connection, so notRunning no longer applies. The kind stays error
    // until a "tool-ok" answer is seen.
    reply.kind = ToolReply::Kind::error;
    if (!peerIsThisUser(socket.socketDescriptor())) {
        reply.text = QStringLiteral("the socket at %1 belongs to another user").arg(socketPath);
        return reply;
    }
    socket.write(toolMessage(request));
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(-1)) {
    }
    QByteArray answer;
    // The result carries no length, so the peer's closing marks its end. The size test stops the
    // loop soon after the limit is passed.
    while (socket.state() == QLocalSocket::ConnectedState && answer.size() <= maxMessageBytes) {
        if (!socket.waitForReadyRead(-1))
            break;
        answer += socket.readAll();
    }
    // Picks up bytes that came in together with the disconnect, after which the loop no longer
    // runs.
    answer += socket.readAll();
    if (answer.startsWith("tool-ok\n")) {
        reply.kind = ToolReply::Kind::ok;
        // Skips the 8 bytes of "tool-ok\n"; the error branch below skips the 11 of "tool-error ".
        reply.text = QString::fromUtf8(answer.mid(8));
    } else if (answer.startsWith("tool-error ")) {
        reply.text = QString::fromUtf8(answer.mid(11)).trimmed();
    } else if (answer.startsWith("ok\n")) {
        // "ok" is the answer to a URL hand-off, so the peer took the request line for a list of
        // URLs.
        reply.text = L("not supported by the running instance");
    } else {
        reply.text = L("The running instance closed the connection without an answer.");
    }
    return reply;
}

QList<QUrl> launchURLsFromArguments(const QStringList& arguments)
{
    QList<QUrl> urls;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.startsWith(QLatin1Char('-')) || argument.startsWith(QLatin1Char('/')))
            continue;
        const QUrl url(argument, QUrl::StrictMode);
        // "notes.txt" has no scheme and "c:/x" has one of a single letter, so both are left out.
        // "about:blank" has no host but a path and is taken.
        if (url.isValid() && url.scheme().size() > 1 && (!url.host().isEmpty() || !url.path().isEmpty()))
            urls.append(url);
    }
    return urls;
}
#include "moc_SingleInstance.cpp"
