#include "Platform/DiagnosticReports.h"

#include "Util/AppPaths.h"
#include "Util/Log.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

namespace Platform {

QByteArray DiagnosticPayload::jsonRepresentation() const
{
    QJsonObject object{{QStringLiteral("crashDiagnostics"), crashDiagnostics},
                       {QStringLiteral("hangDiagnostics"), hangDiagnostics}};
    if (recordedAtMs > 0)
        object.insert(QStringLiteral("timeStampBegin"),
                      QDateTime::fromMSecsSinceEpoch(recordedAtMs, Qt::UTC).toString(Qt::ISODateWithMs));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

namespace {

// What the fatal-signal handler may touch: a file opened beforehand and room for the stack.
int crashFd = -1;
void* crashFrames[64];
char alternateStack[64 * 1024];

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "";
    }
}

// Async-signal-safe writes: no allocation, no stdio.
void writeText(int fd, const char* text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= size_t(written);
    }
}

void writeNumber(int fd, long long value)
{
    char digits[24];
    int at = sizeof digits - 1;
    digits[at] = '\0';
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - (unsigned long long)value : (unsigned long long)value;
    do {
        digits[--at] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 && at > 1);
    if (negative)
        digits[--at] = '-';
    writeText(fd, digits + at);
}

void onFatalSignal(int signal)
{
    const int fd = crashFd;
    if (fd >= 0) {
        writeText(fd, "signal ");
        writeNumber(fd, signal);
        writeText(fd, " ");
        writeText(fd, signalName(signal));
        writeText(fd, "\ntime ");
        writeNumber(fd, (long long)::time(nullptr));
        writeText(fd, "\n");
        const int frames = ::backtrace(crashFrames, int(std::size(crashFrames)));
        ::backtrace_symbols_fd(crashFrames, frames, fd);
    }
    // Let the signal end the process as it would have without us (and dump core where allowed).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The main loop's turns, as the poll of its GLib context sees them: the loop is idle while it
// polls, and otherwise has been busy since it last went into or came out of the poll. Written
// by the main thread around each poll (a clock reading each way), read by the watchdog; the time
// is stored before the flag changes, so a reader that finds the loop out of the poll also finds
// when it left.
std::atomic<qint64> loopTurnMs{0};
std::atomic<bool> loopPolling{false};
GPollFunc unwatchedPoll = nullptr;

gint watchedPoll(GPollFD* fds, guint count, gint timeout)
{
    loopTurnMs.store(steadyMs());
    loopPolling.store(true);
    const gint result = unwatchedPoll(fds, count, timeout);
    loopTurnMs.store(steadyMs());
    loopPolling.store(false);
    return result;
}

// Hooks the poll of the main thread's GLib context, which Qt's GLib event dispatcher turns
// (also inside nested loops); false where the loop is not GLib's (QT_NO_GLIB).
bool watchMainLoopPoll()
{
    if (unwatchedPoll)
        return true;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib"))
        return false;
    GMainContext* context = g_main_context_default();
    unwatchedPoll = g_main_context_get_poll_func(context);
    if (!unwatchedPoll)
        return false;
    loopTurnMs.store(steadyMs());
    g_main_context_set_poll_func(context, watchedPoll);
    return true;
}

bool processIsRunning(qint64 pid)
{
    if (pid <= 0 || pid == qint64(::getpid()))
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// "/usr/lib/x/libveltora.so(_ZN3Foo3barEv+0x1c) [0x7f…]" without the folders, which may name
// the user.
QString withoutFolders(const QString& frame)
{
    const qsizetype open = frame.indexOf(QLatin1Char('('));
    const qsizetype bracket = frame.indexOf(QLatin1Char('['));
    qsizetype moduleEnd = open >= 0 ? open : (bracket >= 0 ? bracket : frame.size());
    const QString module = frame.left(moduleEnd).trimmed();
    return QFileInfo(module).fileName() + frame.mid(moduleEnd);
}

QJsonObject readCrashRecord(const QByteArray& data)
{
    QJsonObject crash;
    QJsonArray stack;
    for (const QByteArray& rawLine : data.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("signal "))) {
            const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            crash.insert(QStringLiteral("signal"), parts.value(1).toInt());
            crash.insert(QStringLiteral("signalName"), parts.value(2));
        } else if (line.startsWith(QLatin1String("time "))) {
            const qint64 seconds = line.mid(5).toLongLong();
            crash.insert(QStringLiteral("time"),
                         QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate));
        } else {
            stack.append(withoutFolders(line));
        }
    }
    crash.insert(QStringLiteral("callStack"), stack);
    return crash;
}

