#pragma once

#include "App/Account/AccountProfile.h"
#include "App/Account/AccountSyncIssue.h"
#include "App/Account/AppUpdateInfo.h"
#include "App/KeyringStore.h"
#include "Util/Async/CancelToken.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <QHash>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class UserDefaults;

// The process-wide record of the user's account at the account service: the cached profile with
// its character quota, the access token (kept only in the keychain, never in preferences, files
// or logs), how the last sync went, and the user's override of the cloud-gateway address, from
// which the effective gateway and account-service addresses are derived. Lives on the main
// thread; every published change is announced.
class AccountSessionStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString customGatewayOverrideURL READ customGatewayOverrideURL WRITE setCustomGatewayOverrideURL
                   NOTIFY customGatewayOverrideURLChanged)
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)

public:
    // The keychain item of the access token.
    static inline const QString accessTokenKey = QStringLiteral("velto.account.accessToken");
    // The user-defaults key of the gateway override.
    static inline const QString gatewayOverrideKey = QStringLiteral("velto.cloud.gatewayOverrideURL");
    // The user-defaults key of the cached profile.
    static inline const QString profileKey = QStringLiteral("velto.account.profile.v1");
    // Where the account service keeps the signed-in account, under the portal.
    static inline const QString profilePath = QStringLiteral("/api/account/me");
    // How long the profile request may go without an answer, how long it may take in all, and how
    // large its reply may be (a profile with its quota is well under a kilobyte).
    static constexpr int profileRequestTimeoutMs = 10000;
    static constexpr std::chrono::milliseconds profileRequestDeadline{20000};
    static constexpr qint64 profileReplyMaxBytes = 64 * 1024;

    // Whether the account token may travel to `url`: over https, or in the clear only to this
    // machine (http to 127.0.0.1, localhost or ::1).
    static bool mayCarryToken(const QUrl& url);

    // Over the standard user defaults and the shared keychain store, created on first use.
    static AccountSessionStore& shared();
    // Forgets the shared instance, so the next shared() builds it over the current stores (tests).
    static void resetForTesting();

    // Publishes the cached profile, whether or not a token is stored; a cache that cannot be read
    // is left in place and no profile is published.
    AccountSessionStore(UserDefaults& defaults, KeyringStore keychain, QObject* parent = nullptr);
    ~AccountSessionStore() override;

    UserDefaults& defaults() const { return m_defaults; }
    const KeyringStore& keychain() const { return m_keychain; }

    // The stored access token; empty when there is none or the keychain could not be read.
    QString accessToken() const;
    // Whether an account is signed in, as the running delegate's account hook says; without a
    // delegate (command-line modes, tests), hasSignedInAccount().
    bool isSignedIn() const;
    // The rule itself: a profile is cached and the keychain holds a non-empty token (a keychain
    // that cannot be read holds none). The delegate's default hook answers with it.
    bool hasSignedInAccount() const;

    // The cached account; none when nobody is signed in.
    const std::optional<AccountProfile>& profile() const { return m_profile; }
    // True while a profile refresh runs.
    bool syncing() const { return m_syncing; }
    AccountSyncIssue syncIssue() const { return m_syncIssue; }
    // When the account data were last received from the service.
    std::optional<QDateTime> lastSyncedAt() const { return m_lastSyncedAt; }

    // Publishes `profile` and caches it, or removes the cache when it is none (or cannot be
    // written: the next start then begins without one).
    void setProfile(std::optional<AccountProfile> profile);
    // For the sign-in paths and the sync.
    void setSyncIssue(AccountSyncIssue issue);
    void setLastSyncedAt(std::optional<QDateTime> date);
    // Stores the access token (an empty one removes it). The token already stored writes
    // nothing; another one cancels a running refresh, which was started with the old token.
    // False when the keychain refuses the write; nothing else changes then.
    bool persistAccessToken(const QString& token);
    // Forgets the signed-in account: the token, the profile and its cache, the sync state. The
    // gateway override stays.
    void signOut();

    // Reloads the profile and quota from the account service with the stored token, through
    // `session`, and records the outcome in syncIssue and lastSyncedAt. Returns when the refresh
    // it started or joined has ended; never throws. A second call for the same token and portal
    // joins the running refresh instead of sending again; a call for another pair cancels it.
    QCoro::Task<> refreshFromCloud(QNetworkAccessManager* session);
    // Shortens the profile request's time-out, for tests; 0 or less restores the usual one.
    void setProfileRequestTimeoutForTesting(int milliseconds);

    // The user's override of the gateway address; empty means none. Every assignment is kept at
    // once: trimmed of white space under gatewayOverrideKey, or the key removed when blank. The
    // value itself stays as assigned.
    QString customGatewayOverrideURL() const { return m_customGatewayOverrideURL; }
    void setCustomGatewayOverrideURL(const QString& url);

    // The override (trimmed of white space and "/"), else the configured gateway.
    QString effectiveGatewayBaseURL() const;
    // The override, else the configured account service, else the effective gateway; an
    // override or gateway address ending in "/v1" (any case) loses it, so a deployment that names
    // only a gateway finds its account pages beside it.
    QString effectivePortalBaseURL() const;
    // The account page and the password-reset page on the effective portal, in the interface
    // language; none when no portal is configured.
    std::optional<QUrl> accountPortalURL() const;
    std::optional<QUrl> passwordResetURL() const;
    // A password is only ever sent to the trusted portal, so password sign-in is offered only
    // while the effective portal is exactly that address.
    bool nativePasswordSignInAvailable() const;

    // What the chat engine reports when the gateway refuses a request (401 session expired, 402
    // quota exhausted, 403 suspended), with the token that request carried. Only a report for
    // the token stored now counts: a late reply of an earlier session marks nothing.
    void recordGatewayHTTPStatus(int status, const QString& token);
    // Characters a managed-cloud translation has just used: added to the cached quota (saturating
    // at the largest count) and taken from the stated remainder (not below 0). The sync issue is
    // left to the next refresh.
    void recordCloudUsage(qint64 characters);

