/*
 * Finds the host application of a selection check, names it, copies the clipboard and raises the
 * check's failures. The platform services are looked up on each call, and a missing one gives an
 * empty result instead of an error.
 */
#include "App/Checks/FixtureHosts.h"

#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/CaptureError.h"

namespace FixtureHosts {

std::optional<Platform::RunningApplication> firstRunning(const QStringList& bundleIdentifiers)
{
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace)
        return std::nullopt;
    // The order of the identifiers outranks everything else: given A then B with both running, an
    // instance of A is returned and B is never queried.
    for (const QString& bundleIdentifier : bundleIdentifiers) {
        const QList<Platform::RunningApplication> running = workspace->runningApplications(bundleIdentifier);
        if (!running.isEmpty())
            return running.first();
    }
    return std::nullopt;
}

QString displayName(const Platform::RunningApplication& app, const QString& fallback)
{
    // An absent name and an empty one both lead to the fallback.
    const QString name = app.localizedName.value_or(QString());
    return name.isEmpty() ? fallback : name;
}

Platform::PasteboardContents clipboardSnapshot()
{
    auto* board = Platform::Services::get<Platform::Pasteboard>();
    return board ? board->saveContents() : Platform::PasteboardContents{};
}

void fail(const QString& text)
{
    throw CaptureError::providerUnavailable(text);
}

QString hostNotRunningText()
{
    return QStringLiteral("Fixture host is not running");
}

} // namespace FixtureHosts
