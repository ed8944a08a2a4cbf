#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One running application per user and desktop session. The first normal run listens on a local
// socket in the session's runtime folder; a later normal run hands its URLs (none for a plain
// reopen) to it and exits. Only the same user can connect: the socket file is private to its
// owner and every peer's credentials are checked before anything it sends is read.
//
// Wire format, one connection per hand-off: each URL in its encoded form on its own line, then
// an empty line; the running instance answers "ok\n" once it has taken them.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // The socket the application uses: "<runtime dir>/veltora-pro.sock".
    static QString defaultSocketPath();

    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Outcome {
        HandedOff, // a running instance took the URLs: this process should exit
        Primary,   // no instance was running: this process now listens
        Failed,    // neither: nobody answered and the socket could not be taken
    };
    // Hands `urls` to a running instance, or becomes the running instance.
    Outcome handOffOrListen(const QList<QUrl>& urls, int timeoutMs = 3000);

    // Client side only: delivers `urls` to the instance listening on `socketPath`.
    static bool handOff(const QString& socketPath, const QList<QUrl>& urls, int timeoutMs = 3000);

    bool isListening() const;
    // Stops listening and removes the socket, so a new instance can take it (the relauncher
    // calls this before it starts the new instance); listen() takes it again.
    void release();
    bool listen();

    QString socketPath() const { return m_socketPath; }

    // The most a peer may send before it is dropped.
    static constexpr qint64 maxMessageBytes = 256 * 1024;

Q_SIGNALS:
    // URLs another launch handed over, in the order it sent them (empty for a plain reopen).
    void urlsReceived(const QList<QUrl>& urls);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QString m_socketPath;
    std::unique_ptr<QLocalServer> m_server;
};

// The URLs on a normal run's command line: arguments (after argument 0) that are absolute URLs
// with a scheme and a host or path; flags and plain file names are not URLs.
QList<QUrl> launchURLsFromArguments(const QStringList& arguments);
