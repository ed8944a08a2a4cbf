/*
 * Rewrites the text of a docx, pptx or xlsx file while leaving the surrounding markup in place,
 * and puts the result beside the document or over it. translatedCopy drives a run: it unpacks the
 * text-bearing members into a scratch folder, sends each through rewriteMember in plan order,
 * repacks them and copies the finished package to its target in one step. The coroutines share a
 * Run, while the work done off the thread gets copies of what it needs. Given a replacement list,
 * the same path replays stored texts by position instead of translating, so member and text order
 * must be the same in both runs.
 */
#include "Capture/Documents/OfficeRewriter.h"

#include "Capture/Documents/DocumentCapture.h"
#include "Platform/BackendModules.h"
#include "Platform/Desktop.h"
#include "Platform/OfficeArchives.h"
#include "Platform/Services.h"
#include "Translate/TranslateError.h"
#include "Util/AppPaths.h"
#include "Util/Async/OffThread.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QStringDecoder>
#include <QUuid>
#include <QtConcurrent>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Errors

RewriteError::RewriteError(Kind kind, QString payload)
    : m_kind(kind)
    , m_payload(std::move(payload))
{
}

RewriteError RewriteError::unsupported(const QString& ext)
{
    return RewriteError(Kind::unsupported, ext);
}

RewriteError RewriteError::zipFailed(const QString& reason)
{
    return RewriteError(Kind::zipFailed, reason);
}

RewriteError RewriteError::locked(const QString& fileName)
{
    return RewriteError(Kind::locked, fileName);
}

QString RewriteError::description() const
{
    // The payload's meaning follows the kind: the bare extension (the dot is part of the message),
    // a reason, or a file name.
    switch (m_kind) {
    case Kind::unsupported:
        return Lf("Format-preserving translation .%1$@ is not supported yet.", m_payload);
    case Kind::zipFailed:
        return Lf("Failed to repack document: %1$@", m_payload);
    case Kind::locked:
        return Lf("\"%1$@\" is being opened by LibreOffice. Please close the document and try again (otherwise "
                  "the changes will be overwritten by it).",
                  m_payload);
    }
    return {};
}

const char* RewriteError::what() const noexcept
{
    // Built once and kept, since the caller gets a pointer into m_what that must last as long as
    // the exception.
    if (m_what.isEmpty())
        m_what = description().toUtf8();
    return m_what.constData();
}

namespace {

// A file or folder of the run that could not be made, read or written.
class OfficeFileError : public QException {
public:
    // The message is formatted here, so what() only hands out stored bytes.
    OfficeFileError(QString path, QString reason)
        : m_text(Lf("The file \"%1$@\" could not be read or written (%2$@).", path, reason).toUtf8())
    {
    }
    const char* what() const noexcept override { return m_text.constData(); }
    // QException asks for raise() and clone() so that the exact type survives when Qt carries the
    // exception from a worker to the waiting thread.
    void raise() const override { throw *this; }
    OfficeFileError* clone() const override { return new OfficeFileError(*this); }

private:
    QByteArray m_text;
};

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// ---------------------------------------------------------------------------------------------
// Splicing

bool isParagraphBoundary(QChar c)
{
    // The character after "<w:p" shows whether the name ended there: "<w:p>" and "<w:p " open a
    // paragraph, "<w:pPr>" does not. "/" is left out so that "<w:p/>" is passed over: it has no
    // end tag, and the search would run on to the next paragraph's.
    return c == QLatin1Char('>') || c == QLatin1Char(' ') || c == QLatin1Char('\n');
}

bool isElementBoundary(QChar c)
{
    // Text elements accept "/" too, because replaceRunTexts and writeSharedStrings recognise
    // "<t/>" themselves and copy it unchanged.
    return isParagraphBoundary(c) || c == QLatin1Char('/');
}

bool isBlank(QChar c)
{
    // Separator_Space also covers the no-break and the ideographic space. Line breaks are not
    // blanks here.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    // Stopping at start makes a text of nothing but blanks come out empty.
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// XML 1.0 cannot hold these at all, not even as references: C0 controls other than tab, line
// feed and carriage return, U+FFFE, U+FFFF and surrogates without their partner.
QString withoutInvalidXmlCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c)) {
            // A complete pair is copied as two units, the second by advancing i, so a low
            // surrogate that reaches the next test has no partner.
            if (i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                out.append(text.at(i));
                out.append(text.at(++i));
            }
            continue;
        }
        if (QChar::isLowSurrogate(c))
            continue;
        if ((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF)
            continue;
        out.append(text.at(i));
    }
    return out;
}

