/*
 * Turns a button's style and momentary state into colours, scale and sizes, without drawing or
 * remembering anything. A caller holding a ButtonStyle goes through lookOf and metricsOf, which
 * pass the call to the style stored in the variant. Each look function starts from a default
 * ButtonLook, so whatever it leaves unset stays an invalid foreground, a transparent fill or
 * border, or a scale of 1. Theme colours are resolved during the call, so a look that a caller
 * keeps goes stale when the appearance changes.
 */
#include "UI/DesignSystem/VeltoButtonStyles.h"

#include "UI/DesignSystem/SystemColors.h"

using VeltoTheme::Appearance;
using VeltoTheme::withOpacity;

namespace {

const QColor clear(Qt::transparent);

QColor at(const VeltoTheme::DynamicColor& color, double opacity, std::optional<Appearance> appearance)
{
    return withOpacity(color.resolve(appearance), opacity);
}

} // namespace

// In every table below the first matching condition wins.

ButtonLook HoverButtonStyle::look(ButtonState s, std::optional<Appearance> a) const
{
    const auto& primary = SystemColors::label();
    ButtonLook look;
    // Disabled comes first, so a selected but disabled button loses its tint in the label and,
    // further down, in its fill, where a 0.05 wash of the label colour still marks the selection.
    if (!s.enabled)
        look.foreground = at(SystemColors::secondaryLabel(), 0.6, a);
    else if (selected)
        look.foreground = tint.resolve(a);
    else
        look.foreground = primary.resolve(a);

    // Pressed is tested before hovered because both are usually true during a click: a selected
    // button under a held mouse gets 0.22, not 0.18.
    if (s.enabled && selected && s.pressed)
        look.background = at(tint, 0.22, a);
    else if (s.enabled && selected && s.hovered)
        look.background = at(tint, 0.18, a);
    else if (s.enabled && selected)
        look.background = at(tint, 0.14, a);
    else if (s.enabled && s.pressed)
        look.background = at(primary, 0.11, a);
    else if (s.enabled && s.hovered)
        look.background = at(primary, 0.07, a);
    else if (s.enabled)
        look.background = clear;
    else if (selected)
        look.background = at(primary, 0.05, a);
    else
        look.background = clear;
    return look;
}

ButtonMetrics HoverButtonStyle::metrics() const
{
    ButtonMetrics m;
    m.cornerRadius = cornerRadius;
    m.hoverAnimationMs = 120;
    m.pressAnimationMs = 80;
    return m;
}

ButtonLook IconButtonStyle::look(ButtonState s, std::optional<Appearance> a) const
{
    const auto& primary = SystemColors::label();
    const auto& accent = VeltoTheme::accent();
    ButtonLook look;
    // Active is tested without regard to enabled, so a disabled active icon keeps the accent
    // colour while its fill below goes clear. Pressing alone does not change the icon's colour.
    if (active)
        look.foreground = accent.resolve(a);
    else if (s.hovered && s.enabled)
        look.foreground = primary.resolve(a);
    else
        look.foreground = SystemColors::secondaryLabel().resolve(a);

    if (!s.enabled)
        look.background = clear;
    else if (active && s.pressed)
        look.background = at(accent, 0.22, a);
    else if (active && s.hovered)
        look.background = at(accent, 0.18, a);
    else if (active)
        look.background = at(accent, 0.12, a);
    else if (s.pressed)
        look.background = at(primary, 0.13, a);
    else if (s.hovered)
        look.background = at(primary, 0.08, a);
    else
        look.background = clear;
    return look;
}

ButtonMetrics IconButtonStyle::metrics() const
{
    ButtonMetrics m;
    m.cornerRadius = cornerRadius;
    m.hoverAnimationMs = 120;
    m.iconSide = size;
    return m;
}

