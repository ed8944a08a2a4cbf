#pragma once

#include <QDateTime>

// A point in time stored as seconds since 2001-01-01 00:00:00 UTC, the form the stored files and
// the community edition's files use. The seconds are kept exactly as read, so a file written back
// is identical to the one read.
class ReferenceDate {
public:
    constexpr ReferenceDate() = default;
    constexpr explicit ReferenceDate(double secondsSinceReference)
        : m_seconds(secondsSinceReference)
    {
    }

    static ReferenceDate now();
    static ReferenceDate fromDateTime(const QDateTime& dateTime);
    static QDateTime referenceEpoch(); // 2001-01-01T00:00:00Z

    constexpr double seconds() const { return m_seconds; }
    QDateTime toDateTime() const; // UTC, millisecond precision

    constexpr bool operator==(const ReferenceDate&) const = default;
    constexpr auto operator<=>(const ReferenceDate&) const = default;

private:
    double m_seconds = 0;
};
