/*
 * Paints a short text on a rounded plate and sizes the widget to fit it. The size hint and the
 * painting use the same font and insets, so the text has exactly the room it was measured for;
 * change them together. The accessible name follows the text.
 */
#include "UI/DesignSystem/KeycapBadge.h"

#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr double horizontalInset = 6;
constexpr double verticalInset = 2;
constexpr double radius = 5;
} // namespace

KeycapBadge::KeycapBadge(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void KeycapBadge::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(text);
    // The hint depends on the text, so the parent layout has to ask for it again; a repaint alone
    // would keep the old size.
    updateGeometry();
    update();
}

QSize KeycapBadge::sizeHint() const
{
    const QFontMetricsF fm(VeltoTypography::monoCaption());
    // Rounded up so that the text is not cut: an advance of 20.3 plus 12 of insets gives 33.
    return QSize(int(std::ceil(fm.horizontalAdvance(m_text) + 2 * horizontalInset)),
                 int(std::ceil(fm.height() + 2 * verticalInset)));
}

void KeycapBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    p.fillPath(RoundedShape::continuous(box, radius), VeltoTheme::surfaceMuted().resolve(this));
    RoundedShape::drawInsideStroke(p, box, radius, 0.75, VeltoTheme::hairline().resolve(this));
    p.setFont(VeltoTypography::monoCaption());
    p.setPen(VeltoTheme::textSecondary().resolve(this));
    p.drawText(box.adjusted(horizontalInset, verticalInset, -horizontalInset, -verticalInset),
               Qt::AlignCenter | Qt::TextSingleLine, m_text);
}
#include "moc_KeycapBadge.cpp"
