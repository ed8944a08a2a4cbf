/*
 * Paints a button whose colours and scale come from a style, the button's state and the light or
 * dark appearance. Input handlers let QAbstractButton decide whether the button is down, then call
 * refreshLook(), which picks a target look and fades to it from whatever is displayed.
 * paintEvent() draws the blend of the two looks at the current progress. The label is either drawn
 * here from a symbol and a text or supplied as a child widget, and both the size hints and the
 * painting follow that choice.
 */
#include "UI/DesignSystem/VeltoButton.h"

#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoTypography.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Blends in premultiplied space, so a fade from transparent does not pass through grey.
QColor blend(const QColor& from, const QColor& to, double t)
{
    // An invalid colour means the look sets none, so there is nothing to mix and the switch
    // happens halfway.
    if (!from.isValid() || !to.isValid())
        return t < 0.5 ? from : to;
    if (t <= 0)
        return from;
    if (t >= 1)
        return to;
    const double fa = from.alphaF();
    const double ta = to.alphaF();
    const double a = fa + (ta - fa) * t;
    // Guards the division by the blended alpha below.
    if (a <= 0)
        return QColor(Qt::transparent);
    // Mixes colour times alpha, then divides the alpha out. From fully transparent black to opaque
    // white at 0.5, the channel is 0.5 / 0.5 = 1, so the result is white at half opacity, not
    // grey.
    auto channel = [&](double f, double g) { return (f * fa + (g * ta - f * fa) * t) / a; };
    return QColor::fromRgbF(float(channel(from.redF(), to.redF())), float(channel(from.greenF(), to.greenF())),
                            float(channel(from.blueF(), to.blueF())), float(a));
}

ButtonLook blend(const ButtonLook& from, const ButtonLook& to, double t)
{
    // A finished fade yields exactly the target look.
    if (t >= 1)
        return to;
    ButtonLook out;
    out.foreground = blend(from.foreground, to.foreground, t);
    out.background = blend(from.background, to.background, t);
    out.border = blend(from.border, to.border, t);
    out.scale = from.scale + (to.scale - from.scale) * t;
    return out;
}

// Styles that draw a 1-point inner border.
bool hasBorder(const ButtonStyle& style)
{
    return std::holds_alternative<InteractiveCardButtonStyle>(style)
           || std::holds_alternative<VeltoSecondaryButtonStyle>(style);
}

} // namespace

VeltoButton::VeltoButton(ButtonStyle style, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(std::move(style))
    , m_animation(new QVariantAnimation(this))
{
    setText(text);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // The animation only carries progress from 0 to 1; the looks are blended when painting, so one
    // animation serves every colour and the scale.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        update();
    });
    m_toState = buttonState();
    m_toAppearance = VeltoTheme::appearanceOf(this);
    // Both ends start equal, so the first paint shows the resting look with no fade.
    m_to = m_from = lookOf(m_style, m_toState, m_toAppearance);
    applyMetrics();
}

VeltoButton::~VeltoButton() = default;

void VeltoButton::setButtonStyle(const ButtonStyle& style, int animationMs)
{
    m_style = style;
    applyMetrics();
    // The fade starts from the old style's displayed look. A negative duration ends up as no
    // animation, because the cause is Immediate.
    refreshLook(Cause::Immediate, animationMs, true);
    // refreshLook() returns early when the looks are equal, yet the new style's corner radius or
    // icon size may still differ.
    update();
}

