// The Office rewriter: byte-exact splices of members, the pipeline on packages written by the
// test's zip writer (copy, in place, rollback), hostile packages, and what is left on disk.
#include "Capture/Documents/OfficeRewriter.h"
#include "Platform/Desktop.h"
#include "Platform/Modules/OfficePackages/LibzipOfficeArchives.h"
#include "Platform/Services.h"
#include "Translate/TranslateError.h"
#include "Util/AppPaths.h"
#include "Util/Async/CancelToken.h"

#include "support/AwaitTask.h"
#include "support/StoredZipEntries.h"
#include "support/TestFiles.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>


#include <sys/stat.h>
#include <unistd.h>

using TestSupport::ZipEntry;

namespace {

// Wraps each text, so "Hello world" comes back as "ZH[Hello world]" and a test can see both that a
// text was translated and which source it came from. The list is taken by value because a
// coroutine may outlive its caller's arguments.
QCoro::Task<QStringList> tagAll(QStringList texts)
{
    QStringList out;
    for (const QString& text : texts)
        out << QStringLiteral("ZH[") + text + QLatin1Char(']');
    co_return out;
}

// Gives fixed answers whatever was asked, for tests where the length of an answer matters.
QCoro::Task<QStringList> answerWith(QStringList answers)
{
    co_return answers;
}

QCoro::Task<QStringList> failWith(QString message)
{
    throw TranslateError::badResponse(message);
    // Not reached, but the co_return is what makes this a coroutine. Without it the exception
    // would leave the plain call at once instead of being kept in the task and thrown where the
    // task is awaited.
    co_return {};
}

// Records every batch and answers with tagged texts.
struct Translator {
    // One list for each call, so its size tells how often the rewriter asked and an empty list
    // proves that it did not ask at all.
    QList<QStringList> batches;
    // The returned function points back to this object, which therefore has to live until the run
    // is over. A temporary written inside a call to rewrite() or failure() lives long enough,
    // because both wait for the run to end.
    OfficeRewriter::Translate function()
    {
        return [this](QStringList texts) {
            batches << texts;
            return tagAll(texts);
        };
    }
};

// Wraps both the input and the expected text of the Word goldens, so those comparisons also prove
// that the XML declaration, the namespace and the closing section element come through unchanged.
QString doc(const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<w:document xmlns:w=\"urn:w\"><w:body>")
        + body + QStringLiteral("<w:sectPr/></w:body></w:document>");
}

// The text goes in as raw XML. Callers write their own escapes, which lets a test choose between,
// say, an apostrophe and its entity.
QString para(const QString& text)
{
    return QStringLiteral("<w:p><w:r><w:t>") + text + QStringLiteral("</w:t></w:r></w:p>");
}

QString slideXml(const QString& text)
{
    return QStringLiteral("<p:sld xmlns:p=\"urn:p\" xmlns:a=\"urn:a\"><a:p><a:r><a:t>") + text
        + QStringLiteral("</a:t></a:r></a:p></p:sld>");
}

// One cell with an inline string next to one with a formula and its stored value 3; a rewrite may
// touch the first and must leave the second alone.
const QString kSheetWithFormula = QStringLiteral(
    "<worksheet><sheetData><row><c r=\"A1\" t=\"inlineStr\"><is><t>Hello world</t></is></c>"
    "<c r=\"B1\"><f>SUM(C1:C2)</f><v>3</v></c></row></sheetData></worksheet>");

ZipEntry file(const QString& name, const QString& text)
{
    return ZipEntry::file(name, text.toUtf8());
}

// Extra entries go behind the three fixed ones in the order given. That order matters to tests
// that expect headers and footers in package order.
QList<ZipEntry> docxEntries(const QString& document, const QList<ZipEntry>& more = {})
{
    QList<ZipEntry> entries{file(QStringLiteral("[Content_Types].xml"), QStringLiteral("<Types/>")),
                            file(QStringLiteral("word/document.xml"), document),
                            file(QStringLiteral("word/styles.xml"), QStringLiteral("<w:styles/>"))};
    entries += more;
    return entries;
}

// Opens the package from disk again, so it shows what was really written and not what a run
// reported.
QByteArray member(const QString& path, const QString& name)
{
    OfficePackage package = OfficePackage::open(path);
    return package.read(name);
}

// Puts the exception's type in front of its text, so a test that compares the string checks both.
// The first handler that fits wins, which is why std::exception comes last.
QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RewriteError& e) {
        return QStringLiteral("RewriteError: ") + e.description();
    } catch (const TranslateError& e) {
        return QStringLiteral("TranslateError: ") + e.description();
    } catch (const OfficePackageError& e) {
        return QStringLiteral("OfficePackageError: ") + e.description();
    } catch (const CancellationError&) {
        return QStringLiteral("cancelled");
    } catch (const std::exception& e) {
        return QStringLiteral("other: ") + QString::fromUtf8(e.what());
    }
}

} // namespace

