#pragma once

#include <QObject>
#include <QString>

namespace Platform {

// Whether the user's session is locked (the screen locker shows), so that what draws for the user
// alone can rest until it is unlocked.
class SessionLock : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~SessionLock() override = default;

    virtual bool isLocked() const = 0;

    // Begins following the session. Until an answer arrives the session counts as unlocked.
    // Calling it again does nothing; command-line modes that never call it pay nothing.
    virtual void start() {}

Q_SIGNALS:
    // isLocked() already gives the new state.
    void lockedChanged(bool locked);
};

// Follows the screen savers of the session bus (org.freedesktop.ScreenSaver and the desktops'
// own names, all with GetActive and ActiveChanged) and the login manager's LockedHint of this
// session on the system bus. The session is locked while any of them says so.
class LinuxSessionLock final : public SessionLock {
    Q_OBJECT

public:
    using SessionLock::SessionLock;

    bool isLocked() const override { return m_screenSaverActive != 0 || m_lockedHint; }
    void start() override;

    // The screen-saver services followed on the session bus, each at its path and interface.
    struct ScreenSaver {
        QString service;
        QString path;
    };
    static const QList<ScreenSaver>& screenSavers();

private Q_SLOTS:
    void onLoginPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void setScreenSaverActive(const QString& service, bool active);
    void setLockedHint(bool locked);
    void readLockedHint();
    void notifyIfChanged(bool wasLocked);

    bool m_started = false;
    // Bit per entry of screenSavers(): the ones that say they are active.
    quint32 m_screenSaverActive = 0;
    bool m_lockedHint = false;
};

// A stand-in whose state the test sets.
class FakeSessionLock final : public SessionLock {
    Q_OBJECT

public:
    using SessionLock::SessionLock;

    bool isLocked() const override { return m_locked; }
    void start() override { ++starts; }
    void setLocked(bool locked)
    {
        if (locked == m_locked)
            return;
        m_locked = locked;
        Q_EMIT lockedChanged(locked);
    }

    int starts = 0;

private:
    bool m_locked = false;
};

} // namespace Platform