// One SHA-256 per text, in the order of the texts, so two lists are equal only when count, order
// and wording agree. The record can be compared later without keeping the wording itself.
QList<QByteArray> digestsOf(const QStringList& texts)
{
    QList<QByteArray> digests;
    digests.reserve(texts.size());
    for (const QString& text : texts)
        digests << QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    return digests;
}

// ---------------------------------------------------------------------------------------------
// Files of the run

QString readUtf8(const QString& file, const QString& member)
{
    QFile in(file);
    // Errors name the member, not the scratch path, which would mean nothing to the user.
    if (!in.open(QIODevice::ReadOnly))
        throw OfficeFileError(member, in.errorString());
    const QByteArray bytes = in.readAll();
    // The byte-order mark, if any, is part of the text so it goes back as it came.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // Without this check undecodable bytes would come back as replacement characters and be
    // written into the document.
    if (decoder.hasError())
        throw OfficePackageError(OfficePackageError::Kind::readFailed, member, L("not UTF-8 text"));
    return text;
}

void writeAtomically(const QString& file, const QByteArray& bytes, const QString& shownName)
{
    QSaveFile out(file);
    // A short write counts as a failure, and without commit() QSaveFile leaves the earlier file as
    // it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw OfficeFileError(shownName, out.errorString());
}

// Makes the member's folders (0700) under `root` and the member file itself, which must not
// exist yet (0600, never through a link).
void createMemberFile(const QString& root, const QString& member, const QByteArray& bytes)
{
    const QStringList parts = member.split(QLatin1Char('/'));
    QString folder = root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        folder += QLatin1Char('/') + parts.at(i);
        // EEXIST is expected: "word/header1.xml" finds the folder that "word/document.xml" made.
        // The loop stops before the last part, which is the file itself. Names must have passed
        // the check in OfficePackage::open, since no ".." is looked for here.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            throw OfficeFileError(member, systemError(errno));
    }
    const QString file = root + QLatin1Char('/') + member;
    // O_EXCL makes a name that was planned twice fail here instead of overwriting the first copy.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw OfficeFileError(member, systemError(errno));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A signal may interrupt the write before any byte is taken; that is no error, and the
        // same range is tried again. Partial writes are handled by advancing done.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // close() may change errno, so the cause is saved first.
            const int code = errno;
            ::close(fd);
            throw OfficeFileError(member, systemError(code));
        }
        done += n;
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0)
        throw OfficeFileError(member, systemError(errno));
}

// Copies `source` over `target` in one atomic write (a link is written through, the target's mode
// stays); the SHA-256 of the bytes written.
QByteArray replaceWithCopy(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw OfficeFileError(source, in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw OfficeFileError(target, out.errorString());
    QCryptographicHash digest(QCryptographicHash::Sha256);
    QByteArray chunk;
    // Reads 1 MiB at a time and hashes the same chunk it writes, so the digest describes the
    // target's content without a second read.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        digest.addData(chunk);
        if (const std::optional<QString> reason = AppPaths::writeAll(out, chunk))
            throw OfficeFileError(target, *reason);
    }
    // An empty chunk means either the end or a read error. Committing without telling them apart
    // could replace the document with a truncated copy.
    if (in.error() != QFileDevice::NoError)
        throw OfficeFileError(source, in.errorString());
    if (!out.commit())
        throw OfficeFileError(target, out.errorString());
    return digest.result();
}

// Removes the run's temporary items on every way out; a failed removal is ignored.
struct TemporaryItems {
    QString folder;
    QString package;
    ~TemporaryItems()
    {
        if (!package.isEmpty())
            QFile::remove(package);
        // An empty path would mean the current directory to QDir, so the test keeps a run that
        // never made its folder from deleting that.
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }
};

[[noreturn]] void rethrowAsZipFailed(const OfficePackageError& error)
{
    using Kind = OfficePackageError::Kind;
    // For notAPackage only the bare reason is passed on, because the zipFailed message adds its
    // own introduction. A missing member and a missing backend keep their own type, so callers can
    // still tell them from a damaged package.
    switch (error.kind()) {
    case Kind::notAPackage:
        throw RewriteError::zipFailed(error.reason());
    case Kind::unsafeName:
    case Kind::link:
    case Kind::notAFile:
    case Kind::encrypted:
    case Kind::overLimit:
    case Kind::readFailed:
        throw RewriteError::zipFailed(error.description());
    case Kind::missingMember:
    case Kind::unavailable:
        break;
    }
    throw error;
}

