/*
 * Follows the session's lock state over D-Bus from two kinds of source: the screen savers on the
 * session bus and logind's LockedHint on the system bus. start() subscribes to each source and
 * then asks for its present state with asynchronous calls, whose answers need a running event
 * loop. Signals and answers end in setScreenSaverActive or setLockedHint, which store the new
 * state and emit lockedChanged only if isLocked() now answers differently.
 */
#include "Platform/SessionLock.h"

#include "Util/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <functional>

#include <unistd.h>

namespace Platform {

namespace {

const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString loginManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString loginSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString lockedHintProperty = QStringLiteral("LockedHint");

// A call unanswered for this long finishes as an error and leaves the state unchanged.
constexpr int callTimeoutMs = 5000;

// Sends `call` without starting a service that is not running, and hands a reply to `onReply`.
template <typename OnReply>
void askAsync(const QDBusConnection& bus, QDBusMessage call, QObject* context, OnReply onReply)
{
    call.setAutoStartService(false);
    // The watcher is a child of `context`, which also guards the connection, so no answer is
    // delivered to an object that is gone.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, callTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [onReply](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        // Errors and timeouts are dropped here without a message; a screen saver that is not
        // running is an ordinary case.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            onReply(reply.arguments().constFirst());
    });
}

// Properties.Get wraps its result in a D-Bus variant, which arrives as a QDBusVariant inside the
// QVariant. A plain value passes through unchanged.
QVariant unwrap(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

// One screen saver's signal, told apart from the others' by the receiver it reaches.
class ScreenSaverListener final : public QObject {
    Q_OBJECT

public:
    ScreenSaverListener(QObject* parent, std::function<void(bool)> onChange)
        : QObject(parent)
        , m_onChange(std::move(onChange))
    {
    }

public Q_SLOTS:
    void activeChanged(bool active) { m_onChange(active); }

private:
    std::function<void(bool)> m_onChange;
};

// A screen saver's position in this list is its bit in m_screenSaverActive. Its service name also
// serves as the interface name in start().
const QList<LinuxSessionLock::ScreenSaver>& LinuxSessionLock::screenSavers()
{
    static const QList<ScreenSaver> list = {
        {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver")},
        {QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver")},
        {QStringLiteral("org.cinnamon.ScreenSaver"), QStringLiteral("/org/cinnamon/ScreenSaver")},
        {QStringLiteral("org.mate.ScreenSaver"), QStringLiteral("/org/mate/ScreenSaver")},
        {QStringLiteral("org.xfce.ScreenSaver"), QStringLiteral("/org/xfce/ScreenSaver")},
    };
    return list;
}

void LinuxSessionLock::start()
{
    if (m_started)
        return;
    // Stays set even if a bus is missing, so a later call neither retries nor adds a second set of
    // listeners.
    m_started = true;

    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        for (const ScreenSaver& saver : screenSavers()) {
            // Listen before asking, so that a change between the two is not lost; a screen saver
            // that starts later is heard from then on.
            const QString service = saver.service;
            auto* listener = new ScreenSaverListener(this, [this, service](bool active) { setScreenSaverActive(service, active); });
            if (!session.connect(service, saver.path, service, QStringLiteral("ActiveChanged"), listener,
                                 SLOT(activeChanged(bool))))
                Log::warn(QStringLiteral("session lock: cannot follow %1").arg(service));
            askAsync(session, QDBusMessage::createMethodCall(service, saver.path, service, QStringLiteral("GetActive")),
                     this, [this, service](const QVariant& active) { setScreenSaverActive(service, active.toBool()); });
        }
    }

    QDBusConnection system = QDBusConnection::systemBus();
    if (!system.isConnected())
        return;
    // logind keeps the hint on a session object, whose path has to be found first from this
    // process's id. If that fails, only the screen savers are followed.
    QDBusMessage find = QDBusMessage::createMethodCall(loginService, loginManagerPath, loginManagerInterface,
                                                       QStringLiteral("GetSessionByPID"));
    find << quint32(::getpid());
    askAsync(system, find, this, [this](const QVariant& answer) {
        const QString path = answer.value<QDBusObjectPath>().path();
        if (path.isEmpty())
            return;
        QDBusConnection bus = QDBusConnection::systemBus();
        // Subscribed before the value is read, for the same reason as with the screen savers.
        bus.connect(loginService, path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                    SLOT(onLoginPropertiesChanged(QString, QVariantMap, QStringList)));
        QDBusMessage get = QDBusMessage::createMethodCall(loginService, path, propertiesInterface, QStringLiteral("Get"));
        get << loginSessionInterface << lockedHintProperty;
        askAsync(bus, get, this, [this](const QVariant& value) { setLockedHint(unwrap(value).toBool()); });
    });
}

void LinuxSessionLock::onLoginPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                const QStringList& invalidated)
{
    // The signal serves all interfaces of the object, so changes of the others are skipped.
    if (interface != loginSessionInterface)
        return;
    // A changed property brings its value along; an invalidated one brings only its name and has
    // to be fetched.
    if (changed.contains(lockedHintProperty))
        setLockedHint(unwrap(changed.value(lockedHintProperty)).toBool());
    else if (invalidated.contains(lockedHintProperty))
        readLockedHint();
}

void LinuxSessionLock::readLockedHint()
{
    // Rare (logind sends the value itself); read again through the session of this process.
    QDBusMessage get = QDBusMessage::createMethodCall(loginService, QStringLiteral("/org/freedesktop/login1/session/auto"),
                                                      propertiesInterface, QStringLiteral("Get"));
    get << loginSessionInterface << lockedHintProperty;
    askAsync(QDBusConnection::systemBus(), get, this, [this](const QVariant& value) { setLockedHint(unwrap(value).toBool()); });
}

void LinuxSessionLock::setScreenSaverActive(const QString& service, bool active)
{
    // Taken before the bits change, as notifyIfChanged compares the old answer with the new one.
    const bool wasLocked = isLocked();
    for (int i = 0; i < screenSavers().size(); ++i) {
        if (screenSavers().at(i).service != service)
            continue;
        // With a bit for each, one screen saver going idle does not clear another's state: if
        // those at 0 and 1 are active the value is 3, and when the second ends it is 1.
        if (active)
            m_screenSaverActive |= (1u << i);
        else
            m_screenSaverActive &= ~(1u << i);
    }
    notifyIfChanged(wasLocked);
}

void LinuxSessionLock::setLockedHint(bool locked)
{
    const bool wasLocked = isLocked();
    m_lockedHint = locked;
    notifyIfChanged(wasLocked);
}

void LinuxSessionLock::notifyIfChanged(bool wasLocked)
{
    // A report that leaves the combined answer as it was, such as a repeated one, sends no signal.
    if (isLocked() != wasLocked)
        Q_EMIT lockedChanged(isLocked());
}

} // namespace Platform

#include "LinuxSessionLock.moc"