ButtonLook MenuRowButtonStyle::look(ButtonState s, std::optional<Appearance> a) const
{
    ButtonLook look;
    if (s.pressed)
        look.background = at(SystemColors::label(), 0.12, a);
    else if (s.hovered)
        look.background = at(SystemColors::label(), 0.075, a);
    return look;
}

ButtonMetrics MenuRowButtonStyle::metrics() const
{
    ButtonMetrics m;
    m.cornerRadius = 6;
    m.hoverAnimationMs = 100;
    return m;
}

ButtonLook InteractiveCardButtonStyle::look(ButtonState s, std::optional<Appearance> a) const
{
    ButtonLook look;
    if (s.hovered) {
        look.background = at(SystemColors::label(), 0.025, a);
        look.border = at(VeltoTheme::accent(), 0.5, a);
    }
    // Pressing acts on the scale alone, apart from hover, so a press without the pointer over the
    // card shrinks it with no fill or edge. A card 300 wide is drawn 297 wide, 1.5 less on each
    // side.
    look.scale = s.pressed ? 0.99 : 1.0;
    return look;
}

ButtonMetrics InteractiveCardButtonStyle::metrics() const
{
    ButtonMetrics m;
    m.cornerRadius = cornerRadius;
    m.hoverAnimationMs = 120;
    m.pressAnimationMs = 80;
    return m;
}

ButtonLook VeltoPrimaryButtonStyle::look(ButtonState s, std::optional<Appearance> a) const
{
    const auto& accent = VeltoTheme::accent();
    ButtonLook look;
    look.foreground = at(VeltoTheme::onAccent(), s.enabled ? 1.0 : 0.72, a);
    // Disabled is tested first, so hover and press cannot lift the fill from 0.45. When enabled it
    // thins from 1.0 to 0.92 on hover and 0.85 on press.
    if (!s.enabled)
        look.background = at(accent, 0.45, a);
    else if (s.pressed)
        look.background = at(accent, 0.85, a);
    else if (s.hovered)
        look.background = at(accent, 0.92, a);
    else
        look.background = at(accent, 1.0, a);
    return look;
}

ButtonMetrics VeltoPrimaryButtonStyle::metrics() const
{
    ButtonMetrics m;
    m.cornerRadius = 8;
    m.hoverAnimationMs = 120;
    m.textButton = true;
    m.horizontalInset = compact ? 11 : 14;
    m.minimumHeight = compact ? 28 : 32;
    return m;
}

ButtonLook VeltoSecondaryButtonStyle::look(ButtonState s, std::optional<Appearance> a) const
{
    ButtonLook look;
    look.foreground = (s.enabled ? VeltoTheme::textPrimary() : VeltoTheme::textTertiary()).resolve(a);
    // The fill follows hover and press even when disabled; only the label and edge show it.
    if (s.pressed)
        look.background = VeltoTheme::surfaceMuted().resolve(a);
    else if (s.hovered)
        look.background = at(VeltoTheme::surfaceMuted(), 0.7, a);
    else
        look.background = VeltoTheme::cardSurface().resolve(a);
    look.border = s.hovered && s.enabled ? at(VeltoTheme::accent(), 0.45, a) : VeltoTheme::hairline().resolve(a);
    return look;
}

ButtonMetrics VeltoSecondaryButtonStyle::metrics() const
{
    // Taking the primary style's metrics with the same compact flag keeps the two kinds equal side
    // by side: 32 high with insets of 14, or 28 with 11 when compact.
    ButtonMetrics m = VeltoPrimaryButtonStyle{compact}.metrics();
    return m;
}

ButtonLook lookOf(const ButtonStyle& style, ButtonState state, std::optional<Appearance> appearance)
{
    // The generic lambda is compiled for every alternative, so a type added to ButtonStyle must
    // offer a matching look, and metrics for the function below, or the build fails.
    return std::visit([&](const auto& s) { return s.look(state, appearance); }, style);
}

ButtonMetrics metricsOf(const ButtonStyle& style)
{
    return std::visit([](const auto& s) { return s.metrics(); }, style);
}
