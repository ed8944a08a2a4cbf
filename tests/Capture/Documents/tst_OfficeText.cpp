// Reading documents into text blocks: the XML text scan, the line splitter, the Office package
// readers on packages written by the test's zip writer (hostile ones included), RTF and plain text.
#include "Capture/Documents/DocumentCapture.h"
#include "Capture/Documents/OfficePackage.h"
#include "Platform/Modules/OfficePackages/LibzipOfficeArchives.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"

#include "support/TestFiles.h"
#include "support/ZipWriter.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using TestSupport::ZipEntry;

namespace {

// The member the docx reader cannot do without; a package that lacks it fails with this name in
// the message.
const QString kDocument = QStringLiteral("word/document.xml");

// Takes run markup rather than text, so a test can split one word over several runs. The
// surrounding w:pPr, w:pStyle and w:pgSz begin with the same letters as w:p and hold no text, so a
// reader that matched names by their beginning would stumble over them.
QString paragraphs(const QStringList& inner)
{
    QString body;
    for (const QString& paragraph : inner)
        body += QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Normal\"/></w:pPr>") + paragraph + QStringLiteral("</w:p>");
    return QStringLiteral("<?xml version=\"1.0\"?><w:document xmlns:w=\"x\"><w:body>") + body
        + QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\"/></w:sectPr></w:body></w:document>");
}

// The text is not escaped here; callers write entities themselves, as in "Tom &amp;amp; Jerry".
QString run(const QString& text)
{
    return QStringLiteral("<w:r><w:t>") + text + QStringLiteral("</w:t></w:r>");
}

// One a:p per text, each with a single run. The a:rPr before the text stands for the run
// properties a reader has to pass over.
QString slide(const QStringList& texts)
{
    QString body;
    for (const QString& text : texts)
        body += QStringLiteral("<a:p><a:r><a:rPr lang=\"en\"/><a:t>") + text + QStringLiteral("</a:t></a:r></a:p>");
    return QStringLiteral("<p:sld><p:cSld><p:spTree><p:sp><p:txBody>") + body
        + QStringLiteral("</p:txBody></p:sp></p:spTree></p:cSld></p:sld>");
}

QString sheet(const QString& rows)
{
    return QStringLiteral("<worksheet><sheetData>") + rows + QStringLiteral("</sheetData></worksheet>");
}

// Each item is a whole si element, or several joined in one string. The count attribute follows
// the list size, so workbook(), which passes five entries as one string, writes count="1"; its
// lookup of entry 3 still has to work, so entries are numbered by their si elements.
QString sharedStrings(const QStringList& items)
{
    return QStringLiteral("<sst count=\"%1\">").arg(items.size()) + items.join(QString()) + QStringLiteral("</sst>");
}

QString plainItems(const QStringList& texts)
{
    QString items;
    for (const QString& text : texts)
        items += QStringLiteral("<si><t>") + text + QStringLiteral("</t></si>");
    return items;
}

// Turns a call's outcome into a string that can be compared: the description for a
// providerUnavailable error, "other kind" for another CaptureError, and an empty string when
// nothing was thrown. Exceptions of other types pass through.
QString captureMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const CaptureError& error) {
        return error.kind() == CaptureError::Kind::providerUnavailable ? error.description() : QStringLiteral("other kind");
    }
    return QString();
}

// The exact message the readers give, with the name of the member at fault, so a test checks both
// that reading failed and which member was blamed.
QString readFailure(const QString& member)
{
    return QStringLiteral("Failed to read document content (%1)").arg(member);
}

