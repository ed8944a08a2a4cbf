#include "Platform/PrivacyAccess.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTimer>

namespace Platform {

namespace {

// A bus that does not answer must not hold the caller for long: the question is asked on the
// main thread, before features that need the answer.
constexpr int busTimeoutMs = 2000;

} // namespace

bool LinuxPrivacyAccess::isAccessibilityTrusted(bool)
{
    // Nothing here can ask the user: enabling the bus is the user's own setting.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    const QDBusMessage reply = bus.call(call, QDBus::Block, busTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool LinuxPrivacyAccess::screenCaptureGranted()
{
    return true;
}

bool LinuxPrivacyAccess::requestScreenCapture()
{
    return true;
}

void LinuxPrivacyAccess::openSettingsAddress(const QUrl&, std::function<void(bool)> completion)
{
    if (completion)
        QTimer::singleShot(0, [completion = std::move(completion)] { completion(false); });
}

} // namespace Platform
