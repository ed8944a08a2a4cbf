// The running application left alone: the veltora-pro executable beside this benchmark, started
// with the capsule shown, its workbench window (which opens at launch, and which the capsule gives
// way to) closed with Ctrl+W as a user folds it away, so that what is measured is the visible
// capsule; measured over 30 s, from 5 s after the fold, for each face (the pet resting, the pet
// roaming, the pill), on the display it is given (run it inside scripts/with-session), with
// xcompmgr as compositor when it is installed (the translucent capsule with its shadows) and once
// without (the shaped window).
//
// Figures are the process's own, counted from /proc so that other work on the machine does not
// enter them: CPU as clock ticks of all its threads, wake-ups as the voluntary context switches of
// all its threads (each one is a thread that went to sleep and was woken again). The window's
// place is read every 250 ms over an X connection of the benchmark's own; an interval in which it
// moved counts as walking, the others as resting; resting is also given for the second half
// alone, after the idle loop's first desk pose. The preferences file's replacements are counted
// with inotify, from a moment the capsule stands still.

#include "BenchSupport.h"
#include "support/BenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/inotify.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// From the fold to the start of the measurement.
constexpr int settleMs = 5000;
constexpr int measuredMs = 30000;
constexpr int sampleMs = 250;
const char* const domain = "com.brannic.VeltoraPro";

struct Counters {
    qint64 ticks = 0;
    // Voluntary switches by thread: threads come and go (Qt's pools retire theirs after 30 s idle).
    QHash<QString, qint64> switches;
};

std::optional<Counters> countersOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The command name may hold spaces; the fields after it are counted from its closing parenthesis.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    Counters counters;
    counters.ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& entry : status.readAll().split('\n'))
            if (entry.startsWith("voluntary_ctxt_switches:"))
                counters.switches.insert(task, entry.mid(24).trimmed().toLongLong());
    }
    return counters;
}

// The wake-ups between two readings: what each thread added, a new thread counting from zero.
qint64 wakeupsBetween(const Counters& before, const Counters& after)
{
    qint64 sum = 0;
    for (auto it = after.switches.cbegin(); it != after.switches.cend(); ++it)
        sum += it.value() - before.switches.value(it.key(), 0);
    return sum;
}

// The window's place on the root window, read over one X connection of the benchmark's own: a
// process started for every sample (xdotool) would load the machine and, through the X server,
// wake the application it measures.
class WindowPlaces {
public:
    WindowPlaces()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection) == 0)
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~WindowPlaces() { xcb_disconnect(m_connection); }

    QString place(const QString& window) const
    {
        if (m_root == XCB_NONE)
            return {};
        const auto id = xcb_window_t(window.toULong());
        xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, id, m_root, 0, 0), nullptr);
        if (!reply)
            return {};
        const QString place = QStringLiteral("%1,%2").arg(reply->dst_x).arg(reply->dst_y);
        std::free(reply);
        return place;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
};

QString runXdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished(5000);
    return QString::fromUtf8(xdotool.readAllStandardOutput().trimmed());
}

// The process's shown windows whose title matches `title` (a regular expression).
QStringList shownWindows(qint64 pid, const QString& title)
{
    return runXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                       QString::number(pid), QStringLiteral("--name"), title})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString shownWindow(qint64 pid, const QString& title)
{
    const QStringList windows = shownWindows(pid, title);
    return windows.isEmpty() ? QString() : windows.last();
}

// The area of a window, from xdotool's "Geometry: WxH".
qint64 windowArea(const QString& window)
{
    const QStringList lines = runXdotool({QStringLiteral("getwindowgeometry"), window}).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("Geometry:"))) {
            const QStringList size = trimmed.mid(9).trimmed().split(QLatin1Char('x'));
            return size.value(0).toLongLong() * size.value(1).toLongLong();
        }
    }
    return 0;
}

const QString capsuleTitle = QStringLiteral("^Veltora Pro Alien Pet$");
const QString workbenchTitle = QStringLiteral("^Veltora Pro$");

