/*
 * Shortens release notes for display, builds the release-check states that carry data, and decides
 * whether a download address may go to the browser. Each state factory fills only the field that
 * its kind uses, and the debug description relies on this when it reads the release. Opening an
 * address applies the rule itself, so callers need no test beforehand.
 */
#include "App/Account/AppUpdateInfo.h"

#include "App/Account/AccountSessionStore.h"
#include "App/AppDelegate.h"
#include "Util/Log.h"
#include "Util/Text/Graphemes.h"

#include <QDesktopServices>
#include <QStringList>

QString AppUpdateInfo::notesPreview() const
{
    const QString ellipsis = QStringLiteral("\u2026");
    QStringList shown;
    bool cut = false;
    for (const QStringView line : QStringView(notes).split(QLatin1Char('\n'))) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Tested only when a further non-empty line turns up, so exactly three such lines, even
        // with blank ones after them, do not count as cut.
        if (shown.size() == previewLines) {
            cut = true;
            break;
        }
        QString text = Graphemes::prefix(trimmed, previewLineLength);
        // A shorter result means text was dropped: a line of 200 plain letters keeps 160 and gains
        // the ellipsis. Trimming first keeps a space from standing before it.
        if (text.size() < trimmed.size()) {
            text = text.trimmed() + ellipsis;
            cut = true;
        }
        shown.append(text);
    }
    // After any cut, even in an earlier line, the last shown line ends in an ellipsis; the test
    // avoids doubling one already there.
    if (cut && !shown.isEmpty() && !shown.last().endsWith(ellipsis))
        shown.last() += ellipsis;
    return shown.join(QLatin1Char('\n'));
}

AppUpdateCheckState AppUpdateCheckState::upToDate(const QString& runningVersion)
{
    AppUpdateCheckState state(Kind::upToDate);
    state.m_text = runningVersion;
    return state;
}

AppUpdateCheckState AppUpdateCheckState::available(const AppUpdateInfo& info)
{
    AppUpdateCheckState state(Kind::available);
    state.m_info = info;
    return state;
}

AppUpdateCheckState AppUpdateCheckState::failed(const QString& message)
{
    AppUpdateCheckState state(Kind::failed);
    state.m_text = message;
    return state;
}

QString AppUpdateCheckState::debugDescription() const
{
    switch (m_kind) {
    case Kind::idle:
        return QStringLiteral("idle");
    case Kind::checking:
        return QStringLiteral("checking");
    case Kind::upToDate:
        return QStringLiteral("upToDate(%1)").arg(m_text);
    case Kind::available:
        // Passing all three strings in one arg() call substitutes them in a single pass, so a "%1"
        // inside the notes stays as written.
        return QStringLiteral("available(%1, %2, \"%3\")")
            .arg(m_info->version, m_info->downloadURL.toString(), m_info->notes);
    case Kind::failed:
        return QStringLiteral("failed(%1)").arg(m_text);
    }
    return QString();
}

bool AppUpdateDownload::mayOpen(const QUrl& url)
{
    // The same rule as for the account token: encrypted, or not leaving this machine.
    return url.isValid() && AccountSessionStore::mayCarryToken(url);
}

bool AppUpdateDownload::open(const QUrl& url)
{
    if (!mayOpen(url)) {
        // User information, query and fragment can hold credentials, so they are kept out of the
        // log.
        const QUrl shown = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
        Log::warn(QStringLiteral("Download address not opened: %1 is neither https nor http to this machine")
                      .arg(shown.toString()));
        return false;
    }
    if (AppDelegate* delegate = AppDelegate::shared(); delegate && delegate->services().openInBrowser)
        delegate->services().openInBrowser(url);
    else
        QDesktopServices::openUrl(url);
    return true;
}
