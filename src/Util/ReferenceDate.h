#pragma once

#include <QDateTime>

#include <optional>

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

    // The stored seconds when a date can hold them: finite, and within the millisecond range of a
    // date (about 292 million years either side). Anything else is an undecodable value.
    static std::optional<ReferenceDate> fromStoredSeconds(double secondsSinceReference);
    bool isRepresentable() const;

    static ReferenceDate now();
    static ReferenceDate fromDateTime(const QDateTime& dateTime);
    static QDateTime referenceEpoch(); // 2001-01-01T00:00:00Z

    constexpr double seconds() const { return m_seconds; }
    QDateTime toDateTime() const; // UTC, millisecond precision; invalid when not representable

    constexpr bool operator==(const ReferenceDate&) const = default;
    constexpr auto operator<=>(const ReferenceDate&) const = default;

private:
    double m_seconds = 0;
};
