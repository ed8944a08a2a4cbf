/*
 * Scripts a loopback TLS server from two tables keyed by request path. The handler set in the
 * constructor reads both tables at the time of each request, so a test may add replies after
 * listen(). One-time replies are used up in the order they were added, then the standing reply
 * answers.
 */
#include "AccountServiceFake.h"

#include <QJsonDocument>
#include <QTest>

AccountServiceFake::AccountServiceFake(const TestCertificateAuthority& authority)
{
    m_server.useTls(authority.serverChain(), authority.serverKey());
    m_server.setHandler([this](const LoopbackServer::Request& request) {
        const QString path = request.path();
        // A used-up list stays in the hash, so a found path can still have nothing left to take.
        // With two one-time replies and a standing one, the third request gets the standing one.
        if (auto once = m_once.find(path); once != m_once.end() && !once->isEmpty())
            return once->takeFirst();
        if (auto standing = m_standing.constFind(path); standing != m_standing.constEnd())
            return *standing;
        const QByteArray message = "AccountServiceFake: nothing scripted for " + request.method + ' ' + request.target;
        // The failure is recorded only while a test function is running; the 404 goes out either
        // way.
        if (QTest::currentTestFunction())
            QTest::qFail(message.constData(), __FILE__, __LINE__);
        return LoopbackServer::Response::text(404, message);
    });
}

bool AccountServiceFake::listen()
{
    return m_server.listen();
}

QString AccountServiceFake::portal() const
{
    return m_server.url(QStringLiteral("localhost"), QString()).toString();
}

void AccountServiceFake::reply(const QString& path, const LoopbackServer::Response& response)
{
    m_standing.insert(path, response);
}

void AccountServiceFake::replyOnce(const QString& path, const LoopbackServer::Response& response)
{
    m_once[path].append(response);
}

QList<LoopbackServer::Request> AccountServiceFake::requests(const QString& path) const
{
    QList<LoopbackServer::Request> matching;
    for (const LoopbackServer::Request& request : m_server.requests()) {
        if (request.path() == path)
            matching.append(request);
    }
    return matching;
}

LoopbackServer::Response AccountServiceFake::json(const QJsonObject& object, int status, ReplyPace pace)
{
    LoopbackServer::Response response(status);
    response.header("Content-Type", "application/json");
    // Set before the hold or wait, so that the status line and headers are delayed along with the
    // body.
    response.delayHead();
    if (pace.held)
        response.hold();
    if (pace.waitMs > 0)
        response.wait(pace.waitMs);
    response.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return response;
}

LoopbackServer::Response AccountServiceFake::profile(const QJsonObject& user, int status, ReplyPace pace)
{
    return json(QJsonObject{{QStringLiteral("user"), user}}, status, pace);
}
