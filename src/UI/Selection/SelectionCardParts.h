#pragma once

#include "UI/DesignSystem/VeltoTheme.h"

#include <QFont>
#include <QLabel>
#include <QTextEdit>
#include <QWidget>

#include <optional>

class QTimer;

// Small pieces the result card and its sections are drawn with.
namespace CardParts {

// Text in a font and a theme colour, resolved for the appearance the label is drawn in; wraps and
// can be selected unless told otherwise.
class Text : public QLabel {
    Q_OBJECT

public:
    Text(const QString& text, const QFont& font, const VeltoTheme::DynamicColor& color, QWidget* parent = nullptr);

    void setColor(const VeltoTheme::DynamicColor& color);
    // At most this many lines are shown (0: all); the rest is cut at the last line.
    void setMaximumLines(int lines);
    void setSelectable(bool selectable);
    QString fullText() const { return m_text; }
    void setFullText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshColor();
    void refreshText();

    VeltoTheme::DynamicColor m_color;
    QString m_text;
    int m_maximumLines = 0;
    bool m_refreshing = false;
};

// A text that grows while it streams in: a piece that continues the shown text is appended, and
// only the paragraph it lands in is laid out again (a label lays out and draws its whole text for
// every change). Wraps, can be selected, and is as high as its text; it never scrolls itself.
class StreamingText : public QTextEdit {
    Q_OBJECT

public:
    StreamingText(const QFont& font, const VeltoTheme::DynamicColor& color, QWidget* parent = nullptr);

    QString fullText() const { return m_text; }
    void setFullText(const QString& text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The card's body scrolls, not the text.
    void wheelEvent(QWheelEvent* event) override;

private:
    void refreshColor();

    VeltoTheme::DynamicColor m_color;
    QString m_text;
    int m_height = 0;
    bool m_refreshing = false;
};

// A one-point hairline rule.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A rounded fill behind its layout's content: a colour at an opacity, a corner radius (a capsule
// when the radius is half the height or more).
class Surface : public QWidget {
public:
    Surface(const VeltoTheme::DynamicColor& fill, double opacity, double cornerRadius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VeltoTheme::DynamicColor m_fill;
    double m_opacity;
    double m_cornerRadius;
};

// A text on a rounded fill (a tag or a chip), padded 6 left and right and 2 top and bottom.
QWidget* tag(const QString& text, const QFont& font, const VeltoTheme::DynamicColor& textColor,
             const VeltoTheme::DynamicColor& fill, double opacity, double cornerRadius, QWidget* parent = nullptr);

// A small indeterminate progress indicator that turns only while it is shown.
class Spinner : public QWidget {
public:
    explicit Spinner(int side = 16, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    int m_step = 0;
};

// A symbol drawn in a colour at a font's size.
class Symbol : public QWidget {
public:
    Symbol(const QString& name, const QFont& font, const VeltoTheme::DynamicColor& color, QWidget* parent = nullptr);
    QString name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QFont m_font;
    VeltoTheme::DynamicColor m_color;
};

// The secondary colour of labels and the primary ink a fill is tinted with.
const VeltoTheme::DynamicColor& secondary();
const VeltoTheme::DynamicColor& primary();
// The system orange of error texts.
const VeltoTheme::DynamicColor& orange();

} // namespace CardParts
