#pragma once

#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"

#include <QWidget>

#include <optional>

class QTextLayout;

// Text in a type role and a theme colour, drawn for the interface language and appearance in
// force when it paints. Wrapping text takes as many lines as its width needs (its height follows
// its width); otherwise it stays on one line at its full width.
class VeltoText : public QWidget {
    Q_OBJECT

public:
    VeltoText(const QString& text, VeltoTypography::Role role, const VeltoTheme::DynamicColor& color,
              QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    VeltoTypography::Role role() const { return m_role; }
    // The role's font, with this weight instead of the role's when one is set.
    void setWeight(std::optional<QFont::Weight> weight);
    QFont textFont() const;
    // Extra space between letters, in points (negative tightens); 0 draws the font as it is.
    void setLetterSpacing(double points);
    double letterSpacing() const { return m_letterSpacing; }

    void setColor(const VeltoTheme::DynamicColor& color);

    // Extra space between lines, in points.
    void setLineSpacing(double extra);
    double lineSpacing() const { return m_lineSpacing; }

    void setWrapping(bool wrapping);
    // Wrapping text shows at most this many lines, the last one cut with an ellipsis when text
    // remains; 0 shows every line.
    void setMaximumLines(int lines);
    int maximumLines() const { return m_maximumLines; }
    bool wrapping() const { return m_wrapping; }
    // Where one line that does not fit is cut (at the end by default).
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return m_elideMode; }

    // The lines the text takes at a width of the whole widget.
    int lineCount(int width) const;
    // Shows `text` in at most `maximumLines` lines at a width of the whole widget: a longer text
    // is cut on a character boundary and ends in an ellipsis on its last line. Without a width
    // yet the text is shown whole.
    void setTextWithinLines(const QString& text, int maximumLines, int width);
    // The height of the first line (to align a symbol with it).
    double firstLineHeight() const;

    bool hasHeightForWidth() const override { return m_wrapping; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lays the text out in `width` (the text's own width, without margins); returns its height.
    double layoutText(double width, QTextLayout& layout) const;
    void textChanged();

    QString m_text;
    VeltoTypography::Role m_role;
    VeltoTheme::DynamicColor m_color;
    std::optional<QFont::Weight> m_weight;
    double m_lineSpacing = 0;
    double m_letterSpacing = 0;
    int m_maximumLines = 0;
    bool m_wrapping = true;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
};
