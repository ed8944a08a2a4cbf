/*
 * Checks the refresh that fetches the account's profile from the portal, and the two calls that
 * change the account's state in between: one takes HTTP statuses from the gateway, the other takes
 * characters used. Before each test init() starts a fake portal, points the bundle at it and opens
 * a store with a token and a cached profile. A test then scripts replies on the fake, refreshes,
 * and reads the outcome from the store, the defaults and the requests that were received. Tests
 * that must act while a request is out start the coroutine themselves and hold or delay the reply.
 */
#include "App/Account/AccountSessionStore.h"
#include "App/Account/CloudGatewayConfig.h"
#include "Util/Json/JsonInteger.h"
#include "Util/Network/NetworkError.h"

#include "AccountPortalRig.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using OptQString = std::optional<QString>;
using OptInt = std::optional<qint64>;
using OptDate = std::optional<ReferenceDate>;
// The data tables below pass these types through QVariant, which needs them declared as metatypes.
Q_DECLARE_METATYPE(OptQString)
Q_DECLARE_METATYPE(OptInt)
Q_DECLARE_METATYPE(OptDate)
Q_DECLARE_METATYPE(AccountSyncIssue)

namespace {

// Stored by init() for every test, expected in the Authorization header and searched for in the
// log, where it must not turn up.
const QString token = QStringLiteral("tok-3f9a");
const QString mePath = AccountSessionStore::profilePath;

// 2026-03-01T00:00:00Z, and the cached reset date the table keeps when the reply names none.
constexpr double marchSeconds = 794016000;
const ReferenceDate cachedReset(700000000);

// The state each test starts from. Its values differ from those the replies state, so a result
// shows whether a member came from the reply or was kept. The stated remainder is left unset.
AccountProfile cachedProfile()
{
    AccountQuota quota;
    quota.usedCharacters = 12000;
    quota.monthlyLimitCharacters = 2000000;
    quota.resetsAt = cachedReset;
    return AccountProfile{QStringLiteral("usr_cached"), QStringLiteral("cached@example.invalid"),
                          QStringLiteral("Cached Name"), quota};
}

// Gives the failure message in verifyIssue() a readable form of both issues.
QString describe(const AccountSyncIssue& issue)
{
    return issue.debugDescription();
}

} // namespace

// QTest calls init() and cleanup() around every test and around every row of a data table, so no
// store, reply or override carries over from one row to the next. The certificate authority alone
// is made once for the whole run.
class TestAccountSync : public QObject {
    Q_OBJECT

    std::unique_ptr<TestCertificateAuthority> m_authority;
    // These four are empty outside a test: init() fills them and cleanup() empties them in an
    // order that matters.
    std::unique_ptr<AccountStoreRig> m_rig;
    std::unique_ptr<AccountServiceFake> m_fake;
    std::unique_ptr<BuildInfo::Override> m_bundle;
    std::unique_ptr<TrustingSession> m_session;

    // Valid only once init() has called open() on the rig.
    AccountSessionStore& store() { return *m_rig->store; }

    // Waits until the refresh is over, so the checks after it see its final state. A test that has
    // to step in halfway calls refreshFromCloud() directly.
    void refresh() { TestSupport::awaitTask(store().refreshFromCloud(m_session.get())); }

