/*
 * Draws the symbols and rounded shapes of the guide and lays out rows that stack when they get
 * narrow. The two painted widgets keep their look as plain values: a setter stores the new value
 * and calls update(), and the theme colour is resolved while painting, so no finished colour is
 * stored. The stacking row works from the size hints of its widgets; the same sum answers the
 * parent's questions about size and, on a resize, picks the direction of the inner box layout.
 */
#include "UI/Settings/OnboardingParts.h"

#include "UI/DesignSystem/VeltoSymbols.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace OnboardingParts {

SymbolGlyph::SymbolGlyph(const QString& symbol, double pointSize, QFont::Weight weight,
                         const VeltoTheme::DynamicColor& color, QSize frame, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_pointSize(pointSize)
    , m_weight(weight)
    , m_color(color)
    , m_frame(frame)
{
    setFixedSize(frame);
    // Mouse events go to whatever lies beneath, so a glyph inside a button's content does not
    // swallow the click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolGlyph::setColor(const VeltoTheme::DynamicColor& color)
{
    m_color = color;
    update();
}

void SymbolGlyph::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

void SymbolGlyph::setRotation(double degrees)
{
    m_rotation = degrees;
    update();
}

void SymbolGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (m_rotation != 0) {
        // The painter rotates around its origin, so the origin moves to the centre and back;
        // otherwise the symbol would swing out of its frame.
        painter.translate(centre);
        painter.rotate(m_rotation);
        painter.translate(-centre);
    }
    VeltoSymbols::paintAt(painter, m_symbol, centre, m_pointSize, m_color.resolve(this), m_weight);
}

FilledShape::FilledShape(const VeltoTheme::DynamicColor& fill, double fillOpacity, double radius, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_fillOpacity(fillOpacity)
    , m_radius(radius)
{
}

void FilledShape::setFill(const VeltoTheme::DynamicColor& fill, double opacity)
{
    m_fill = fill;
    m_fillOpacity = opacity;
    update();
}

void FilledShape::setStroke(std::optional<VeltoTheme::DynamicColor> stroke, double opacity, double width)
{
    m_stroke = std::move(stroke);
    m_strokeOpacity = opacity;
    m_strokeWidth = width;
    update();
}

QColor FilledShape::fillColor() const
{
    return VeltoTheme::withOpacity(m_fill.resolve(this), m_fillOpacity);
}

QColor FilledShape::strokeColor() const
{
    return m_stroke ? VeltoTheme::withOpacity(m_stroke->resolve(this), m_strokeOpacity) : QColor(Qt::transparent);
}

void FilledShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so half its width would fall outside the widget. With a width of 1
    // the area shrinks by 0.5 on each side.
    const double inset = m_stroke ? m_strokeWidth / 2 : 0;
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const double radius = m_radius < 0 ? area.height() / 2 : m_radius;
    painter.setBrush(fillColor());
    painter.setPen(m_stroke ? QPen(strokeColor(), m_strokeWidth) : Qt::NoPen);
    painter.drawRoundedRect(area, radius, radius);
}

WrappingRow::WrappingRow(int spacing, QWidget* parent)
    : QWidget(parent)
    , m_spacing(spacing)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
    m_layout->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void WrappingRow::addWidget(QWidget* widget)
{
    // The constructor's stretch must stay last: the index equals the number of widgets so far, so
    // the new one lands just before it.
    m_layout->insertWidget(int(m_widgets.size()), widget, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_widgets.append(widget);
}

int WrappingRow::rowWidth() const
{
    int width = 0;
    for (const QWidget* widget : m_widgets)
        width += widget->sizeHint().width();
    return width + m_spacing * std::max(0, int(m_widgets.size()) - 1);
}

bool WrappingRow::isStacked() const
{
    return m_layout->direction() == QBoxLayout::TopToBottom;
}

QSize WrappingRow::sizeHint() const
{
    int height = 0;
    for (const QWidget* widget : m_widgets)
        height = std::max(height, widget->sizeHint().height());
    return {rowWidth(), height};
}

QSize WrappingRow::minimumSizeHint() const
{
    int width = 0;
    // The widest single widget sets the minimum, not the whole row; otherwise the parent could not
    // make the row narrow enough to stack.
    for (const QWidget* widget : m_widgets)
        width = std::max(width, widget->minimumSizeHint().width());
    return {width, heightForWidth(width)};
}

int WrappingRow::heightForWidth(int width) const
{
    int tallest = 0;
    int stacked = 0;
    for (const QWidget* widget : m_widgets) {
        tallest = std::max(tallest, widget->sizeHint().height());
        stacked += widget->sizeHint().height();
    }
    // Two hints of 100 and 60 with a spacing of 8 need 168: at 168 the tallest height is enough,
    // at 167 the stacked sum applies. resizeEvent uses the same test, so height and direction
    // agree.
    if (width >= rowWidth())
        return tallest;
    return stacked + m_spacing * std::max(0, int(m_widgets.size()) - 1);
}

void WrappingRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QBoxLayout::Direction wanted = width() >= rowWidth() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_layout->direction() != wanted) {
        m_layout->setDirection(wanted);
        // The other direction needs another height, so the parent layout has to ask again.
        updateGeometry();
    }
}

} // namespace OnboardingParts
