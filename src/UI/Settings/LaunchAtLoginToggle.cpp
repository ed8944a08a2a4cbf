#include "UI/Settings/LaunchAtLoginToggle.h"

#include "Platform/Autostart.h"
#include "Platform/Services.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoSettings.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/Settings/SettingsControls.h"
#include "Util/Localization.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The installed service, else the desktop's own: the row works in every process that shows it.
Platform::Autostart& installedAutostart()
{
    if (Platform::Autostart* items = Platform::Services::get<Platform::Autostart>())
        return *items;
    static Platform::LinuxAutostart desktop;
    return desktop;
}

} // namespace

LaunchAtLoginToggle::LaunchAtLoginToggle(QWidget* parent)
    : LaunchAtLoginToggle(installedAutostart(), parent)
{
}

LaunchAtLoginToggle::LaunchAtLoginToggle(Platform::Autostart& items, QWidget* parent)
    : QWidget(parent)
    , m_items(items)
    , m_enabled(items.isEnabled())
    , m_switch(SettingsControls::switchControl(L("Automatically start on login"), m_enabled))
{
    m_layout = SettingsControls::column(this, 6);
    m_layout->addWidget(new VeltoSettingsRow(L("Automatically start on login"), std::nullopt, m_switch));
    connect(m_switch, &QAbstractButton::toggled, this, &LaunchAtLoginToggle::change);
}

void LaunchAtLoginToggle::change(bool enabled)
{
    m_enabled = enabled;
    const std::optional<QString> failure = enabled ? m_items.registerApp() : m_items.unregisterApp();
    if (!failure) {
        setMessage(std::nullopt);
        return;
    }
    // The switch goes back to what the system now reports. That is not a new choice of the
    // user's, so it registers nothing again: another attempt would only fail the same way.
    m_enabled = m_items.isEnabled();
    {
        const QSignalBlocker blocker(m_switch);
        m_switch->setChecked(m_enabled);
    }
    setMessage(Localization::format(L("Setup failed: %1$@"), {*failure}, InterfaceLanguage::currentCode()));
}

void LaunchAtLoginToggle::setMessage(std::optional<QString> message)
{
    m_message = std::move(message);
    delete m_banner.data();
    if (m_message) {
        m_banner = new VeltoInlineBanner(VeltoInlineBanner::Tone::Warning, *m_message);
        m_layout->addWidget(m_banner);
    }
}
#include "moc_LaunchAtLoginToggle.cpp"
