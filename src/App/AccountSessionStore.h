#pragma once

#include "Util/KeychainStore.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class UserDefaults;

// The process-wide record of the user's account at the account service, as far as the engines
// need it: the access token (kept only in the keychain, never in preferences, files or logs) and
// the user's override of the cloud-gateway address, from which the effective gateway and
// account-service addresses are derived. Lives on the main thread.
class AccountSessionStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString customGatewayOverrideURL READ customGatewayOverrideURL WRITE setCustomGatewayOverrideURL
                   NOTIFY customGatewayOverrideURLChanged)

public:
    // The keychain item of the access token.
    static inline const QString accessTokenKey = QStringLiteral("velto.account.accessToken");
    // The user-defaults key of the gateway override.
    static inline const QString gatewayOverrideKey = QStringLiteral("velto.cloud.gatewayOverrideURL");

    // Over the standard user defaults and the shared keychain store, created on first use.
    static AccountSessionStore& shared();
    // Forgets the shared instance, so the next shared() builds it over the current stores (tests).
    static void resetForTesting();

    AccountSessionStore(UserDefaults& defaults, KeychainStore keychain, QObject* parent = nullptr);

    UserDefaults& defaults() const { return m_defaults; }
    const KeychainStore& keychain() const { return m_keychain; }

    // The stored access token; empty when there is none or the keychain could not be read.
    QString accessToken() const;
    // Whether an account is signed in, as the running delegate's account hook says; without a
    // delegate (command-line modes, tests), whether an access token is stored.
    bool isSignedIn() const;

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

    // What the chat engine reports when the gateway refuses a request (401, 402, 403), with the
    // token that request carried.
    void recordGatewayHTTPStatus(int status, const QString& token);
    // Characters a managed-cloud translation has just sent.
    void recordCloudUsage(qint64 characters);

Q_SIGNALS:
    void customGatewayOverrideURLChanged(const QString& url);

private:
    UserDefaults& m_defaults;
    KeychainStore m_keychain;
    QString m_customGatewayOverrideURL;
};
