#pragma once

// The account service over https for the account tests: a certificate authority of the test's
// own, a fake service with a server certificate it signed, a session that trusts that authority
// alone, and build information that makes the fake the trusted portal.

#include "App/BundleInfo.h"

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

inline BundleInfo bundleWithPortal(const QString& portal, const QString& gateway = QString())
{
    BundleInfo info = BundleInfo::builtIn();
    info.accountPortalURL = portal;
    info.cloudGatewayURL = gateway;
    return info;
}