// Waits up to `ms` for `ready`, asking every 100 ms.
template <typename Ready>
bool waitFor(int ms, Ready ready)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// The workbench, shown at launch, goes away as a user sends it (its window focused, Ctrl+W); the
// capsule then comes out. Returns the capsule's window, or nothing when it never showed. The
// workbench is the largest window of its title (the tray's and the helper windows share it).
QString foldWorkbench(qint64 pid)
{
    const auto workbenchWindow = [pid] {
        QString largest;
        qint64 largestArea = 0;
        for (const QString& window : shownWindows(pid, workbenchTitle)) {
            const qint64 area = windowArea(window);
            if (area > largestArea) {
                largest = window;
                largestArea = area;
            }
        }
        // A workbench is far larger than the tray icon's window.
        return largestArea >= 400 * 300 ? largest : QString();
    };
    QString workbench;
    if (waitFor(8000, [&] { return !(workbench = workbenchWindow()).isEmpty(); })) {
        // A window manager may not yet give the focus to a window it has just mapped: asked again.
        bool folded = false;
        for (int attempt = 0; attempt < 4 && !folded; ++attempt) {
            runXdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), workbench});
            runXdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+w")});
            folded = waitFor(2500, [&] { return !shownWindows(pid, workbenchTitle).contains(workbench); });
        }
        if (!folded) {
            std::fprintf(stderr, "the workbench did not go away on Ctrl+W\n");
            return {};
        }
    }
    QString capsule;
    if (!waitFor(5000, [&] { return !(capsule = shownWindow(pid, capsuleTitle)).isEmpty(); }))
        std::fprintf(stderr, "no capsule window shows\n");
    return capsule;
}

struct Scenario {
    const char* name;
    const char* style;
    bool roaming;
    bool compositor;
};

struct Figures {
    double restCpu = 0;
    double restWakeups = 0;
    double walkCpu = 0;
    double walkWakeups = 0;
    double restSeconds = 0;
    double walkSeconds = 0;
    // Resting in the second half, after the idle loop's first desk pose (9 s after start-up, 5.8 s).
    double settledCpu = 0;
    double settledWakeups = 0;
    double settledSeconds = 0;
    int moves = 0;
    int writes = 0;
    qint64 residentKiB = 0;
};

bool writePreferences(const QString& configHome, const Scenario& scenario)
{
    const QString folder = QDir(configHome).filePath(QLatin1String(domain));
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QLatin1String(domain) + QStringLiteral(".json")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString json = QStringLiteral(
        R"({"format": 1, "values": {"velto.hasCompletedOnboarding": {"bool": true}, "qx.showCapsule": {"bool": true},)"
        R"( "velto.capsuleStyle": {"string": "%1"}, "qx.petRoaming": {"bool": %2}}})")
                             .arg(QLatin1String(scenario.style), scenario.roaming ? QStringLiteral("true") : QStringLiteral("false"));
    return file.write(json.toUtf8()) > 0;
}

std::optional<Figures> measure(const Scenario& scenario, const QString& executable)
{
    QTemporaryDir home;
    const QString config = QDir(home.path()).filePath(QStringLiteral("config"));
    if (!writePreferences(config, scenario))
        return std::nullopt;

    QProcess compositor;
    if (scenario.compositor) {
        compositor.start(QStringLiteral("xcompmgr"), {});
        if (!compositor.waitForStarted(3000))
            return std::nullopt;
        QThread::msleep(1500);
    }

    // The preferences folder's replacements of the domain file.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const QByteArray folder = QFile::encodeName(QDir(config).filePath(QLatin1String(domain)));
    inotify_add_watch(watch, folder.constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    const QByteArray fileName = QByteArray(domain) + ".json";
    const auto countWrites = [&] {
        int writes = 0;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t length = ::read(watch, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && fileName == event->name)
                    ++writes;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return writes;
    };

    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home.path()).filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home.path()).filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.setStandardOutputFile(QProcess::nullDevice());
    app.start(executable, {});
    if (!app.waitForStarted(5000))
        return std::nullopt;
    const qint64 pid = app.processId();
    const QString window = foldWorkbench(pid);
    if (window.isEmpty()) {
        std::fprintf(stderr, "%s: the capsule did not show once the workbench was folded away\n", scenario.name);
        app.kill();
        app.waitForFinished(2000);
        if (scenario.compositor) {
            compositor.terminate();
            compositor.waitForFinished(2000);
        }
        return std::nullopt;
    }
    // Measured from a fixed time after the capsule shows, so that every scenario starts alike.
    QThread::msleep(settleMs);
    const WindowPlaces places;
    // A walk that ends as the measurement begins would count its one write without its move: the
    // measurement starts once the capsule stands still and that write has landed.
    for (QString before = places.place(window), after;; before = after) {
        QThread::msleep(sampleMs);
        if ((after = places.place(window)) == before)
            break;
    }
    QThread::msleep(2 * sampleMs);
    countWrites(); // the writes of start-up, of the fold and of a move before this are not counted

    Figures figures;
    std::optional<Counters> last = countersOf(pid);
    QString lastPlace = places.place(window);
    bool wasMoving = false;
    QElapsedTimer clock;
    clock.start();
    qint64 lastMs = 0;
    while (clock.elapsed() < measuredMs && last) {
        QThread::msleep(sampleMs);
        const std::optional<Counters> now = countersOf(pid);
        const QString place = places.place(window);
        const qint64 nowMs = clock.elapsed();
        if (!now)
            break;
        const double seconds = double(nowMs - lastMs) / 1000.0;
        const bool moving = place != lastPlace;
        if (moving && !wasMoving)
            ++figures.moves;
        const double ticks = double(now->ticks - last->ticks);
        const double switches = double(wakeupsBetween(*last, *now));
        if (moving) {
            figures.walkSeconds += seconds;
            figures.walkCpu += ticks;
            figures.walkWakeups += switches;
        } else {
            figures.restSeconds += seconds;
            figures.restCpu += ticks;
            figures.restWakeups += switches;
            if (lastMs >= measuredMs / 2) {
                figures.settledSeconds += seconds;
                figures.settledCpu += ticks;
                figures.settledWakeups += switches;
            }
        }
        wasMoving = moving;
        last = now;
        lastPlace = place;
        lastMs = nowMs;
    }
    figures.residentKiB = BenchSupport::residentKiB(pid);
    figures.writes = countWrites();
    app.terminate();
    if (!app.waitForFinished(5000))
        app.kill();
    app.waitForFinished(2000);
    ::close(watch);
    if (scenario.compositor) {
        compositor.terminate();
        compositor.waitForFinished(2000);
    }
    const double hz = double(::sysconf(_SC_CLK_TCK));
    const auto perSecond = [](double value, double seconds) { return seconds > 0 ? value / seconds : 0.0; };
    figures.restCpu = perSecond(figures.restCpu / hz * 100, figures.restSeconds);
    figures.walkCpu = perSecond(figures.walkCpu / hz * 100, figures.walkSeconds);
    figures.restWakeups = perSecond(figures.restWakeups, figures.restSeconds);
    figures.settledCpu = perSecond(figures.settledCpu / hz * 100, figures.settledSeconds);
    figures.settledWakeups = perSecond(figures.settledWakeups, figures.settledSeconds);
    figures.walkWakeups = perSecond(figures.walkWakeups, figures.walkSeconds);
    return figures;
}

