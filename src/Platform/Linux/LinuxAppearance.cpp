#include "Platform/Appearance.h"

#include "Util/Log.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace Platform {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// A portal that the bus starts on demand can take a while; its answer is applied whenever it
// comes, and the change signal still brings later ones.
constexpr int readTimeoutMs = 5000;

// Read wraps the value in a second variant (older portals) or not (newer ones).
QVariant unwrap(QVariant value)
{
    for (int depth = 0; depth < 3 && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

void LinuxDesktopAppearance::start()
{
    if (m_started)
        return;
    m_started = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Listen before reading, so a switch between the two is not lost. The slot's variant type
    // must be known by name before the bus can hook it up; nothing else may have used it yet.
    qRegisterMetaType<QDBusVariant>();
    if (!bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                     SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        Log::warn(QStringLiteral("desktop appearance: cannot follow the settings portal's changes"));

    // Never wait on the user interface thread: without a portal the answer is an error at once,
    // but a portal being started or a hung one must not freeze the first windows.
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, readTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        m_reading = false;
        // A change that arrived meanwhile is newer than this answer.
        if (m_changedWhileReading || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        apply(schemeFromPortalValue(reply.arguments().constFirst()));
    });
    m_reading = true;
}

std::optional<DesktopAppearance::Scheme> LinuxDesktopAppearance::schemeFromPortalValue(const QVariant& value)
{
    const QVariant plain = unwrap(value);
    const int type = plain.metaType().id();
    if (type != QMetaType::UInt && type != QMetaType::Int)
        return std::nullopt;
    switch (plain.toInt()) {
    case 1:
        return Scheme::Dark;
    case 2:
        return Scheme::Light;
    default:
        return std::nullopt;
    }
}

void LinuxDesktopAppearance::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    if (m_reading)
        m_changedWhileReading = true;
    apply(schemeFromPortalValue(value.variant()));
}

void LinuxDesktopAppearance::apply(std::optional<Scheme> scheme)
{
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    Q_EMIT schemeChanged();
}

} // namespace Platform