Q_SIGNALS:
    void customGatewayOverrideURLChanged(const QString& url);
    void profileChanged();
    void syncingChanged(bool syncing);
    void syncIssueChanged();
    void lastSyncedAtChanged();

private:
    struct RefreshCompletion;
    // The refresh in flight: who started it with what, how to stop it and how to wait for it.
    struct AccountRefresh {
        QUuid id;
        QString token;
        QString portal;
        CancelToken cancel;
        std::shared_ptr<RefreshCompletion> completion;
    };

    static QCoro::Task<> runRefresh(QPointer<AccountSessionStore> self, QPointer<QNetworkAccessManager> session);
    static QCoro::Task<> loadCloudProfile(QPointer<AccountSessionStore> self, QPointer<QNetworkAccessManager> session,
                                          QString token, QString portal, QUrl url, CancelToken cancel);
    void applyProfileReply(const QJsonObject& user);
    void setSyncing(bool syncing);

    UserDefaults& m_defaults;
    KeyringStore m_keychain;
    std::optional<AccountRefresh> m_refresh;
    std::optional<AccountProfile> m_profile;
    bool m_syncing = false;
    AccountSyncIssue m_syncIssue;
    std::optional<QDateTime> m_lastSyncedAt;
    QString m_customGatewayOverrideURL;
    int m_profileTimeoutMs = profileRequestTimeoutMs;

    // ---- sign-in: the browser sign-in with its callback, and the password sign-in ------------
