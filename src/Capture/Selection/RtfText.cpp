/*
 * Turns RTF bytes into plain text in one forward pass. plainText() checks the opening and hands
 * the rest to Reader, whose run() splits it into braces, control words, control symbols and text
 * bytes. Text bytes collect in a buffer and are decoded together; the buffer is flushed before a
 * character is written directly, before the code page changes and at a group's end, which keeps
 * the output in order. Skipping and the fallback count belong to a group and are restored at its
 * closing brace, while the code page stays as last selected.
 */
#include "Capture/Selection/RtfText.h"

#include <QList>
#include <QSet>

#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A Windows or Mac code page, decoded through ICU; an unknown number falls back to Windows-1252,
// the RTF default.
class CodePage {
public:
    CodePage() { select(1252); }

    // Tries several converter names in order and keeps the first that ICU opens: 437 gives
    // windows-437, cp437, ibm-437 and at last windows-1252. A number out of range leaves the
    // current converter in place.
    void select(qint64 number)
    {
        if (number <= 0 || number >= 100000)
            return;
        QList<QByteArray> names;
        if (number == 65001)
            names << "UTF-8";
        else if (number == 10000)
            names << "macintosh";
        names << "windows-" + QByteArray::number(number) << "cp" + QByteArray::number(number)
              << "ibm-" + QByteArray::number(number) << "windows-1252";
        for (const QByteArray& name : names) {
            // Must be fresh for each name, since ICU calls return at once when handed a failed
            // status.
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
        // Room for two UTF-16 units per byte plus two: 3 bytes get 8 units. Should that not be
        // enough, ICU reports a failure and the bytes are read as Latin-1 instead.
        QString text(bytes.size() * 2 + 2, Qt::Uninitialized);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_resetToUnicode(m_converter.get());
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

// Destinations whose content is not body text.
const QSet<QByteArray>& skippedDestinations()
{
    // The lookup is case-sensitive, and controlWord() makes it only for the first word of a group;
    // the same word further inside a group does not start skipping.
    static const QSet<QByteArray> words{
        "fonttbl",    "colortbl",     "stylesheet",   "info",       "pict",        "object",     "objdata",
        "header",     "headerl",      "headerr",      "headerf",    "footer",      "footerl",    "footerr",
        "footerf",    "footnote",     "fldinst",      "themedata",  "colorschememapping",        "datastore",
        "latentstyles", "listtable",  "listoverridetable", "rsidtbl", "generator",  "xmlnstbl",   "mmathPr",
        "filetbl",    "revtbl",       "bkmkstart",    "bkmkend",    "xe",          "tc",         "txe",
        "comment",    "annotation",   "atnid",        "atnauthor",  "atndate",     "atnref",     "pgdsctbl",
        "listtext",   "pntext",       "pntxta",       "pntxtb",     "userprops",   "docvar",     "nonshppict",
        "shppict",    "blipuid",      "template",     "private",    "ftnsep",      "ftnsepc",    "aftnsep",
    };
    return words;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct GroupState {
    quint8 unicodeSkip = 1; // \ucN: fallback characters after each \uN
    bool skipping = false;
};

// Seven bits hold the fallback count and the top bit the skipping flag, so a count of 1 in a
// skipped group is 0x81. This relies on controlWord() limiting the count to 0x7f.
quint8 pack(const GroupState& s)
{
    return quint8((s.unicodeSkip & 0x7f) | (s.skipping ? 0x80 : 0));
}

GroupState unpack(quint8 v)
{
    return GroupState{quint8(v & 0x7f), (v & 0x80) != 0};
}

// Good for one run() only, since position and output are never reset. It keeps a reference to the
// bytes, which must outlive it.
class Reader {
public:
    Reader(const QByteArray& data, qsizetype start, RtfText::CellEnd cellEnd)
        : m_data(data)
        , m_at(start)
        , m_cellEnd(cellEnd == RtfText::CellEnd::tab ? u'\t' : u'\n')
    {
    }

    QString run();

private:
    void flushBytes();
    void emitUnit(char16_t unit);
    // A character that may be a \uN fallback: counted off instead of written while one is due.
    bool consumeFallback();
    void controlWord(const QByteArray& word, std::optional<qint64> parameter);
    void controlSymbol(char symbol);

    const QByteArray& m_data;
    // The next unread byte; the handlers move it on when they consume data of their own.
    qsizetype m_at = 0;
    const char16_t m_cellEnd;
    QString m_out;
    QByteArray m_pendingBytes; // text bytes decoded together, so double-byte code pages stay whole
    CodePage m_codePage;
    std::vector<quint8> m_stack; // packed GroupState of each enclosing group
    GroupState m_state;
    qint64 m_fallbackDue = 0;
    // True right after an opening brace, and still after a "\*" that follows it; this is how the
    // first word of a group is recognized.
    bool m_groupJustOpened = false;
    bool m_ignorableMark = false;
};

void Reader::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    m_out += m_codePage.decode(m_pendingBytes);
    m_pendingBytes.clear();
}

// Flushing first keeps the order: in "a\tab" the letter is still waiting in the buffer when the
// tab is written.
void Reader::emitUnit(char16_t unit)
{
    flushBytes();
    m_out += QChar(unit);
}

bool Reader::consumeFallback()
{
    if (m_fallbackDue <= 0)
        return false;
    --m_fallbackDue;
    return true;
}

void Reader::controlWord(const QByteArray& word, std::optional<qint64> parameter)
{
    const bool firstInGroup = m_groupJustOpened;
    const bool ignorable = m_ignorableMark;
    m_groupJustOpened = false;
    m_ignorableMark = false;

    // Handled even in a skipped group, because braces or backslashes among the raw bytes would
    // otherwise be read as RTF and upset the group stack. The length is held between 0 and the
    // bytes left.
    if (word == "bin") {
        // Raw bytes follow; they are never text.
        const qint64 length = std::clamp<qint64>(parameter.value_or(0), 0, m_data.size() - m_at);
        m_at += length;
        return;
    }
    if (m_state.skipping)
        return;
    // After "\*" any word starts skipping, otherwise only a listed one that opens its group. It
    // lasts until run() restores the outer state at the closing brace.
    if ((firstInGroup || ignorable) && (ignorable || skippedDestinations().contains(word))) {
        m_state.skipping = true;
        return;
    }
    if (word == "u") {
        if (consumeFallback())
            return;
        if (parameter && *parameter >= -32768 && *parameter <= 65535) {
            const auto value = quint32(*parameter < 0 ? *parameter + 65536 : *parameter);
            emitUnit(char16_t(value));
        }
        // Set even when the number was out of range and nothing was written, so its fallback does
        // not slip into the text.
        m_fallbackDue = m_state.unicodeSkip;
        return;
    }
    // Any other control word reached while a fallback is due counts as one fallback character and
    // has no effect.
    if (consumeFallback())
        return;
    if (word == "uc") {
        m_state.unicodeSkip = quint8(std::clamp<qint64>(parameter.value_or(1), 0, 0x7f));
    } else if (word == "ansicpg") {
        // Bytes collected so far belong to the old code page and must be decoded before the
        // switch; the same holds for the branches below.
        flushBytes();
        m_codePage.select(parameter.value_or(0));
    } else if (word == "ansi") {
        flushBytes();
        m_codePage.select(1252);
    } else if (word == "mac") {
        flushBytes();
        m_codePage.select(10000);
    } else if (word == "pc") {
        flushBytes();
        m_codePage.select(437);
    } else if (word == "pca") {
        flushBytes();
        m_codePage.select(850);
    } else if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row"
               || word == "nestrow") {
        emitUnit(u'\n');
    } else if (word == "cell" || word == "nestcell") {
        // The row's own mark still follows the last cell, so with tabs a row of a and b reads a,
        // tab, b, tab, line feed.
        emitUnit(m_cellEnd);
    } else if (word == "tab") {
        emitUnit(u'\t');
    } else if (word == "emdash") {
        emitUnit(u'\u2014');
    } else if (word == "endash") {
        emitUnit(u'\u2013');
    } else if (word == "bullet") {
        emitUnit(u'\u2022');
    } else if (word == "lquote") {
        emitUnit(u'\u2018');
    } else if (word == "rquote") {
        emitUnit(u'\u2019');
    } else if (word == "ldblquote") {
        emitUnit(u'\u201C');
    } else if (word == "rdblquote") {
        emitUnit(u'\u201D');
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
        emitUnit(u' ');
    }
}

void Reader::controlSymbol(char symbol)
{
    const bool firstInGroup = m_groupJustOpened;
    m_groupJustOpened = false;
    if (symbol == '*') {
        // "{\*\destination ...}": a destination a reader that does not know it skips.
        m_ignorableMark = firstInGroup;
        m_groupJustOpened = firstInGroup;
        return;
    }
    m_ignorableMark = false;
    if (symbol == '\'') {
        // Two hex digits; a cut or malformed escape gives nothing.
        int value = 0;
        // For "\'e9" the value is 14 * 16 + 9 = 233. A character that is not a hex digit is left
        // unread, so a brace after a cut escape still closes its group.
        int digits = 0;
        while (digits < 2 && m_at < m_data.size()) {
            const int digit = hexValue(m_data.at(m_at));
            if (digit < 0)
                break;
            value = value * 16 + digit;
            ++digits;
            ++m_at;
        }
        // Tested only after the digits are consumed, so a skipped escape does not leave them
        // behind as text. The whole escape counts as one fallback character.
        if (m_state.skipping || consumeFallback() || digits < 2)
            return;
        // Buffered rather than written, because it may be the first byte of a double-byte
        // character.
        m_pendingBytes.append(char(value));
        return;
    }
    if (m_state.skipping || consumeFallback())
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        emitUnit(char16_t(symbol));
        break;
    case '~':
        emitUnit(u'\u00A0');
        break;
    case '_':
        emitUnit(u'\u2011');
        break;
    // A backslash before a source line break acts as a paragraph mark. With CR LF the CR gives the
    // line feed and run() then drops the LF, so there is only one.
    case '\n':
    case '\r':
        emitUnit(u'\n');
        break;
    default:
        break; // \- (optional hyphen), \| and \: write nothing
    }
}

QString Reader::run()
{
    const qsizetype size = m_data.size();
    while (m_at < size) {
        const char c = m_data.at(m_at++);
        if (c == '{') {
            // The current state is pushed but not reset, so an inner group inherits skipping and
            // the fallback count.
            m_stack.push_back(pack(m_state));
            m_fallbackDue = 0;
            m_groupJustOpened = true;
            m_ignorableMark = false;
            continue;
        }
        if (c == '}') {
            m_fallbackDue = 0;
            m_groupJustOpened = false;
            m_ignorableMark = false;
            // The document's own group closes with the first brace left unmatched; what follows
            // it (a clipboard's trailing bytes, say) is not part of the document.
            if (m_stack.empty())
                break;
            flushBytes(); // a group's code-page bytes never pair with the next group's
            m_state = unpack(m_stack.back());
            m_stack.pop_back();
            continue;
        }
        if (c == '\\') {
            if (m_at >= size)
                break;
            const char next = m_data.at(m_at);
            if (isLetter(next)) {
                const qsizetype start = m_at;
                // Control words are at most 32 letters; a longer run is cut there.
                while (m_at < size && m_at - start < 32 && isLetter(m_data.at(m_at)))
                    ++m_at;
                const QByteArray word = m_data.mid(start, m_at - start);
                std::optional<qint64> parameter;
                bool negative = false;
                // The minus belongs to the number only if a digit follows; in "\par-x" it is left
                // as text.
                if (m_at + 1 < size && m_data.at(m_at) == '-' && isDigit(m_data.at(m_at + 1))) {
                    negative = true;
                    ++m_at;
                }
                qint64 value = 0;
                int digits = 0;
                while (m_at < size && isDigit(m_data.at(m_at))) {
                    // Digits past ten add nothing but length; the value stays within range.
                    if (digits < 10)
                        value = value * 10 + (m_data.at(m_at) - '0');
                    ++digits;
                    ++m_at;
                }
                if (digits > 0)
                    parameter = negative ? -value : value;
                if (m_at < size && m_data.at(m_at) == ' ')
                    ++m_at; // the delimiting blank belongs to the control word
                controlWord(word, parameter);
            } else {
                ++m_at;
                controlSymbol(next);
            }
            continue;
        }
        m_groupJustOpened = false;
        m_ignorableMark = false;
        // Tested before the fallback count, so a line break in the source never uses up a
        // fallback.
        if (c == '\r' || c == '\n' || m_state.skipping)
            continue; // source line breaks are not text
        if (consumeFallback())
            continue;
        if (c != '\0')
            m_pendingBytes.append(c);
    }
    // Text after the last inner group is still waiting when the loop ends.
    flushBytes();
    // A \u pair cut in half leaves a lone surrogate, which is no character.
    for (qsizetype i = 0; i < m_out.size(); ++i) {
        const QChar ch = m_out.at(i);
        if (ch.isHighSurrogate() && i + 1 < m_out.size() && m_out.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (ch.isSurrogate())
            m_out[i] = QChar::ReplacementCharacter;
    }
    return m_out;
}

} // namespace

std::optional<QString> RtfText::plainText(const QByteArray& rtf, CellEnd cellEnd)
{
    qsizetype start = 0;
    while (start < rtf.size()
           && (rtf.at(start) == ' ' || rtf.at(start) == '\t' || rtf.at(start) == '\r' || rtf.at(start) == '\n'))
        ++start;
    // Data shorter than the mark fails the comparison as well. The version digit is not checked;
    // Reader takes it as the parameter of the first control word, which writes nothing.
    if (rtf.mid(start, 5) != "{\\rtf")
        return std::nullopt;
    // The document's own "{" is taken here, so its "}" is the first one left unmatched.
    return Reader(rtf, start + 1, cellEnd).run();
}