const QRegularExpression& recordName()
{
    // crash-<pid>-<start ms>.log, hang-<pid>-<start ms>-<n>.json
    static const QRegularExpression pattern(QStringLiteral("^(crash|hang)-(\\d+)-(\\d+)(?:-\\d+)?\\.(log|json)$"));
    return pattern;
}

} // namespace

// This process's recording: the open crash file and the main loop's watchdog.
//
// The watchdog learns whether the loop turns from the poll of its GLib context, which costs the
// loop no wake-up of its own: an idle loop sits in the poll, and a stall is a stretch out of it.
// Where the loop is not GLib's, a heartbeat timer on the loop stands in, beating twice a second.
struct LinuxDiagnosticReports::Recorder {
    QString directory;
    QString runName; // "<pid>-<start ms>"
    QString crashPath;
    bool watchesPoll = false;
    QTimer heartbeat;
    std::atomic<qint64> lastBeatMs{steadyMs()};
    std::thread watchdog;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    int hangs = 0;

    static constexpr int beatIntervalMs = 500;

    ~Recorder()
    {
        stopWatching();
        if (crashFd >= 0) {
            const int fd = std::exchange(crashFd, -1);
            const bool crashed = ::lseek(fd, 0, SEEK_END) > 0;
            ::close(fd);
            if (!crashed)
                QFile::remove(crashPath);
        }
    }

    void stopWatching()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (watchdog.joinable())
            watchdog.join();
        heartbeat.stop();
    }

    void writeHang(const QString& path, qint64 durationMs, qint64 detectedAtMs)
    {
        const QJsonObject hang{{QStringLiteral("hangDurationMs"), durationMs},
                               {QStringLiteral("time"), QDateTime::fromMSecsSinceEpoch(detectedAtMs, Qt::UTC)
                                                            .toString(Qt::ISODateWithMs)}};
        if (const auto error = AppPaths::writePrivateFile(path, QJsonDocument(hang).toJson(QJsonDocument::Compact)))
            Log::warn(QStringLiteral("hang report not written: %1").arg(*error));
    }

    // The last sign that the loop turned (a turn of its poll, or a beat), and how long it has
    // been stalled since then: with beats, from when the next beat was due; never while it polls.
    struct LoopState {
        qint64 mark = 0;
        qint64 stalledMs = 0;
    };
    LoopState loopState() const
    {
        if (!watchesPoll) {
            const qint64 beat = lastBeatMs.load();
            return {beat, steadyMs() - beat - beatIntervalMs};
        }
        const bool polling = loopPolling.load();
        const qint64 turn = loopTurnMs.load();
        return {turn, polling ? 0 : steadyMs() - turn};
    }

    // A stall is recorded once, when it reaches the threshold, and its length is brought up to
    // date when the loop turns again. Until then the watchdog sleeps until the earliest moment a
    // stall could reach the threshold.
    void watch()
    {
        const qint64 slackMs = watchesPoll ? 0 : beatIntervalMs;
        std::optional<qint64> stalledSince;
        QString stallPath;
        qint64 detectedAt = 0;
        std::unique_lock lock(mutex);
        while (!stopping) {
            const LoopState loop = loopState();
            if (!stalledSince && loop.stalledMs >= hangThresholdMs) {
                stalledSince = loop.mark;
                detectedAt = QDateTime::currentMSecsSinceEpoch();
                stallPath = QStringLiteral("%1/hang-%2-%3.json").arg(directory, runName).arg(++hangs);
                writeHang(stallPath, loop.stalledMs, detectedAt);
            } else if (stalledSince && loop.mark != *stalledSince) {
                writeHang(stallPath, std::max<qint64>(hangThresholdMs, loop.mark - *stalledSince - slackMs), detectedAt);
                stalledSince.reset();
            }
            const qint64 untilThreshold = stalledSince ? 200 : hangThresholdMs - loop.stalledMs;
            wake.wait_for(lock, std::chrono::milliseconds(std::clamp<qint64>(untilThreshold, 50, hangThresholdMs)));
        }
    }
};

