#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <memory>

class QSocketNotifier;

namespace Platform {

// A failed DevTools call: the browser answered with an error, the call's deadline passed, or the
// pipe ended before the answer came.
class CdpError : public std::exception {
public:
    enum class Kind { protocol, deadline, closed };

    CdpError(Kind kind, int code, QString message);

    Kind kind() const { return m_kind; }
    // The protocol's error code (protocol), or 0.
    int code() const { return m_code; }
    QString message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    int m_code;
    QString m_message;
    QByteArray m_what;
};

// One DevTools-protocol conversation with a browser over a pair of pipe descriptors (the
// browser's --remote-debugging-pipe): every message is one JSON text ended by a NUL byte. Calls
// carry their own request ids and may name a flattened target session; answers are matched by id,
// so calls may overlap. Events are passed on as they arrive. Knows nothing of tabs or of the
// application's runs; main thread only.
class CdpConnection : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultDeadline{30000};

    // Takes ownership of both descriptors (read: the browser's answers; write: our commands).
    CdpConnection(int readFd, int writeFd, QObject* parent = nullptr);
    ~CdpConnection() override;

    bool isOpen() const { return m_open; }

    // Sends one command and returns its `result`. Throws CdpError: `protocol` with the browser's
    // code and message, `deadline` when no answer came in time, `closed` when the pipe ended
    // (before or during the call).
    QCoro::Task<QJsonObject> call(QString method, QJsonObject params = {}, QString sessionId = {},
                                  std::chrono::milliseconds deadline = defaultDeadline);

    // Closes both pipe ends; every call still waiting ends with `closed`.
    void close();

    // An event awaited by a caller. Made before the command that causes the event, so an event
    // that arrives before the wait begins is kept.
    class Expectation;
    std::shared_ptr<Expectation> expect(QString method, QString sessionId = {});
    // The params of the expected event. Throws CdpError `deadline` or `closed`.
    QCoro::Task<QJsonObject> wait(std::shared_ptr<Expectation> expectation,
                                  std::chrono::milliseconds deadline = defaultDeadline);

Q_SIGNALS:
    // A protocol event; `sessionId` is empty for browser-level events.
    void eventReceived(const QString& method, const QJsonObject& params, const QString& sessionId);
    // The pipe ended (the browser quit, or close() was called). Emitted once.
    void closed();

private:
    struct Pending;
    class Awaiter;

    void readAvailable();
    void flushWrites();
    void dispatch(const QByteArray& message);
    void settle(qint64 id, std::optional<QJsonObject> result, std::optional<CdpError> error);
    static void finish(const std::shared_ptr<Pending>& pending, std::optional<QJsonObject> result,
                       std::optional<CdpError> error);
    void shutDown();

    int m_readFd = -1;
    int m_writeFd = -1;
    bool m_open = true;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_inbox;
    QByteArray m_outbox;
    qint64 m_nextId = 1;
    QHash<qint64, std::shared_ptr<Pending>> m_pending;
    QList<std::weak_ptr<Expectation>> m_expectations;
};

} // namespace Platform
