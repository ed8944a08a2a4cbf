/*
 * Builds two settings rows, each a switch tied directly to one boolean in the standard user
 * defaults. flagSwitch() reads the flag once, when the switch is made, and from then on only
 * writes it. A change made to the key elsewhere therefore does not move a switch that already
 * exists.
 */
#include "UI/Settings/UpdateAndPrivacyToggles.h"

#include "App/Account/AutomaticUpdateChecker.h"
#include "App/Account/ProductTelemetry.h"
#include "UI/DesignSystem/VeltoSettings.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/Settings/SettingsControls.h"
#include "UI/Settings/SettingsDivider.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include <QVBoxLayout>

namespace {

// A switch over one flag of the standard domain, on while the flag is absent.
VeltoSwitch* flagSwitch(const QString& label, const QString& key, QObject* context)
{
    // Connected only after the starting value is set, so showing the switch writes nothing: an
    // absent key reads as on and stays absent until the user toggles it.
    VeltoSwitch* control = SettingsControls::switchControl(label, UserDefaults::standard().boolValue(key).value_or(true));
    // The handler copies the key, because the reference parameter ends with this call while the
    // switch lives on.
    QObject::connect(control, &QAbstractButton::toggled, context,
                     [key](bool on) { UserDefaults::standard().setValue(key, on); });
    return control;
}

} // namespace

UpdateAndPrivacyToggles::UpdateAndPrivacyToggles(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("updateAndPrivacyToggles"));
    // The section's own spacing between rows and their dividers, as the About rows above have.
    QVBoxLayout* layout = SettingsControls::column(this, 10);
    m_updates = flagSwitch(L("Check for updates automatically"), AutomaticUpdateChecker::enabledKey, this);
    layout->addWidget(new VeltoSettingsRow(L("Check for updates automatically"), std::nullopt, m_updates));
    layout->addWidget(new SettingsDivider);
    m_statistics = flagSwitch(L("Share anonymous usage statistics"), ProductTelemetry::enabledKey, this);
    layout->addWidget(new VeltoSettingsRow(L("Share anonymous usage statistics"),
                                           L("Sends the app version, a few milestones, and crash reports. Never your "
                                             "text, account, or device details."),
                                           m_statistics));
}
#include "moc_UpdateAndPrivacyToggles.cpp"
