/*
 * Drives an AccountSessionStore through sign-in callbacks, usage counting, sign-out and cloud
 * refreshes, and checks what it leaves in the profile, the gateway setting and the keychain. Both
 * tests first build a PrivateStores and hand its preferences suite and keychain to the store, so
 * that store and test look at the same items. The first test is one synchronous sequence in which
 * later checks rest on the state that earlier callbacks left. The second is a coroutine that
 * chooses the account fake's answers through the fake's static mode, which must be set before the
 * request it is meant for. Sign-in through the callback comes first there, because it sets the
 * portal the refreshes go to.
 */
#include "App/Regression/RuntimeTests+Account.h"

#include "App/Account/AccountSessionStore.h"
#include "App/Account/CloudGatewayConfig.h"
#include "App/AppSettings.h"
#include "App/KeyringStore.h"
#include "App/Regression/AccountDescriptions.h"
#include "App/Regression/FixtureProtocols.h"
#include "App/Regression/FixtureSession.h"
#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionCleanup.h"
#include "App/Regression/RegressionLog.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/ErrorDescription.h"
#include "Util/Network/NetworkSession.h"
#include "Util/Text/Uuid.h"
#include "Util/UserDefaults.h"

#include <QPointer>
#include <QUrlQuery>

#include <exception>
#include <optional>
#include <utility>

namespace RuntimeTests {

namespace {

// Taken from the store itself, so the tests read and clean up the very item the store writes.
const QString accessTokenKey = AccountSessionStore::accessTokenKey;

// Reports a failure in words where no comparison expresses it. It does not stop the test: callers
// carry on after it.
void record(const QString& message) {
    RegressionLog::shared().record(message);
}

// A preferences suite and a keychain service of the test's own, one name for both, removed when
// the test ends and by the clean-up registry when the run ends first.
class PrivateStores {
public:
    // The UUID in the name keeps two instances with the same purpose apart. `keychainKeys` has to
    // list each key the test or its store writes, because only listed keys are removed at the end.
    PrivateStores(const QString& purpose, const QStringList& keychainKeys)
        : m_name(QStringLiteral("com.brannic.VeltoraPro.") + purpose + QLatin1Char('.') + Uuid::create())
        , m_keychain(m_name)
        , m_keys(keychainKeys) {
        // Registered before the test can write anything, so a run that ends early already has the
        // suite and the listed items on the clean-up list.
        RegressionCleanup& cleanup = RegressionCleanup::shared();
        m_handles.append(cleanup.addDefaultsSuite(m_name));
        for (const QString& key : m_keys)
            m_handles.append(cleanup.addKeychainItem(m_name, key));
    }
    // Removes first and forgets last: until the removal is done the registry still covers the
    // items, so a run ending in between leaves nothing unaccounted for.
    ~PrivateStores() {
        UserDefaults::removePersistentDomain(m_name);
        for (const QString& key : m_keys)
            m_keychain.remove(key);
        for (const RegressionCleanup::Handle handle : std::as_const(m_handles))
            RegressionCleanup::shared().forget(handle);
    }
    // A copy would remove the suite and the items while the other object is still using them.
    Q_DISABLE_COPY_MOVE(PrivateStores)

