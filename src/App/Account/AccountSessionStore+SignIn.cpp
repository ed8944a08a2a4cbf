#include "App/Account/AccountSessionStore.h"

#include "App/Account/CloudGatewayConfig.h"
#include "App/Account/ProductTelemetry.h"
#include "Platform/DeviceName.h"
#include "Platform/Services.h"
#include "Translate/InterfaceLanguage.h"
#include "Util/Async/Async.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Network/NetworkError.h"
#include "Util/Network/ReplyLimit.h"
#include "Util/Text/UrlText.h"
#include "Util/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QUrlQuery>

#include <charconv>
#include <limits>

namespace {

// What a monthly allowance is when the callback states none; the profile sync uses the same.
constexpr qint64 defaultMonthlyLimit = 3000000;
constexpr int quotaPeriodDays = 30;

double secondsSince1970(const QDateTime& time)
{
    return double(time.toMSecsSinceEpoch()) / 1000.0;
}

// Two random UUIDs, upper case, without their hyphens: 64 hexadecimal digits.
QString newSignInState()
{
    QString state;
    for (int i = 0; i < 2; ++i)
        state += QUuid::createUuid().toString(QUuid::Id128).toUpper();
    return state;
}

// A decimal integer with an optional sign, nothing around it, that fits 64 bits.
std::optional<qint64> parseDecimal(const QString& text)
{
    QByteArray digits = text.toLatin1();
    if (text.isEmpty() || QString::fromLatin1(digits) != text)
        return std::nullopt;
    if (digits.startsWith('+')) {
        digits.remove(0, 1);
        if (digits.startsWith('-'))
            return std::nullopt;
    }
    qint64 value = 0;
    const char* end = digits.constData() + digits.size();
    const auto [stop, error] = std::from_chars(digits.constData(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// The callback's items by lower-case name, the last occurrence of a name winning.
QHash<QString, QString> callbackItems(const QUrl& url)
{
    QHash<QString, QString> items;
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        items.insert(name.toLower(), value);
    return items;
}

QString trimmedItem(const QHash<QString, QString>& items, const QString& name)
{
    return items.value(name).trimmed();
}

// The portal's gateway proposal, when it may be adopted: https anywhere, plain http only on this
// machine.
std::optional<QString> acceptableGateway(const QString& proposed)
{
    const QString text = proposed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (!url.isValid() || scheme.isEmpty() || host.isEmpty())
        return std::nullopt;
    const bool loopback = host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost");
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && loopback))
        return std::nullopt;
    return UrlText::trimmedOfSlashes(text);
}

} // namespace

AccountSessionStore::PasswordSignInError::PasswordSignInError(Kind kind)
    : m_kind(kind)
    , m_what(description().toUtf8())
{
}

QString AccountSessionStore::PasswordSignInError::description() const
{
    switch (m_kind) {
    case Kind::credentials:
        return L("Incorrect email or password.");
    case Kind::unavailable:
        break;
    }
    return L("Unable to sign in. You can also sign in in your browser.");
}

const char* AccountSessionStore::PasswordSignInError::what() const noexcept
{
    return m_what.constData();
}

QString AccountSessionStore::deviceName()
{
    if (const Platform::DeviceName* service = Platform::Services::get<Platform::DeviceName>())
        if (const std::optional<QString> name = service->localizedName(); name && !name->isEmpty())
            return *name;
    return QStringLiteral("Mac");
}

QHash<QString, double> AccountSessionStore::pendingSignInStates() const
{
    // Anything but a dictionary of numbers counts as no pending state at all.
    QHash<QString, double> states;
    const std::optional<QVariantMap> stored = m_defaults.dictionaryValue(pendingSignInStatesKey);
    if (!stored)
        return states;
    for (auto it = stored->cbegin(); it != stored->cend(); ++it) {
        const UserDefaults::Type type = UserDefaults::typeOf(it.value());
        if (type != UserDefaults::Type::Double && type != UserDefaults::Type::Integer)
            return {};
        states.insert(it.key(), it.value().toDouble());
    }
    return states;
}

QString AccountSessionStore::signInState()
{
    const double nowSeconds = secondsSince1970(now());
    QVariantMap kept;
    std::optional<std::pair<QString, double>> newest;
    const QHash<QString, double> states = pendingSignInStates();
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (nowSeconds - it.value() >= signInStateLifetimeSeconds)
            continue;
        kept.insert(it.key(), it.value());
        if (!newest || it.value() > newest->second)
            newest = std::make_pair(it.key(), it.value());
    }
    if (newest && nowSeconds - newest->second < signInStateReuseSeconds)
        return newest->first;

