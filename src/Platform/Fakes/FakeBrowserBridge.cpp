/*
 * Keeps a map from bundle id to process id that decides which browsers count as driven: launch()
 * and setDriven() add entries, stop() removes them, and runNow() turns away scripts for ids
 * outside it. A script that passes is recorded, then answered from the queue, the answer function
 * or an empty string, in that order of preference, after an optional wait.
 */
#include "Platform/Fakes/FakeBrowserBridge.h"

#include <QCoro/QCoroTimer>

namespace Platform {

BrowserBridge::TabRun FakeBrowserBridge::value(const QJsonObject& remoteObject, const QString& url)
{
    TabRun run;
    run.outcome = TabRun::Outcome::value;
    run.value = remoteObject;
    run.url = url;
    return run;
}

BrowserBridge::TabRun FakeBrowserBridge::string(const QString& text, const QString& url)
{
    return value(QJsonObject{{QStringLiteral("type"), QStringLiteral("string")}, {QStringLiteral("value"), text}}, url);
}

BrowserBridge::TabRun FakeBrowserBridge::outcome(TabRun::Outcome outcome, const QString& message, int code)
{
    TabRun run;
    run.outcome = outcome;
    run.message = message;
    run.code = code;
    return run;
}

void FakeBrowserBridge::setDriven(const QString& bundleID, qint64 processId)
{
    // Zero or a negative id ends the driven state, in line with drivenProcessId(), which gives 0
    // for an id without an entry.
    if (processId > 0)
        m_driven.insert(bundleID, processId);
    else
        m_driven.remove(bundleID);
}

QCoro::Task<BrowserBridge::LaunchResult> FakeBrowserBridge::launch(QString bundleID, LaunchOptions options)
{
    // This check comes first, so an id that is both not installed and driven reports notInstalled.
    // Neither refusal is added to the launch lists.
    if (m_notInstalled.contains(bundleID))
        co_return LaunchResult::notInstalled;
    if (m_driven.contains(bundleID))
        co_return LaunchResult::alreadyRunning;
    launched.append(bundleID);
    launchOptions.append(options);
    m_driven.insert(bundleID, m_nextProcessId++);
    co_return LaunchResult::started;
}

QCoro::Task<void> FakeBrowserBridge::stop(QString bundleID)
{
    m_driven.remove(bundleID);
    co_return;
}

qint64 FakeBrowserBridge::drivenProcessId(const QString& bundleID) const
{
    return m_driven.value(bundleID, 0);
}

QCoro::Task<QString> FakeBrowserBridge::openTab(QString bundleID, QString address, bool)
{
    openedTabs.append(bundleID + QLatin1Char(' ') + address);
    co_return address;
}

QCoro::Task<void> FakeBrowserBridge::activateTab(QString, QString targetId)
{
    activatedTabs.append(targetId);
    co_return;
}

QCoro::Task<BrowserBridge::TabRun> FakeBrowserBridge::runNow(QString bundleID, QString javaScript, bool requireWebPage)
{
    // A refused script leaves the queue untouched and is not recorded in calls.
    if (!m_driven.contains(bundleID))
        co_return outcome(TabRun::Outcome::notDriven);
    const Call call{bundleID, javaScript, requireWebPage};
    calls.append(call);
    TabRun run;
    // The answer is taken before the wait below, so overlapping calls get queue entries in the
    // order they began, however long each one is delayed.
    if (!m_queue.isEmpty())
        run = m_queue.takeFirst();
    else if (answer)
        run = answer(call);
    else
        run = string(QString());
    if (delay) {
        const std::chrono::milliseconds wait = delay(call);
        if (wait.count() > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(wait);
            co_await timer;
        }
    }
    co_return run;
}

} // namespace Platform
#include "moc_FakeBrowserBridge.cpp"
