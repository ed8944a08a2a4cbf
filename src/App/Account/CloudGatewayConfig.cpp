/*
 * Resolves the service addresses from the environment and the build information, and marks
 * requests so that redirects are not followed. Each configured address gathers an environment
 * value, the regression flag and a build setting, then leaves the choice to configuredAddress,
 * which holds the whole precedence rule and keeps no state. The password address takes a separate
 * path that reads the build setting alone and answers none unless it passes each check.
 */
#include "App/Account/CloudGatewayConfig.h"

#include "App/BuildInfo.h"
#include "Util/Text/UrlText.h"

#include "Util/CommandLine.h"

#include <QNetworkRequest>
#include <QUrl>

namespace {

std::optional<QString> environmentValue(const char* name)
{
    // Unset gives none and set but empty gives an empty text; configuredAddress treats both as no
    // override.
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qEnvironmentVariable(name);
}

bool isRegressionRun()
{
    return CommandLine::contains(QStringLiteral("--regression"));
}

} // namespace

namespace CloudGatewayConfig {

QString accountPortalBuildSetting()
{
    return BuildInfo::current().accountPortalURL;
}

QString gatewayBuildSetting()
{
    return BuildInfo::current().cloudGatewayURL;
}

QString configuredAddress(const Sources& sources)
{
    if (sources.environment) {
        const QString trimmed = sources.environment->trimmed();
        if (!trimmed.isEmpty())
            return UrlText::trimmedOfSlashes(trimmed);
    }
    // Regression runs talk to the fixture servers the environment names, or to nothing.
    if (sources.regression)
        return QString();
    const QString setting = sources.buildSetting.trimmed();
    if (setting.isEmpty())
        return QString();
    return UrlText::trimmedOfSlashes(setting);
}

QString configuredAccountPortalURL()
{
    return configuredAddress({environmentValue("VELTORA_ACCOUNT_PORTAL_URL"), isRegressionRun(),
                              accountPortalBuildSetting()});
}

QString configuredBaseURL()
{
    return configuredAddress(
        {environmentValue("VELTORA_CLOUD_GATEWAY_URL"), isRegressionRun(), gatewayBuildSetting()});
}

} // namespace CloudGatewayConfig

std::optional<QString> trustedPortal()
{
    return trustedPortal(CloudGatewayConfig::accountPortalBuildSetting());
}

std::optional<QString> trustedPortal(const QString& buildSetting)
{
    const QUrl url(buildSetting, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // QUrl lower-cases the scheme it reports, so the exact spelling is checked on the text.
    const qsizetype colon = buildSetting.indexOf(QLatin1Char(':'));
    // "HTTPS:" has its colon at 5 and "HTTPS" to its left, so it fails here although QUrl would
    // report "https".
    if (colon < 0 || QStringView(buildSetting).left(colon) != QLatin1String("https"))
        return std::nullopt;
    if (url.host().isEmpty() || !url.userName().isEmpty() || !url.password().isEmpty() || url.hasQuery()
        || url.hasFragment())
        return std::nullopt;
    return UrlText::trimmedOfSlashes(buildSetting);
}

const NoPortalRedirects& NoPortalRedirects::shared()
{
    static const NoPortalRedirects instance;
    return instance;
}

// Must run before the request is sent, since the network manager reads the attribute then.
void NoPortalRedirects::apply(QNetworkRequest& request) const
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
}
