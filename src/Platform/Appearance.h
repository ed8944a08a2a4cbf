#pragma once

#include <QDBusVariant>
#include <QObject>

#include <optional>

namespace Platform {

// Whether the desktop asks applications for a dark or a light look. No answer (no desktop
// setting, or the user chose none) leaves the choice to the palette of the Qt style.
class DesktopAppearance : public QObject {
    Q_OBJECT

public:
    enum class Scheme { Light, Dark };

    using QObject::QObject;
    ~DesktopAppearance() override = default;

    virtual std::optional<Scheme> preferredScheme() const = 0;

    // Begins following the desktop. Answers arrive later through schemeChanged(); until then there
    // is none. Calling it again does nothing. Nothing is asked of the desktop before this, so
    // command-line modes that never draw pay nothing.
    virtual void start() {}

Q_SIGNALS:
    // The desktop switched; preferredScheme() already gives the new answer.
    void schemeChanged();
};

// Follows "color-scheme" of "org.freedesktop.appearance" in the desktop's settings portal
// (org.freedesktop.portal.Settings on the session bus): 1 asks for dark, 2 for light, 0 for
// nothing in particular. Without a session bus or a portal there is no answer.
class LinuxDesktopAppearance final : public DesktopAppearance {
    Q_OBJECT

public:
    using DesktopAppearance::DesktopAppearance;

    std::optional<Scheme> preferredScheme() const override { return m_scheme; }
    void start() override;

    // The scheme a portal value stands for: 1 dark, 2 light, anything else none.
    static std::optional<Scheme> schemeFromPortalValue(const QVariant& value);

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void apply(std::optional<Scheme> scheme);

    std::optional<Scheme> m_scheme;
    bool m_started = false;
    bool m_reading = false;
    bool m_changedWhileReading = false;
};

// A stand-in whose answer the test sets.
class FakeDesktopAppearance final : public DesktopAppearance {
    Q_OBJECT

public:
    using DesktopAppearance::DesktopAppearance;

    std::optional<Scheme> preferredScheme() const override { return m_scheme; }
    void setPreferredScheme(std::optional<Scheme> scheme)
    {
        if (scheme == m_scheme)
            return;
        m_scheme = scheme;
        Q_EMIT schemeChanged();
    }

private:
    std::optional<Scheme> m_scheme;
};

} // namespace Platform
