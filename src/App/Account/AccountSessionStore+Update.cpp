/*
 * Asks the portal for the latest release and turns the reply into the update state that the store
 * announces. A check moves the state to checking, then to failed, available or up to date. The
 * reply's version is compared number by number with the running one, and its download link is used
 * only if it passes the host check against the same portal that was asked. The store and the
 * network session are held through guarded pointers, because either may be destroyed while the
 * request is out.
 */
#include "App/Account/AccountSessionStore.h"

#include "App/Account/CloudGatewayConfig.h"
#include "App/BuildInfo.h"
#include "Util/Async/Async.h"
#include "Util/Localization.h"
#include "Util/Network/NetworkError.h"
#include "Util/Network/ReplyLimit.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>

#include <limits>

namespace {

// Trimmed, and one leading "v" or "V" removed.
QString withoutVersionPrefix(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('v'), Qt::CaseInsensitive))
        trimmed.remove(0, 1);
    return trimmed;
}

// The piece's leading run of numeric characters as a number; 0 when the run is empty or is not
// a plain decimal number that fits 64 bits.
qint64 leadingNumber(QStringView piece)
{
    qsizetype end = 0;
    while (end < piece.size()) {
        char32_t codePoint = piece[end].unicode();
        qsizetype width = 1;
        // A character outside the basic plane takes two UTF-16 units; both are consumed together
        // so that the run never ends in the middle of a pair.
        if (piece[end].isHighSurrogate() && end + 1 < piece.size() && piece[end + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(piece[end], piece[end + 1]);
            width = 2;
        }
        if (!QChar::isNumber(codePoint))
            break;
        end += width;
    }
    const QStringView run = piece.first(end);
    if (run.isEmpty())
        return 0;
    qint64 value = 0;
    // The scan above accepts every Unicode number, while only ASCII digits are converted:
    // "12-beta" gives 12, but "1²" gives 0 rather than 1.
    for (const QChar c : run) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        if (__builtin_mul_overflow(value, qint64(10), &value) || __builtin_add_overflow(value, qint64(c.unicode() - '0'), &value))
            return 0;
    }
    return value;
}

// Turns "v1.10.2-beta" into 1, 10, 2. Empty pieces are dropped, so "1..2" reads as 1, 2, and a
// piece without leading digits counts as 0.
QList<qint64> versionParts(const QString& text)
{
    QList<qint64> parts;
    const QString version = withoutVersionPrefix(text);
    for (const QStringView piece : QStringView(version).split(QLatin1Char('.'), Qt::SkipEmptyParts))
        parts.append(leadingNumber(piece));
    return parts;
}

