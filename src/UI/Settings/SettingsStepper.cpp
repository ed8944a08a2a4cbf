/*
 * Steps a whole number by buttons or arrow keys, all of which end in stepBy, the one place that
 * applies the bounds and sends valueChanged. setValue stores what it is given without a signal, so
 * a receiver may call it while handling valueChanged without starting a loop.
 */
#include "UI/Settings/SettingsStepper.h"

#include "UI/DesignSystem/VeltoButton.h"
#include "Util/Localization.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The button shows only a symbol, so the name is what assistive technologies read. Auto-repeat
// sends clicked again and again while it is held, one step each time. Two of these, 20 by 13,
// stack to 20 by 26.
VeltoButton* arrow(const char* symbol, const QString& name)
{
    auto* button = new VeltoButton(IconButtonStyle{false, 14, 4});
    button->setSymbol(QString::fromLatin1(symbol));
    button->setAccessibleName(name);
    button->setFixedSize(20, 13);
    button->setAutoRepeat(true);
    return button;
}

} // namespace

SettingsStepper::SettingsStepper(qint64 minimum, qint64 maximum, qint64 step, qint64 value, QWidget* parent)
    : QWidget(parent)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_step(step)
    , m_value(value)
    , m_up(arrow("chevron.up", L("Increase")))
    , m_down(arrow("chevron.down", L("Decrease")))
{
    setFocusPolicy(Qt::TabFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_up, &QAbstractButton::clicked, this, &SettingsStepper::stepUp);
    connect(m_down, &QAbstractButton::clicked, this, &SettingsStepper::stepDown);
}

void SettingsStepper::setValue(qint64 value)
{
    m_value = value;
}

void SettingsStepper::stepUp()
{
    stepBy(m_step);
}

void SettingsStepper::stepDown()
{
    stepBy(-m_step);
}

// Needs minimum <= maximum, as std::clamp does. With bounds 0 to 10 and step 1, a value of 15
// becomes 10 whether the step is up or down, while a step up from 10 stays at 10 and sends
// nothing.
void SettingsStepper::stepBy(qint64 delta)
{
    // A stored value outside the bounds comes back inside them with the first step.
    const qint64 next = std::clamp(m_value + delta, m_minimum, m_maximum);
    if (next == m_value)
        return;
    // Stored before the signal, so a receiver that asks value() gets the new number.
    m_value = next;
    Q_EMIT valueChanged(m_value);
}

void SettingsStepper::keyPressEvent(QKeyEvent* event)
{
    // Other keys go to the base class, which ignores them so that the parent gets them.
    if (event->key() == Qt::Key_Up)
        stepUp();
    else if (event->key() == Qt::Key_Down)
        stepDown();
    else
        QWidget::keyPressEvent(event);
}
#include "moc_SettingsStepper.cpp"
