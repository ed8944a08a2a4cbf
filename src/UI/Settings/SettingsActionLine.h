#pragma once

#include "UI/DesignSystem/FirstFitLayout.h"

#include <QList>
#include <functional>

class QAbstractButton;

// The buttons under a settings card: side by side (10 apart, centred) when they fit the width,
// otherwise stacked (8 apart, leading). `build` makes the buttons, wired; it runs once for each
// arrangement, since a widget has one place.
class SettingsActionLine : public FirstFitLayout {
    Q_OBJECT

public:
    explicit SettingsActionLine(const std::function<QList<QAbstractButton*>()>& build, QWidget* parent = nullptr);

    // The buttons of the arrangement shown now, in order.
    QList<QAbstractButton*> buttons() const;
    // The shown button with this object name, or nullptr.
    QAbstractButton* button(const QString& objectName) const;
};
