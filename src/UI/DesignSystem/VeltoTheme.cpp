/*
 * Holds the colour table and decides whether a widget draws its light or dark member. Colours and
 * gradients are shared constants that store both members; a QColor is produced only when one is
 * resolved, and the widget overloads ask appearanceOf() first. A forced appearance lives on the
 * widget itself as a dynamic property, whereas the desktop's choice is read from the platform
 * service on each query. Following the desktop also swaps the application palette, so two
 * file-level variables keep the connection and the palette to restore.
 */
#include "UI/DesignSystem/VeltoTheme.h"

#include "Platform/Appearance.h"
#include "Platform/Services.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace VeltoTheme {

namespace {

// The property holds the Appearance as an int; its absence means nothing is forced on that widget.
constexpr const char* forcedProperty = "veltoForcedAppearance";

// Empty when no service is installed or when the service has no preference; callers treat both
// alike.
std::optional<Appearance> desktopChoice()
{
    const auto* service = Platform::Services::get<Platform::DesktopAppearance>();
    const auto scheme = service ? service->preferredScheme() : std::nullopt;
    if (!scheme)
        return std::nullopt;
    return *scheme == Platform::DesktopAppearance::Scheme::Dark ? Appearance::Dark : Appearance::Light;
}

QMetaObject::Connection followedService;
// Holds a value exactly while a theme palette is installed on the application.
std::optional<QPalette> paletteBeforeFollowing;

void applyDesktopChoice()
{
    // Palettes and widgets need a QApplication; a core or GUI-only application has neither to
    // update.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (const auto choice = desktopChoice()) {
        // Saved only on the first switch. When the desktop goes from dark to light, the current
        // palette is already the theme's, and saving it would lose the original.
        if (!paletteBeforeFollowing)
            paletteBeforeFollowing = QApplication::palette();
        QApplication::setPalette(palette(*choice));
    } else if (paletteBeforeFollowing) {
        QApplication::setPalette(*paletteBeforeFollowing);
        // Clearing it lets the next switch save whatever palette the application has by then.
        paletteBeforeFollowing.reset();
    }
    // Views that resolve colours while painting redraw too, not only those whose palette moved.
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
}

// Built once and shared; function-local statics make the first read thread-safe.
#define VELTO_COLOR(name, lr, lg, lb, la, dr, dg, db, da)                                 \
    const DynamicColor& name()                                                              \
    {                                                                                       \
        static const DynamicColor color(Components{lr, lg, lb, la}, Components{dr, dg, db, da}); \
        return color;                                                                       \
    }

} // namespace

// Each row gives red, green, blue and alpha for light, then the same for dark. accentSoft, for
// example, is accent at alpha 0.09 in light and 0.16 in dark. The returned references stay valid
// for the life of the program's statics, so gradients and allColors() can keep plain pointers to
// them.
VELTO_COLOR(accent, 0.145, 0.329, 0.851, 1, 0.569, 0.675, 1.0, 1)
VELTO_COLOR(accentSoft, 0.145, 0.329, 0.851, 0.09, 0.569, 0.675, 1.0, 0.16)
VELTO_COLOR(onAccent, 1, 1, 1, 1, 0.067, 0.102, 0.196, 1)
VELTO_COLOR(auroraCyan, 0.039, 0.553, 0.722, 1, 0.22, 0.741, 0.973, 1)
VELTO_COLOR(auroraViolet, 0.388, 0.275, 0.898, 1, 0.545, 0.482, 1.0, 1)
VELTO_COLOR(canvas, 0.961, 0.969, 0.98, 1, 0.067, 0.082, 0.125, 1)
VELTO_COLOR(cardSurface, 1, 1, 1, 1, 0.094, 0.118, 0.173, 1)
VELTO_COLOR(surfaceMuted, 0.933, 0.949, 0.973, 1, 0.125, 0.157, 0.227, 1)
VELTO_COLOR(textSurface, 0.973, 0.98, 0.988, 1, 0.078, 0.098, 0.149, 1)
VELTO_COLOR(hairline, 0.886, 0.91, 0.941, 1, 0.161, 0.2, 0.278, 1)
VELTO_COLOR(textPrimary, 0.059, 0.09, 0.165, 1, 0.945, 0.961, 0.976, 1)
VELTO_COLOR(textSecondary, 0.322, 0.376, 0.459, 1, 0.58, 0.639, 0.722, 1)
VELTO_COLOR(textTertiary, 0.514, 0.569, 0.647, 1, 0.392, 0.455, 0.545, 1)
VELTO_COLOR(success, 0.086, 0.639, 0.29, 1, 0.29, 0.871, 0.502, 1)
VELTO_COLOR(warning, 0.851, 0.467, 0.024, 1, 0.984, 0.749, 0.141, 1)
VELTO_COLOR(danger, 0.863, 0.149, 0.149, 1, 0.973, 0.443, 0.443, 1)
VELTO_COLOR(subtleShadow, 0.059, 0.09, 0.165, 0.045, 0, 0, 0, 0.28)

