#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace Platform {

// How an application takes part in the desktop: `regular` ones have ordinary windows in the task
// switcher; `accessory` ones only show panels, docks or other helper surfaces.
enum class ActivationPolicy { regular, accessory, prohibited };

// One running application as the workspace reports it. A value: it keeps what was known when it
// was observed, and whether the process has ended since is asked of the workspace.
struct RunningApplication {
    qint64 processIdentifier = 0;
    // Tells a process from a later one that reuses its identifier (0 when unknown).
    quint64 processStartTime = 0;
    // The window it was seen through, for applications that do not name their process (0 when none).
    quint32 windowId = 0;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> localizedName;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    // What the desktop itself calls it: its desktop-file id, else its window class (none when
    // unknown). Shown to the user where bundleIdentifier may be another platform's name for it.
    std::optional<QString> desktopId = std::nullopt;

    // Whether both values describe the same running instance.
    bool isSameInstance(const RunningApplication& other) const
    {
        if (processIdentifier > 0 || other.processIdentifier > 0) {
            if (processIdentifier != other.processIdentifier)
                return false;
            return processStartTime == 0 || other.processStartTime == 0 || processStartTime == other.processStartTime;
        }
        return windowId == other.windowId;
    }

    bool operator==(const RunningApplication&) const = default;
};

} // namespace Platform

Q_DECLARE_METATYPE(Platform::RunningApplication)
