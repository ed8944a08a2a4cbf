#include "Capture/Documents/DocumentCapture.h"

#include "Capture/Documents/OfficePackage.h"
#include "Capture/Selection/RtfText.h"
#include "Platform/BackendModules.h"
#include "Platform/PdfDocuments.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace {

DocumentCapture::FocusedWindowTitleSource& focusedTitleSource()
{
    static DocumentCapture::FocusedWindowTitleSource source;
    return source;
}

// Spaces of any width and tabs; line breaks stay.
bool isTrimmed(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool isBlock(const QString& text)
{
    return Graphemes::exceeds(text, 1);
}

CaptureError readError(const QString& member)
{
    return CaptureError::providerUnavailable(Lf("Failed to read document content (%1$@)", member));
}

// The entry that the message names: the refused one of a hostile package, or else the member the
// reader asked for.
CaptureError readError(const OfficePackageError& error, const QString& member)
{
    switch (error.kind()) {
    case OfficePackageError::Kind::unavailable:
        return CaptureError::providerUnavailable(error.description());
    case OfficePackageError::Kind::unsafeName:
    case OfficePackageError::Kind::link:
    case OfficePackageError::Kind::notAFile:
    case OfficePackageError::Kind::encrypted:
        return readError(error.entry());
    default:
        return readError(member);
    }
}

bool raisesFromListing(const OfficePackageError& error)
{
    return error.kind() != OfficePackageError::Kind::notAPackage;
}

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// One package opened once for all the members a reader takes from it, so the limit on what one
// run inflates holds for the whole document.
class PackageSource {
public:
    explicit PackageSource(QString path)
        : m_path(std::move(path))
    {
    }

    // None for a file that is not a readable package; a hostile one raises.
    QStringList list(const QString& prefix)
    {
        QStringList names;
        try {
            for (const OfficePackage::Entry& entry : package().entries())
                if (entry.name.startsWith(prefix))
                    names << entry.name;
        } catch (const OfficePackageError& error) {
            if (raisesFromListing(error))
                throw readError(error, prefix);
        }
        return names;
    }

    QString member(const QString& name)
    {
        QByteArray bytes;
        try {
            bytes = package().read(name);
        } catch (const OfficePackageError& error) {
            throw readError(error, name);
        }
        // A member that is not UTF-8 is damaged, as the rewriter finds it too: reading it as
        // empty would give no blocks and no word why.
        std::optional<QString> text = strictUtf8(bytes);
        if (!text)
            throw readError(name);
        return *text;
    }

private:
    OfficePackage& package()
    {
        if (m_openError)
            throw *m_openError;
        if (!m_package) {
            try {
                m_package.emplace(OfficePackage::open(m_path));
            } catch (const OfficePackageError& error) {
                m_openError.emplace(error);
                throw;
            }
        }
        return *m_package;
    }

    QString m_path;
    std::optional<OfficePackage> m_package;
    std::optional<OfficePackageError> m_openError;
};

QStringList membersEndingInXml(QStringList names)
{
    names.removeIf([](const QString& name) { return !name.endsWith(QLatin1String(".xml")); });
    return names;
}

// All decimal digits of the name read as one number; none, or past the signed 64-bit range, is 0.
qint64 slideNumber(const QString& name)
{
    qint64 number = 0;
    for (QChar c : name) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        const int digit = c.unicode() - '0';
        if (number > (std::numeric_limits<qint64>::max() - digit) / 10)
            return 0;
        number = number * 10 + digit;
    }
    return number;
}

// Whether the character after a start-tag name ends the name.
bool endsTagName(QStringView xml, qsizetype at)
{
    if (at >= xml.size())
        return false;
    const QChar c = xml.at(at);
    return c == QLatin1Char('>') || c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('/');
}