// ---------------------------------------------------------------------------------------------
// One run

enum class MemberKind { paragraphs, sharedStrings };

// A member to rewrite and how to find its texts. openTag has no ">" because attributes may follow
// the name; for sharedStrings the three tags stay empty and unused.
struct PlannedMember {
    QString name;
    MemberKind kind = MemberKind::paragraphs;
    QString openTag;
    QString closeTag;
    QString textTag;
};

// The state of one pass over the plan. Only the coroutines touch it, one member after the other,
// so it needs no lock.
struct Run {
    // When set, the run replays these texts, never calls translate and leaves sources empty.
    std::optional<OfficeReplacement> replacement;
    // The position in the replacement list of the next text to hand out; it runs on across
    // members.
    qint64 cursor = 0;
    QStringList sources;
    OfficeRewriter::Translate translate;
    // The digests of the texts as a new scan of each rewritten member finds them, which a later
    // replay is compared with.
    OfficeWrittenRecord written;
    OfficeWrittenRecord scanned; // replaying: what the scan of each member yielded before writing
    QStringList writtenMembers;
};

// Lists the members to rewrite in a fixed order: body first, then headers and footers in package
// order, slides and sheets by number. Stored replacement texts are matched by position, so a
// changed order would put them in the wrong places.
QList<PlannedMember> planMembers(const QList<OfficePackage::Entry>& entries, const QString& ext)
{
    QList<PlannedMember> plan;
    const auto paragraphs = [](const QString& name, const char* open, const char* close, const char* text) {
        return PlannedMember{name, MemberKind::paragraphs, QString::fromLatin1(open), QString::fromLatin1(close),
                             QString::fromLatin1(text)};
    };
    if (ext == QLatin1String("docx")) {
        // Planned without looking for it, so a docx that lacks its body fails with missingMember
        // when it is read.
        plan << paragraphs(QStringLiteral("word/document.xml"), "<w:p", "</w:p>", "w:t");
        for (const OfficePackage::Entry& entry : entries) {
            if (entry.folder || !entry.name.startsWith(QLatin1String("word/")))
                continue;
            const QString file = entry.name.mid(5);
            // Only files directly in "word/" count; "word/_rels/header1.xml.rels" still has a
            // slash after the first five characters and is skipped.
            if (file.contains(QLatin1Char('/')) || !file.endsWith(QLatin1String(".xml")))
                continue;
            if (file.startsWith(QLatin1String("header")) || file.startsWith(QLatin1String("footer")))
                plan << paragraphs(entry.name, "<w:p", "</w:p>", "w:t");
        }
    } else if (ext == QLatin1String("pptx")) {
        for (const QString& name : OfficeRewriter::xmlMembers(entries, QStringLiteral("ppt/slides/slide")))
            plan << paragraphs(name, "<a:p", "</a:p>", "a:t");
    } else {
        // The table is optional, since a workbook may keep its strings inside the cells. Those sit
        // in "<is>" elements of the sheets and are planned below.
        const bool hasTable = std::any_of(entries.begin(), entries.end(), [](const OfficePackage::Entry& entry) {
            return !entry.folder && entry.name == QLatin1String("xl/sharedStrings.xml");
        });
        if (hasTable)
            plan << PlannedMember{QStringLiteral("xl/sharedStrings.xml"), MemberKind::sharedStrings, {}, {}, {}};
        for (const QString& name : OfficeRewriter::xmlMembers(entries, QStringLiteral("xl/worksheets/sheet")))
            plan << paragraphs(name, "<is", "</is>", "t");
    }
    return plan;
}

// The run's batch function: the next entries of the replacement list, or the caller's translator
// with the texts recorded as sources.
QCoro::Task<QStringList> translateBatch(std::shared_ptr<Run> run, QStringList texts)
{
    if (run->replacement) {
        const qint64 end = run->cursor + texts.size();
        // Example: with the cursor at 3 and five texts wanted, end is 8, so a list of seven is
        // refused before any of it is used for this member.
        if (run->replacement->texts.size() < end)
            throw TranslateError::badResponse(L("Rollback text does not match document"));
        QStringList result = run->replacement->texts.mid(qsizetype(run->cursor), texts.size());
        run->cursor = end;
        co_return result;
    }
    run->sources += texts;
    QCoro::Task<QStringList> translated = run->translate(texts);
    co_return co_await translated;
}

