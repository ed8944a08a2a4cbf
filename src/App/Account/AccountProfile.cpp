/*
 * Converts an account profile to and from compact JSON, all or nothing: both directions share one
 * set of keys and give nothing when the nested quota's own conversion fails.
 */
#include "App/Account/AccountProfile.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Written and read alike, so changing a key makes profiles stored under the old one unreadable.
const QLatin1String userIDKey("userID");
const QLatin1String emailKey("email");
const QLatin1String displayNameKey("displayName");
const QLatin1String quotaKey("quota");

} // namespace

std::optional<QByteArray> AccountProfile::toJson() const
{
    const std::optional<QJsonObject> storedQuota = quota.toJson();
    if (!storedQuota)
        return std::nullopt;
    const QJsonObject object{{userIDKey, userID}, {emailKey, email}, {displayNameKey, displayName}, {quotaKey, *storedQuota}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<AccountProfile> AccountProfile::fromJson(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Well-formed JSON with another top level, such as [], is refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue userID = object.value(userIDKey);
    const QJsonValue email = object.value(emailKey);
    const QJsonValue displayName = object.value(displayNameKey);
    // An absent key yields an undefined value, which is no string, so this catches missing and
    // mistyped members; an empty string passes.
    if (!userID.isString() || !email.isString() || !displayName.isString())
        return std::nullopt;
    const std::optional<AccountQuota> quota = AccountQuota::fromJson(object.value(quotaKey));
    if (!quota)
        return std::nullopt;
    return AccountProfile{userID.toString(), email.toString(), displayName.toString(), *quota};
}
