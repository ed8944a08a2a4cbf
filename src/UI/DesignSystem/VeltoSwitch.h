#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track, in the accent colour while on, with a round knob at the
// end that is on. Checkable; its text is its accessible name and is not drawn (the row it sits
// in shows the label). `small` is the size that sits in a row of caption text.
class VeltoSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit VeltoSwitch(const QString& label, bool small = false, QWidget* parent = nullptr);

    bool isSmall() const { return m_small; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    bool m_small;
};
