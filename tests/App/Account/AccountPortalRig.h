#pragma once

// The account service over https for the account tests: a certificate authority of the test's
// own, a fake service with a server certificate it signed, a session that trusts that authority
// alone, and build information that makes the fake the trusted portal.

#include "App/BuildInfo.h"

#include "AccountStoreRig.h"
#include "support/AccountServiceFake.h"
#include "support/TestCertificateAuthority.h"
#include "support/TrustingSession.h"

#include <QNetworkReply>

#include <memory>

// Counts what the code under test asks of its session, before anything is sent.
class CountingSession : public TrustingSession {
public:
    using TrustingSession::TrustingSession;
    int requests = 0;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override
    {
        ++requests;
        return TrustingSession::createRequest(operation, request, outgoingData);
    }
};

// The test's certificate authority, once no environment variable can move the portal or the
// gateway away from the test's own servers.
inline std::unique_ptr<TestCertificateAuthority> prepareTestPortal()
{
    qunsetenv("VELTORA_ACCOUNT_PORTAL_URL");
    qunsetenv("VELTORA_CLOUD_GATEWAY_URL");
    return std::make_unique<TestCertificateAuthority>();
}

inline BuildInfo bundleWithPortal(const QString& portal, const QString& gateway = QString())
{
    BuildInfo info = BuildInfo::builtIn();
    info.accountPortalURL = portal;
    info.cloudGatewayURL = gateway;
    return info;
}

// A store of its own at the fake account service, which the build information makes the trusted
// portal, and a session that trusts the test's authority alone. Members go in reverse order.
template <class Session = TrustingSession>
struct TrustedPortalRig {
    std::unique_ptr<AccountServiceFake> fake;
    std::unique_ptr<BuildInfo::Override> bundle;
    AccountStoreRig accounts;
    std::unique_ptr<Session> session;
    bool listening = false;

    explicit TrustedPortalRig(const TestCertificateAuthority& authority)
        : fake(std::make_unique<AccountServiceFake>(authority))
        , session(std::make_unique<Session>(QList<QSslCertificate>{authority.caCertificate()}))
    {
        listening = fake->listen();
        usePortal(fake->portal());
        accounts.open();
    }

    AccountSessionStore& store() { return *accounts.store; }

    // Builds that name another account service (an empty one: none).
    void usePortal(const QString& portal)
    {
        // One override at a time: each puts back what was before it when it goes.
        bundle.reset();
        bundle = std::make_unique<BuildInfo::Override>(bundleWithPortal(portal));
    }
};
