#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>

class QTcpSocket;

// A real HTTP/1.1 server on 127.0.0.1, on a free port, for the regression suite's fixture
// endpoints and for tests of the behaviours only a socket shows: bodies split at arbitrary
// points, CRLF line ends, slow or stalled replies, connections dropped mid-body, redirects, and
// clients that hang up early. Each request is answered by the next queued Response, else by the
// handler; a request nobody scripted gets 599 and is reported to the unclaimed hook. Every
// request is recorded with its headers and body, in arrival order. It lives on the thread that
// made it and answers from that thread's event loop.
//
// With a certificate and key (useTls, before listen) it serves the same scripts over TLS, for the
// clients that must talk https; the client decides whom it trusts.
//
// It can also stand as a client's HTTP proxy: requests then name their address in absolute form
// ("GET http://host/path"), and https addresses arrive as CONNECT host:port. The server never
// opens a tunnel: a CONNECT is answered like any request and its connection closed after the
// answer.
class LoopbackServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray target; // as sent: path and query, an absolute address, or CONNECT's host:port
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray& name) const; // case-insensitive; empty when absent
        bool hasHeader(const QByteArray& name) const;
        // The path without the query, also of an absolute address ("/" when it has none); empty
        // for CONNECT.
        QString path() const;
        // The host the request is meant for, lower-case and without the port: from an absolute
        // address or CONNECT's target, else from the Host header.
        QString host() const;
        // Whether the target is an absolute address, as clients send it to a proxy.
        bool isAbsoluteForm() const;
        bool isConnect() const { return method == "CONNECT"; }
        QJsonObject json() const; // the body as a JSON object (empty when it is not one)
    };

    // What to send back, as a script of steps played in order on the connection.
    class Response {
    public:
        enum class Framing {
            contentLength, // Content-Length of all written bytes; the connection stays open
            closeDelimited, // no length: the body ends when the server closes the connection
            chunked, // each write() is one chunk, then the terminating chunk
        };

        explicit Response(int status = 200, Framing framing = Framing::contentLength);

        static Response json(const QJsonObject& object, int status = 200);
        static Response text(int status, const QByteArray& body, const QByteArray& contentType = "text/plain");
        // A server-sent-event stream: close-delimited, text/event-stream; add the events with write().
        static Response eventStream(int status = 200);
        static Response redirect(int status, const QUrl& location);

        Response& header(const QByteArray& name, const QByteArray& value);
        // Body bytes, sent at this point of the script.
        Response& write(const QByteArray& bytes);
        // The bytes in pieces of `pieceSize`, with `waitMs` between two pieces.
        Response& writeInPieces(const QByteArray& bytes, int pieceSize, int waitMs = 0);
        // The bytes cut at the given offsets, with `waitMs` between two pieces.
        Response& writeSplitAt(const QByteArray& bytes, const QList<int>& offsets, int waitMs = 0);
        Response& wait(int ms);
        // Sends `bytes` again and again, with `waitMs` between two sends, until the client hangs
        // up: an endless body, an endless line, or a trickle of a byte every `waitMs`. Without a
        // wait it keeps the socket's send buffer topped up. Steps after it never run; with
        // contentLength framing the head announces a length that is never reached.
        Response& writeForever(const QByteArray& bytes, int waitMs = 0);
        // Pauses until LoopbackServer::release() (or the test ends).
        Response& hold();
        // Closes the connection at this point, finished or not. Writes after it are never sent but
        // still count in Content-Length, so `write(a).drop().write(b)` is a body cut short.
        Response& drop();
        // Sends nothing before this step, not even the status line (headers go out with the first
        // write, or at the end). By default the head goes out first, before any wait.
        Response& delayHead();

        int status() const { return m_status; }

    private:
        friend class LoopbackServer;
        struct Step {
            enum class Kind { write, wait, hold, drop, endless };
            Kind kind;
            QByteArray bytes;
            int ms = 0;
        };
        int m_status;
        Framing m_framing;
        bool m_headFirst = true;
        QList<QPair<QByteArray, QByteArray>> m_headers;
        QList<Step> m_steps;
    };

    using Handler = std::function<Response(const Request&)>;
    // Told about each request that found neither a queued response nor a handler, with
    // "LoopbackServer: no scripted response for <method> <target>".
    using UnclaimedHook = std::function<void(const QByteArray& message)>;

    explicit LoopbackServer(QObject* parent = nullptr);
    ~LoopbackServer() override;

    // Serves over TLS with `certificate` (and its chain after it) and `key`, from the next
    // listen() on.
    void useTls(QList<QSslCertificate> certificateChain, QSslKey key);
    bool isTls() const { return !m_tlsChain.isEmpty(); }

    // Starts listening on a free port of 127.0.0.1; false when that fails.
    bool listen();
    quint16 port() const;
    // http://127.0.0.1:<port> followed by `path` (https with TLS).
    QUrl url(const QString& path = QString()) const;
    // The same address spelled with `host` (e.g. "localhost"), for a second origin on this server.
    QUrl url(const QString& host, const QString& path) const;

    void enqueue(Response response);
    void setHandler(Handler handler);
    // Without a hook, an unclaimed request is logged as a warning.
    void setUnclaimedHook(UnclaimedHook hook);

    const QList<Request>& requests() const { return m_requests; }
    // Waits (running the event loop) until `count` requests have arrived.
    bool waitForRequests(int count, int timeoutMs = 5000);
    // Runs the event loop until `condition` holds or `timeoutMs` has passed; true when it holds.
    // Objects deleted later are deleted while it waits.
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs);
    // Requests received whose response has not finished yet, and the most there ever were.
    int inFlight() const { return m_inFlight; }
    int peakInFlight() const { return m_peakInFlight; }
    // Body bytes sent so far, over all connections.
    qint64 bodyBytesSent() const { return m_bodyBytesSent; }
    // Connections the client closed while their response was still being sent or held.
    int clientHangups() const { return m_clientHangups; }
    bool waitForHangups(int count, int timeoutMs = 5000);
    // Requests that found no scripted response.
    int unclaimedCount() const { return m_unclaimed; }

    // Resumes every response paused in hold().
    void release();

Q_SIGNALS:
    void requestReceived(int index);
    void released();

private:
    struct Connection;
    void onNewConnection();
    void readFrom(Connection* connection);
    void startResponse(Connection* connection, Response response);
    void playNext(Connection* connection);
    void writeBody(Connection* connection, const QByteArray& bytes);
    void finishResponse(Connection* connection, bool closeAfter);
    void endInFlight(Connection* connection);

    std::unique_ptr<QTcpServer> m_server;
    QList<QSslCertificate> m_tlsChain;
    QSslKey m_tlsKey;
    QList<Request> m_requests;
    QList<Response> m_queue;
    Handler m_handler;
    QList<Connection*> m_connections;
    int m_inFlight = 0;
    int m_peakInFlight = 0;
    int m_clientHangups = 0;
    qint64 m_bodyBytesSent = 0;
    int m_unclaimed = 0;
    UnclaimedHook m_unclaimedHook;
};
