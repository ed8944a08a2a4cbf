/*
 * Turns the bytes of an RTF document into plain text. plainText checks the opening, drops the
 * outer brace and gives the rest to a Reader, whose run() walks the bytes once and passes them to
 * controlAt() or byte(). Text bytes gather in m_bytes until flush() decodes them with the current
 * CodePage, while characters named by control words go straight to m_text. Whatever adds to
 * m_text, changes the code page or crosses a brace must therefore flush first, or text would come
 * out misplaced or wrongly decoded. GroupState holds the settings that a closing brace undoes.
 */
#include "Capture/RtfText.h"

#include <QList>
#include <QSet>

#include <unicode/ucnv.h>

#include <memory>

namespace {

// A Windows or Mac code page, decoded through ICU; an unknown number falls back to Windows-1252,
// the RTF default.
class CodePage {
public:
    CodePage() { select(1252); }

    // Tries the names in order and keeps the first converter ICU can open. If none opens, the
    // converter in use stays; a new object then has none, and decode() reads Latin-1.
    void select(int number)
    {
        QList<QByteArray> names;
        if (number == 65001)
            names << "UTF-8";
        else if (number == 10000)
            names << "macintosh";
        // For 437 the names tried are windows-437, cp437, ibm-437 and last windows-1252.
        names << "windows-" + QByteArray::number(number) << "cp" + QByteArray::number(number)
              << "ibm-" + QByteArray::number(number) << "windows-1252";
        for (const QByteArray& name : names) {
            UErrorCode status = U_ZERO_ERROR;
            UConverter* converter = ucnv_open(name.constData(), &status);
            if (U_SUCCESS(status) && converter) {
                m_converter.reset(converter);
                return;
            }
        }
    }

    QString decode(const QByteArray& bytes) const
    {
        if (!m_converter)
            return QString::fromLatin1(bytes);
        // Two UTF-16 units per byte plus two is the capacity given to ICU; truncate() then cuts
        // the text to the length written. If the conversion fails, the bytes are read as Latin-1,
        // one character each, instead of being lost.
        QString text(bytes.size() * 2 + 2, Qt::Uninitialized);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(m_converter.get(), reinterpret_cast<UChar*>(text.data()),
                                             int32_t(text.size()), bytes.constData(), int32_t(bytes.size()), &status);
        if (U_FAILURE(status))
            return QString::fromLatin1(bytes);
        text.truncate(length);
        return text;
    }

private:
    struct Close {
        void operator()(UConverter* converter) const { ucnv_close(converter); }
    };
    std::unique_ptr<UConverter, Close> m_converter;
};

// Destinations whose text is not part of the document's body.
const QSet<QByteArray>& skippedDestinations()
{
    static const QSet<QByteArray> words{
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "listtable", "listoverridetable", "revtbl",
        "filetbl", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
    };
    return words;
}

// Saved at "{" and restored at "}". The defaults hold until a control word changes them: one
// fallback character, text visible.
struct GroupState {
    int unicodeSkip = 1; // fallback characters after "\uN"
    bool hidden = false; // inside a skipped destination
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    explicit Reader(const QByteArray& data)
        : m_data(data)
    {
    }

    QString run()
    {
        const qsizetype n = m_data.size();
        qsizetype i = 0;
        while (i < n) {
            const char c = m_data.at(i);
            if (c == '{') {
                flush();
                // m_state is copied, not reset, so an inner group starts with its parent's values
                // and everything nested in a hidden destination stays hidden.
                m_stack.append(m_state);
                // A run of fallbacks does not reach across a brace; what is left of the count is
                // dropped here and at "}".
                m_pendingSkip = 0;
                ++i;
            } else if (c == '}') {
                flush();
                m_pendingSkip = 0;
                if (m_stack.isEmpty())
                    break; // the document's own group is closed
                m_state = m_stack.takeLast();
                ++i;
            } else if (c == '\r' || c == '\n') {
                ++i; // source line breaks are not text
            } else if (c == '\\') {
                i = controlAt(i);
            } else {
                byte(c);
                ++i;
            }
        }
        // Data cut off before its last brace also ends here, so the text read up to then is still
        // returned.
        flush();
        return m_text;
    }

private:
    // Reads the control word, symbol or "\'hh" at `i`; returns the position after it.
    qsizetype controlAt(qsizetype i)
    {
        const qsizetype n = m_data.size();
        if (i + 1 >= n)
            return n;
        const char d = m_data.at(i + 1);
        if (d == '\'') {
            // A missing or non-hex digit gives -1, and then no byte is added. "\'e9" gives 14 * 16
            // + 9 = 233.
            const int high = i + 2 < n ? hexValue(m_data.at(i + 2)) : -1;
            const int low = i + 3 < n ? hexValue(m_data.at(i + 3)) : -1;
            if (high >= 0 && low >= 0)
                byte(char(high * 16 + low));
            return std::min(i + 4, n);
        }
        if (!isLetter(d)) {
            symbol(d);
            return i + 2;
        }
        qsizetype j = i + 1;
        while (j < n && isLetter(m_data.at(j)))
            ++j;
        const QByteArray word = m_data.mid(i + 1, j - i - 1);
        bool hasParameter = false;
        qint64 parameter = 0;
        bool negative = false;
        if (j < n && m_data.at(j) == '-' && j + 1 < n && isDigit(m_data.at(j + 1))) {
            negative = true;
            ++j;
        }
        while (j < n && isDigit(m_data.at(j))) {
            hasParameter = true;
            // Stops growing at nine digits, at most 999,999,999, so the later casts to int cannot
            // overflow. Further digits are still consumed, or they would show up as text.
            if (parameter < 100000000)
                parameter = parameter * 10 + (m_data.at(j) - '0');
            ++j;
        }
        if (negative)
            parameter = -parameter;
        if (j < n && m_data.at(j) == ' ')
            ++j; // the delimiting blank belongs to the control word
        // The length counts from after the delimiting blank. A negative one is taken as zero and
        // one beyond the data ends at n, so the position neither moves back nor passes the end.
        if (word == "bin")
            return std::min(n, j + std::max<qint64>(0, parameter)); // binary data is never text
        controlWord(word, hasParameter, parameter);
        return j;
    }

