/*
 * Holds the account's session: the profile cached in the user defaults, the access token kept in
 * the keyring, the gateway override, and the sync state derived from them. An account counts as
 * signed in only with both a profile and a token. A refresh fetches the profile from the portal
 * with that token, and callers asking for the same token and portal join the one already running.
 * Changing the token cancels the running refresh, and a reply is applied only if token and portal
 * are still the ones it was requested with. Changes go through the setters, which also emit the
 * signals.
 */
#include "App/Account/AccountSessionStore.h"

#include "App/Account/CloudGatewayConfig.h"
#include "App/AppDelegate.h"
#include "Translate/InterfaceLanguage.h"
#include "Util/Async/Async.h"
#include "Util/Json/JsonInteger.h"
#include "Util/Log.h"
#include "Util/Network/InternetDateTime.h"
#include "Util/Network/NetworkError.h"
#include "Util/Network/ReplyLimit.h"
#include "Util/Text/UrlText.h"
#include "Util/UserDefaults.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QUrlQuery>

#include <coroutine>
#include <limits>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<AccountSessionStore>& sharedInstance()
{
    static std::unique_ptr<AccountSessionStore> instance;
    return instance;
}

// Gives none for an empty portal, since the path alone would still parse as a relative address.
std::optional<QUrl> portalPage(const QString& portal, const QString& path, const QList<QPair<QString, QString>>& items)
{
    if (portal.isEmpty())
        return std::nullopt;
    QUrl url(portal + path, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QUrlQuery query;
    query.setQueryItems(items);
    url.setQuery(query);
    return url;
}

} // namespace

AccountSessionStore& AccountSessionStore::shared()
{
    auto& instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<AccountSessionStore>(UserDefaults::standard(), KeyringStore::shared());
    return *instance;
}

// Destroys the shared store, so references obtained from shared() before this call dangle. The
// next shared() builds a new store that reads the cached profile again.
void AccountSessionStore::resetForTesting()
{
    sharedInstance().reset();
}

