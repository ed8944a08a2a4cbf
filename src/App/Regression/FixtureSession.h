#pragma once

#include "App/Regression/FixtureProtocols.h"
#include "App/Regression/LoopbackServer.h"
#include "App/Regression/RegressionCleanup.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>

#include <optional>

class QNetworkReply;

// A regression test's own network session: the network access manager it hands to the code under
// test, with at most one fake endpoint installed and a loopback server of its own.
//
// A request for a host of its fake goes, with its method, headers and body unchanged, to the
// session's server at http://127.0.0.1:<port>, path and query kept and the fixture host left in
// "Host"; the code under test meets Qt's real HTTP stack over a real socket. Every other request
// fails at once with HostNotFoundError without opening a socket, and "Unexpected request to "
// with its address (without query or credentials) is recorded in RegressionLog::shared().
//
// A session without a fake refuses everything: under --regression it is the process-wide
// session, so no test can reach the network even when the code under test regresses.
class FixtureSession : public QNetworkAccessManager {
    Q_OBJECT

public:
    static inline const QString unexpectedRequestPrefix = QStringLiteral("Unexpected request to ");

    // Registers itself in RegressionCleanup::shared() until it is gone.
    explicit FixtureSession(std::optional<FixtureFake> fake = std::nullopt, QObject* parent = nullptr);
    ~FixtureSession() override;

    template <typename Protocol>
    static FixtureSession* with(QObject* parent = nullptr) {
        return new FixtureSession(Protocol::fake(), parent);
    }

    // The session's server: what it received, for a test that checks what was sent.
    LoopbackServer& server() { return m_server; }
    // Whether the server is listening: false only when no loopback port could be had, and then
    // every request fails as unclaimed.
    bool isListening() const { return m_listening; }

    // Aborts every reply still open and deletes the session once control returns to the event
    // loop. Nothing it sent answers afterwards.
    void invalidateAndCancel();

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    QNetworkReply* refuse(Operation operation, const QNetworkRequest& request);

    std::optional<FixtureFake> m_fake;
    LoopbackServer m_server;
    bool m_listening = false;
    bool m_invalidated = false;
    QList<QPointer<QNetworkReply>> m_replies;
    RegressionCleanup::Handle m_cleanup = 0;
};
