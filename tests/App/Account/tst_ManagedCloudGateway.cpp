/*
 * Runs translations end to end against a local https fake and checks what comes back to the
 * account store: characters counted after a success, a sync issue after a refusal. init seeds a
 * token, a profile and a gateway URL, so the settings build a configuration that leads the router
 * to the fake. Results reach the store through the event loop after the translation ends, so
 * checks come after translate() has run two turns of it. The store and the settings are
 * process-wide singletons, which is why init rebuilds their state before each test.
 */
#include "App/Account/AccountSessionStore.h"
#include "App/Account/ProductTelemetry.h"
#include "App/AppSettings.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/TranslateError.h"
#include "Translate/TranslateRouter.h"
#include "Translate/TranslationCache.h"

#include "AccountPortalRig.h"
#include "support/AwaitTask.h"
#include "support/ChatCompletionFixtures.h"
#include "support/PreferencesSandbox.h"

#include <QCoreApplication>
#include <QTest>

// QTest::addColumn and QFETCH need the type registered before the refusal table can carry it.
Q_DECLARE_METATYPE(AccountSyncIssue)

namespace {

const QString token = QStringLiteral("tok-gw-51");
const QString chatPath = QStringLiteral("/v1/chat/completions");

} // namespace

// The managed cloud as the user meets it: the engine configuration built from the account store,
// the router and the chat engine, against a gateway that speaks https.
class TestManagedCloudGateway : public QObject {
    Q_OBJECT

    std::unique_ptr<TestCertificateAuthority> m_authority;
    std::shared_ptr<Platform::MemorySecretStore> m_keychain;
    std::unique_ptr<AccountServiceFake> m_gateway;
    std::unique_ptr<BuildInfo::Override> m_bundle;
    // The registered provider holds this as a raw pointer, so the session must outlive the
    // registry entry.
    std::unique_ptr<CountingSession> m_session;

    AccountSessionStore& store() { return AccountSessionStore::shared(); }

    // Translates `text` with the configuration the settings give now; the error text, if any.
    QString translate(const QString& text)
    {
        // Read anew on each call, so a gateway override or token changed just before takes effect.
        const ProviderConfig config = AppSettings::shared().providerConfig();
        QString failure;
        try {
            const QStringList texts{text};
            TestSupport::awaitTask(TranslateRouter::translate(texts, TargetLanguage::find(QStringLiteral("en")),
                                                              *TargetLanguage::find(QStringLiteral("zh-Hans")),
                                                              ProviderID::openAI, false, config, RequestContext{}));
        } catch (const TranslateError& error) {
            // Other exception types pass through and fail the test; an empty result therefore
            // means the translation succeeded.
            failure = error.description();
        }
        // The account hears of usage and refusals on the next turns of the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return failure;
    }

    // Seeds the store and later serves as the expected value after a refusal. The remaining count
    // is deliberately unrelated to the other two: 3000000 - 100 would be 2999900, so a remainder
    // recomputed from the limit cannot pass for the stored 1000.
    static AccountProfile profile()
    {
        AccountQuota quota;
        quota.usedCharacters = 100;
        quota.monthlyLimitCharacters = 3000000;
        quota.authoritativeRemainingCharacters = 1000;
        return AccountProfile{QStringLiteral("usr_gw"), QStringLiteral("gw@example.invalid"), QStringLiteral("Gw"), quota};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_authority = prepareTestPortal();
        QVERIFY2(m_authority->isValid(), qPrintable(m_authority->error()));
    }

    void init()
    {
        m_keychain = PreferencesSandbox::reset();
        // A translation kept from an earlier test could otherwise answer without a request
        // reaching the gateway.
        TranslationCache::shared().clear();
        ProductTelemetry::setRecorder([](ProductTelemetry::Event) {});
        m_gateway = std::make_unique<AccountServiceFake>(*m_authority);
        QVERIFY(m_gateway->listen());
        m_bundle = std::make_unique<BuildInfo::Override>(bundleWithPortal(QString()));
        // The test authority's certificate is handed to the session so that the TLS handshake with
        // the local gateway can succeed.
        m_session = std::make_unique<CountingSession>(QList<QSslCertificate>{m_authority->caCertificate()});
        TranslateRouter::setRegistryForTesting(
            TranslateRouter::Registry{{ProviderID::openAI, std::make_shared<OpenAICompatibleProvider>(m_session.get())}});

        AppSettings::shared().setEngineMode(EngineMode::managedCloud);
        PreferencesSandbox::setKeychainItem(*m_keychain, AccountSessionStore::accessTokenKey, token);
        store().setProfile(profile());
        // The override ends in /v1 and the engine adds the rest, which gives the path in chatPath.
        store().setCustomGatewayOverrideURL(m_gateway->portal() + QStringLiteral("/v1"));
    }

