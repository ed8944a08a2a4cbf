#pragma once

#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"

#include "UI/DesignSystem/VeltoButton.h"

#include <QWidget>

#include <initializer_list>

class QBoxLayout;
class VeltoText;

// Small pieces the Text and Home panes lay out with.
namespace WorkbenchParts {

// A symbol alone, in a square of `side` points.
class SymbolIcon : public QWidget {
    Q_OBJECT

public:
    SymbolIcon(const QString& symbol, const VeltoTheme::DynamicColor& color, int side, QWidget* parent = nullptr);
    QString symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    VeltoTheme::DynamicColor m_color;
};

// A symbol in `color` before a line of text, as tall as the text's first line.
class SymbolText : public QWidget {
    Q_OBJECT

public:
    SymbolText(const QString& symbol, VeltoText* text, const VeltoTheme::DynamicColor& color, int spacing = 6,
               QWidget* parent = nullptr);

    VeltoText* text() const { return m_text; }
    QString symbol() const { return m_symbol; }

private:
    QString m_symbol;
    VeltoText* m_text;
};

// A borderless button whose caption is drawn in a colour of its own (the accent, for links),
// and in the tertiary text colour while it is disabled.
class TintedTextButton : public VeltoButton {
    Q_OBJECT

public:
    TintedTextButton(const QString& title, const VeltoTheme::DynamicColor& color, QWidget* parent = nullptr);
    VeltoText* caption() const { return m_caption; }

protected:
    void changeEvent(QEvent* event) override;

private:
    VeltoText* m_caption;
    VeltoTheme::DynamicColor m_color;
};

VeltoText* text(const QString& value, VeltoTypography::Role role, const VeltoTheme::DynamicColor& color,
                bool wrapping);
// A row or column of the widgets given (null ones skipped), with no margins; nullptr in the
// list at the place of a stretch is written as `stretch`.
QWidget* row(int spacing, std::initializer_list<QWidget*> children);
QWidget* column(int spacing, std::initializer_list<QWidget*> children);
// Stands for flexible space of at least `minimum` points in row() and column().
QWidget* stretch(int minimum = 0);

// Makes `page` the whole content of `pane`, scrolling vertically with its indicator shown and
// never sideways (the page follows the pane's width).
void fillWithScrollingPage(QWidget* pane, QWidget* page);

// Card titles are letter-spaced by -0.15 points, except in Chinese, Japanese and Korean.
double cardTitleTracking(const QString& languageCode);

} // namespace WorkbenchParts
