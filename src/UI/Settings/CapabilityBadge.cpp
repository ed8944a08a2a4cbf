/*
 * Paints a capability as a rounded capsule holding an icon, a title and a state symbol. The state
 * chooses the edge and symbol colour, the symbol itself and the fallback tool tip, with unknown
 * falling through to the neutral choice each time. sizeHint() and paintEvent() measure with the
 * same font and the same spacing constants, so a change to the layout in one must be made in the
 * other.
 */
#include "UI/Settings/CapabilityBadge.h"

#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "Util/Localization.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double sidePadding = 8;
constexpr double verticalPadding = 4;
constexpr double spacing = 5;

const VeltoTheme::DynamicColor& stateColor(LLMCapabilityState state)
{
    switch (state) {
    case LLMCapabilityState::supported: return VeltoTheme::success();
    case LLMCapabilityState::unsupported: return VeltoTheme::warning();
    case LLMCapabilityState::unknown: break;
    }
    return VeltoTheme::textSecondary();
}

} // namespace

CapabilityBadge::CapabilityBadge(const QString& title, const QString& icon, LLMCapabilityState state,
                                 std::optional<QString> detail, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_icon(icon)
    , m_state(state)
{
    // The tool tip is the only place the detail is kept; help() reads it back from there.
    setToolTip(detail ? *detail : defaultHelp(state));
    setAccessibleName(title);
    // Keeps layouts from stretching the capsule beyond sizeHint(), which paintEvent() relies on
    // for even padding.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString CapabilityBadge::stateSymbol(LLMCapabilityState state)
{
    switch (state) {
    case LLMCapabilityState::supported: return QStringLiteral("checkmark.circle.fill");
    case LLMCapabilityState::unsupported: return QStringLiteral("xmark.circle.fill");
    case LLMCapabilityState::unknown: break;
    }
    return QStringLiteral("minus.circle");
}

QString CapabilityBadge::defaultHelp(LLMCapabilityState state)
{
    switch (state) {
    case LLMCapabilityState::supported: return L("Actual test support");
    case LLMCapabilityState::unsupported: return L("The actual test failed");
    case LLMCapabilityState::unknown: break;
    }
    return L("Not tested yet");
}

// Both symbols are squares as high as the font. With a font height of 14 and a title 50 wide, the
// width is 16 + 28 + 10 + 50 = 104 and the height 14 + 8 = 22. Fractions are rounded up so that
// the content is not cut.
QSize CapabilityBadge::sizeHint() const
{
    const QFontMetricsF metrics(VeltoTypography::micro());
    const double symbol = metrics.height();
    const double width = sidePadding * 2 + symbol * 2 + spacing * 2 + metrics.horizontalAdvance(m_title);
    return QSize(int(std::ceil(width)), int(std::ceil(metrics.height() + verticalPadding * 2)));
}

void CapabilityBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto appearance = VeltoTheme::appearanceOf(this);
    // The inset is half the 0.75 pen width, so the outline falls wholly inside the widget instead
    // of being clipped at its border.
    const QRectF area = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);
    // Half the height as radius turns the ends into semicircles.
    const double radius = area.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(VeltoTheme::cardSurface().resolve(appearance));
    painter.drawRoundedRect(area, radius, radius);
    QColor edge = stateColor(m_state).resolve(appearance);
    // Scales the colour's own alpha instead of replacing it: an alpha of 0.8 becomes 0.28.
    edge.setAlphaF(edge.alphaF() * 0.35);
    painter.setPen(QPen(edge, 0.75));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(area, radius, radius);

    const QFont font = VeltoTypography::micro();
    const QFontMetricsF metrics(font);
    const double symbol = metrics.height();
    const QColor primary = VeltoTheme::textPrimary().resolve(appearance);
    // x moves along the content from left to right. With font height 14 and a title 50 wide, the
    // icon starts at 8, the title at 27 and the state symbol at 82, ending at 96 and leaving the 8
    // of right padding in a width of 104.
    double x = sidePadding;
    const double middle = height() / 2.0;
    VeltoSymbols::paint(painter, m_icon, QRectF(x, middle - symbol / 2, symbol, symbol), primary);
    x += symbol + spacing;
    painter.setFont(font);
    painter.setPen(primary);
    const double textWidth = metrics.horizontalAdvance(m_title);
    // The extra unit of width guards the last glyph against rounding; x still advances by the
    // measured width, so the spacing is unaffected.
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    x += textWidth + spacing;
    VeltoSymbols::paint(painter, stateSymbol(), QRectF(x, middle - symbol / 2, symbol, symbol),
                        stateColor(m_state).resolve(appearance));
}
#include "moc_CapabilityBadge.cpp"