#undef VELTO_COLOR

QColor DynamicColor::resolve(std::optional<Appearance> appearance) const
{
    // An empty optional compares unequal to Dark and so falls to the light member.
    return (appearance == Appearance::Dark ? m_dark : m_light).toColor();
}

QColor DynamicColor::resolve(const QWidget* widget) const
{
    return resolve(appearanceOf(widget));
}

QGradientStops DynamicGradient::resolvedStops(std::optional<Appearance> appearance) const
{
    QGradientStops out;
    // The stop's opacity scales the colour's own alpha: heroWash's first stop has alpha 1 × 0.12 =
    // 0.12.
    for (const Stop& stop : m_stops)
        out.append({stop.position, withOpacity(stop.color->resolve(appearance), stop.opacity)});
    return out;
}

QLinearGradient DynamicGradient::resolve(const QRectF& area, std::optional<Appearance> appearance) const
{
    QLinearGradient linear(area.topLeft(), area.bottomRight());
    linear.setStops(resolvedStops(appearance));
    return linear;
}

QLinearGradient DynamicGradient::resolve(const QRectF& area, const QWidget* widget) const
{
    return resolve(area, appearanceOf(widget));
}

const DynamicGradient& gradient()
{
    // Each stop is colour, opacity, position. Calling the colour functions here builds the colours
    // first, whatever the initialisation order elsewhere.
    static const DynamicGradient value({{&auroraCyan(), 1, 0}, {&accent(), 1, 0.5}, {&auroraViolet(), 1, 1}});
    return value;
}

const DynamicGradient& heroWash()
{
    static const DynamicGradient value({{&auroraCyan(), 0.12, 0}, {&accent(), 0.055, 0.5}, {&auroraViolet(), 0.13, 1}});
    return value;
}

const DynamicGradient& glassEdge()
{
    static const DynamicGradient value({{&auroraCyan(), 0.34, 0}, {&hairline(), 1, 0.5}, {&auroraViolet(), 0.28, 1}});
    return value;
}

// This list is kept by hand: a new VELTO_COLOR row shows up here only once it is given an entry
// too.
const std::vector<NamedColor>& allColors()
{
    static const std::vector<NamedColor> table{
        {"accent", &accent()},
        {"accentSoft", &accentSoft()},
        {"onAccent", &onAccent()},
        {"auroraCyan", &auroraCyan()},
        {"auroraViolet", &auroraViolet()},
        {"canvas", &canvas()},
        {"cardSurface", &cardSurface()},
        {"surfaceMuted", &surfaceMuted()},
        {"textSurface", &textSurface()},
        {"hairline", &hairline()},
        {"textPrimary", &textPrimary()},
        {"textSecondary", &textSecondary()},
        {"textTertiary", &textTertiary()},
        {"success", &success()},
        {"warning", &warning()},
        {"danger", &danger()},
        {"subtleShadow", &subtleShadow()},
    };
    return table;
}

void followDesktopAppearance()
{
    // Dropping the earlier connection keeps repeated calls from applying each change several
    // times. On the first call the handle is empty and this does nothing.
    QObject::disconnect(followedService);
    if (auto* service = Platform::Services::get<Platform::DesktopAppearance>()) {
        // The service is also the context object, so the connection ends with it. Connecting
        // before start() means a change signalled while starting is not missed.
        followedService = QObject::connect(service, &Platform::DesktopAppearance::schemeChanged, service, &applyDesktopChoice);
        service->start();
    }
    // Applies the present state without waiting for a signal. With no service it puts back a
    // palette saved earlier.
    applyDesktopChoice();
}

