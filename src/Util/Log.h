#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The process logger. Messages go to the system log (the journal) under the application's
// identifier with the category "app"; debug messages can also be mirrored to standard error.
// Safe from any thread.
class Log {
public:
    static void debug(const QString& message);
    static void info(const QString& message);
    static void warn(const QString& message);

    // Whether debug messages are mirrored, from the values of QUILLET_DEBUG and VELTORA_PRO_DEBUG
    // (absent when not set). Only the exact value "1" turns the mirror on.
    static bool mirrorFromEnvironment(const std::optional<QByteArray>& quilletDebug,
                                      const std::optional<QByteArray>& veltoraDebug);
    // The exact bytes a mirrored message writes to standard error.
    static QByteArray mirrorLine(const QString& message);

    static constexpr const char* subsystem = "com.brannic.VeltoraPro";
    static constexpr const char* category = "app";
};
