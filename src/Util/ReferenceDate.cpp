#include "Util/ReferenceDate.h"

#include <cmath>

namespace {
// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 referenceEpochMs = 978307200000LL;
} // namespace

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
    const qint64 ms = qint64(std::llround(m_seconds * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(referenceEpochMs + ms, Qt::UTC);
}