QString LinuxDiagnosticReports::defaultDirectory()
{
    return AppPaths::applicationSupportFile(QStringLiteral("DiagnosticReports"));
}

LinuxDiagnosticReports::LinuxDiagnosticReports(QString directory)
    : m_directory(std::move(directory))
{
}

LinuxDiagnosticReports::~LinuxDiagnosticReports() = default;

void LinuxDiagnosticReports::subscribe(Subscriber subscriber)
{
    m_subscriber = std::move(subscriber);
    if (m_recorder)
        return;
    // Earlier runs first: this run's own files may reuse an old process number.
    QList<DiagnosticPayload> earlier = takeEarlierReports();
    startRecording();
    if (earlier.isEmpty() || !m_subscriber)
        return;
    QThreadPool::globalInstance()->start(
        [deliver = m_subscriber, earlier = std::move(earlier)]() mutable { deliver(std::move(earlier)); });
}

QList<DiagnosticPayload> LinuxDiagnosticReports::takeEarlierReports()
{
    QMap<QString, DiagnosticPayload> runs;
    const QDir folder(m_directory);
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = recordName().match(name);
        if (!match.hasMatch() || processIsRunning(match.captured(2).toLongLong()))
            continue;
        const QString path = folder.filePath(name);
        QFile file(path);
        QByteArray data;
        if (file.open(QIODevice::ReadOnly))
            data = file.read(1024 * 1024);
        file.close();
        if (!QFile::remove(path))
            continue; // Delivered only once, or not at all.
        const QString run = match.captured(2) + QLatin1Char('-') + match.captured(3);
        DiagnosticPayload& payload = runs[run];
        payload.recordedAtMs = match.captured(3).toLongLong();
        if (match.captured(1) == QLatin1String("crash")) {
            // A run that ended without a crash can leave its empty file behind.
            if (!data.isEmpty())
                payload.crashDiagnostics.append(readCrashRecord(data));
        } else {
            const QJsonDocument hang = QJsonDocument::fromJson(data);
            if (hang.isObject())
                payload.hangDiagnostics.append(hang.object());
        }
    }
    QList<DiagnosticPayload> payloads;
    for (const DiagnosticPayload& payload : std::as_const(runs))
        if (!payload.crashDiagnostics.isEmpty() || !payload.hangDiagnostics.isEmpty())
            payloads.append(payload);
    return payloads;
}

void LinuxDiagnosticReports::startRecording()
{
    if (!AppPaths::ensurePrivateDir(m_directory)) {
        Log::warn(QStringLiteral("crash and hang reports are not recorded: %1 cannot be created").arg(m_directory));
        return;
    }
    auto recorder = std::make_unique<Recorder>();
    recorder->directory = m_directory;
    recorder->runName = QStringLiteral("%1-%2").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch());
    recorder->crashPath = QStringLiteral("%1/crash-%2.log").arg(m_directory, recorder->runName);

    const QByteArray crashPath = QFile::encodeName(recorder->crashPath);
    const int fd = ::open(crashPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::warn(QStringLiteral("crash reports are not recorded: %1 cannot be opened").arg(recorder->crashPath));
    } else {
        crashFd = fd;
        // The first backtrace() loads its unwinder, which a signal handler must not have to do.
        ::backtrace(crashFrames, 1);
        stack_t stack{};
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof alternateStack;
        ::sigaltstack(&stack, nullptr);
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        action.sa_flags = SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (const int signal : fatalSignals)
            ::sigaction(signal, &action, nullptr);
    }

    Recorder* raw = recorder.get();
    raw->watchesPoll = watchMainLoopPoll();
    if (!raw->watchesPoll) {
        raw->heartbeat.setInterval(Recorder::beatIntervalMs);
        QObject::connect(&raw->heartbeat, &QTimer::timeout, [raw] { raw->lastBeatMs.store(steadyMs()); });
        raw->heartbeat.start();
    }
    // Quitting may take its time once the loop has stopped turning; that is no hang.
    if (QCoreApplication* application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, &raw->heartbeat, [raw] { raw->stopWatching(); });
    raw->watchdog = std::thread([raw] { raw->watch(); });
    m_recorder = std::move(recorder);
}

} // namespace Platform