    const QString state = newSignInState();
    kept.insert(state, nowSeconds);
    m_defaults.setValue(pendingSignInStatesKey, kept);
    return state;
}

std::optional<QUrl> AccountSessionStore::signInBrowserURL(bool registering)
{
    const QString portal = effectivePortalBaseURL();
    if (portal.isEmpty())
        return std::nullopt;
    QUrl url(portal + signInPagePath, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QUrlQuery query;
    // QUrlQuery encodes the delimiters and whatever a query may not hold, but reads "%41" as an
    // escape already made; a "%" of the text itself is escaped first so it arrives as typed.
    const auto add = [&query](const QString& name, QString value) {
        query.addQueryItem(name, value.replace(QLatin1Char('%'), QLatin1String("%25")));
    };
    add(QStringLiteral("redirect_uri"), signInCallbackAddress);
    add(QStringLiteral("lang"), InterfaceLanguage::currentCode());
    add(QStringLiteral("state"), signInState());
    add(QStringLiteral("device_name"), deviceName());
    if (registering)
        add(QStringLiteral("mode"), QStringLiteral("signup"));
    url.setQuery(query);
    return url;
}

bool AccountSessionStore::handleExternalAuthCallbackURL(const QUrl& url)
{
    const double nowSeconds = secondsSince1970(now());
    const QHash<QString, double> states = pendingSignInStates();
    QString state;
    if (url.isValid()) {
        for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
            if (name == QLatin1String("state")) {
                state = value;
                break;
            }
        }
    }
    const auto issued = states.constFind(state);
    const bool expected = !state.isEmpty() && issued != states.cend()
                          && nowSeconds - issued.value() < signInStateLifetimeSeconds;
    if (!expected) {
        Log::warn(QStringLiteral("Ignored a sign-in link that Veltora Pro did not start."));
        return false;
    }
    if (!handleAuthCallbackURL(url))
        return false;
    // One accepted sign-in ends every sign-in in flight: a second tab's link is stale now.
    m_defaults.remove(pendingSignInStatesKey);
    return true;
}

bool AccountSessionStore::handleAuthCallbackURL(const QUrl& url)
{
    const QString path = url.path().toLower();
    if (url.scheme().toLower() != QLatin1String("veltorapro") || url.host().toLower() != QLatin1String("auth")
        || !(path.isEmpty() || path == QLatin1String("/") || path == QLatin1String("/callback")))
        return false;
    if (!url.isValid() || QUrlQuery(url).isEmpty())
        return false;
    const QHash<QString, QString> items = callbackItems(url);
    const QString token = trimmedItem(items, QStringLiteral("token"));
    if (token.isEmpty())
        return false;

    QString email = trimmedItem(items, QStringLiteral("email"));
    if (email.isEmpty())
        email = AccountProfile::placeholderEmail;
    QString displayName = trimmedItem(items, QStringLiteral("name"));
    if (displayName.isEmpty()) {
        const QStringList pieces = email.split(QLatin1Char('@'), Qt::SkipEmptyParts);
        displayName = pieces.isEmpty() ? AccountProfile::placeholderDisplayName : pieces.first();
    }
    QString userID = trimmedItem(items, QStringLiteral("uid"));
    if (userID.isEmpty())
        userID = email;

    const QDateTime signedInAt = now();
    AccountQuota quota;
    quota.usedCharacters = std::max<qint64>(0, parseDecimal(items.value(QStringLiteral("used"))).value_or(0));
    quota.monthlyLimitCharacters = parseDecimal(items.value(QStringLiteral("limit"))).value_or(defaultMonthlyLimit);
    // Thirty days on the user's calendar: the same wall-clock time, whatever daylight saving does.
    quota.resetsAt = ReferenceDate::fromDateTime(signedInAt.toLocalTime().addDays(quotaPeriodDays));

    // The profile reaches the disk before the token reaches the keyring: a process killed between
    // the two must never start again with the previous account's profile beside the new token.
    const std::optional<AccountProfile> previous = m_profile;
    setProfile(AccountProfile{userID, email, displayName, quota});
    m_defaults.flush();
    if (!persistAccessToken(token)) {
        setProfile(previous);
        return false;
    }
    setSyncIssue(AccountSyncIssue::none());
    setLastSyncedAt(signedInAt);

    if (CloudGatewayConfig::configuredBaseURL().isEmpty())
        if (const std::optional<QString> gateway = acceptableGateway(items.value(QStringLiteral("gateway"))))
            setCustomGatewayOverrideURL(*gateway);

    ProductTelemetry::recordOnce(ProductTelemetry::Event::accountSignedIn);
    return true;
}

