/*
 * Drives one browser tab by turning each operation into DevTools commands and awaiting their
 * answers in coroutines. attach() obtains a session for an existing target, and open() creates a
 * blank target, attaches to it and then navigates. Commands for the page itself go through call(),
 * which adds the session id, while activating and closing name the target and go out without a
 * session. The connection is held weakly, so losing it ends an operation with a `closed` error.
 */
#include "Platform/Linux/CdpPage.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace Platform {

namespace {

CdpError gone()
{
    return CdpError(CdpError::Kind::closed, 0, QStringLiteral("The browser's pipe has ended"));
}

} // namespace

CdpPage::CdpPage(QPointer<CdpConnection> connection, QString targetId, QString sessionId)
    : m_connection(std::move(connection))
    , m_targetId(std::move(targetId))
    , m_sessionId(std::move(sessionId))
{
}

// Callers fetch the reference anew after a co_await, as navigate() does, because the connection
// may close or be destroyed while a coroutine is suspended.
CdpConnection& CdpPage::connection() const
{
    if (!m_connection || !m_connection->isOpen())
        throw gone();
    return *m_connection;
}

QCoro::Task<std::shared_ptr<CdpPage>> CdpPage::attach(QPointer<CdpConnection> connection, QString targetId)
{
    if (!connection)
        throw gone();
    const QJsonObject params{{QStringLiteral("targetId"), targetId}, {QStringLiteral("flatten"), true}};
    const QJsonObject attached = co_await connection->call(QStringLiteral("Target.attachToTarget"), params);
    const QString sessionId = attached.value(QStringLiteral("sessionId")).toString();
    // The constructor is private, so std::make_shared could not reach it.
    co_return std::shared_ptr<CdpPage>(new CdpPage(connection, targetId, sessionId));
}

QCoro::Task<std::shared_ptr<CdpPage>> CdpPage::open(QPointer<CdpConnection> connection, QString address,
                                                    bool newWindow)
{
    if (!connection)
        throw gone();
    // Starting blank lets navigate() register for the load event before the real address begins to
    // load.
    QJsonObject params{{QStringLiteral("url"), QStringLiteral("about:blank")}};
    if (newWindow)
        params.insert(QStringLiteral("newWindow"), true);
    const QJsonObject created = co_await connection->call(QStringLiteral("Target.createTarget"), params);
    std::shared_ptr<CdpPage> page = co_await attach(connection, created.value(QStringLiteral("targetId")).toString());
    co_await page->navigate(address);
    co_return page;
}

QCoro::Task<QJsonObject> CdpPage::call(QString method, QJsonObject params, std::chrono::milliseconds deadline)
{
    co_return co_await connection().call(method, params, m_sessionId, deadline);
}

QCoro::Task<CdpPage::Evaluation> CdpPage::evaluate(QString expression, World world, std::chrono::milliseconds deadline)
{
    QJsonObject params{{QStringLiteral("expression"), expression},
                       {QStringLiteral("returnByValue"), true},
                       {QStringLiteral("awaitPromise"), false}};
    if (world == World::isolated) {
        // The same document gives the same world again; a new document gives a new one, so the
        // world is asked for on every call. A page target's main frame has the target's id.
        const QJsonObject world{{QStringLiteral("frameId"), m_targetId}, {QStringLiteral("worldName"), isolatedWorldName}};
        // `deadline` is not passed here: making the world gets the default one, and only the
        // script is held to the caller's.
        const QJsonObject made = co_await call(QStringLiteral("Page.createIsolatedWorld"), world);
        // Without a contextId the browser evaluates in the page's main world, which is what
        // World::main relies on.
        params.insert(QStringLiteral("contextId"), made.value(QStringLiteral("executionContextId")));
    }
    const QJsonObject answer = co_await call(QStringLiteral("Runtime.evaluate"), params, deadline);
    Evaluation out;
    out.value = answer.value(QStringLiteral("result")).toObject();
    // A throwing script is still an answered call, so it is reported in the result and not as a
    // CdpError.
    if (answer.contains(QStringLiteral("exceptionDetails")))
        out.exception = exceptionText(answer.value(QStringLiteral("exceptionDetails")).toObject());
    co_return out;
}

QCoro::Task<void> CdpPage::navigate(QString address, std::chrono::milliseconds deadline)
{
    // Load events reach only a session that has enabled the Page domain. The flag is set after the
    // answer, so a failed attempt is repeated next time.
    if (!m_pageEventsEnabled) {
        co_await call(QStringLiteral("Page.enable"));
        m_pageEventsEnabled = true;
    }
    const auto loaded = connection().expect(QStringLiteral("Page.loadEventFired"), m_sessionId);
    const QJsonObject target{{QStringLiteral("url"), address}};
    const QJsonObject answer = co_await call(QStringLiteral("Page.navigate"), target, deadline);
    const QString failure = answer.value(QStringLiteral("errorText")).toString();
    if (!failure.isEmpty())
        throw CdpError(CdpError::Kind::protocol, 0, failure);
    // A same-document navigation (a fragment change) fires no load event: there is nothing to wait for.
    if (!answer.contains(QStringLiteral("loaderId")))
        co_return;
    // The answer and the load each get the full deadline, so with the default 30 s the two
    // together may take about 60 s.
    co_await connection().wait(loaded, deadline);
}

QCoro::Task<void> CdpPage::activate()
{
    const QJsonObject params{{QStringLiteral("targetId"), m_targetId}};
    co_await connection().call(QStringLiteral("Target.activateTarget"), params);
}

QCoro::Task<void> CdpPage::close()
{
    const QJsonObject params{{QStringLiteral("targetId"), m_targetId}};
    co_await connection().call(QStringLiteral("Target.closeTarget"), params);
}

QCoro::Task<QByteArray> CdpPage::screenshot()
{
    const QJsonObject params{{QStringLiteral("format"), QStringLiteral("png")}};
    const QJsonObject shot = co_await call(QStringLiteral("Page.captureScreenshot"), params);
    // An answer without `data` gives an empty array, not an error.
    co_return QByteArray::fromBase64(shot.value(QStringLiteral("data")).toString().toLatin1());
}

QCoro::Task<void> CdpPage::setVirtualTimePolicy(QString policy, std::optional<double> budgetMs)
{
    // The budget is left out only when none was given; a budget of 0 is sent.
    QJsonObject params{{QStringLiteral("policy"), policy}};
    if (budgetMs)
        params.insert(QStringLiteral("budget"), *budgetMs);
    co_await call(QStringLiteral("Emulation.setVirtualTimePolicy"), params);
}

QString CdpPage::exceptionText(const QJsonObject& exceptionDetails)
{
    const QJsonObject exception = exceptionDetails.value(QStringLiteral("exception")).toObject();
    QString text;
    if (exception.value(QStringLiteral("type")).toString() == QLatin1String("string"))
        text = exception.value(QStringLiteral("value")).toString();
    else
        text = exception.value(QStringLiteral("description")).toString();
    // An Error's description carries its stack after the message, one "    at ..." line per frame.
    static const QRegularExpression stack(QStringLiteral("\\n\\s+at .*$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    // Cuts from the first stack line to the end: "Error: no\n    at f (a.js:1:2)" becomes "Error:
    // no".
    text.remove(stack);
    if (text.isEmpty())
        text = exceptionDetails.value(QStringLiteral("text")).toString();
    return text;
}

} // namespace Platform
