/*
 * Draws a rounded surface behind one owned widget and gives it a soft shadow through a graphics
 * effect. The layout supplies the padding, while painting covers the whole rect beneath the
 * content. Style and corner radius are fixed at construction and feed both the painting and the
 * shadow, so the two outlines agree. The shadow's colour is resolved again when the palette or
 * parent changes and on each paint.
 */
#include "UI/DesignSystem/VeltoCard.h"

#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/SoftShadow.h"
#include "UI/DesignSystem/VeltoTheme.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

VeltoCard::VeltoCard(Style style, int padding, double cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_padding(padding)
    , m_cornerRadius(cornerRadius)
    , m_layout(new QVBoxLayout(this))
    , m_shadow(new SoftShadowEffect(this))
{
    m_layout->setContentsMargins(padding, padding, padding, padding);
    m_layout->setSpacing(0);
    setGraphicsEffect(m_shadow);
    updateShadow();
}

void VeltoCard::setContent(QWidget* content)
{
    // Without this check, passing the current content again would delete it below and then hand
    // the dangling pointer to the layout.
    if (m_content == content)
        return;
    if (m_content) {
        m_layout->removeWidget(m_content);
        delete m_content;
    }
    // A null content is allowed and leaves the card empty; otherwise adding it to the layout makes
    // the card its parent.
    m_content = content;
    if (content)
        m_layout->addWidget(content);
}

void VeltoCard::updateShadow()
{
    SoftShadowEffect::Spec spec;
    spec.cornerRadius = m_cornerRadius;
    spec.blurRadius = m_style == Style::Hero ? 8 : 6;
    spec.offset = QPointF(0, 2);
    spec.color = VeltoTheme::subtleShadow().resolve(this);
    m_shadow->setSpec(spec);
}

void VeltoCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::DynamicPropertyChange
        || event->type() == QEvent::ParentChange)
        updateShadow();
    QWidget::changeEvent(event);
}

void VeltoCard::paintEvent(QPaintEvent*)
{
    // The shadow colour follows the appearance, which may have been forced on an ancestor since.
    updateShadow();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const QPainterPath shape = RoundedShape::continuous(box, m_cornerRadius);
    p.fillPath(shape, VeltoTheme::cardSurface().resolve(this));
    // Both hero layers are resolved against the full box, so they span the card whatever its size.
    // The wash has to come after the surface fill, which would otherwise be painted over it.
    if (m_style == Style::Hero) {
        p.fillPath(shape, VeltoTheme::heroWash().resolve(box, this));
        RoundedShape::drawInsideStroke(p, box, m_cornerRadius, 1, VeltoTheme::glassEdge().resolve(box, this));
    } else {
        RoundedShape::drawInsideStroke(p, box, m_cornerRadius, 1, VeltoTheme::hairline().resolve(this));
    }
}

VeltoCard* veltoCard(QWidget* content, int padding, double cornerRadius, QWidget* parent)
{
    auto* card = new VeltoCard(VeltoCard::Style::Plain, padding, cornerRadius, parent);
    card->setContent(content);
    return card;
}

VeltoCard* veltoHeroCard(QWidget* content, int padding, double cornerRadius, QWidget* parent)
{
    auto* card = new VeltoCard(VeltoCard::Style::Hero, padding, cornerRadius, parent);
    card->setContent(content);
    return card;
}
#include "moc_VeltoCard.cpp"
