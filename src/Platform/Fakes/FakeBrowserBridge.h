#pragma once

#include "Platform/BrowserBridge.h"

#include <QList>
#include <QSet>

#include <chrono>
#include <functional>

namespace Platform {

// A stand-in browser bridge: answers each script with the next queued outcome (or with `answer`),
// and records every script that reached a driven instance. Instances are "driven" once the test
// says so or once launch() started them.
class FakeBrowserBridge final : public BrowserBridge {
    Q_OBJECT

public:
    struct Call {
        QString bundleID;
        QString script;
        bool requireWebPage = false;
    };

    using BrowserBridge::BrowserBridge;

    QCoro::Task<LaunchResult> launch(QString bundleID, LaunchOptions options) override;
    QCoro::Task<void> stop(QString bundleID) override;
    qint64 drivenProcessId(const QString& bundleID) const override;
    QCoro::Task<QString> openTab(QString bundleID, QString address, bool newWindow) override;
    QCoro::Task<void> activateTab(QString bundleID, QString targetId) override;

    // Control interface.
    static TabRun value(const QJsonObject& remoteObject, const QString& url = QStringLiteral("https://example.com/"));
    static TabRun string(const QString& text, const QString& url = QStringLiteral("https://example.com/"));
    static TabRun outcome(TabRun::Outcome outcome, const QString& message = {}, int code = 0);

    void setDriven(const QString& bundleID, qint64 processId);
    void setNotInstalled(const QString& bundleID) { m_notInstalled.insert(bundleID); }
    void enqueue(const TabRun& run) { m_queue.append(run); }
    // Answers scripts once the queue is empty; without it they give an empty string.
    std::function<TabRun(const Call&)> answer;
    // How long the browser takes to answer a call (none by default).
    std::function<std::chrono::milliseconds(const Call&)> delay;

    QList<Call> calls;
    QStringList launched;
    QList<LaunchOptions> launchOptions;
    // "<bundle id> <address>" of each tab opened, and the tabs made active.
    QStringList openedTabs;
    QStringList activatedTabs;

protected:
    QCoro::Task<TabRun> runNow(QString bundleID, QString javaScript, bool requireWebPage) override;

private:
    QHash<QString, qint64> m_driven;
    QSet<QString> m_notInstalled;
    QList<TabRun> m_queue;
    qint64 m_nextProcessId = 40000;
};

} // namespace Platform
