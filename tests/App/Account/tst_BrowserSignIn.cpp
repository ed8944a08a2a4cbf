/*
 * Drives the browser sign-in of an account store, from the address it opens to the callback link
 * that comes back, with secrets, device name, build settings and clock under the tests' control.
 * init builds a fresh store before each test or table row, and cleanup searches the captured log
 * for secrets before tearing it down. The clock reads m_now, so a test ages a pending state by
 * assigning a number. Links enter in two ways: openExternally demands a state this store issued,
 * while handleAuthCallbackURL takes a link without one. The checks then compare token, profile,
 * gateway, pending states and signed-in events.
 */
#include "App/Account/AccountSessionStore.h"
#include "App/Account/CloudGatewayConfig.h"
#include "App/Account/ProductTelemetry.h"
#include "App/BuildInfo.h"
#include "Platform/DeviceName.h"
#include "Platform/Services.h"
#include "Translate/InterfaceLanguage.h"
#include "Util/AppPaths.h"

#include "AccountPortalRig.h"
#include "support/LogCapture.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString portal = QStringLiteral("https://account.localhost");
// Seconds since the epoch, kept as a double so a test can stop half a second short of a limit; the
// clock set in init multiplies by 1000 to get milliseconds.
constexpr double t0 = 1800000000; // 2027-01-15

// Callbacks of the account foundation run: A signs in with a loopback gateway, B names a gateway
// on someone else's host, C was never started here.
const QString gatewayA = QStringLiteral("http://127.0.0.1:8787/v1");
// None of the three links carries a state, so tests append "&state=" and a value where they need
// one. The gateway is percent-encoded because it is an address inside a query value; an ampersand
// appended after it starts a new item.
const QString callbackA = QStringLiteral("veltorapro://auth/callback?token=tkn_907&email=ada%40example.invalid"
                                         "&name=Ada%20L&limit=2000000&used=12000&gateway=")
                          + QString::fromLatin1(QUrl::toPercentEncoding(gatewayA));
// Plain http to a host that is not this machine: callbacksAToD shows that the token of such a link
// is taken while its gateway is dropped and the earlier override stays.
const QString callbackB = QStringLiteral("veltorapro://auth/callback?token=tkn_318&gateway=http%3A%2F%2Fgateway.example.com%2Fv1");
const QString callbackC = QStringLiteral("veltorapro://auth/callback?token=tkn_bogusx&email=eve%40example.invalid");

// Gives the first value under a name, fully decoded. A missing name and an empty value both come
// back as an empty string, so callers compare with the text they expect. queryItems returns its
// list by value, which keeps the loop valid after the QUrlQuery temporary is gone.
QString firstItem(const QUrl& url, const QString& name)
{
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        if (key == name)
            return value;
    return QString();
}

} // namespace

class TestBrowserSignIn : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStoreRig> m_rig;
    std::unique_ptr<BuildInfo::Override> m_bundle;
    // Shared with Platform::Services, so a test can change the name after the store is open and
    // see it in the next address.
    std::shared_ptr<Platform::FakeDeviceName> m_deviceName;
    double m_now = t0;
    int m_signedInEvents = 0;
    // Every secret a test handled: none of them may reach the log.
    QStringList m_secrets;

    AccountSessionStore& store() { return *m_rig->store; }

    // Asks for a sign-in address at the given time and returns the state in it, which may be a
    // reused one. The clock stays at that time afterwards. A portal must be configured, because
    // the address is an empty optional without one and is dereferenced here. The state joins
    // m_secrets, so cleanup fails the test if it was logged.
    QString issue(double at)
    {
        m_now = at;
        const QString state = firstItem(*store().signInBrowserURL(false), QStringLiteral("state"));
        m_secrets << state;
        return state;
    }

    // Takes the way of a link that came from outside the application, where a state issued earlier
    // is required. The table tests call handleAuthCallbackURL directly, which needs no state.
    bool openExternally(const QString& address)
    {
        return store().handleExternalAuthCallbackURL(QUrl(address));
    }

    // The stored map has the states as its keys, so its keys are the pending sign-ins. A missing
    // value reads as an empty map, which makes "nothing pending" and "nothing stored" look alike
    // here; a test that cares asks hasStoredValue.
    QStringList pendingStates() { return store().defaults().dictionaryValue(AccountSessionStore::pendingSignInStatesKey).value_or(QVariantMap()).keys(); }

    // One override at a time: each restores what was before it when it goes.
    QSet<QString> pendingStateSet()
    {
        // The map hands out its keys sorted by text, not by age, and the states differ from run to
        // run, so two of them can only be compared as a set.
        const QStringList states = pendingStates();
        return QSet<QString>(states.begin(), states.end());
    }

    void useBundle(const QString& gateway = QString(), const QString& accountPortal = portal)
    {
        // The old override has to go first. make_unique builds the new one before the assignment
        // destroys the old, so without this reset the old destructor would run last and put its
        // own earlier settings back over the new ones.
        m_bundle.reset();
        m_bundle = std::make_unique<BuildInfo::Override>(bundleWithPortal(accountPortal, gateway));
    }

