/*
 * Paints a two-state switch directly from the button's checked, enabled and focus state, with no
 * animation between the two ends.
 */
#include "UI/DesignSystem/VeltoSwitch.h"

#include "UI/DesignSystem/VeltoTheme.h"

#include <QPainter>
#include <QPainterPath>

VeltoSwitch::VeltoSwitch(const QString& label, bool small, QWidget* parent)
    : QAbstractButton(parent)
    , m_small(small)
{
    setCheckable(true);
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize VeltoSwitch::sizeHint() const
{
    return m_small ? QSize(32, 18) : QSize(40, 22);
}

bool VeltoSwitch::hitButton(const QPoint& pos) const
{
    // The whole widget reacts to a click, including the space around the track when a layout makes
    // the widget larger.
    return rect().contains(pos);
}

void VeltoSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track keeps its hinted size and is centred, so a larger widget does not stretch it.
    const QSizeF size = sizeHint();
    const QRectF track(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size);
    const double radius = track.height() / 2.0;
    QColor fill = isChecked() ? VeltoTheme::accent().resolve(this) : VeltoTheme::surfaceMuted().resolve(this);
    if (!isEnabled())
        fill = VeltoTheme::withOpacity(fill, 0.5);
    QPainterPath shape;
    shape.addRoundedRect(track, radius, radius);
    painter.fillPath(shape, fill);
    if (!isChecked())
        painter.strokePath(shape, QPen(VeltoTheme::hairline().resolve(this), 1));
    if (hasFocus()) {
        QPen focus(VeltoTheme::withOpacity(VeltoTheme::accent().resolve(this), 0.5), 2);
        painter.strokePath(shape, focus);
    }
    // The knob leaves 2 free on all sides: in the 40 x 22 track it is 18 across and starts at 2
    // when off and at 40 - 2 - 18 = 20 when on.
    const double inset = 2;
    const double knob = track.height() - 2 * inset;
    const double x = isChecked() ? track.right() - inset - knob : track.left() + inset;
    painter.setPen(QPen(VeltoTheme::withOpacity(QColor(0, 0, 0), 0.18), 0.5));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QRectF(x, track.top() + inset, knob, knob));
}
#include "moc_VeltoSwitch.cpp"
