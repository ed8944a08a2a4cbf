/*
 * Builds compact JSON text by appending to a byte array. The array and object writers add only
 * brackets, commas and colons; keys and values alike go through appendString, so the escaping
 * rules live in one place. appendString joins surrogate pairs into code points first, then escapes
 * them or passes them to appendUtf8.
 */
#include "Util/Json/JsonStringWriter.h"

namespace {

// Expects a valid code point: appendString has already replaced lone surrogates. The leading byte
// marks the length and each later byte carries six bits, so U+00E9 becomes C3 A9 and U+20AC
// becomes E2 82 AC.
void appendUtf8(QByteArray& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

namespace JsonStringWriter {

void appendString(QByteArray& out, QStringView text)
{
    static const char hexDigits[] = "0123456789abcdef";
    out += '"';
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        char32_t cp = unit;
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
                cp = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
                // The low half is consumed here; otherwise the next round would see it as a lone
                // surrogate and add U+FFFD.
                ++i;
            } else {
                cp = 0xFFFD;
            }
        } else if (QChar::isLowSurrogate(unit)) {
            cp = 0xFFFD;
        }
        switch (cp) {
        case U'"':
            out += "\\\"";
            break;
        case U'\\':
            out += "\\\\";
            break;
        case U'/':
            out += "\\/";
            break;
        case 0x08:
            out += "\\b";
            break;
        case 0x0C:
            out += "\\f";
            break;
        case U'\n':
            out += "\\n";
            break;
        case U'\r':
            out += "\\r";
            break;
        case U'\t':
            out += "\\t";
            break;
        default:
            if (cp < 0x20) {
                out += "\\u00";
                out += hexDigits[cp >> 4];
                out += hexDigits[cp & 0xF];
            } else {
                appendUtf8(out, cp);
            }
        }
    }
    out += '"';
}

QByteArray string(QStringView text)
{
    QByteArray out;
    appendString(out, text);
    return out;
}

QByteArray array(const QStringList& texts)
{
    QByteArray out;
    out += '[';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += ',';
        appendString(out, texts.at(i));
    }
    out += ']';
    return out;
}

// Members are written as given; a repeated key appears twice.
QByteArray object(const QList<QPair<QString, QString>>& members)
{
    QByteArray out;
    out += '{';
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i > 0)
            out += ',';
        appendString(out, members.at(i).first);
        out += ':';
        appendString(out, members.at(i).second);
    }
    out += '}';
    return out;
}

// Qt seeds its hashes per process by default, so with two or more members the bytes may differ
// between runs. Use the list overload where the order must be fixed.
QByteArray object(const QHash<QString, QString>& members)
{
    QByteArray out;
    out += '{';
    bool first = true;
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        if (!first)
            out += ',';
        first = false;
        appendString(out, it.key());
        out += ':';
        appendString(out, it.value());
    }
    out += '}';
    return out;
}

} // namespace JsonStringWriter