void VeltoButton::applyMetrics()
{
    // A button drawn from a symbol and a text keeps the size of its label (a caller that wants a
    // full-width button changes the policy); a caller's content sets its own.
    if (m_content)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void VeltoButton::setSymbol(const QString& name)
{
    if (m_symbol == name)
        return;
    m_symbol = name;
    updateGeometry();
    update();
}

void VeltoButton::setSymbolColor(std::optional<VeltoTheme::DynamicColor> color)
{
    m_symbolColor = std::move(color);
    update();
}

void VeltoButton::setLabelFont(std::optional<QFont> font)
{
    m_labelFont = std::move(font);
    updateGeometry();
    update();
}

QFont VeltoButton::labelFont() const
{
    // Measuring and drawing both take the font from here, so they agree on the label's width.
    return m_labelFont ? *m_labelFont : VeltoTypography::control();
}

void VeltoButton::setLabelInsets(const QMarginsF& insets)
{
    m_labelInsets = insets;
    // A content widget gets its insets from the layout, a drawn label from sizeHint() and
    // paintEvent().
    if (m_contentLayout)
        m_contentLayout->setContentsMargins(insets.toMargins());
    updateGeometry();
    update();
}

void VeltoButton::setContent(QWidget* content)
{
    // Setting the same widget again must stop here, or the code below would delete it and then use
    // it.
    if (m_content == content)
        return;
    if (m_content)
        delete m_content;
    m_content = content;
    if (content) {
        // The layout is made once and reused by later contents; a null content leaves it empty and
        // the button draws its own label again.
        if (!m_contentLayout) {
            m_contentLayout = new QHBoxLayout(this);
            m_contentLayout->setSpacing(0);
            m_contentLayout->setContentsMargins(m_labelInsets.toMargins());
        }
        // Every click on the label is the button's.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (QWidget* child : content->findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_contentLayout->addWidget(content);
        // refreshLook() recolours the content only when the look changes, so a new one needs the
        // current ink now.
        if (m_to.foreground.isValid()) {
            QPalette p = content->palette();
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                p.setColor(role, m_to.foreground);
            content->setPalette(p);
        }
    }
    applyMetrics();
}

ButtonState VeltoButton::buttonState() const
{
    return ButtonState{isEnabled(), m_hovered, isDown()};
}

ButtonLook VeltoButton::targetLook() const
{
    return lookOf(m_style, buttonState(), VeltoTheme::appearanceOf(this));
}

// While a fade runs this lies between the two looks; it is also where an interrupted fade
// continues from.
ButtonLook VeltoButton::displayedLook() const
{
    return blend(m_from, m_to, m_progress);
}

QPainterPath VeltoButton::shape() const
{
    const ButtonMetrics m = metricsOf(m_style);
    QRectF box = rect();
    if (m.iconSide) {
        // The icon shape is a centred square that never outgrows the widget: an icon side of 28 in
        // a 40 by 24 button becomes 24, from x = 8 to x = 32.
        const double side = std::min({*m.iconSide, box.width(), box.height()});
        const QPointF centre = box.center();
        box = QRectF(0, 0, side, side);
        box.moveCenter(centre);
    }
    return RoundedShape::continuous(box, m.cornerRadius);
}

// Moves the button to the look its present state calls for. A negative animationMs takes the
// style's own duration for a hover or press; other causes then switch at once.
void VeltoButton::refreshLook(Cause cause, int animationMs, bool easeInOut)
{
    const ButtonState state = buttonState();
    const auto appearance = VeltoTheme::appearanceOf(this);
    const ButtonLook target = lookOf(m_style, state, appearance);
    // Recorded even when the look turns out equal, because paintEvent() compares against these to
    // notice changes it was not told about.
    m_toState = state;
    m_toAppearance = appearance;
    if (target == m_to)
        return;
    const ButtonMetrics m = metricsOf(m_style);
    int duration = animationMs;
    if (duration < 0)
        duration = cause == Cause::Hover ? m.hoverAnimationMs : cause == Cause::Press ? m.pressAnimationMs : 0;
    // Must come before m_to and the progress change, since the displayed look is computed from
    // them. A press in the middle of a hover fade thus starts from the colours on screen without a
    // jump.
    m_from = displayedLook();
    m_to = target;
    // The content's text takes the target ink at once; only what the button paints itself is
    // faded.
    if (m_content && target.foreground.isValid()) {
        QPalette p = m_content->palette();
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(role, target.foreground);
        m_content->setPalette(p);
    }
    m_animation->stop();
    // A hidden button has nobody to show a fade to, so it goes straight to the end.
    if (duration <= 0 || !isVisible()) {
        m_progress = 1.0;
    } else {
        m_progress = 0.0;
        m_animation->setDuration(duration);
        m_animation->setEasingCurve(easeInOut ? QEasingCurve::InOutQuad : QEasingCurve::OutCubic);
        m_animation->start();
    }
    update();
}

void VeltoButton::setHovered(bool hovered)
{
    // Enter, hover and move events can all report the same pointer position, so repeats are
    // dropped here.
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    refreshLook(Cause::Hover);
}

bool VeltoButton::hitButton(const QPoint& pos) const
{
    // Tests the centre of the pixel against the rounded shape. QAbstractButton asks this too, so a
    // press in a cut-off corner does not count.
    return shape().contains(QPointF(pos) + QPointF(0.5, 0.5));
}

bool VeltoButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        setHovered(hitButton(static_cast<QEnterEvent*>(event)->position().toPoint()));
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Hover events also reach a disabled button, whose look still follows the pointer.
        setHovered(hitButton(static_cast<QHoverEvent*>(event)->position().toPoint()));
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        setHovered(false);
        break;
    default:
        break;
    }
    // The base class still gets each event, since this only tracks the pointer.
    return QAbstractButton::event(event);
}