    // A fallback character of "\uN" is any byte, symbol or control word.
    bool skippedAsFallback()
    {
        if (m_pendingSkip <= 0)
            return false;
        --m_pendingSkip;
        return true;
    }

    void byte(char c)
    {
        // The fallback test must come first because it counts down: a fallback byte in a hidden
        // group still has to use up its place.
        if (skippedAsFallback() || m_state.hidden)
            return;
        m_bytes.append(c);
    }

    void append(const QString& text)
    {
        // Waiting bytes stand before this text in the document, so they are decoded first. They
        // are flushed even when the group is now hidden, as they were gathered while it was
        // visible.
        flush();
        if (!m_state.hidden)
            m_text += text;
    }

    void symbol(char d)
    {
        if (skippedAsFallback())
            return;
        switch (d) {
        case '\\':
        case '{':
        case '}':
            if (!m_state.hidden)
                m_bytes.append(d);
            break;
        case '~':
            append(QString(QChar(0x00A0)));
            break;
        case '_':
            append(QString(QChar(0x2011)));
            break;
        // A backslash before CR LF gives one line feed: the CR is taken here and run() skips the
        // LF.
        case '\r':
        case '\n':
            append(QStringLiteral("\n"));
            break;
        case '*':
            // A destination this reader does not know by name: never body text.
            m_state.hidden = true;
            break;
        default:
            break; // "\-" (optional hyphen), "\:" and the like
        }
    }

    void controlWord(const QByteArray& word, bool hasParameter, qint64 parameter)
    {
        if (word == "uc") {
            m_state.unicodeSkip = hasParameter ? int(std::max<qint64>(0, parameter)) : 1;
            return;
        }
        if (skippedAsFallback())
            return;
        if (word == "u") {
            qint64 unit = parameter % 65536;
            if (unit < 0)
                unit += 65536;
            append(QString(QChar(char16_t(unit))));
            // Set in hidden groups too, and only after the character itself, so that the count
            // applies to what follows it.
            m_pendingSkip = m_state.unicodeSkip;
        } else if (word == "ansicpg") {
            // Bytes read so far belong to the old code page. The new one is not group state and
            // stays in force after "}".
            flush();
            m_codePage.select(int(parameter));
        } else if (word == "ansi") {
            flush();
            m_codePage.select(1252);
        } else if (word == "mac") {
            flush();
            m_codePage.select(10000);
        } else if (word == "pc") {
            flush();
            m_codePage.select(437);
        } else if (word == "pca") {
            flush();
            m_codePage.select(850);
        } else if (word == "par" || word == "line" || word == "cell" || word == "row" || word == "nestcell"
                   || word == "nestrow" || word == "sect" || word == "page") {
            append(QStringLiteral("\n"));
        } else if (word == "tab") {
            append(QStringLiteral("\t"));
        } else if (word == "emdash") {
            append(QString(QChar(0x2014)));
        } else if (word == "endash") {
            append(QString(QChar(0x2013)));
        } else if (word == "bullet") {
            append(QString(QChar(0x2022)));
        } else if (word == "lquote") {
            append(QString(QChar(0x2018)));
        } else if (word == "rquote") {
            append(QString(QChar(0x2019)));
        } else if (word == "ldblquote") {
            append(QString(QChar(0x201C)));
        } else if (word == "rdblquote") {
            append(QString(QChar(0x201D)));
        } else if (skippedDestinations().contains(word)) {
            m_state.hidden = true;
        }
    }

    // Decoding waits until here so that a double-byte character written as two escapes reaches ICU
    // whole: "\'82\'a0" in code page 932 is the single character U+3042. Control words without
    // effect do not flush and so do not split such a pair.
    void flush()
    {
        if (m_bytes.isEmpty())
            return;
        m_text += m_codePage.decode(m_bytes);
        m_bytes.clear();
    }

    // Only a reference: the data must outlive the reader, as the local body in plainText does.
    const QByteArray& m_data;
    QString m_text;
    QByteArray m_bytes; // text bytes waiting to be decoded together (double-byte code pages)
    CodePage m_codePage;
    GroupState m_state;
    QList<GroupState> m_stack;
    int m_pendingSkip = 0;
};

} // namespace

std::optional<QString> RtfText::plainText(const QByteArray& rtf)
{
    qsizetype start = 0;
    while (start < rtf.size() && (rtf.at(start) == ' ' || rtf.at(start) == '\t' || rtf.at(start) == '\r'
                                  || rtf.at(start) == '\n'))
        ++start;
    // mid() stops at the end of the data, so empty or short input simply compares unequal.
    if (rtf.mid(start, 5) != "{\\rtf")
        return std::nullopt;
    // The outer group's "{" is consumed here, so its "}" ends the reading.
    const QByteArray body = rtf.mid(start + 1);
    return Reader(body).run();
}
