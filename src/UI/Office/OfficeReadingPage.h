#pragma once

#include "Capture/Office/OfficePage.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <optional>

// The one page that Office reading shows: the blocks of the last capture with the translations
// applied so far, the screen rectangle they were recognised in, and the layout. A ticket names the
// loaded contents; every load, clearing of translations and invalidation takes a new one, so a
// translation that arrives for an older page is refused. Rectangles and points are in the
// top-left screen space. Main thread only.
class OfficeReadingPage : public QObject {
    Q_OBJECT

public:
    explicit OfficeReadingPage(QObject* parent = nullptr);

    QList<OfficeReadBlock> blocks() const { return m_blocks; }
    QRectF viewport() const { return m_viewport; }
    OfficePageLayout layout() const { return m_layout; }
    QUuid ticket() const { return m_ticket; }
    // How many blocks carry a translation (an empty one counts).
    int completed() const;

    // Takes the snapshot's contents under a new ticket, which it returns; publishes the viewport,
    // then the blocks, then the layout.
    QUuid load(const OfficePageSnapshot& snapshot);
    // The first block one of whose lines, widened by 4 points left and right and 3 up and down,
    // holds the point: the hit area is each line's, not the block's.
    std::optional<OfficeReadBlock> hit(const QPointF& point) const;
    // Stores translations[j] as the translation of block indices[j], each store published on its
    // own, and answers true; answers false and stores nothing when the ticket is not the current
    // one, the lists differ in length or any index lies outside the blocks.
    bool apply(const QStringList& translations, const QList<int>& indices, const QUuid& ticket);
    // Keeps the blocks without their translations under a new ticket.
    void clearTranslations();
    // Shows nothing until the next load: no blocks, the document layout, a new ticket. The
    // viewport keeps its last value.
    void invalidate();

Q_SIGNALS:
    void blocksChanged();
    void viewportChanged();
    void layoutChanged();

private:
    QList<OfficeReadBlock> m_blocks;
    QRectF m_viewport;
    OfficePageLayout m_layout = OfficePageLayout::document;
    QUuid m_ticket = QUuid::createUuid();
};