// Visits each element `tag` in document order with the span of the whole element and its
// content (empty for a self-closed one). The start tag's name must end with ">", a blank, a line
// feed or "/"; an element ends at the first end tag of its name (no nesting); an unterminated
// start tag or a missing end tag ends the scan. Plain, case-sensitive substring searches only.
template <class Visit>
void scanElements(QStringView xml, QStringView tag, Visit visit)
{
    const QString open = QLatin1Char('<') + tag.toString();
    const QString close = QLatin1String("</") + tag.toString() + QLatin1Char('>');
    qsizetype cursor = 0;
    while (true) {
        const qsizetype start = xml.indexOf(open, cursor);
        if (start < 0)
            break;
        const qsizetype afterName = start + open.size();
        const qsizetype tagEnd = xml.indexOf(QLatin1Char('>'), afterName);
        if (tagEnd < 0)
            break;
        if (!endsTagName(xml, afterName)) {
            cursor = afterName; // another element whose name begins with the tag
            continue;
        }
        if (xml.at(tagEnd - 1) == QLatin1Char('/')) {
            visit(start, tagEnd + 1, QStringView());
            cursor = tagEnd + 1;
            continue;
        }
        const qsizetype end = xml.indexOf(close, tagEnd + 1);
        if (end < 0)
            break;
        cursor = end + close.size();
        visit(start, cursor, xml.mid(tagEnd + 1, end - tagEnd - 1));
    }
}

// A shared-string item without its phonetic runs ("<rPh>"), which only guide pronunciation.
QString withoutPhoneticRuns(QStringView item)
{
    QString kept;
    qsizetype from = 0;
    scanElements(item, u"rPh", [&](qsizetype start, qsizetype end, QStringView) {
        kept += item.mid(from, start - from);
        from = end;
    });
    kept += item.mid(from);
    return kept;
}

// The shared-string table: one entry per "<si>" item, its runs' texts joined and its phonetic
// runs left out, an empty item kept as an empty entry, so cell indexes always meet their item.
QStringList sharedStringTable(const QString& xml)
{
    QStringList table;
    scanElements(xml, u"si", [&](qsizetype, qsizetype, QStringView content) {
        table << DocumentCapture::texts(withoutPhoneticRuns(content), QStringLiteral("t")).join(QString());
    });
    return table;
}

// A shared-string index: digits with an optional sign, not negative, inside the table.
std::optional<qsizetype> sharedIndex(QStringView value, qsizetype tableSize)
{
    QStringView digits = value;
    if (!digits.isEmpty() && (digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-')))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qlonglong index = value.toLongLong(&ok);
    if (!ok || index < 0 || index >= tableSize)
        return std::nullopt;
    return qsizetype(index);
}

// The lines of a text: split at every line break, empty lines dropped.
QList<QStringView> lines(QStringView text)
{
    QList<QStringView> result;
    qsizetype start = 0;
    auto take = [&](qsizetype end) {
        if (end > start)
            result << text.mid(start, end - start);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0x0085 || c == 0x2028 || c == 0x2029) {
            take(i);
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    take(text.size());
    return result;
}

// UTF-16 with its byte-order mark deciding the order, little-endian without one; none for an odd
// length or a lone surrogate.
std::optional<QString> strictUtf16(const QByteArray& bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    QStringConverter::Encoding encoding = QStringConverter::Utf16LE;
    QByteArrayView data(bytes);
    if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        data = data.sliced(2);
    } else if (bytes.startsWith("\xFF\xFE")) {
        data = data.sliced(2);
    }
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder(data);
    if (decoder.hasError())
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return std::nullopt;
    }
    return text;
}

} // namespace

const QSet<QString>& DocumentCapture::officeBundleIDs()
{
    static const QSet<QString> ids{
        QStringLiteral("com.kingsoft.wpsoffice.mac"), QStringLiteral("com.microsoft.Word"),
        QStringLiteral("com.microsoft.Excel"),        QStringLiteral("com.microsoft.Powerpoint"),
        QStringLiteral("com.apple.iWork.Pages"),      QStringLiteral("com.apple.iWork.Numbers"),
        QStringLiteral("com.apple.iWork.Keynote"),    QStringLiteral("com.apple.TextEdit"),
        QStringLiteral("com.apple.Preview"),
    };
    return ids;
}

const QStringList& DocumentCapture::supportedExtensions()
{
    static const QStringList extensions{QStringLiteral("docx"), QStringLiteral("pptx"), QStringLiteral("xlsx"),
                                        QStringLiteral("pdf"),  QStringLiteral("txt"),  QStringLiteral("md"),
                                        QStringLiteral("rtf")};
    return extensions;
}

