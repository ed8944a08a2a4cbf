/*
 * Keeps each colour as a function-local static, built on the first call and returned by reference,
 * so callers may hold on to it while the program runs. The light member comes first, the dark one
 * second.
 */
#include "UI/DesignSystem/SystemColors.h"

namespace SystemColors {

using VeltoTheme::Components;
using VeltoTheme::DynamicColor;

const DynamicColor& label()
{
    static const DynamicColor color(Components{0, 0, 0, 0.85}, Components{1, 1, 1, 0.85});
    return color;
}

const DynamicColor& secondaryLabel()
{
    // Differs from label() only in opacity.
    static const DynamicColor color(Components{0, 0, 0, 0.5}, Components{1, 1, 1, 0.55});
    return color;
}

const DynamicColor& green()
{
    static const DynamicColor color(Components{0.204, 0.78, 0.349, 1}, Components{0.188, 0.82, 0.345, 1});
    return color;
}

const DynamicColor& blue()
{
    static const DynamicColor color(Components{0, 0.478, 1, 1}, Components{0.039, 0.518, 1, 1});
    return color;
}

const DynamicColor& red()
{
    static const DynamicColor color(Components{1, 0.231, 0.188, 1}, Components{1, 0.271, 0.227, 1});
    return color;
}

} // namespace SystemColors
