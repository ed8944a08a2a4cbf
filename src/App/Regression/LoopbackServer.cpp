/*
 * Plays scripted HTTP responses to real clients over a loopback TCP or TLS socket and keeps what
 * they sent. Bytes collect per connection in readFrom() until a whole request is there; the
 * request is recorded, a response is taken from the queue, the handler or the 599 fallback, and
 * playNext() performs its steps one by one. A step that has to pause returns to the event loop,
 * and a timer, a drained send buffer or release() calls playNext() again. Each connection answers
 * one request at a time, while the request list, queue and counters are shared by all connections.
 * Nothing moves unless an event loop runs, which the wait functions provide.
 */
#include "App/Regression/LoopbackServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {

// Statuses outside the table, such as the 599 sent for unclaimed requests, get the neutral phrase
// "Status", so the status line always has its third part.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// An endless body is written until this much waits in the socket, and resumed below half of it.
constexpr qint64 endlessHighWater = 1024 * 1024;
constexpr qint64 endlessLowWater = endlessHighWater / 2;

bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- Request ------------------------------------------------------------------------------------

QByteArray LoopbackServer::Request::header(const QByteArray& name) const
{
    // The first match wins when a header is repeated. An absent header and one with an empty value
    // both give an empty result; hasHeader() tells them apart.
    for (const auto& [key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return {};
}

bool LoopbackServer::Request::hasHeader(const QByteArray& name) const
{
    for (const auto& pair : headers) {
        if (sameName(pair.first, name))
            return true;
    }
    return false;
}

bool LoopbackServer::Request::isAbsoluteForm() const
{
    const qsizetype scheme = target.indexOf("://");
    return scheme > 0 && !target.left(scheme).contains('/') && !target.startsWith('/');
}

QString LoopbackServer::Request::path() const
{
    if (isConnect())
        return {};
    QByteArray rest = target;
    if (isAbsoluteForm()) {
        rest = target.mid(target.indexOf("://") + 3);
        const qsizetype slash = rest.indexOf('/');
        rest = slash < 0 ? QByteArray("/") : rest.mid(slash);
    }
    const qsizetype query = rest.indexOf('?');
    return QString::fromUtf8(query < 0 ? rest : rest.left(query));
}

QString LoopbackServer::Request::host() const
{
    QByteArray authority;
    if (isConnect()) {
        authority = target;
    } else if (isAbsoluteForm()) {
        authority = target.mid(target.indexOf("://") + 3);
        const qsizetype end = authority.indexOf('/');
        if (end >= 0)
            authority.truncate(end);
        const qsizetype query = authority.indexOf('?');
        if (query >= 0)
            authority.truncate(query);
    } else {
        authority = header("Host").trimmed();
    }
    // Credentials before the host are never the host.
    if (const qsizetype at = authority.lastIndexOf('@'); at >= 0)
        authority = authority.mid(at + 1);
    if (authority.startsWith('[')) { // an IPv6 literal keeps its colons
        // "[::1]:443" has its bracket at 4, so three characters from index 1 give "::1". Without a
        // closing bracket, everything after the opening one is taken.
        const qsizetype close = authority.indexOf(']');
        return QString::fromUtf8(authority.mid(1, close < 0 ? -1 : close - 1)).toLower();
    }
    if (const qsizetype colon = authority.lastIndexOf(':'); colon >= 0)
        authority.truncate(colon);
    return QString::fromUtf8(authority).toLower();
}

// A body that is not valid JSON, or whose top level is an array, gives an empty object rather than
// an error.
QJsonObject LoopbackServer::Request::json() const
{
    return QJsonDocument::fromJson(body).object();
}

// ---- Response -----------------------------------------------------------------------------------

LoopbackServer::Response::Response(int status, Framing framing)
    : m_status(status)
    , m_framing(framing)
{
}

LoopbackServer::Response LoopbackServer::Response::json(const QJsonObject& object, int status)
{
    Response response(status);
    response.header("Content-Type", "application/json");
    response.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return response;
}

LoopbackServer::Response LoopbackServer::Response::text(int status, const QByteArray& body,
                                                                const QByteArray& contentType)
{
    Response response(status);
    response.header("Content-Type", contentType);
    // With no write step the body has no bytes, and playNext() sends the head on its own.
    if (!body.isEmpty())
        response.write(body);
    return response;
}

// The length of a stream is not known when the head goes out, so the end of the body is marked by
// closing the connection.
LoopbackServer::Response LoopbackServer::Response::eventStream(int status)
{
    Response response(status, Framing::closeDelimited);
    response.header("Content-Type", "text/event-stream");
    response.header("Cache-Control", "no-cache");
    return response;
}

LoopbackServer::Response LoopbackServer::Response::redirect(int status, const QUrl& location)
{
    Response response(status);
    response.header("Location", location.toEncoded());
    return response;
}

// Appends without replacing: setting a name twice sends two header lines. The framing header is
// added by playNext() and does not belong here.
LoopbackServer::Response& LoopbackServer::Response::header(const QByteArray& name, const QByteArray& value)
{
    m_headers.append({name, value});
    return *this;
}

LoopbackServer::Response& LoopbackServer::Response::write(const QByteArray& bytes)
{
    m_steps.append({Step::Kind::write, bytes, 0});
    return *this;
}

// Ten bytes in pieces of 4 give the offsets 4 and 8, hence writes of 4, 4 and 2 bytes with a wait
// between them. A piece size of zero or less counts as 1, without which the loop would not
// advance.
LoopbackServer::Response& LoopbackServer::Response::writeInPieces(const QByteArray& bytes, int pieceSize,
                                                                          int waitMs)
{
    QList<int> offsets;
    for (int offset = qMax(1, pieceSize); offset < bytes.size(); offset += qMax(1, pieceSize))
        offsets.append(offset);
    return writeSplitAt(bytes, offsets, waitMs);
}

// Offsets must ascend. One that does not move past the last cut, or lies at or beyond the end, is
// skipped together with its wait: {3, 3, 20} on ten bytes gives writes of 3 and 7 bytes.
LoopbackServer::Response& LoopbackServer::Response::writeSplitAt(const QByteArray& bytes,
                                                                         const QList<int>& offsets, int waitMs)
{
    int start = 0;
    for (int offset : offsets) {
        if (offset <= start || offset >= bytes.size())
            continue;
        write(bytes.mid(start, offset - start));
        wait(waitMs);
        start = offset;
    }
    return write(bytes.mid(start));
}

LoopbackServer::Response& LoopbackServer::Response::wait(int ms)
{
    m_steps.append({Step::Kind::wait, {}, ms});
    return *this;
}

// Steps added after this one are not reached, because playNext() keeps returning to it. With a
// wait of zero the pace is set by how fast the client reads.
LoopbackServer::Response& LoopbackServer::Response::writeForever(const QByteArray& bytes, int waitMs)
{
    m_steps.append({Step::Kind::endless, bytes, waitMs});
    return *this;
}

// Playing stops here until release() is called, then goes on with the step after this one. The
// request counts as in flight meanwhile.
LoopbackServer::Response& LoopbackServer::Response::hold()
{
    m_steps.append({Step::Kind::hold, {}, 0});
    return *this;
}

// Closes the connection at this point of the script. Write steps after it still count in a
// Content-Length, so a client promised 10 bytes may get 5 and see a truncated body.
LoopbackServer::Response& LoopbackServer::Response::drop()
{
    m_steps.append({Step::Kind::drop, {}, 0});
    return *this;
}

// The head then waits for the first body step or the end of the script. A wait, hold or drop
// before that leaves the client without even a status line.
LoopbackServer::Response& LoopbackServer::Response::delayHead()
{
    m_headFirst = false;
    return *this;
}

// ---- Server -------------------------------------------------------------------------------------

// One client connection and the response being played on it. Timers use the connection as their
// context, so nothing fires once it is gone.
struct LoopbackServer::Connection : QObject {
    QTcpSocket* socket = nullptr;
    // Received bytes not yet turned into a request: a partial one, or the next one sent while a
    // response is still playing.
    QByteArray buffer;
    // Set from the moment a request is complete until its response ends. It keeps readFrom() from
    // starting a second request and marks the connection as counted in m_inFlight.
    bool responding = false;
    bool holding = false;
    bool headSent = false;
    // Set when either side ends the connection. When the server ends it, this is set before the
    // socket disconnects, so that the disconnect is not taken for a client hangup.
    bool closed = false;
    bool pumping = false; // an endless step waits for the send buffer to drain
    bool closeAfterResponse = false; // a CONNECT: the server never tunnels
    Response response;
    // Index of the next step to play, already past the current one while a wait or hold is
    // pending.
    int step = 0;
};

LoopbackServer::LoopbackServer(QObject* parent)
    : QObject(parent)
{
}

LoopbackServer::~LoopbackServer()
{
    // Connections are children of this server; silence them before they go down with it.
    for (Connection* connection : std::as_const(m_connections)) {
        // abort() emits disconnected, and its handler would otherwise schedule the deletion of a
        // connection that goes down with this server anyway.
        QObject::disconnect(connection->socket, nullptr, nullptr, nullptr);
        connection->closed = true;
        connection->socket->abort();
    }
}

// listen() copies both into the server's configuration, so they must be set before it is called.
void LoopbackServer::useTls(QList<QSslCertificate> certificateChain, QSslKey key)
{
    m_tlsChain = std::move(certificateChain);
    m_tlsKey = std::move(key);
}

bool LoopbackServer::listen()
{
    if (isTls()) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificateChain(m_tlsChain);
        configuration.setPrivateKey(m_tlsKey);
        // The client is not asked for a certificate of its own.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(configuration);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // A TLS connection is ready only after its handshake, which pendingConnectionAvailable
    // reports; newConnection comes before it there.
    connect(m_server.get(), &QTcpServer::newConnection, this, &LoopbackServer::onNewConnection);
    // With both signals connected, onNewConnection() may run with nothing left to take. It loops
    // until no pending connection remains, so the extra call does nothing.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackServer::onNewConnection);
    // Port 0 lets the system choose a free port, so servers running side by side do not collide;
    // port() reports the choice.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 LoopbackServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QUrl LoopbackServer::url(const QString& path) const
{
    return url(QStringLiteral("127.0.0.1"), path);
}

QUrl LoopbackServer::url(const QString& host, const QString& path) const
{
    // The path goes in last. An escape in it such as %2F would otherwise look like the place
    // marker %2 to a later arg().
    return QUrl(QStringLiteral("%1://%2:%3%4")
                    .arg(isTls() ? QStringLiteral("https") : QStringLiteral("http"), host)
                    .arg(port())
                    .arg(path));
}

// Queued responses are used up in the order requests complete, across all connections, and come
// before the handler.
void LoopbackServer::enqueue(Response response)
{
    m_queue.append(std::move(response));
}

void LoopbackServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void LoopbackServer::setUnclaimedHook(UnclaimedHook hook)
{
    m_unclaimedHook = std::move(hook);
}

// The condition is checked before the deadline, so one that already holds succeeds even with a
// timeout of 0. Handlers, timers and other slots run inside this call, so the caller's state may
// change meanwhile.
bool LoopbackServer::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Wakes at least every 10 ms to look again, and serves sockets and timers in between.
        QEventLoop loop;
        QTimer::singleShot(std::min<qint64>(10, qMax<qint64>(1, deadline.remainingTime())), &loop, &QEventLoop::quit);
        loop.exec();
        // A nested event loop does not delete objects that its caller passed to deleteLater().
        // Sending those events here lets a condition that depends on such a deletion come true.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool LoopbackServer::waitForRequests(int count, int timeoutMs)
{
    // Requests that arrived before the call count too: with two already recorded, waiting for two
    // returns at once.
    return waitUntil([&] { return m_requests.size() >= count; }, timeoutMs);
}

// Counts clients that disconnected while a response was still playing. A disconnect between
// requests, or one made by the server, is not a hangup.
bool LoopbackServer::waitForHangups(int count, int timeoutMs)
{
    return waitUntil([&] { return m_clientHangups >= count; }, timeoutMs);
}

void LoopbackServer::release()
{
    // Works on a copy, so a change to m_connections while responses resume does not disturb the
    // loop.
    const QList<Connection*> connections = m_connections;
    for (Connection* connection : connections) {
        if (connection->holding && !connection->closed) {
            connection->holding = false;
            playNext(connection);
        }
    }
    Q_EMIT released();
}

void LoopbackServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto* connection = new Connection;
        connection->setParent(this);
        connection->socket = socket;
        // Ownership runs from server to connection to socket, so deleting the connection takes its
        // socket along.
        socket->setParent(connection);
        m_connections.append(connection);
        // The list holds plain pointers, so each connection must leave it on destruction;
        // otherwise release() or the destructor would touch a deleted object.
        connect(connection, &QObject::destroyed, this, [this, connection] { m_connections.removeOne(connection); });
        connect(socket, &QTcpSocket::readyRead, connection, [this, connection] { readFrom(connection); });
        connect(socket, &QTcpSocket::bytesWritten, connection, [this, connection] {
            // Posted, not called: a write from inside this signal would not signal again.
            if (connection->pumping && connection->socket->bytesToWrite() < endlessLowWater) {
                // Cleared before the call is posted, so further bytesWritten signals do not
                // schedule a second playNext() for the same pause.
                connection->pumping = false;
                QTimer::singleShot(0, connection, [this, connection] { playNext(connection); });
            }
        });
        connect(socket, &QTcpSocket::disconnected, connection, [this, connection] {
            if (!connection->closed && connection->responding) {
                ++m_clientHangups;
                endInFlight(connection);
            }
            connection->closed = true;
            connection->deleteLater();
        });
    }
}

// Runs on new data and again after a response, if bytes are left over. An incomplete request stays
// in the buffer and is parsed again from its start when more arrives. The loop picks up a
// following request at once when the response before it finished without pausing.
void LoopbackServer::readFrom(Connection* connection)
{
    connection->buffer += connection->socket->readAll();
    while (!connection->responding && !connection->closed) {
        const qsizetype headEnd = connection->buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = connection->buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QByteArray line = lines.at(i);
            if (line.endsWith('\r'))
                line.chop(1);
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            // Values keep trailing spaces, so a test sees exactly what the client sent.
            QByteArray value = line.mid(colon + 1);
            while (value.startsWith(' ') || value.startsWith('\t'))
                value.remove(0, 1);
            request.headers.append({name, value});
            if (sameName(name, "Content-Length"))
                contentLength = value.trimmed().toLongLong();
            if (sameName(name, "Transfer-Encoding") && value.contains("chunked"))
                qWarning("LoopbackServer: chunked request bodies are not supported");
        }
        // The 4 is the blank line "\r\n\r\n" that ends the head. With headEnd at 36 and a
        // Content-Length of 10, the request is complete at 50 bytes; anything beyond that belongs
        // to the next one.
        if (connection->buffer.size() < headEnd + 4 + contentLength)
            return;
        request.body = connection->buffer.mid(headEnd + 4, contentLength);
        connection->buffer.remove(0, headEnd + 4 + contentLength);

        m_requests.append(request);
        const int index = int(m_requests.size()) - 1;
        ++m_inFlight;
        m_peakInFlight = qMax(m_peakInFlight, m_inFlight);
        // Set before the handler and the signal run. If either spins an event loop, newly arrived
        // bytes only collect in the buffer and no second request starts on this connection.
        connection->responding = true;
        connection->closeAfterResponse = request.isConnect();

        Response response(599);
        if (!m_queue.isEmpty()) {
            response = m_queue.takeFirst();
        } else if (m_handler) {
            response = m_handler(request);
        } else {
            ++m_unclaimed;
            const QByteArray message = "LoopbackServer: no scripted response for " + request.method + ' '
                                       + request.target;
            response = Response::text(599, message);
            if (m_unclaimedHook)
                m_unclaimedHook(message);
            else
                qWarning("%s", message.constData());
        }
        // The request is already recorded under this index and its response chosen, but nothing
        // has been sent yet. A response enqueued from a slot here therefore serves a later
        // request.
        Q_EMIT requestReceived(index);
        startResponse(connection, std::move(response));
    }
}

