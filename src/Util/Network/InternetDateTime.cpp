/*
 * Turns a date-time text into a UTC instant in a single pass: a regular expression checks the
 * shape and splits the fields, QDate and QTime check their ranges, and the zone offset is applied
 * last.
 */
#include "Util/Network/InternetDateTime.h"

#include <QRegularExpression>

namespace InternetDateTime {

std::optional<QDateTime> parse(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[Tt](\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(?:([Zz])|([+-])(\d{2}):(\d{2}))$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    // Fractions finer than a millisecond are cut: a date holds no more.
    const int milliseconds =
        match.capturedView(7).isEmpty() ? 0 : match.captured(7).leftJustified(3, QLatin1Char('0')).left(3).toInt();
    // A fraction of "5" is padded to 500 ms. The pattern lets 23:59:60 through, but QTime has no
    // second 60, so the check below refuses it.
    const QTime time(number(4), number(5), number(6), milliseconds);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    if (match.capturedView(8).isEmpty()) {
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 60 + minutes) * 60 * (match.capturedView(9) == QLatin1String("-") ? -1 : 1);
    }
    // The offset is how far the text's clock runs ahead of UTC, so it is subtracted: 08:30 at
    // +08:00 becomes 00:30 UTC.
    const QDateTime result = QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace InternetDateTime
