#include "Util/Log.h"

#include <mutex>
#include <syslog.h>
#include <unistd.h>

namespace {

std::once_flag loggerOnce;
std::once_flag mirrorOnce;
bool mirrorOn = false;

void openLogger()
{
    // The identifier string must outlive every syslog call, hence static storage.
    static const char ident[] = "com.brannic.VeltoraPro";
    std::call_once(loggerOnce, [] { openlog(ident, LOG_PID, LOG_USER); });
}

bool levelEnabled(int priority)
{
    const int mask = setlogmask(0); // 0 reads the mask without changing it
    return (mask & LOG_MASK(priority)) != 0;
}

void emitRecord(int priority, const QString& message)
{
    openLogger();
    if (!levelEnabled(priority))
        return;
    const QByteArray text = message.toUtf8();
    // One public string: the category leads so journal readers can filter on it.
    syslog(priority, "[%s] %s", Log::category, text.constData());
}

std::optional<QByteArray> environmentValue(const char* name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

} // namespace

bool Log::mirrorFromEnvironment(const std::optional<QByteArray>& quilletDebug,
                                const std::optional<QByteArray>& veltoraDebug)
{
    if (quilletDebug && *quilletDebug == "1")
        return true;
    if (veltoraDebug && *veltoraDebug == "1")
        return true;
    return false;
}

QByteArray Log::mirrorLine(const QString& message)
{
    return QByteArrayLiteral("[QX] ") + message.toUtf8() + '\n';
}

void Log::debug(const QString& message)
{
    emitRecord(LOG_DEBUG, message);
    std::call_once(mirrorOnce, [] {
        mirrorOn = mirrorFromEnvironment(environmentValue("QUILLET_DEBUG"), environmentValue("VELTORA_PRO_DEBUG"));
    });
    if (!mirrorOn)
        return;
    // A single write per line so concurrent messages never interleave inside a line.
    const QByteArray line = mirrorLine(message);
    qsizetype written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.constData() + written, size_t(line.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
}

void Log::info(const QString& message)
{
    emitRecord(LOG_INFO, message);
}

void Log::warn(const QString& message)
{
    emitRecord(LOG_ERR, message);
}
