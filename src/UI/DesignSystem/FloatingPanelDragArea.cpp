/*
 * Paints a symbol and a title, and covers them with a child drag view that receives the mouse. The
 * constructor hands the drag callback to that view through a handle; resizing keeps the view as
 * large as the strip. Measuring and painting share the same font and spacing constants, so the
 * size hint matches what is drawn.
 */
#include "UI/DesignSystem/FloatingPanelDragArea.h"

#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "Util/Localization.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The secondary-heading text size of the title row.
constexpr double subheadline = 11;
constexpr double spacing = 7;

} // namespace

FloatingPanelDragArea::FloatingPanelDragArea(const QString& title, const QString& icon, std::function<void()> onDrag,
                                             QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_icon(icon)
{
    // Only the drag hook and the cursor matter here; the other hooks keep the handle's defaults,
    // which do nothing.
    FloatingPanelDragHandle handle;
    handle.onDrag = std::move(onDrag);
    m_view = handle.makeView(this);
    setFixedHeight(stripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(L("Press and hold the title bar and drag the floating layer"));
}

QSize FloatingPanelDragArea::sizeHint() const
{
    const QFontMetricsF metrics(VeltoTypography::systemFont(subheadline, QFont::DemiBold));
    // The symbol counts as a square of the text size, so the title starts at 11 + 7 = 18; rounding
    // up keeps the last glyph from being elided.
    return QSize(int(std::ceil(subheadline + spacing + metrics.horizontalAdvance(m_title))), stripHeight);
}

QSize FloatingPanelDragArea::minimumSizeHint() const
{
    // The title may shrink away entirely, because painting elides it.
    return QSize(int(subheadline), stripHeight);
}

void FloatingPanelDragArea::resizeEvent(QResizeEvent* event)
{
    m_view->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void FloatingPanelDragArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double mid = stripHeight / 2.0;
    double x = 0;
    // The title moves right only if a symbol was painted; otherwise it starts at the left edge. A
    // strip 100 wide leaves it 82 or 100.
    if (VeltoSymbols::paintAt(p, m_icon, QPointF(subheadline / 2.0, mid), subheadline,
                              VeltoTheme::accent().resolve(this), QFont::Medium))
        x = subheadline + spacing;
    const QFont font = VeltoTypography::systemFont(subheadline, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(VeltoTheme::textPrimary().resolve(this));
    const QString text = metrics.elidedText(m_title, Qt::ElideRight, std::max(0.0, width() - x));
    // Centres the text's ascent and descent on the middle line: with ascent 10 and descent 3 the
    // baseline is 14 + 3.5 = 17.5.
    const double baseline = mid + (metrics.ascent() - metrics.descent()) / 2.0;
    p.drawText(QPointF(x, baseline), text);
}
#include "moc_FloatingPanelDragArea.cpp"