    // A failed QVERIFY2 returns from this helper, not from the test that called it; the test is
    // marked as failed but its next checks still run.
    void verifyIssue(const AccountSyncIssue& expected)
    {
        QVERIFY2(store().syncIssue() == expected,
                 qPrintable(describe(store().syncIssue()) + QStringLiteral(" != ") + describe(expected)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The same authority signs the fake's certificate and is the one the sessions trust, so it
        // has to exist before the first init().
        m_authority = prepareTestPortal();
        QVERIFY2(m_authority->isValid(), qPrintable(m_authority->error()));
    }

    void init()
    {
        m_rig = std::make_unique<AccountStoreRig>();
        m_fake = std::make_unique<AccountServiceFake>(*m_authority);
        // Listening comes before portal() is read below, since the address given to the bundle
        // must be that of the running server.
        QVERIFY(m_fake->listen());
        m_bundle = std::make_unique<BuildInfo::Override>(bundleWithPortal(m_fake->portal()));
        m_session = std::make_unique<TrustingSession>(QList<QSslCertificate>{m_authority->caCertificate()});
        // The store is opened after the bundle override is in place, so it finds the fake portal
        // from the start.
        m_rig->open();
        // Both the token and the profile on the next line are needed: without either one a refresh
        // sends nothing.
        m_rig->storeToken(token);
        store().setProfile(cachedProfile());
        // Drops what the setup logged, so a test that counts records with take() sees its own
        // only.
        LogCapture::clear();
    }

    // The store goes before the bundle override and the fake, although the rig was made first:
    // while it exists, the portal it was pointed at is still there.
    void cleanup()
    {
        m_session.reset();
        m_rig.reset();
        m_bundle.reset();
        m_fake.reset();
    }

    void theProfileRequest()
    {
        // No override is set in this test, so the portal has to come from the bundle.
        QCOMPARE(trustedPortal(), OptQString(m_fake->portal()));
        QVERIFY(store().nativePasswordSignInAvailable());
        m_fake->reply(mePath, AccountServiceFake::profile({{QStringLiteral("displayName"), QStringLiteral("Fresh")}}));
        QSignalSpy syncing(&store(), &AccountSessionStore::syncingChanged);
        refresh();

        const auto requests = m_fake->requests(mePath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("GET"));
        QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer ") + token.toUtf8());
        QVERIFY(requests.first().body.isEmpty());
        QCOMPARE(store().profile()->displayName, QStringLiteral("Fresh"));
        QVERIFY(store().lastSyncedAt().has_value());
        // One change when the refresh begins and one when it ends.
        QCOMPARE(syncing.count(), 2);
        QVERIFY(!store().syncing());
        // Neither the token nor the reply reaches the log.
        for (const auto& record : LogCapture::take()) {
            QVERIFY2(!record.text.contains(token), qPrintable(record.text));
            QVERIFY2(!record.text.contains(QLatin1String("Fresh")), qPrintable(record.text));
        }
    }

    void aRedirectIsNeverFollowed()
    {
        m_fake->reply(mePath, LoopbackServer::Response::redirect(302, QUrl(m_fake->portal() + QStringLiteral("/elsewhere"))));
        // The target would answer with a valid profile. If the redirect were followed, the name
        // would become "Moved" and the request count below would not be 0.
        m_fake->reply(QStringLiteral("/elsewhere"), AccountServiceFake::profile({{QStringLiteral("displayName"), QStringLiteral("Moved")}}));
        refresh();
        QCOMPARE(m_fake->requests(mePath).size(), 1);
        QCOMPARE(m_fake->requests(QStringLiteral("/elsewhere")).size(), 0);
        QCOMPARE(store().profile(), std::optional<AccountProfile>(cachedProfile()));
        // A redirect counts neither as a refusal nor as being offline; the refresh ends and leaves
        // things as they were.
        verifyIssue(AccountSyncIssue::none());
    }

    void aSilentServiceTimesOut()
    {
        // The client gives up after 300 ms while the reply waits 5000 ms. Ending in under 4000 ms
        // therefore shows that the timeout ended the refresh, not the reply.
        store().setProfileRequestTimeoutForTesting(300);
        m_fake->reply(mePath, AccountServiceFake::profile({}, 200, {.waitMs = 5000}));
        QElapsedTimer elapsed;
        elapsed.start();
        refresh();
        QVERIFY(elapsed.elapsed() < 4000);
        // The issue carries the error's own description, so the text has to match as well as the
        // kind.
        verifyIssue(AccountSyncIssue::offline(NetworkError::timedOut().description()));
        QCOMPARE(store().profile(), std::optional<AccountProfile>(cachedProfile()));
        QVERIFY(!store().syncing());
    }

    // Each row gives the "user" object of the reply and the whole profile it should lead to, on
    // top of cachedProfile(). What the reply leaves out falls back in different ways: identity and
    // reset date to the cached values, used characters to 0, the limit to 3000000, and the
    // remainder to unset.
    void replyFields_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QString>("userID");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<OptDate>("resetsAt");
        QTest::addColumn<OptInt>("remaining");

        const AccountProfile cached = cachedProfile();
        // The date stated lies 9190 days after 2001-01-01T00:00:00Z, and 9190 * 86400 gives the
        // 794016000 of marchSeconds. The status member has no column because it changes nothing in
        // the profile.
        QTest::newRow("everything stated")
            << QJsonObject{{"id", "usr_9"}, {"email", "new@example.invalid"}, {"displayName", "New"}, {"usedCharacters", 42000},
                           {"monthlyLimitCharacters", 5000000}, {"quotaResetAt", "2026-03-01T00:00:00Z"},
                           {"remainingCharacters", 7}, {"status", "active"}}
            << "usr_9" << "new@example.invalid" << "New" << qint64(42000) << qint64(5000000)
            << OptDate(ReferenceDate(marchSeconds)) << OptInt(7);
        // The limit becomes 3000000 and not the cached 2000000: a missing limit takes the fixed
        // default, while the name and the reset date do come from the cache.
        QTest::newRow("only the used count")
            << QJsonObject{{"usedCharacters", 5}} << cached.userID << cached.email << cached.displayName << qint64(5)
            << qint64(3000000) << OptDate(cachedReset) << OptInt();
        // A negative limit was stated, so it is raised to 0 instead of being replaced by the
        // default of 3000000.
        QTest::newRow("negative counts raised to 0")
            << QJsonObject{{"usedCharacters", -5}, {"monthlyLimitCharacters", -1}} << cached.userID << cached.email
            << cached.displayName << qint64(0) << qint64(0) << OptDate(cachedReset) << OptInt();
        // Nothing is converted: "42" does not become 42, 2.5 does not become 2 and true does not
        // become 1. Each is treated as if it were missing, and so are the numeric id and the null
        // email.
        QTest::newRow("counts of other types are absent")
            << QJsonObject{{"usedCharacters", "42"}, {"monthlyLimitCharacters", 2.5}, {"remainingCharacters", true},
                           {"id", 12}, {"email", QJsonValue()}}
            << cached.userID << cached.email << cached.displayName << qint64(0) << qint64(3000000) << OptDate(cachedReset)
            << OptInt();
        // 08:00 at an offset of +08:00 is midnight UTC, so the result is marchSeconds plus the
        // 0.25 seconds of the fraction.
        QTest::newRow("reset date with fractions and an offset")
            << QJsonObject{{"quotaResetAt", "2026-03-01T08:00:00.250+08:00"}} << cached.userID << cached.email
            << cached.displayName << qint64(0) << qint64(3000000) << OptDate(ReferenceDate(marchSeconds + 0.25)) << OptInt();
        // Without a zone the text names no single instant, and it is not taken as local time or
        // UTC.
        QTest::newRow("reset date without a zone keeps the cached one")
            << QJsonObject{{"quotaResetAt", "2026-03-01T00:00:00"}} << cached.userID << cached.email << cached.displayName
            << qint64(0) << qint64(3000000) << OptDate(cachedReset) << OptInt();
        // February has no 30th day; the date must not roll over into March.
        QTest::newRow("reset date that is no date keeps the cached one")
            << QJsonObject{{"quotaResetAt", "2026-02-30T00:00:00Z"}} << cached.userID << cached.email << cached.displayName
            << qint64(0) << qint64(3000000) << OptDate(cachedReset) << OptInt();
        // 2^53 + 1 is the first whole number a double cannot hold. Read as a double it would come
        // out as 9007199254740992.
        QTest::newRow("a count beyond 2^53 stays exact")
            << QJsonObject{{"usedCharacters", QJsonValue(qint64(9007199254740993))}} << cached.userID << cached.email
            << cached.displayName << qint64(9007199254740993) << qint64(3000000) << OptDate(cachedReset) << OptInt();
    }

    void replyFields()
    {
        QFETCH(QJsonObject, user);
        QFETCH(QString, userID);
        QFETCH(QString, email);
        QFETCH(QString, displayName);
        QFETCH(qint64, used);
        QFETCH(qint64, limit);
        QFETCH(OptDate, resetsAt);
        QFETCH(OptInt, remaining);
        m_fake->reply(mePath, AccountServiceFake::profile(user));
        refresh();
        // The profile is compared as a whole, so a member that changed when it should not have is
        // caught in any row.
        const AccountProfile expected{userID, email, displayName, AccountQuota{used, limit, resetsAt, remaining}};
        QCOMPARE(store().profile(), std::optional<AccountProfile>(expected));
        // The cache holds what is published.
        QCOMPARE(AccountProfile::fromJson(m_rig->defaults.dataValue(AccountSessionStore::profileKey).value_or(QByteArray())),
                 std::optional<AccountProfile>(expected));
    }

    // Covers the fallbacks when there is no cached profile to take them from.
    void withoutACachedProfileTheFallbacksAreFixed()
    {
        // A refresh does not start without a profile, so the profile must be there when the
        // request goes out and be removed while the reply is held.
        m_fake->reply(mePath, AccountServiceFake::profile({{QStringLiteral("email"), QStringLiteral("only@example.invalid")}}, 200, {.held = true}));
        QCoro::Task<> running = store().refreshFromCloud(m_session.get());
        QVERIFY(m_fake->server().waitForRequests(1));
        // Clearing the profile does not stop the refresh, unlike storing another token: the late
        // reply still creates a new profile.
        store().setProfile(std::nullopt);
        m_fake->server().release();
        TestSupport::awaitTask(running);
        QVERIFY(store().profile().has_value());
        // With no id in the reply and none cached, the email stated in the reply serves as the
        // userID.
        QCOMPARE(store().profile()->userID, QStringLiteral("only@example.invalid"));
        QCOMPARE(store().profile()->displayName, AccountProfile::placeholderDisplayName);
        QCOMPARE(store().profile()->quota.resetsAt, std::nullopt);
    }

    // The rows cover how the remainder is found: a stated one decides, and otherwise it is the
    // limit less the used characters.
    void remainingCharacters_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<AccountSyncIssue>("issue");
        QTest::newRow("all used") << QJsonObject{{"monthlyLimitCharacters", 2000000}, {"usedCharacters", 2000000}}
                                  << AccountSyncIssue::quotaExhausted();
        // 10 - 20 gives -10, and a derived remainder below 0 counts as exhausted just like 0.
        QTest::newRow("more than all used") << QJsonObject{{"monthlyLimitCharacters", 10}, {"usedCharacters", 20}}
                                            << AccountSyncIssue::quotaExhausted();
        // The counts alone would leave 0, but the stated 10 takes precedence.
        QTest::newRow("all used, but 10 stated")
            << QJsonObject{{"monthlyLimitCharacters", 2000000}, {"usedCharacters", 2000000}, {"remainingCharacters", 10}}
            << AccountSyncIssue::none();
        // The reverse case: the counts would leave 2000000, and the stated 0 still means
        // exhausted.
        QTest::newRow("none used, but 0 stated")
            << QJsonObject{{"monthlyLimitCharacters", 2000000}, {"usedCharacters", 0}, {"remainingCharacters", 0}}
            << AccountSyncIssue::quotaExhausted();
        // A stated negative number does not mean exhausted, unlike the derived -10 above. It is
        // nevertheless kept in the profile as stated.
        QTest::newRow("-3 stated") << QJsonObject{{"monthlyLimitCharacters", 2000000}, {"remainingCharacters", -3}}
                                   << AccountSyncIssue::none();
    }

