/*
 * Runs command-line tools as child processes and builds window lookup and activation on their
 * output. One runner blocks this process until the tool ends, while the other spins an event loop
 * so that clipboard requests can still be answered. The window functions poll, since windows
 * appear and take focus asynchronously.
 */
#include "support/DesktopWindows.h"

#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace TestSupport {

QByteArray runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(15000))
        p.kill();
    return p.readAllStandardOutput().trimmed();
}

QByteArray runServing(const QString& program, const QStringList& args)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that fails to start never emits finished, so the error must end the loop too.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    process.start(program, args);
    loop.exec();
    // Reached with a live process after the ten-second timer; it is killed and reaped before its
    // partial output is read.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
    }
    return process.readAllStandardOutput();
}

QByteArray clipboardTarget(const QString& target)
{
    return runServing(QStringLiteral("xclip"),
                      {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target});
}

bool activateWindow(const QString& window)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        runTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        // Compared as text, so the id must be decimal, as xdotool prints it.
        if (runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}) == window.toLatin1()) {
            QTest::qWait(300);
            if (runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}) == window.toLatin1())
                return true;
        }
        QTest::qWait(100);
    }
    return false;
}

QString windowOfProcess(qint64 pid)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray out = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                   QStringLiteral("--pid"), QString::number(pid)});
        // For "111\n222" this gives "222"; runTool has trimmed the final newline, which would
        // otherwise make the last part empty.
        if (!out.isEmpty())
            return QString::fromLatin1(out.split('\n').last());
        QTest::qWait(100);
    }
    return {};
}

} // namespace TestSupport
