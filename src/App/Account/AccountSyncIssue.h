#pragma once

#include <QString>

// How the last sync with the account service ended, as the account views and the sign-in paths
// read it. Two issues are equal when they are the same case and, for offline, carry the same
// detail text.
class AccountSyncIssue {
public:
    enum class Kind { none, offline, sessionExpired, quotaExhausted, accountSuspended };

    AccountSyncIssue() = default;
    static AccountSyncIssue none() { return AccountSyncIssue(Kind::none); }
    // The service could not be reached; `detail` is the network layer's description.
    static AccountSyncIssue offline(QString detail) { return AccountSyncIssue(Kind::offline, std::move(detail)); }
    static AccountSyncIssue sessionExpired() { return AccountSyncIssue(Kind::sessionExpired); }
    static AccountSyncIssue quotaExhausted() { return AccountSyncIssue(Kind::quotaExhausted); }
    static AccountSyncIssue accountSuspended() { return AccountSyncIssue(Kind::accountSuspended); }

    Kind kind() const { return m_kind; }
    QString offlineDetail() const { return m_detail; }

    // The text for the user in the current interface language; empty for none.
    QString message() const;
    // "none", "offline(<detail>)", "sessionExpired", ...: for logs and test output, never shown.
    QString debugDescription() const;

    bool operator==(const AccountSyncIssue&) const = default;

private:
    explicit AccountSyncIssue(Kind kind, QString detail = {})
        : m_kind(kind)
        , m_detail(std::move(detail))
    {
    }

    Kind m_kind = Kind::none;
    QString m_detail;
};
