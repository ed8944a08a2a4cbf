/*
 * Escapes text in one left-to-right pass over the input, so a backslash already there is doubled
 * once and the backslashes added here are never escaped again.
 */
#include "Util/Text/ScriptEscape.h"

QString ScriptEscape::appleScript(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out.append(QLatin1String("\\\\")); break;
        case '"': out.append(QLatin1String("\\\"")); break;
        case '\n': out.append(QLatin1String("\\n")); break;
        case '\r': out.append(QLatin1String("\\r")); break;
        case '\t': out.append(QLatin1String("\\t")); break;
        default: out.append(c);
        }
    }
    return out;
}
