/*
 * Speaks the browser's DevTools protocol over a pair of pipes, as JSON messages that each end in a
 * zero byte. A call gets an id, is stored under it and written out; the reader splits the incoming
 * bytes into messages and hands an answer to the call with its id, or an event to the expectations
 * that match it and then to the signal's receivers. Every outcome, be it an answer, an event, a
 * deadline or the end of the pipe, passes through one function that records it once and schedules
 * the waiting coroutine. An expectation has to be registered before the command that triggers its
 * event, and waited for afterwards.
 */
#include "Platform/Linux/CdpConnection.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <coroutine>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

// m_what is built from m_message because the parameter has already been moved from; this needs
// m_message to be declared before m_what in the class.
CdpError::CdpError(Kind kind, int code, QString message)
    : m_kind(kind)
    , m_code(code)
    , m_message(std::move(message))
    , m_what(m_message.toUtf8())
{
}

// The state of one awaited outcome, shared by the coroutine and whoever completes it. Once done is
// set, the first outcome is final. There is room for one handle, so only one coroutine may await
// it.
struct CdpConnection::Pending {
    std::coroutine_handle<> handle;
    std::optional<QJsonObject> result;
    std::optional<CdpError> error;
    std::unique_ptr<QTimer> timer;
    bool done = false;
};

// The connection keeps only a weak reference to this, so the caller must hold on to it; letting go
// of it cancels the expectation.
class CdpConnection::Expectation {
public:
    QString method;
    QString sessionId;
    std::shared_ptr<Pending> pending = std::make_shared<Pending>();
};

// Suspends the calling coroutine until its answer, its deadline or the end of the pipe. The
// coroutine is always resumed from the event loop, never from inside the reader, so whatever it
// does next (another call, destroying the connection) cannot disturb the read in progress.
class CdpConnection::Awaiter {
public:
    explicit Awaiter(std::shared_ptr<Pending> pending)
        : m_pending(std::move(pending))
    {
    }
    // True when the outcome came before the await, for instance an event that arrived between
    // expect and wait; the coroutine then goes on without suspending.
    bool await_ready() const noexcept { return m_pending->done; }
    void await_suspend(std::coroutine_handle<> handle) { m_pending->handle = handle; }
    QJsonObject await_resume() const
    {
        if (m_pending->error)
            throw *m_pending->error;
        return m_pending->result.value_or(QJsonObject());
    }

private:
    std::shared_ptr<Pending> m_pending;
};

