#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTest>

// Collects what a started program writes to standard error into `log` until `log` holds `text`,
// the program ends, or `timeoutMs` pass; whether it holds `text` then.
inline bool waitForStandardError(QProcess& process, QString& log, const QString& text, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs && process.state() == QProcess::Running) {
        log += QString::fromUtf8(process.readAllStandardError());
        if (log.contains(text))
            return true;
        QTest::qWait(50);
    }
    log += QString::fromUtf8(process.readAllStandardError());
    return log.contains(text);
}
