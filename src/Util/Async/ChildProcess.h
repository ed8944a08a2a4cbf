#pragma once

#include "Util/Async/CancelToken.h"

#include <QByteArray>
#include <QCoroTask>
#include <QProcess>
#include <QString>
#include <QStringList>

// The outcome of one run of an outside tool.
struct ChildProcessResult {
    bool started = false; // false when the program could not be started at all
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
    QString errorString; // why it could not start or why it crashed

    // Started, exited on its own and reported success.
    bool succeeded() const { return started && exitStatus == QProcess::NormalExit && exitCode == 0; }
};

// Runs `program` with exactly these arguments (no shell ever sees them), writes `input` to its
// standard input and closes it, and collects both output streams until the program ends. The
// event loop keeps running while it waits. Cancelling `token` kills the program and every process it
// started, and throws CancellationError once it is gone.
QCoro::Task<ChildProcessResult> runChildProcess(QString program, QStringList arguments, QByteArray input,
                                                CancelToken token);
