#pragma once

#include <QString>

#include <optional>

class QNetworkRequest;

// Where the account service and the managed cloud gateway are. Neither address is compiled into
// the code that uses it: each comes from its environment variable (VELTORA_ACCOUNT_PORTAL_URL,
// VELTORA_CLOUD_GATEWAY_URL) when that is set and not blank, otherwise from the build settings
// VeltoraAccountPortalURL and VeltoraCloudGatewayURL, which regression runs (--regression) never
// use. Every read looks at the sources afresh. Addresses come back without a trailing "/"; an
// empty text means none is configured.
namespace CloudGatewayConfig {

QString configuredAccountPortalURL();
QString configuredBaseURL();

// The same rule over explicit sources, for callers and tests that hold them.
struct Sources {
    std::optional<QString> environment; // the variable's value; none when unset
    bool regression = false;            // --regression among the arguments
    QString buildSetting;
};
QString configuredAddress(const Sources& sources);

// The build settings, as the current build information (BuildInfo) holds them.
QString accountPortalBuildSetting();
QString gatewayBuildSetting();

} // namespace CloudGatewayConfig

// The one account-service address that receives the user's password: the build setting of the
// account service, never an environment variable or an override, and only when it is a plain
// HTTPS address ("https" written in lower case, a host, no user, password, query or fragment).
// Trailing and leading "/" are dropped; none when the setting does not qualify.
std::optional<QString> trustedPortal();
std::optional<QString> trustedPortal(const QString& buildSetting);

// Account-service requests that carry a password or a token never follow a redirect: the reply
// ends with the redirect itself (a 3xx status), which the caller treats as a failure.
class NoPortalRedirects {
public:
    static const NoPortalRedirects& shared();
    void apply(QNetworkRequest& request) const;

private:
    NoPortalRedirects() = default;
};
