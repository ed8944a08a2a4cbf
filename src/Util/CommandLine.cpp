/*
 * Keeps one argument list for the process behind a mutex, filled on first use from /proc or
 * replaced by setArguments. Callers get their own copy, so the list lookups run without the lock.
 */
#include "Util/CommandLine.h"

#include <QFile>
#include <QMutex>

namespace {

QMutex mutex;
std::optional<QStringList> stored;

QStringList readProcessArguments() {
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // The kernel ends each argument with a NUL; without the chop, "app\0-v\0" would split into
    // "app", "-v" and an extra empty argument.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    QStringList out;
    for (const QByteArray& piece : bytes.split('\0'))
        out.append(QString::fromLocal8Bit(piece));
    return out;
}

} // namespace

namespace CommandLine {

QStringList arguments() {
    QMutexLocker lock(&mutex);
    // An empty result from a failed read is stored too, so it is not retried.
    if (!stored)
        stored = readProcessArguments();
    return *stored;
}

void setArguments(const QStringList& list) {
    QMutexLocker lock(&mutex);
    stored = list;
}

bool contains(const QString& flag) {
    return contains(arguments(), flag);
}

bool contains(const QStringList& list, const QString& flag) {
    return list.contains(flag, Qt::CaseSensitive);
}

std::optional<QString> value(const QStringList& list, const QString& flag) {
    const qsizetype at = list.indexOf(flag);
    if (at < 0 || at + 1 >= list.size())
        return std::nullopt;
    return list.at(at + 1);
}

} // namespace CommandLine
