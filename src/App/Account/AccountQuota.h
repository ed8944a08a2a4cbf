#pragma once

#include "Util/ReferenceDate.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The managed cloud's character allowance of the signed-in account, as last known.
struct AccountQuota {
    // Characters translated through the managed cloud in the current period.
    qint64 usedCharacters = 0;
    // The period's allowance.
    qint64 monthlyLimitCharacters = 0;
    // When the current period ends.
    std::optional<ReferenceDate> resetsAt;
    // The remaining allowance as the account service last stated it; none when it stated none.
    std::optional<qint64> authoritativeRemainingCharacters;

    // The stored form: "usedCharacters" and "monthlyLimitCharacters" always, "resetsAt" (seconds
    // since 2001-01-01 UTC) and "authoritativeRemainingCharacters" only when present. None when a
    // date cannot be written as a finite number.
    std::optional<QJsonObject> toJson() const;
    // Reads the stored form: both counts must be whole numbers; an optional member that is
    // missing or null is absent, one of another type fails the whole quota; other members are
    // ignored.
    static std::optional<AccountQuota> fromJson(const QJsonValue& value);

    bool operator==(const AccountQuota&) const = default;
};
