/*
 * Checks how the account store keeps a profile in the defaults and an access token in the
 * keychain, and what sign-in, sign-out and a running refresh make of the two. Tests that need a
 * store open one on an AccountStoreRig, whose defaults and secrets they can fill or inspect
 * directly; opening a second time on the same rig stands for the next start. The token test also
 * scripts a loopback HTTP server that holds its replies back, so a token can be stored while a
 * refresh is out. The last test leaves the rig aside and reaches the shared store through the
 * delegate's services.
 */
#include "App/Account/AccountSessionStore.h"
#include "App/AppDelegate.h"
#include "App/BuildInfo.h"

#include "AccountStoreRig.h"
#include "support/AccountServiceFake.h"
#include "support/AwaitTask.h"
#include "support/LoopbackHttpServer.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using OptProfile = std::optional<AccountProfile>;
// QTest carries column values in a QVariant, so the optional has to be a known metatype before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(OptProfile)

namespace {

// Builds the service's reply body. The name is the one part that varies, so the display name found
// in the store later tells which reply was applied.
QJsonObject user(const QString& name)
{
    return QJsonObject{{QStringLiteral("user"),
                        QJsonObject{{QStringLiteral("id"), QStringLiteral("usr_1")},
                                    {QStringLiteral("email"), QStringLiteral("ada@example.invalid")},
                                    {QStringLiteral("displayName"), name},
                                    {QStringLiteral("usedCharacters"), 10},
                                    {QStringLiteral("monthlyLimitCharacters"), 100}}}};
}

} // namespace

class TestAccountStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty optional as the expected value means the whole cache is rejected; there is no row
    // in which a bad member is dropped and the rest kept.
    void cachedProfileFormat_data()
    {
        QTest::addColumn<QByteArray>("cache");
        QTest::addColumn<OptProfile>("expected");

        // The JSON is spelled by hand rather than made with toJson(), so a change to the stored
        // format fails here even when reader and writer change together.
        const QByteArray identity = R"("userID":"usr_1","email":"ada@example.invalid","displayName":"Ada")";
        // The accepting rows rely on sampleProfile() having this same identity, 12000 used
        // characters, a limit of 2000000 and neither optional set. Change the sample and these
        // texts must follow.
        AccountProfile plain = AccountStoreRig::sampleProfile();
        AccountProfile full = plain;
        // A quarter of a second has an exact binary form, so the parsed date can be compared for
        // equality.
        full.quota.resetsAt = ReferenceDate(799977600.25);
        full.quota.authoritativeRemainingCharacters = -3;

        QTest::newRow("required members only")
            << QByteArray("{" + identity + R"(,"quota":{"usedCharacters":12000,"monthlyLimitCharacters":2000000}})")
            << OptProfile(plain);
        QTest::newRow("every member")
            << QByteArray("{" + identity
                          + R"(,"quota":{"usedCharacters":12000,"monthlyLimitCharacters":2000000,"resetsAt":799977600.25,"authoritativeRemainingCharacters":-3}})")
            << OptProfile(full);
        // For the two optional members null means the same as absent. A required member gets no
        // such leave, as the row with a null userID shows.
        QTest::newRow("null optionals")
            << QByteArray("{" + identity
                          + R"(,"quota":{"usedCharacters":12000,"monthlyLimitCharacters":2000000,"resetsAt":null,"authoritativeRemainingCharacters":null}})")
            << OptProfile(plain);
        QTest::newRow("extra keys")
            << QByteArray("{" + identity
                          + R"(,"plan":"pro","quota":{"usedCharacters":12000,"monthlyLimitCharacters":2000000,"burst":1}})")
            << OptProfile(plain);
        QTest::newRow("quota missing") << QByteArray("{" + identity + "}") << OptProfile();
        QTest::newRow("text in usedCharacters")
            << QByteArray("{" + identity + R"(,"quota":{"usedCharacters":"12000","monthlyLimitCharacters":2000000}})")
            << OptProfile();
        // 1.5 is not rounded or cut to 1: a count that is not whole makes the profile unreadable.
        QTest::newRow("fraction in a count")
            << QByteArray("{" + identity + R"(,"quota":{"usedCharacters":1.5,"monthlyLimitCharacters":2000000}})")
            << OptProfile();
        // Only null or absence reads as "not set"; a present value of the wrong type rejects the
        // profile, although the member is optional.
        QTest::newRow("optional of the wrong type")
            << QByteArray("{" + identity
                          + R"(,"quota":{"usedCharacters":12000,"monthlyLimitCharacters":2000000,"resetsAt":"tomorrow"}})")
            << OptProfile();
        // The quota here is complete, so the missing userID is the sole reason for the rejection.
        QTest::newRow("identifier missing")
            << QByteArray(R"({"email":"ada@example.invalid","displayName":"Ada","quota":{"usedCharacters":1,"monthlyLimitCharacters":2}})")
            << OptProfile();
        QTest::newRow("null required member")
            << QByteArray(R"({"userID":null,"email":"ada@example.invalid","displayName":"Ada","quota":{"usedCharacters":1,"monthlyLimitCharacters":2}})")
            << OptProfile();
        QTest::newRow("not JSON") << QByteArray("{\"userID\":") << OptProfile();
    }

    // What a start makes of the cache: a profile that reads is published; one that does not is
    // left stored as it was, for nothing to lose.
    void cachedProfileFormat()
    {
        QFETCH(QByteArray, cache);
        QFETCH(OptProfile, expected);
        AccountStoreRig rig;
        // The cache has to be in the defaults before open(), because the store takes up its
        // profile when it is opened.
        rig.defaults.setValue(AccountSessionStore::profileKey, cache);
        AccountSessionStore& store = rig.open();
        QCOMPARE(store.profile(), expected);
        // Compared byte for byte in the accepted rows too: reading a cache with extra keys must
        // not write it back without them.
        QCOMPARE(rig.defaults.dataValue(AccountSessionStore::profileKey), std::optional<QByteArray>(cache));
    }

    // Writes profiles out and reads them back, with values at the edges of what the format can
    // hold.
    void profileRoundTrip()
    {
        AccountProfile plain = AccountStoreRig::sampleProfile();
        const QJsonObject quota = QJsonDocument::fromJson(*plain.toJson()).object().value(QLatin1String("quota")).toObject();
        // QJsonObject returns its keys sorted, hence this order. Two keys and no more shows that
        // unset optionals are left out, not written as null.
        QCOMPARE(quota.keys(), (QStringList{QStringLiteral("monthlyLimitCharacters"), QStringLiteral("usedCharacters")}));
        QCOMPARE(AccountProfile::fromJson(*plain.toJson()), OptProfile(plain));

        AccountProfile full = plain;
        // The largest qint64 lies far beyond 2^53, so a trip through double would change it and
        // break the comparison.
        full.quota.usedCharacters = std::numeric_limits<qint64>::max();
        full.quota.resetsAt = ReferenceDate(-12.125);
        // Zero must come back as a stated 0, not as an unset remainder.
        full.quota.authoritativeRemainingCharacters = 0;
        QCOMPARE(AccountProfile::fromJson(*full.toJson()), OptProfile(full));

        // A date JSON cannot spell is not written at all.
        full.quota.resetsAt = ReferenceDate(std::numeric_limits<double>::infinity());
        // The result is empty for the whole profile; the date is not just skipped, which would
        // read back as a profile without one.
        QCOMPARE(full.toJson(), std::nullopt);
    }

    void setProfileCachesAndAnnounces()
    {
        AccountStoreRig rig;
        AccountSessionStore& store = rig.open();
        // The spy has to be connected before setProfile(), whose one signal it counts.
        QSignalSpy changed(&store, &AccountSessionStore::profileChanged);
        store.setProfile(AccountStoreRig::sampleProfile());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(AccountProfile::fromJson(rig.defaults.dataValue(AccountSessionStore::profileKey).value_or(QByteArray())),
                 OptProfile(AccountStoreRig::sampleProfile()));
        // Opens a store anew on the same defaults. The steps below go through rig.store, not
        // through the reference taken from the first open().
        QCOMPARE(rig.open().profile(), OptProfile(AccountStoreRig::sampleProfile()));

        // A profile that cannot be written still stands, but the next start has none.
        AccountProfile unwritable = AccountStoreRig::sampleProfile();
        // NaN makes toJson() fail. The good profile cached a moment ago must then be removed, or
        // the next start would show values older than the ones published last.
        unwritable.quota.resetsAt = ReferenceDate(std::numeric_limits<double>::quiet_NaN());
        rig.store->setProfile(unwritable);
        QVERIFY(rig.store->profile().has_value());
        QVERIFY(!rig.defaults.hasStoredValue(AccountSessionStore::profileKey));
    }

    // Goes through the combinations one change at a time: profile alone, both, both with the
    // keychain locked, token alone.
    void signedInNeedsAProfileAndAToken()
    {
        AccountStoreRig rig;
        rig.defaults.setValue(AccountSessionStore::profileKey, *AccountStoreRig::sampleProfile().toJson());
        AccountSessionStore& store = rig.open();
        QVERIFY(store.profile().has_value());
        QVERIFY(!store.isSignedIn());

        // The token is put in by the rig, not through the store, and the answer still changes at
        // once. The store therefore has to look in the keychain when asked, not keep an earlier
        // answer.
        rig.storeToken(QStringLiteral("tok-1"));
        QVERIFY(store.isSignedIn());
        // A keychain that cannot be read holds no token.
        rig.secrets->memory.setLocked(true);
        QVERIFY(!store.isSignedIn());
        rig.secrets->memory.setLocked(false);

        // The token is still stored here, so the missing profile alone turns the answer to false.
        store.setProfile(std::nullopt);
        QVERIFY(!store.isSignedIn());
    }

    // The token already stored writes nothing and lets the refresh it started go on; another
    // token stops that refresh, whose reply then changes nothing.
    void storingTheTokenAndTheRunningRefresh()
    {
        AccountStoreRig rig;
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        QNetworkAccessManager session;
        AccountSessionStore& store = rig.open();
        // The server speaks plain HTTP, which the store accepts because the host is loopback.
        store.setCustomGatewayOverrideURL(server.url().toString());
        store.setProfile(AccountStoreRig::sampleProfile());
        QVERIFY(store.persistAccessToken(QStringLiteral("tok-1")));
        // One write for the first token is the baseline; it must still be 1 after the same token
        // is stored again.
        QCOMPARE(rig.secrets->writes, 1);

        // A held reply stays back until release(), which leaves the refresh running while the
        // token is stored.
        server.enqueue(AccountServiceFake::json(user(QStringLiteral("Kept")), 200, {.held = true}));
        QCoro::Task<> refresh = store.refreshFromCloud(&session);
        // Without this wait the token could be stored before the request had gone out, and the
        // test would not cover a running refresh.
        QVERIFY(server.waitForRequests(1));
        QVERIFY(store.syncing());
        QVERIFY(store.persistAccessToken(QStringLiteral("tok-1")));
        QCOMPARE(rig.secrets->writes, 1);
        server.release();
        TestSupport::awaitTask(refresh);
        QCOMPARE(store.profile()->displayName, QStringLiteral("Kept"));
        QVERIFY(!store.syncing());

        server.enqueue(AccountServiceFake::json(user(QStringLiteral("Dropped")), 200, {.held = true}));
        QCoro::Task<> second = store.refreshFromCloud(&session);
        // The server counts requests over its whole life, so the second refresh is request number
        // 2.
        QVERIFY(server.waitForRequests(2));
        QVERIFY(store.persistAccessToken(QStringLiteral("tok-2")));
        QCOMPARE(rig.token(), std::optional<QString>(QStringLiteral("tok-2")));
        server.release();
        // The stopped refresh must still finish, or this wait would not end; its reply "Dropped"
        // must leave the name at "Kept".
        TestSupport::awaitTask(second);
        QCOMPARE(store.profile()->displayName, QStringLiteral("Kept"));
        QVERIFY(!store.syncing());
    }

    void refusedKeychainWriteChangesNothing()
    {
        AccountStoreRig rig;
        AccountSessionStore& store = rig.open();
        // A token has to be present already, so that storing another one is an update, the
        // operation made to fail on the next line.
        rig.storeToken(QStringLiteral("tok-1"));
        rig.secrets->memory.failOperation(Platform::MemorySecretStore::Operation::Update, QStringLiteral("refused"));
        QVERIFY(!store.persistAccessToken(QStringLiteral("tok-2")));
        QCOMPARE(rig.token(), std::optional<QString>(QStringLiteral("tok-1")));
    }

    void signOut_data()
    {
        QTest::addColumn<bool>("withToken");
        QTest::newRow("signed in") << true;
        QTest::newRow("no token stored") << false;
    }

    void signOut()
    {
        QFETCH(bool, withToken);
        AccountStoreRig rig;
        AccountSessionStore& store = rig.open();
        store.setCustomGatewayOverrideURL(QStringLiteral(" \thttps://gw.mine.invalid/v1\n"));
        store.setProfile(AccountStoreRig::sampleProfile());
        // The issue and the sync time are set first, so that finding them empty afterwards proves
        // they were cleared.
        store.setSyncIssue(AccountSyncIssue::quotaExhausted());
        store.setLastSyncedAt(QDateTime::currentDateTimeUtc());
        if (withToken)
            QVERIFY(store.persistAccessToken(QStringLiteral("tok-1")));
        // Taken after the optional token write, so the difference below counts what signOut() does
        // and nothing else.
        const int writesBefore = rig.secrets->writes;

        store.signOut();
        // Removing a stored token costs one write; with no token there is nothing to remove and
        // the count must not move.
        QCOMPARE(rig.secrets->writes, writesBefore + (withToken ? 1 : 0));
        QCOMPARE(rig.token(), std::nullopt);
        QVERIFY(!store.isSignedIn());
        QCOMPARE(store.profile(), std::nullopt);
        QVERIFY(!rig.defaults.hasStoredValue(AccountSessionStore::profileKey));
        QCOMPARE(store.syncIssue(), AccountSyncIssue::none());
        QCOMPARE(store.lastSyncedAt(), std::nullopt);
        // The override stays, stored trimmed.
        QCOMPARE(rig.defaults.stringValue(AccountSessionStore::gatewayOverrideKey),
                 std::optional<QString>(QStringLiteral("https://gw.mine.invalid/v1")));
        QCOMPARE(rig.open().customGatewayOverrideURL(), QStringLiteral("https://gw.mine.invalid/v1"));
    }

    // The delegate's account hooks answer with the shared store's own rules.
    void delegateHooksFollowTheStore()
    {
        auto keychain = PreferencesSandbox::reset();
        // No portal is configured, so the refresh has nowhere to go and ends at once.
        BuildInfo unconfigured = BuildInfo::builtIn();
        unconfigured.accountPortalURL.clear();
        unconfigured.cloudGatewayURL.clear();
        // Stays in scope to the end of the method, so the refresh at the bottom still finds both
        // URLs empty.
        const BuildInfo::Override bundle(unconfigured);
        const AppDelegateServices services = AppDelegateServices::defaults();
        AccountSessionStore& store = AccountSessionStore::shared();

        PreferencesSandbox::setKeychainItem(*keychain, AccountSessionStore::accessTokenKey, QStringLiteral("tok-1"));
        // The token alone is not enough; the hook turns true once the shared store has a profile
        // as well.
        QVERIFY(!services.isSignedIn());
        store.setProfile(AccountStoreRig::sampleProfile());
        QVERIFY(services.isSignedIn());
        QVERIFY(store.isSignedIn());

        QVERIFY(!services.sessionExpired());
        store.setSyncIssue(AccountSyncIssue::sessionExpired());
        QVERIFY(services.sessionExpired());

        bool done = false;
        services.refreshAccount([&done] { done = true; });
        // qWaitFor runs the event loop until the callback has set the flag, and gives up after
        // 5000 ms.
        QVERIFY(QTest::qWaitFor([&done] { return done; }, 5000));
    }
};

// Runs the tests under a QCoreApplication, which gives the network code and coroutines an event
// loop without needing a display.
QTEST_GUILESS_MAIN(TestAccountStore)
#include "tst_AccountStore.moc"
