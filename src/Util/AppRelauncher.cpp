/*
 * Replaces the running instance with a new one, going through an Environment of callable steps
 * that starts with the real process and event loop behind it. relaunch gives up the instance lock,
 * flushes the preferences, starts the program and schedules the quit. The order matters, because
 * the new process may want the lock and the preferences at once. The environment and the lock
 * callbacks are process-wide and outlive each call.
 */
#include "Util/AppRelauncher.h"

#include "Util/Log.h"
#include "Util/UserDefaults.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

AppRelauncher::SingleInstanceLock& lock()
{
    static AppRelauncher::SingleInstanceLock instance;
    return instance;
}

AppRelauncher::Environment defaults()
{
    AppRelauncher::Environment env;
    env.start = [](const QString& program, const QStringList& arguments, QString* error) {
        // startDetached does not say why it failed; a missing or non-executable file is the
        // usual reason and is told apart first.
        const QFileInfo info(program);
        if (!info.exists()) {
            *error = QStringLiteral("%1: No such file or directory").arg(program);
            return false;
        }
        if (!info.isFile() || !info.isExecutable()) {
            *error = QStringLiteral("%1: Permission denied").arg(program);
            return false;
        }
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        // The detached process gets an empty input instead of sharing this one's.
        process.setStandardInputFile(QProcess::nullDevice());
        if (!process.startDetached()) {
            *error = process.errorString();
            return false;
        }
        return true;
    };
    env.schedule = [](std::chrono::milliseconds delay, std::function<void()> action) {
        // With the application object as context, the action is dropped if that object is gone
        // before the timer fires.
        QTimer::singleShot(delay, QCoreApplication::instance(), std::move(action));
    };
    env.terminate = [] { QCoreApplication::quit(); };
    return env;
}

} // namespace

AppRelauncher::Environment& AppRelauncher::environment()
{
    static Environment env = defaults();
    return env;
}

void AppRelauncher::resetEnvironment()
{
    environment() = defaults();
}

void AppRelauncher::setSingleInstanceLock(SingleInstanceLock value)
{
    lock() = std::move(value);
}

void AppRelauncher::relaunch()
{
    Environment& env = environment();
    const QString program = env.executable.isEmpty() ? QCoreApplication::applicationFilePath() : env.executable;
    // Both callbacks are optional, so relaunch also works before any lock has been registered.
    if (lock().release)
        lock().release();
    // The new instance reads the preferences as soon as it starts.
    UserDefaults::flushAll();
    QString error;
    // On failure this instance carries on, so it takes the lock back before it logs and returns
    // without scheduling a quit.
    if (!env.start(program, {}, &error)) {
        if (lock().reacquire)
            lock().reacquire();
        Log::warn(QStringLiteral("relaunch failed: ") + error);
        return;
    }
    env.schedule(terminationDelay, env.terminate);
}
