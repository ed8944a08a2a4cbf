#pragma once

#include "Platform/RunningApplication.h"

#include <QObject>

#include <mutex>

// Remembers the last user-facing application that came to the front, so features started from
// this application's own windows still know where the user came from. `last` may be read from
// any thread.
class LastActiveAppTracker : public QObject {
    Q_OBJECT

public:
    static LastActiveAppTracker& shared();

    // Records the front application when it is user-facing and follows every later activation
    // for the life of the process (main thread).
    void start();

    std::optional<Platform::RunningApplication> last() const;
    void setLast(const std::optional<Platform::RunningApplication>& application);

    // False for this product's family, helper and renderer processes; true otherwise, also for
    // an application without bundle identifier or name.
    static bool isUserFacingApp(const Platform::RunningApplication& application);

    // Forgets the recorded application and the subscription (tests).
    void resetForTesting();

private:
    LastActiveAppTracker() = default;

    mutable std::mutex m_lock;
    std::optional<Platform::RunningApplication> m_last;
    QMetaObject::Connection m_subscription;
};
