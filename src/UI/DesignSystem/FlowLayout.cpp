/*
 * Wraps child items into rows that fit the available width. Measuring and placing share one
 * routine, arrange: heightForWidth runs it dry to learn the height, and setGeometry runs it again
 * to move the items, so both passes break rows at the same points. Items that report themselves
 * empty, such as hidden widgets, take neither room nor spacing. The layout owns the items handed
 * to it until takeAt gives them up.
 */
#include "UI/DesignSystem/FlowLayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int spacing, Qt::Alignment rowAlignment)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_rowAlignment(rowAlignment) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int FlowLayout::count() const {
    return int(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    // An index out of range yields null, which Qt relies on to end its walk over a layout.
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    // Height 0 is enough here, since a dry run reads only the width.
    return arrange(QRect(0, 0, width - margins.left() - margins.right(), 0), false) + margins.top() +
           margins.bottom();
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_spacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width, height).grownBy(margins);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    }
    return size.grownBy(contentsMargins());
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    // Rows are gathered first, so that each can be placed as a whole where it is aligned.
    struct Row {
        QList<QLayoutItem*> items;
        int width = 0;
        int height = 0;
    };
    QList<Row> rows;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // With spacing 8 and width 100, children of 40, 40 and 30 give 88 for the first two; the
        // third would need 126, so it starts a row. A child wider than the whole width still gets
        // a row to itself.
        if (rows.isEmpty() ||
            (!rows.last().items.isEmpty() && rows.last().width + m_spacing + size.width() > rect.width()))
            rows.append(Row{});
        Row& row = rows.last();
        row.width += (row.items.isEmpty() ? 0 : m_spacing) + size.width();
        row.height = std::max(row.height, size.height());
        row.items.append(item);
    }
    int used = 0;
    for (const Row& row : std::as_const(rows))
        used += row.height + m_spacing;
    // Each row added a trailing gap, so one is taken back: two rows of 20 give 56 - 8 = 48.
    // Without rows the clamp keeps the result at 0.
    used = std::max(0, used - m_spacing);
    // A taller place than the rows need holds them in its middle, as a box layout does.
    int y = rect.y() + (place ? std::max(0, (rect.height() - used) / 2) : 0);
    for (const Row& row : std::as_const(rows)) {
        if (place) {
            const int free = std::max(0, rect.width() - row.width);
            int x = rect.x();
            int gap = m_spacing;
            if (m_rowAlignment & Qt::AlignHCenter)
                x += free / 2;
            else if (m_rowAlignment & Qt::AlignRight)
                x += free;
            else if ((m_rowAlignment & Qt::AlignJustify) && row.items.size() > 1)
                gap += free / int(row.items.size() - 1);
            for (QLayoutItem* item : row.items) {
                const QSize size = item->sizeHint();
                item->setGeometry(QRect(QPoint(x, y + (row.height - size.height()) / 2), size));
                x += size.width() + gap;
            }
        }
        y += row.height + m_spacing;
    }
    return used;
}
