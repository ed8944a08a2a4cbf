/*
 * Converts an account quota to and from a JSON object, both directions using the same key names,
 * and gives either a complete result or none when a value cannot be represented or has the wrong
 * type.
 */
#include "App/Account/AccountQuota.h"

#include "Util/Json/JsonInteger.h"

#include <cmath>

namespace {

const QLatin1String usedKey("usedCharacters");
const QLatin1String limitKey("monthlyLimitCharacters");
const QLatin1String resetsKey("resetsAt");
const QLatin1String remainingKey("authoritativeRemainingCharacters");

} // namespace

std::optional<QJsonObject> AccountQuota::toJson() const
{
    QJsonObject object{{usedKey, usedCharacters}, {limitKey, monthlyLimitCharacters}};
    if (resetsAt) {
        // JSON has no spelling for an infinite or undefined number.
        if (!std::isfinite(resetsAt->seconds()))
            return std::nullopt;
        object.insert(resetsKey, resetsAt->seconds());
    }
    if (authoritativeRemainingCharacters)
        object.insert(remainingKey, *authoritativeRemainingCharacters);
    return object;
}

std::optional<AccountQuota> AccountQuota::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    AccountQuota quota;
    const auto used = JsonInteger::from(object.value(usedKey));
    const auto limit = JsonInteger::from(object.value(limitKey));
    // Neither count has a default here: a quota lacking one is rejected rather than read as 0 used
    // or 0 allowed.
    if (!used || !limit)
        return std::nullopt;
    quota.usedCharacters = *used;
    quota.monthlyLimitCharacters = *limit;

    const QJsonValue resets = object.value(resetsKey);
    // Missing and null both leave the date absent, but a string such as "0" is present without
    // being a number, so it fails the whole quota.
    if (!resets.isUndefined() && !resets.isNull()) {
        if (!resets.isDouble())
            return std::nullopt;
        quota.resetsAt = ReferenceDate::fromStoredSeconds(resets.toDouble());
        if (!quota.resetsAt)
            return std::nullopt;
    }
    const QJsonValue remaining = object.value(remainingKey);
    if (!remaining.isUndefined() && !remaining.isNull()) {
        // The member is known to be present here, so an empty result can only mean an unusable
        // value, never an absent one.
        quota.authoritativeRemainingCharacters = JsonInteger::from(remaining);
        if (!quota.authoritativeRemainingCharacters)
            return std::nullopt;
    }
    return quota;
}
