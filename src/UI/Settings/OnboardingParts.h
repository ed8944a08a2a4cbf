#pragma once

#include "UI/DesignSystem/VeltoTheme.h"

#include <QBoxLayout>
#include <QWidget>

#include <optional>

// Small drawn pieces of the onboarding guide and the permission card.
namespace OnboardingParts {

// One symbol at a point size, centred in a frame of the given width (and height), in a theme
// colour that may change.
class SymbolGlyph : public QWidget {
public:
    SymbolGlyph(const QString& symbol, double pointSize, QFont::Weight weight, const VeltoTheme::DynamicColor& color,
                QSize frame, QWidget* parent = nullptr);
    void setColor(const VeltoTheme::DynamicColor& color);
    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    // Turns the symbol by this many degrees (a closed disclosure's chevron points right).
    void setRotation(double degrees);
    QSize sizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    double m_pointSize;
    QFont::Weight m_weight;
    VeltoTheme::DynamicColor m_color;
    QSize m_frame;
    double m_rotation = 0;
};

// A rounded area filled with a theme colour and, optionally, outlined inside its edge.
class FilledShape : public QWidget {
public:
    // `radius` < 0 draws a capsule (half the height).
    FilledShape(const VeltoTheme::DynamicColor& fill, double fillOpacity, double radius, QWidget* parent = nullptr);
    void setFill(const VeltoTheme::DynamicColor& fill, double opacity = 1);
    void setStroke(std::optional<VeltoTheme::DynamicColor> stroke, double opacity = 1, double width = 1);
    QColor fillColor() const;
    QColor strokeColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VeltoTheme::DynamicColor m_fill;
    double m_fillOpacity;
    double m_radius;
    std::optional<VeltoTheme::DynamicColor> m_stroke;
    double m_strokeOpacity = 1;
    double m_strokeWidth = 1;
};

// Widgets side by side while the row is wide enough for all of them, else one under the other,
// each at its own width, aligned to the leading edge.
class WrappingRow : public QWidget {
public:
    explicit WrappingRow(int spacing, QWidget* parent = nullptr);
    void addWidget(QWidget* widget);
    bool isStacked() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowWidth() const;
    QList<QWidget*> m_widgets;
    int m_spacing;
    QBoxLayout* m_layout;
};

} // namespace OnboardingParts
