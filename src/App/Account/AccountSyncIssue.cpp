/*
 * Gives a sync issue two textual forms, a localized sentence for the user and a fixed English tag
 * for diagnostics. Each comes from a switch over the kind with no default branch, so a new kind
 * needs a case in both; without one it would fall through to the empty string at the end.
 */
#include "App/Account/AccountSyncIssue.h"

#include "Util/Localization.h"

QString AccountSyncIssue::message() const
{
    switch (m_kind) {
    case Kind::none:
        return QString();
    case Kind::offline:
        // The numbered placeholder lets a translation move the detail within its sentence.
        return Lf("Veltora Cloud can't be reached right now: %1$@", m_detail);
    case Kind::sessionExpired:
        return L("Your Veltora Cloud session has ended. Please sign in again.");
    case Kind::quotaExhausted:
        return L("You have used up this month's Veltora Cloud character quota.");
    case Kind::accountSuspended:
        return L("Your Veltora Cloud account is currently suspended. Contact support or switch to Custom Model (BYOK).");
    }
    return QString();
}

QString AccountSyncIssue::debugDescription() const
{
    switch (m_kind) {
    case Kind::none:
        return QStringLiteral("none");
    case Kind::offline:
        return QStringLiteral("offline(%1)").arg(m_detail);
    case Kind::sessionExpired:
        return QStringLiteral("sessionExpired");
    case Kind::quotaExhausted:
        return QStringLiteral("quotaExhausted");
    case Kind::accountSuspended:
        return QStringLiteral("accountSuspended");
    }
    return QString();
}
