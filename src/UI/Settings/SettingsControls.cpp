/*
 * Builds the small widgets and layouts of the settings tabs. The widgets come back without a
 * parent, so the caller owns them until a layout takes them in. A picker is made by picker(),
 * filled by fill() and connected by onChosen(); fill() and select() keep its signals blocked, so
 * code that shows a value does not look like a user's choice.
 */
#include "UI/Settings/SettingsControls.h"

#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSettings.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/SettingsDivider.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace SettingsControls {

VeltoText* text(const QString& value, VeltoTypography::Role role, const VeltoTheme::DynamicColor& color, bool wrapping)
{
    auto* label = new VeltoText(value, role, color);
    label->setWrapping(wrapping);
    return label;
}

QHBoxLayout* row(QWidget* widget, int spacing)
{
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout* column(QWidget* widget, int spacing)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QComboBox* picker(const QString& name, int width)
{
    auto* box = new QComboBox;
    box->setFont(VeltoTypography::body());
    box->setAccessibleName(name);
    box->setFixedWidth(width);
    // A long label is cut in the closed picker; the open list shows it whole.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(4);
    return box;
}

void fill(QComboBox* picker, const QVariantList& options, const std::function<QString(const QVariant&)>& title,
          const QVariant& selection)
{
    // select() blocks again inside this; its blocker restores the blocked state it found, so
    // signals stay off until fill() returns.
    const QSignalBlocker blocker(picker);
    picker->clear();
    for (const QVariant& option : options)
        picker->addItem(title(option), option);
    select(picker, selection);
}

void select(QComboBox* picker, const QVariant& value)
{
    const QSignalBlocker blocker(picker);
    // findData gives -1 for a value not among the options, and the picker then shows no choice.
    picker->setCurrentIndex(picker->findData(value));
}

void onChosen(QComboBox* picker, QObject* context, std::function<void(const QVariant&)> chosen)
{
    // Qt sends activated only for the user's own choice, even of the option already shown. The
    // data is looked up at that moment, so a refilled picker reports its new options.
    QObject::connect(picker, &QComboBox::activated, context,
                     [picker, chosen = std::move(chosen)](int index) { chosen(picker->itemData(index)); });
}

VeltoSwitch* switchControl(const QString& label, bool on, bool small)
{
    auto* control = new VeltoSwitch(label, small);
    control->setChecked(on);
    return control;
}

VeltoButton* secondaryButton(const QString& title)
{
    auto* button = new VeltoButton(VeltoSecondaryButtonStyle{true}, title);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// Rows a, b and c become a, divider, b, divider, c.
void SectionRows::add(QWidget* row)
{
    if (!m_first)
        m_section->addRow(new SettingsDivider);
    m_first = false;
    m_section->addRow(row);
}

} // namespace SettingsControls
