#pragma once

#include "UI/DesignSystem/VeltoButtonStyles.h"

#include <QAbstractButton>
#include <QFont>
#include <QMarginsF>
#include <QPainterPath>

#include <optional>

class QHBoxLayout;
class QVariantAnimation;

// A button drawn by one of the design system's button styles. Its label is a symbol and a text
// drawn in the style's label colour, or a widget of the caller's (a menu row, a whole card),
// which then keeps its own colours and leaves every click to the button.
//
// Hover is the pointer's presence over the rounded shape; changes of the look that hover or
// pressing cause ease out over the style's times.
class VeltoButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit VeltoButton(ButtonStyle style, const QString& text = QString(), QWidget* parent = nullptr);
    ~VeltoButton() override;

    const ButtonStyle& buttonStyle() const { return m_style; }
    // Changes the style or its parameters (a hover button's selected state, say); with
    // `animationMs` the look eases in and out to the new one over that time.
    void setButtonStyle(const ButtonStyle& style, int animationMs = 0);

    // A symbol drawn before the text (or alone), as tall as the label font.
    void setSymbol(const QString& name);
    QString symbol() const { return m_symbol; }
    // Draws the symbol in its own colour instead of the label's.
    void setSymbolColor(std::optional<VeltoTheme::DynamicColor> color);

    // The label's font; without one, the control font of the interface language in force.
    void setLabelFont(std::optional<QFont> font);
    QFont labelFont() const;

    // Space around the label inside the shape, for styles that size to their label.
    void setLabelInsets(const QMarginsF& insets);
    QMarginsF labelInsets() const { return m_labelInsets; }

    // A widget of the caller's as the label, in place of the symbol and text; the button takes
    // it (reparented) and deletes a previous one.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    bool isHovered() const { return m_hovered; }
    // Draws the keyboard-focus ring whether or not the button has the focus: for panels that
    // never take the keyboard yet point the user at one of their buttons.
    void setFocusRingShown(bool shown);
    bool focusRingShown() const { return m_focusRingShown; }
    ButtonState buttonState() const;
    // The look for the state now, and what is drawn now (they differ while a change eases in).
    ButtonLook targetLook() const;
    ButtonLook displayedLook() const;
    // The rounded shape that is drawn and takes clicks.
    QPainterPath shape() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Cause { Hover, Press, Immediate };
    void setHovered(bool hovered);
    void refreshLook(Cause cause, int animationMs = -1, bool easeInOut = false);
    QSizeF labelSize() const;
    void drawLabel(QPainter& painter, const QRectF& area, const ButtonLook& look) const;
    void applyMetrics();

    ButtonStyle m_style;
    QString m_symbol;
    std::optional<VeltoTheme::DynamicColor> m_symbolColor;
    std::optional<QFont> m_labelFont;
    QMarginsF m_labelInsets;
    QWidget* m_content = nullptr;
    QHBoxLayout* m_contentLayout = nullptr;
    bool m_hovered = false;
    bool m_focusRingShown = false;
    bool m_wasDown = false;
    ButtonLook m_from;
    ButtonLook m_to;
    ButtonState m_toState;
    std::optional<VeltoTheme::Appearance> m_toAppearance;
    double m_progress = 1.0;
    QVariantAnimation* m_animation;
};
