#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Driving windows of the test desktop session with its command-line tools (xdotool, wmctrl).
namespace TestSupport {

// Runs a program to its end (15 s at most) and gives its trimmed standard output.
QByteArray runTool(const QString& program, const QStringList& args);

// Runs a program (10 s at most) while this process keeps serving its event loop, and gives its
// standard output: a program that reads the clipboard waits for this process to answer when it
// owns the clipboard.
QByteArray runServing(const QString& program, const QStringList& args);

// The clipboard's data for one target, read by xclip.
QByteArray clipboardTarget(const QString& target);

// Activates an X window (decimal id) and waits until it is active and stays so. openbox may not
// focus the first window it manages yet, and a window mapped a moment ago can take the focus for
// itself, so it retries for a few seconds.
bool activateWindow(const QString& window);

// The last visible window of a process, waiting up to ten seconds for one to appear.
QString windowOfProcess(qint64 pid);

} // namespace TestSupport
