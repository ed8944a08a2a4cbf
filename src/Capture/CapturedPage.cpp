/*
 * Gives each new page its identifier and UTC capture time, and derives joined texts and a merged
 * copy from its blocks. The merging makes one pass over the blocks, holding short texts in a group
 * that is written out as one block as soon as a block cannot join it.
 */
#include "Capture/CapturedPage.h"

#include "Util/Text/Graphemes.h"
#include "Util/Text/Uuid.h"

CapturedPage::CapturedPage()
    : id(Uuid::create())
    , capturedAt(QDateTime::currentDateTimeUtc())
{
}

QStringList CapturedPage::texts() const
{
    QStringList result;
    result.reserve(blocks.size());
    for (const CapturedBlock& block : blocks)
        result.append(block.text);
    return result;
}

QString CapturedPage::fullText() const
{
    return texts().join(QLatin1Char('\n'));
}

CapturedPage CapturedPage::consolidatingShortBlocks(int shortThreshold, int maxMerged) const
{
    static const QString separator(QChar(0x3000));

    QList<CapturedBlock> merged;
    QStringList group;
    int pendingLength = 0;
    const auto append = [&merged](const QString& text) { merged.append(CapturedBlock{int(merged.size()), text}); };
    const auto flush = [&] {
        if (group.isEmpty())
            return;
        append(group.join(separator));
        group.clear();
        pendingLength = 0;
    };

    for (const CapturedBlock& block : blocks) {
        const int length = Graphemes::count(block.text);
        // With a threshold of 10 and a maximum of 20, lengths 8, 9 and 6 give a merged block of
        // 17; 17 + 6 exceeds 20, so the third stands alone.
        if (length <= shortThreshold && pendingLength + length <= maxMerged) {
            group.append(block.text);
            pendingLength += length;
            continue;
        }
        // A short block that does not fit the group stands alone; the next short one starts anew.
        flush();
        append(block.text);
    }
    flush();

    CapturedPage page = *this;
    page.blocks = merged;
    return page;
}
