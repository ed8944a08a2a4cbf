/*
 * Derives the gateway and portal addresses from one user override with configured fallbacks, and
 * builds the account pages and the password sign-in check on them. The override is read from the
 * defaults at construction and written back by its setter. Addresses are worked out and the token
 * is fetched anew on each call, so a change shows with the next one.
 */
#include "App/AccountSessionStore.h"

#include "Util/UrlText.h"

#include "App/AppDelegate.h"
#include "App/CloudGatewayConfig.h"
#include "App/InterfaceLanguage.h"
#include "Util/UserDefaults.h"

#include <QUrlQuery>

#include <memory>

namespace {

std::unique_ptr<AccountSessionStore>& sharedInstance()
{
    // Held by pointer so that resetForTesting can destroy it; references taken from shared()
    // before a reset are then dangling.
    static std::unique_ptr<AccountSessionStore> instance;
    return instance;
}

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
        instance = std::make_unique<AccountSessionStore>(UserDefaults::standard(), KeychainStore::shared());
    return *instance;
}

void AccountSessionStore::resetForTesting()
{
    sharedInstance().reset();
}

AccountSessionStore::AccountSessionStore(UserDefaults& defaults, KeychainStore keychain, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_keychain(std::move(keychain))
    , m_customGatewayOverrideURL(defaults.stringValue(gatewayOverrideKey).value_or(QString()))
{
}

QString AccountSessionStore::accessToken() const
{
    return m_keychain.string(accessTokenKey).value().value_or(QString());
}

bool AccountSessionStore::isSignedIn() const
{
    // The hook must decide from another source than this method, or the two would call each other
    // without end.
    if (AppDelegate* delegate = AppDelegate::shared(); delegate && delegate->services().isSignedIn)
        return delegate->services().isSignedIn();
    return !accessToken().isEmpty();
}

void AccountSessionStore::setCustomGatewayOverrideURL(const QString& url)
{
    // The member keeps the text as typed and only the trimmed form is stored, so the readers below
    // trim again.
    m_customGatewayOverrideURL = url;
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        m_defaults.remove(gatewayOverrideKey);
    else
        m_defaults.setValue(gatewayOverrideKey, trimmed);
    // Emitted even when the value is unchanged, so a slot that assigns the property again would
    // recurse.
    Q_EMIT customGatewayOverrideURLChanged(m_customGatewayOverrideURL);
}

QString AccountSessionStore::effectiveGatewayBaseURL() const
{
    const QString overridden = UrlText::trimmedOfSlashes(m_customGatewayOverrideURL.trimmed());
    if (!overridden.isEmpty())
        return overridden;
    return CloudGatewayConfig::configuredBaseURL();
}

QString AccountSessionStore::effectivePortalBaseURL() const
{
    // White space goes first, then slashes, then the suffix, as each would hide the next: "
    // host/v1/ " becomes "host/v1" and finally "host".
    QString candidate = UrlText::trimmedOfSlashes(m_customGatewayOverrideURL.trimmed());
    if (candidate.isEmpty()) {
        const QString configured = CloudGatewayConfig::configuredAccountPortalURL();
        // A configured portal is returned as it stands; only the override and the gateway fallback
        // reach the "/v1" cut.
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

bool AccountSessionStore::nativePasswordSignInAvailable() const
{
    const auto trusted = trustedPortal();
    // An exact text comparison: a mere difference in letter case or an extra path withholds
    // password sign-in.
    return trusted && *trusted == effectivePortalBaseURL();
}

void AccountSessionStore::recordGatewayHTTPStatus(int status, const QString& token)
{
    // The sync state these replies change is kept by the profile sync; until the account
    // subsystem holds one there is nothing to record.
    Q_UNUSED(status);
    Q_UNUSED(token);
}

void AccountSessionStore::recordCloudUsage(qint64 characters)
{
    // The cached quota this counts against is kept by the profile sync; until the account
    // subsystem holds one there is nothing to record.
    Q_UNUSED(characters);
}
