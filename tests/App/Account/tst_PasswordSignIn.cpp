/*
 * Drives the store's password sign-in against a local fake portal and checks what is sent, stored
 * and reported. A successful sign-in posts the credentials, takes the token out of the callback
 * URL in the reply, stores it and then fetches the profile with it. The failing cases end in an
 * Outcome and must leave no token behind. init builds a new portal rig for each test, and cleanup
 * searches the captured log for secrets after each one.
 */
#include "App/Account/AccountSessionStore.h"
#include "App/Account/CloudGatewayConfig.h"
#include "Platform/DeviceName.h"
#include "Platform/Services.h"
#include "Util/Network/NetworkError.h"

#include "AccountPortalRig.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

Q_DECLARE_METATYPE(LoopbackServer::Response)

namespace {

const QString loginPath = AccountSessionStore::passwordSignInPath;
const QString mePath = AccountSessionStore::profilePath;
// The outer spaces are part of the password and must reach the portal unchanged, unlike those
// around the email. The log check searches for the inner text, so it would find a trimmed copy as
// well.
const QString password = QStringLiteral("  probe pass77 ");

using Error = AccountSessionStore::PasswordSignInError;

LoopbackServer::Response callbackReply(const QString& callback)
{
    return AccountServiceFake::json({{QStringLiteral("callbackUrl"), callback}});
}

// How a sign-in ended: nothing, or the error's type and the user's message.
struct Outcome {
    QString kind;
    QString message;
};

// Awaits the task and turns its exception into comparable text. Of the sign-in errors only the
// credentials kind keeps its own name; other kinds become "unavailable". An exception type not
// caught here fails the test.
Outcome outcomeOf(QCoro::Task<> task)
{
    try {
        TestSupport::awaitTask(task);
    } catch (const Error& e) {
        return {e.kind() == Error::Kind::credentials ? QStringLiteral("credentials") : QStringLiteral("unavailable"),
                e.description()};
    } catch (const NetworkError& e) {
        return {QStringLiteral("network"), e.description()};
    } catch (const CancellationError&) {
        return {QStringLiteral("cancelled"), QString()};
    }
    return {};
}

} // namespace

class TestPasswordSignIn : public QObject {
    Q_OBJECT

    std::unique_ptr<TestCertificateAuthority> m_authority;
    std::unique_ptr<TrustedPortalRig<CountingSession>> m_portal;
    // Both pointers borrow from the rig and are valid only from init until cleanup resets it.
    AccountServiceFake* m_fake = nullptr;
    CountingSession* m_session = nullptr;

    AccountSessionStore& store() { return m_portal->store(); }
    std::optional<QString> storedToken() const { return m_portal->accounts.token(); }

    Outcome signIn(const QString& email = QStringLiteral("ada@example.invalid"), CancelToken cancel = CancelToken())
    {
        return outcomeOf(store().signInWithPassword(email, password, m_session, cancel));
    }