// ru_maxrss is a high-water mark, in KiB on Linux, and does not fall when memory is freed. The
// difference between two readings is thus only the growth beyond the earlier peak, and zero if a
// call stayed below it.
long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class TestOfficeText : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by zip() and file() and raised before use, so names run file1, file2 and so on, and
    // no test overwrites another's document.
    int m_files = 0;

    // Writes a package and returns its path. qFatal ends the whole run because QVERIFY returns
    // without a value and cannot be used in a function that returns a string.
    QString zip(const QString& ext, const QList<ZipEntry>& entries)
    {
        const QString path = m_dir.filePath(QStringLiteral("file%1.%2").arg(++m_files).arg(ext));
        if (!TestSupport::writeZip(path, entries))
            qFatal("cannot write a package");
        return path;
    }

    // The counterpart of zip() for raw bytes: plain text, RTF, and files that only pretend to be
    // packages.
    QString file(const QString& ext, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("file%1.%2").arg(++m_files).arg(ext));
        if (!TestFiles::write(path, bytes))
            qFatal("cannot write a file");
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The package readers get their archive access from this service, so it is installed
        // before the first test function runs.
        Platform::Services::install<Platform::OfficeArchives>(std::make_shared<Platform::LibzipOfficeArchives>());
    }

    // First, so the peak resident size before it is not already above what a bomb would add.
    void hostilePackages_data()
    {
        QTest::addColumn<QList<ZipEntry>>("entries");
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("defaultLimits");
        const QByteArray document = paragraphs({run(QStringLiteral("Hello"))}).toUtf8();
        // Puts a good document in front of the odd member. The reader needs only the document, so
        // these rows show that one unacceptable member makes it refuse the whole package, and that
        // the message names that member.
        auto withDocument = [&](ZipEntry extra) { return QList<ZipEntry>{ZipEntry::file(kDocument, document), extra}; };

        // Inflates to 64 MiB of zeros while its entry declares 1000 bytes.
        ZipEntry bomb = ZipEntry::file(kDocument, {});
        bomb.zeros = qint64(64) << 20;
        bomb.declaredSize = 1000;
        // Under the full 256 MiB cap: stopped at the declared size, not inflated to the cap.
        QTest::newRow("member lying about its size, default limits") << QList<ZipEntry>{bomb} << kDocument << true;
        QTest::newRow("member lying about its size") << QList<ZipEntry>{bomb} << kDocument << false;
        // Declares its size truthfully: 2 MiB, against the 1 MiB member cap set for rows without
        // the default limits.
        ZipEntry honestBig = ZipEntry::file(kDocument, {});
        honestBig.zeros = qint64(2) << 20;
        QTest::newRow("member declared past the cap") << QList<ZipEntry>{honestBig} << kDocument << false;
        ZipEntry encrypted = ZipEntry::file(kDocument, document);
        // Bit 0 of a zip entry's flags marks it as encrypted. The content stays plain, so it is
        // the flag alone that must cause the refusal.
        encrypted.flags = 1;
        QTest::newRow("encrypted member") << QList<ZipEntry>{encrypted} << kDocument << false;
        ZipEntry link = ZipEntry::file(QStringLiteral("word/media/image1.png"), "/etc/passwd");
        // The upper octal digits hold the Unix file type: 0120000 is a symbolic link, with 0777 as
        // its permissions. The content of such an entry is the link's target.
        link.unixMode = 0120777;
        QTest::newRow("symbolic link") << withDocument(link) << link.name << false;
        ZipEntry fifo = ZipEntry::file(QStringLiteral("word/pipe"), {});
        // Type 0010000 is a named pipe, with permissions 0644.
        fifo.unixMode = 0010644;
        QTest::newRow("neither file nor folder") << withDocument(fifo) << fifo.name << false;
        // Five ways for a name to leave the folder or be read differently: climbing at the start,
        // climbing past the root from within (word/../../evil.xml comes to ../evil.xml), an
        // absolute path, a backslash, and a drive letter.
        for (const char* name : {"../evil.xml", "word/../../evil.xml", "/etc/evil.xml", "word\\evil.xml", "C:/evil.xml"})
            QTest::newRow(name) << withDocument(ZipEntry::file(QString::fromUtf8(name), "x")) << QString::fromUtf8(name) << false;
    }
    void hostilePackages()
    {
        QFETCH(QList<ZipEntry>, entries);
        QFETCH(QString, named);
        QFETCH(bool, defaultLimits);
        const QString path = zip(QStringLiteral("docx"), entries);
        // The limits are shared by the whole process, so they are saved here and put back
        // afterwards.
        const OfficePackage::Limits saved = OfficePackage::limits();
        // The first number caps one member, the second what one run may inflate in total: 1 MiB
        // and 4 MiB.
        if (!defaultLimits)
            OfficePackage::setLimits({qint64(1) << 20, qint64(4) << 20});
        const long before = peakResidentKiB();
        const QString message = captureMessage([&] { DocumentCapture::extractBlocks(path, QStringLiteral("docx"), 10); });
        const long grown = peakResidentKiB() - before;
        // Put back before the comparisons, because a failing QCOMPARE returns from the function
        // and would leave the small limits to later tests.
        OfficePackage::setLimits(saved);
        QCOMPARE(message, readFailure(named));
        // 24 MiB leaves room for ordinary reading but lies well below the bomb's 64 MiB, so
        // inflating it completely into memory would show here.
        QVERIFY2(grown < 24 * 1024, qPrintable(QStringLiteral("peak grew by %1 KiB").arg(grown)));
    }

    void truncatedAndMissing()
    {
        // Read successfully first, so the failure of the shortened file can only come from the
        // cut.
        const QString whole = zip(QStringLiteral("docx"), {ZipEntry::file(kDocument, paragraphs({run(QStringLiteral("Hi there"))}).toUtf8())});
        QCOMPARE(DocumentCapture::extractBlocks(whole, QStringLiteral("docx"), 10), QStringList{QStringLiteral("Hi there")});
        const QByteArray bytes = TestFiles::read(whole);
        // A zip file keeps its directory at the end, so the first two thirds have lost it and
        // cannot be opened as a package.
        const QString truncated = file(QStringLiteral("docx"), bytes.left(bytes.size() * 2 / 3));
        QCOMPARE(captureMessage([&] { DocumentCapture::extractBlocks(truncated, QStringLiteral("docx"), 10); }), readFailure(kDocument));

        // Not UTF-8: damaged, as the rewriter says too, never an empty document.
        const QString notUtf8 = zip(QStringLiteral("docx"), {ZipEntry::file(kDocument, "<w:document><w:p><w:r><w:t>Caf\xe9 au lait</w:t></w:r></w:p></w:document>")});
        QCOMPARE(captureMessage([&] { DocumentCapture::extractBlocks(notUtf8, QStringLiteral("docx"), 10); }), readFailure(kDocument));

        const QString withoutDocument = zip(QStringLiteral("docx"), {ZipEntry::file(QStringLiteral("word/styles.xml"), "<w:styles/>")});
        QCOMPARE(captureMessage([&] { DocumentCapture::extractBlocks(withoutDocument, QStringLiteral("docx"), 10); }), readFailure(kDocument));
        const QString notZip = file(QStringLiteral("docx"), "this is not a package");
        QCOMPARE(captureMessage([&] { DocumentCapture::docxBlocks(notZip, 10); }), readFailure(kDocument));
        QCOMPARE(captureMessage([&] { DocumentCapture::unzipMember(m_dir.filePath(QStringLiteral("absent.docx")), kDocument); }),
                 readFailure(kDocument));

        // The listing of a non-package is empty, so these readers quietly find nothing.
        const QString notPptx = file(QStringLiteral("pptx"), "PK but not really");
        // Starts out non-empty, so an empty list afterwards proves that the call returned a result
        // instead of leaving the variable untouched.
        QStringList blocks{QStringLiteral("unchanged")};
        QCOMPARE(captureMessage([&] { blocks = DocumentCapture::extractBlocks(notPptx, QStringLiteral("pptx"), 10); }), QString());
        QCOMPARE(blocks, QStringList());
        // The file is still named .pptx: the extension argument picks the reader, not the file's
        // name.
        QCOMPARE(DocumentCapture::extractBlocks(notPptx, QStringLiteral("xlsx"), 10), QStringList());
        QCOMPARE(DocumentCapture::listMembers(notPptx, QString()), QStringList());
    }

    void runLimitCoversAllMembers()
    {
        // Each slide is under the member cap, together they pass what one run may inflate.
        QList<ZipEntry> entries;
        // A slide is a little over 600 KiB, below the 1 MiB member cap. Three come to about 1800
        // KiB, still under the 2048 KiB allowed for the run; the fourth would bring it to about
        // 2400 KiB, so the failure names slide4.
        for (int i = 1; i <= 4; ++i) {
            ZipEntry big = ZipEntry::file(QStringLiteral("ppt/slides/slide%1.xml").arg(i), slide({QStringLiteral("Slide text")}).toUtf8());
            big.zeros = 600 << 10;
            entries << big;
        }
        const QString path = zip(QStringLiteral("pptx"), entries);
        const OfficePackage::Limits saved = OfficePackage::limits();
        OfficePackage::setLimits({qint64(1) << 20, qint64(2) << 20});
        const QString message = captureMessage([&] { DocumentCapture::pptxBlocks(path, 100); });
        // Restored ahead of the comparison for the same reason as in hostilePackages().
        OfficePackage::setLimits(saved);
        QCOMPARE(message, readFailure(QStringLiteral("ppt/slides/slide4.xml")));
    }

    void listing()
    {
        // Mode 040755 marks a folder. Unlike the pipe above it does not make the package
        // unacceptable: the listing and the member read below still work with it inside.
        ZipEntry folder = ZipEntry::file(QStringLiteral("ppt/slides/"), {});
        folder.unixMode = 040755;
        const QString path = zip(QStringLiteral("pptx"), {
            ZipEntry::file(QStringLiteral("ppt/slides/slide 2.xml"), "<a:t>x</a:t>"),
            folder,
            ZipEntry::file(QStringLiteral("ppt/slides/slide1.xml"), "<a:t>y</a:t>"),
            ZipEntry::file(QStringLiteral("ppt/slides/_rels/slide1.xml.rels"), "<r/>"),
        });
        // The prefix is compared with the full name, which leaves out both the folder itself and
        // the _rels member. A space in a name is kept and works for reading too.
        QCOMPARE(DocumentCapture::listMembers(path, QStringLiteral("ppt/slides/slide")),
                 (QStringList{QStringLiteral("ppt/slides/slide 2.xml"), QStringLiteral("ppt/slides/slide1.xml")}));
        QCOMPARE(DocumentCapture::unzipMember(path, QStringLiteral("ppt/slides/slide 2.xml")), QStringLiteral("<a:t>x</a:t>"));
        // A folder entry has no content to read, so asking for it is a read failure and not an
        // empty string.
        QCOMPARE(captureMessage([&] { DocumentCapture::unzipMember(path, QStringLiteral("ppt/slides/")); }),
                 readFailure(QStringLiteral("ppt/slides/")));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("expected");
        auto row = [](const char* name, const char* xml, const char* tag, QStringList expected) {
            QTest::newRow(name) << QString::fromUtf8(xml) << QString::fromUtf8(tag) << expected;
        };
        // Entities are decoded once, with &amp;amp; last: "&amp;amp;lt;" gives "&amp;lt;".
        // Decoding the ampersand first would produce a new "&amp;lt;" and turn it into "<".
        row("entity of an entity", "<w:t>a &amp;lt; b</w:t>", "w:t", {QStringLiteral("a &lt; b")});
        // Of the numeric references only &amp;#10; is decoded; &amp;#65;, &amp;#x41; and
        // &amp;nbsp; stay as written.
        row("the six entities, &amp; last, nothing else",
            "<t>&lt;&gt;&quot;&apos;&#10;&amp;&#65;&#x41;&nbsp;</t>", "t", {QStringLiteral("<>\"'\n&&#65;&#x41;&nbsp;")});
        // A run holding a single space separates two words, so blank content has to survive, while
        // the next row shows that empty content adds no entry.
        row("blank content kept", "<w:t xml:space=\"preserve\"> </w:t>", "w:t", {QStringLiteral(" ")});
        row("empty content skipped", "<w:t></w:t><w:t>c</w:t>", "w:t", {QStringLiteral("c")});
        row("tab element is not a text", "<w:r><w:tab/><w:t>x</w:t></w:r><w:tab/>", "w:t", {QStringLiteral("x")});
        // If a self-closed element were taken for a start tag, it would swallow the markup up to
        // the next close tag as its text.
        row("self-closed element", "<w:t/><w:t xml:space=\"preserve\"/><w:t>y</w:t>", "w:t", {QStringLiteral("y")});
        row("names that only begin with the tag", "<w:tbl><w:tc><w:tcPr/><w:t>z</w:t></w:tc></w:tbl><tx>no</tx><t>yes</t>",
            "w:t", {QStringLiteral("z")});
        // A line break may end the tag name just as a space or ">" does, while "tx" is a different
        // name.
        row("single-letter tag", "<tx>no</tx><t>yes</t><t\n>lf</t>", "t", {QStringLiteral("yes"), QStringLiteral("lf")});
        // The second element has no close tag anywhere after it, so nothing from it on is
        // returned, not even in part.
        row("missing close tag ends the scan", "<w:t>a</w:t><w:t>b<w:t>c", "w:t", {QStringLiteral("a")});
        row("unterminated start tag", "<w:t>a</w:t><w:t", "w:t", {QStringLiteral("a")});
        // The first close tag ends the text, so the inner start tag remains in it as plain
        // characters and the "c" after it is lost.
        row("no nesting", "<t>a<t>b</t>c</t>", "t", {QStringLiteral("a<t>b")});
        row("no trimming", "<t>  x\t</t>", "t", {QStringLiteral("  x\t")});
        // Upper-case W:T is another name, and so is w:T, even though a matching lower-case close
        // tag follows it.
        row("letter case matters", "<W:T>a</W:T><w:T>b</w:T>", "w:t", {});
        row("nothing", "plain text", "t", {});
    }
    void texts()
    {
        QFETCH(QString, xml);
        QFETCH(QString, tag);
        QFETCH(QStringList, expected);
        QCOMPARE(DocumentCapture::texts(xml, tag), expected);
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxBlocks");
        QTest::addColumn<QStringList>("expected");
        // Nine lines parted by eight kinds of break, CR LF among them. The two breaks at the end
        // add no empty block.
        QTest::newRow("every line break")
            << QStringLiteral("l1\nl2\rl3\r\nl4\vl5\fl6\u0085l7\u2028l8\u2029l9\n\n") << 20
            << QStringList{"l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "l9"};
        // Runs of any white space, no-break and ideographic spaces included, become one plain
        // space, and the ends are trimmed.
        QTest::newRow("no-break space, tabs and wide spaces")
            << QStringLiteral("\u00A0a\u00A0\u00A0b\t\tc\u3000\u2003d\t") << 20 << QStringList{"a b c d"};
        // Length is counted in characters as a reader sees them, not in code units: e with a
        // combining accent is two units and the thumb with a skin tone is four, yet each is one
        // character and dropped. The two Chinese characters are enough for a block.
        QTest::newRow("one character is no block")
            << QStringLiteral("a\n\u4E2D\ne\u0301\n\U0001F44D\U0001F3FD\n\u4E2D\u6587") << 20
            << QStringList{QStringLiteral("\u4E2D\u6587")};
        QTest::newRow("limit") << QStringLiteral("aa\nbb\ncc") << 2 << QStringList{"aa", "bb"};
        // Dropped lines do not use up the limit: "x" is too short, so "aa" is still the first
        // block.
        QTest::newRow("limit of 1") << QStringLiteral("x\naa\nbb") << 1 << QStringList{"aa"};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(int, maxBlocks);
        QFETCH(QStringList, expected);
        QCOMPARE(DocumentCapture::splitLines(text, maxBlocks), expected);
    }

    void word()
    {
        // In order: runs joined without a gap ("Hello"), two single characters that are dropped, a
        // blank run that keeps "a" and "b" apart while the tab element adds nothing, white space
        // trimmed from the ends, and an entity decoded only once.
        const QString xml = paragraphs({
            run(QStringLiteral("Hel")) + run(QStringLiteral("lo")),
            run(QStringLiteral("A")),
            run(QStringLiteral("\u4E2D")),
            run(QStringLiteral("a")) + QStringLiteral("<w:r><w:t xml:space=\"preserve\"> </w:t><w:tab/></w:r>") + run(QStringLiteral("b")),
            QStringLiteral("<w:r><w:t xml:space=\"preserve\">\u3000 padded\t</w:t></w:r>"),
            run(QStringLiteral("Tom &amp; Jerry &amp;lt;3")),
        });
        const QString path = zip(QStringLiteral("docx"), {ZipEntry::file(kDocument, xml.toUtf8())});
        QCOMPARE(DocumentCapture::extractBlocks(path, QStringLiteral("docx"), 100),
                 (QStringList{"Hello", "a b", "padded", "Tom & Jerry &lt;3"}));
        QCOMPARE(DocumentCapture::extractBlocks(path, QStringLiteral("docx"), 1), QStringList{"Hello"});
    }

    void externalEntitiesStayText()
    {
        // The document type declares an entity that points at a local file. The text scan does not
        // act on such declarations, so the reference stays as the five characters "&amp;xxe;" and
        // the file's content does not appear.
        const QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE w:document [<!ENTITY xxe SYSTEM \"file:///etc/hostname\">]>\n"
                               "<w:document><w:body><w:p><w:r><w:t>&xxe;</w:t></w:r></w:p></w:body></w:document>";
        const QString path = zip(QStringLiteral("docx"), {ZipEntry::file(kDocument, xml)});
        QCOMPARE(DocumentCapture::extractBlocks(path, QStringLiteral("docx"), 10), QStringList{"&xxe;"});
    }

    void presentation()
    {
        const QString path = zip(QStringLiteral("pptx"), {
            ZipEntry::file(QStringLiteral("ppt/slides/slide10.xml"), slide({QStringLiteral("Ten")}).toUtf8()),
            ZipEntry::file(QStringLiteral("ppt/slides/slide2.xml"), slide({QStringLiteral("Two")}).toUtf8()),
            ZipEntry::file(QStringLiteral("ppt/slides/slide1.xml"),
                           (slide({QStringLiteral("One"), QStringLiteral("x")}) + QStringLiteral("<a:p><a:r><a:t>Sp</a:t></a:r><a:r><a:t>lit</a:t></a:r></a:p>")).toUtf8()),
            ZipEntry::file(QStringLiteral("ppt/slides/slide99999999999999999999.xml"), slide({QStringLiteral("Overflow")}).toUtf8()),
            ZipEntry::file(QStringLiteral("ppt/slides/slide3.xml.bak"), slide({QStringLiteral("Backup")}).toUtf8()),
            ZipEntry::file(QStringLiteral("ppt/notesSlides/notesSlide1.xml"), slide({QStringLiteral("Notes")}).toUtf8()),
        });
        // Slides go by number, so 2 comes before 10. The twenty-digit number does not fit into 64
        // bits, and that slide is expected ahead of slide 1 instead of being dropped. The .bak
        // member and the notes do not count as slides.
        QCOMPARE(DocumentCapture::extractBlocks(path, QStringLiteral("pptx"), 100),
                 (QStringList{"Overflow", "One", "Split", "Two", "Ten"}));
        QCOMPARE(DocumentCapture::extractBlocks(path, QStringLiteral("pptx"), 1), QStringList{"Overflow"});
    }

    void workbook()
    {
        const QString shared = sharedStrings(QStringList{plainItems({"zero", "one", "two", "three", "four"})});
        const QString path = zip(QStringLiteral("xlsx"), {
            ZipEntry::file(QStringLiteral("xl/sharedStrings.xml"), shared.toUtf8()),
            ZipEntry::file(QStringLiteral("xl/worksheets/sheet2.xml"),
                           sheet(QStringLiteral("<row r=\"1\"><c r=\"A1\"><v>sheet two</v></c></row>")).toUtf8()),
            ZipEntry::file(QStringLiteral("xl/worksheets/sheet10.xml"),
                           sheet(QStringLiteral("<row r=\"1\"><c r=\"A1\"><v>sheet ten</v></c></row>")).toUtf8()),
            ZipEntry::file(QStringLiteral("xl/worksheets/sheet1.xml"), sheet(QStringLiteral(
                "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c><c r=\"B1\"><v>42</v></c></row>"
                "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>99</v></c><c r=\"B2\" t=\"s\"><v>-1</v></c><c r=\"C2\" t=\"s\"><v>x</v></c>"
                "<c r=\"D2\" t=\"s\"><v>+1</v></c></row>"
                "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>inline</t></is></c><c r=\"B3\"><f>1+1</f><v>2</v></c>"
                "<c r=\"C3\" t=\"str\"><v>a&amp;b</v></c><c r=\"D3\"/></row>")).toUtf8()),
        });
        // A row becomes one block with its cells joined by tabs. Sheets follow the order of their
        // names, so sheet10 comes before sheet2, unlike the numeric order of slides. Cell values
        // keep their entities, hence "a&amp;amp;b".
        QCOMPARE(DocumentCapture::extractBlocks(path, QStringLiteral("xlsx"), 100),
                 (QStringList{"three\t42", "one", "2\ta&amp;b", "sheet ten", "sheet two"}));
        QCOMPARE(DocumentCapture::extractBlocks(path, QStringLiteral("xlsx"), 1), QStringList{"three\t42"});

        // Without shared strings only the raw values remain.
        const QString bare = zip(QStringLiteral("xlsx"), {
            ZipEntry::file(QStringLiteral("xl/worksheets/sheet1.xml"),
                           sheet(QStringLiteral("<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>12</v></c></row>")).toUtf8()),
        });
        QCOMPARE(DocumentCapture::extractBlocks(bare, QStringLiteral("xlsx"), 100), QStringList{"12"});
    }

    void sharedStringItems()
    {
        // A rich-text item, a phonetic run and an empty item each stay one entry, so every cell
        // meets its own string.
        const QString shared = sharedStrings({
            QStringLiteral("<si><r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> start</t></r></si>"),
            QStringLiteral("<si><t>\u6F22\u5B57</t><rPh sb=\"0\" eb=\"2\"><t>\u304B\u3093\u3058</t></rPh><phoneticPr fontId=\"1\"/></si>"),
            QStringLiteral("<si><t/></si>"),
            QStringLiteral("<si/>"),
            QStringLiteral("<si><t>after empty</t></si>"),
            QStringLiteral("<si>\n<t>last &amp; least</t></si>"),
        });
        QString rows;
        // Pairs each shared string with a raw value of the same number, so a shifted index shows
        // up as a mismatch within the row. A single arg call replaces every %1.
        for (int i = 0; i < 6; ++i)
            rows += QStringLiteral("<row><c r=\"A%1\" t=\"s\"><v>%1</v></c><c r=\"B%1\"><v>r%1</v></c></row>").arg(i);
        const QString path = zip(QStringLiteral("xlsx"), {
            ZipEntry::file(QStringLiteral("xl/sharedStrings.xml"), shared.toUtf8()),
            ZipEntry::file(QStringLiteral("xl/worksheets/sheet1.xml"), sheet(rows).toUtf8()),
        });
        // The runs of item 0 are joined, the phonetic reading in item 1 is left out, and rows 2
        // and 3 keep only their raw value because an empty string adds no cell. Shared strings are
        // decoded, in contrast to the raw values in workbook().
        QCOMPARE(DocumentCapture::extractBlocks(path, QStringLiteral("xlsx"), 100),
                 (QStringList{"Bold start\tr0", QStringLiteral("\u6F22\u5B57\tr1"), "r2", "r3", "after empty\tr4",
                              "last & least\tr5"}));
    }

    void plainText_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        const QString text = QStringLiteral("Caf\u00E9 \u4E2D\u6587\r\nsecond line\n");
        const QStringList lines{QStringLiteral("Caf\u00E9 \u4E2D\u6587"), QStringLiteral("second line")};
        // Encodes the sample text in the given byte order, with a byte-order mark only on request.
        auto utf16 = [&](QStringConverter::Encoding encoding, bool bom) {
            QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
            return QByteArray(encoder(text));
        };
        QTest::newRow("UTF-8") << "txt" << text.toUtf8() << lines;
        QTest::newRow("UTF-8 with a byte-order mark") << "md" << QByteArray("\xEF\xBB\xBF" + text.toUtf8()) << lines;
        QTest::newRow("doc read as plain text") << "doc" << text.toUtf8() << lines;
        QTest::newRow("UTF-16LE with a byte-order mark") << "txt" << utf16(QStringConverter::Utf16LE, true) << lines;
        // Without a mark the bytes must first fail as UTF-8. They do: the é is stored as E9 00,
        // and a zero byte cannot follow E9 there.
        QTest::newRow("UTF-16LE without one") << "txt" << utf16(QStringConverter::Utf16LE, false) << lines;
        QTest::newRow("UTF-16BE with a byte-order mark") << "txt" << utf16(QStringConverter::Utf16BE, true) << lines;
        QTest::newRow("neither: odd length") << "txt" << QByteArray("\xFF\xFE\x41\x00\xC3") << QStringList();
        // The length is passed because the data contains zero bytes. The units are 0041, D800 and
        // 0042: a high surrogate with no low one after it, and as UTF-8 the pair D8 42 is invalid
        // as well.
        QTest::newRow("neither: lone surrogate") << "txt" << QByteArray("\x41\x00\x00\xD8\x42\x00", 6) << QStringList();
        QTest::newRow("empty") << "txt" << QByteArray() << QStringList();
    }
    void plainText()
    {
        QFETCH(QString, ext);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QCOMPARE(DocumentCapture::extractBlocks(file(ext, bytes), ext, 100), expected);
        // A plain-text or unknown file that is absent gives an empty list, whereas a missing docx
        // is a read failure.
        QCOMPARE(DocumentCapture::extractBlocks(m_dir.filePath(QStringLiteral("absent.txt")), ext, 100), QStringList());
    }

    void rtf_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QStringList>("expected");
        // Font, colour and style tables, document info, the \* group, the page header and the
        // picture's hex data leave no text. Formatting groups do not break a line, \line and \par
        // do, and \tab shrinks to one space. The escapes e9 and e8 are é and è in code page 1252.
        QTest::newRow("tables and destinations skipped")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1 Arial;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title Secret title}"
                          "{\\author Someone}}{\\*\\generator Writer;}{\\header Page header\\par}"
                          "\\pard\\plain\\f0 Caf\\'e9 cr\\'e8me\\par {\\b Bold} and {\\i italic}\\par"
                          "{\\pict\\pngblip 89504e470d0a}Second\\line line\\tab end\\par}")
            << QStringList{QStringLiteral("Caf\u00E9 cr\u00E8me"), "Bold and italic", "Second", "line end"};
        // The same six bytes would be accented Latin letters in code page 1252, so this passes
        // only if the number after \ansicpg is used.
        QTest::newRow("code pages")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par}")
            << QStringList{QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442")};
        // Each character takes two escapes, d6 d0 and ce c4, so neighbouring bytes have to be
        // collected before they are decoded.
        QTest::newRow("double-byte code page")
            << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4\\par}") << QStringList{QStringLiteral("\u4E2D\u6587")};
        QTest::newRow("unicode with fallbacks")
            << QByteArray("{\\rtf1\\ansi\\uc1 Price \\u8364?5\\par\\uc2 \\u20013\\'3f\\'3f\\u25991 xx\\par"
                          "{\\uc0 \\u-255}\\u-255?!\\par}")
            << QStringList{QStringLiteral("Price \u20AC5"), QStringLiteral("\u4E2D\u6587"), QStringLiteral("\uFF01\uFF01")};
        // \cell ends a block, and \~ is a no-break space that turns into a plain one. Of a field,
        // the instruction is skipped and the result kept. \bin4 takes the next four bytes as data,
        // here the first "\par", so it is the second one that ends the line "Link".
        QTest::newRow("cells, rows and escapes")
            << QByteArray("{\\rtf1 \\trowd\\cellx1000\\cellx2000 Aa\\cell Bb\\cell\\row \\{x\\} \\\\ y\\~z\\par"
                          "{\\*\\fldinst HYPERLINK \"https://x\"}{\\fldrslt Link}\\bin4 \\par\\par}")
            << QStringList{"Aa", "Bb", QStringLiteral("{x} \\ y z"), "Link"};
        // Without the RTF opening the result is empty; the file is not read as plain text instead.
        QTest::newRow("not RTF") << QByteArray("plain text\nwith lines") << QStringList();
    }
    void rtf()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QStringList, expected);
        const QString path = file(QStringLiteral("rtf"), rtf);
        QCOMPARE(DocumentCapture::extractBlocks(path, QStringLiteral("rtf"), 100), expected);
        // mid(0, 1) is the first expected block, or an empty list when none is expected, so the
        // same line serves the row that is not RTF.
        QCOMPARE(DocumentCapture::extractBlocks(path, QStringLiteral("rtf"), 1), expected.mid(0, 1));
    }
};

// QtTest runs the functions in the order they are declared, which the memory check in
// hostilePackages() depends on to come first.
QTEST_GUILESS_MAIN(TestOfficeText)
#include "tst_OfficeText.moc"
