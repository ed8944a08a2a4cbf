#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// One text block of a captured page. `id` is the block's position, from 0, within the page that
// produced it.
struct CapturedBlock {
    int id = 0;
    QString text;

    // {"id": <integer>, "text": <string>}
    QJsonObject toJson() const;
    // Both keys are required, "id" a whole number and "text" a string; other keys are ignored.
    static std::optional<CapturedBlock> fromJson(const QJsonValue& value);

    bool operator==(const CapturedBlock&) const = default;
};

inline size_t qHash(const CapturedBlock& block, size_t seed = 0) noexcept
{
    return qHashMulti(seed, block.id, block.text);
}