// Takes over both descriptors, which shutDown closes. They must be non-blocking: the read and
// write loops run until the system reports EAGAIN, and a blocking descriptor would stall the event
// loop there.
CdpConnection::CdpConnection(int readFd, int writeFd, QObject* parent)
    : QObject(parent)
    , m_readFd(readFd)
    , m_writeFd(writeFd)
{
    ::fcntl(m_readFd, F_SETFL, ::fcntl(m_readFd, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_writeFd, F_SETFL, ::fcntl(m_writeFd, F_GETFL) | O_NONBLOCK);
    m_readNotifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
    m_writeNotifier = new QSocketNotifier(m_writeFd, QSocketNotifier::Write, this);
    // A pipe with room is always writable, so this notifier would fire without pause; it is on
    // only while output is left over.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { flushWrites(); });
}

CdpConnection::~CdpConnection()
{
    shutDown();
}

// The arguments are taken by value because a coroutine can outlive the caller's variables.
// Failures reach the caller as a CdpError thrown from the await, also when the connection was
// closed beforehand.
QCoro::Task<QJsonObject> CdpConnection::call(QString method, QJsonObject params, QString sessionId,
                                              std::chrono::milliseconds deadline)
{
    auto pending = std::make_shared<Pending>();
    if (!m_open) {
        pending->done = true;
        pending->error = CdpError(CdpError::Kind::closed, 0, QStringLiteral("The browser's pipe has ended"));
    } else {
        const qint64 id = m_nextId++;
        QJsonObject message{{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
        if (!sessionId.isEmpty())
            message.insert(QStringLiteral("sessionId"), sessionId);
        // Stored before anything is written: a failing write shuts the connection down, and that
        // can only fail the calls it finds here. Otherwise this one would wait forever.
        m_pending.insert(id, pending);
        pending->timer = std::make_unique<QTimer>();
        pending->timer->setSingleShot(true);
        connect(pending->timer.get(), &QTimer::timeout, this, [this, id, method] {
            settle(id, std::nullopt,
                   CdpError(CdpError::Kind::deadline, 0, QStringLiteral("No answer to %1 in time").arg(method)));
        });
        pending->timer->start(deadline);
        m_outbox += QJsonDocument(message).toJson(QJsonDocument::Compact);
        // The zero byte can serve as the separator since JSON text escapes control characters and
        // never contains one itself.
        m_outbox += '\0';
        flushWrites();
    }
    // Uses nothing of the connection, only the shared state, so the connection may be destroyed
    // while the coroutine is suspended.
    co_return co_await Awaiter(pending);
}

void CdpConnection::close()
{
    shutDown();
}

void CdpConnection::readAvailable()
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(m_readFd, buffer, sizeof buffer);
        if (got > 0) {
            m_inbox.append(buffer, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // End of the pipe (or a read error): the browser is gone. Answers already read still count.
        QPointer<CdpConnection> alive(this);
        qsizetype end;
        // The message is taken out of the inbox before it is dispatched, so a nested read cannot
        // deliver it twice. An unfinished message at the end is dropped.
        while (alive && (end = m_inbox.indexOf('\0')) >= 0) {
            const QByteArray message = m_inbox.left(end);
            m_inbox.remove(0, end + 1);
            dispatch(message);
        }
        if (alive)
            shutDown();
        return;
    }
    QPointer<CdpConnection> alive(this);
    qsizetype end;
    // A receiver may delete or close the connection during dispatch. The pointer is tested first,
    // since the other conditions read members. Bytes after the last zero stay in the inbox until
    // the rest of their message arrives.
    while (alive && m_open && (end = m_inbox.indexOf('\0')) >= 0) {
        const QByteArray message = m_inbox.left(end);
        m_inbox.remove(0, end + 1);
        dispatch(message);
    }
}

void CdpConnection::flushWrites()
{
    while (m_open && !m_outbox.isEmpty()) {
        const ssize_t written = ::write(m_writeFd, m_outbox.constData(), size_t(m_outbox.size()));
        if (written > 0) {
            // A pipe may take only part of the data: of 100000 bytes with 65536 written, 34464
            // stay queued, and the notifier resumes the work once there is room.
            m_outbox.remove(0, written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_writeNotifier->setEnabled(true);
            return;
        }
        shutDown(); // EPIPE: the browser has closed its end
        // Leaves at once, as a receiver of closed() may have deleted the connection.
        return;
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
}

void CdpConnection::dispatch(const QByteArray& message)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return; // not a protocol message; nothing waits for it
    const QJsonObject object = document.object();
    const QJsonValue id = object.value(QStringLiteral("id"));
    if (object.contains(QStringLiteral("id"))) {
        // Our ids are whole numbers counted up from 1, exact in a JSON number. Anything else
        // (1.5, 1e300, a string) answers no call of ours: converting it would truncate onto
        // another call's id, or be undefined.
        constexpr double largestExact = 9007199254740992.0; // 2^53
        const double number = id.isDouble() ? id.toDouble() : -1;
        if (!(number >= 1 && number <= largestExact) || std::floor(number) != number)
            return;
        const qint64 key = qint64(number);
        if (object.contains(QStringLiteral("error"))) {
            const QJsonObject failure = object.value(QStringLiteral("error")).toObject();
            settle(key, std::nullopt,
                   CdpError(CdpError::Kind::protocol, failure.value(QStringLiteral("code")).toInt(),
                            failure.value(QStringLiteral("message")).toString()));
        } else {
            // A missing result, or one that is not an object, counts as success with an empty
            // object.
            settle(key, object.value(QStringLiteral("result")).toObject(), std::nullopt);
        }
        return;
    }
    const QString method = object.value(QStringLiteral("method")).toString();
    if (method.isEmpty())
        return;
    const QString sessionId = object.value(QStringLiteral("sessionId")).toString();
    const QJsonObject params = object.value(QStringLiteral("params")).toObject();
    // Every matching expectation is fulfilled, each by one event only. The index moves on only
    // past entries that stay, because removal shifts the next one into place. Abandoned and
    // timed-out entries are cleared on the way.
    for (qsizetype i = 0; i < m_expectations.size();) {
        const std::shared_ptr<Expectation> expectation = m_expectations.at(i).lock();
        if (!expectation || expectation->pending->done) {
            m_expectations.removeAt(i);
            continue;
        }
        // The session must match exactly; an empty one matches only events that carry no session.
        if (expectation->method == method && expectation->sessionId == sessionId) {
            m_expectations.removeAt(i);
            finish(expectation->pending, params, std::nullopt);
            continue;
        }
        ++i;
    }
    // Comes last because a receiver may destroy the connection.
    Q_EMIT eventReceived(method, params, sessionId);
}

std::shared_ptr<CdpConnection::Expectation> CdpConnection::expect(QString method, QString sessionId)
{
    auto expectation = std::make_shared<Expectation>();
    expectation->method = std::move(method);
    expectation->sessionId = std::move(sessionId);
    if (!m_open) {
        expectation->pending->done = true;
        expectation->pending->error =
            CdpError(CdpError::Kind::closed, 0, QStringLiteral("The browser's pipe has ended"));
    } else {
        m_expectations.append(expectation);
    }
    return expectation;
}

// The deadline counts from here, not from expect. The parameter keeps the expectation alive in the
// coroutine frame, and with it the connection's weak reference.
QCoro::Task<QJsonObject> CdpConnection::wait(std::shared_ptr<Expectation> expectation,
                                             std::chrono::milliseconds deadline)
{
    const std::shared_ptr<Pending> pending = expectation->pending;
    if (!pending->done) {
        pending->timer = std::make_unique<QTimer>();
        pending->timer->setSingleShot(true);
        const QString method = expectation->method;
        // The state owns the timer and this handler holds the state, a cycle that finish breaks by
        // disconnecting the timer.
        connect(pending->timer.get(), &QTimer::timeout, this, [pending, method] {
            finish(pending, std::nullopt,
                   CdpError(CdpError::Kind::deadline, 0, QStringLiteral("No %1 in time").arg(method)));
        });
        pending->timer->start(deadline);
    }
    co_return co_await Awaiter(pending);
}

void CdpConnection::settle(qint64 id, std::optional<QJsonObject> result, std::optional<CdpError> error)
{
    // An unknown id yields a null pointer, which finish ignores; so an answer arriving after its
    // deadline has no effect.
    finish(m_pending.take(id), std::move(result), std::move(error));
}

void CdpConnection::finish(const std::shared_ptr<Pending>& pending, std::optional<QJsonObject> result,
                           std::optional<CdpError> error)
{
    if (!pending || pending->done)
        return;
    pending->done = true;
    pending->result = std::move(result);
    pending->error = std::move(error);
    if (pending->timer) {
        pending->timer->stop();
        pending->timer->disconnect();
        // The timer may be the sender of this very call; let it go from the event loop.
        pending->timer.release()->deleteLater();
    }
    // Nobody is suspended yet; the coroutine will find done set when it awaits.
    if (!pending->handle)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object a queued call has nowhere to go, so the coroutine is resumed
    // directly.
    if (!app) {
        pending->handle.resume();
        return;
    }
    // Queued on the application, not on the connection, so that it still runs after the connection
    // is gone.
    QMetaObject::invokeMethod(app, [pending] { pending->handle.resume(); }, Qt::QueuedConnection);
}

void CdpConnection::shutDown()
{
    // The flag is cleared before anything else happens, so a repeated or nested call, such as the
    // destructor after close(), does nothing.
    if (!m_open)
        return;
    m_open = false;
    // The notifiers go before the descriptors are closed, as they must not watch a number the
    // system may hand out again.
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    if (m_readFd >= 0)
        ::close(m_readFd);
    if (m_writeFd >= 0)
        ::close(m_writeFd);
    m_readFd = m_writeFd = -1;
    m_outbox.clear();
    // Works on a copy of the ids, because settle removes each entry from the container.
    const QList<qint64> ids = m_pending.keys();
    for (const qint64 id : ids)
        settle(id, std::nullopt, CdpError(CdpError::Kind::closed, 0, QStringLiteral("The browser's pipe has ended")));
    const QList<std::weak_ptr<Expectation>> expectations = std::exchange(m_expectations, {});
    for (const std::weak_ptr<Expectation>& weak : expectations) {
        if (const std::shared_ptr<Expectation> expectation = weak.lock())
            finish(expectation->pending, std::nullopt,
                   CdpError(CdpError::Kind::closed, 0, QStringLiteral("The browser's pipe has ended")));
    }
    Q_EMIT closed();
}

} // namespace Platform
#include "moc_CdpConnection.cpp"
