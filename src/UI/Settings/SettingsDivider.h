#pragma once

#include <QWidget>

// The thin line between the rows of a settings section: the hairline colour at 65 %.
class SettingsDivider : public QWidget {
    Q_OBJECT

public:
    static constexpr double opacity = 0.65;

    explicit SettingsDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