// Tests write a package with writeDoc(), run it through rewrite() or failure(), and read the
// result back with member() or as raw bytes. init() empties the documents folder before each test
// or data row, and cleanup() checks after it that no temporary file stayed. The fake desktop and
// the package limits are shared by all tests, so a test that changes them has to put them back.
class TestOfficeRewriter : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_tmp;   // TMPDIR of the runs
    QString m_docs;  // where the documents lie
    // Kept here as well as in the services, so that a test can set its answer and read which files
    // it was asked to open.
    std::shared_ptr<Platform::FakeDesktop> m_desktop;

    QString writeDoc(const QString& name, const QList<ZipEntry>& entries)
    {
        const QString path = m_docs + QLatin1Char('/') + name;
        QFile::remove(path);
        // A QVERIFY returns without a value, which this function cannot do, so a failed write ends
        // the whole test program instead.
        if (!TestSupport::writeZip(path, entries))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Nothing of a run stays behind, neither in the shared temporary folder nor in the process's
    // scratch folder.
    QStringList leftovers() const
    {
        // Hidden entries are included, since a temporary file may well start with a dot.
        const auto flags = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
        return QDir(m_tmp).entryList(flags) + QDir(AppPaths::scratchDir()).entryList(flags);
    }
    // Sorted by name so two listings can be compared, and with hidden files so that lock files and
    // unfinished copies show up.
    QStringList docsFolder() const { return QDir(m_docs).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    OfficeRewriteResult rewrite(const QString& path, const QString& ext, bool inPlace,
                                OfficeRewriter::Translate translate,
                                std::optional<OfficeReplacement> replacement = std::nullopt,
                                OfficeRewriter::BeforeReplace before = {}, RequestContext ctx = {})
    {
        // Waits for the run, so its exceptions reach the caller here. The language code "en" turns
        // up in the names of copies, and the false after the replacement means that the result is
        // not opened.
        return TestSupport::awaitTask(OfficeRewriter::translatedCopy(path, ext, QStringLiteral("en"), inPlace,
                                                                     std::move(replacement), false,
                                                                     std::move(translate), std::move(before), ctx));
    }

    // Runs and returns the failure's text; the empty text when the run succeeded.
    QString failure(const QString& path, const QString& ext, bool inPlace, OfficeRewriter::Translate translate,
                    std::optional<OfficeReplacement> replacement = std::nullopt, RequestContext ctx = {})
    {
        try {
            // The result is dropped. A run that unexpectedly succeeds gives the empty text, which
            // no expected message equals, so the comparison in the test fails.
            rewrite(path, ext, inPlace, std::move(translate), std::move(replacement), {}, ctx);
        } catch (...) {
            return errorText(std::current_exception());
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_tmp = m_root.filePath(QStringLiteral("tmp"));
        m_docs = m_root.filePath(QStringLiteral("docs"));
        QVERIFY(QDir().mkpath(m_tmp) && QDir().mkpath(m_docs));
        // Points temporary files at a folder that belongs to this test, which is what lets
        // leftovers() treat any entry in it as left behind by a run.
        qputenv("TMPDIR", QFile::encodeName(m_tmp));
        Platform::Services::install<Platform::OfficeArchives>(std::make_shared<Platform::LibzipOfficeArchives>());
        m_desktop = std::make_shared<Platform::FakeDesktop>();
        Platform::Services::install<Platform::Desktop>(m_desktop);
    }

    void init()
    {
        // Removes lock files and links too; a lock left by one row would otherwise block the
        // in-place run of the next.
        for (const QString& name : docsFolder())
            QFile::remove(m_docs + QLatin1Char('/') + name);
    }

    // QtTest calls this after each test function and after each data row, so the check also covers
    // the runs that fail.
    void cleanup() { QCOMPARE(leftovers(), QStringList()); }

    // Each row names the opening tag, the XML, the answers given back, the texts that must be
    // found and the XML that must result. For Word rows the XML is just the body, which the test
    // wraps with doc().
    void paragraphGoldens_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("expected");

        const QString w = QStringLiteral("<w:p");
        QTest::newRow("properties and bold stay")
            << w << QStringLiteral("<w:p><w:pPr/><w:r><w:rPr><w:b/></w:rPr><w:t>Hello world</w:t></w:r></w:p>")
            << QStringList{QStringLiteral("你好世界")} << QStringList{QStringLiteral("Hello world")}
            << QStringLiteral("<w:p><w:pPr/><w:r><w:rPr><w:b/></w:rPr><w:t>你好世界</w:t></w:r></w:p>");
        // The runs "Hello " and "world" are joined into the one text "Hello world". The whole
        // answer goes into the first text element, and the second is emptied but kept with its
        // italic property and its attribute.
        QTest::newRow("two runs: answer in the first, second emptied")
            << w
            << QStringLiteral("<w:p><w:r><w:t>Hello </w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">world</w:t></w:r></w:p>")
            << QStringList{QStringLiteral("X")} << QStringList{QStringLiteral("Hello world")}
            << QStringLiteral("<w:p><w:r><w:t>X</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\"></w:t></w:r></w:p>");
        // The tab elements start with the same letters as the text element, so matching on the
        // beginning of the name alone would take them for text. Just "Name" may be found.
        QTest::newRow("tab stops and tab element copied")
            << w
            << QStringLiteral("<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr><w:r><w:tab/><w:t>Name</w:t></w:r></w:p>")
            << QStringList{QStringLiteral("名前")} << QStringList{QStringLiteral("Name")}
            << QStringLiteral("<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr><w:r><w:tab/><w:t>名前</w:t></w:r></w:p>");
        // A self-closed text element has no inside to write to, so the answer goes to the next one
        // that has.
        QTest::newRow("self-closed text element first")
            << w << QStringLiteral("<w:p><w:r><w:t/></w:r><w:r><w:t>Hi there</w:t></w:r></w:p>")
            << QStringList{QStringLiteral("Y")} << QStringList{QStringLiteral("Hi there")}
            << QStringLiteral("<w:p><w:r><w:t/></w:r><w:r><w:t>Y</w:t></w:r></w:p>");
        // The outer paragraph ends at the first closing tag, which is that of the first box
        // paragraph. Its text is therefore "Outer" and "Box one" together: A goes into the first
        // element and the second is emptied. "Box two" is a paragraph of its own and gets B.
        // "Tail" then stands outside any paragraph found and is copied.
        QTest::newRow("text box: outer ends at the box's first close tag")
            << w
            << QStringLiteral("<w:p><w:r><w:t>Outer</w:t><w:txbxContent><w:p><w:r><w:t>Box one</w:t></w:r></w:p>"
                              "<w:p><w:r><w:t>Box two</w:t></w:r></w:p></w:txbxContent><w:t>Tail</w:t></w:r></w:p>")
            << QStringList{QStringLiteral("A"), QStringLiteral("B")}
            << QStringList{QStringLiteral("OuterBox one"), QStringLiteral("Box two")}
            << QStringLiteral("<w:p><w:r><w:t>A</w:t><w:txbxContent><w:p><w:r><w:t></w:t></w:r></w:p>"
                              "<w:p><w:r><w:t>B</w:t></w:r></w:p></w:txbxContent><w:t>Tail</w:t></w:r></w:p>");
        // One answer for three texts: the first paragraph gets "1" and loses the blanks around it,
        // while the other two are written with their own text. The apostrophe, decoded for the
        // translation, has to be escaped again on the way back.
        QTest::newRow("short answer list keeps own trimmed text")
            << w << para(QStringLiteral(" one ")) + para(QStringLiteral("two")) + para(QStringLiteral("it&apos;s"))
            << QStringList{QStringLiteral("1")}
            << QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("it's")}
            << para(QStringLiteral("1")) + para(QStringLiteral("two")) + para(QStringLiteral("it&apos;s"));
        QTest::newRow("long answer list: surplus ignored")
            << w << para(QStringLiteral("only"))
            << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QStringList{QStringLiteral("only")}
            << para(QStringLiteral("a"));
        // The translation sees plain characters and its answer is escaped again, quotes and
        // apostrophes included.
        QTest::newRow("escaping both ways")
            << w << para(QStringLiteral("A &amp; B &lt;c&gt;"))
            << QStringList{QStringLiteral("<\"x\"> & 'y'")} << QStringList{QStringLiteral("A & B <c>")}
            << para(QStringLiteral("&lt;&quot;x&quot;&gt; &amp; &apos;y&apos;"));
        // The decoded newline at the end stays part of the text sent, unlike the blanks in the row
        // further down, which are trimmed.
        QTest::newRow("&#10; is a kept newline; newlines written raw")
            << w << para(QStringLiteral("Line&#10;"))
            << QStringList{QStringLiteral("X\nY")} << QStringList{QStringLiteral("Line\n")}
            << para(QStringLiteral("X\nY"));
        QTest::newRow("numeric reference reaches the callback literally")
            << w << para(QStringLiteral("A&#160;B"))
            << QStringList{QStringLiteral("A&#160;B")} << QStringList{QStringLiteral("A&#160;B")}
            << para(QStringLiteral("A&amp;#160;B"));
        // The tab, the wide blank and the no-break space around "ok" are trimmed before it is sent
        // and are missing from the result. The family emoji is made of several code points but
        // counts as one character, so like "x" and the blank paragraph it is not sent, takes no
        // answer and is copied as it was. Hence one answer for four paragraphs.
        QTest::newRow("blanks trimmed, one character and one emoji not sent")
            << w
            << para(QStringLiteral("\t\u3000 ok\u00A0")) + para(QStringLiteral("x")) + para(QStringLiteral("👩‍👩‍👧"))
                + para(QStringLiteral("  "))
            << QStringList{QStringLiteral("好")} << QStringList{QStringLiteral("ok")}
            << para(QStringLiteral("好")) + para(QStringLiteral("x")) + para(QStringLiteral("👩‍👩‍👧"))
                + para(QStringLiteral("  "));
        QTest::newRow("not paragraphs: bare self-closed, tab, carriage return")
            << w << QStringLiteral("<w:p/><w:p\t><w:p\r>") + para(QStringLiteral("after"))
            << QStringList{QStringLiteral("R")} << QStringList{QStringLiteral("after")}
            << QStringLiteral("<w:p/><w:p\t><w:p\r>") + para(QStringLiteral("R"));
        // XML 1.0 forbids these characters, and one of them would make the whole member
        // unreadable. The "h" between the two half surrogates keeps them from forming a valid
        // pair, so both have to go, and "abcd", tab, "e", newline, "f", return, "gh" remains.
        QTest::newRow("F4: invalid XML characters dropped, tab LF CR kept")
            << w << para(QStringLiteral("src"))
            << QStringList{QString::fromUtf16(u"a\u0001b\u000Bc\uFFFEd\uFFFF\te\nf\rg") + QChar(0xD800) + QStringLiteral("h")
                           + QChar(0xDC00)}
            << QStringList{QStringLiteral("src")} << para(QStringLiteral("abcd\te\nf\rgh"));
        QTest::newRow("slide")
            << QStringLiteral("<a:p") << slideXml(QStringLiteral("Hello world"))
            << QStringList{QStringLiteral("你好世界")} << QStringList{QStringLiteral("Hello world")}
            << slideXml(QStringLiteral("你好世界"));
        // The expected sheet is the input with just the string replaced, so a change to the
        // formula or to its stored value would fail the row.
        QTest::newRow("inline string beside a formula")
            << QStringLiteral("<is") << kSheetWithFormula << QStringList{QStringLiteral("你好")}
            << QStringList{QStringLiteral("Hello world")}
            << QString(kSheetWithFormula).replace(QStringLiteral("Hello world"), QStringLiteral("你好"));
    }

    void paragraphGoldens()
    {
        QFETCH(QString, open);
        QFETCH(QString, inner);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, texts);
        QFETCH(QString, expected);
        // The closing tag and the text element follow from the opening tag: Word and slide
        // paragraphs have their own prefixes, and anything else is taken as an inline string of a
        // sheet.
        const QString close = open == QLatin1String("<w:p") ? QStringLiteral("</w:p>")
            : open == QLatin1String("<a:p")                 ? QStringLiteral("</a:p>")
                                                            : QStringLiteral("</is>");
        const QString textTag = open == QLatin1String("<w:p") ? QStringLiteral("w:t")
            : open == QLatin1String("<a:p")                   ? QStringLiteral("a:t")
                                                              : QStringLiteral("t");
        const QString xml = open == QLatin1String("<w:p") ? doc(inner) : inner;
        const QString want = open == QLatin1String("<w:p") ? doc(expected) : expected;
        // The scan belongs to this xml and is handed back together with it. The answers are
        // matched to scan.texts by position, so the first answer goes to the first text found.
        const auto scan = OfficeRewriter::scanParagraphs(xml, open, close, textTag);
        QCOMPARE(scan.texts, texts);
        // Compared as UTF-8 bytes, so any difference outside the replaced text counts too.
        QCOMPARE(OfficeRewriter::writeParagraphs(xml, scan, answers, textTag).toUtf8(), want.toUtf8());
    }

    void sharedStringGoldens_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("expected");
        // Unlike paragraphs, each text element takes an answer of its own: "Bold" and " tail" are
        // answered separately and the leading blank is kept. The one-character "x" and the
        // phonetic text take answers as well, while the empty elements and the look-alike take
        // none. That makes five answers for the three items.
        QTest::newRow("plain, rich text, phonetic, empty and look-alike elements")
            << QStringLiteral("<sst count=\"3\"><si><t>Plain</t></si>"
                              "<si><r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> tail</t></r></si>"
                              "<si><t/><t></t><tx>no</tx><t>x</t><rPh sb=\"0\"><t>ふり</t></rPh></si></sst>")
            << QStringList{QStringLiteral("P"), QStringLiteral("B"), QStringLiteral(" T"), QStringLiteral("&"),
                           QStringLiteral("F")}
            << QStringLiteral("<sst count=\"3\"><si><t>P</t></si>"
                              "<si><r><rPr><b/></rPr><t>B</t></r><r><t xml:space=\"preserve\"> T</t></r></si>"
                              "<si><t/><t></t><tx>no</tx><t>&amp;</t><rPh sb=\"0\"><t>F</t></rPh></si></sst>");
        // The missing second answer is replaced by the element's own text. It was decoded first,
        // so its numeric newline comes back as a real one.
        QTest::newRow("short list: own text escaped again; newline written raw")
            << QStringLiteral("<sst><si><t>a&amp;b</t></si><si><t>c&#10;d</t></si></sst>")
            << QStringList{QStringLiteral("1\n2")}
            << QStringLiteral("<sst><si><t>1\n2</t></si><si><t>c\nd</t></si></sst>");
        // The last element is never closed, so it is copied as it stands and the answer "2" is not
        // used.
        QTest::newRow("broken off: rest copied")
            << QStringLiteral("<sst><si><t>one</t></si><si><t>two") << QStringList{QStringLiteral("1"), QStringLiteral("2")}
            << QStringLiteral("<sst><si><t>1</t></si><si><t>two");
    }

    void sharedStringGoldens()
    {
        QFETCH(QString, xml);
        QFETCH(QStringList, answers);
        QFETCH(QString, expected);
        QCOMPARE(OfficeRewriter::writeSharedStrings(xml, answers).toUtf8(), expected.toUtf8());
    }

    void membersAndLocks()
    {
        QList<OfficePackage::Entry> entries;
        // The names come out of order to show the sorting: the member without a number first, then
        // 1, 2 and 10 by value, where sorting as text would put 10 before 2. The relations file
        // and the notes do not start with the prefix and are left out.
        for (const char* name : {"ppt/slides/slide10.xml", "ppt/slides/slide2.xml", "ppt/slides/_rels/slide1.xml.rels",
                                 "ppt/slides/slide1.xml", "ppt/slides/slideLayout.xml", "ppt/slides/notes.xml"})
            entries << OfficePackage::Entry{QString::fromLatin1(name)};
        QCOMPARE(OfficeRewriter::xmlMembers(entries, QStringLiteral("ppt/slides/slide")),
                 (QStringList{QStringLiteral("ppt/slides/slideLayout.xml"), QStringLiteral("ppt/slides/slide1.xml"),
                              QStringLiteral("ppt/slides/slide2.xml"), QStringLiteral("ppt/slides/slide10.xml")}));
        // A folder that is missing altogether is an error and not an empty list.
        QVERIFY_THROWS_EXCEPTION(OfficePackageError, OfficeRewriter::xmlMembers(entries, QStringLiteral("xl/worksheets/sheet")));

        const QString path = m_docs + QStringLiteral("/Report.docx");
        QVERIFY(!OfficeRewriter::isLocked(path));
        // Each lock is removed again before the next is written, so each has to count by itself.
        // Its content "x" names no machine or profile, and such a lock still counts.
        for (const char* lock : {".~Report.docx", ".~lock.Report.docx#"}) {
            TestFiles::write(m_docs + QLatin1Char('/') + QLatin1String(lock), "x");
            QVERIFY2(OfficeRewriter::isLocked(path), lock);
            QFile::remove(m_docs + QLatin1Char('/') + QLatin1String(lock));
        }
        // This kind of owner file is not taken as a lock. It stays in the folder for the checks
        // below and has no effect on them.
        TestFiles::write(m_docs + QStringLiteral("/~$Report.docx"), "x");
        QVERIFY(!OfficeRewriter::isLocked(path));

        // A LibreOffice lock names the machine and the profile of the LibreOffice holding it.
        const QString lock = m_docs + QStringLiteral("/.~lock.Report.docx#");
        const QString here = QSysInfo::machineHostName();
        // The lock names this machine and a profile that no running LibreOffice uses, so it was
        // left behind and does not block the document.
        TestFiles::write(lock, (QStringLiteral(",user,") + here + QStringLiteral(",17.12.2026 10:35,file:///nowhere/profile-gone;")).toUtf8());
        QVERIFY(!OfficeRewriter::isLocked(path));
        // Nothing can be found out here about a LibreOffice on another machine, so its lock has to
        // be respected.
        TestFiles::write(lock, ",user,another-machine,17.12.2026 10:35,file:///nowhere/profile-gone;");
        QVERIFY(OfficeRewriter::isLocked(path));
        QFile::remove(lock);

        const QByteArray mine = (QStringLiteral(",user,") + here + QStringLiteral(",17.12.2026 10:35,file:///home/u/.config/libreoffice/4;")).toUtf8();
        // A lock is stale when it names this machine and its profile is not in the list passed.
        // The profile is matched despite a slash at its end, so ".../4" and ".../4/" are the same.
        // A lock from elsewhere, or one that cannot be read as a lock, is not called stale, which
        // errs on the side of leaving the document alone.
        QVERIFY(OfficeRewriter::isStaleLibreOfficeLock(mine, here, {}));
        QVERIFY(OfficeRewriter::isStaleLibreOfficeLock(mine, here, {QStringLiteral("file:///tmp/other")}));
        QVERIFY(!OfficeRewriter::isStaleLibreOfficeLock(mine, here, {QStringLiteral("file:///home/u/.config/libreoffice/4/")}));
        QVERIFY(!OfficeRewriter::isStaleLibreOfficeLock(mine, QStringLiteral("elsewhere"), {}));
        QVERIFY(!OfficeRewriter::isStaleLibreOfficeLock("not a lock", here, {}));
    }

    // Every failing run leaves the input as it was and nothing in TMPDIR (checked in cleanup()).
    void failingRuns_data()
    {
        // Each row gives the input, an optional lock file, the mode and the translator to use, and
        // the full message with the exception type that errorText() puts in front.
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QList<ZipEntry>>("entries");
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<int>("translator"); // 0 tagging, 1 throwing, 2 cancelling
        QTest::addColumn<QString>("message");

        // A package without faults, for rows where the extension, the translator or a lock has to
        // be the cause of the failure.
        const auto fine = docxEntries(doc(para(QStringLiteral("Hello world"))));
        // Most rows run in both modes, as a failing copy must not leave a half-made file and a
        // failing replacement must not touch the document. The mode is part of the row's name to
        // keep the names apart.
        for (bool inPlace : {false, true}) {
            const QByteArray mode = inPlace ? " (in place)" : " (copy)";
            // The extension is compared as it is written, so capitals are refused although the
            // package itself is fine.
            QTest::newRow("DOCX" + mode) << QStringLiteral("DOCX") << fine << QString() << inPlace << 0
                                         << QStringLiteral("RewriteError: Format-preserving translation .DOCX is not supported yet.");
            QTest::newRow("pdf" + mode) << QStringLiteral("pdf") << fine << QString() << inPlace << 0
                                        << QStringLiteral("RewriteError: Format-preserving translation .pdf is not supported yet.");
            QTest::newRow("no slides folder" + mode)
                << QStringLiteral("pptx") << QList<ZipEntry>{file(QStringLiteral("ppt/presentation.xml"), QStringLiteral("<p/>"))}
                << QString() << inPlace << 0 << QStringLiteral("OfficePackageError: The package has no member \"ppt/slides/\".");
            QTest::newRow("no word/document.xml" + mode)
                << QStringLiteral("docx") << QList<ZipEntry>{file(QStringLiteral("word/styles.xml"), QStringLiteral("<s/>"))}
                << QString() << inPlace << 0
                << QStringLiteral("OfficePackageError: The package has no member \"word/document.xml\".");
            // Shared strings alone do not make a workbook: the run fails even though there is text
            // to translate.
            QTest::newRow("no xl/worksheets" + mode)
                << QStringLiteral("xlsx")
                << QList<ZipEntry>{file(QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("<sst><si><t>ab</t></si></sst>"))}
                << QString() << inPlace << 0 << QStringLiteral("OfficePackageError: The package has no member \"xl/worksheets/\".");
            QTest::newRow("translate throws" + mode) << QStringLiteral("docx") << fine << QString() << inPlace << 1
                                                     << QStringLiteral("TranslateError: The returned content cannot be parsed: boom");
            QTest::newRow("cancelled during translate" + mode)
                << QStringLiteral("docx") << fine << QString() << inPlace << 2 << QStringLiteral("cancelled");
            // These bytes are not valid UTF-8. Decoding them with replacement characters would
            // write the damage back into the document, so the member is refused.
            QTest::newRow("invalid UTF-8 member" + mode)
                << QStringLiteral("docx")
                << QList<ZipEntry>{ZipEntry::file(QStringLiteral("word/document.xml"), QByteArray("<w:p><w:t>\xff\xfe</w:t></w:p>"))}
                << QString() << inPlace << 0
                << QStringLiteral("OfficePackageError: The package member \"word/document.xml\" is damaged (not UTF-8 text).");
            // Hostile packages: refused before anything is unpacked.
            const QString refused = QStringLiteral("RewriteError: Failed to repack document: ");
            // Joined to a folder, this name would climb out of it. The prefix of the message shows
            // that the refusal comes from the repacking step and not from reading the text.
            QTest::newRow("zip-slip" + mode) << QStringLiteral("docx")
                                             << docxEntries(doc(para(QStringLiteral("ab"))), {file(QStringLiteral("word/../../evil.xml"), QStringLiteral("x"))})
                                             << QString() << inPlace << 0
                                             << refused + QStringLiteral("The package entry \"word/../../evil.xml\" has a name that points outside the package.");
            QTest::newRow("absolute name" + mode) << QStringLiteral("docx")
                                                  << docxEntries(doc(para(QStringLiteral("ab"))), {file(QStringLiteral("/tmp/evil.xml"), QStringLiteral("x"))})
                                                  << QString() << inPlace << 0
                                                  << refused + QStringLiteral("The package entry \"/tmp/evil.xml\" has a name that points outside the package.");
            ZipEntry link = file(QStringLiteral("word/header1.xml"), QStringLiteral("/etc/passwd"));
            // The octal mode is the Unix file type for a symbolic link with full permissions; the
            // entry's content is then the link's target.
            link.unixMode = 0120777;
            QTest::newRow("symlink entry" + mode) << QStringLiteral("docx") << docxEntries(doc(para(QStringLiteral("ab"))), {link})
                                                  << QString() << inPlace << 0
                                                  << refused + QStringLiteral("The package entry \"word/header1.xml\" is a symbolic link.");
            // The link comes before a member that lies under the same name. Unpacked in that
            // order, word/document.xml would be written through the link into another folder, so
            // the link itself must be refused.
            ZipEntry folderLink = file(QStringLiteral("word"), QStringLiteral("/tmp"));
            folderLink.unixMode = 0120777;
            QTest::newRow("symlinked folder with a member" + mode)
                << QStringLiteral("docx")
                << QList<ZipEntry>{folderLink, file(QStringLiteral("word/document.xml"), doc(para(QStringLiteral("ab"))))}
                << QString() << inPlace << 0 << refused + QStringLiteral("The package entry \"word\" is a symbolic link.");
            ZipEntry bomb = file(QStringLiteral("word/document.xml"), doc(QString()));
            // The entry declares 1000 bytes but holds 3 << 20, or 3145728, zeros. That is above
            // both limits set in failingRuns(), 1048576 and 2097152, so a check that believed the
            // declared size would let it through.
            bomb.declaredSize = 1000;
            bomb.zeros = qint64(3) << 20;
            QTest::newRow("lying-size bomb" + mode)
                << QStringLiteral("docx") << QList<ZipEntry>{bomb} << QString() << inPlace << 0
                << refused + QStringLiteral("The package member \"word/document.xml\" is too large to read.");
            ZipEntry encrypted = file(QStringLiteral("word/document.xml"), doc(para(QStringLiteral("ab"))));
            // Bit 0 of a zip entry's flags marks it as encrypted. The content is still plain here,
            // so the flag alone has to cause the refusal.
            encrypted.flags = 1;
            QTest::newRow("encrypted" + mode) << QStringLiteral("docx") << QList<ZipEntry>{encrypted} << QString() << inPlace << 0
                                              << refused + QStringLiteral("The package entry \"word/document.xml\" is encrypted.");
        }
        // The lock rows run in place only, since that is the mode that replaces the file another
        // program has open. Both lock names lead to the same message, which gives the document's
        // name without its folder.
        QTest::newRow("Office lock (in place)") << QStringLiteral("docx") << fine << QStringLiteral(".~Report.docx") << true << 0
                                                << QStringLiteral("RewriteError: \"Report.docx\" is being opened by LibreOffice. "
                                                                  "Please close the document and try again (otherwise the changes "
                                                                  "will be overwritten by it).");
        QTest::newRow("LibreOffice lock (in place)")
            << QStringLiteral("docx") << fine << QStringLiteral(".~lock.Report.docx#") << true << 0
            << QStringLiteral("RewriteError: \"Report.docx\" is being opened by LibreOffice. Please close the document and "
                              "try again (otherwise the changes will be overwritten by it).");
    }

    void failingRuns()
    {
        QFETCH(QString, ext);
        QFETCH(QList<ZipEntry>, entries);
        QFETCH(QString, lock);
        QFETCH(bool, inPlace);
        QFETCH(int, translator);
        QFETCH(QString, message);
        // The limits hold for the whole process. They are lowered to 1 MiB and 2 MiB so that a
        // small test package can exceed them, and the saved ones are put back for later tests.
        const auto saved = OfficePackage::limits();
        OfficePackage::setLimits({qint64(1) << 20, qint64(2) << 20});
        // The file is called Report.docx in each row, even for pptx and xlsx, so the format is
        // seen to follow from the extension passed and not from the file's name.
        const QString path = writeDoc(QStringLiteral("Report.docx"), entries);
        if (!lock.isEmpty())
            TestFiles::write(m_docs + QLatin1Char('/') + lock, "");
        const QByteArray before = TestFiles::read(path);
        // Listed after the lock was written, so the comparison at the end expects the lock to be
        // still there and no copy to have appeared.
        const QStringList folderBefore = docsFolder();

        RequestContext ctx;
        OfficeRewriter::Translate translate = Translator().function();
        // Declared out here, not inside the branch, because the function it hands out needs it
        // until the run is over.
        Translator recorder;
        if (translator == 0)
            translate = recorder.function();
        else if (translator == 1)
            translate = [](QStringList) { return failWith(QStringLiteral("boom")); };
        else
            translate = [token = ctx.token](QStringList texts) mutable {
                // Cancels in the middle of the run and then still gives good answers, so the run
                // has to look at the token again after the translation instead of going on to
                // write.
                token.cancel();
                return tagAll(texts);
            };
        QCOMPARE(failure(path, ext, inPlace, translate, std::nullopt, ctx), message);
        OfficePackage::setLimits(saved);
        QCOMPARE(TestFiles::read(path), before);
        QCOMPARE(docsFolder(), folderBefore);
    }

    // A full disk on the final write names its cause, and the document stays as it was.
    void fullDiskIsNamed()
    {
        // Just root may mount, so for other users the test is skipped and not failed.
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        const QString disk = m_root.filePath(QStringLiteral("small-disk"));
        QVERIFY(QDir().mkpath(disk));
        if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                        QStringLiteral("size=256k"), QStringLiteral("tmpfs"), disk}) != 0)
            QSKIP("this machine cannot mount a small file system");
        // A failing check returns from the test early; the guard still unmounts the disk, which
        // has to happen before the temporary folder can be removed.
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {disk}); });

        const QString path = disk + QStringLiteral("/Report.docx");
        QVERIFY(TestSupport::writeZip(path, docxEntries(doc(para(QStringLiteral("Hello world"))))));
        const QByteArray before = TestFiles::read(path);
        // Fill what is left, so the replacement finds no room.
        QFile filler(disk + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // flush() after each block makes a full disk show at once. Without it the blocks would
        // first gather in QFile's buffer, where a write succeeds whether or not there is room.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();

        const QString message = failure(path, QStringLiteral("docx"), true, Translator().function());
        // Looks for the system's own text for a full disk somewhere in the message, so that the
        // user learns the cause and not merely that writing failed.
        QVERIFY2(message.contains(QStringLiteral("No space left on device")), qPrintable(message));
        QCOMPARE(TestFiles::read(path), before);
        QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden).size(), 2); // the document and the filler
    }

    void notAZip()
    {
        const QString path = m_docs + QStringLiteral("/Report.docx");
        TestFiles::write(path, "plain text, not a package");
        // Both modes have to fail with the same message and leave the plain file alone.
        for (bool inPlace : {false, true}) {
            QCOMPARE(failure(path, QStringLiteral("docx"), inPlace, Translator().function()),
                     QStringLiteral("RewriteError: Failed to repack document: Not a zip archive"));
            QCOMPARE(TestFiles::read(path), QByteArray("plain text, not a package"));
        }
    }

    void externalEntityStaysBytes()
    {
        // The document declares an entity that points to a local file. The rewriter has to treat
        // it as characters: it is sent as "&x; and more", the file's content appears nowhere, and
        // the declaration is copied.
        const QString document = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                                "<w:document><w:body>")
            + para(QStringLiteral("&x; and more")) + QStringLiteral("</w:body></w:document>");
        const QString path = writeDoc(QStringLiteral("Report.docx"), docxEntries(document));
        Translator translator;
        const auto result = rewrite(path, QStringLiteral("docx"), false, translator.function());
        QCOMPARE(translator.batches, (QList<QStringList>{{QStringLiteral("&x; and more")}}));
        // In the answer the ampersand is an ordinary character and is escaped, so the written text
        // no longer refers to the entity.
        QCOMPARE(QString::fromUtf8(member(result.url.toLocalFile(), QStringLiteral("word/document.xml"))),
                 QString(document).replace(QStringLiteral("&x; and more"), QStringLiteral("ZH[&amp;x; and more]")));
    }

    void copiesKeepOriginalOrderAndStoredBytes()
    {
        // The footer stands before the header here to make the order visible. Three entries must
        // be left alone: the header with a capital letter, as names are compared with case, the
        // endnotes, and the header inside the media folder, as just members directly under word
        // count.
        const QList<ZipEntry> entries = docxEntries(
            doc(para(QStringLiteral("Body one")) + para(QStringLiteral("Body two"))),
            {file(QStringLiteral("word/footer2.xml"), QStringLiteral("<w:ftr>") + para(QStringLiteral("Footer")) + QStringLiteral("</w:ftr>")),
             file(QStringLiteral("word/Header1.xml"), QStringLiteral("<w:hdr>") + para(QStringLiteral("Capital")) + QStringLiteral("</w:hdr>")),
             file(QStringLiteral("word/header1.xml"), QStringLiteral("<w:hdr>") + para(QStringLiteral("Header")) + QStringLiteral("</w:hdr>")),
             file(QStringLiteral("word/endnotes.xml"), QStringLiteral("<w:endnotes>") + para(QStringLiteral("End")) + QStringLiteral("</w:endnotes>")),
             file(QStringLiteral("word/media/header9.xml"), para(QStringLiteral("Nested")))});
        const QString path = writeDoc(QStringLiteral("Report.docx"), entries);
        const QByteArray original = TestFiles::read(path);
        Translator translator;
        const auto first = rewrite(path, QStringLiteral("docx"), false, translator.function());
        const auto second = rewrite(path, QStringLiteral("docx"), false, translator.function());
        QCOMPARE(TestFiles::read(path), original);
        // The name is made of the document's name, the language and eight hexadecimal digits. The
        // digits differ between the two runs, so a second copy does not overwrite the first.
        const QRegularExpression name(QStringLiteral("^Report\\.en-[0-9A-F]{8}\\.docx$"));
        QVERIFY2(name.match(first.url.fileName()).hasMatch(), qPrintable(first.url.fileName()));
        QVERIFY(name.match(second.url.fileName()).hasMatch());
        QVERIFY(first.url != second.url);
        QCOMPARE(QFileInfo(first.url.toLocalFile()).absolutePath(), m_docs);
        // Body, then headers and footers in package order.
        QCOMPARE(first.sources, (QStringList{QStringLiteral("Body one"), QStringLiteral("Body two"),
                                             QStringLiteral("Footer"), QStringLiteral("Header")}));
        // One batch for each rewritten member: the body, the footer and the header, in each of two
        // runs, make six. The two body paragraphs travel in one batch, which is why four sources
        // go with three written members.
        QCOMPARE(translator.batches.size(), 6);
        QCOMPARE(first.written.size(), 3);
        QCOMPARE(first.written.at(1).member, QStringLiteral("word/footer2.xml"));

        // Compares the entries as they are stored in the archive. Order and number have to match,
        // and an entry that was not rewritten has to be equal as a whole, so unpacking and packing
        // it anew is not good enough.
        const auto before = TestSupport::storedZipEntries(path);
        const auto after = TestSupport::storedZipEntries(first.url.toLocalFile());
        QCOMPARE(after.size(), before.size());
        const QStringList rewritten{QStringLiteral("word/document.xml"), QStringLiteral("word/footer2.xml"),
                                    QStringLiteral("word/header1.xml")};
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(after.at(i).name, before.at(i).name);
            if (!rewritten.contains(before.at(i).name))
                QCOMPARE(after.at(i), before.at(i));
        }
        QCOMPARE(member(first.url.toLocalFile(), QStringLiteral("word/header1.xml")),
                 (QStringLiteral("<w:hdr>") + para(QStringLiteral("ZH[Header]")) + QStringLiteral("</w:hdr>")).toUtf8());
        QCOMPARE(member(first.url.toLocalFile(), QStringLiteral("word/Header1.xml")),
                 (QStringLiteral("<w:hdr>") + para(QStringLiteral("Capital")) + QStringLiteral("</w:hdr>")).toUtf8());
    }

    void slidesAndSheetsInNumberOrder()
    {
        // Stored as 10, 2, 1 and expected as 1, 2, 10, so neither the package order nor the text
        // order of the names would pass.
        const QString pptx = writeDoc(QStringLiteral("Deck.pptx"),
                                      {file(QStringLiteral("ppt/slides/slide10.xml"), slideXml(QStringLiteral("Ten ten"))),
                                       file(QStringLiteral("ppt/slides/slide2.xml"), slideXml(QStringLiteral("Two two"))),
                                       file(QStringLiteral("ppt/slides/slide1.xml"), slideXml(QStringLiteral("One one")))});
        QCOMPARE(rewrite(pptx, QStringLiteral("pptx"), false, Translator().function()).sources,
                 (QStringList{QStringLiteral("One one"), QStringLiteral("Two two"), QStringLiteral("Ten ten")}));

        // An empty slides folder: nothing translated, the package still written.
        const QString empty = writeDoc(QStringLiteral("Empty.pptx"), {ZipEntry::file(QStringLiteral("ppt/slides/"), {})});
        Translator none;
        const auto emptyResult = rewrite(empty, QStringLiteral("pptx"), false, none.function());
        QVERIFY(none.batches.isEmpty());
        QVERIFY(QFileInfo::exists(emptyResult.url.toLocalFile()));

        // The worksheet of the formula check, without and with shared strings.
        const QString xlsx = writeDoc(QStringLiteral("Book.xlsx"),
                                      {file(QStringLiteral("xl/worksheets/sheet10.xml"), kSheetWithFormula),
                                       file(QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("<sst><si><t>S</t></si></sst>")),
                                       file(QStringLiteral("xl/worksheets/sheet2.xml"), kSheetWithFormula)});
        const QByteArray before = TestFiles::read(xlsx);
        const auto result = rewrite(xlsx, QStringLiteral("xlsx"), false, Translator().function());
        // The shared strings come first although they are stored between the two sheets. "S" is
        // sent even with its single character, since shared strings have no minimum length.
        QCOMPARE(result.sources, (QStringList{QStringLiteral("S"), QStringLiteral("Hello world"), QStringLiteral("Hello world")}));
        QCOMPARE(TestFiles::read(xlsx), before);
        QCOMPARE(QString::fromUtf8(member(result.url.toLocalFile(), QStringLiteral("xl/worksheets/sheet2.xml"))),
                 QString(kSheetWithFormula).replace(QStringLiteral("Hello world"), QStringLiteral("ZH[Hello world]")));
    }

    void inPlaceReplaceAndRollback()
    {
        const QString header = QStringLiteral("<w:hdr>") + para(QStringLiteral("Header text")) + QStringLiteral("</w:hdr>");
        const QString document = doc(para(QStringLiteral("First paragraph")) + para(QStringLiteral("it&apos;s second")));
        const QString path = writeDoc(QStringLiteral("Report.docx"), docxEntries(document, {file(QStringLiteral("word/header1.xml"), header)}));
        // Narrowed on purpose, so the check below can tell whether the replaced file kept its
        // permissions or got those of a new file.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
        const QString link = m_docs + QStringLiteral("/Link.docx");
        // The document is replaced through this link. The link must still be a link afterwards,
        // with the new content in the file it points to.
        QVERIFY(QFile::link(path, link));
        const QByteArray original = TestFiles::read(path);

        bool recordedBeforeWrite = false;
        // The callback comes after the translation and before the write: the file still has its
        // original bytes, while the three sources and the records of the two changed members are
        // already known. A caller can so save what a rollback needs before anything changes, and a
        // crash in between loses nothing.
        const auto replaced = rewrite(link, QStringLiteral("docx"), true, Translator().function(), std::nullopt,
                                      [&](const QStringList& sources, const OfficeWrittenRecord& written) {
                                          recordedBeforeWrite = TestFiles::read(path) == original && sources.size() == 3
                                              && written.size() == 2;
                                      });
        QVERIFY(recordedBeforeWrite);
        // The result names the path that was passed in, not the target of the link.
        QCOMPARE(replaced.url, QUrl::fromLocalFile(link));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(TestFiles::mode(path), mode_t(0600));
        QVERIFY(TestFiles::read(path) != original);
        QCOMPARE(QString::fromUtf8(member(path, QStringLiteral("word/document.xml"))),
                 doc(para(QStringLiteral("ZH[First paragraph]")) + para(QStringLiteral("ZH[it&apos;s second]"))));
        const QByteArray translated = TestFiles::read(path);

        // Lists that do not fit are refused and the document stays as the replacement left it.
        const auto replacementWith = [&](QStringList texts) { return OfficeReplacement{texts, replaced.written}; };
        QStringList shortList = replaced.sources;
        shortList.removeLast();
        QStringList longList = replaced.sources;
        longList << QStringLiteral("extra");
        const QString mismatch = QStringLiteral("TranslateError: The returned content cannot be parsed: Rollback text does not match document");
        Translator never;
        // The document has three texts. Two or four do not fit, and neither does the right list
        // with an empty record of what was written.
        QCOMPARE(failure(path, QStringLiteral("docx"), true, never.function(), replacementWith(shortList)), mismatch);
        QCOMPARE(failure(path, QStringLiteral("docx"), true, never.function(), replacementWith(longList)), mismatch);
        QCOMPARE(failure(path, QStringLiteral("docx"), true, never.function(), OfficeReplacement{replaced.sources, {}}), mismatch);
        // A run with a replacement takes its texts from there and does not ask the translator.
        QVERIFY(never.batches.isEmpty());
        QCOMPARE(TestFiles::read(path), translated);

        // The rollback uses the real path although the replacement went through the link. The
        // sources hold plain text, so "it's second" is escaped again on the way in, and both
        // members come back exactly as they were.
        const auto rolledBack = rewrite(path, QStringLiteral("docx"), true, never.function(), replacementWith(replaced.sources));
        QVERIFY(rolledBack.sources.isEmpty());
        QCOMPARE(QString::fromUtf8(member(path, QStringLiteral("word/document.xml"))), document);
        QCOMPARE(QString::fromUtf8(member(path, QStringLiteral("word/header1.xml"))), header);
        QCOMPARE(TestFiles::mode(path), mode_t(0600));
        QFile::remove(link);
    }

    void rollbackRefusesChangedDocuments()
    {
        const QString document = doc(para(QStringLiteral("Alpha beta")) + para(QStringLiteral("Gamma delta"))
                                     + para(QStringLiteral("Epsilon")));
        const QString path = writeDoc(QStringLiteral("Report.docx"), docxEntries(document));
        const QString mismatch = QStringLiteral("TranslateError: The returned content cannot be parsed: Rollback text does not match document");

        // A one-character translation stops qualifying: replaying would shift the later texts.
        const auto oneChar = rewrite(path, QStringLiteral("docx"), true, [](QStringList) {
            return answerWith({QStringLiteral("甲乙"), QStringLiteral("丙"), QStringLiteral("戊己")});
        });
        QCOMPARE(oneChar.sources.size(), 3);
        const QByteArray afterOneChar = TestFiles::read(path);
        QCOMPARE(failure(path, QStringLiteral("docx"), true, Translator().function(),
                         OfficeReplacement{oneChar.sources, oneChar.written}),
                 mismatch);
        QCOMPARE(TestFiles::read(path), afterOneChar);

        // A paragraph edited after the replacement.
        const QString fresh = writeDoc(QStringLiteral("Fresh.docx"), docxEntries(document));
        const auto replaced = rewrite(fresh, QStringLiteral("docx"), true, Translator().function());
        // The edit keeps the number of paragraphs at three, so counting cannot notice it. It takes
        // the record of what was written to see that the text has changed, and the user's edit
        // must survive.
        const QString edited = QString::fromUtf8(member(fresh, QStringLiteral("word/document.xml")))
                                   .replace(QStringLiteral("ZH[Gamma delta]"), QStringLiteral("ZH[Gamma delta] edited"));
        writeDoc(QStringLiteral("Fresh.docx"), docxEntries(edited));
        const QByteArray editedBytes = TestFiles::read(fresh);
        QCOMPARE(failure(fresh, QStringLiteral("docx"), true, Translator().function(),
                         OfficeReplacement{replaced.sources, replaced.written}),
                 mismatch);
        QCOMPARE(TestFiles::read(fresh), editedBytes);
    }

    void emptyReplacementOnDocumentWithoutText()
    {
        // The one paragraph has a single character, so the document has no text that counts. An
        // empty replacement fits that exactly and succeeds; it is also not the same as passing
        // none, which would start a translation.
        const QString path = writeDoc(QStringLiteral("Report.docx"), docxEntries(doc(para(QStringLiteral("x")))));
        Translator never;
        const auto result = rewrite(path, QStringLiteral("docx"), true, never.function(), OfficeReplacement{});
        QVERIFY(never.batches.isEmpty());
        QVERIFY(result.sources.isEmpty());
        QCOMPARE(QString::fromUtf8(member(path, QStringLiteral("word/document.xml"))), doc(para(QStringLiteral("x"))));
    }

    void opensTheResultWhenAsked()
    {
        const QString path = writeDoc(QStringLiteral("Report.docx"), docxEntries(doc(para(QStringLiteral("Hello world")))));
        // The desktop is shared with the other tests, so its list is emptied before it is
        // compared.
        m_desktop->opened.clear();
        m_desktop->answer = false; // a desktop that cannot open it does not fail the run
        // Called directly because rewrite() does not ask for the result to be opened.
        const auto result = TestSupport::awaitTask(OfficeRewriter::translatedCopy(
            path, QStringLiteral("docx"), QStringLiteral("zh"), false, std::nullopt, true, Translator().function(), {}, {}));
        QCOMPARE(m_desktop->opened, QStringList{result.url.toLocalFile()});
        // The same run without the wish to open; the list must stay at the one file from before.
        rewrite(path, QStringLiteral("docx"), false, Translator().function());
        QCOMPARE(m_desktop->opened.size(), 1);
        m_desktop->answer = true;
    }
};

QTEST_GUILESS_MAIN(TestOfficeRewriter)
#include "tst_OfficeRewriter.moc"
