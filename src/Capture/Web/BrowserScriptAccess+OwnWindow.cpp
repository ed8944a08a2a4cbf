#include "Capture/Web/BrowserScriptAccess.h"

#include "Capture/CaptureRouter.h"
#include "Capture/ScriptRunner.h"
#include "Platform/Accessibility.h"
#include "Platform/BrowserBridge.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QUrl>

// Apart from the rest of the class: finding the browser the user works in goes through the
// capture router and its screen-text fallback, which the browser host process never needs.

namespace {

// The address of the document in the front application's window, as its accessibility tree tells
// it; none where the window keeps its pages off the bus (an everyday Chromium does).
std::optional<QString> frontDocumentAddress()
{
    const std::optional<Platform::RunningApplication> front = ScriptRunner::frontmostApp();
    auto* accessibility = Platform::Services::get<Platform::Accessibility>();
    if (!front || !accessibility)
        return std::nullopt;
    const std::optional<Platform::AccessibleElement> application
        = accessibility->applicationElement(front->processIdentifier);
    if (!application)
        return std::nullopt;
    for (const QString& name : {QStringLiteral("AXFocusedWindow"), QStringLiteral("AXMainWindow")}) {
        if (const std::optional<Platform::AccessibleElement> window
            = Platform::AX::element(accessibility->attribute(*application, name)))
            return Platform::AX::string(accessibility->attribute(*window, QStringLiteral("AXDocument")));
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<BrowserScriptAccess::OwnWindowOpening> BrowserScriptAccess::openFrontPageInOwnWindow()
{
    const std::optional<BrowserProfile> browser = CaptureRouter::targetBrowser();
    const QString bundleID = browser ? browser->bundleID : BrowserProfile::firefoxBundleID;
    const std::optional<BrowserProfile> driven = drivenRowFor(bundleID);
    Platform::BrowserBridge* bridge = Platform::Services::get<Platform::BrowserBridge>();
    Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>();
    // The protocol's activation shows the tab, yet the window manager decides about the keyboard:
    // ask it too, by the process we started.
    const auto bringForward = [&] {
        if (!driven || !bridge || !workspace)
            return false;
        const qint64 pid = bridge->drivenProcessId(driven->bundleID);
        for (const Platform::RunningApplication& app : workspace->runningApplications(driven->bundleID)) {
            if (pid > 0 && app.processIdentifier == pid)
                return workspace->activate(app);
        }
        return false;
    };
    // The user was in our window already: it only comes back, without another empty tab.
    const std::optional<Platform::RunningApplication> front = ScriptRunner::frontmostApp();
    if (front && driven && bridge && front->processIdentifier > 0
        && front->processIdentifier == bridge->drivenProcessId(driven->bundleID) && bringForward())
        co_return OwnWindowOpening{true, std::nullopt};

    std::optional<QString> address = frontDocumentAddress();
    const QUrl url(address.value_or(QString()), QUrl::TolerantMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        address.reset();
    QCoro::Task<bool> opening = openInOwnWindow(bundleID, address);
    const bool opened = co_await opening;
    if (!opened) {
        Log::warn(QStringLiteral("no browser window that runs page scripts could be opened"));
        co_return OwnWindowOpening{};
    }
    bringForward();
    co_return OwnWindowOpening{true, address};
}

QString BrowserScriptAccess::ownWindowFailedMessage()
{
    return L("Veltora Pro's browser window could not be opened: install Chromium (or Chrome, Edge, Brave, Vivaldi or "
             "Opera), then try again.");
}
