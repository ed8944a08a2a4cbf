#pragma once

#include "UI/DesignSystem/VeltoTheme.h"

#include <QWidget>

class VeltoText;

// A symbol before a text, as tall as the text's first line and aligned with it, in a colour of
// the theme; the text wraps beside it as it would alone.
class VeltoSymbolLabel : public QWidget {
    Q_OBJECT

public:
    VeltoSymbolLabel(const QString& symbol, VeltoText* text,
                     const VeltoTheme::DynamicColor& color = VeltoTheme::textPrimary(), QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    VeltoText* text() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_symbol;
    VeltoText* m_text;
    VeltoTheme::DynamicColor m_color;
    QWidget* m_icon = nullptr;
};