std::optional<QString> DocumentCapture::filenameFromTitle(const QString& title)
{
    for (const QString& extension : supportedExtensions()) {
        const QString dotted = QLatin1Char('.') + extension;
        const qsizetype found = title.indexOf(dotted, 0, Qt::CaseInsensitive);
        if (found < 0)
            continue;
        QString candidate = title.left(found + dotted.size());
        // "Word - report.docx": the part after the last " - " is the file name, but only when it
        // still carries the extension as written in the table.
        const qsizetype separator = candidate.lastIndexOf(QLatin1String(" - "));
        if (separator > 0 && separator + 3 < candidate.size()) {
            const QString tail = candidate.mid(separator + 3);
            if (tail.contains(dotted))
                candidate = tail;
        }
        return trimSpaces(candidate);
    }
    return std::nullopt;
}

std::optional<QString> DocumentCapture::focusedWindowTitle(const QString& bundleID)
{
    const FocusedWindowTitleSource& source = focusedTitleSource();
    std::optional<QString> title = source ? source(bundleID) : accessibilityWindowTitle(bundleID);
    if (title && title->isEmpty())
        return std::nullopt;
    return title;
}

void DocumentCapture::setFocusedWindowTitleSource(FocusedWindowTitleSource source)
{
    focusedTitleSource() = std::move(source);
}

QStringList DocumentCapture::extractBlocks(const QString& path, const QString& ext, int maxBlocks)
{
    if (ext == QLatin1String("docx"))
        return docxBlocks(path, maxBlocks);
    if (ext == QLatin1String("pptx"))
        return pptxBlocks(path, maxBlocks);
    if (ext == QLatin1String("xlsx"))
        return xlsxBlocks(path, maxBlocks);
    if (ext == QLatin1String("pdf"))
        return pdfBlocks(path, maxBlocks);
    if (ext == QLatin1String("rtf"))
        return rtfBlocks(path, maxBlocks);
    return plainTextBlocks(path, maxBlocks);
}

QStringList DocumentCapture::texts(const QString& xml, const QString& tag)
{
    QStringList found;
    scanElements(xml, tag, [&](qsizetype, qsizetype, QStringView content) {
        if (!content.isEmpty())
            found << unescapeXML(content.toString());
    });
    return found;
}

QString DocumentCapture::unescapeXML(const QString& text)
{
    QString result = text;
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    result.replace(QLatin1String("&quot;"), QLatin1String("\""));
    result.replace(QLatin1String("&apos;"), QLatin1String("'"));
    result.replace(QLatin1String("&#10;"), QLatin1String("\n"));
    // Last, so "&amp;lt;" stays "&lt;".
    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return result;
}

QStringList DocumentCapture::splitLines(const QString& text, int maxBlocks)
{
    QStringList blocks;
    if (maxBlocks <= 0)
        return blocks;
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    for (QStringView line : lines(text)) {
        QString cleaned = line.toString();
        cleaned.replace(QChar(0x00A0), QLatin1Char(' '));
        cleaned.replace(whiteSpace, QStringLiteral(" "));
        cleaned = trimSpaces(cleaned);
        if (isBlock(cleaned))
            blocks << cleaned;
        if (blocks.size() >= maxBlocks)
            break;
    }
    return blocks;
}

QStringList DocumentCapture::docxBlocks(const QString& path, int maxBlocks)
{
    const QString xml = PackageSource(path).member(QStringLiteral("word/document.xml"));
    QStringList blocks;
    const QString open = QStringLiteral("<w:p");
    const QString close = QStringLiteral("</w:p>");
    qsizetype cursor = 0;
    while (blocks.size() < maxBlocks) {
        const qsizetype start = xml.indexOf(open, cursor);
        if (start < 0)
            break;
        const qsizetype tagEnd = xml.indexOf(QLatin1Char('>'), start + open.size());
        if (tagEnd < 0)
            break;
        const qsizetype end = xml.indexOf(close, tagEnd + 1);
        if (end < 0)
            break;
        const QString text = trimSpaces(texts(xml.mid(tagEnd + 1, end - tagEnd - 1), QStringLiteral("w:t")).join(QString()));
        if (isBlock(text))
            blocks << text;
        cursor = end + close.size();
    }
    return blocks;
}

