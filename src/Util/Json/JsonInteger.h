#pragma once

#include <QJsonValue>

#include <optional>

// A JSON number read as a 64-bit signed integer: an integer literal within range, or a number
// whose value is whole and within range ("5.0"). Anything else (text, a fraction, a value beyond
// 64 bits, null) is not one.
namespace JsonInteger {

std::optional<qint64> from(const QJsonValue& value);

} // namespace JsonInteger
