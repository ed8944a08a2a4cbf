#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Internet date-times as servers send them ("2026-03-01T00:00:00Z", "2026-03-01T08:30:00.250+08:00"):
// a full date, "T", a time with or without fractional seconds, and a zone that is "Z" or a
// numeric offset. A text without a zone names no instant and is refused, as is anything else
// that does not match exactly (QDateTime's own ISO reader would take it as local time).
namespace InternetDateTime {

std::optional<QDateTime> parse(const QString& text);

} // namespace InternetDateTime
