/*
 * Paints a symbol on a tinted rounded square, through a static function that takes colours already
 * resolved and a fixed-size widget that resolves its own colours and calls that function on each
 * paint.
 */
#include "UI/DesignSystem/VeltoGlyphBadge.h"

#include "UI/DesignSystem/Decorative.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoSymbols.h"

#include <QPainter>

#include <cmath>

// The tint is kept by reference and resolved at each paint, so the object passed in must outlive
// the badge; a temporary would dangle.
VeltoGlyphBadge::VeltoGlyphBadge(const QString& symbol, const VeltoTheme::DynamicColor& tint, double size, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_tint(tint)
    , m_size(size)
{
    setFixedSize(sizeHint());
    markDecorative(this);
}

QSize VeltoGlyphBadge::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void VeltoGlyphBadge::paintBadge(QPainter& p, const QRectF& box, const QString& symbol, const QColor& tint,
                                 const QColor& surface)
{
    // The shorter side sets the measures: a box of 40 by 30 gets a centred square of 30 with a
    // radius of 8.1 and a symbol of 15.
    const double s = std::min(box.width(), box.height());
    QRectF square(0, 0, s, s);
    square.moveCenter(box.center());
    const double radius = 0.27 * s;
    const QPainterPath shape = RoundedShape::continuous(square, radius);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(shape, surface);
    p.fillPath(shape, VeltoTheme::withOpacity(tint, 0.12));
    RoundedShape::drawInsideStroke(p, square, radius, 0.75, VeltoTheme::withOpacity(tint, 0.18));
    VeltoSymbols::paintAt(p, symbol, square.center(), 0.5 * s, tint, QFont::Medium);
    p.restore();
}

void VeltoGlyphBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRectF box(0, 0, m_size, m_size);
    box.moveCenter(QRectF(rect()).center());
    paintBadge(p, box, m_symbol, m_tint.resolve(this), VeltoTheme::cardSurface().resolve(this));
}
#include "moc_VeltoGlyphBadge.cpp"
