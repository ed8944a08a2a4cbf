/*
 * Supplies sample grapheme clusters and joins random picks into a text whose cluster boundaries
 * are known in advance, so a test can check segmentation against them. The same seed and count
 * give the same text.
 */
#include "support/ClusterTexts.h"

#include <QRandomGenerator>

namespace TestSupport {

const QStringList& sampleClusters()
{
    static const QStringList clusters{
        QStringLiteral("a"), QStringLiteral("Z"), QStringLiteral("e\u0301"), QStringLiteral("a\u0308\u0323"),
        QStringLiteral("ก"), QStringLiteral("กำ"), QStringLiteral("ที่"), QStringLiteral("น้ำ"), QStringLiteral("เ"),
        QStringLiteral("न"), QStringLiteral("नि"), QStringLiteral("हिं"), QStringLiteral("🇯🇵"), QStringLiteral("🇹🇭"),
        QStringLiteral("👨‍👩‍👧‍👦"), QStringLiteral("👩🏽‍💻"), QStringLiteral("❤️"), QStringLiteral("😀"), QStringLiteral("中"),
        QString::fromUcs4(U"\U00020000"), QStringLiteral("한"), QStringLiteral(" "), QStringLiteral(" \u0301"),
        QStringLiteral("\u3000"), QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("."), QStringLiteral("。"),
        QStringLiteral("!"), QStringLiteral("?")};
    return clusters;
}

ClusterText generatedClusterText(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    const QStringList& clusters = sampleClusters();
    ClusterText generated;
    generated.boundaries.append(0);
    for (int i = 0; i < count; ++i) {
        generated.text += clusters.at(random.bounded(int(clusters.size())));
        generated.boundaries.append(generated.text.size());
    }
    return generated;
}

} // namespace TestSupport
