/*
 * Writes a block as a JSON object and reads it back strictly: a missing key or a wrong type gives
 * no block instead of default values.
 */
#include "Capture/CapturedBlock.h"

#include <cmath>
#include <limits>

QJsonObject CapturedBlock::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("text"), text}};
}

std::optional<CapturedBlock> CapturedBlock::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue text = object.value(QLatin1String("text"));
    if (!id.isDouble() || !text.isString())
        return std::nullopt;
    // JSON has one number type: 2.5 or 1e12 is not a block position.
    const double number = id.toDouble();
    // The range is checked before the cast, because converting a double that does not fit into int
    // is undefined. 3.0 is accepted as 3, while 3000000000 is whole but too large.
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return CapturedBlock{int(number), text.toString()};
}
