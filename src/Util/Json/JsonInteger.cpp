#include "Util/Json/JsonInteger.h"

#include <QVariant>

#include <cmath>

namespace JsonInteger {

std::optional<qint64> from(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Integer literals keep all 64 bits; only a literal with a fraction or exponent became a double.
    if (value.toVariant().metaType().id() == QMetaType::LongLong)
        return value.toInteger();
    const double number = value.toDouble();
    // 2^63 is the first double outside the range; every double below it converts exactly.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(number) || std::trunc(number) != number || number < -limit || number >= limit)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace JsonInteger
