#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// Restarts the application: starts a new instance of this executable, then quits this one
// through the ordinary termination path.
class AppRelauncher {
public:
    // Main thread; never throws. On success this process terminates 0.8 s later; on failure it
    // keeps running and one warning is logged.
    static void relaunch();

    static constexpr std::chrono::milliseconds terminationDelay{800};

    // The single-instance lock, once the application holds one: released before the new instance
    // starts (so it can take the lock) and taken again when the start fails.
    struct SingleInstanceLock {
        std::function<void()> release;
        std::function<void()> reacquire;
    };
    static void setSingleInstanceLock(SingleInstanceLock lock);

    // What relaunch uses of the process and the event loop; tests replace parts of it.
    struct Environment {
        // The executable to start; empty means this process's own executable.
        QString executable;
        // Starts the program detached, without a shell; false (with the reason) when it cannot.
        std::function<bool(const QString& program, const QStringList& arguments, QString* error)> start;
        // Runs the action on the main thread after the delay.
        std::function<void(std::chrono::milliseconds delay, std::function<void()> action)> schedule;
        // Ends the application as a Quit does.
        std::function<void()> terminate;
    };
    static Environment& environment();
    static void resetEnvironment();
};
