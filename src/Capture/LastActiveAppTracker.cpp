/*
 * Keeps a mutex-guarded copy of the last application in front that passes isUserFacingApp. start
 * seeds it from the current front application and then updates it from the workspace's activation
 * signal, while last hands out copies.
 */
#include "Capture/LastActiveAppTracker.h"

#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Util/ProductIdentity.h"

LastActiveAppTracker& LastActiveAppTracker::shared()
{
    // Allocated once and not deleted, so no destructor runs at exit while other code may still use
    // it.
    static LastActiveAppTracker* instance = new LastActiveAppTracker;
    return *instance;
}

void LastActiveAppTracker::start()
{
    Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace)
        return;
    // Seeded by hand because the signal reports only later activations.
    if (const auto front = workspace->frontmostApplication(); front && isUserFacingApp(*front))
        setLast(front);
    // Dropping the earlier connection keeps a repeated start from recording every activation
    // twice.
    disconnect(m_subscription);
    m_subscription = connect(workspace, &Platform::Workspace::applicationActivated, this,
                             [this](const Platform::RunningApplication& application) {
                                 if (isUserFacingApp(application))
                                     setLast(application);
                             });
}

std::optional<Platform::RunningApplication> LastActiveAppTracker::last() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_last;
}

void LastActiveAppTracker::setLast(const std::optional<Platform::RunningApplication>& application)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_last = application;
}

bool LastActiveAppTracker::isUserFacingApp(const Platform::RunningApplication& application)
{
    if (application.bundleIdentifier) {
        const QString& id = *application.bundleIdentifier;
        if (ProductIdentity::familyBundleIDs.contains(id))
            return false;
        // Identifiers match in any case and position, whereas names below must end in the exact
        // suffix.
        const QString lower = id.toLower();
        if (lower.contains(QLatin1String(".helper")) || lower.contains(QLatin1String(".renderer")))
            return false;
    }
    if (application.localizedName) {
        const QString& name = *application.localizedName;
        if (name.endsWith(QLatin1String(" Helper")) || name.endsWith(QLatin1String(" Renderer")))
            return false;
    }
    return true;
}

void LastActiveAppTracker::resetForTesting()
{
    // Disconnected first, so that no later activation refills the cleared value.
    disconnect(m_subscription);
    setLast(std::nullopt);
}
#include "moc_LastActiveAppTracker.cpp"