    UserDefaults& defaults() const { return UserDefaults::suite(m_name); }
    const KeyringStore& keychain() const { return m_keychain; }
    // What the keychain holds under `key`; an absent or unreadable item reads as the empty text.
    QString text(const QString& key) const { return m_keychain.string(key).value().value_or(QString()); }

private:
    // Declared before m_keychain, which is constructed from it; members are initialised in the
    // order of declaration, so moving this line down would hand over a name not yet built.
    QString m_name;
    KeyringStore m_keychain;
    QStringList m_keys;
    QList<RegressionCleanup::Handle> m_handles;
};

// The application's sign-in callback with these query items, in this order.
QUrl callback(const QList<std::pair<QString, QString>>& items) {
    // addQueryItem appends and never overwrites, so a name listed twice appears twice in the
    // address.
    QUrl url(AccountSessionStore::signInCallbackAddress);
    QUrlQuery query;
    for (const auto& [name, value] : items)
        query.addQueryItem(name, value);
    url.setQuery(query);
    return url;
}

// The state of a browser sign-in the store starts: the first "state" item of its sign-in page.
std::optional<QString> issuedState(AccountSessionStore& store) {
    // Asking for the page is what makes the store issue a state. The same call serves to check
    // that a pending state is handed out again.
    const std::optional<QUrl> page = store.signInBrowserURL(false);
    if (!page)
        return std::nullopt;
    const QUrlQuery query(*page);
    // queryItemValue returns an empty text for a missing item, so presence is tested first to keep
    // "no state" apart from "empty state".
    if (!query.hasQueryItem(QStringLiteral("state")))
        return std::nullopt;
    return query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
}

// An engine configuration with each text trimmed, as the preferences store builds it.
ProviderConfig engineConfig(const QString& baseURL, const QString& key, const QString& model, bool managed) {
    // Only address, key, model and the managed flag vary. The other fields are the same in each
    // configuration, so a different verdict from the engine can come only from those four.
    ProviderConfig config;
    config.deepLKey = QString();
    config.deepLUsesFreeTier = true;
    config.openAIBaseURL = baseURL.trimmed();
    config.openAIKey = key.trimmed();
    config.openAIModel = model.trimmed();
    config.glossary = QString();
    config.llmStyle = LLMStyle::faithful;
    config.llmDisableThinking = true;
    config.localOnly = false;
    config.isManagedCloud = managed;
    return config;
}

// Without a profile this gives nullopt, which equals no expected number, so the assertion fails
// instead of reading through an empty optional. The three readers below work the same way.
std::optional<qint64> usedCharacters(const AccountSessionStore& store) {
    return store.profile() ? std::optional<qint64>(store.profile()->quota.usedCharacters) : std::nullopt;
}

std::optional<qint64> monthlyLimit(const AccountSessionStore& store) {
    return store.profile() ? std::optional<qint64>(store.profile()->quota.monthlyLimitCharacters) : std::nullopt;
}

std::optional<QString> profileEmail(const AccountSessionStore& store) {
    return store.profile() ? std::optional<QString>(store.profile()->email) : std::nullopt;
}

std::optional<QString> profileName(const AccountSessionStore& store) {
    return store.profile() ? std::optional<QString>(store.profile()->displayName) : std::nullopt;
}

// The sync fixture's account service; the session's account fake answers for every host.
const QString syncFixtureHost = QStringLiteral("sync.veltora-fixtures.invalid");

// The mode is shared by all requests the fake answers, so refreshes that need different modes must
// be awaited one after the other. The coroutine keeps the reference and the raw session pointer
// while suspended; both objects must outlive the task.
QCoro::Task<> refreshWith(AccountSessionStore& store, FixtureSession* session, AccountSyncFixtureProtocol::Mode mode) {
    AccountSyncFixtureProtocol::mode = mode;
    co_await store.refreshFromCloud(session);
}

} // namespace

// Order matters throughout: callback A supplies the token, gateway and quota that the later
// refusals, the usage count and the engine configurations are compared with, and signing out comes
// after all of them.
void testCommercialFoundation() {
    const QString secretKey = QStringLiteral("secret");
    const QString openAIKeyName = QStringLiteral("qx.openAIKey");
    const QString deepLKeyName = QStringLiteral("qx.deepLKey");
    // Lists the two API keys as well, because the migration below moves them into this keychain
    // under the same names.
    const PrivateStores stores(QStringLiteral("regression"), {openAIKeyName, deepLKeyName, accessTokenKey, secretKey});
    UserDefaults& defaults = stores.defaults();
    const KeyringStore& keychain = stores.keychain();

    // Write, overwrite, remove: the second write must replace the first, and a removed item must
    // read as nullopt. The keychain is asked directly because stores.text() turns an absent item
    // into an empty text and would hide the difference.
    XCTAssertTrue(keychain.set(QStringLiteral("starter-phrase"), secretKey));
    XCTAssertEqual(keychain.string(secretKey).value(), std::optional<QString>(QStringLiteral("starter-phrase")));
    XCTAssertTrue(keychain.set(QStringLiteral("revised-phrase"), secretKey));
    XCTAssertEqual(keychain.string(secretKey).value(), std::optional<QString>(QStringLiteral("revised-phrase")));
    XCTAssertTrue(keychain.remove(secretKey));
    XCTAssertEqual(keychain.string(secretKey).value(), std::optional<QString>());

    // Plain-text keys as the preferences hold them before the move. Afterwards each must be gone
    // from the preferences and found unchanged in the keychain; checking one side alone would miss
    // a lost or a duplicated key.
    defaults.setValue(openAIKeyName, QStringLiteral("old-chat-key-001"));
    defaults.setValue(deepLKeyName, QStringLiteral("prior_trn_kv9"));
    AppSettings::migratePlaintextCredentialsToKeychain(defaults, keychain);
    XCTAssertFalse(defaults.stringValue(openAIKeyName).has_value());
    XCTAssertFalse(defaults.stringValue(deepLKeyName).has_value());
    XCTAssertEqual(keychain.string(openAIKeyName).value(), std::optional<QString>(QStringLiteral("old-chat-key-001")));
    XCTAssertEqual(keychain.string(deepLKeyName).value(), std::optional<QString>(QStringLiteral("prior_trn_kv9")));

    // Declared after `stores` and therefore destroyed before it, so the suite and the items are
    // removed only when the store is gone.
    AccountSessionStore store(defaults, keychain);
    XCTAssertFalse(store.isSignedIn());

    // The addresses are fixtures: the e-mail domains and every host but this machine's are
    // reserved names that no request could ever reach.
    const QString emailA = QStringLiteral("founder@veltora-fixtures.invalid");
    const QString nameA = QStringLiteral("Founder");
    const QString gatewayA = QStringLiteral("http://127.0.0.1:8787/v1");
    const QUrl callbackA = callback({{QStringLiteral("token"), QStringLiteral("tkn_907")},
                                     {QStringLiteral("email"), emailA},
                                     {QStringLiteral("name"), nameA},
                                     {QStringLiteral("limit"), QStringLiteral("2000000")},
                                     {QStringLiteral("used"), QStringLiteral("12000")},
                                     {QStringLiteral("gateway"), gatewayA}});
    // Brings a gateway on another host and no e-mail, to show that a valid sign-in does not by
    // itself move the gateway.
    const QUrl callbackB = callback({{QStringLiteral("token"), QStringLiteral("tkn_318")},
                                     {QStringLiteral("gateway"), QStringLiteral("http://gateway.elsewhere.invalid/v1")}});
    // Carries no state item, which is what the external entry point below turns away.
    const QUrl callbackC = callback({{QStringLiteral("token"), QStringLiteral("tkn_bogusx")},
                                     {QStringLiteral("email"), QStringLiteral("stranger@veltora-fixtures.invalid")}});

    // The direct entry point accepts A although it has no state. The quota travels as text in the
    // address and must arrive as the numbers 12000 and 2000000.
    XCTAssertTrue(store.handleAuthCallbackURL(callbackA));
    XCTAssertTrue(store.isSignedIn());
    XCTAssertEqual(stores.text(accessTokenKey), QStringLiteral("tkn_907"));
    XCTAssertEqual(store.customGatewayOverrideURL(), gatewayA);
    XCTAssertEqual(profileEmail(store), std::optional<QString>(emailA));
    XCTAssertEqual(profileName(store), std::optional<QString>(nameA));
    XCTAssertEqual(usedCharacters(store), std::optional<qint64>(12000));
    XCTAssertEqual(monthlyLimit(store), std::optional<qint64>(2000000));

    // B is accepted as a sign-in, yet the gateway set by A must stay. Whatever B left as token and
    // profile, A is then applied again, because the checks that follow expect tkn_907 and 12000
    // used characters.
    XCTAssertTrue(store.handleAuthCallbackURL(callbackB));
    XCTAssertEqual(store.customGatewayOverrideURL(), gatewayA);
    store.handleAuthCallbackURL(callbackA);

    // A refused callback must also leave no trace: the token is still the one from A.
    XCTAssertFalse(store.handleExternalAuthCallbackURL(callbackC));
    XCTAssertEqual(stores.text(accessTokenKey), QStringLiteral("tkn_907"));

    // A missing state counts as length 0 and fails the check for 64 characters. The second request
    // must return the same state, since a new one would make the page opened first unable to
    // complete.
    const std::optional<QString> state = issuedState(store);
    XCTAssertEqual(state.value_or(QString()).size(), qsizetype(64));
    XCTAssertEqual(issuedState(store), state);

    // A's address already has a query, so the state is joined with "&". The fully encoded form
    // keeps the existing items intact when the text is parsed again.
    const QUrl callbackD(callbackA.toString(QUrl::FullyEncoded) + QStringLiteral("&state=") + state.value_or(QString()));
    XCTAssertTrue(store.handleExternalAuthCallbackURL(callbackD));
    // The state is spent by its first use: the identical address is refused the second time, and
    // the token stays as it was.
    XCTAssertFalse(store.handleExternalAuthCallbackURL(callbackD));
    XCTAssertEqual(stores.text(accessTokenKey), QStringLiteral("tkn_907"));

    // Callback D repeated A's quota, so counting starts at 12000 and 350 more characters make
    // 12350.
    store.recordCloudUsage(350);
    XCTAssertEqual(usedCharacters(store), std::optional<qint64>(12350));

    const OpenAICompatibleProvider engine(NetworkSession::shared());
    const QString fixtureGateway = fixtureBaseURL(QStringLiteral("gateway.veltora-fixtures.invalid"));
    // In a managed configuration the account's stored token takes the place of an API key.
    const ProviderConfig managedFast =
        engineConfig(fixtureGateway, stores.text(accessTokenKey), QStringLiteral("veltora-fast"), true);
    XCTAssertEqual(managedFast.openAIBaseURL, fixtureGateway);
    XCTAssertEqual(managedFast.openAIKey, QStringLiteral("tkn_907"));
    XCTAssertTrue(engine.isConfigured(managedFast));

    // The same token without a gateway address: neither the key nor the managed flag makes the
    // engine count as configured.
    const ProviderConfig managedNoGateway =
        engineConfig(QString(), stores.text(accessTokenKey), QStringLiteral("veltora-pro"), true);
    XCTAssertFalse(engine.isConfigured(managedNoGateway));

    const ProviderConfig custom = engineConfig(QStringLiteral("https://api.invalid/v1"), QStringLiteral("ownapi-k"),
                                               QStringLiteral("gpt-4o-mini"), false);
    XCTAssertEqual(custom.openAIBaseURL, QStringLiteral("https://api.invalid/v1"));
    XCTAssertEqual(custom.openAIKey, QStringLiteral("ownapi-k"));
    XCTAssertEqual(custom.openAIModel, QStringLiteral("gpt-4o-mini"));

    // Sign-out must drop the profile and the token together. The empty text stands for an item
    // that can no longer be read.
    store.signOut();
    XCTAssertFalse(store.isSignedIn());
    XCTAssertFalse(store.profile().has_value());
    XCTAssertEqual(stores.text(accessTokenKey), QString());

    struct VersionPair {
        const char* candidate;
        const char* installed;
        bool newer;
    };
    // 1.1.0 is newer than 1.0.9 although its last number is lower, so the earlier number decides.
    // A leading "v" is ignored, and an equal version does not count as newer.
    for (const VersionPair& pair : {VersionPair{"1.0.1", "1.0.0", true}, VersionPair{"v1.1.0", "1.0.9", true},
                                    VersionPair{"v1.0.0", "1.0.0", false}, VersionPair{"0.9.9", "1.0.0", false}}) {
        XCTAssertEqual(AccountSessionStore::isVersion(QString::fromLatin1(pair.candidate), QString::fromLatin1(pair.installed)),
                       pair.newer);
    }
}

QCoro::Task<> testCloudSyncAndVersionComparison() {
    using Mode = AccountSyncFixtureProtocol::Mode;
    const PrivateStores stores(QStringLiteral("sync"), {accessTokenKey});
    AccountSessionStore store(stores.defaults(), stores.keychain());

    const QString portal = QStringLiteral("https://") + syncFixtureHost;
    // The quota given here, 0 of 500000, differs on purpose from the fake's 42000 of 5000000, so
    // the checks after the first refresh pass only if that refresh replaced both numbers.
    const QUrl signIn = callback({{QStringLiteral("token"), QStringLiteral("tkn_link")},
                                  {QStringLiteral("email"), AccountSyncFixtureProtocol::email},
                                  {QStringLiteral("name"), QStringLiteral("SyncUser")},
                                  {QStringLiteral("limit"), QStringLiteral("500000")},
                                  {QStringLiteral("used"), QStringLiteral("0")},
                                  {QStringLiteral("gateway"), portal + QStringLiteral("/v1")}});
    XCTAssertTrue(store.handleAuthCallbackURL(signIn));
    // The portal is derived from the gateway: the same address without its final /v1.
    XCTAssertEqual(store.effectivePortalBaseURL(), portal);

    // Closed however the test ends; a run that ends first closes it through the clean-up registry.
    const QPointer<FixtureSession> session = FixtureSession::with<AccountSyncFixtureProtocol>();

    co_await refreshWith(store, session, Mode::profile);
    XCTAssertEqual(store.syncIssue(), AccountSyncIssue::none());
    XCTAssertEqual(monthlyLimit(store), std::optional<qint64>(5000000));
    XCTAssertEqual(usedCharacters(store), std::optional<qint64>(42000));

    co_await refreshWith(store, session, Mode::unauthorized);
    XCTAssertEqual(store.syncIssue(), AccountSyncIssue::sessionExpired());

    // Follows directly on the expired answer, so it also shows that a refused refresh leaves the
    // store able to ask again and that the newer issue replaces the older.
    co_await refreshWith(store, session, Mode::suspended);
    XCTAssertEqual(store.syncIssue(), AccountSyncIssue::accountSuspended());

    // Without a portal the password sign-in cannot be tried. That is recorded as a failure and the
    // whole branch is skipped, but the session is still closed at the end.
    if (const std::optional<QString> trusted = trustedPortal(); !trusted) {
        record(QStringLiteral("The bundled regression app must include its official account portal."));
    } else {
        store.setCustomGatewayOverrideURL(*trusted + QStringLiteral("/v1"));
        AccountSyncFixtureProtocol::mode = Mode::passwordSignIn;
        // The exception is kept instead of leaving the coroutine: the test reports through the
        // log, and the refresh checks after the sign-in still run.
        std::exception_ptr failure;
        try {
            co_await store.signInWithPassword(AccountSyncFixtureProtocol::email, QStringLiteral("probe-pass77"), session);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            record(QStringLiteral("Native password sign-in failed: ") + localizedDescription(failure));
        else
            XCTAssertEqual(stores.text(accessTokenKey), AccountSyncFixtureProtocol::accessToken);

        // Started together: the second joins the refresh the first sent.
        QCoro::Task<> first = store.refreshFromCloud(session);
        // A QCoro task starts when it is called, so both refreshes are under way before either is
        // awaited. Awaiting the first on its own line before this one would run them in sequence
        // and test no joining.
        QCoro::Task<> second = store.refreshFromCloud(session);
        // Both are awaited before syncing() is read, so the flag is checked only when neither
        // caller is still waiting.
        co_await first;
        co_await second;
        XCTAssertFalse(store.syncing());

        co_await refreshWith(store, session, Mode::unauthorized);
        XCTAssertEqual(store.syncIssue(), AccountSyncIssue::sessionExpired());
    }

    // The QPointer is null if the session object has been destroyed in the meantime; then nothing
    // is left to close.
    if (session)
        session->invalidateAndCancel();
}

} // namespace RuntimeTests
