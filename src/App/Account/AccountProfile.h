#pragma once

#include "App/Account/AccountQuota.h"
#include "App/Account/SubscriptionPlan.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The signed-in account as the account service describes it, with its character quota. Its JSON
// form is the one cached under "velto.account.profile.v1".
struct AccountProfile {
    // What a profile holds when the service names no e-mail address or name and none is cached.
    static inline const QString placeholderEmail = QStringLiteral("member@veltora-account.invalid");
    static inline const QString placeholderDisplayName = QStringLiteral("Veltora Member");

    QString userID;
    QString email;
    QString displayName;
    AccountQuota quota;

    // Derived, never stored: there is one plan.
    SubscriptionPlan plan() const { return SubscriptionPlan::managedCloud; }

    // {"userID", "email", "displayName", "quota": {...}} in compact JSON; none when the quota
    // cannot be written (AccountQuota::toJson).
    std::optional<QByteArray> toJson() const;
    // Reads that form. A missing required member, or one of the wrong type, fails the whole
    // profile; members it does not name are ignored.
    static std::optional<AccountProfile> fromJson(const QByteArray& data);

    bool operator==(const AccountProfile&) const = default;
};