int run()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("idle_footprint needs an X display: run it as scripts/with-session scripts/bench <build> idle_footprint\n");
        return 0;
    }
    const QString executable = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../veltora-pro"));
    if (!QFileInfo::exists(executable) || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::fprintf(stderr, "needs %s and xdotool\n", qPrintable(executable));
        return 1;
    }
    const bool haveCompositor = !QStandardPaths::findExecutable(QStringLiteral("xcompmgr")).isEmpty();
    QList<Scenario> scenarios;
    if (haveCompositor) {
        scenarios << Scenario{"pet, roaming off, compositor", "alien", false, true}
                  << Scenario{"pet, roaming on, compositor", "alien", true, true}
                  << Scenario{"pill, compositor", "pill", false, true};
    }
    scenarios << Scenario{"pet, roaming on, no compositor", "alien", true, false}
              << Scenario{"pill, no compositor", "pill", false, false};

    std::printf("The application over %d s, %d s after its workbench was folded into the capsule (figures of the process alone)\n",
                measuredMs / 1000, settleMs / 1000);
    std::printf("  goals: pet resting <= 0.5%% of a core and <= 20 wake-ups/s; walking <= 3%%;\n"
                "         pill as before this work (0.03%%, 1.8 wake-ups/s); <= 1 preferences write per move\n");
    int status = 0;
    for (const Scenario& scenario : scenarios) {
        std::fflush(stdout);
        const std::optional<Figures> f = measure(scenario, executable);
        if (!f) {
            std::fprintf(stderr, "%s: could not run\n", scenario.name);
            status = 1;
            continue;
        }
        std::printf("  %s\n", scenario.name);
        std::printf("    resting %.1f s: CPU %.2f%% of a core, %.1f wake-ups/s\n", f->restSeconds, f->restCpu,
                    f->restWakeups);
        if (f->settledSeconds > 0)
            std::printf("      of which resting in the second half (after the first desk pose) %.1f s: CPU %.2f%%, %.1f wake-ups/s\n",
                        f->settledSeconds, f->settledCpu, f->settledWakeups);
        if (f->walkSeconds > 0)
            std::printf("    walking %.1f s: CPU %.2f%% of a core, %.1f wake-ups/s\n", f->walkSeconds, f->walkCpu,
                        f->walkWakeups);
        std::printf("    moves %d, preferences writes %d; resident %.1f MiB\n", f->moves, f->writes,
                    double(f->residentKiB) / 1024.0);
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    return TestSupport::runBenchmark<QCoreApplication>(argc, argv, run);
}
