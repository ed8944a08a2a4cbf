#pragma once

#include "UI/DesignSystem/VeltoTheme.h"

#include <QWidget>

// A rounded, tinted square holding a symbol: the symbol, a faint wash and a faint edge all in
// the tint, over the card surface.
class VeltoGlyphBadge : public QWidget {
    Q_OBJECT

public:
    // `tint` is a theme colour (resolved per appearance).
    VeltoGlyphBadge(const QString& symbol, const VeltoTheme::DynamicColor& tint, double size, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    double badgeSize() const { return m_size; }
    QSize sizeHint() const override;

    static void paintBadge(QPainter& painter, const QRectF& box, const QString& symbol, const QColor& tint,
                           const QColor& surface);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    const VeltoTheme::DynamicColor& m_tint;
    double m_size;
};