void LoopbackServer::startResponse(Connection* connection, Response response)
{
    connection->response = std::move(response);
    connection->step = 0;
    connection->headSent = false;
    connection->holding = false;
    playNext(connection);
}

namespace {

QByteArray headOf(int status, const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& framingHeader,
                  bool closing)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    head += framingHeader;
    // A close-delimited response already carries this line as its framing header, so it is not
    // written twice.
    if (closing && !framingHeader.startsWith("Connection:"))
        head += "Connection: close\r\n";
    head += "\r\n";
    return head;
}

} // namespace

// Plays steps until one has to pause or the script ends. It is entered again from timers, the
// drained send buffer and release(), so all progress lives in the connection and none in local
// variables.
void LoopbackServer::playNext(Connection* connection)
{
    if (connection->closed)
        return;
    Response& response = connection->response;
    QTcpSocket* socket = connection->socket;

    // Can be called before every body step, since headSent lets only the first call through.
    const auto sendHead = [&] {
        if (connection->headSent)
            return;
        connection->headSent = true;
        QByteArray framing;
        switch (response.m_framing) {
        case Response::Framing::contentLength: {
            qint64 total = 0;
            for (const auto& step : std::as_const(response.m_steps)) {
                if (step.kind == Response::Step::Kind::write)
                    total += step.bytes.size();
                // An endless body has no true length, so 2^40 bytes are declared to keep the
                // client reading. The cast matters: a shift by 40 does not fit a 32-bit int.
                if (step.kind == Response::Step::Kind::endless)
                    total += qint64(1) << 40;
            }
            framing = "Content-Length: " + QByteArray::number(total) + "\r\n";
            break;
        }
        case Response::Framing::closeDelimited:
            framing = "Connection: close\r\n";
            break;
        case Response::Framing::chunked:
            framing = "Transfer-Encoding: chunked\r\n";
            break;
        }
        socket->write(headOf(response.m_status, response.m_headers, framing, connection->closeAfterResponse));
    };

    // An endless first step brings the index back to 0 on each round, and headSent then keeps the
    // head from being sent again.
    if (connection->step == 0 && response.m_headFirst)
        sendHead();

    while (connection->step < response.m_steps.size()) {
        const Response::Step step = response.m_steps.at(connection->step++);
        switch (step.kind) {
        case Response::Step::Kind::write:
            sendHead();
            writeBody(connection, step.bytes);
            socket->flush();
            break;
        case Response::Step::Kind::endless:
            sendHead();
            // The step repeats: it is never left behind.
            --connection->step;
            // Nothing to repeat: the response stays open and silent until the client leaves.
            // Unlike a hold, release() does not resume it.
            if (step.bytes.isEmpty())
                return;
            if (step.ms > 0) {
                writeBody(connection, step.bytes);
                socket->flush();
                QTimer::singleShot(step.ms, connection, [this, connection] { playNext(connection); });
                return;
            }
            // Fills the send buffer to 1 MiB and stops. The bytesWritten handler resumes once less
            // than 512 KiB waits, so a slow client cannot make the buffer grow without limit.
            while (socket->bytesToWrite() < endlessHighWater)
                writeBody(connection, step.bytes);
            connection->pumping = true;
            return;
        case Response::Step::Kind::wait:
            // Pushes out what was written so far, so that the client sees the pause between two
            // pieces instead of receiving both together.
            socket->flush();
            QTimer::singleShot(step.ms, connection, [this, connection] { playNext(connection); });
            return;
        case Response::Step::Kind::hold:
            socket->flush();
            connection->holding = true;
            return;
        case Response::Step::Kind::drop:
            socket->flush();
            // Leaves without the closing chunk that a chunked body needs, so the client can tell
            // that the body was cut off.
            finishResponse(connection, true);
            return;
        }
    }
    // Reached with the head unsent when a delayed head met no body step, as in a script made only
    // of waits.
    sendHead();
    if (response.m_framing == Response::Framing::chunked)
        socket->write("0\r\n\r\n");
    finishResponse(connection,
                   response.m_framing == Response::Framing::closeDelimited || connection->closeAfterResponse);
}

