#include "Platform/PrivacyAccess.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFuture>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace Platform {

namespace {

// A bus that does not answer must not hold the caller for long: the question is asked on the
// main thread, before features that need the answer.
constexpr int busTimeoutMs = 2000;

QDBusMessage statusCall(const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"), method);
    call << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    return call;
}

} // namespace

bool LinuxPrivacyAccess::isAccessibilityTrusted(bool)
{
    // Asking never turns the switch on: only the repair, which the user starts, does.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage reply = bus.call(statusCall(QStringLiteral("Get")), QDBus::Block, busTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool LinuxPrivacyAccess::enableAccessibility()
{
    // The bus launcher (started by D-Bus activation on first use) holds the switch and announces
    // its change; toolkits of running applications may or may not follow it.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = statusCall(QStringLiteral("Set"));
    call << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = bus.call(call, QDBus::Block, busTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return false;
    return isAccessibilityTrusted(false);
}

bool LinuxPrivacyAccess::screenCaptureGranted()
{
    return true;
}

bool LinuxPrivacyAccess::requestScreenCapture()
{
    return true;
}

std::optional<QStringList> soundSettingsCommand()
{
    if (!QStandardPaths::findExecutable(QStringLiteral("gnome-control-center")).isEmpty())
        return QStringList{QStringLiteral("gnome-control-center"), QStringLiteral("sound")};
    if (!QStandardPaths::findExecutable(QStringLiteral("pavucontrol")).isEmpty())
        return QStringList{QStringLiteral("pavucontrol")};
    return std::nullopt;
}

void LinuxPrivacyAccess::openSettingsAddress(const QUrl& address, std::function<void(bool)> completion)
{
    bool opened = false;
    const QString page = address.toString();
    if (page.contains(QLatin1String("Sound-Settings")) || page.contains(QLatin1String("Privacy_Microphone"))) {
        // Started as a program with its arguments, never through a shell.
        if (const std::optional<QStringList> command = soundSettingsCommand())
            opened = QProcess::startDetached(command->first(), command->mid(1));
    }
    if (completion)
        QTimer::singleShot(0, [completion = std::move(completion), opened] { completion(opened); });
}

QFuture<bool> LinuxPrivacyAccess::requestMicrophoneAccess()
{
    return QtFuture::makeReadyFuture(true);
}

QFuture<PrivacyAccess::AuthorizationStatus> LinuxPrivacyAccess::requestSpeechRecognitionAuthorization()
{
    return QtFuture::makeReadyFuture(AuthorizationStatus::authorized);
}

} // namespace Platform
