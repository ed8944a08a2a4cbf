#pragma once

#include <QWidget>

class VeltoButton;

// A pair of small arrow buttons that raise or lower a whole number by a step within bounds; the
// number itself is shown by the row the stepper sits in. Up and Down do the same from the keyboard.
class SettingsStepper : public QWidget {
    Q_OBJECT

public:
    SettingsStepper(qint64 minimum, qint64 maximum, qint64 step, qint64 value, QWidget* parent = nullptr);

    qint64 value() const { return m_value; }
    // Shows another value (the caller's state changed); reports nothing.
    void setValue(qint64 value);
    qint64 minimum() const { return m_minimum; }
    qint64 maximum() const { return m_maximum; }
    qint64 step() const { return m_step; }

    void stepUp();
    void stepDown();

    VeltoButton* upButton() const { return m_up; }
    VeltoButton* downButton() const { return m_down; }

Q_SIGNALS:
    // The user stepped; `value` is within the bounds. Not sent when a step at a bound leaves the
    // value where it was.
    void valueChanged(qint64 value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void stepBy(qint64 delta);

    qint64 m_minimum;
    qint64 m_maximum;
    qint64 m_step;
    qint64 m_value;
    VeltoButton* m_up;
    VeltoButton* m_down;
};