// Reads a member's texts by the same rules as the scan before writing, so the digests of both can
// be compared.
QStringList textsOf(const QString& xml, const PlannedMember& member)
{
    if (member.kind == MemberKind::sharedStrings)
        return DocumentCapture::texts(xml, QStringLiteral("t"));
    return OfficeRewriter::scanParagraphs(xml, member.openTag, member.closeTag, member.textTag).texts;
}

QCoro::Task<> rewriteMember(std::shared_ptr<Run> run, QString file, PlannedMember member)
{
    struct Scanned {
        QString xml;
        OfficeRewriter::ParagraphScan scan;
    };
    auto read = [file, member]() {
        Scanned result;
        result.xml = readUtf8(file, member.name);
        if (member.kind == MemberKind::sharedStrings)
            result.scan.texts = DocumentCapture::texts(result.xml, QStringLiteral("t"));
        else
            result.scan = OfficeRewriter::scanParagraphs(result.xml, member.openTag, member.closeTag, member.textTag);
        return result;
    };
    QCoro::Task<Scanned> reading = offThread(std::move(read));
    Scanned scanned = co_await reading;
    // What the scan found is noted before anything is replaced, so translatedCopy can check that
    // this is the document the stored texts belong to.
    if (run->replacement && !scanned.scan.texts.isEmpty())
        run->scanned.append({member.name, digestsOf(scanned.scan.texts)});
    // A member without texts is neither translated nor written, and stays out of writtenMembers.
    if (scanned.scan.texts.isEmpty())
        co_return;
    QCoro::Task<QStringList> batch = translateBatch(run, scanned.scan.texts);
    const QStringList answers = co_await batch;
    auto write = [file, member, scanned, answers]() {
        const QString xml = member.kind == MemberKind::sharedStrings
            ? OfficeRewriter::writeSharedStrings(scanned.xml, answers)
            : OfficeRewriter::writeParagraphs(scanned.xml, scanned.scan, answers, member.textTag);
        writeAtomically(file, xml.toUtf8(), member.name);
        // The digests come from the new XML rather than from the answers: escaping drops some
        // characters, and a paragraph that shrinks to one character is no longer found by a scan.
        return digestsOf(textsOf(xml, member));
    };
    QCoro::Task<QList<QByteArray>> writing = offThread(std::move(write));
    QList<QByteArray> after = co_await writing;
    run->written.append({member.name, std::move(after)});
    run->writtenMembers << member.name;
}

// A member whose texts all vanished in writing leaves an empty digest list, while a replay records
// only members that have texts. Dropping the empty ones makes the two records comparable.
OfficeWrittenRecord withoutEmpty(OfficeWrittenRecord record)
{
    record.removeIf([](const OfficeMemberDigests& member) { return member.digests.isEmpty(); });
    return record;
}

