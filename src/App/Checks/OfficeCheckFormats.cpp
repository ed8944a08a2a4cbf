/*
 * Turns numbers, rectangles and strings into unambiguous text for one-line output, and reads the
 * reading check's options from its arguments. rectangle() builds on number() and optionalQuoted()
 * on quoted(), so a change to either basic form shows in both.
 */
#include "App/Checks/OfficeCheckFormats.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace OfficeCheckFormats {

namespace {

const QString inspectFixtureOption = QStringLiteral("--inspect-fixture");
const QString renderPageOption = QStringLiteral("--render-page");

} // namespace

QString number(double value)
{
    // NaN must leave here: it fails both magnitude comparisons below, so it would take the fixed
    // form and gain a ".0".
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    const double magnitude = std::fabs(value);
    // Zero is kept out of the exponent form, which its magnitude below 1e-4 would otherwise
    // select. So 0.0001 stays fixed, while 0.00001 becomes "1e-05".
    const bool exponent = magnitude != 0.0 && (magnitude < 1e-4 || magnitude >= 9007199254740992.0);
    // Enough for the longest shortest form of a double in either notation.
    char buffer[400];
    // Without a precision argument, to_chars writes the shortest digits that read back as the same
    // double.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      exponent ? std::chars_format::scientific : std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // A whole value in fixed form has no point yet: 12 becomes "12.0".
    if (!exponent && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString rectangle(const QRectF& rect)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(number(rect.x()), number(rect.y()), number(rect.width()), number(rect.height()));
}

QString quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\0':
            out += QStringLiteral("\\0");
            break;
        default:
            // C0, DEL and C1 controls would change the line or hide in it.
            if (unit < 0x20 || (unit >= 0x7f && unit <= 0x9f))
                out += QStringLiteral("\\u{%1}").arg(unsigned(unit), 0, 16);
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// The wrapper separates a missing text, nil, from the text "nil", which gives Optional("nil").
QString optionalQuoted(const std::optional<QString>& text)
{
    return text ? QStringLiteral("Optional(") + quoted(*text) + QLatin1Char(')') : QStringLiteral("nil");
}

ReadingOptions readingOptions(const QStringList& arguments)
{
    ReadingOptions options;
    options.inspectFixture = arguments.contains(inspectFixtureOption);
    const qsizetype render = arguments.indexOf(renderPageOption);
    // As the last argument, the option has no path after it and renderPagePath keeps its default.
    if (render >= 0 && render + 1 < arguments.size())
        options.renderPagePath = arguments.at(render + 1);
    return options;
}

} // namespace OfficeCheckFormats
