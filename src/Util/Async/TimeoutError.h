#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// An operation did not finish within the time it was allowed (see withTimeout).
class TimeoutError : public std::exception {
public:
    explicit TimeoutError(double seconds);

    // The allowed time, in seconds.
    double seconds() const { return m_seconds; }
    // The user-facing message in the interface language; the seconds are shown as a whole number
    // (truncated, so 1.5 reads "1").
    QString description() const;
    const char* what() const noexcept override;

private:
    double m_seconds;
    QByteArray m_what;
};
