#pragma once

#include "UI/DesignSystem/VeltoTheme.h"

#include <QColor>

#include <optional>
#include <variant>

// The six looks of the application's own buttons. A style only decides how a button draws for
// its state; the action, the label and whether the button is enabled belong to the caller.
// Every look is a rounded rectangle with continuous corners whose whole area takes clicks,
// transparent parts included.

// The state a look is drawn for.
struct ButtonState {
    bool enabled = true;
    bool hovered = false;
    bool pressed = false;
};

// What a style draws for one state: the label's colour (invalid when the style leaves the
// label's colours to the caller's content), the rectangle's fill and 1-point inner border
// (transparent when there is none) and a scale about the centre.
struct ButtonLook {
    QColor foreground;
    QColor background = QColor(Qt::transparent);
    QColor border = QColor(Qt::transparent);
    double scale = 1.0;
    bool operator==(const ButtonLook&) const = default;
};

// How a style sizes and animates its button.
struct ButtonMetrics {
    double cornerRadius = 0;
    int hoverAnimationMs = 120;
    int pressAnimationMs = 0; // 0: pressing changes the look at once
    // Text buttons: the control font, one line, never truncated, with these insets and height.
    bool textButton = false;
    double horizontalInset = 0;
    double minimumHeight = 0;
    // Icon buttons: a square of this side with the label centred.
    std::optional<double> iconSide;
};

// A borderless button that highlights under the pointer and can show a selected state in a tint.
struct HoverButtonStyle {
    bool selected = false;
    double cornerRadius = 6;
    VeltoTheme::DynamicColor tint = VeltoTheme::accent();

    ButtonLook look(ButtonState state, std::optional<VeltoTheme::Appearance> appearance) const;
    ButtonMetrics metrics() const;
};

// A square icon button with an active state.
struct IconButtonStyle {
    bool active = false;
    double size = 28;
    double cornerRadius = 7;

    ButtonLook look(ButtonState state, std::optional<VeltoTheme::Appearance> appearance) const;
    ButtonMetrics metrics() const;
};

// A row of the menu-bar popover. It has no disabled look and leaves the label's colours alone.
struct MenuRowButtonStyle {
    ButtonLook look(ButtonState state, std::optional<VeltoTheme::Appearance> appearance) const;
    ButtonMetrics metrics() const;
};

// A whole card that reacts to the pointer: a faint fill and an accent edge on hover, and a slight
// shrink while pressed. It has no disabled look and leaves the label's colours alone.
struct InteractiveCardButtonStyle {
    double cornerRadius = 12;

    ButtonLook look(ButtonState state, std::optional<VeltoTheme::Appearance> appearance) const;
    ButtonMetrics metrics() const;
};

// The main action of a view: the label on the accent colour.
struct VeltoPrimaryButtonStyle {
    bool compact = false;

    ButtonLook look(ButtonState state, std::optional<VeltoTheme::Appearance> appearance) const;
    ButtonMetrics metrics() const;
};

// The other actions of a view: the label on the card surface with a hairline edge.
struct VeltoSecondaryButtonStyle {
    bool compact = false;

    ButtonLook look(ButtonState state, std::optional<VeltoTheme::Appearance> appearance) const;
    ButtonMetrics metrics() const;
};

using ButtonStyle = std::variant<HoverButtonStyle, IconButtonStyle, MenuRowButtonStyle,
                                 InteractiveCardButtonStyle, VeltoPrimaryButtonStyle, VeltoSecondaryButtonStyle>;

ButtonLook lookOf(const ButtonStyle& style, ButtonState state, std::optional<VeltoTheme::Appearance> appearance);
ButtonMetrics metricsOf(const ButtonStyle& style);
