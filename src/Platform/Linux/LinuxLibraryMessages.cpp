/*
 * Sends GLib's structured log messages to the program's own log: once the writer is installed,
 * each message is filtered, formatted and passed on at a matching severity.
 */
#include "Platform/LibraryMessages.h"

#include "Util/Log.h"

#include <glib.h>

#include <cstring>
#include <mutex>
#include <unistd.h>

namespace Platform {

namespace {

const char* domainOf(const GLogField* fields, gsize count)
{
    for (gsize i = 0; i < count; ++i) {
        // A negative length marks a null-terminated value; a counted one could not be returned as
        // a C string.
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].length < 0)
            return static_cast<const char*>(fields[i].value);
    }
    return nullptr;
}

GLogWriterOutput toJournal(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    // A custom writer replaces GLib's default one, so its filtering of debug output has to be
    // asked for here.
    if (g_log_writer_default_would_drop(level, domainOf(fields, count)))
        return G_LOG_WRITER_HANDLED;
    gchar* formatted = g_log_writer_format_fields(level, fields, count, FALSE);
    const QString message = QString::fromUtf8(formatted);
    g_free(formatted);
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
        Log::warn(message);
    else if (level & (G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO))
        Log::info(message);
    else
        Log::debug(message);
    // GLib aborts after a fatal message, so the text also goes out unbuffered.
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL)) {
        const QByteArray line = message.toUtf8() + '\n';
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.constData(), size_t(line.size()));
    }
    return G_LOG_WRITER_HANDLED;
}

} // namespace

void routeGLibMessagesToJournal()
{
    // GLib accepts a writer function only once per process.
    static std::once_flag once;
    std::call_once(once, [] { g_log_set_writer_func(toJournal, nullptr, nullptr); });
}

} // namespace Platform