    void remainingCharacters()
    {
        QFETCH(QJsonObject, user);
        QFETCH(AccountSyncIssue, issue);
        // Starts from another issue, so the rows that expect none prove that a successful refresh
        // clears the old one.
        store().setSyncIssue(AccountSyncIssue::sessionExpired());
        m_fake->reply(mePath, AccountServiceFake::profile(user));
        refresh();
        verifyIssue(issue);
        // The expected value is read from the reply itself: a remainder that was not stated stays
        // unset, and the derived one is not stored in its place.
        QCOMPARE(store().profile()->quota.authoritativeRemainingCharacters,
                 JsonInteger::from(user.value(QLatin1String("remainingCharacters"))));
    }

    void refusalsAndBadReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<AccountSyncIssue>("issue");
        // Must equal the issue that the test sets before its refresh; rows using it expect that
        // issue to survive.
        const AccountSyncIssue unchanged = AccountSyncIssue::offline(QStringLiteral("earlier"));
        // The refusals carry a complete profile too. Were the body read in spite of the status,
        // the name "Should not land" would replace the cached one.
        const QByteArray fullUser = R"({"user":{"displayName":"Should not land","usedCharacters":1}})";
        QTest::newRow("401") << 401 << fullUser << AccountSyncIssue::sessionExpired();
        QTest::newRow("403") << 403 << fullUser << AccountSyncIssue::accountSuspended();
        // Apart from 401 and 403, a failing status says nothing about the account, so the issue
        // shown before stays.
        QTest::newRow("500") << 500 << fullUser << unchanged;
        QTest::newRow("404") << 404 << fullUser << unchanged;
        // From here on the status is 200 and the body is at fault: not JSON, no object at the top,
        // or no object under "user". Such a reply must not clear the earlier issue the way a good
        // one does.
        QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>") << unchanged;
        QTest::newRow("an array") << 200 << QByteArray("[{}]") << unchanged;
        QTest::newRow("user missing") << 200 << QByteArray(R"({"account":{"usedCharacters":1}})") << unchanged;
        QTest::newRow("user a string") << 200 << QByteArray(R"({"user":"ada"})") << unchanged;
    }

    void refusalsAndBadReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(AccountSyncIssue, issue);
        store().setSyncIssue(AccountSyncIssue::offline(QStringLiteral("earlier")));
        // A day in the past, so that a sync time wrongly set to now could not pass for the old
        // one.
        const QDateTime synced = QDateTime::currentDateTimeUtc().addDays(-1);
        store().setLastSyncedAt(synced);
        m_fake->reply(mePath, LoopbackServer::Response::text(status, body, "application/json"));
        refresh();
        verifyIssue(issue);
        QCOMPARE(store().profile(), std::optional<AccountProfile>(cachedProfile()));
        QCOMPARE(store().lastSyncedAt(), std::optional<QDateTime>(synced));
        QVERIFY(!store().syncing());
    }

    void twoRefreshesShareOneRequest()
    {
        // The delay of 200 ms keeps the first request out while the second refresh is asked for.
        m_fake->reply(mePath, AccountServiceFake::profile({{QStringLiteral("usedCharacters"), 7}}, 200, {.waitMs = 200}));
        QCoro::Task<> first = store().refreshFromCloud(m_session.get());
        QCoro::Task<> second = store().refreshFromCloud(m_session.get());
        // The second call is awaited first on purpose: it must not end early just because a
        // refresh is already running, but only when the shared reply has been applied.
        TestSupport::awaitTask(second);
        QCOMPARE(store().profile()->quota.usedCharacters, qint64(7));
        TestSupport::awaitTask(first);
        QCOMPARE(m_fake->requests(mePath).size(), 1);
        QVERIFY(!store().syncing());
    }

    void nothingIsSentWithoutTokenOrProfile()
    {
        // Counts the requests handed to the session itself, so one that failed before reaching the
        // fake would show up too.
        CountingSession session(QList<QSslCertificate>{m_authority->caCertificate()});
        // First the token is missing and the profile present, then the other way round, so each
        // condition is tested by itself.
        m_rig->secrets->memory.remove(m_rig->suiteName, AccountSessionStore::accessTokenKey);
        TestSupport::awaitTask(store().refreshFromCloud(&session));
        m_rig->storeToken(token);
        store().setProfile(std::nullopt);
        TestSupport::awaitTask(store().refreshFromCloud(&session));
        QCOMPARE(session.requests, 0);
        QVERIFY(!store().syncing());
    }

    // The reply belongs to the old token, which may be that of another account; nothing in it may
    // be applied once a new token is stored.
    void aNewTokenWhileTheRequestIsOut()
    {
        m_fake->reply(mePath, AccountServiceFake::profile({{QStringLiteral("displayName"), QStringLiteral("Late")}}, 200, {.held = true}));
        QCoro::Task<> running = store().refreshFromCloud(m_session.get());
        // The request has to be out under the old token before the new one is stored.
        QVERIFY(m_fake->server().waitForRequests(1));
        QVERIFY(store().persistAccessToken(QStringLiteral("tok-next")));
        m_fake->server().release();
        TestSupport::awaitTask(running);
        QCOMPARE(store().profile(), std::optional<AccountProfile>(cachedProfile()));
        // Nothing has set a sync time since init(), so a value here could only come from the
        // dropped reply.
        QCOMPARE(store().lastSyncedAt(), std::nullopt);
        verifyIssue(AccountSyncIssue::none());
        QVERIFY(!store().syncing());
    }

    void aClosedPortIsOffline()
    {
        // Listening once obtains a port that was free a moment ago; after close() nothing answers
        // there and the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        store().setCustomGatewayOverrideURL(QStringLiteral("https://127.0.0.1:%1").arg(port));
        refresh();
        // The text has to match in full, and the cached profile remains in use while offline.
        verifyIssue(AccountSyncIssue::offline(QStringLiteral("Connection refused")));
        QCOMPARE(store().profile(), std::optional<AccountProfile>(cachedProfile()));
    }

    void aServerOfAnotherAuthorityIsOffline()
    {
        TestCertificateAuthority stranger(QStringLiteral("Stranger CA"));
        QVERIFY2(stranger.isValid(), qPrintable(stranger.error()));
        // Presents a certificate signed by the stranger, while m_session trusts the test's own
        // authority only.
        AccountServiceFake impostor(stranger);
        QVERIFY(impostor.listen());
        impostor.server().setFailTestOnUnclaimed(false);
        store().setCustomGatewayOverrideURL(impostor.portal());
        refresh();
        // Only the kind is compared exactly. The detail comes from the TLS layer and its wording
        // can differ, so the next check asks just for "SSL" in it.
        QCOMPARE(store().syncIssue().kind(), AccountSyncIssue::Kind::offline);
        QVERIFY2(store().syncIssue().offlineDetail().contains(QLatin1String("SSL"), Qt::CaseInsensitive),
                 qPrintable(store().syncIssue().offlineDetail()));
        // The handshake fails before any HTTP is sent, so the impostor has not seen the token.
        QCOMPARE(impostor.server().requests().size(), 0);
    }

    // The token never travels in the clear to another machine; to this one it may.
    void plainHttpOnlyOnLoopback()
    {
        // Serves both halves of the test, so its count runs on from the first to the second.
        CountingSession session(QList<QSslCertificate>{m_authority->caCertificate()});
        store().setCustomGatewayOverrideURL(QStringLiteral("http://192.0.2.1/v1"));
        TestSupport::awaitTask(store().refreshFromCloud(&session));
        QCOMPARE(session.requests, 0);
        // The refusal is logged exactly once; the record names the host but must not contain the
        // token.
        const auto warnings = LogCapture::take();
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().text.contains(QLatin1String("192.0.2.1")));
        QVERIFY(!warnings.first().text.contains(token));

        LoopbackHttpServer local;
        QVERIFY(local.listen());
        // An empty "user" object is enough of a reply, because every member has a fallback.
        local.enqueue(LoopbackServer::Response::json(QJsonObject{{QStringLiteral("user"), QJsonObject{}}}));
        store().setCustomGatewayOverrideURL(local.url().toString());
        TestSupport::awaitTask(store().refreshFromCloud(&session));
        // Still 1 in total: the refused refresh added nothing, and this is the one to loopback.
        QCOMPARE(session.requests, 1);
        QCOMPARE(local.requests().size(), 1);
        QCOMPARE(local.requests().first().header("Authorization"), QByteArray("Bearer ") + token.toUtf8());
    }

    // The statuses here come from calls to the gateway, not from a refresh. Each row also names
    // the token the call was made with, since a status counts only for the token now stored.
    void gatewayStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("sentToken");
        QTest::addColumn<AccountSyncIssue>("issue");
        const AccountSyncIssue unchanged = AccountSyncIssue::none();
        QTest::newRow("401") << 401 << token << AccountSyncIssue::sessionExpired();
        QTest::newRow("402") << 402 << token << AccountSyncIssue::quotaExhausted();
        QTest::newRow("403") << 403 << token << AccountSyncIssue::accountSuspended();
        // An answer to a call made with an earlier token may arrive late; it must not mark the
        // present account as exhausted.
        QTest::newRow("402 of another token") << 402 << QStringLiteral("tok-old") << unchanged;
        QTest::newRow("402 without a token") << 402 << QString() << unchanged;
        QTest::newRow("500") << 500 << token << unchanged;
        // Being asked to slow down is not the same as having used up the quota, so 429 raises no
        // issue.
        QTest::newRow("429") << 429 << token << unchanged;
    }

    void gatewayStatus()
    {
        QFETCH(int, status);
        QFETCH(QString, sentToken);
        QFETCH(AccountSyncIssue, issue);
        // The sent token is compared with the one init() stored; the profile stays untouched
        // whatever the status.
        store().recordGatewayHTTPStatus(status, sentToken);
        verifyIssue(issue);
        QCOMPARE(store().profile(), std::optional<AccountProfile>(cachedProfile()));
    }

    // Usage is added to the used count and, where a remainder is stated, taken off it. An unset
    // remainder stays unset.
    void cloudUsage_data()
    {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<OptInt>("remaining");
        QTest::addColumn<qint64>("characters");
        QTest::addColumn<qint64>("usedAfter");
        QTest::addColumn<OptInt>("remainingAfter");
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        QTest::newRow("adds") << qint64(12000) << OptInt() << qint64(350) << qint64(12350) << OptInt();
        // 100 - 350 would be -250, which is raised to 0, while the used count still grows by the
        // full 350.
        QTest::newRow("remainder floored at 0") << qint64(12000) << OptInt(100) << qint64(350) << qint64(12350) << OptInt(0);
        QTest::newRow("remainder lowered") << qint64(0) << OptInt(1000) << qint64(1) << qint64(1) << OptInt(999);
        // max - 10 + 350 would overflow, so the count stops at max. The remainder of -3 ends at 0,
        // not at -353.
        QTest::newRow("saturates at the largest count") << max - 10 << OptInt(-3) << qint64(350) << max << OptInt(0);
        // The remainder starts at -max, and taking max off it would leave the range of qint64. The
        // result must be 0, not a large positive number from wrapping round.
        QTest::newRow("remainder far below 0") << qint64(0) << OptInt(std::numeric_limits<qint64>::min() + 1) << max << max
                                               << OptInt(0);
    }

    void cloudUsage()
    {
        QFETCH(qint64, used);
        QFETCH(OptInt, remaining);
        QFETCH(qint64, characters);
        QFETCH(qint64, usedAfter);
        QFETCH(OptInt, remainingAfter);
        AccountProfile profile = cachedProfile();
        profile.quota.usedCharacters = used;
        profile.quota.authoritativeRemainingCharacters = remaining;
        store().setProfile(profile);
        store().recordCloudUsage(characters);
        QCOMPARE(store().profile()->quota.usedCharacters, usedAfter);
        QCOMPARE(store().profile()->quota.authoritativeRemainingCharacters, remainingAfter);
        // The cache is updated along with the published profile, so usage recorded between
        // refreshes is still there at the next start.
        QCOMPARE(AccountProfile::fromJson(m_rig->defaults.dataValue(AccountSessionStore::profileKey).value_or(QByteArray())),
                 store().profile());
        // Holds for the rows that end at a remainder of 0 as well: recording usage does not raise
        // quotaExhausted by itself.
        verifyIssue(AccountSyncIssue::none());
    }

    // Zero and negative amounts are ignored, and usage without a profile does not create one.
    void noUsageWritesNothing()
    {
        QSignalSpy changed(&store(), &AccountSessionStore::profileChanged);
        store().recordCloudUsage(0);
        store().recordCloudUsage(-1);
        QCOMPARE(changed.count(), 0);
        // Done after the signal count was checked, since clearing the profile is a change of its
        // own.
        store().setProfile(std::nullopt);
        store().recordCloudUsage(350);
        QCOMPARE(store().profile(), std::nullopt);
    }

    // A sign-in whose gateway ends in /v1 moves the portal beside it; the refreshes follow what
    // the service answers, and two at once send one request.
    void cloudSyncAfterASignIn()
    {
        // What a browser sign-in stores: its token, its profile and its gateway.
        QVERIFY(store().persistAccessToken(QStringLiteral("tkn_link")));
        AccountQuota quota;
        quota.monthlyLimitCharacters = 500000;
        // The email stands in for the userID until a refresh brings the service's own id.
        store().setProfile(AccountProfile{QStringLiteral("sync@example.invalid"), QStringLiteral("sync@example.invalid"),
                                          QStringLiteral("SyncUser"), quota});
        store().setCustomGatewayOverrideURL(m_fake->portal() + QStringLiteral("/v1"));
        QCOMPARE(store().effectivePortalBaseURL(), m_fake->portal());

        const QJsonObject user{{"id", "usr_sync"}, {"email", "sync@example.invalid"}, {"displayName", "SyncUser"},
                               {"usedCharacters", 42000}, {"monthlyLimitCharacters", 5000000}, {"status", "active"}};
        // This reply, like the two further below, serves a single request, so each refresh gets
        // the answer scripted just before it.
        m_fake->replyOnce(mePath, AccountServiceFake::profile(user));
        refresh();
        verifyIssue(AccountSyncIssue::none());
        // The service's 5000000 replaces the 500000 stored at sign-in.
        QCOMPARE(store().profile()->quota.monthlyLimitCharacters, qint64(5000000));
        QCOMPARE(store().profile()->quota.usedCharacters, qint64(42000));

        m_fake->replyOnce(mePath, AccountServiceFake::profile({}, 401));
        refresh();
        verifyIssue(AccountSyncIssue::sessionExpired());

        m_fake->replyOnce(mePath, AccountServiceFake::profile({}, 403));
        refresh();
        verifyIssue(AccountSyncIssue::accountSuspended());

        // Answers any number of requests, so a second one would succeed unnoticed; the count below
        // is what reveals it. The 100 ms keep the first out while the second call is made.
        m_fake->reply(mePath, AccountServiceFake::profile(user, 200, {.waitMs = 100}));
        QCoro::Task<> first = store().refreshFromCloud(m_session.get());
        QCoro::Task<> second = store().refreshFromCloud(m_session.get());
        TestSupport::awaitTask(first);
        TestSupport::awaitTask(second);
        QVERIFY(!store().syncing());
        // Three single refreshes and one shared by the two calls make 4; without sharing it would
        // be 5.
        QCOMPARE(m_fake->requests(mePath).size(), 4);

        // Takes the place of the lasting 200 reply, and shows that a session can expire again
        // after a refresh that succeeded.
        m_fake->reply(mePath, AccountServiceFake::profile({}, 401));
        refresh();
        verifyIssue(AccountSyncIssue::sessionExpired());
    }
};

QTEST_GUILESS_MAIN(TestAccountSync)
#include "tst_AccountSync.moc"