public:
    // The sign-in requests this program started: state -> issue time, in seconds since 1970.
    static inline const QString pendingSignInStatesKey = QStringLiteral("velto.auth.pendingSignInStates");
    // Where the portal sends the browser back to, and where the sign-in page is.
    static inline const QString signInCallbackAddress = QStringLiteral("veltorapro://auth/callback");
    static inline const QString signInPagePath = QStringLiteral("/auth/mac");
    static inline const QString passwordSignInPath = QStringLiteral("/api/auth/login-password");
    // A state is never accepted once this old, and is handed out again while younger than the
    // reuse window, so reopening the sign-in page does not strand the tab opened a moment ago.
    static constexpr double signInStateLifetimeSeconds = 7200;
    static constexpr double signInStateReuseSeconds = 1800;
    static constexpr int passwordSignInTimeoutMs = 15000;
    // The whole sign-in exchange, and its reply (a callback address).
    static constexpr std::chrono::milliseconds passwordSignInDeadline{30000};
    static constexpr qint64 passwordSignInReplyMaxBytes = 16 * 1024;

    // Why a password sign-in failed; description() is the message the user sees.
    class PasswordSignInError : public std::exception {
    public:
        enum class Kind { unavailable, credentials };
        explicit PasswordSignInError(Kind kind);
        Kind kind() const { return m_kind; }
        QString description() const;
        const char* what() const noexcept override;

    private:
        Kind m_kind;
        QByteArray m_what;
    };

    // The portal's sign-in page to open in the browser (its sign-up page when `registering`),
    // carrying a fresh or recent state; none without a portal.
    std::optional<QUrl> signInBrowserURL(bool registering);
    // Issues a state for a browser sign-in, or hands out the newest one while it is recent.
    QString signInState();
    // An opened address of the application's scheme: accepted (and the sign-in stored) only when
    // it answers a state this program issued and that has not expired. Nothing of the address
    // reaches the log.
    bool handleExternalAuthCallbackURL(const QUrl& url);
    // Stores the sign-in a callback address describes: the token, the profile, and the gateway it
    // proposes where that is allowed. False, with nothing stored, when the address does not
    // qualify or the keychain refuses the token. No state test of its own.
    bool handleAuthCallbackURL(const QUrl& url);
    // Signs in at the trusted portal with an e-mail and password, then refreshes the profile
    // through `session`. Throws PasswordSignInError, NetworkError or CancellationError.
    QCoro::Task<> signInWithPassword(QString email, QString password, QNetworkAccessManager* session,
                                     CancelToken cancel = CancelToken());

    // What the portal is told this computer is called: the system's name for it, or "Mac".
    static QString deviceName();
    // The time the sign-in rules read; the system clock unless a test sets another.
    void setClockForTesting(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    static QCoro::Task<> runPasswordSignIn(QPointer<AccountSessionStore> self, QString email, QString password,
                                           QPointer<QNetworkAccessManager> session, CancelToken cancel);
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTimeUtc(); }
    QHash<QString, double> pendingSignInStates() const;

    std::function<QDateTime()> m_clock;

    // ---- release check ----------------------------------------------------------------------
public:
    // Where the account service names its latest release, under the portal.
    static inline const QString releasePath = QStringLiteral("/api/releases/latest");
    // How long the release request may go without an answer, how long it may take in all, and how
    // large its reply may be: a release record is a few hundred bytes, its notes a few kilobytes.
    static constexpr int releaseRequestTimeoutMs = 10000;
    static constexpr std::chrono::milliseconds releaseRequestDeadline{20000};
    static constexpr qint64 releaseReplyMaxBytes = 64 * 1024;

    // The running application's version: the build's short version, else "1.0.0".
    static QString runningVersion();
    // How the release check stands; idle until the first check of this process.
    const AppUpdateCheckState& updateState() const { return m_updateState; }
    // Asks the trusted portal (else the effective one) for its latest release through `session`
    // and publishes the outcome as updateState: checking first, then up to date, available or
    // failed. Never throws.
    QCoro::Task<> checkForUpdates(QNetworkAccessManager* session);
    // Whether version `a` is newer than `b`: dot-separated parts compared as numbers, a missing
    // part counting as 0. A part counts by its leading run of digits, and a run that is not a
    // plain 64-bit decimal number (other scripts, fractions, too long) counts as 0.
    static bool isVersion(const QString& a, const QString& newerThan);
    // `raw` as a download address when it is https, without user information, on the portal's
    // host or one of its subdomains; none otherwise.
    static std::optional<QUrl> trustedDownloadURL(const std::optional<QString>& raw, const QString& portal);

Q_SIGNALS:
    void updateStateChanged();

private:
    static QCoro::Task<> runUpdateCheck(QPointer<AccountSessionStore> self, QPointer<QNetworkAccessManager> session);
    void setUpdateState(AppUpdateCheckState state);

    AppUpdateCheckState m_updateState = AppUpdateCheckState::idle();
};