QStringList DocumentCapture::pptxBlocks(const QString& path, int maxBlocks)
{
    PackageSource package(path);
    QStringList slides = membersEndingInXml(package.list(QStringLiteral("ppt/slides/slide")));
    std::stable_sort(slides.begin(), slides.end(),
                     [](const QString& a, const QString& b) { return slideNumber(a) < slideNumber(b); });
    QStringList blocks;
    for (const QString& slide : std::as_const(slides)) {
        if (blocks.size() >= maxBlocks)
            break;
        const QString xml = package.member(slide);
        for (QStringView piece : QStringView(xml).split(u"</a:p>")) {
            if (blocks.size() >= maxBlocks)
                break;
            const QString text = trimSpaces(texts(piece.toString(), QStringLiteral("a:t")).join(QString()));
            if (isBlock(text))
                blocks << text;
        }
    }
    return blocks;
}

QStringList DocumentCapture::xlsxBlocks(const QString& path, int maxBlocks)
{
    PackageSource package(path);
    QString sharedXml;
    try {
        sharedXml = package.member(QStringLiteral("xl/sharedStrings.xml"));
    } catch (const CaptureError&) {
        // The shared strings are optional: without them only raw values remain.
    }
    const QStringList table = sharedStringTable(sharedXml);
    QStringList sheets = membersEndingInXml(package.list(QStringLiteral("xl/worksheets/sheet")));
    std::sort(sheets.begin(), sheets.end()); // plain text order: sheet10 before sheet2

    QStringList blocks;
    for (const QString& sheet : std::as_const(sheets)) {
        if (blocks.size() >= maxBlocks)
            break;
        const QString xml = package.member(sheet);
        for (QStringView row : QStringView(xml).split(u"</row>")) {
            if (blocks.size() >= maxBlocks)
                break;
            QStringList values;
            for (QStringView cell : row.split(u"<c ")) {
                const qsizetype valueStart = cell.indexOf(u"<v>");
                if (valueStart < 0)
                    continue;
                const qsizetype valueEnd = cell.indexOf(u"</v>", valueStart + 3);
                if (valueEnd < 0)
                    continue;
                const QStringView value = cell.mid(valueStart + 3, valueEnd - valueStart - 3);
                if (cell.contains(u"t=\"s\"")) {
                    const auto index = sharedIndex(value, table.size());
                    if (!index)
                        continue;
                    values << table.at(*index);
                } else {
                    values << value.toString();
                }
            }
            const QString text = trimSpaces(values.join(QLatin1Char('\t')));
            if (isBlock(text))
                blocks << text;
        }
    }
    return blocks;
}

QStringList DocumentCapture::pdfBlocks(const QString& path, int maxBlocks)
{
    QStringList blocks;
    Platform::PdfDocuments* pdf = nullptr;
    try {
        pdf = Platform::Services::get<Platform::PdfDocuments>();
    } catch (const Platform::BackendModuleError&) {
        // The loader has logged why; a PDF that cannot be read gives no blocks.
    }
    if (!pdf || maxBlocks <= 0)
        return blocks;
    pdf->pageTexts(path, 200, [&](const QString& text) {
        for (QStringView line : lines(text)) {
            if (blocks.size() >= maxBlocks)
                break;
            const QString trimmed = trimSpaces(line.toString());
            if (isBlock(trimmed))
                blocks << trimmed;
        }
        return blocks.size() < maxBlocks;
    });
    return blocks;
}

QStringList DocumentCapture::rtfBlocks(const QString& path, int maxBlocks)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<QString> text = RtfText::plainText(file.readAll());
    return text ? splitLines(*text, maxBlocks) : QStringList();
}

QStringList DocumentCapture::plainTextBlocks(const QString& path, int maxBlocks)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // A NUL byte is valid UTF-8 but never part of a text file; it is how UTF-16 without a
    // byte-order mark shows, so such bytes go on to the UTF-16 reading.
    std::optional<QString> text = bytes.contains('\0') ? std::nullopt : strictUtf8(bytes);
    if (!text)
        text = strictUtf16(bytes);
    return text ? splitLines(*text, maxBlocks) : QStringList();
}

QString DocumentCapture::unzipMember(const QString& path, const QString& member)
{
    return PackageSource(path).member(member);
}

QStringList DocumentCapture::listMembers(const QString& path, const QString& prefix)
{
    return PackageSource(path).list(prefix);
}
