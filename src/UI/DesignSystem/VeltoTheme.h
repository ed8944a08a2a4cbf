#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPalette>
#include <QRectF>

#include <optional>
#include <vector>

class QWidget;

// The shared palette of every view: seventeen colours that each come as a light and a dark
// member, and three gradients built from them. Views ask for a colour by name and resolve it
// for the appearance of the window they draw in, so a window forced to one appearance (tests,
// renders) and the automatic choice draw from the same table.
namespace VeltoTheme {

enum class Appearance { Light, Dark };

// One colour's components in sRGB, 0 to 1, exactly as the design table gives them.
struct Components {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    QColor toColor() const { return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha)); }
    bool operator==(const Components&) const = default;
};

// A light/dark pair resolved at drawing time.
class DynamicColor {
public:
    DynamicColor(Components light, Components dark)
        : m_light(light)
        , m_dark(dark)
    {
    }

    const Components& light() const { return m_light; }
    const Components& dark() const { return m_dark; }

    // The member for an appearance; no appearance at all (nothing to match) draws the light one.
    QColor resolve(std::optional<Appearance> appearance) const;
    // The member for the appearance the widget is drawn in.
    QColor resolve(const QWidget* widget) const;

private:
    Components m_light;
    Components m_dark;
};

const DynamicColor& accent();
const DynamicColor& accentSoft();
const DynamicColor& onAccent();
const DynamicColor& auroraCyan();
const DynamicColor& auroraViolet();
const DynamicColor& canvas();
const DynamicColor& cardSurface();
const DynamicColor& surfaceMuted();
const DynamicColor& textSurface();
const DynamicColor& hairline();
const DynamicColor& textPrimary();
const DynamicColor& textSecondary();
const DynamicColor& textTertiary();
const DynamicColor& success();
const DynamicColor& warning();
const DynamicColor& danger();
const DynamicColor& subtleShadow();

// A linear gradient from the top-leading to the bottom-trailing corner of the area it fills.
class DynamicGradient {
public:
    struct Stop {
        const DynamicColor* color;
        double opacity; // multiplies the colour's own alpha
        double position;
    };

    explicit DynamicGradient(std::vector<Stop> stops)
        : m_stops(std::move(stops))
    {
    }

    const std::vector<Stop>& stops() const { return m_stops; }
    QGradientStops resolvedStops(std::optional<Appearance> appearance) const;
    QLinearGradient resolve(const QRectF& area, std::optional<Appearance> appearance) const;
    QLinearGradient resolve(const QRectF& area, const QWidget* widget) const;

private:
    std::vector<Stop> m_stops;
};

const DynamicGradient& gradient();
const DynamicGradient& heroWash();
const DynamicGradient& glassEdge();

// Every colour by its name, in table order (for tables and tools).
struct NamedColor {
    const char* name;
    const DynamicColor* color;
};
const std::vector<NamedColor>& allColors();

// The appearance a widget draws in: the one forced on it or on the nearest ancestor that has
// one, otherwise the desktop's choice when it makes one, otherwise dark when the window colour of
// the nearest widget that paints one (at least half opaque), or else of the application, is dark,
// otherwise light. A null widget has nothing to match against.
std::optional<Appearance> appearanceOf(const QWidget* widget);

// Follows the installed desktop appearance service, if any (starting it): while the desktop asks for dark or
// light the application's palette is the theme's for it (the palette it had comes back when the
// desktop asks for neither), and every open widget redraws on a switch. Calling it again follows
// the service installed then.
void followDesktopAppearance();

// The automatic choice for a window colour: dark below half lightness.
Appearance appearanceForWindowColor(const QColor& window);

// Forces one appearance on a widget and everything inside it, or with no appearance returns it
// to the automatic choice. Forcing also gives the widget the theme's palette for that
// appearance, so standard controls inside (text fields, scroll bars) follow it.
void setForcedAppearance(QWidget* widget, std::optional<Appearance> appearance);
std::optional<Appearance> forcedAppearance(const QWidget* widget);

// A standard palette drawn from the table, for standard controls inside themed views.
QPalette palette(Appearance appearance);

// A colour with its alpha multiplied by `opacity`.
QColor withOpacity(QColor color, double opacity);

} // namespace VeltoTheme