QCoro::Task<> AccountSessionStore::signInWithPassword(QString email, QString password, QNetworkAccessManager* session,
                                                      CancelToken cancel)
{
    return runPasswordSignIn(QPointer<AccountSessionStore>(this), std::move(email), std::move(password),
                             QPointer<QNetworkAccessManager>(session), std::move(cancel));
}

QCoro::Task<> AccountSessionStore::runPasswordSignIn(QPointer<AccountSessionStore> self, QString email,
                                                     QString password, QPointer<QNetworkAccessManager> session,
                                                     CancelToken cancel)
{
    using Error = PasswordSignInError;
    // The password goes nowhere but the trusted portal.
    const std::optional<QString> trusted = trustedPortal();
    if (!self || !session || !trusted || !self->nativePasswordSignInAvailable())
        throw Error(Error::Kind::unavailable);
    const QUrl url(*trusted + passwordSignInPath, QUrl::StrictMode);
    if (!url.isValid())
        throw Error(Error::Kind::unavailable);

    QByteArray body = QJsonDocument(QJsonObject{
                                        {QStringLiteral("email"), email.trimmed()},
                                        {QStringLiteral("password"), password},
                                        {QStringLiteral("deviceName"), deviceName()},
                                    })
                          .toJson(QJsonDocument::Compact);
    password.fill(QChar(0));
    password.clear();
    const auto wipeBody = qScopeGuard([&body] { body.fill('\0'); });

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(passwordSignInTimeoutMs);
    NoPortalRedirects::shared().apply(request);

    // The session owns the reply and may go first; the guard only tidies up what is left.
    const QPointer<QNetworkReply> reply = session->post(request, body);
    const auto tidy = qScopeGuard([reply] {
        if (reply)
            reply->deleteLater();
    });
    const QPointer<ReplyLimit> limit = ReplyLimit::attach(reply, passwordSignInReplyMaxBytes, passwordSignInDeadline);
    co_await awaitReply(reply.data(), cancel);
    if (cancel.isCancelled() || !self || !reply)
        throw CancellationError();
    if (const std::optional<NetworkError> failure = limit ? limit->failure() : std::nullopt)
        throw *failure;
    if (NetworkError::isTransportFailure(*reply))
        throw NetworkError::fromReply(*reply);

    // A reply that ended anywhere but where its request went is not the portal's. The request
    // is the one the session sent, which a test's session may have pointed at its own server.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || reply->url() != reply->request().url())
        throw Error(Error::Kind::unavailable);
    if (status.toInt() == 401)
        throw Error(Error::Kind::credentials);
    if (status.toInt() != 200)
        throw Error(Error::Kind::unavailable);

    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    const QJsonValue callback = document.object().value(QLatin1String("callbackUrl"));
    if (!callback.isString())
        throw Error(Error::Kind::unavailable);
    const QUrl callbackURL(callback.toString(), QUrl::StrictMode);
    if (!callbackURL.isValid() || !self->handleAuthCallbackURL(callbackURL))
        throw Error(Error::Kind::unavailable);

    // Signed in from here on: what the refresh finds shows as the store's sync state.
    co_await self->refreshFromCloud(session);
}
