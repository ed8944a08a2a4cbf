/*
 * Answers questions about applications and windows from lists and maps that a test fills.
 * Terminating an application moves it from the running list to the terminated one; both are
 * searched by bundle identifier, while a terminated process has no focused window. Windows are
 * known by number, and their focus, title, frame and the on-screen list are set separately, so a
 * test keeps them consistent itself. Hooks run before the state is read or changed.
 */
#include "Platform/Fakes/FakeWorkspace.h"

namespace Platform {

std::optional<RunningApplication> FakeWorkspace::frontmostApplication()
{
    return m_front;
}

QList<RunningApplication> FakeWorkspace::allRunningApplications()
{
    // A terminated instance stays in the list the way a just-ended process does.
    return m_running + m_terminated;
}

QList<RunningApplication> FakeWorkspace::runningApplications(const QString& bundleIdentifier)
{
    ++runningQueries;
    // The hook runs before the lists are read, so an application that it adds or terminates
    // already shows in this answer.
    if (onListRunning)
        onListRunning(bundleIdentifier);
    QList<RunningApplication> out;
    for (const RunningApplication& app : allRunningApplications()) {
        if (app.bundleIdentifier == bundleIdentifier)
            out.append(app);
    }
    return out;
}

bool FakeWorkspace::isTerminated(const RunningApplication& application)
{
    for (const RunningApplication& app : std::as_const(m_terminated)) {
        if (app.isSameInstance(application))
            return true;
    }
    return false;
}

QList<Workspace::WindowInfo> FakeWorkspace::onScreenWindows()
{
    if (onListWindows)
        onListWindows();
    return m_windows;
}

std::optional<quint32> FakeWorkspace::focusedWindow(const RunningApplication& application)
{
    ++windowQueries;
    if (isTerminated(application))
        return std::nullopt;
    // A process without an entry gives 0 from value(), the same as one set to 0, so both mean no
    // focused window.
    const quint32 window = m_focused.value(application.processIdentifier);
    if (window == 0)
        return std::nullopt;
    return window;
}

std::optional<QString> FakeWorkspace::windowTitle(quint32 window)
{
    ++windowQueries;
    const auto it = m_titles.constFind(window);
    if (it == m_titles.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QRectF> FakeWorkspace::windowFrame(quint32 window)
{
    ++windowQueries;
    const auto it = m_frames.constFind(window);
    if (it == m_frames.constEnd())
        return std::nullopt;
    return *it;
}

void FakeWorkspace::setFocusedWindow(qint64 processIdentifier, quint32 window)
{
    m_focused.insert(processIdentifier, window);
}

void FakeWorkspace::setWindowTitle(quint32 window, const QString& title)
{
    m_titles.insert(window, title);
}

void FakeWorkspace::setWindowFrame(quint32 window, const QRectF& frame)
{
    m_frames.insert(window, frame);
}

void FakeWorkspace::removeWindow(quint32 window)
{
    // Only the title and frame go: a focus entry for window 7 still yields 7 from focusedWindow(),
    // while windowTitle(7) then finds nothing.
    m_titles.remove(window);
    m_frames.remove(window);
}

std::optional<QString> FakeWorkspace::applicationLocation(const QString& bundleIdentifier)
{
    const auto it = m_installed.constFind(bundleIdentifier);
    if (it == m_installed.constEnd())
        return std::nullopt;
    return *it;
}

bool FakeWorkspace::openApplication(const QString& location)
{
    openedLocations.append(location);
    return true;
}

void FakeWorkspace::setFrontmost(std::optional<RunningApplication> application)
{
    m_front = std::move(application);
}

bool FakeWorkspace::activate(const RunningApplication& application)
{
    if (onActivate && !onActivate(application))
        return false;
    // The front application changes before the signal, so a directly connected slot that calls
    // frontmostApplication() sees the new one.
    m_front = application;
    Q_EMIT applicationActivated(application);
    return true;
}

void FakeWorkspace::addRunning(const RunningApplication& application)
{
    m_running.append(application);
}

void FakeWorkspace::terminate(const RunningApplication& application)
{
    // Walking backwards keeps the indexes still to be visited valid: removing index 2 of four
    // entries shifts only index 3, already checked.
    for (qsizetype i = m_running.size() - 1; i >= 0; --i) {
        if (m_running.at(i).isSameInstance(application))
            m_running.removeAt(i);
    }
    m_terminated.append(application);
}

void FakeWorkspace::setWindows(const QList<WindowInfo>& windows)
{
    m_windows = windows;
}

void FakeWorkspace::setInstalled(const QString& bundleIdentifier, const QString& location)
{
    m_installed.insert(bundleIdentifier, location);
}

} // namespace Platform
#include "moc_FakeWorkspace.cpp"
