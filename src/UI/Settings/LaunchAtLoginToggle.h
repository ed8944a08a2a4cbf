#pragma once

#include "UI/DesignSystem/VeltoInlineBanner.h"
#include <QPointer>
#include <QWidget>

#include <optional>

class VeltoInlineBanner;
class VeltoSwitch;
class QVBoxLayout;
namespace Platform {
class Autostart;
}

// The "start at login" row of the General tab, with a warning under it when the last change
// failed. The switch shows the login item's status as read when the row was built; a change
// made elsewhere shows the next time the tab opens.
class LaunchAtLoginToggle : public QWidget {
    Q_OBJECT

public:
    // Reads the status of the installed Platform::Autostart once (the XDG autostart entry when
    // none is installed).
    explicit LaunchAtLoginToggle(QWidget* parent = nullptr);
    LaunchAtLoginToggle(Platform::Autostart& items, QWidget* parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    std::optional<QString> message() const { return m_message; }
    VeltoSwitch* toggle() const { return m_switch; }
    // The warning, or nullptr while there is none.
    VeltoInlineBanner* banner() const { return m_banner; }

private:
    void change(bool enabled);
    void setMessage(std::optional<QString> message);

    Platform::Autostart& m_items;
    bool m_enabled;
    std::optional<QString> m_message;
    VeltoSwitch* m_switch;
    QPointer<VeltoInlineBanner> m_banner;
    QVBoxLayout* m_layout;
};
