/*
 * Pairs captured blocks with translations that arrive later. The ticket returned by load() travels
 * with a translation request and comes back through apply(), which compares it with the current
 * one before touching the blocks. Signals go out between assignments, so a directly connected slot
 * on viewportChanged still sees the previous blocks and layout.
 */
#include "UI/Office/OfficeReadingPage.h"

#include <algorithm>

OfficeReadingPage::OfficeReadingPage(QObject* parent)
    : QObject(parent)
{
}

int OfficeReadingPage::completed() const
{
    return int(std::count_if(m_blocks.cbegin(), m_blocks.cend(),
                             [](const OfficeReadBlock& block) { return block.translation.has_value(); }));
}

QUuid OfficeReadingPage::load(const OfficePageSnapshot& snapshot)
{
    m_ticket = QUuid::createUuid();
    m_viewport = snapshot.viewport;
    Q_EMIT viewportChanged();
    m_blocks = snapshot.blocks;
    Q_EMIT blocksChanged();
    m_layout = snapshot.layout;
    Q_EMIT layoutChanged();
    return m_ticket;
}

std::optional<OfficeReadBlock> OfficeReadingPage::hit(const QPointF& point) const
{
    for (const OfficeReadBlock& block : m_blocks) {
        for (const QRectF& line : block.lines) {
            if (line.adjusted(-4, -3, 4, 3).contains(point))
                return block;
        }
    }
    return std::nullopt;
}

bool OfficeReadingPage::apply(const QStringList& translations, const QList<int>& indices, const QUuid& ticket)
{
    if (ticket != m_ticket || translations.size() != indices.size())
        return false;
    const qsizetype count = m_blocks.size();
    // The whole index list is checked before the first store, so a bad entry cannot leave the page
    // half translated. With 3 blocks, indices {0, 3} are refused together because 3 >= 3, and
    // block 0 keeps what it had.
    if (std::any_of(indices.cbegin(), indices.cend(), [count](int index) { return index < 0 || index >= count; }))
        return false;
    for (qsizetype j = 0; j < indices.size(); ++j) {
        m_blocks[indices.at(j)].translation = translations.at(j);
        Q_EMIT blocksChanged();
    }
    return true;
}

void OfficeReadingPage::clearTranslations()
{
    m_ticket = QUuid::createUuid();
    for (OfficeReadBlock& block : m_blocks)
        block.translation.reset();
    Q_EMIT blocksChanged();
}

void OfficeReadingPage::invalidate()
{
    m_ticket = QUuid::createUuid();
    m_blocks.clear();
    Q_EMIT blocksChanged();
    m_layout = OfficePageLayout::document;
    Q_EMIT layoutChanged();
}
#include "moc_OfficeReadingPage.cpp"
