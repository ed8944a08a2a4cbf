#pragma once

// What a piece of a test writes to the process's standard error, for checks of lines that go
// nowhere else (the regression suite's phase announcements).

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <optional>

#include <unistd.h>

namespace TestSupport {

// Runs `work` with file descriptor 2 pointed at a temporary file and returns what it wrote; none
// when the file could not be made or read (standard error is put back in every case).
inline std::optional<QString> capturedStandardError(const std::function<void()>& work) {
    QTemporaryFile capture;
    if (!capture.open())
        return std::nullopt;
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QFile read(capture.fileName());
    if (!read.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(read.readAll());
}

} // namespace TestSupport
