#pragma once

#include "Platform/Workspace.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace Platform {

// A workspace whose applications, windows and installed programs the test sets.
class FakeWorkspace final : public Workspace {
    Q_OBJECT

public:
    using Workspace::Workspace;

    std::optional<RunningApplication> frontmostApplication() override;
    // The added applications in the order they were added, then the terminated ones.
    QList<RunningApplication> allRunningApplications() override;
    QList<RunningApplication> runningApplications(const QString& bundleIdentifier) override;
    bool isTerminated(const RunningApplication& application) override;
    QList<WindowInfo> onScreenWindows() override;
    // The window set for the application's process (none once it has terminated).
    std::optional<quint32> focusedWindow(const RunningApplication& application) override;
    std::optional<QString> windowTitle(quint32 window) override;
    std::optional<QRectF> windowFrame(quint32 window) override;
    std::optional<QString> applicationLocation(const QString& bundleIdentifier) override;
    bool openApplication(const QString& location) override;
    // Makes the application front and announces it, unless onActivate says no.
    bool activate(const RunningApplication& application) override;

    // Control interface.
    void setFrontmost(std::optional<RunningApplication> application);
    // Asked before every activation; false leaves the front application as it is.
    std::function<bool(const RunningApplication& application)> onActivate;
    void addRunning(const RunningApplication& application);
    void terminate(const RunningApplication& application);
    void setWindows(const QList<WindowInfo>& windows);
    void setInstalled(const QString& bundleIdentifier, const QString& location);
    // The focused window of a process (0 for none), and a window's title and frame; a window
    // without a title or frame is gone.
    void setFocusedWindow(qint64 processIdentifier, quint32 window);
    void setWindowTitle(quint32 window, const QString& title);
    void setWindowFrame(quint32 window, const QRectF& frame);
    void removeWindow(quint32 window);
    // Called before each answer of onScreenWindows.
    std::function<void()> onListWindows;
    // How many window questions (focus, title, frame) were asked.
    int windowQueries = 0;
    // Called before each answer of runningApplications (the test can change the list there).
    std::function<void(const QString& bundleIdentifier)> onListRunning;
    QStringList openedLocations;
    int runningQueries = 0;

private:
    std::optional<RunningApplication> m_front;
    QList<RunningApplication> m_running;
    QList<RunningApplication> m_terminated;
    QList<WindowInfo> m_windows;
    QHash<QString, QString> m_installed;
    QHash<qint64, quint32> m_focused;
    QHash<quint32, QString> m_titles;
    QHash<quint32, QRectF> m_frames;
};

} // namespace Platform
