#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

// The regression suite's list of failed expectations, oldest first. Assertions, tests, the
// runner's thrown-error handling and its deadline all record here; the runner prints the list
// and decides the exit status from its length. Entries are never removed.
//
// Tests also record from work running off the main thread, so every access takes the lock, and
// the order of entries is the order in which the lock was taken.
class RegressionLog {
public:
    RegressionLog() = default;
    Q_DISABLE_COPY_MOVE(RegressionLog)

    // The process's one log, created on first use.
    static RegressionLog& shared();

    void record(const QString& message);

    QStringList values() const;
    qsizetype count() const;

private:
    mutable QMutex m_lock;
    QStringList m_values;
};