    // A failed check returns from this helper, not from the test that called it, though the test
    // is still marked as failed. The last check shows that no profile was requested after the
    // failed sign-in.
    void verifyNothingStored()
    {
        QCOMPARE(storedToken(), std::nullopt);
        QCOMPARE(store().profile(), std::nullopt);
        QCOMPARE(m_fake->requests(mePath).size(), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_authority = prepareTestPortal();
        QVERIFY2(m_authority->isValid(), qPrintable(m_authority->error()));
    }

    void init()
    {
        m_portal = std::make_unique<TrustedPortalRig<CountingSession>>(*m_authority);
        QVERIFY(m_portal->listening);
        m_fake = m_portal->fake.get();
        m_session = m_portal->session.get();
        // A fixed name, so that the deviceName field of the login body can be compared exactly.
        Platform::Services::install<Platform::DeviceName>(
            std::make_shared<Platform::FakeDeviceName>(QStringLiteral("Ada's Laptop")));
        // Drops what the setup logged; the search in cleanup then covers the test itself.
        LogCapture::clear();
    }

    void cleanup()
    {
        // Neither the password nor a token reaches the log, whatever happened.
        for (const LogCapture::Record& record : LogCapture::take()) {
            QVERIFY2(!record.text.contains(QLatin1String("probe pass77")), qPrintable(record.text));
            QVERIFY2(!record.text.contains(QLatin1String("pw-tok")), qPrintable(record.text));
        }
        Platform::Services::uninstall<Platform::DeviceName>();
        m_portal.reset();
    }

    void signsInAndRefreshes()
    {
        // The callback carries its own figures, limit 500000 and used 0, which differ from the
        // profile reply below. The final values then reveal which source won.
        m_fake->reply(loginPath, callbackReply(QStringLiteral(
                                     "veltorapro://auth/callback?token=pw-tok&email=ada%40example.invalid&name=Ada&limit=500000&used=0")));
        m_fake->reply(mePath, AccountServiceFake::profile({{QStringLiteral("usedCharacters"), 42000},
                                                           {QStringLiteral("monthlyLimitCharacters"), 5000000}}));
        // Spaces, tabs and line breaks around the email are trimmed before sending, as the body
        // comparison below shows.
        const Outcome outcome = signIn(QStringLiteral(" \n ada@example.invalid\t "));
        QVERIFY2(outcome.kind.isEmpty(), qPrintable(outcome.message));

        const auto logins = m_fake->requests(loginPath);
        QCOMPARE(logins.size(), 1);
        QCOMPARE(logins.first().method, QByteArray("POST"));
        QCOMPARE(logins.first().header("Content-Type"), QByteArray("application/json"));
        // No token exists yet at login; the profile request that follows is the first to carry
        // one.
        QVERIFY(!logins.first().hasHeader("Authorization"));
        QCOMPARE(logins.first().json(), (QJsonObject{{QStringLiteral("email"), QStringLiteral("ada@example.invalid")},
                                                     {QStringLiteral("password"), password},
                                                     {QStringLiteral("deviceName"), QStringLiteral("Ada's Laptop")}}));

        QCOMPARE(storedToken(), std::optional<QString>(QStringLiteral("pw-tok")));
        const auto refreshes = m_fake->requests(mePath);
        QCOMPARE(refreshes.size(), 1);
        QCOMPARE(refreshes.first().header("Authorization"), QByteArray("Bearer pw-tok"));
        // The fetched profile replaces the callback's figures: 42000 instead of 0, and 5000000
        // instead of 500000.
        QCOMPARE(store().profile()->quota.usedCharacters, 42000);
        QCOMPARE(store().profile()->quota.monthlyLimitCharacters, 5000000);
        // The refresh is part of the awaited sign-in, so it has already ended here without further
        // event loop turns.
        QVERIFY(!store().syncing());
    }

    void refusals_data()
    {
        QTest::addColumn<LoopbackServer::Response>("reply");
        QTest::addColumn<QString>("kind");

        QTest::newRow("401") << AccountServiceFake::json({{QStringLiteral("error"), QStringLiteral("bad")}}, 401)
                             << "credentials";
        // Following the redirect would pass the sign-in on to an address the portal chose; the 302
        // counts as a failure instead.
        QTest::newRow("302 is not followed")
            << LoopbackServer::Response::redirect(302, QUrl(QStringLiteral("https://localhost:1/elsewhere"))) << "unavailable";
        QTest::newRow("500") << AccountServiceFake::json({}, 500) << "unavailable";
        // A token beside the callback is ignored; it counts only inside callbackUrl. Several of
        // these replies contain pw-tok, so cleanup also proves that a rejected reply is not copied
        // to the log.
        QTest::newRow("200 without callbackUrl") << AccountServiceFake::json({{QStringLiteral("token"), QStringLiteral("pw-tok")}})
                                                 << "unavailable";
        QTest::newRow("200 with a number") << AccountServiceFake::json({{QStringLiteral("callbackUrl"), 7}}) << "unavailable";
        QTest::newRow("200 with a foreign scheme")
            << callbackReply(QStringLiteral("https://evil.example/auth/callback?token=pw-tok")) << "unavailable";
        QTest::newRow("200 with a callback without token")
            << callbackReply(QStringLiteral("veltorapro://auth/callback?email=a%40b.c")) << "unavailable";
        QTest::newRow("200 that is not JSON") << LoopbackServer::Response::text(200, "<html>pw-tok</html>", "text/html")
                                              << "unavailable";
    }

    void refusals()
    {
        QFETCH(LoopbackServer::Response, reply);
        QFETCH(QString, kind);
        m_fake->reply(loginPath, reply);
        const Outcome outcome = signIn();
        QCOMPARE(outcome.kind, kind);
        // Only the 401 row blames the input. The seven others share one message that points to the
        // browser.
        QCOMPARE(outcome.message, kind == QLatin1String("credentials")
                                      ? QStringLiteral("Incorrect email or password.")
                                      : QStringLiteral("Unable to sign in. You can also sign in in your browser."));
        // One request means that a refused sign-in is not retried.
        QCOMPARE(m_fake->requests(loginPath).size(), 1);
        verifyNothingStored();
    }

    void aMovedPortalSendsNothing()
    {
        store().setCustomGatewayOverrideURL(QStringLiteral("https://elsewhere.localhost/v1"));
        QVERIFY(!store().nativePasswordSignInAvailable());
        // Calling sign-in despite the negative answer shows that the method enforces the rule
        // itself and does not rely on its caller to ask first.
        const Outcome outcome = signIn();
        QCOMPARE(outcome.kind, QStringLiteral("unavailable"));
        QCOMPARE(m_session->requests, 0);
        verifyNothingStored();
    }

    void noTrustedPortalSendsNothing()
    {
        // An environment portal is never trusted with a password.
        m_portal->usePortal(QString());
        // The variable names the running fake, which could answer, so the refusal comes from where
        // the address was set and not from an unreachable host.
        qputenv("VELTORA_ACCOUNT_PORTAL_URL", m_fake->portal().toUtf8());
        const Outcome outcome = signIn();
        // Unset before the comparisons, because a failing one returns at once and would leave the
        // variable for later tests.
        qunsetenv("VELTORA_ACCOUNT_PORTAL_URL");
        QCOMPARE(outcome.kind, QStringLiteral("unavailable"));
        QCOMPARE(m_session->requests, 0);
    }

    // The cloud sync run: a gateway override at the trusted portal keeps password sign-in there.
    void anOverrideAtTheTrustedPortal()
    {
        store().setCustomGatewayOverrideURL(m_fake->portal() + QStringLiteral("/v1"));
        QVERIFY(store().nativePasswordSignInAvailable());
        // A token alone is enough in the callback; email, name and figures may be absent.
        m_fake->reply(loginPath, callbackReply(QStringLiteral("veltorapro://auth/callback?token=mock_access_ab12cd34")));
        m_fake->reply(mePath, AccountServiceFake::profile({}));
        const Outcome outcome = signIn();
        QVERIFY2(outcome.kind.isEmpty(), qPrintable(outcome.message));
        QCOMPARE(storedToken(), std::optional<QString>(QStringLiteral("mock_access_ab12cd34")));
    }

    void aClosedPortGivesQtsText()
    {
        // Listening without a port number lets the system pick a free one. Once closed, nothing
        // answers there and the connection is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        m_portal->usePortal(QStringLiteral("https://localhost:%1").arg(port));
        const Outcome outcome = signIn();
        // A transport failure keeps its own type and text and is not folded into the general
        // "unavailable" message.
        QCOMPARE(outcome.kind, QStringLiteral("network"));
        QCOMPARE(outcome.message, QStringLiteral("Connection refused"));
        QCOMPARE(storedToken(), std::nullopt);
    }

    void cancellation()
    {
        // The held reply is a valid success, so a sign-in that ignored the cancellation would
        // store pw-tok and be caught below.
        m_fake->reply(loginPath, AccountServiceFake::json({{QStringLiteral("callbackUrl"),
                                                            QStringLiteral("veltorapro://auth/callback?token=pw-tok")}},
                                                          200, {.held = true}));
        CancelToken cancel;
        QCoro::Task<> task = store().signInWithPassword(QStringLiteral("ada@example.invalid"), password, m_session, cancel);
        // Cancel only once the request has arrived, so that the test covers a sign-in in flight
        // and not one that never started.
        QVERIFY(m_fake->server().waitForRequests(1));
        cancel.cancel();
        QCOMPARE(outcomeOf(std::move(task)).kind, QStringLiteral("cancelled"));
        // Released after the outcome is known: the late reply must not store anything either.
        m_fake->server().release();
        verifyNothingStored();
    }
};

QTEST_GUILESS_MAIN(TestPasswordSignIn)
#include "tst_PasswordSignIn.moc"
