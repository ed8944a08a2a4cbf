#include "Util/ReferenceDate.h"

#include <cmath>

namespace {
// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 referenceEpochMs = 978307200000LL;
// Beyond this the milliseconds since the Unix epoch would not fit a signed 64-bit integer.
constexpr double largestSeconds = 9.2e15;
} // namespace

std::optional<ReferenceDate> ReferenceDate::fromStoredSeconds(double secondsSinceReference)
{
    const ReferenceDate date(secondsSinceReference);
    if (!date.isRepresentable())
        return std::nullopt;
    return date;
}

bool ReferenceDate::isRepresentable() const
{
    return std::isfinite(m_seconds) && std::abs(m_seconds) <= largestSeconds;
}

QDateTime ReferenceDate::referenceEpoch()
{
    return QDateTime::fromMSecsSinceEpoch(referenceEpochMs, Qt::UTC);
}

ReferenceDate ReferenceDate::now()
{
    return fromDateTime(QDateTime::currentDateTimeUtc());
}

ReferenceDate ReferenceDate::fromDateTime(const QDateTime& dateTime)
{
    return ReferenceDate(double(dateTime.toMSecsSinceEpoch() - referenceEpochMs) / 1000.0);
}

QDateTime ReferenceDate::toDateTime() const
{
    if (!isRepresentable())
        return QDateTime();
    const qint64 ms = qint64(std::llround(m_seconds * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(referenceEpochMs + ms, Qt::UTC);
}
