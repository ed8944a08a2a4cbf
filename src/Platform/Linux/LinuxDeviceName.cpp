/*
 * Finds a human-readable name for this machine, trying three sources in turn: the hostnamed
 * service, the machine-info file, then the plain host name. Each source passes its result through
 * the same blank check, so an empty or whitespace-only name counts as missing and the search moves
 * on. The lookup runs synchronously, so the caller waits for the bus and the file.
 */
#include "Platform/DeviceName.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QSysInfo>

namespace Platform {

namespace {

std::optional<QString> nonBlank(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// A value of an environment file: quoted or bare, with backslash escapes; single quotes take
// everything literally.
QString unquoted(const QString& raw)
{
    // The size check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (raw.size() >= 2 && raw.front() == QLatin1Char('\'') && raw.back() == QLatin1Char('\''))
        return raw.mid(1, raw.size() - 2);
    QString value = raw;
    if (value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"'))
        value = value.mid(1, value.size() - 2);
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // The backslash is dropped and the next character kept as it is, so a\"b becomes a"b, and
        // \n gives a plain n. A backslash at the very end has nothing to escape and stays.
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size())
            ++i;
        out.append(value.at(i));
    }
    return out;
}

} // namespace

LinuxDeviceName::LinuxDeviceName(std::optional<QDBusConnection> bus, QString machineInfoPath, QString hostName)
    : m_bus(std::move(bus))
    , m_machineInfoPath(std::move(machineInfoPath))
    , m_hostName(std::move(hostName))
{
}

std::optional<QString> LinuxDeviceName::localizedName() const
{
    if (auto name = fromHostnamed())
        return name;
    QFile file(m_machineInfoPath);
    if (file.open(QIODevice::ReadOnly))
        if (auto name = prettyHostnameFromMachineInfo(file.readAll()))
            return name;
    // A host name given to the constructor takes precedence over the system's; the result can
    // still be none if the name is blank.
    return nonBlank(m_hostName.isEmpty() ? QSysInfo::machineHostName() : m_hostName);
}

std::optional<QString> LinuxDeviceName::fromHostnamed() const
{
    const QDBusConnection bus = m_bus ? *m_bus : QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.hostname1"), QStringLiteral("/org/freedesktop/hostname1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.hostname1") << QStringLiteral("PrettyHostname");
    // hostnamed is started on demand where systemd runs; QDBus::Block waits without running the
    // event loop.
    const QDBusMessage reply = bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariant value = reply.arguments().constFirst();
    // Properties.Get wraps its result in a D-Bus variant, so the string is reached only after
    // unwrapping; the loop copes with nested ones.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.userType() != QMetaType::QString)
        return std::nullopt;
    return nonBlank(value.toString());
}

std::optional<QString> LinuxDeviceName::prettyHostnameFromMachineInfo(const QByteArray& text)
{
    std::optional<QString> found;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The key must match exactly, so a line such as "export PRETTY_HOSTNAME=x" is skipped.
        if (equals < 0 || line.left(equals).trimmed() != QLatin1String("PRETTY_HOSTNAME"))
            continue;
        // A later assignment replaces an earlier one, as in any environment file.
        found = nonBlank(unquoted(line.mid(equals + 1).trimmed()));
    }
    // A blank last assignment also clears an earlier name, which leads the caller on to the host
    // name.
    return found;
}

} // namespace Platform
