/*
 * Builds the texts that failed assertions record. Both floating-point widths share one template,
 * quoted() prepares nested texts, and the two boolean assertions hand their message to the shared
 * RegressionLog and return, so the test goes on.
 */
#include "App/Regression/RegressionAssert.h"

#include <charconv>
#include <cmath>

namespace Regression {

namespace {

template <typename T>
QString formatShortest(T value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    char buffer[64];
    const T magnitude = std::fabs(value);
    // Zero is kept out of the exponent form, where it would read 0e+00. So 0.00005 gives 5e-05 and
    // 1e16 gives 1e+16, and the fixed form stays short enough for the buffer.
    const bool exponent = magnitude != 0 && (magnitude >= T(1e16) || magnitude < T(1e-4));
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      exponent ? std::chars_format::scientific : std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // A whole number in fixed form comes out without a point: 12 becomes 12.0 here.
    if (!exponent && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString shortestDecimal(double value) {
    return formatShortest(value);
}

// Formatting as float keeps 0.1f at 0.1; widened to double it would print 0.10000000149011612.
QString shortestDecimal(float value) {
    return formatShortest(value);
}

QString quoted(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    // The input is walked once, so a backslash added by an escape is not escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\0':
            out += QStringLiteral("\\0");
            break;
        default:
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString qualified(const QString& typePath) {
    return QStringLiteral("VeltoraPro.") + typePath;
}

} // namespace Regression

void XCTAssertTrue(bool condition, int line) {
    if (!condition)
        RegressionLog::shared().record(QStringLiteral("Expected true at line ") + QString::number(line));
}

void XCTAssertFalse(bool condition, int line) {
    if (condition)
        RegressionLog::shared().record(QStringLiteral("Expected false at line ") + QString::number(line));
}
