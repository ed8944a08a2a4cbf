#pragma once

#include "Capture/ScriptRunError.h"
#include "Platform/RunningApplication.h"

#include <QCoro/QCoroTask>

// Runs automation scripts and answers the two questions capture asks first: which application
// the user works in, and whether an application runs. Stateless; main thread.
class ScriptRunner {
public:
    // Runs the script source on the main thread (scripts never overlap, and a slow script holds
    // the main thread) and returns its result as text. Throws ScriptRunError::executionFailed.
    static QCoro::Task<QString> run(QString source);

    // The same run, synchronously, for callers already on the main thread.
    static QString runNow(const QString& source);

    // The application the user works in: the front one unless it belongs to this product's
    // family, else the last user-facing application the tracker recorded (never a family member).
    static std::optional<Platform::RunningApplication> frontmostApp();

    // Whether an instance with that bundle identifier runs and has not terminated.
    static bool isRunning(const QString& bundleID);
};
