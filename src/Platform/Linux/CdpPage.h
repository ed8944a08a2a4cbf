#pragma once

#include "Platform/Linux/CdpConnection.h"

#include <QPointer>

#include <optional>

namespace Platform {

// One tab of a browser reached through a CdpConnection: a page target with its own flattened
// session. Scripts run in the product's isolated world, where the page's own scripts can neither
// see nor replace what the product defines, or, for tests and harnesses, in the page's main world.
// Knows nothing of the application's runs; main thread only. Every call throws CdpError.
class CdpPage {
public:
    enum class World { isolated, main };

    // What a script gave back: the protocol's description of its completion value (type, value,
    // subtype, unserializableValue), or the text of the exception it threw.
    struct Evaluation {
        QJsonObject value;
        std::optional<QString> exception;
    };

    static inline const QString isolatedWorldName = QStringLiteral("veltora");

    // Attaches to an existing page target.
    static QCoro::Task<std::shared_ptr<CdpPage>> attach(QPointer<CdpConnection> connection, QString targetId);
    // Opens a new tab (in a new window when asked), loads `address` there and returns once the
    // page has loaded.
    static QCoro::Task<std::shared_ptr<CdpPage>> open(QPointer<CdpConnection> connection, QString address,
                                                      bool newWindow = false);

    QString targetId() const { return m_targetId; }
    QString sessionId() const { return m_sessionId; }

    // Runs `expression` and returns its value as plain data (returnByValue). The isolated world
    // is made for the current document on each call; a page where the browser cannot make it
    // (a browser-internal page) fails the call.
    QCoro::Task<Evaluation> evaluate(QString expression, World world = World::isolated,
                                     std::chrono::milliseconds deadline = CdpConnection::defaultDeadline);
    // Loads `address` and returns at the page's load event. A navigation the browser refuses
    // (an unreachable address) throws with the browser's reason.
    QCoro::Task<void> navigate(QString address, std::chrono::milliseconds deadline = CdpConnection::defaultDeadline);
    // Makes this the active tab of its window and brings the window forward.
    QCoro::Task<void> activate();
    QCoro::Task<void> close();
    // The visible part of the page as PNG bytes.
    QCoro::Task<QByteArray> screenshot();
    // Emulation.setVirtualTimePolicy: lets page timers run ahead of real time ("advance",
    // "pause", "pauseIfNetworkFetchesPending") with an optional budget in milliseconds.
    QCoro::Task<void> setVirtualTimePolicy(QString policy, std::optional<double> budgetMs = std::nullopt);
    // Any command of this tab's session.
    QCoro::Task<QJsonObject> call(QString method, QJsonObject params = {},
                                  std::chrono::milliseconds deadline = CdpConnection::defaultDeadline);

    // The text of an exception as a user would read it: its message without the stack.
    static QString exceptionText(const QJsonObject& exceptionDetails);

private:
    CdpPage(QPointer<CdpConnection> connection, QString targetId, QString sessionId);
    CdpConnection& connection() const;

    QPointer<CdpConnection> m_connection;
    QString m_targetId;
    QString m_sessionId;
    bool m_pageEventsEnabled = false;
};

} // namespace Platform