void VeltoButton::mousePressEvent(QMouseEvent* event)
{
    // Handlers of the pressed signal run inside the base call and may delete the button, so
    // members are touched only while the pointer still holds.
    QPointer<VeltoButton> self(this);
    QAbstractButton::mousePressEvent(event);
    // Only a real change of the down state starts a press fade; a press the base class ignores,
    // such as one with another mouse button, leaves it alone.
    if (self && isDown() != m_wasDown) {
        m_wasDown = isDown();
        refreshLook(Cause::Press);
    }
}

void VeltoButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The click's handlers may close the view that holds this button.
    QPointer<VeltoButton> self(this);
    QAbstractButton::mouseReleaseEvent(event);
    if (self && isDown() != m_wasDown) {
        m_wasDown = isDown();
        refreshLook(Cause::Press);
    }
}

void VeltoButton::mouseMoveEvent(QMouseEvent* event)
{
    // While the mouse is held, dragging off the shape ends the hover look, and the base call then
    // lifts the down state, which the check below picks up.
    setHovered(hitButton(event->position().toPoint()));
    QAbstractButton::mouseMoveEvent(event);
    if (isDown() != m_wasDown) {
        m_wasDown = isDown();
        refreshLook(Cause::Press);
    }
}

void VeltoButton::keyPressEvent(QKeyEvent* event)
{
    QAbstractButton::keyPressEvent(event);
    // The base class presses the button on the space bar, so keys get the same fade as the mouse.
    if (isDown() != m_wasDown) {
        m_wasDown = isDown();
        refreshLook(Cause::Press);
    }
}

void VeltoButton::keyReleaseEvent(QKeyEvent* event)
{
    QPointer<VeltoButton> self(this);
    QAbstractButton::keyReleaseEvent(event);
    if (self && isDown() != m_wasDown) {
        m_wasDown = isDown();
        refreshLook(Cause::Press);
    }
}

void VeltoButton::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    // Losing focus while a key holds the button down can release it without a key release event.
    if (isDown() != m_wasDown) {
        m_wasDown = isDown();
        refreshLook(Cause::Press);
    }
}

void VeltoButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        refreshLook(Cause::Immediate);
    else if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

// The symbol takes a square as wide as the font's pixel size, plus a gap of 0.4 of it before a
// text. At 13 pixels that is 13 + 5 = 18 added to the text. drawLabel() repeats this sum, so both
// must change together.
QSizeF VeltoButton::labelSize() const
{
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    const double side = VeltoTypography::pixelSizeOf(font);
    double width = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
    if (!m_symbol.isEmpty())
        width += side + (text().isEmpty() ? 0 : std::round(side * 0.4));
    const double height = std::max(fm.height(), m_symbol.isEmpty() ? 0.0 : side);
    return QSizeF(width, height);
}

