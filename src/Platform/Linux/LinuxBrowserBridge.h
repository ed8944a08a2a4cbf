#pragma once

#include "Platform/BrowserBridge.h"
#include "Platform/Linux/CdpConnection.h"

#include <QHash>

#include <chrono>
#include <memory>
#include <optional>

namespace Platform {

// The browser bridge over the DevTools protocol. Each driven instance is a browser this
// application starts itself, from the program its desktop entry names, with a profile of its own
// (mode 0700) and --remote-debugging-pipe: no port is opened, so no other process can drive it,
// and the browser quits soon after our end of the pipe closes, so it never outlives us.
//
// The tab a script runs in: the visible tab whose document has focus; else the tab that had
// focus at an earlier call (while it is still visible); else the first visible tab. The tab's
// address is the browser's own record of it, never what the page says.
class LinuxBrowserBridge final : public BrowserBridge {
    Q_OBJECT

public:
    explicit LinuxBrowserBridge(QObject* parent = nullptr);
    ~LinuxBrowserBridge() override;

    QCoro::Task<LaunchResult> launch(QString bundleID, LaunchOptions options) override;
    QCoro::Task<void> stop(QString bundleID) override;
    qint64 drivenProcessId(const QString& bundleID) const override;
    QCoro::Task<QString> openTab(QString bundleID, QString address, bool newWindow) override;
    QCoro::Task<void> activateTab(QString bundleID, QString targetId) override;

    // The conversation with the driven instance, for harnesses that drive tabs themselves; none
    // when no instance runs.
    CdpConnection* connection(const QString& bundleID) const;

    // <application support>/browser-profiles/<bundle identifier>
    static QString profileFolder(const QString& bundleID);
    // The program and arguments the browser's desktop entry starts it with; none when the
    // browser is not installed.
    static std::optional<QStringList> browserCommand(const QString& bundleID);

    // How long a started browser may take to give its first answer, and a script to finish.
    static constexpr std::chrono::milliseconds firstAnswerDeadline{45000};
    static constexpr std::chrono::milliseconds scriptDeadline{60000};

protected:
    QCoro::Task<TabRun> runNow(QString bundleID, QString javaScript, bool requireWebPage) override;

private:
    struct Instance;
    struct TabState;
    QCoro::Task<TabRun> runIn(std::shared_ptr<Instance> instance, QString javaScript, bool requireWebPage);
    static QCoro::Task<std::shared_ptr<class CdpPage>> pageFor(std::shared_ptr<Instance> instance, QString targetId);
    static QCoro::Task<TabState> stateOf(std::shared_ptr<class CdpPage> page);

    QHash<QString, std::shared_ptr<Instance>> m_instances;
};

} // namespace Platform