// Restores the override and the cached profile without emitting signals. The token is not read
// here; accessToken() asks the keyring each time.
AccountSessionStore::AccountSessionStore(UserDefaults& defaults, KeyringStore keychain, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_keychain(std::move(keychain))
    , m_customGatewayOverrideURL(defaults.stringValue(gatewayOverrideKey).value_or(QString()))
{
    // A cache that does not decode stays where it is until the next setProfile.
    if (const std::optional<QByteArray> cached = m_defaults.dataValue(profileKey))
        m_profile = AccountProfile::fromJson(*cached);
}

// Ends the wait of a running refresh, which is a separate coroutine and could otherwise stay
// suspended on its reply after the store is gone.
AccountSessionStore::~AccountSessionStore()
{
    if (m_refresh)
        m_refresh->cancel.cancel();
}

// Decides whether the access token may be sent to an address: https to any host, plain http only
// to this machine. Host names are compared whole, so "localhost.example.com" over http is refused.
bool AccountSessionStore::mayCarryToken(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    // QUrl::host() returns an IPv6 literal without its brackets, so the bare form is compared.
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

// An empty string stands for having no token. Whether the read failed is not reported here;
// persistAccessToken makes that distinction itself.
QString AccountSessionStore::accessToken() const
{
    return m_keychain.string(accessTokenKey).value().value_or(QString());
}

// An isSignedIn function set in the app delegate's services takes precedence over the store's own
// answer.
bool AccountSessionStore::isSignedIn() const
{
    if (AppDelegate* delegate = AppDelegate::shared(); delegate && delegate->services().isSignedIn)
        return delegate->services().isSignedIn();
    return hasSignedInAccount();
}

bool AccountSessionStore::hasSignedInAccount() const
{
    return m_profile.has_value() && !accessToken().isEmpty();
}

// Memory and the stored copy change together. A profile that cannot be encoded stays in memory
// while the stored copy is removed, so an older profile does not return at the next start. The
// signal comes last, when listeners can already read the new state.
void AccountSessionStore::setProfile(std::optional<AccountProfile> profile)
{
    m_profile = std::move(profile);
    std::optional<QByteArray> stored;
    if (m_profile)
        stored = m_profile->toJson();
    if (stored)
        m_defaults.setValue(profileKey, *stored);
    else
        m_defaults.remove(profileKey);
    Q_EMIT profileChanged();
}

void AccountSessionStore::setSyncIssue(AccountSyncIssue issue)
{
    m_syncIssue = std::move(issue);
    Q_EMIT syncIssueChanged();
}

void AccountSessionStore::setLastSyncedAt(std::optional<QDateTime> date)
{
    m_lastSyncedAt = std::move(date);
    Q_EMIT lastSyncedAtChanged();
}

void AccountSessionStore::setSyncing(bool syncing)
{
    m_syncing = syncing;
    Q_EMIT syncingChanged(syncing);
}

// Returns true when the keyring already held the token or accepted it. An empty token stands for
// signing out, and with nothing stored it equals the stored value, so nothing is written.
bool AccountSessionStore::persistAccessToken(const QString& token)
{
    const KeyringStore::Read stored = m_keychain.string(accessTokenKey);
    // Only a token known to be the same is left alone; when the keychain cannot say, the write
    // below decides.
    if (!stored.isFailed() && stored.value().value_or(QString()) == token)
        return true;
    if (!m_keychain.set(token, accessTokenKey))
        return false;
    // The running refresh carries the replaced token, so its result would belong to the earlier
    // session. An unchanged token returns above and leaves the refresh running.
    if (m_refresh)
        m_refresh->cancel.cancel();
    return true;
}

// The token goes first, because changing it cancels a running refresh before the profile that
// refresh would write is cleared.
void AccountSessionStore::signOut()
{
    persistAccessToken(QString());
    setSyncIssue(AccountSyncIssue::none());
    setLastSyncedAt(std::nullopt);
    setProfile(std::nullopt);
}

// Memory and the signal keep the text as given, while the stored copy is trimmed. Code reading the
// member therefore has to trim it, as the two methods below do.
void AccountSessionStore::setCustomGatewayOverrideURL(const QString& url)
{
    m_customGatewayOverrideURL = url;
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        m_defaults.remove(gatewayOverrideKey);
    else
        m_defaults.setValue(gatewayOverrideKey, trimmed);
    Q_EMIT customGatewayOverrideURLChanged(m_customGatewayOverrideURL);
}

QString AccountSessionStore::effectiveGatewayBaseURL() const
{
    const QString overridden = UrlText::trimmedOfSlashes(m_customGatewayOverrideURL.trimmed());
    if (!overridden.isEmpty())
        return overridden;
    return CloudGatewayConfig::configuredBaseURL();
}

// An override comes first, then the configured portal, then the configured gateway. The portal is
// taken to sit beside the gateway's API, so a trailing "/v1" is cut from an override or gateway; a
// configured portal is returned unchanged.
QString AccountSessionStore::effectivePortalBaseURL() const
{
    QString candidate = UrlText::trimmedOfSlashes(m_customGatewayOverrideURL.trimmed());
    if (candidate.isEmpty()) {
        const QString configured = CloudGatewayConfig::configuredAccountPortalURL();
        if (!configured.isEmpty())
            return configured;
        candidate = effectiveGatewayBaseURL();
    }
    if (candidate.endsWith(QLatin1String("/v1"), Qt::CaseInsensitive))
        candidate.chop(3);
    return candidate;
}

std::optional<QUrl> AccountSessionStore::accountPortalURL() const
{
    return portalPage(effectivePortalBaseURL(), QStringLiteral("/account"),
                      {{QStringLiteral("lang"), InterfaceLanguage::currentCode()}});
}

std::optional<QUrl> AccountSessionStore::passwordResetURL() const
{
    return portalPage(effectivePortalBaseURL(), QStringLiteral("/reset-password"),
                      {{QStringLiteral("from"), QStringLiteral("mac")},
                       {QStringLiteral("lang"), InterfaceLanguage::currentCode()}});
}

// The comparison is of the exact text, so an override leading to another portal turns password
// sign-in off.
bool AccountSessionStore::nativePasswordSignInAvailable() const
{
    const auto trusted = trustedPortal();
    return trusted && *trusted == effectivePortalBaseURL();
}


// ---- profile and quota sync ---------------------------------------------------------------------

// Lets the callers that join a running refresh wait for its end: a QCoro task can be awaited
// only once, so they wait here instead.
struct AccountSessionStore::RefreshCompletion {
    // Set before the waiters resume, so a caller that starts waiting later does not suspend at
    // all.
    bool done = false;
    // Borrowed handles of suspended callers; only finish() resumes them.
    std::vector<std::coroutine_handle<>> waiters;

    struct Awaiter {
        // A plain pointer: whoever waits must keep the completion alive, as runRefresh does with
        // its own shared pointer.
        RefreshCompletion* completion;
        bool await_ready() const { return completion->done; }
        void await_suspend(std::coroutine_handle<> handle) { completion->waiters.push_back(handle); }
        void await_resume() const {}
    };
    Awaiter wait() { return Awaiter{this}; }

    void finish()
    {
        done = true;
        // The list is moved out before the loop because resume() runs the waiter's code at once,
        // and a change to the member during the loop would invalidate the iteration.
        for (std::coroutine_handle<> waiter : std::exchange(waiters, {}))
            waiter.resume();
    }
};

namespace {

std::optional<QString> stringMember(const QJsonObject& object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// What a monthly allowance is when the service states none.
constexpr qint64 defaultMonthlyLimit = 3000000;

} // namespace

QCoro::Task<> AccountSessionStore::refreshFromCloud(QNetworkAccessManager* session)
{
    return runRefresh(QPointer<AccountSessionStore>(this), QPointer<QNetworkAccessManager>(session));
}

void AccountSessionStore::setProfileRequestTimeoutForTesting(int milliseconds)
{
    m_profileTimeoutMs = milliseconds > 0 ? milliseconds : profileRequestTimeoutMs;
}

// Runs one refresh, or joins the current one when token and portal match. A refresh for a
// different token or portal cancels the current one and takes its place. Without a profile, a
// token and a portal there is nothing to ask for, and it returns without changing any state.
QCoro::Task<> AccountSessionStore::runRefresh(QPointer<AccountSessionStore> self, QPointer<QNetworkAccessManager> session)
{
    if (!self || !session)
        co_return;
    const QString token = self->accessToken();
    const QString portal = self->effectivePortalBaseURL();
    if (!self->m_profile || token.isEmpty() || portal.isEmpty())
        co_return;
    const QUrl url(portal + profilePath, QUrl::StrictMode);
    if (!url.isValid())
        co_return;
    if (!mayCarryToken(url)) {
        // User info, query and fragment are removed so that credentials in the address do not end
        // up in the log.
        const QUrl shown = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
        Log::warn(QStringLiteral("Account refresh not sent: %1 is neither https nor this machine, and the access "
                                 "token never travels unencrypted")
                      .arg(shown.toString()));
        co_return;
    }

    // A cancelled refresh is not joined: it ends without applying a profile, and the caller would
    // wait for nothing.
    if (self->m_refresh && self->m_refresh->token == token && self->m_refresh->portal == portal
        && !self->m_refresh->cancel.isCancelled()) {
        // This copy keeps the completion alive across the wait, since the store drops its own
        // reference before finish() is called.
        const std::shared_ptr<RefreshCompletion> running = self->m_refresh->completion;
        co_await running->wait();
        co_return;
    }
    if (self->m_refresh)
        self->m_refresh->cancel.cancel();

    // The identifier distinguishes this run from a later one with the same token and portal, for
    // instance one started after this was cancelled.
    const AccountRefresh refresh{QUuid::createUuid(), token, portal, CancelToken(),
                                 std::make_shared<RefreshCompletion>()};
    // Recorded before the first suspension, so that calls arriving while the request is out find
    // it and join.
    self->m_refresh = refresh;
    self->setSyncing(true);
    co_await loadCloudProfile(self, session, token, portal, url, refresh.cancel);
    // A newer refresh that replaced this one clears the state when it ends.
    if (self && self->m_refresh && self->m_refresh->id == refresh.id) {
        self->m_refresh.reset();
        self->setSyncing(false);
    }
    // Reached even when the store is gone or a newer refresh took over, so joined callers are
    // released. It comes after the state is cleared, as they resume right inside this call.
    refresh.completion->finish();
}

// Sends the request and applies the reply. Every early return leaves the cached profile as it was;
// some only record a sync issue. Cancellation ends it quietly instead of reaching the caller as an
// exception.
QCoro::Task<> AccountSessionStore::loadCloudProfile(QPointer<AccountSessionStore> self,
                                                    QPointer<QNetworkAccessManager> session, QString token,
                                                    QString portal, QUrl url, CancelToken cancel)
{
    if (!self || !session)
        co_return;
    const std::optional<QString> trusted = trustedPortal();
    const bool atTrustedPortal = trusted && *trusted == portal;

    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setTransferTimeout(self->m_profileTimeoutMs);
    // The profile must come from the service rather than an HTTP cache, and account data is not to
    // be written to one either.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    NoPortalRedirects::shared().apply(request);

    // The session owns the reply and may go first; the guard only tidies up what is left.
    const QPointer<QNetworkReply> reply = session->get(request);
    const auto tidy = qScopeGuard([reply] {
        if (reply)
            reply->deleteLater();
    });
    const QPointer<ReplyLimit> limit = ReplyLimit::attach(reply, profileReplyMaxBytes, profileRequestDeadline);
    // Cancellation arrives as an exception. Were it to pass through, runRefresh would skip its
    // cleanup and never release the callers that joined.
    try {
        co_await awaitReply(reply.data(), cancel);
    } catch (const CancellationError&) {
        co_return;
    }
    // All three can change during the wait, so they are tested before the store or the reply is
    // touched again.
    if (cancel.isCancelled() || !self || !reply)
        co_return;
    // The session changed while the request was out: the reply describes someone else's account.
    if (self->accessToken() != token || self->effectivePortalBaseURL() != portal)
        co_return;
    if (const std::optional<NetworkError> failure = limit ? limit->failure() : std::nullopt) {
        self->setSyncIssue(AccountSyncIssue::offline(failure->description()));
        co_return;
    }
    if (NetworkError::isTransportFailure(*reply)) {
        self->setSyncIssue(AccountSyncIssue::offline(NetworkError::fromReply(*reply).description()));
        co_return;
    }
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        co_return;
    // A reply that ended anywhere but where its request went is not the trusted portal's. The
    // request is the one the session sent, which a test's session may have pointed at its own
    // server.
    if (atTrustedPortal && reply->url() != reply->request().url())
        co_return;
    const int status = statusAttribute.toInt();
    if (status == 401) {
        self->setSyncIssue(AccountSyncIssue::sessionExpired());
        co_return;
    }
    if (status == 403) {
        self->setSyncIssue(AccountSyncIssue::accountSuspended());
        co_return;
    }
    // Any other status, such as 500, changes neither the profile nor the sync issue already shown.
    if (status < 200 || status > 299)
        co_return;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        co_return;
    const QJsonValue user = document.object().value(QLatin1String("user"));
    if (!user.isObject())
        co_return;
    self->applyProfileReply(user.toObject());
}

// Builds a new profile from the reply. Missing text members fall back to the cached profile and
// then to placeholders, while missing counts take fixed defaults: 0 used and the default
// allowance.
void AccountSessionStore::applyProfileReply(const QJsonObject& user)
{
    // This refers to the member itself, so everything needed from the old profile must be read
    // before setProfile replaces it.
    const std::optional<AccountProfile>& cached = m_profile;
    // The e-mail comes first: the identifier falls back to it.
    const QString email = stringMember(user, QLatin1String("email"))
                              .value_or(cached ? cached->email : AccountProfile::placeholderEmail);
    const QString userID = stringMember(user, QLatin1String("id")).value_or(cached ? cached->userID : email);
    const QString displayName = stringMember(user, QLatin1String("displayName"))
                                    .value_or(cached ? cached->displayName : AccountProfile::placeholderDisplayName);

    AccountQuota quota;
    quota.usedCharacters = std::max<qint64>(0, JsonInteger::from(user.value(QLatin1String("usedCharacters"))).value_or(0));
    quota.monthlyLimitCharacters = std::max<qint64>(
        0, JsonInteger::from(user.value(QLatin1String("monthlyLimitCharacters"))).value_or(defaultMonthlyLimit));
    if (const auto text = stringMember(user, QLatin1String("quotaResetAt")))
        if (const auto date = InternetDateTime::parse(*text))
            quota.resetsAt = ReferenceDate::fromDateTime(*date);
    // A reset date that is missing or does not parse keeps the one known before.
    if (!quota.resetsAt && cached)
        quota.resetsAt = cached->quota.resetsAt;
    // The service's own count stands as stated, negative or not.
    quota.authoritativeRemainingCharacters = JsonInteger::from(user.value(QLatin1String("remainingCharacters")));

    setProfile(AccountProfile{userID, email, displayName, quota});
    setLastSyncedAt(QDateTime::currentDateTimeUtc());
    // The service's count has priority over the computed one. Without it, a limit of 1000 with
    // 1200 used gives -200, raised to 0, and the quota shows as exhausted.
    const qint64 remaining = quota.authoritativeRemainingCharacters
                                 ? *quota.authoritativeRemainingCharacters
                                 : std::max<qint64>(0, quota.monthlyLimitCharacters - quota.usedCharacters);
    setSyncIssue(remaining == 0 ? AccountSyncIssue::quotaExhausted() : AccountSyncIssue::none());
}

void AccountSessionStore::recordGatewayHTTPStatus(int status, const QString& token)
{
    // A late answer to a request made with an earlier token says nothing about the present session
    // and is dropped.
    if (token.isEmpty() || token != accessToken())
        return;
    switch (status) {
    case 401:
        setSyncIssue(AccountSyncIssue::sessionExpired());
        break;
    case 402:
        setSyncIssue(AccountSyncIssue::quotaExhausted());
        break;
    case 403:
        setSyncIssue(AccountSyncIssue::accountSuspended());
        break;
    // Other statuses, success included, do not clear an issue already shown; here that is left to
    // a profile refresh, a sign-in or a sign-out.
    default:
        break;
    }
}

// Counts characters locally between refreshes, until the next profile reply replaces the figures.
// It changes a copy and passes it to setProfile, so the new count is both stored and announced.
void AccountSessionStore::recordCloudUsage(qint64 characters)
{
    if (characters <= 0 || !m_profile)
        return;
    AccountProfile changed = *m_profile;
    qint64 used = 0;
    // A sum beyond 64 bits stays at the largest value instead of wrapping to a negative count.
    if (__builtin_add_overflow(changed.quota.usedCharacters, characters, &used))
        used = std::numeric_limits<qint64>::max();
    changed.quota.usedCharacters = used;
    // Only a count the service has stated is reduced; an absent one stays absent. With 100 left
    // and 250 used, the result is -150, which is stored as 0.
    if (std::optional<qint64>& remaining = changed.quota.authoritativeRemainingCharacters) {
        qint64 left = 0;
        // As characters is positive, this can only overflow downwards, so 0 agrees with the lower
        // bound applied next.
        if (__builtin_sub_overflow(*remaining, characters, &left))
            left = 0;
        *remaining = std::max<qint64>(0, left);
    }
    setProfile(changed);
}
#include "moc_AccountSessionStore.cpp"
