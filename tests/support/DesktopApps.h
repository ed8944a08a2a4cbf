#pragma once

#include "Platform/RunningApplication.h"
#include "support/ProgramsUnderTest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QProcess;
class WriteBackSession;

namespace Platform {
class LinuxPasteboard;
class LinuxWorkspace;
} // namespace Platform

namespace TestSupport {

// The real desktop a selection or write-back test works in: the Linux services that read and
// type into other applications, the programs the test starts, and the user's clipboard it holds.
class DesktopApps {
public:
    DesktopApps();
    ~DesktopApps();

    std::shared_ptr<Platform::LinuxWorkspace> workspace;
    std::shared_ptr<Platform::LinuxPasteboard> board;
    ProgramsUnderTest programs;

    // Installs the workspace, clipboard, synthetic keys, accessibility (following focus), privacy
    // access, screens and input monitor. Whether the accessibility bus answers.
    bool install();

    QProcess* start(const QString& program, const QStringList& args, const QByteArray& input = {})
    {
        return programs.start(program, args, input);
    }

    // xclip holds the clipboard with `html` as text/html until another client takes it; true once
    // the clipboard offers it.
    bool holdUsersClipboard(const QByteArray& html);

    // The program's window activated; its application (and window), or none.
    std::optional<Platform::RunningApplication> bringForward(QProcess* process, QString* windowId = nullptr);

    // The session of the application's focused input, once accessibility shows it with `value`
    // (the last one made when it never does).
    static std::shared_ptr<WriteBackSession> focusedInputShowing(const Platform::RunningApplication& app,
                                                                 const QString& value);
};

} // namespace TestSupport