Appearance appearanceForWindowColor(const QColor& window)
{
    return window.lightnessF() < 0.5 ? Appearance::Dark : Appearance::Light;
}

// Looks at this widget alone; appearanceOf() does the walk through the ancestors.
std::optional<Appearance> forcedAppearance(const QWidget* widget)
{
    if (!widget)
        return std::nullopt;
    const QVariant value = widget->property(forcedProperty);
    if (!value.isValid())
        return std::nullopt;
    return value.toInt() == int(Appearance::Dark) ? Appearance::Dark : Appearance::Light;
}

// The order of the steps is the precedence. The whole parent chain is searched for a forced
// appearance before the desktop is asked, so a forced window keeps its look when the desktop
// switches. A non-null widget always gets an answer.
std::optional<Appearance> appearanceOf(const QWidget* widget)
{
    if (!widget)
        return std::nullopt;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto forced = forcedAppearance(w))
            return forced;
    }
    if (auto choice = desktopChoice())
        return choice;
    // A widget that lets its window show through (a style sheet's transparent background reads
    // as transparent black) says nothing about it: the nearest ancestor that paints one does,
    // and above them all the application's palette.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QColor window = w->palette().color(QPalette::Window);
        if (window.alphaF() >= 0.5)
            return appearanceForWindowColor(window);
    }
    return appearanceForWindowColor(QApplication::palette().color(QPalette::Window));
}

void setForcedAppearance(QWidget* widget, std::optional<Appearance> appearance)
{
    if (!widget)
        return;
    // An invalid QVariant removes the dynamic property, which is what forcedAppearance() tests
    // for.
    widget->setProperty(forcedProperty, appearance ? QVariant(int(*appearance)) : QVariant());
    // A default QPalette sets no roles of its own, so the widget inherits its colours again.
    widget->setPalette(appearance ? palette(*appearance) : QPalette());
    widget->update();
    // Descendants that resolve colours while painting must redraw even if their own palette did
    // not change. findChildren() searches all levels.
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->update();
}

// Colours are resolved here once, so the palette is a snapshot: a change of appearance needs a new
// one, as applyDesktopChoice() and setForcedAppearance() install.
QPalette palette(Appearance appearance)
{
    auto c = [appearance](const DynamicColor& color) { return color.resolve(appearance); };
    QPalette p;
    p.setColor(QPalette::Window, c(canvas()));
    p.setColor(QPalette::WindowText, c(textPrimary()));
    p.setColor(QPalette::Base, c(textSurface()));
    p.setColor(QPalette::AlternateBase, c(surfaceMuted()));
    p.setColor(QPalette::Text, c(textPrimary()));
    p.setColor(QPalette::PlaceholderText, c(textTertiary()));
    p.setColor(QPalette::Button, c(surfaceMuted()));
    p.setColor(QPalette::ButtonText, c(textPrimary()));
    p.setColor(QPalette::BrightText, c(onAccent()));
    p.setColor(QPalette::Highlight, c(accent()));
    p.setColor(QPalette::HighlightedText, c(onAccent()));
    p.setColor(QPalette::Link, c(accent()));
    p.setColor(QPalette::ToolTipBase, c(cardSurface()));
    p.setColor(QPalette::ToolTipText, c(textPrimary()));
    p.setColor(QPalette::Light, c(cardSurface()));
    p.setColor(QPalette::Midlight, c(surfaceMuted()));
    p.setColor(QPalette::Mid, c(hairline()));
    p.setColor(QPalette::Dark, c(textTertiary()));
    p.setColor(QPalette::Shadow, c(textPrimary()));
    // setColor() without a group fills every group, so the dimmer disabled text has to be set
    // after the roles above.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c(textTertiary()));
    return p;
}

QColor withOpacity(QColor color, double opacity)
{
    // Scales rather than replaces: a colour at alpha 0.09 with opacity 0.5 ends at 0.045. The
    // colour is a copy, so the caller's stays as it was.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace VeltoTheme
