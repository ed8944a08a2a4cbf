#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// Driving windows of the test session's desktop with xdotool.
namespace TestSupport {

// Runs a program to its end (15 s at most) and returns its trimmed standard output.
inline QByteArray runProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(15000))
        p.kill();
    return p.readAllStandardOutput().trimmed();
}

// The first window openbox manages may not be focusable yet, and a window mapped a moment ago
// can still take the focus for itself: retry until the window is active and stays active.
inline bool activateWindow(const QString& window)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        runProgram(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        if (runProgram(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}) == window.toLatin1()) {
            QTest::qWait(300);
            if (runProgram(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}) == window.toLatin1())
                return true;
        }
        QTest::qWait(100);
    }
    return false;
}

} // namespace TestSupport
