/*
 * Tracks the application, window and document the user is working in, and derives titles and a run
 * mode from them. The poll timer and the workspace's activation signal both lead to tick(), which
 * picks a target, finds its window title, classifies it and publishes the result through assign().
 * The title and mode methods only read what the last tick left, so they show the defaults until
 * start() has run.
 */
#include "App/Capsule/TargetMonitor.h"

#include "Capture/Documents/DocumentCapture.h"
#include "Capture/LastActiveAppTracker.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/BrowserProfile.h"
#include "Util/Localization.h"

TargetMonitor& TargetMonitor::shared()
{
    // Never deleted, so the timer and connection are not torn down during static destruction.
    static TargetMonitor* instance = new TargetMonitor;
    return *instance;
}

void TargetMonitor::start()
{
    // Dropping the old timer and connection first lets start() be called again without doubling
    // the ticks.
    delete m_timer;
    m_timer = nullptr;
    disconnect(m_activationObserver);
    if (Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>())
        m_activationObserver = connect(workspace, &Platform::Workspace::applicationActivated, this, [this] { tick(); });
    // Fills the fields at once instead of after the first interval.
    tick();
    m_timer = new QTimer(this);
    m_timer->setInterval(pollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &TargetMonitor::tick);
    m_timer->start();
}

void TargetMonitor::tick()
{
    Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>();
    std::optional<Platform::RunningApplication> target;
    if (workspace) {
        const auto front = workspace->frontmostApplication();
        if (front && front->activationPolicy == Platform::ActivationPolicy::regular
            && LastActiveAppTracker::isUserFacingApp(*front))
            target = front;
    }
    // When the front application does not qualify, the last tracked one stays the target.
    if (!target)
        target = LastActiveAppTracker::shared().last();
    // The tracked application may have quit since, so a terminated target clears all the fields.
    if (!target || !workspace || workspace->isTerminated(*target)) {
        m_appID.reset();
        assign(QString(), QString(), std::nullopt, Kind::application);
        return;
    }
    const QString name = target->localizedName.value_or(QString());
    // Before the names change, so whoever hears of it reads the matching id.
    m_appID = target->bundleIdentifier;
    QString title;
    if (target->bundleIdentifier) {
        if (const auto focused = DocumentCapture::focusedWindowTitle(*target->bundleIdentifier); focused && !focused->isEmpty())
            title = *focused;
    }
    // The lookup above needs a bundle identifier; this one needs only the process id.
    if (title.isEmpty())
        title = topWindowTitle(target->processIdentifier).value_or(QString());
    const std::optional<QString> document = title.isEmpty() ? std::nullopt : DocumentCapture::filenameFromTitle(title);
    assign(name, title, document, classify(target->bundleIdentifier, title));
}

void TargetMonitor::assign(const QString& appName, const QString& windowTitle,
                           const std::optional<QString>& documentName, Kind kind)
{
    // Signals go out on every tick, changed or not. A slot on an early signal still reads the old
    // values of the later fields; at kindChanged all four belong together.
    m_appName = appName;
    Q_EMIT appNameChanged();
    m_windowTitle = windowTitle;
    Q_EMIT windowTitleChanged();
    m_documentName = documentName;
    Q_EMIT documentNameChanged();
    m_kind = kind;
    Q_EMIT kindChanged();
}

QString TargetMonitor::translateTitle() const
{
    switch (m_kind) {
    case Kind::web: return L("Translate web page");
    case Kind::document: return L("Translate documents");
    case Kind::application: return L("Translate window");
    }
    return {};
}

QString TargetMonitor::summaryTitle() const
{
    switch (m_kind) {
    case Kind::web: return L("Summary page");
    case Kind::document: return L("Summary document");
    case Kind::application: return L("Summary window");
    }
    return {};
}

QString TargetMonitor::contextTitle() const
{
    if (!m_windowTitle.isEmpty())
        return m_windowTitle;
    if (!m_appName.isEmpty())
        return m_appName;
    return L("Cut to the content that needs to be translated first");
}

RunMode TargetMonitor::preferredMode() const
{
    return m_kind == Kind::web ? RunMode::smart : RunMode::panel;
}

std::optional<QString> TargetMonitor::topWindowTitle(qint64 pid)
{
    Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace || pid <= 0)
        return std::nullopt;
    // The first match wins, so the result follows the order in which the workspace lists its
    // windows.
    for (const Platform::Workspace::WindowInfo& window : workspace->onScreenWindows()) {
        if (window.processIdentifier == pid && window.layer == 0 && !window.name.isEmpty())
            return window.name;
    }
    return std::nullopt;
}

TargetMonitor::Kind TargetMonitor::classify(const std::optional<QString>& bundleID, const QString& title)
{
    // Checked before the title, so a browser whose window title names a file still counts as web.
    if (bundleID && BrowserProfile::profile(bundleID))
        return Kind::web;
    if (bundleID && DocumentCapture::officeBundleIDs().contains(*bundleID))
        return Kind::document;
    if (DocumentCapture::filenameFromTitle(title))
        return Kind::document;
    return Kind::application;
}

// Emits no signals, and polling stays off until start() is called again.
void TargetMonitor::resetForTesting()
{
    delete m_timer;
    m_timer = nullptr;
    disconnect(m_activationObserver);
    m_appName.clear();
    m_appID.reset();
    m_windowTitle.clear();
    m_documentName.reset();
    m_kind = Kind::application;
}
#include "moc_TargetMonitor.cpp"
