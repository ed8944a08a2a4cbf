#include "Capture/AccessibilityCapture.h"

#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Util/AppleScriptRunner.h"

std::optional<QRectF> AccessibilityCapture::frontWindowRect()
{
    const auto app = AppleScriptRunner::frontmostApp();
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!app || !workspace)
        return std::nullopt;
    for (const Platform::Workspace::WindowInfo& window : workspace->onScreenWindows()) {
        if (window.processIdentifier == app->processIdentifier && window.layer == 0 && window.bounds.width() > 40
            && window.bounds.height() > 40)
            return window.bounds;
    }
    return std::nullopt;
}
