#pragma once

#include "Platform/RunningApplication.h"

#include <QString>

namespace TestSupport {

// An ordinary application as the workspace reports it.
inline Platform::RunningApplication runningApp(qint64 pid, const QString& bundle, const QString& name)
{
    Platform::RunningApplication app;
    app.processIdentifier = pid;
    app.bundleIdentifier = bundle;
    app.localizedName = name;
    return app;
}

} // namespace TestSupport
