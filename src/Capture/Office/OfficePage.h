#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// The visible page of an Office document window as the reading bar works with it. Rectangles are
// global screen points, origin at the primary screen's top-left corner, y down.

// Which placement rules the page overlay uses.
enum class OfficePageLayout { document, spreadsheet };

// One recognised paragraph (or cell) of the page.
struct OfficeReadBlock {
    // Its place in the page's block list, from 0.
    int id = 0;
    // The first line's text, then one space and the text of each merged line.
    QString source;
    // The union of its lines.
    QRectF rect;
    // Each merged line's rectangle, in merge order; never empty.
    QList<QRectF> lines;
    // Absent until a translation is applied.
    std::optional<QString> translation;

    bool operator==(const OfficeReadBlock&) const = default;
};

// One capture of the page.
struct OfficePageSnapshot {
    // The recognised area (the paper) on screen.
    QRectF viewport;
    // In reading order, ids 0, 1, 2, ...
    QList<OfficeReadBlock> blocks;
    OfficePageLayout layout = OfficePageLayout::document;

    bool operator==(const OfficePageSnapshot&) const = default;
};