private Q_SLOTS:
    void init()
    {
        // Values inherited from the shell that started the test must not reach the store; the
        // portal and gateway come from useBundle alone.
        qunsetenv("VELTORA_ACCOUNT_PORTAL_URL");
        qunsetenv("VELTORA_CLOUD_GATEWAY_URL");
        m_rig = std::make_unique<AccountStoreRig>();
        useBundle();
        m_deviceName = std::make_shared<Platform::FakeDeviceName>(QStringLiteral("Ada's Laptop"));
        Platform::Services::install<Platform::DeviceName>(m_deviceName);
        m_rig->open();
        m_now = t0;
        // The lambda reads m_now at each call, so assigning m_now moves the store's time without
        // setting the clock again. For t0 + 7199.5 the product is 1800007199500 ms, so the half
        // second survives the conversion to an integer.
        store().setClockForTesting([this] { return QDateTime::fromMSecsSinceEpoch(qint64(m_now * 1000), Qt::UTC); });
        m_signedInEvents = 0;
        // The recorder captures this object and counts accepted sign-ins, letting tests tell one
        // acceptance from several; cleanup replaces it with an empty one.
        ProductTelemetry::setRecorder([this](ProductTelemetry::Event event) {
            if (event == ProductTelemetry::Event::accountSignedIn)
                ++m_signedInEvents;
        });
        // Fragments of links are listed beside the tokens, so logging a callback or sign-in
        // address fails a test even when the token was cut out of it. issue and callbackTable add
        // their own values to the list.
        m_secrets = {QStringLiteral("tkn_907"), QStringLiteral("tkn_318"), QStringLiteral("tkn_bogusx"),
                     QStringLiteral("auth/callback"), QStringLiteral("auth/mac"), QStringLiteral("secret-token")};
        LogCapture::clear();
    }

    void cleanup()
    {
        // An empty secret is skipped because every string contains the empty one: the refused rows
        // of callbackTable add an empty token, which would otherwise match the first record.
        for (const LogCapture::Record& record : LogCapture::take())
            for (const QString& secret : std::as_const(m_secrets))
                QVERIFY2(secret.isEmpty() || !record.text.contains(secret), qPrintable(record.text));
        ProductTelemetry::setRecorder({});
        Platform::Services::uninstall<Platform::DeviceName>();
        m_rig.reset();
        m_bundle.reset();
    }

    void theSignInAddress()
    {
        // The name is chosen to break careless encoding: "%41" would turn into "A" if decoded once
        // too often, and "&", "=", "#" and "+" each have a meaning of their own in an address or a
        // form.
        m_deviceName->setName(QStringLiteral("50%41 & Co = #1 + ü"));
        const QUrl signIn = *store().signInBrowserURL(false);
        QCOMPARE(signIn.adjusted(QUrl::RemoveQuery).toString(), portal + QStringLiteral("/auth/mac"));
        const auto items = QUrlQuery(signIn).queryItems(QUrl::FullyDecoded);
        QStringList names;
        for (const auto& item : items)
            names << item.first;
        // The order of the items is checked as well as their names, and the lines below rely on it
        // when they read items by position.
        QCOMPARE(names, QStringList({"redirect_uri", "lang", "state", "device_name"}));
        QCOMPARE(items.at(0).second, QStringLiteral("veltorapro://auth/callback"));
        QCOMPARE(items.at(1).second, InterfaceLanguage::currentCode());
        // 64 uppercase hexadecimal digits, which is 32 bytes.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{64}$")).match(items.at(2).second).hasMatch(),
                 qPrintable(items.at(2).second));
        // The name arrives as the system gave it, delimiters and percent signs included.
        QCOMPARE(items.at(3).second, QStringLiteral("50%41 & Co = #1 + ü"));

        // The clock has not moved since the first address, so signing up reuses the same pending
        // state rather than starting another.
        const QUrl signUp = *store().signInBrowserURL(true);
        QCOMPARE(firstItem(signUp, QStringLiteral("mode")), QStringLiteral("signup"));
        QCOMPARE(firstItem(signUp, QStringLiteral("state")), items.at(2).second);

        // A service that has no name and a missing service both end in the same fallback text.
        m_deviceName->setName(std::nullopt);
        QCOMPARE(firstItem(*store().signInBrowserURL(false), QStringLiteral("device_name")), QStringLiteral("Mac"));
        Platform::Services::uninstall<Platform::DeviceName>();
        QCOMPARE(firstItem(*store().signInBrowserURL(false), QStringLiteral("device_name")), QStringLiteral("Mac"));

        // Without a portal there is no address at all. The store is already open here, so this
        // also shows that the portal is looked up when the address is asked for.
        useBundle(QString(), QString());
        QCOMPARE(store().signInBrowserURL(false), std::nullopt);
    }

    void statesAreReusedThenReplacedAndExpire()
    {
        const QString first = issue(t0);
        QCOMPARE(issue(t0 + 60), first);
        // 31 minutes are 1860 s, past the time in which a state is handed out again; at 60 s it
        // still was. The first state remains pending beside the new one, so a page opened earlier
        // can still finish.
        const QString second = issue(t0 + 31 * 60);
        QVERIFY(second != first);
        QCOMPARE(pendingStateSet(), QSet<QString>({first, second}));

        // At 7,200 s the first is refused, and the refusal changes nothing.
        m_now = t0 + 7200;
        LogCapture::clear();
        QVERIFY(!openExternally(callbackA + QStringLiteral("&state=") + first));
        QCOMPARE(LogCapture::takeMessages(),
                 QStringList({QStringLiteral("Ignored a sign-in link that Veltora Pro did not start.")}));
        QCOMPARE(m_rig->token(), std::nullopt);
        QCOMPARE(pendingStates().size(), 2);

        // The second, younger, is still good; accepting it ends every pending sign-in.
        QVERIFY(openExternally(callbackA + QStringLiteral("&state=") + second));
        // At this moment the second state is 7200 - 1860 = 5340 s old, well inside the lifetime
        // that has just ended for the first.
        QCOMPARE(m_rig->token(), std::optional<QString>(QStringLiteral("tkn_907")));
        QVERIFY(!store().defaults().hasStoredValue(AccountSessionStore::pendingSignInStatesKey));
        QVERIFY(!openExternally(callbackA + QStringLiteral("&state=") + second));
    }

    void aStateIsGoodUntilItsLifetimeEnds()
    {
        const QString first = issue(t0);
        const QString second = issue(t0 + 31 * 60);
        // Half a second before the 7200 s at which the test above sees a refusal, so the two
        // together pin the limit: an age of 7199.5 s passes and 7200 s does not.
        m_now = t0 + 7199.5;
        QVERIFY(openExternally(callbackA + QStringLiteral("&state=") + first));
        // One acceptance removed the other state too.
        m_now = t0 + 7300;
        // The second state is only 7300 - 1860 = 5440 s old, so age cannot be the reason for this
        // refusal; the earlier acceptance is. The link is B's, so a wrong acceptance would show as
        // a changed token.
        QVERIFY(!openExternally(callbackB + QStringLiteral("&state=") + second));
        QCOMPARE(m_rig->token(), std::optional<QString>(QStringLiteral("tkn_907")));
    }

    void issuingDropsExpiredStates()
    {
        const QString old = issue(t0);
        const QString young = issue(t0 + 6000);
        // At 7800 s the oldest state is past 7200 s and is dropped. The young one is exactly 1800
        // s old: too old to be handed out again, yet still pending, so two states remain.
        const QString fresh = issue(t0 + 6000 + 1800);
        QVERIFY(fresh != young);
        QCOMPARE(pendingStateSet(), QSet<QString>({young, fresh}));
        QVERIFY(!pendingStates().contains(old));
        // A stored value of another shape counts as no state at all.
        store().defaults().setValue(AccountSessionStore::pendingSignInStatesKey,
                                    QVariantMap{{fresh, QStringLiteral("yesterday")}});
        QVERIFY(!openExternally(callbackA + QStringLiteral("&state=") + fresh));
        // Had the damaged entry counted, it would have been 100 s old and handed out again; a
        // different state shows that it was ignored.
        QVERIFY(issue(t0 + 7900) != fresh);
    }

    // Rows with "%1" receive the state that the test has just issued, so they show a good state
    // being refused for where or how it appears in the link. The others go in as written.
    void refusedExternalCallbacks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("no state") << callbackC;
        QTest::newRow("a state never issued") << callbackC + QStringLiteral("&state=0123456789ABCDEF");
        QTest::newRow("an empty state") << callbackC + QStringLiteral("&state=");
        QTest::newRow("a valueless state") << callbackC + QStringLiteral("&state");
        QTest::newRow("only the first state counts") << callbackC + QStringLiteral("&state=bogus&state=%1");
        QTest::newRow("the name is case-sensitive") << callbackC + QStringLiteral("&State=%1");
        QTest::newRow("not an address") << QStringLiteral("veltorapro://au th/callback?token=x&state=%1");
    }

    void refusedExternalCallbacks()
    {
        QFETCH(QString, address);
        const QString state = issue(t0);
        m_rig->storeToken(QStringLiteral("secret-token"));
        m_now = t0 + 10;
        LogCapture::clear();
        // arg runs only where "%1" occurs. It replaces the lowest-numbered marker, and the "%40"
        // in the address of callback C looks like marker 40: with "%1" present it is left alone,
        // without it the state would land in the middle of the email.
        QVERIFY(!openExternally(address.contains(QLatin1String("%1")) ? address.arg(state) : address));
        QCOMPARE(LogCapture::takeMessages(),
                 QStringList({QStringLiteral("Ignored a sign-in link that Veltora Pro did not start.")}));
        QCOMPARE(m_rig->token(), std::optional<QString>(QStringLiteral("secret-token")));
        // A refused link must not use up the pending sign-in, or a stray link could end one that
        // is still open in the browser.
        QCOMPARE(pendingStates(), QStringList({state}));
        QCOMPARE(store().profile(), std::nullopt);
        QCOMPARE(m_signedInEvents, 0);
    }

    // The account foundation run: callbacks A to D in its order.
    void callbacksAToD()
    {
        QVERIFY(!store().isSignedIn());
        QVERIFY(store().handleAuthCallbackURL(QUrl(callbackA)));
        QVERIFY(store().isSignedIn());
        QCOMPARE(m_rig->token(), std::optional<QString>(QStringLiteral("tkn_907")));
        QCOMPARE(store().customGatewayOverrideURL(), gatewayA);
        QCOMPARE(store().profile()->email, QStringLiteral("ada@example.invalid"));
        QCOMPARE(store().profile()->displayName, QStringLiteral("Ada L"));
        QCOMPARE(store().profile()->quota.usedCharacters, 12000);
        QCOMPARE(store().profile()->quota.monthlyLimitCharacters, 2000000);

        // B is accepted as a sign-in although its gateway is refused: the token changes and the
        // override keeps A's value. A is then applied again, so that the refusal of C below has a
        // known token to preserve.
        QVERIFY(store().handleAuthCallbackURL(QUrl(callbackB)));
        QCOMPARE(m_rig->token(), std::optional<QString>(QStringLiteral("tkn_318")));
        QCOMPARE(store().customGatewayOverrideURL(), gatewayA);
        store().handleAuthCallbackURL(QUrl(callbackA));

        QVERIFY(!openExternally(callbackC));
        QCOMPARE(m_rig->token(), std::optional<QString>(QStringLiteral("tkn_907")));

        // The portal has moved to A's gateway; the state is issued there.
        const QString state = issue(t0);
        QCOMPARE(state.size(), 64);
        QCOMPARE(issue(t0), state);
        const QString callbackD = callbackA + QStringLiteral("&state=") + state;
        QVERIFY(openExternally(callbackD));
        // The same link fails the second time because the first acceptance consumed its state.
        QVERIFY(!openExternally(callbackD));
        QCOMPARE(m_rig->token(), std::optional<QString>(QStringLiteral("tkn_907")));
        // Four acceptances: A, B, A again and D. The refused C and the repeated D add nothing.
        QCOMPARE(m_signedInEvents, 4);
    }

    // The rows cover which addresses count as a callback and how each value is read. Item names
    // ignore case and the last occurrence wins, even when it is empty: "limit=1&Limit=" ends at
    // the default 3000000. A number may carry one sign but no spaces, and one beyond 64 bits falls
    // back like any unreadable one. A negative used becomes 0, while a negative limit is kept.
    void callbackTable_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("limit");

        // Without an email the placeholder takes its place; the display name is then its part
        // before the "@", and the user ID is the whole email.
        const QString member = AccountProfile::placeholderEmail;
        const QString ada = QStringLiteral("ada.l@example.invalid");
        // Returns a pointer because a lambda without a declared return type would return the row
        // by value, and QTestData cannot be copied. Callers dereference it and go on streaming
        // into the same row.
        const auto row = [](const char* name, const QString& query) {
            return &(QTest::newRow(name) << QStringLiteral("veltorapro://auth/callback?") + query);
        };
        *row("token alone", "token=t1") << true << "t1" << member << "member" << member << qint64(0) << qint64(3000000);
        QTest::newRow("host and path in capitals") << QStringLiteral("veltorapro://AUTH/CALLBACK?token=t1") << true << "t1"
                                                   << member << "member" << member << qint64(0) << qint64(3000000);
        QTest::newRow("scheme in capitals") << QStringLiteral("VeltoraPro://auth/Callback?token=t1") << true << "t1"
                                            << member << "member" << member << qint64(0) << qint64(3000000);
        QTest::newRow("root path") << QStringLiteral("veltorapro://auth/?token=t1") << true << "t1" << member << "member"
                                   << member << qint64(0) << qint64(3000000);
        QTest::newRow("no path") << QStringLiteral("veltorapro://auth?token=t1") << true << "t1" << member << "member"
                                 << member << qint64(0) << qint64(3000000);
        QTest::newRow("another path") << QStringLiteral("veltorapro://auth/callbacks?token=t1") << false << "" << ""
                                      << "" << "" << qint64(0) << qint64(0);
        QTest::newRow("the connect path") << QStringLiteral("veltorapro://auth/connect?token=t1") << false << "" << ""
                                          << "" << "" << qint64(0) << qint64(0);
        QTest::newRow("another host") << QStringLiteral("veltorapro://login/callback?token=t1") << false << "" << ""
                                      << "" << "" << qint64(0) << qint64(0);
        QTest::newRow("another scheme") << QStringLiteral("https://auth/callback?token=t1") << false << "" << "" << ""
                                        << "" << qint64(0) << qint64(0);
        QTest::newRow("no query") << QStringLiteral("veltorapro://auth/callback") << false << "" << "" << "" << ""
                                  << qint64(0) << qint64(0);
        *row("empty token", "token=&email=a%40b.c") << false << "" << "" << "" << "" << qint64(0) << qint64(0);
        *row("blank token", "token=%20%0A%09&email=a%40b.c") << false << "" << "" << "" << "" << qint64(0) << qint64(0);
        *row("token trimmed", "token=%20t1%0A") << true << "t1" << member << "member" << member << qint64(0)
                                                << qint64(3000000);
        *row("name falls back to the local part", "token=t1&name=%20&email=ada.l%40example.invalid")
            << true << "t1" << ada << "ada.l" << ada << qint64(0) << qint64(3000000);
        *row("name without any piece", "token=t1&email=%40%40") << true << "t1" << "@@" << "Veltora Member" << "@@"
                                                                << qint64(0) << qint64(3000000);
        *row("uid and name given", "token=t1&email=ada.l%40example.invalid&name=%20Ada%20&uid=%20usr_9%20")
            << true << "t1" << ada << "Ada" << "usr_9" << qint64(0) << qint64(3000000);
        *row("used -5", "token=t1&used=-5&limit=2000000") << true << "t1" << member << "member" << member << qint64(0)
                                                          << qint64(2000000);
        *row("negative limit stays", "token=t1&used=12000&limit=-5") << true << "t1" << member << "member" << member
                                                                     << qint64(12000) << qint64(-5);
        *row("limit with a space", "token=t1&limit=%205&used=7%20") << true << "t1" << member << "member" << member
                                                                    << qint64(0) << qint64(3000000);
        *row("limit with a plus", "token=t1&limit=%2B7&used=+3") << true << "t1" << member << "member" << member
                                                                 << qint64(3) << qint64(7);
        *row("limit of 2^63", "token=t1&limit=9223372036854775808&used=9223372036854775807")
            << true << "t1" << member << "member" << member << qint64(9223372036854775807) << qint64(3000000);
        *row("two signs", "token=t1&limit=%2B-7&used=--1") << true << "t1" << member << "member" << member << qint64(0)
                                                           << qint64(3000000);
        *row("the last occurrence wins", "token=t1&TOKEN=t2&Email=a%40b.c&email=d%40e.f&limit=1&Limit=")
            << true << "t2" << "d@e.f" << "d" << "d@e.f" << qint64(0) << qint64(3000000);
    }

    void callbackTable()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        QFETCH(QString, token);
        m_secrets << token;
        QFETCH(QString, email);
        QFETCH(QString, name);
        QFETCH(QString, uid);
        QFETCH(qint64, used);
        QFETCH(qint64, limit);
        m_now = t0;

        QCOMPARE(store().handleAuthCallbackURL(QUrl(address)), accepted);
        // Compared in both cases, so a refused link that still reported a sign-in would fail here.
        QCOMPARE(m_signedInEvents, accepted ? 1 : 0);
        if (!accepted) {
            QCOMPARE(m_rig->token(), std::nullopt);
            QCOMPARE(store().profile(), std::nullopt);
            QCOMPARE(store().lastSyncedAt(), std::nullopt);
            return;
        }
        QCOMPARE(m_rig->token(), std::optional<QString>(token));
        const AccountProfile profile = *store().profile();
        QCOMPARE(profile.email, email);
        QCOMPARE(profile.displayName, name);
        QCOMPARE(profile.userID, uid);
        QCOMPARE(profile.quota.usedCharacters, used);
        QCOMPARE(profile.quota.monthlyLimitCharacters, limit);
        QCOMPARE(profile.quota.authoritativeRemainingCharacters, std::nullopt);
        const QDateTime signedIn = QDateTime::fromSecsSinceEpoch(qint64(t0), Qt::UTC);
        // The 30 days are added in local time, as calendar days: the reset falls at the same
        // wall-clock time even when the UTC offset changes in between.
        QCOMPARE(profile.quota.resetsAt, std::optional(ReferenceDate::fromDateTime(signedIn.toLocalTime().addDays(30))));
        QCOMPARE(store().lastSyncedAt(), std::optional(signedIn));
        QVERIFY(store().syncIssue() == AccountSyncIssue::none());
    }

    // The columns are the gateway built into the application, the override before the link, the
    // gateway in the link and the override expected afterwards. An empty text means none. Where a
    // gateway is refused, the last column repeats the second.
    void gatewayTable_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("after");

        QTest::newRow("http on loopback") << "" << "" << gatewayA << gatewayA;
        // Spaces around the address and the slash at its end are removed, but the capitals of the
        // host stay as written.
        QTest::newRow("http on localhost, slashes dropped") << "" << "" << " http://LocalHost:8787/v1/ "
                                                            << "http://LocalHost:8787/v1";
        QTest::newRow("http on another host") << "" << gatewayA << "http://gateway.example.com/v1" << gatewayA;
        QTest::newRow("https on any host") << "" << gatewayA << "https://gateway.example.com/v1"
                                           << "https://gateway.example.com/v1";
        QTest::newRow("https in capitals") << "" << "" << "HTTPS://gateway.example.com" << "HTTPS://gateway.example.com";
        QTest::newRow("no scheme") << "" << gatewayA << "gateway.example.com/v1" << gatewayA;
        QTest::newRow("no host") << "" << gatewayA << "https:///v1" << gatewayA;
        QTest::newRow("file") << "" << gatewayA << "file:///etc/passwd" << gatewayA;
        QTest::newRow("a configured gateway wins") << "https://configured.localhost/v1" << "" << gatewayA << "";
        QTest::newRow("a configured gateway wins over https") << "https://configured.localhost/v1" << gatewayA
                                                               << "https://gateway.example.com/v1" << gatewayA;
    }

    void gatewayTable()
    {
        QFETCH(QString, configured);
        QFETCH(QString, before);
        QFETCH(QString, proposed);
        QFETCH(QString, after);
        useBundle(configured);
        store().setCustomGatewayOverrideURL(before);

        const QString address = QStringLiteral("veltorapro://auth/callback?token=tkn_907&gateway=")
                                + QString::fromLatin1(QUrl::toPercentEncoding(proposed));
        // The sign-in succeeds in every row: a refused gateway costs the link its override and not
        // its token.
        QVERIFY(store().handleAuthCallbackURL(QUrl(address)));
        QCOMPARE(store().customGatewayOverrideURL(), after);
        // The stored value must agree with the one in memory. value_or makes an override that was
        // never stored equal to an empty one, as in the row with a configured gateway and no
        // earlier override.
        QCOMPARE(store().defaults().stringValue(AccountSessionStore::gatewayOverrideKey).value_or(QString()), after);
        QVERIFY(store().isSignedIn());
    }

    // Killed between the two writes of a sign-in, the next start must not pair the previous
    // account's profile with the new token: the profile is on disk before the token is written.
    void theProfileIsOnDiskBeforeTheToken()
    {
        std::optional<QVariantMap> onDisk;
        // The hook runs just before the secret is written and reads the preferences file itself,
        // since the store's own view would show the profile whether or not it had been flushed. If
        // the hook did not run, onDisk would stay empty and the check below would fail.
        m_rig->secrets->beforeWrite = [&] {
            onDisk = UserDefaults::readDomainFileAt(AppPaths::userDefaultsFile(m_rig->suiteName));
        };
        QVERIFY(store().handleAuthCallbackURL(QUrl(callbackA)));
        QVERIFY(onDisk);
        QVERIFY(onDisk->value(AccountSessionStore::profileKey).toByteArray().contains("ada@example.invalid"));
    }

    void aKeychainFailureStoresNothingAndKeepsTheStates()
    {
        const QString state = issue(t0);
        // No token is stored yet, so writing one is an Add. The profile goes to disk before the
        // token, as the test above shows, so the failure has to take it back for the checks below
        // to hold.
        m_rig->secrets->memory.failOperation(Platform::MemorySecretStore::Operation::Add, QStringLiteral("locked"));
        const QString link = callbackA + QStringLiteral("&state=") + state;
        QVERIFY(!openExternally(link));
        QCOMPARE(m_rig->token(), std::nullopt);
        QCOMPARE(store().profile(), std::nullopt);
        QCOMPARE(store().customGatewayOverrideURL(), QString());
        QCOMPARE(pendingStates(), QStringList({state}));
        QCOMPARE(m_signedInEvents, 0);

        // The same link works once the keychain does.
        m_rig->secrets->memory.clearFailures();
        QVERIFY(openExternally(link));
        QCOMPARE(m_rig->token(), std::optional<QString>(QStringLiteral("tkn_907")));
        QCOMPARE(m_signedInEvents, 1);
    }
};

// A main function without a GUI application. The generated file is included because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBrowserSignIn)
#include "tst_BrowserSignIn.moc"
