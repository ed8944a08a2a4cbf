#pragma once

#include <QString>

#include <optional>

namespace Platform {

// Whether the application starts when the user logs in. The answer is read from the system each
// time it is asked, so a change made elsewhere (the desktop's own start-up settings) shows the
// next time a view asks.
class Autostart {
public:
    enum class Status {
        enabled,
        notRegistered,
        // The system holds the registration until the user allows it; counts as off.
        requiresApproval,
        notFound,
    };

    virtual ~Autostart() = default;

    virtual Status status() const = 0;
    // None on success; otherwise the reason, for the user.
    virtual std::optional<QString> registerApp() = 0;
    virtual std::optional<QString> unregisterApp() = 0;

    bool isEnabled() const { return status() == Status::enabled; }
};

// The XDG autostart entry $XDG_CONFIG_HOME/autostart/com.brannic.VeltoraPro.desktop. The
// application counts as registered only while that entry exists, is not hidden and starts this
// very executable: an entry left by another installation, or one the desktop's settings switched
// off, reads as off.
class LinuxAutostart final : public Autostart {
public:
    // `executable` empty: the running executable.
    explicit LinuxAutostart(QString executable = QString());

    Status status() const override;
    std::optional<QString> registerApp() override;
    std::optional<QString> unregisterApp() override;

    static QString entryPath();
    // The canonical path of the executable the entry starts.
    QString executable() const;

    // One argument as an Exec value writes it: always quoted, with the characters that quoting
    // leaves special escaped, "%" doubled, and then the escapes of a string value applied, so
    // whatever the path holds it stays one argument naming that file and never becomes a command.
    static QString execArgument(const QString& argument);
    // The whole entry that registering writes.
    static QByteArray entryContents(const QString& executable);

private:
    QString m_executable;
};

// A stand-in whose status and failures the test sets.
class FakeAutostart final : public Autostart {
public:
    Status status() const override { return m_status; }
    std::optional<QString> registerApp() override;
    std::optional<QString> unregisterApp() override;

    void setStatus(Status status) { m_status = status; }
    // The next calls fail with this reason (until set to none); the status stays as it is.
    void setFailure(std::optional<QString> reason) { m_failure = std::move(reason); }
    // What a successful register leaves (enabled by default; requiresApproval to mimic a system
    // that asks the user first).
    void setStatusAfterRegister(Status status) { m_afterRegister = status; }

    int registerCalls = 0;
    int unregisterCalls = 0;

private:
    Status m_status = Status::notRegistered;
    Status m_afterRegister = Status::enabled;
    std::optional<QString> m_failure;
};

} // namespace Platform
