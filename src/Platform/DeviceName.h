#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace Platform {

// The name the user gave this computer, as the system reports it: what the account service shows
// beside each signed-in device. None when the system names it nothing.
class DeviceName {
public:
    virtual ~DeviceName() = default;
    virtual std::optional<QString> localizedName() const = 0;
};

// The desktop's "pretty" host name (systemd-hostnamed's PrettyHostname), else PRETTY_HOSTNAME of
// /etc/machine-info, else the host name. The bus call blocks briefly: callers build an address
// synchronously, so a bus that does not answer within callTimeoutMs is passed over.
class LinuxDeviceName final : public DeviceName {
public:
    static constexpr int callTimeoutMs = 300;

    // Without a bus, the system bus, connected on first use (not at start-up). Without a host
    // name, the machine's.
    explicit LinuxDeviceName(std::optional<QDBusConnection> bus = std::nullopt,
                             QString machineInfoPath = QStringLiteral("/etc/machine-info"),
                             QString hostName = QString());
    std::optional<QString> localizedName() const override;

    // PRETTY_HOSTNAME of a machine-info file's text (environment-file syntax: optional quotes,
    // backslash escapes, comments); none when it is missing or blank.
    static std::optional<QString> prettyHostnameFromMachineInfo(const QByteArray& text);

private:
    std::optional<QString> fromHostnamed() const;

    std::optional<QDBusConnection> m_bus;
    QString m_machineInfoPath;
    QString m_hostName;
};

// A stand-in whose name the test sets.
class FakeDeviceName final : public DeviceName {
public:
    explicit FakeDeviceName(std::optional<QString> name = std::nullopt)
        : m_name(std::move(name))
    {
    }
    std::optional<QString> localizedName() const override { return m_name; }
    void setName(std::optional<QString> name) { m_name = std::move(name); }

private:
    std::optional<QString> m_name;
};

} // namespace Platform
