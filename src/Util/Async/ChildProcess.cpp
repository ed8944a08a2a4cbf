#include "Util/Async/ChildProcess.h"

#include <QCoroSignal>

#include <signal.h>
#include <unistd.h>

QCoro::Task<ChildProcessResult> runChildProcess(QString program, QStringList arguments, QByteArray input,
                                                CancelToken token)
{
    token.throwIfCancelled();
    ChildProcessResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The child gets no terminal and no stdin of ours: only what we write.
    process.setInputChannelMode(QProcess::ManagedInputChannel);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Output is collected as it comes, so a chatty tool never fills its pipe and stalls.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                     [&] { result.standardOutput += process.readAllStandardOutput(); });
    QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                     [&] { result.standardError += process.readAllStandardError(); });
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::errorOccurred, &process, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            failedToStart = true;
    });
    // The program runs in a process group of its own, so that cancelling also stops whatever it
    // started (a script's pipeline would otherwise run on, orphaned).
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    CancelRegistration registration = token.onCancel(&process, [&process] {
        if (process.state() == QProcess::NotRunning)
            return;
        if (const qint64 pid = process.processId(); pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
        process.kill();
    });

    process.start(QIODevice::ReadWrite);
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();

    // Both a failed start and an exit end in NotRunning; stateChanged is only emitted from the
    // event loop, so nothing is missed between the test and the wait.
    while (process.state() != QProcess::NotRunning)
        co_await qCoro(&process, &QProcess::stateChanged);

    result.standardOutput += process.readAllStandardOutput();
    result.standardError += process.readAllStandardError();
    result.started = !failedToStart;
    result.exitStatus = process.exitStatus();
    result.exitCode = failedToStart ? -1 : process.exitCode();
    if (failedToStart || process.exitStatus() == QProcess::CrashExit)
        result.errorString = process.errorString();
    registration.reset();
    token.throwIfCancelled();
    co_return result;
}
