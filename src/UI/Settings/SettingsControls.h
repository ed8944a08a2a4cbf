#pragma once

#include "UI/DesignSystem/VeltoTypography.h"

#include <QComboBox>
#include <QString>
#include <QVariant>

#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class VeltoButton;
class VeltoSettingsSection;
class VeltoSwitch;
class VeltoText;
namespace VeltoTheme {
class DynamicColor;
}

// The pieces the settings tabs share: pickers over a list of choices, switches, compact buttons
// and the rows of a section with a divider between each two.
namespace SettingsControls {

VeltoText* text(const QString& value, VeltoTypography::Role role, const VeltoTheme::DynamicColor& color,
                bool wrapping = true);
QHBoxLayout* row(QWidget* widget, int spacing);
QVBoxLayout* column(QWidget* widget, int spacing);

// A pop-up picker `width` wide whose label (for assistive technologies) is `name`.
QComboBox* picker(const QString& name, int width);
// Fills a picker over `options` in order, each labelled by `title` and carrying the option as its
// data, and shows `selection`.
void fill(QComboBox* picker, const QVariantList& options, const std::function<QString(const QVariant&)>& title,
          const QVariant& selection);
// Shows `value` as chosen without reporting it.
void select(QComboBox* picker, const QVariant& value);
// Runs `chosen` with the data of every option the user picks.
void onChosen(QComboBox* picker, QObject* context, std::function<void(const QVariant&)> chosen);

// An on/off switch without a visible label, showing `on`.
VeltoSwitch* switchControl(const QString& label, bool on, bool small = false);
// A compact button in the secondary style.
VeltoButton* secondaryButton(const QString& title);

// Adds rows to a section with a divider before each row but the first.
class SectionRows {
public:
    explicit SectionRows(VeltoSettingsSection* section)
        : m_section(section)
    {
    }
    void add(QWidget* row);

private:
    VeltoSettingsSection* m_section;
    bool m_first = true;
};

} // namespace SettingsControls
