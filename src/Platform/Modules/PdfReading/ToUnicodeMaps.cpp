/*
 * Parses the bfchar and bfrange sections of a CMap into one sorted table, repairs the destinations
 * in it, and writes the table back between the untouched head and tail of the input. A tokenizer
 * feeds the section reader, which expands ranges into single codes. Anything unexpected in a
 * section abandons the whole map, so a caller gets either a complete rewrite or nothing. No state
 * outlives a call.
 */
#include "Platform/Modules/PdfReading/ToUnicodeMaps.h"

#include <QList>
#include <QString>

#include <cctype>
#include <map>

namespace Platform::ToUnicodeMaps {

namespace {

struct Token {
    enum class Kind { hex, open, close, word, end } kind = Kind::end;
    QByteArray bytes; // the decoded bytes of a hexadecimal string, or the word
};

// Scans the half-open span from `from` to `to`. It holds a reference to the text, which must
// therefore outlive it.
class Tokens {
public:
    Tokens(const QByteArray& text, qsizetype from, qsizetype to)
        : m_text(text)
        , m_at(from)
        , m_end(to)
    {
    }

    // False on a malformed string.
    bool next(Token& token)
    {
        while (m_at < m_end && QChar::isSpace(uchar(m_text.at(m_at))))
            ++m_at;
        if (m_at >= m_end) {
            token.kind = Token::Kind::end;
            return true;
        }
        const char c = m_text.at(m_at);
        if (c == '[' || c == ']') {
            token.kind = c == '[' ? Token::Kind::open : Token::Kind::close;
            ++m_at;
            return true;
        }
        if (c == '<') {
            // The search runs over the whole text, so a bracket closing beyond the span has to be
            // rejected here.
            const qsizetype close = m_text.indexOf('>', m_at);
            if (close < 0 || close >= m_end)
                return false;
            QByteArray digits;
            for (qsizetype i = m_at + 1; i < close; ++i)
                if (!QChar::isSpace(uchar(m_text.at(i))))
                    digits.append(m_text.at(i));
            // A missing last digit counts as zero, as PDF hexadecimal strings define it: <123>
            // gives the bytes 12 30.
            if (digits.size() % 2 != 0)
                digits.append('0');
            for (char d : digits)
                if (!std::isxdigit(uchar(d)))
                    return false;
            token.kind = Token::Kind::hex;
            token.bytes = QByteArray::fromHex(digits);
            m_at = close + 1;
            return true;
        }
        // At least one character is taken, since spaces, brackets and '<' were dealt with above,
        // so the scan moves on with each word.
        qsizetype start = m_at;
        while (m_at < m_end && !QChar::isSpace(uchar(m_text.at(m_at))) && m_text.at(m_at) != '<'
               && m_text.at(m_at) != '[' && m_text.at(m_at) != ']')
            ++m_at;
        token.kind = Token::Kind::word;
        token.bytes = m_text.mid(start, m_at - start);
        return true;
    }

private:
    const QByteArray& m_text;
    qsizetype m_at;
    qsizetype m_end;
};

QString fromUtf16Bytes(const QByteArray& bytes)
{
    QString text;
    // Units are big-endian. A character beyond U+FFFF arrives as a surrogate pair and stays two
    // QChars, which toUtf16Hex writes back unchanged.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t((uchar(bytes.at(i)) << 8) | uchar(bytes.at(i + 1)))));
    return text;
}

QByteArray toUtf16Hex(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes.toHex().toUpper();
}

// The destination with the characters worth replacing in their NFKC forms.
QString repaired(const QString& destination)
{
    QString out;
    // Goes by code points, so surrogate pairs stay whole, and normalizes each on its own, so
    // neighbours never compose. U+FB01 becomes the two letters "fi"; compatibility characters
    // outside both ranges, such as full-width letters, stay as they are.
    for (char32_t c : destination.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if ((c >= 0x2E80 && c <= 0x2FDF) || (c >= 0xFB00 && c <= 0xFB06))
            out += one.normalized(QString::NormalizationForm_KC);
        else
            out += one;
    }
    return out;
}

// The code with `delta` added, at the same width (big-endian).
QByteArray advanced(QByteArray code, unsigned delta)
{
    // Adds from the last byte and carries leftwards: 00FF plus 1 leaves 00 with a carry of 1,
    // giving 0100. A carry out of the first byte is dropped, which keeps the width.
    for (qsizetype i = code.size() - 1; i >= 0 && delta; --i) {
        const unsigned sum = uchar(code.at(i)) + (delta & 0xFF);
        code[i] = char(sum & 0xFF);
        delta = (delta >> 8) + (sum >> 8);
    }
    return code;
}

unsigned value(const QByteArray& code)
{
    unsigned v = 0;
    for (char c : code)
        v = (v << 8) | uchar(c);
    return v;
}

// Codes ordered by width, then value, as a reader lists them.
struct CodeOrder {
    bool operator()(const QByteArray& a, const QByteArray& b) const
    {
        // Width is part of the key: <41> and <0041> are different codes and must not merge.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};
using Mappings = std::map<QByteArray, QString, CodeOrder>;

// Adds one section's entries to `mappings`, a later entry for a code replacing an earlier one.
// After false the table may be partly filled and is not to be used.
bool readSection(const QByteArray& cmap, qsizetype from, qsizetype to, bool ranges, Mappings& mappings)
{
    Tokens tokens(cmap, from, to);
    Token token;
    for (;;) {
        if (!tokens.next(token))
            return false;
        if (token.kind == Token::Kind::end)
            return true;
        if (token.kind != Token::Kind::hex)
            return false;
        // Copied because the next call to next() overwrites the token.
        const QByteArray low = token.bytes;
        if (!ranges) {
            if (!tokens.next(token) || token.kind != Token::Kind::hex)
                return false;
            mappings[low] = fromUtf16Bytes(token.bytes);
            continue;
        }
        if (!tokens.next(token) || token.kind != Token::Kind::hex || token.bytes.size() != low.size())
            return false;
        // Both ends are included, so <0010> to <0012> counts 3. A reversed range counts 0: its
        // destination is still read, but nothing is stored.
        const unsigned count = value(token.bytes) >= value(low) ? value(token.bytes) - value(low) + 1 : 0;
        if (count > 0x10000)
            return false;
        if (!tokens.next(token))
            return false;
        if (token.kind == Token::Kind::hex) {
            const QByteArray first = token.bytes;
            // One destination stands for the whole range and advances with the code: from <0041>,
            // three codes get 0041, 0042 and 0043.
            for (unsigned i = 0; i < count; ++i)
                mappings[advanced(low, i)] = fromUtf16Bytes(first.isEmpty() ? first : advanced(first, i));
        } else if (token.kind == Token::Kind::open) {
            // An array gives each code its own destination. Entries beyond the range are read and
            // ignored; codes without an entry stay unmapped.
            for (unsigned i = 0;; ++i) {
                if (!tokens.next(token))
                    return false;
                if (token.kind == Token::Kind::close)
                    break;
                if (token.kind != Token::Kind::hex)
                    return false;
                if (i < count)
                    mappings[advanced(low, i)] = fromUtf16Bytes(token.bytes);
            }
        } else {
            return false;
        }
    }
}

} // namespace

std::optional<QByteArray> searchable(const QByteArray& cmap)
{
    const qsizetype codespaceEnd = cmap.indexOf("endcodespacerange");
    const qsizetype cmapEnd = cmap.lastIndexOf("endcmap");
    // Also covers a missing "endcmap", whose position is then -1.
    if (codespaceEnd < 0 || cmapEnd < codespaceEnd)
        return std::nullopt;
    const qsizetype body = codespaceEnd + qsizetype(qstrlen("endcodespacerange"));

    Mappings mappings;
    qsizetype at = body;
    for (;;) {
        const qsizetype chars = cmap.indexOf("beginbfchar", at);
        const qsizetype ranges = cmap.indexOf("beginbfrange", at);
        qsizetype begin = -1;
        bool isRange = false;
        // Takes whichever section starts first, so sections are read in file order and later ones
        // win on duplicate codes.
        if (chars >= 0 && chars < cmapEnd && (ranges < 0 || chars < ranges)) {
            begin = chars;
        } else if (ranges >= 0 && ranges < cmapEnd) {
            begin = ranges;
            isRange = true;
        }
        if (begin < 0)
            break;
        const QByteArray open = isRange ? "beginbfrange" : "beginbfchar";
        const QByteArray close = isRange ? "endbfrange" : "endbfchar";
        const qsizetype from = begin + open.size();
        const qsizetype to = cmap.indexOf(close, from);
        if (to < 0 || to > cmapEnd || !readSection(cmap, from, to, isRange, mappings))
            return std::nullopt;
        at = to + close.size();
    }

    bool changed = false;
    for (auto& [code, destination] : mappings) {
        const QString fixed = repaired(destination);
        if (fixed != destination) {
            destination = fixed;
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;

    // All mappings are written, not just the repaired ones, because the old sections are left out.
    // Ranges come out as single entries, since repaired destinations need not be consecutive any
    // more.
    QByteArray out = cmap.left(body);
    out += '\n';
    QList<QByteArray> lines;
    for (const auto& [code, destination] : mappings)
        lines << '<' + code.toHex().toUpper() + "> <" + toUtf16Hex(destination) + '>';
    // A CMap section may hold at most 100 entries, so 250 mappings become sections of 100, 100 and
    // 50.
    for (qsizetype i = 0; i < lines.size(); i += 100) {
        const QList<QByteArray> part = lines.mid(i, 100);
        out += QByteArray::number(part.size()) + " beginbfchar\n";
        for (const QByteArray& line : part)
            out += line + '\n';
        out += "endbfchar\n";
    }
    out += cmap.mid(cmapEnd);
    return out;
}

} // namespace Platform::ToUnicodeMaps
