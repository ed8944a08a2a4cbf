#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <utility>

class QPainter;

// One selectable line of a source page: its cleaned text (at least two characters) and its
// rectangle in the page's own space (points, y up), clipped to the media box.
struct PDFLayoutBlock {
    QString text;
    QRectF bounds;

    bool operator==(const PDFLayoutBlock&) const = default;
};

// What a layout page lays over its source page: each translated line on a patch of the line's own
// background colour, in a size fitted to the line's box. The source page itself is not drawn here:
// the PDF library puts this drawing over an unchanged copy of it, so the page keeps its text and
// vectors. Coordinates are the page's own (y up); the drawing's lower-left corner is the media
// box's.
class PDFTranslatedLayoutView {
public:
    QRectF mediaBounds;
    QList<std::pair<PDFLayoutBlock, QString>> blocks;
    QImage pageBitmap; // the media box, rows from the top; may be null
    QString languageCode; // of the translations, for their faces

    // The size of the page this is drawn on: the media box rounded up to whole points, as the
    // page writer only makes pages of whole points.
    QSizeF pageSize() const;
    // Draws the patches and translations onto `painter`, whose origin is the top-left corner of a
    // page of pageSize().
    void draw(QPainter& painter) const;

    // The most common colour just outside a line: six samples above and below its ends and its
    // middle, grouped by colour quantised to 13 levels a channel; the average of the largest group
    // (the first met among equals), white without a bitmap or samples.
    QColor sampledBackground(const QRectF& around) const;
    // The largest size, to a quarter point between 4 and 22, at which `text` fits the box on one
    // line (with half a point to spare each way); 4 when it fits at no size.
    static double fittedFontSize(const QString& text, const QRectF& box, const QString& languageCode);
    // White on backgrounds whose luminance is below 0.48, black otherwise.
    static QColor textColor(const QColor& background);
};