Platform::OfficeArchives& archives()
{
    Platform::OfficeArchives* service = nullptr;
    try {
        service = Platform::Services::get<Platform::OfficeArchives>();
    } catch (const Platform::BackendModuleError& error) {
        throw OfficePackageError(OfficePackageError::Kind::unavailable, QString(), error.description());
    }
    if (!service)
        throw OfficePackageError(OfficePackageError::Kind::unavailable, QString(),
                                 L("Reading Office documents is not installed"));
    return *service;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building blocks

QString OfficeRewriter::escapeText(const QString& text)
{
    QString escaped = withoutInvalidXmlCharacters(text);
    // "&" has to go first. Done later, it would turn the "&lt;" made from "<" into "&amp;lt;".
    escaped.replace(QLatin1String("&"), QLatin1String("&amp;"));
    escaped.replace(QLatin1String("<"), QLatin1String("&lt;"));
    escaped.replace(QLatin1String(">"), QLatin1String("&gt;"));
    escaped.replace(QLatin1String("\""), QLatin1String("&quot;"));
    escaped.replace(QLatin1String("'"), QLatin1String("&apos;"));
    return escaped;
}

// Finds the paragraphs worth translating and where their contents lie. In
// "<w:p><w:r><w:t>Hi</w:t></w:r></w:p>" the start tag ends at 4, so start is 5; the end tag begins
// at 29, which gives a slot of length 24 with the text "Hi", and the search goes on at 35.
OfficeRewriter::ParagraphScan OfficeRewriter::scanParagraphs(const QString& xml, const QString& openTag,
                                                             const QString& closeTag, const QString& textTag)
{
    ParagraphScan scan;
    qsizetype cursor = 0;
    while (true) {
        const qsizetype open = xml.indexOf(openTag, cursor);
        if (open < 0)
            break;
        const qsizetype afterOpen = open + openTag.size();
        const qsizetype startEnd = xml.indexOf(QLatin1Char('>'), afterOpen);
        if (startEnd < 0)
            break;
        const qsizetype close = xml.indexOf(closeTag, startEnd + 1);
        if (close < 0)
            break;
        // Not the element itself but a longer name such as "<w:pPr"; the search resumes right
        // behind the matched part, so a real paragraph further on is still found.
        if (!isParagraphBoundary(xml.at(afterOpen))) {
            cursor = afterOpen;
            continue;
        }
        const qsizetype start = startEnd + 1;
        QString inner = xml.mid(start, close - start);
        const QString text = trimBlanks(DocumentCapture::texts(inner, textTag).join(QString()));
        // The runs' texts are joined first, so a word split over several runs is translated whole.
        // Paragraphs with fewer than two characters get no slot and stay untouched.
        if (Graphemes::count(text) >= 2) {
            scan.texts << text;
            scan.paragraphs << ParagraphSlot{start, close - start, std::move(inner)};
        }
        cursor = close + closeTag.size();
    }
    return scan;
}

QString OfficeRewriter::writeParagraphs(QString xml, const ParagraphScan& scan, const QStringList& answers,
                                        const QString& textTag)
{
    // Works from the last slot to the first, because a replacement of another length shifts
    // everything behind it; the offsets of the earlier slots stay valid.
    for (qsizetype n = scan.paragraphs.size() - 1; n >= 0; --n) {
        const ParagraphSlot& slot = scan.paragraphs.at(n);
        // A paragraph without an answer gets its own text back, and surplus answers are ignored.
        const QString& replacement = n < answers.size() ? answers.at(n) : scan.texts.at(n);
        xml.replace(slot.start, slot.length, replaceRunTexts(slot.inner, textTag, replacement));
    }
    return xml;
}

// Puts the whole replacement into the first text element that has an end tag and empties the
// others, so the runs and their formatting stay. "<w:t>Hel</w:t><w:t>lo</w:t>" with "Salut"
// becomes "<w:t>Salut</w:t><w:t></w:t>".
QString OfficeRewriter::replaceRunTexts(const QString& inner, const QString& textTag, const QString& replacement)
{
    const QString startPattern = QLatin1Char('<') + textTag;
    const QString endTag = QLatin1String("</") + textTag + QLatin1Char('>');
    QString out;
    out.reserve(inner.size() + replacement.size());
    qsizetype cursor = 0;
    bool written = false;
    while (true) {
        const qsizetype found = inner.indexOf(startPattern, cursor);
        if (found < 0)
            break;
        const qsizetype afterName = found + startPattern.size();
        const qsizetype startEnd = inner.indexOf(QLatin1Char('>'), afterName);
        if (startEnd < 0)
            break;
        // A longer name such as "<w:tab/>" is copied up to the matched part and passed over.
        if (!isElementBoundary(inner.at(afterName))) {
            out += QStringView(inner).mid(cursor, afterName - cursor);
            cursor = afterName;
            continue;
        }
        out += QStringView(inner).mid(cursor, startEnd + 1 - cursor);
        cursor = startEnd + 1;
        if (inner.at(startEnd - 1) == QLatin1Char('/'))
            continue;
        const qsizetype end = inner.indexOf(endTag, cursor);
        // The start tag is already in out; the text behind it is copied along with the next piece
        // or the tail.
        if (end < 0)
            continue;
        if (!written)
            out += escapeText(replacement);
        out += endTag;
        written = true;
        cursor = end + endTag.size();
    }
    out += QStringView(inner).mid(cursor);
    return out;
}

// Unlike paragraphs, each non-empty "<t>" is a unit of its own and takes one answer. The counting
// must agree with DocumentCapture::texts, which supplied the texts, or answers would land in the
// wrong cells.
QString OfficeRewriter::writeSharedStrings(const QString& xml, const QStringList& answers)
{
    static const QString startPattern = QStringLiteral("<t");
    static const QString endTag = QStringLiteral("</t>");
    QString out;
    out.reserve(xml.size());
    qsizetype cursor = 0;
    qsizetype unit = 0;
    while (true) {
        const qsizetype found = xml.indexOf(startPattern, cursor);
        if (found < 0)
            break;
        const qsizetype afterName = found + startPattern.size();
        const qsizetype startEnd = xml.indexOf(QLatin1Char('>'), afterName);
        if (startEnd < 0)
            break;
        if (!isElementBoundary(xml.at(afterName))) {
            out += QStringView(xml).mid(cursor, afterName - cursor);
            cursor = afterName;
            continue;
        }
        out += QStringView(xml).mid(cursor, startEnd + 1 - cursor);
        cursor = startEnd + 1;
        if (xml.at(startEnd - 1) == QLatin1Char('/'))
            continue;
        const qsizetype end = xml.indexOf(endTag, cursor);
        if (end < 0)
            break;
        // An empty element gives no text and must not use up an answer: for "A", "" and "B" with
        // the answers "x" and "y", the result is "x", "" and "y".
        if (end == cursor)
            continue;
        // Without an answer the old text is unescaped first, because escapeText would otherwise
        // escape its entities a second time.
        const QString replacement = unit < answers.size()
            ? answers.at(unit)
            : DocumentCapture::unescapeXML(xml.mid(cursor, end - cursor));
        out += escapeText(replacement);
        out += endTag;
        cursor = end + endTag.size();
        ++unit;
    }
    out += QStringView(xml).mid(cursor);
    return out;
}

QStringList OfficeRewriter::xmlMembers(const QList<OfficePackage::Entry>& entries, const QString& prefix)
{
    const qsizetype slash = prefix.lastIndexOf(QLatin1Char('/'));
    const QString folder = prefix.left(slash + 1);
    const QString namePart = prefix.mid(slash + 1);
    bool folderExists = folder.isEmpty();
    struct Candidate {
        QString name;
        qint64 number;
    };
    QList<Candidate> kept;
    for (const OfficePackage::Entry& entry : entries) {
        if (!entry.name.startsWith(folder))
            continue;
        // Anything below the folder proves that it exists. A folder without matching files gives
        // an empty list, a missing one throws missingMember.
        folderExists = true;
        const QString file = entry.name.mid(folder.size());
        if (entry.folder || file.contains(QLatin1Char('/')) || !file.endsWith(QLatin1String(".xml"))
            || !file.startsWith(namePart))
            continue;
        const QString base = file.left(file.size() - 4);
        QString digits;
        bool ascii = true;
        for (QChar c : base)
            if (c.isDigit()) {
                // All digits of the name are joined, so "slide1-2" counts as 12. Digits outside
                // ASCII are noted because toLongLong() cannot read them.
                digits += c;
                ascii = ascii && c.unicode() < 0x80;
            }
        bool ok = false;
        const qint64 number = ascii && !digits.isEmpty() ? digits.toLongLong(&ok) : 0;
        // Names without a usable number, or with one too large for 64 bits, count as 0 and come
        // first.
        kept << Candidate{entry.name, ok ? number : 0};
    }
    if (!folderExists)
        throw OfficePackageError(OfficePackageError::Kind::missingMember, folder);
    // The stable sort keeps package order among equal numbers, so the order is the same in a later
    // run over the same listing.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Candidate& a, const Candidate& b) { return a.number < b.number; });
    QStringList names;
    for (const Candidate& candidate : kept)
        names << candidate.name;
    return names;
}

// Looks beside the document for the two lock files: for "a.docx" these are ".~a.docx" and
// ".~lock.a.docx#". The first counts by its mere presence, the second may turn out to be left
// over.
bool OfficeRewriter::isLocked(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath() + QLatin1Char('/');
    const QFileInfo office(folder + QStringLiteral(".~") + info.fileName());
    // exists() follows links and is false for a dangling one, so links are asked for separately.
    if (office.exists() || office.isSymLink())
        return true;
    const QFileInfo libreOffice(folder + QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'));
    if (!libreOffice.exists() && !libreOffice.isSymLink())
        return false;
    QFile lock(libreOffice.filePath());
    // A lock that cannot be read, or names another machine, is taken as it stands.
    if (!libreOffice.isFile() || !lock.open(QIODevice::ReadOnly))
        return true;
    return !isStaleLibreOfficeLock(lock.read(4096), QSysInfo::machineHostName(), runningLibreOfficeProfiles());
}

// True only when the lock is shown to be left over: written on this host, for a profile that no
// running process uses. Anything unclear gives false, which keeps the document locked.
bool OfficeRewriter::isStaleLibreOfficeLock(const QByteArray& content, const QString& hostName,
                                            const QStringList& runningProfiles)
{
    // ",<user>,<host>,<time>,<profile URL>;": the profile names the LibreOffice that holds it.
    QString line = QString::fromUtf8(content).trimmed();
    if (line.endsWith(QLatin1Char(';')))
        line.chop(1);
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() < 5)
        return false;
    const QString host = fields.at(2);
    // The profile is the fifth field and everything after it, so a comma inside the URL does not
    // cut it short.
    const QString profile = fields.mid(4).join(QLatin1Char(','));
    if (host.isEmpty() || host != hostName || profile.isEmpty())
        return false;
    const auto normalised = [](QString url) {
        // The same profile may be written with or without a final slash; both forms must match, or
        // a live lock would look left over.
        while (url.endsWith(QLatin1Char('/')))
            url.chop(1);
        return url;
    };
    for (const QString& running : runningProfiles)
        if (normalised(running) == normalised(profile))
            return false;
    return true;
}

// Collects the profile URLs of the running soffice processes from /proc. A process started without
// a profile argument is taken to use the default one in the user's configuration folder.
QStringList OfficeRewriter::runningLibreOfficeProfiles()
{
    const QString defaultProfile = QUrl::fromLocalFile(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/libreoffice/4")).toString();
    QStringList profiles;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        if (pid.isEmpty() || !pid.at(0).isDigit())
            continue;
        QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        // A process may end between the listing and this point; it is simply left out.
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        // The arguments are separated by null bytes, the first being the program. Comparing the
        // beginning of its file name accepts "soffice.bin" as well as "soffice".
        if (arguments.isEmpty() || !QFileInfo(QString::fromLocal8Bit(arguments.first())).fileName().startsWith(QLatin1String("soffice")))
            continue;
        QString profile = defaultProfile;
        for (const QByteArray& argument : arguments)
            if (argument.startsWith("-env:UserInstallation="))
                profile = QString::fromLocal8Bit(argument.mid(int(qstrlen("-env:UserInstallation="))));
        profiles << profile;
    }
    return profiles;
}

// ---------------------------------------------------------------------------------------------
// The pipeline

QCoro::Task<OfficeRewriteResult> OfficeRewriter::translatedCopy(QString path, QString ext, QString languageSuffix,
                                                                bool inPlace, std::optional<OfficeReplacement> replacement,
                                                                bool openResult, Translate translate,
                                                                BeforeReplace beforeReplace, RequestContext ctx)
{
    // Checked before anything is written. planMembers relies on it, since its last branch takes
    // whatever is not docx or pptx for xlsx.
    if (ext != QLatin1String("docx") && ext != QLatin1String("pptx") && ext != QLatin1String("xlsx"))
        throw RewriteError::unsupported(ext);
    if (inPlace && isLocked(path))
        throw RewriteError::locked(QFileInfo(path).fileName());

    // The process's private scratch folder, not the shared temporary one: what a killed run leaves
    // there (the document's text, a whole copy of it) is swept at the next start.
    const QString tempRoot = AppPaths::scratchDir();
    const auto uuidText = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); };
    auto temporary = std::make_shared<TemporaryItems>();
    const QString folder = tempRoot + QStringLiteral("/qx-office-") + uuidText();
    // An existing folder is an error too. temporary->folder is set only after success, so the
    // clean-up never removes a folder this run did not make.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0)
        throw OfficeFileError(folder, systemError(errno));
    temporary->folder = folder;

    auto unpack = [path, ext, folder]() -> QList<PlannedMember> {
        try {
            OfficePackage package = OfficePackage::open(path);
            const QList<PlannedMember> members = planMembers(package.entries(), ext);
            // Only the planned members are unpacked; repacking goes back to the document at path
            // for the rest.
            for (const PlannedMember& member : members)
                createMemberFile(folder, member.name, package.read(member.name));
            return members;
        } catch (const OfficePackageError& error) {
            rethrowAsZipFailed(error);
        }
    };
    QCoro::Task<QList<PlannedMember>> unpacking = offThread(std::move(unpack));
    const QList<PlannedMember> plan = co_await unpacking;

    auto run = std::make_shared<Run>();
    run->replacement = std::move(replacement);
    run->translate = std::move(translate);
    // One member at a time, in plan order: the replay cursor and the list of sources both depend
    // on it. Only scratch files change here, so a failure leaves the document as it was.
    for (const PlannedMember& member : plan) {
        const QString file = folder + QLatin1Char('/') + member.name;
        QCoro::Task<> step = rewriteMember(run, file, member);
        co_await step;
    }

    // Replaying by position is only sound on the document the replacement run left: the same
    // texts in the same members, and the whole list used.
    if (run->replacement
        && (run->cursor != run->replacement->texts.size()
            || withoutEmpty(run->scanned) != withoutEmpty(run->replacement->written)))
        throw TranslateError::badResponse(L("Rollback text does not match document"));

    QString output = path;
    if (!inPlace) {
        const QFileInfo info(path);
        const QString name = info.fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // A name whose only dot comes first, such as ".docx", is kept whole. "report.docx" with
        // the suffix "fr" becomes something like "report.fr-1A2B3C4D.docx"; the random part keeps
        // repeated exports apart.
        const QString base = dot > 0 ? name.left(dot) : name;
        output = info.absolutePath() + QLatin1Char('/') + base + QLatin1Char('.') + languageSuffix + QLatin1Char('-')
            + uuidText().left(8) + QLatin1Char('.') + ext;
    }

    ctx.throwIfCancelled();

    const QString packageFile = tempRoot + QStringLiteral("/velto-export-") + uuidText() + QStringLiteral(".zip");
    // Noted before the file is made, so a half-written package is removed as well.
    temporary->package = packageFile;
    const QStringList writtenMembers = run->writtenMembers;
    // The new package is built in the scratch folder, from the old one and the rewritten members,
    // which are all held in memory at once. The target is not touched until this has succeeded.
    auto repack = [path, folder, packageFile, writtenMembers]() {
        QList<std::pair<QString, QByteArray>> members;
        for (const QString& member : writtenMembers) {
            QFile file(folder + QLatin1Char('/') + member);
            if (!file.open(QIODevice::ReadOnly))
                throw OfficeFileError(member, file.errorString());
            members.append({member, file.readAll()});
        }
        if (auto failure = archives().writeReplaced(path, packageFile, members))
            throw RewriteError::zipFailed(failure->reason);
        return true;
    };
    QCoro::Task<bool> repacking = offThread(std::move(repack));
    co_await repacking;

    // The last point at which cancelling leaves both the document and the caller's records
    // unchanged.
    ctx.throwIfCancelled();

    // Runs after the package is complete and before the document changes, so the caller can store
    // what an undo needs; if it throws, the document is not replaced. In a replay the sources it
    // gets are empty.
    if (inPlace && beforeReplace)
        beforeReplace(run->sources, run->written);

    auto replace = [packageFile, output]() { return replaceWithCopy(packageFile, output); };
    QCoro::Task<QByteArray> replacing = offThread(std::move(replace));
    const QByteArray digest = co_await replacing;

    if (openResult)
        if (auto* desktop = Platform::Services::get<Platform::Desktop>())
            desktop->open(output);

    co_return OfficeRewriteResult{QUrl::fromLocalFile(output), run->sources, run->written, digest};
}

// Puts a saved copy back over the document. The lock is checked first, so beforeReplace does not
// run for a document that is open elsewhere, and the copy itself is kept.
QCoro::Task<QUrl> OfficeRewriter::restoreCopy(QString copy, QString path, bool openResult,
                                              std::function<void()> beforeReplace)
{
    if (isLocked(path))
        throw RewriteError::locked(QFileInfo(path).fileName());
    if (beforeReplace)
        beforeReplace();
    auto replace = [copy, path]() { return replaceWithCopy(copy, path); };
    QCoro::Task<QByteArray> replacing = offThread(std::move(replace));
    co_await replacing;
    if (openResult)
        if (auto* desktop = Platform::Services::get<Platform::Desktop>())
            desktop->open(path);
    co_return QUrl::fromLocalFile(path);
}

// The SHA-256 of the whole file, comparable with the digest replaceWithCopy returns for the bytes
// it wrote; a difference shows that the file has changed since.
std::optional<QByteArray> OfficeRewriter::fileDigest(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    // A read error gives none instead of the digest of a part, which would look like a changed
    // file.
    if (!digest.addData(&in) || in.error() != QFileDevice::NoError)
        return std::nullopt;
    return digest.result();
}
