#pragma once

#include <QChar>

namespace LineBreaks {

// The characters Unicode treats as ending a line (the mandatory breaks of UAX #14 that fit in
// one UTF-16 unit): line feed, vertical tab, form feed, carriage return, next line, and the
// line and paragraph separators. QChar::isSpace covers them too, which is why callers that trim
// spaces but keep lines ask this first.
constexpr bool isBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

} // namespace LineBreaks