    void cleanup()
    {
        // Deliver what is still queued while the gateway and session exist, then drop the provider
        // before the session it points to.
        QCoreApplication::processEvents();
        TranslateRouter::setRegistryForTesting(std::nullopt);
        ProductTelemetry::setRecorder({});
        m_session.reset();
        m_bundle.reset();
        m_gateway.reset();
    }

    void theAccountTokenCarriesTheTranslationAndItsUsageCounts()
    {
        m_gateway->reply(chatPath, LoopbackServer::Response::json(ChatCompletionFixtures::reply(QStringLiteral("你好世界"))));
        QCOMPARE(translate(QStringLiteral("Hello world")), QString());
        const auto requests = m_gateway->requests(chatPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer ") + token.toUtf8());
        // "Hello world" has 11 characters: used goes from 100 to 111 and the remainder from 1000
        // to 989. The translated text, four characters long, does not enter the count.
        QCOMPARE(store().profile()->quota.usedCharacters, qint64(111));
        QCOMPARE(store().profile()->quota.authoritativeRemainingCharacters, std::optional<qint64>(989));
        QCOMPARE(store().syncIssue(), AccountSyncIssue::none());
    }

    void refusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<AccountSyncIssue>("issue");
        QTest::newRow("401") << 401 << AccountSyncIssue::sessionExpired();
        QTest::newRow("402") << 402 << AccountSyncIssue::quotaExhausted();
        QTest::newRow("403") << 403 << AccountSyncIssue::accountSuspended();
    }

    // A refusal marks the session that sent the request, and only while it is still the one
    // signed in.
    void refusals()
    {
        QFETCH(int, status);
        QFETCH(AccountSyncIssue, issue);
        m_gateway->reply(chatPath, LoopbackServer::Response::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("no")}}, status));
        QVERIFY(!translate(QStringLiteral("Good morning")).isEmpty());
        QVERIFY2(store().syncIssue() == issue, qPrintable(store().syncIssue().debugDescription()));
        // A refused translation costs nothing: the counters and the rest of the profile stay as
        // seeded.
        QCOMPARE(store().profile(), std::optional<AccountProfile>(profile()));

        // Second half: the same refusal arrives after the token has changed. The issue is cleared
        // first, so whatever is found at the end can only come from this request.
        store().setSyncIssue(AccountSyncIssue::none());
        TranslationCache::shared().clear();
        m_gateway->reply(chatPath, AccountServiceFake::json(QJsonObject{}, status, {.held = true}));
        // Taken before the token is replaced, so the request goes out under the old session.
        const ProviderConfig config = AppSettings::shared().providerConfig();
        const QStringList texts{QStringLiteral("Good evening")};
        QCoro::Task<TranslateRouter::Result> running =
            TranslateRouter::translate(texts, TargetLanguage::find(QStringLiteral("en")),
                                       *TargetLanguage::find(QStringLiteral("zh-Hans")), ProviderID::openAI, false,
                                       config, RequestContext{});
        // The count includes the request from the first half. Waiting for the second makes sure it
        // has left with the old token before the new one is stored.
        QVERIFY(m_gateway->server().waitForRequests(2));
        QVERIFY(store().persistAccessToken(QStringLiteral("tok-next")));
        m_gateway->server().release();
        QVERIFY_THROWS_EXCEPTION(TranslateError, TestSupport::awaitTask(running));
        // The check below expects no change, so it would pass too early if the store had not yet
        // had its turns to react.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(store().syncIssue(), AccountSyncIssue::none());
    }

    // The token never travels in the clear to another machine: such a gateway is not configured.
    void aPlainHttpGatewayElsewhereIsNotConfigured()
    {
        store().setCustomGatewayOverrideURL(QStringLiteral("http://192.0.2.1/v1"));
        const ProviderConfig config = AppSettings::shared().providerConfig();
        QCOMPARE(config.openAIKey, QString());
        QVERIFY(!OpenAICompatibleProvider(m_session.get()).isConfigured(config));
        QVERIFY(!translate(QStringLiteral("Good night")).isEmpty());
        // The error came before the network was touched: the session counted no request at all.
        QCOMPARE(m_session->requests, 0);

        // On this machine it may.
        store().setCustomGatewayOverrideURL(QStringLiteral("http://127.0.0.1:9/v1"));
        // Only the configuration is inspected here, so nothing has to listen on that port.
        QCOMPARE(AppSettings::shared().providerConfig().openAIKey, token);
    }
};

QTEST_GUILESS_MAIN(TestManagedCloudGateway)
#include "tst_ManagedCloudGateway.moc"
