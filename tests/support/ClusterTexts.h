#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace TestSupport {

// A generated text whose user-perceived characters are known, so a test can tell where every cut
// may fall.
struct ClusterText {
    QString text;
    QList<qsizetype> boundaries; // 0, then the UTF-16 offset at which each character ends

    int count() const { return int(boundaries.size()) - 1; }
    // The first n characters.
    QString prefix(int n) const { return text.left(boundaries.at(n)); }
};

// Characters that never join their neighbours: Thai and Devanagari clusters, flags, ZWJ and
// skin-tone emoji, letters with combining marks, characters outside the BMP, blanks (a space
// carrying a combining mark among them), line breaks and sentence ends.
const QStringList& sampleClusters();

// `count` characters drawn from sampleClusters(), the same ones for the same seed.
ClusterText generatedClusterText(quint32 seed, int count);

} // namespace TestSupport
