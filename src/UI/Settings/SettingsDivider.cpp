/*
 * Draws a line one pixel high over its full width, resolving the colour at each paint rather than
 * storing it.
 */
#include "UI/Settings/SettingsDivider.h"

#include "UI/DesignSystem/VeltoTheme.h"

#include <QPainter>

SettingsDivider::SettingsDivider(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), VeltoTheme::withOpacity(VeltoTheme::hairline().resolve(this), opacity));
}
#include "moc_SettingsDivider.cpp"