QSize VeltoButton::sizeHint() const
{
    if (m_content)
        return QAbstractButton::sizeHint();
    const ButtonMetrics m = metricsOf(m_style);
    // A style with a fixed icon side ignores the label and its insets.
    if (m.iconSide) {
        const int side = int(std::ceil(*m.iconSide));
        return QSize(side, side);
    }
    const QSizeF label = labelSize();
    double width = label.width() + m_labelInsets.left() + m_labelInsets.right();
    double height = label.height() + m_labelInsets.top() + m_labelInsets.bottom();
    if (m.textButton) {
        // Text buttons add the style's inset on both sides and keep a minimum height. A 40.3 wide
        // label with an inset of 12 and no label insets gives 64.3, rounded up to 65 so that the
        // text fits.
        width += 2 * m.horizontalInset;
        height = std::max(height, m.minimumHeight);
    }
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QSize VeltoButton::minimumSizeHint() const
{
    if (m_content)
        return QAbstractButton::minimumSizeHint();
    // A label is never truncated: the button keeps its full width on one line.
    return sizeHint();
}

void VeltoButton::drawLabel(QPainter& painter, const QRectF& area, const ButtonLook& look) const
{
    // A look without a foreground falls back to the ordinary label colour; a symbol colour of its
    // own overrides both for the symbol only.
    const QColor ink = look.foreground.isValid() ? look.foreground : SystemColors::label().resolve(this);
    const QColor symbolInk = m_symbolColor ? m_symbolColor->resolve(this) : ink;
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    const double side = VeltoTypography::pixelSizeOf(font);
    const double gap = text().isEmpty() || m_symbol.isEmpty() ? 0 : std::round(side * 0.4);
    const double symbolWidth = m_symbol.isEmpty() ? 0 : side;
    const double textWidth = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
    const double total = symbolWidth + gap + textWidth;
    // Centres symbol and text as one group, or starts at the left edge when they do not fit. In an
    // area 100 wide, a 13 symbol, 5 gap and 60 text total 78, so the symbol starts at 11 and the
    // text at 29.
    double x = total <= area.width() ? area.center().x() - total / 2 : area.left();
    if (!m_symbol.isEmpty()) {
        VeltoSymbols::paint(painter, m_symbol, QRectF(x, area.center().y() - side / 2, side, side), symbolInk,
                            QFont::Weight(font.weight()));
        x += symbolWidth + gap;
    }
    if (!text().isEmpty()) {
        const double room = std::max(0.0, area.right() - x);
        // Half a pixel of tolerance keeps rounding in the layout from eliding a text that fits.
        const QString shown = textWidth <= room + 0.5 ? text() : fm.elidedText(text(), Qt::ElideRight, room);
        painter.setFont(font);
        painter.setPen(ink);
        // The rectangle spans the full text width, so a text within that tolerance is not cut at
        // its end.
        painter.drawText(QRectF(x, area.top(), std::max(room, textWidth), area.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

void VeltoButton::setFocusRingShown(bool shown)
{
    if (m_focusRingShown == shown)
        return;
    m_focusRingShown = shown;
    update();
}

void VeltoButton::paintEvent(QPaintEvent*)
{
    // The appearance (or the state, set behind our back through setDown) may have changed since
    // the last look was chosen; such changes are not animated.
    if (m_animation->state() != QAbstractAnimation::Running
        && (VeltoTheme::appearanceOf(this) != m_toAppearance || !(buttonState().pressed == m_toState.pressed
                                                                   && buttonState().enabled == m_toState.enabled))) {
        // Brings the press tracking up to date, so the next input event does not take this change
        // for a new press or release.
        m_wasDown = isDown();
        refreshLook(Cause::Immediate);
    }
    const ButtonMetrics m = metricsOf(m_style);
    const ButtonLook look = displayedLook();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = shape();
    const QRectF box = path.boundingRect();
    if (look.scale != 1.0) {
        // Moving the centre to the origin and back makes the shape shrink or grow around its
        // middle instead of the top left corner.
        p.translate(box.center());
        p.scale(look.scale, look.scale);
        p.translate(-box.center());
    }
    if (look.background.alpha() > 0)
        p.fillPath(path, look.background);
    if (hasBorder(m_style) && look.border.alpha() > 0)
        RoundedShape::drawInsideStroke(p, box, m.cornerRadius, 1, look.border);
    // Besides an explicit request, the ring shows when the button has focus and Qt has marked the
    // window as navigated by keyboard, so a mouse click alone does not bring it up.
    if (m_focusRingShown || (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)))
        RoundedShape::drawInsideStroke(p, box, m.cornerRadius, 2,
                                       VeltoTheme::withOpacity(VeltoTheme::accent().resolve(this), 0.6));
    // The content is a child widget and paints itself over this background.
    if (m_content)
        return;
    QRectF area = box;
    if (m.textButton)
        area.adjust(m.horizontalInset, 0, -m.horizontalInset, 0);
    // Takes off the same insets that sizeHint() added, which leaves the label the room it was
    // measured for.
    area = area.marginsRemoved(m_labelInsets);
    drawLabel(p, area, look);
}
#include "moc_VeltoButton.cpp"
