#pragma once

// The text forms of the account types that the suite compares (see Regression::describe): a
// sync issue prints as its case, with the offline detail quoted as its payload.

#include "App/Account/AccountSyncIssue.h"
#include "App/Regression/CoreDescriptions.h"
#include "App/Regression/RegressionAssert.h"

namespace Regression {

template <>
struct describe<AccountSyncIssue> {
    static QString plain(const AccountSyncIssue& value) {
        switch (value.kind()) {
        case AccountSyncIssue::Kind::none:
            return QStringLiteral("none");
        case AccountSyncIssue::Kind::offline:
            return detail::caseWith(QStringLiteral("offline"), value.offlineDetail());
        case AccountSyncIssue::Kind::sessionExpired:
            return QStringLiteral("sessionExpired");
        case AccountSyncIssue::Kind::quotaExhausted:
            return QStringLiteral("quotaExhausted");
        case AccountSyncIssue::Kind::accountSuspended:
            return QStringLiteral("accountSuspended");
        }
        return QString::number(int(value.kind()));
    }
    static QString debug(const AccountSyncIssue& value) { return qualified(QStringLiteral("AccountSyncIssue.")) + plain(value); }
};

} // namespace Regression
