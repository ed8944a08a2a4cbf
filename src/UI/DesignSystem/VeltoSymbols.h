#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// Symbol images by name ("doc.on.doc", "info.circle.fill", ...): one table maps each name to an
// SVG bundled in the application's resources, so no icon theme has to be installed. A symbol is
// drawn like a glyph of the system font: a square as tall as the font size, in one colour, its
// strokes heavier for heavier weights.
namespace VeltoSymbols {

// Every name the table knows, sorted.
QStringList names();
bool contains(const QString& name);
// The resource path of a symbol's SVG, empty for an unknown name.
QString resourcePath(const QString& name);

// Draws the symbol centred in `target`, as large as fits, in `color`. An unknown name draws
// nothing (and is logged once). Returns whether it drew.
bool paint(QPainter& painter, const QString& name, const QRectF& target, const QColor& color,
           QFont::Weight weight = QFont::Normal);

// Draws the symbol at a point size, centred on `center`.
bool paintAt(QPainter& painter, const QString& name, const QPointF& center, double pointSize, const QColor& color,
             QFont::Weight weight = QFont::Normal);

// The symbol as an icon in one colour (for standard buttons and actions).
QIcon icon(const QString& name, const QColor& color, QFont::Weight weight = QFont::Normal);

} // namespace VeltoSymbols
