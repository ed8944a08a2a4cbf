#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

// One running application per user and desktop session.
//
// Ownership is a lock: the running instance holds an exclusive flock on "<name>.lock" beside the
// socket for its whole life, and only the lock holder creates or removes the socket. A start that
// gets the lock is the running instance (a socket file left by a dead one is removed at once); a
// start that cannot get it hands its URLs (none for a plain reopen) to the holder, retrying while
// the holder is not listening yet, and never listens itself. Only the same user can connect: the
// folder and the socket are private to their owner, and every peer's credentials are checked
// before anything it sends is read.
//
// Wire format, one connection per hand-off: each URL in its encoded form on its own line, then
// an empty line; the running instance answers "ok\n" once it has taken them.
//
// A command-line tool that needs what lives in the running instance (its driven browser, its
// view of the desktop) sends instead one request line that no URL can be, "@<tool>" with an
// optional argument, then an empty line. The instance answers "tool-ok\n" and the result, or
// "tool-error <message>\n", and closes. Only the fixed tools are taken, a relaunch only for a row
// of the browser table, and no file path is ever taken from the socket. The peer has 5 s to send
// its request; the answer takes as long as the work.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // The socket the application uses: "<runtime dir>/veltora-pro.sock".
    static QString defaultSocketPath();
    // The lock file beside a socket: its name with ".sock" replaced by ".lock".
    static QString lockPathFor(const QString& socketPath);

    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Outcome {
        HandedOff, // a running instance took the URLs: this process should exit
        Primary,   // no instance was running: this process holds the lock and listens
        Failed,    // this process must not run: another instance did not take the URLs, or the
                   // lock could not be taken safely (failureDescription() says which)
    };
    // Becomes the running instance, or hands `urls` to the one that runs, trying for at most
    // `timeoutMs` in all.
    Outcome handOffOrListen(const QList<QUrl>& urls, int timeoutMs = handOffTimeoutMs);

    // Why the last handOffOrListen failed, for the user (localised, one sentence or two).
    QString failureDescription() const { return m_failure; }
    // Writes the failure to standard error and returns the exit status of a start that failed.
    int reportFailure() const;

    enum class Delivery {
        Delivered,   // the running instance answered "ok"
        NotReached,  // nobody accepted the connection: worth trying again
        NoAnswer,    // the message went out but no answer came in time (busy or stopped)
        Refused,     // the peer is not this user, or it dropped the message
    };
    // Client side only: delivers `urls` to the instance listening on `socketPath`.
    static Delivery deliver(const QString& socketPath, const QList<QUrl>& urls, int timeoutMs);
    static bool handOff(const QString& socketPath, const QList<QUrl>& urls, int timeoutMs = handOffTimeoutMs)
    {
        return deliver(socketPath, urls, timeoutMs) == Delivery::Delivered;
    }

    // Whether this object holds the lock, and whether it listens on the socket.
    bool isPrimary() const { return m_lockFd >= 0; }
    bool isListening() const;
    // Stops listening, removes the socket and lets go of the lock, so a new instance can take
    // both (the relauncher calls this before it starts the new instance).
    void release();
    // Takes the lock and listens. False when another instance holds the lock or the folder is
    // not private; when the socket alone cannot be created, the lock is kept (this stays the one
    // running instance) and later starts report that they cannot reach it.
    bool listen();

    QString socketPath() const { return m_socketPath; }

    // The most a peer may send before it is dropped.
    static constexpr qint64 maxMessageBytes = 256 * 1024;
    static constexpr int handOffTimeoutMs = 3000;

    // The bytes a hand-off of `urls` sends.
    static QByteArray message(const QList<QUrl>& urls);

    // ---- Tool requests
    struct ToolRequest {
        QString tool; // "relaunch-browser", "probe-browser" or "probe-capture"
        QString argument;
        bool operator==(const ToolRequest&) const = default;
    };
    // The request a line stands for ("@probe-browser"), or why it is refused.
    static std::optional<ToolRequest> parseToolRequest(const QByteArray& line, QString* refusal = nullptr);
    static QByteArray toolMessage(const ToolRequest& request);
    // Runs a request in this instance: the result text, or throws with the reason.
    using ToolHandler = std::function<QCoro::Task<QString>(ToolRequest request)>;
    void setToolHandler(ToolHandler handler) { m_toolHandler = std::move(handler); }

    struct ToolReply {
        enum class Kind { notRunning, ok, error } kind = Kind::notRunning;
        QString text; // the result, or the reason
    };
    // Client side: sends `request` to the instance listening on `socketPath` and waits for its
    // answer without a time limit, serving no event loop (a tool process has nothing else to do).
    static ToolReply requestTool(const QString& socketPath, const ToolRequest& request);

Q_SIGNALS:
    // URLs another launch handed over, in the order it sent them (empty for a plain reopen).
    void urlsReceived(const QList<QUrl>& urls);

private:
    enum class LockResult { Taken, Held, Failed };
    LockResult takeLock();
    void startServer();
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    void serveTool(QLocalSocket* socket, const QByteArray& line);

    QString m_socketPath;
    int m_lockFd = -1;
    std::unique_ptr<QLocalServer> m_server;
    QString m_failure;
    ToolHandler m_toolHandler;
};

// The URLs on a normal run's command line: arguments (after argument 0) that are absolute URLs
// with a scheme and a host or path; flags and plain file names are not URLs.
QList<QUrl> launchURLsFromArguments(const QStringList& arguments);