std::optional<QString> stringMember(const QJsonObject& object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

QString AccountSessionStore::runningVersion()
{
    const QString version = BuildInfo::current().shortVersion;
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

// Compares numerically from the left, with missing parts as 0: "1.10" is newer than "1.9" because
// 10 > 9, while "1.2" and "1.2.0" are equal and give false. Suffixes play no part, so "2.0-beta"
// is not older than "2.0".
bool AccountSessionStore::isVersion(const QString& a, const QString& newerThan)
{
    const QList<qint64> left = versionParts(a);
    const QList<qint64> right = versionParts(newerThan);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qint64 l = i < left.size() ? left[i] : 0;
        const qint64 r = i < right.size() ? right[i] : 0;
        if (l != r)
            return l > r;
    }
    return false;
}

// Accepts an https link without a user name or password, and only on the portal's own host or a
// subdomain of it. Anything else gives none, which makes the caller fall back to a page of the
// portal.
std::optional<QUrl> AccountSessionStore::trustedDownloadURL(const std::optional<QString>& raw, const QString& portal)
{
    if (!raw)
        return std::nullopt;
    const QUrl url(raw->trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https"))
        return std::nullopt;
    if (!url.userName().isEmpty() || !url.password().isEmpty())
        return std::nullopt;
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    const QUrl portalURL(portal, QUrl::StrictMode);
    const QString portalHost = portalURL.host().toLower();
    if (!portalURL.isValid() || portalHost.isEmpty())
        return std::nullopt;
    // The added dot keeps the match on a label boundary: "cdn.example.com" belongs to
    // "example.com", "notexample.com" does not.
    if (host == portalHost || host.endsWith(QLatin1Char('.') + portalHost))
        return url;
    return std::nullopt;
}

void AccountSessionStore::setUpdateState(AppUpdateCheckState state)
{
    m_updateState = std::move(state);
    Q_EMIT updateStateChanged();
}

QCoro::Task<> AccountSessionStore::checkForUpdates(QNetworkAccessManager* session)
{
    return runUpdateCheck(QPointer<AccountSessionStore>(this), QPointer<QNetworkAccessManager>(session));
}

QCoro::Task<> AccountSessionStore::runUpdateCheck(QPointer<AccountSessionStore> self,
                                                  QPointer<QNetworkAccessManager> session)
{
    if (!self)
        co_return;
    const QString running = runningVersion();
    // Once checking is announced, each return below that still has a store must set another state,
    // or the check would appear to run forever.
    self->setUpdateState(AppUpdateCheckState::checking());

    const QString portal = trustedPortal().value_or(self->effectivePortalBaseURL());
    const QUrl releaseURL(portal + releasePath, QUrl::StrictMode);
    if (portal.isEmpty() || !releaseURL.isValid()) {
        self->setUpdateState(AppUpdateCheckState::failed(L("Updates are unavailable in this build.")));
        co_return;
    }
    if (!session) {
        self->setUpdateState(AppUpdateCheckState::failed(L("Unable to check for updates right now.")));
        co_return;
    }

    QNetworkRequest request(releaseURL);
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(releaseRequestTimeoutMs);
    // The session owns the reply and may go first; the guard only tidies up what is left.
    const QPointer<QNetworkReply> reply = session->get(request);
    const auto tidy = qScopeGuard([reply] {
        if (reply)
            reply->deleteLater();
    });
    const QPointer<ReplyLimit> limit = ReplyLimit::attach(reply, releaseReplyMaxBytes, releaseRequestDeadline);
    // Nothing else holds this token, so the check cannot be cancelled from outside. The store may
    // be gone when the wait ends and must be tested before it is used.
    co_await awaitReply(reply.data(), CancelToken());
    if (!self)
        co_return;
    if (!reply) {
        self->setUpdateState(AppUpdateCheckState::failed(L("Unable to check for updates right now.")));
        co_return;
    }
    // The limit's own reason is looked at first, so it is the one shown when the reply also counts
    // as a transport failure.
    if (const std::optional<NetworkError> failure = limit ? limit->failure() : std::nullopt) {
        self->setUpdateState(AppUpdateCheckState::failed(failure->description()));
        co_return;
    }
    if (NetworkError::isTransportFailure(*reply)) {
        self->setUpdateState(AppUpdateCheckState::failed(NetworkError::fromReply(*reply).description()));
        co_return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (!status.isValid() || status.toInt() < 200 || status.toInt() > 299 || parseError.error != QJsonParseError::NoError
        || !document.isObject()) {
        self->setUpdateState(AppUpdateCheckState::failed(L("Unable to check for updates right now.")));
        co_return;
    }

    const QJsonObject release = document.object();
    // A release that states no version takes the running one, compares as equal and so ends as up
    // to date.
    const QString latest = withoutVersionPrefix(stringMember(release, QLatin1String("version")).value_or(running));
    std::optional<QUrl> download = trustedDownloadURL(stringMember(release, QLatin1String("downloadUrl")), portal);
    // A missing or refused link is replaced by the portal's download page, or by the release
    // address, which was checked above. The download is therefore always set where it is
    // dereferenced below.
    if (!download) {
        const QUrl page(portal + QStringLiteral("/download"), QUrl::StrictMode);
        download = page.isValid() ? page : releaseURL;
    }
    const QString notes = stringMember(release, QLatin1String("releaseNotes")).value_or(QString()).trimmed();
    if (isVersion(latest, running))
        self->setUpdateState(AppUpdateCheckState::available(AppUpdateInfo{latest, *download, notes}));
    else
        self->setUpdateState(AppUpdateCheckState::upToDate(running));
}
