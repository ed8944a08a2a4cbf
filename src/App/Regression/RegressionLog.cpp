/*
 * Keeps failure messages in one mutex-guarded list; values() hands out a copy, so callers can
 * iterate it without the lock.
 */
#include "App/Regression/RegressionLog.h"

RegressionLog& RegressionLog::shared() {
    static RegressionLog log;
    return log;
}

void RegressionLog::record(const QString& message) {
    QMutexLocker lock(&m_lock);
    m_values.append(message);
}

QStringList RegressionLog::values() const {
    QMutexLocker lock(&m_lock);
    return m_values;
}

qsizetype RegressionLog::count() const {
    QMutexLocker lock(&m_lock);
    return m_values.size();
}
