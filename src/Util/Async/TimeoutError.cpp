#include "Util/Async/TimeoutError.h"

#include "Util/Localization.h"

#include <cmath>
#include <limits>

namespace {

QString wholeSeconds(double seconds)
{
    const double whole = std::trunc(seconds);
    // Deadlines are small constants; anything beyond a 64-bit count is still written in decimal
    // rather than overflowing the conversion.
    if (std::isfinite(whole) && std::fabs(whole) < 9.0e18)
        return QString::number(static_cast<qint64>(whole));
    return QString::number(whole, 'f', 0);
}

} // namespace

TimeoutError::TimeoutError(double seconds)
    : m_seconds(seconds)
    , m_what(QStringLiteral("Operation timeout (%1 seconds).").arg(wholeSeconds(seconds)).toUtf8())
{
}

QString TimeoutError::description() const
{
    return Lf("Operation timeout (%1$@ seconds).", wholeSeconds(m_seconds));
}

const char* TimeoutError::what() const noexcept
{
    return m_what.constData();
}