// Each write becomes one chunk with its size in hexadecimal: 26 bytes go out after "1a". An empty
// write is left out, because a chunk of size zero would end the body. The byte counter leaves out
// the chunk framing.
void LoopbackServer::writeBody(Connection* connection, const QByteArray& bytes)
{
    m_bodyBytesSent += bytes.size();
    if (connection->response.m_framing == Response::Framing::chunked) {
        if (!bytes.isEmpty())
            connection->socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
    } else {
        connection->socket->write(bytes);
    }
}

// Ends the request's in-flight state before the connection closes or goes on, so the disconnect
// that follows a close by the server is not counted as a client hangup.
void LoopbackServer::finishResponse(Connection* connection, bool closeAfter)
{
    endInFlight(connection);
    if (closeAfter) {
        // Pending bytes still go out; the disconnected handler disposes of the connection.
        connection->closed = true;
        connection->socket->disconnectFromHost();
        return;
    }
    connection->socket->flush();
    // The client may already have sent its next request on this connection.
    if (!connection->buffer.isEmpty() || connection->socket->bytesAvailable() > 0)
        QTimer::singleShot(0, connection, [this, connection] { readFrom(connection); });
}

void LoopbackServer::endInFlight(Connection* connection)
{
    // Both the end of a response and a disconnect come through here. The check lets m_inFlight
    // drop only once per request, whichever comes first.
    if (!connection->responding)
        return;
    connection->responding = false;
    connection->holding = false;
    --m_inFlight;
}
#include "moc_LoopbackServer.cpp"
