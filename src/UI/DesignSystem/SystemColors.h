#pragma once

#include "UI/DesignSystem/VeltoTheme.h"

// The desktop's standard semantic colours that the design system draws with beside its own
// palette: the ink of primary and secondary labels and the system green. Like the theme's
// colours they come as a light and a dark member.
namespace SystemColors {

// Ordinary label text: near-black in light windows, near-white in dark ones.
const VeltoTheme::DynamicColor& label();
// Secondary label text (hints, resting icons).
const VeltoTheme::DynamicColor& secondaryLabel();
// The green of confirmations ("copied").
const VeltoTheme::DynamicColor& green();
// The desktop's standard blue and red.
const VeltoTheme::DynamicColor& blue();
const VeltoTheme::DynamicColor& red();

} // namespace SystemColors
