#pragma once

#include "LoopbackHttpServer.h"
#include "TestCertificateAuthority.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

// When a reply goes out: at once, after `waitMs`, or only at LoopbackServer::release(). Head and
// body wait alike.
struct ReplyPace {
    bool held = false;
    int waitMs = 0;
};

// The account service (or the managed cloud's gateway) as a test stands it up: a loopback https
// server with a certificate of the test's authority, answering each path with what the test
// scripted for it and recording every request. A path nobody scripted gets 404 and fails the
// running test.
class AccountServiceFake {
public:
    explicit AccountServiceFake(const TestCertificateAuthority& authority);

    // Starts the server; false when no port could be had.
    bool listen();
    // "https://localhost:<port>", the address a test gives the store as its portal.
    QString portal() const;
    LoopbackHttpServer& server() { return m_server; }

    // Answers every request for `path` with `response`, from now on.
    void reply(const QString& path, const LoopbackServer::Response& response);
    // Answers the next request for `path` with `response`, before any standing reply.
    void replyOnce(const QString& path, const LoopbackServer::Response& response);

    // The requests for `path`, in arrival order.
    QList<LoopbackServer::Request> requests(const QString& path) const;

    // `object` as JSON with the status, at the pace given.
    static LoopbackServer::Response json(const QJsonObject& object, int status = 200, ReplyPace pace = {});
    // {"user": <user>} with the status.
    static LoopbackServer::Response profile(const QJsonObject& user, int status = 200, ReplyPace pace = {});

private:
    LoopbackHttpServer m_server;
    QHash<QString, LoopbackServer::Response> m_standing;
    QHash<QString, QList<LoopbackServer::Response>> m_once;
};
