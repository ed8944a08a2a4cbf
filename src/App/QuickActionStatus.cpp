/*
 * Writes the fields of the status entry and guards them with a token. An entry starts in begin,
 * may change its detail while it runs, and ends once through complete, fail or cancel. Ending it
 * leaves the running phase, so later calls with the same token do nothing until begin hands out a
 * new one.
 */
#include "App/QuickActionStatus.h"

#include "Util/Localization.h"

QuickActionStatus& QuickActionStatus::shared()
{
    // Allocated and never deleted, so it does not depend on the order in which statics are
    // destroyed at exit.
    static QuickActionStatus* instance = new QuickActionStatus;
    return *instance;
}

QuickActionStatus::QuickActionStatus(QObject* parent)
    : QObject(parent)
    , m_title(L("Current application quick translation"))
    , m_detail(L("Select the text or focus input box and click Action."))
    , m_reopenTitle(L("Open results overlay"))
    , m_token(QUuid::createUuid())
{
}

QUuid QuickActionStatus::begin(const QString& title, const QString& detail)
{
    // Replaced before any signal goes out, so a handler that still holds the old token can no
    // longer change the entry.
    m_token = QUuid::createUuid();
    setTitle(title);
    setDetail(detail);
    setResult(QString());
    m_reopen = nullptr;
    setReopenTitle(L("Open results overlay"));
    // Last, so an observer of the phase sees the whole new entry.
    setPhase(Phase::running);
    return m_token;
}

void QuickActionStatus::complete(const QUuid& token, const QString& detail, const QString& result,
                                 const QString& reopenTitle, ReopenAction reopen)
{
    if (!isCurrentAndRunning(token))
        return;
    setResult(result);
    // Stored before the phase turns ready, so a phaseChanged handler that asks canReopen already
    // gets the final answer.
    m_reopen = std::move(reopen);
    setReopenTitle(reopenTitle);
    setDetail(detail);
    setPhase(Phase::ready);
}

void QuickActionStatus::updateDetail(const QUuid& token, const QString& detail)
{
    if (isCurrentAndRunning(token))
        setDetail(detail);
}

void QuickActionStatus::fail(const QUuid& token, const QString& message, const QString& result)
{
    if (!isCurrentAndRunning(token))
        return;
    setDetail(message);
    setResult(result);
    setPhase(Phase::failed);
}

void QuickActionStatus::cancel(const std::optional<QUuid>& token)
{
    // Without a token nothing is cancelled, not even a running entry.
    if (!token || !isCurrentAndRunning(*token))
        return;
    setPhase(Phase::cancelled);
    setDetail(L("Canceled, can start again."));
}

void QuickActionStatus::performReopen()
{
    // A copy: the action may begin a new entry, which would replace the one running here.
    if (ReopenAction reopen = m_reopen)
        reopen();
}

void QuickActionStatus::setPhase(Phase phase)
{
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void QuickActionStatus::setTitle(const QString& title)
{
    m_title = title;
    Q_EMIT titleChanged();
}

void QuickActionStatus::setDetail(const QString& detail)
{
    m_detail = detail;
    Q_EMIT detailChanged();
}

void QuickActionStatus::setResult(const QString& result)
{
    m_result = result;
    Q_EMIT resultChanged();
}

void QuickActionStatus::setReopenTitle(const QString& title)
{
    m_reopenTitle = title;
    Q_EMIT reopenTitleChanged();
}
#include "moc_QuickActionStatus.cpp"
