#pragma once

#include <QWidget>

class QVBoxLayout;
class SoftShadowEffect;

// A padded, rounded card around one content widget, with a soft shadow that takes no layout
// space. The plain card is the card surface with a hairline edge; the hero card adds the hero
// wash over the surface, a gradient glass edge and a wider shadow. The card's size is the
// content's size plus the padding on every side.
class VeltoCard : public QWidget {
    Q_OBJECT

public:
    enum class Style { Plain, Hero };

    VeltoCard(Style style, int padding, double cornerRadius, QWidget* parent = nullptr);

    // Takes the content (reparented into the card); a previous content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    Style style() const { return m_style; }
    int padding() const { return m_padding; }
    double cornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateShadow();

    Style m_style;
    int m_padding;
    double m_cornerRadius;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout;
    SoftShadowEffect* m_shadow;
};

// Wraps `content` in a plain card (the settings sections and most panes use padding 16,
// radius 12).
VeltoCard* veltoCard(QWidget* content, int padding, double cornerRadius, QWidget* parent = nullptr);
// Wraps `content` in a hero card (the top card of a page).
VeltoCard* veltoHeroCard(QWidget* content, int padding, double cornerRadius, QWidget* parent = nullptr);
