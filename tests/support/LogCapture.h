#pragma once

// Captures what Log writes to the system log, so a test can check the messages a component
// logs (and that it logs nothing, or never a secret).
//
// Include this header in exactly ONE source file of a test executable: it defines syslog() for
// that executable, which takes the place of the C library's.

#include <QList>
#include <QMutex>
#include <QString>

#include <cstdarg>
#include <cstdio>
#include <syslog.h>

namespace LogCapture {

struct Record {
    int priority = 0;
    QString text; // as written, with the "[app] " category prefix
};

inline QMutex& mutex() {
    static QMutex m;
    return m;
}

inline QList<Record>& records() {
    static QList<Record> list;
    return list;
}

inline void clear() {
    QMutexLocker lock(&mutex());
    records().clear();
}

// The records so far, and forgets them.
inline QList<Record> take() {
    QMutexLocker lock(&mutex());
    return std::exchange(records(), {});
}

// The texts so far without the category prefix, and forgets them.
inline QStringList takeMessages() {
    QStringList out;
    for (const Record& record : take())
        out.append(record.text.startsWith(QLatin1String("[app] ")) ? record.text.mid(6) : record.text);
    return out;
}

inline void record(int priority, const char* format, va_list args) {
    char buffer[16384];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    QMutexLocker lock(&mutex());
    records().append({priority, QString::fromUtf8(buffer)});
}

} // namespace LogCapture

extern "C" void syslog(int priority, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogCapture::record(priority, format, args);
    va_end(args);
}

extern "C" void __syslog_chk(int priority, int, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogCapture::record(priority, format, args);
    va_end(args);
}
