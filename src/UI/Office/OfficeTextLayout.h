#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextOption>

class QPainter;

// Wrapped text as the Office reading panels measure and draw it: lines laid out from the top of
// their box, each as tall as the font's line spacing (leading included), with `lineSpacing`
// points more between two lines.
namespace OfficeTextLayout {

// The height of `text` laid out in a box of `width` and unlimited height.
double height(const QString& text, const QFont& font, double width, double lineSpacing,
              QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere);

// Draws `text` into `box`: the lines that fit whole, the last of them ending in "…" when more
// text follows. Returns how many lines were drawn.
int draw(QPainter& painter, const QString& text, const QFont& font, const QRectF& box, double lineSpacing,
         QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere);

} // namespace OfficeTextLayout
