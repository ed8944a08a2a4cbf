// Reading real documents: docx, pptx, xlsx, rtf and pdf files that LibreOffice makes from flat ODF
// written here, and PDFs drawn with QPdfWriter, through the document modules as the application
// loads them.
#include "Capture/Documents/DocumentCapture.h"
#include "Platform/DocumentBackends.h"
#include "Platform/Services.h"

#include "support/LibreOffice.h"
#include "support/TestFiles.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::LibreOffice::convert;
using TestSupport::LibreOffice::flatDocument;

namespace {

// Builds real documents, reads them back with DocumentCapture::extractBlocks and compares the
// blocks of text. Office formats start as ODF body markup put together by the small helpers below,
// which flatDocument wraps and LibreOffice converts; other PDFs are painted directly, and some of
// those are then encrypted by qpdf. The document backends have to be installed before the first
// extraction, which initTestCase does. Files of all cases share one temporary folder, so each
// needs a name of its own. Together the cases fix what counts as a block, in which order blocks
// come, and which files give none.
const QString kBold = QStringLiteral(
    "<office:automatic-styles><style:style style:name=\"T1\" style:family=\"text\">"
    "<style:text-properties fo:font-weight=\"bold\"/></style:style>%1</office:automatic-styles>");

// The text goes in as raw XML, so a caller can nest a span in it but must escape special
// characters itself, as in "words &amp; thanks". It is appended rather than passed through arg(),
// so a percent sign in it stays as it is.
QString paragraph(const QString& text, const QString& style = {})
{
    return (style.isEmpty() ? QStringLiteral("<text:p>") : QStringLiteral("<text:p text:style-name=\"%1\">").arg(style))
        + text + QStringLiteral("</text:p>");
}

QString cell(const QString& text)
{
    return QStringLiteral("<table:table-cell office:value-type=\"string\">") + paragraph(text)
        + QStringLiteral("</table:table-cell>");
}

// The value is written twice, as the typed number in the attribute and as the text shown in the
// cell. With a formula, the caller gives the result too: 84 for twice the 42 in B1.
QString numberCell(const QString& value, const QString& formula = {})
{
    const QString formulaAttribute = formula.isEmpty() ? QString() : QStringLiteral(" table:formula=\"%1\"").arg(formula);
    return QStringLiteral("<table:table-cell%1 office:value-type=\"float\" office:value=\"%2\">").arg(formulaAttribute, value)
        + paragraph(value) + QStringLiteral("</table:table-cell>");
}

} // namespace

class TestDocumentExtraction : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // string; qFatal ends the whole run instead.
        if (!TestFiles::write(path, bytes))
            qFatal("cannot write a file");
        return path;
    }

    QString made(const QString& name, const QByteArray& flat, const QString& format)
    {
        // An empty list from the conversion becomes an empty path here, which is why the cases
        // check the path before they extract anything.
        const QStringList written = convert({write(name, flat)}, format, m_dir.filePath(QStringLiteral("out")));
        return written.value(0);
    }

    // A PDF drawn page by page; `draw` paints page `index` (from 0).
    QString drawnPdf(const QString& name, int pages, const std::function<void(QPainter&, int)>& draw)
    {
        const QString path = m_dir.filePath(name);
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            // The writer already starts on a first page, so a break before page 0 would put a
            // blank page in front.
            if (i > 0)
                writer.newPage();
            draw(painter, i);
        }
        // Ending the painter completes the PDF on disk, so the caller can open the path at once.
        painter.end();
        return path;
    }

private Q_SLOTS:
    // Runs once before the other cases; if a check fails here, Qt Test skips them all.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Platform::installDocumentBackends();
    }

    // The running header is in the file but not in the expected blocks, so it must be left out. A
    // bold run joins the text around it, table cells come one by one along each row, and the
    // escaped ampersand is read as a plain one.
    void word()
    {
        // The empty argument removes the placeholder in kBold. The later arg() belongs to the
        // second literal alone, since a member call binds tighter than the plus.
        const QString styles = kBold.arg(QString()) + QStringLiteral(
            "<office:master-styles><style:master-page style:name=\"Standard\">"
            "<style:header>%1</style:header></style:master-page></office:master-styles>").arg(paragraph(QStringLiteral("Running header")));
        const QString body = paragraph(QStringLiteral("Plain and <text:span text:style-name=\"T1\">bold</text:span> text"))
            + QStringLiteral("<table:table table:name=\"Grid\"><table:table-column table:number-columns-repeated=\"2\"/>"
                             "<table:table-row>%1%2</table:table-row><table:table-row>%3%4</table:table-row></table:table>")
                  .arg(cell(QStringLiteral("North west")), cell(QStringLiteral("North east")), cell(QStringLiteral("South west")),
                       cell(QStringLiteral("South east")))
            + paragraph(QStringLiteral("Closing words &amp; thanks"));
        const QString docx = made(QStringLiteral("letter.fodt"), flatDocument(QStringLiteral("text"), styles, body), QStringLiteral("docx"));
        QVERIFY(!docx.isEmpty());
        QCOMPARE(DocumentCapture::extractBlocks(docx, QStringLiteral("docx"), 100),
                 (QStringList{"Plain and bold text", "North west", "North east", "South west", "South east",
                              "Closing words & thanks"}));
    }

    // Eleven slides reach two digits, where sorting by name goes wrong: slide10 would come before
    // slide2. The expected order is by number.
    void presentation()
    {
        QString body;
        QStringList expected;
        for (int i = 1; i <= 11; ++i) {
            const QString text = QStringLiteral("Slide number %1").arg(i);
            expected << text;
            // The first arg() fills both places of %1 with the number, and the second then puts
            // the paragraph into %2.
            body += QStringLiteral("<draw:page draw:name=\"page%1\" draw:master-page-name=\"Default\">"
                                   "<draw:frame svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"20cm\" svg:height=\"3cm\">"
                                   "<draw:text-box>%2</draw:text-box></draw:frame></draw:page>")
                        .arg(i)
                        .arg(paragraph(text));
        }
        const QString styles = QStringLiteral(
            "<office:automatic-styles><style:page-layout style:name=\"PM1\"><style:page-layout-properties"
            " fo:page-width=\"28cm\" fo:page-height=\"15.75cm\"/></style:page-layout></office:automatic-styles>"
            "<office:master-styles><style:master-page style:name=\"Default\" style:page-layout-name=\"PM1\"/></office:master-styles>");
        const QString pptx = made(QStringLiteral("deck.fodp"), flatDocument(QStringLiteral("presentation"), styles, body),
                                  QStringLiteral("pptx"));
        QVERIFY(!pptx.isEmpty());
        QCOMPARE(DocumentCapture::extractBlocks(pptx, QStringLiteral("pptx"), 100), expected);
    }

    // Each row is one block with its cells joined by tabs. The formula cell gives its result, 84,
    // not its formula, and the second row, with two of the three columns filled, ends without a
    // trailing tab.
    void workbook()
    {
        const QString body = QStringLiteral(
            "<table:table table:name=\"Figures\"><table:table-column table:number-columns-repeated=\"3\"/>"
            "<table:table-row>%1%2%3</table:table-row><table:table-row>%4%5</table:table-row></table:table>")
            .arg(cell(QStringLiteral("Rich <text:span text:style-name=\"T1\">bold</text:span> words")),
                 numberCell(QStringLiteral("42")), numberCell(QStringLiteral("84"), QStringLiteral("of:=[.B1]*2")),
                 cell(QStringLiteral("Plain label")), numberCell(QStringLiteral("3.5")));
        const QString xlsx = made(QStringLiteral("figures.fods"), flatDocument(QStringLiteral("spreadsheet"), kBold.arg(QString()), body),
                                  QStringLiteral("xlsx"));
        QVERIFY(!xlsx.isEmpty());
        QCOMPARE(DocumentCapture::extractBlocks(xlsx, QStringLiteral("xlsx"), 100),
                 (QStringList{"Rich bold words\t42\t84", "Plain label\t3.5"}));
    }

    // Accented letters and the euro sign must survive the way RTF encodes them.
    void richText()
    {
        const QString styles = QStringLiteral(
            "<office:font-face-decls><style:font-face style:name=\"DejaVu Serif\" svg:font-family=\"'DejaVu Serif'\"/>"
            "</office:font-face-decls>")
            + kBold.arg(QStringLiteral("<style:style style:name=\"P1\" style:family=\"paragraph\"><style:text-properties"
                                       " style:font-name=\"DejaVu Serif\"/></style:style>"));
        const QStringList texts{QStringLiteral("Caf\u00E9 cr\u00E8me br\u00FBl\u00E9e"), QStringLiteral("Prix : 12 \u20AC net"),
                                QStringLiteral("\u00C4rger \u00FCber \u00D6l")};
        QString body;
        for (const QString& text : texts)
            body += paragraph(text, QStringLiteral("P1"));
        const QString rtf = made(QStringLiteral("accents.fodt"), flatDocument(QStringLiteral("text"), styles, body), QStringLiteral("rtf"));
        QVERIFY(!rtf.isEmpty());
        // Proves that the file has a font table, so the comparison below also shows that no font
        // name leaks into the text.
        QVERIFY(TestFiles::read(rtf).contains("\\fonttbl"));
        QCOMPARE(DocumentCapture::extractBlocks(rtf, QStringLiteral("rtf"), 100), texts);
    }

    // The style P2 forces a page break, so the two paragraphs lie on separate pages and must come
    // back in page order. The space inside the second one must not split it into two blocks.
    void pdfFromLibreOffice()
    {
        const QString styles = QStringLiteral(
            "<office:automatic-styles><style:style style:name=\"P2\" style:family=\"paragraph\">"
            "<style:paragraph-properties fo:break-before=\"page\"/></style:style></office:automatic-styles>");
        const QStringList texts{QStringLiteral("\u7B2C\u4E00\u9875\u7684\u4E2D\u6587\u6587\u672C"),
                                QStringLiteral("\u7B2C\u4E8C\u9875 \u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8")};
        const QString body = paragraph(texts.at(0)) + paragraph(texts.at(1), QStringLiteral("P2"));
        const QString pdf = made(QStringLiteral("cjk.fodt"), flatDocument(QStringLiteral("text"), styles, body), QStringLiteral("pdf"));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(DocumentCapture::extractBlocks(pdf, QStringLiteral("pdf"), 100), texts);
    }

    void drawnPdfs()
    {
        const QString long205 = drawnPdf(QStringLiteral("long.pdf"), 205, [](QPainter& painter, int i) {
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
            painter.drawText(QPointF(100, 200), QStringLiteral("Page %1").arg(i + 1));
            // The outer spaces are there to be trimmed: the expected block is "indented words".
            painter.drawText(QPointF(100, 400), QStringLiteral("   indented words "));
        });
        QStringList expected;
        for (int i = 1; i <= 200; ++i)
            expected << QStringLiteral("Page %1").arg(i) << QStringLiteral("indented words");
        // The file holds 205 pages of two lines, 410 in all, which is well under the limit of
        // 1000. Only 400 are expected, so it is a bound of 200 pages that ends the reading.
        QCOMPARE(DocumentCapture::extractBlocks(long205, QStringLiteral("pdf"), 1000), expected);
        // The limit counts blocks, not pages: the second line of page 1 is already left out.
        QCOMPARE(DocumentCapture::extractBlocks(long205, QStringLiteral("pdf"), 1), QStringList{"Page 1"});

        // The words are painted into an image first, so the PDF holds pixels and no text, and the
        // result is an empty list.
        const QString imageOnly = drawnPdf(QStringLiteral("scan.pdf"), 1, [](QPainter& painter, int) {
            QImage image(400, 200, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter onImage(&image);
            onImage.setFont(QFont(QStringLiteral("DejaVu Sans"), 30));
            onImage.drawText(QPointF(20, 100), QStringLiteral("Scanned words"));
            // The inner painter has to be finished with the image before the PDF painter draws
            // from it.
            onImage.end();
            painter.drawImage(QRectF(100, 100, 4000, 2000), image);
        });
        QCOMPARE(DocumentCapture::extractBlocks(imageOnly, QStringLiteral("pdf"), 100), QStringList());

        const QString plain = drawnPdf(QStringLiteral("plain.pdf"), 1, [](QPainter& painter, int) {
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
            painter.drawText(QPointF(100, 200), QStringLiteral("Locked words"));
        });
        auto encrypted = [&](const QString& name, const QString& userPassword) {
            const QString path = m_dir.filePath(name);
            QProcess qpdf;
            qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), userPassword, QStringLiteral("owner-secret"),
                                                QStringLiteral("256"), QStringLiteral("--"), plain, path});
            // An empty path stands for every failure: qpdf could not be started, took longer than
            // 60 seconds or ended with a non-zero code.
            return qpdf.waitForFinished(60000) && qpdf.exitCode() == 0 ? path : QString();
        };
        const QString locked = encrypted(QStringLiteral("locked.pdf"), QStringLiteral("user-secret"));
        QVERIFY(!locked.isEmpty());
        // This file cannot be opened without its user password, and extractBlocks is given none,
        // so the answer is an empty list.
        QCOMPARE(DocumentCapture::extractBlocks(locked, QStringLiteral("pdf"), 100), QStringList());
        // Only an owner password: anyone may read it.
        const QString restricted = encrypted(QStringLiteral("restricted.pdf"), QString());
        QVERIFY(!restricted.isEmpty());
        QCOMPARE(DocumentCapture::extractBlocks(restricted, QStringLiteral("pdf"), 100), QStringList{"Locked words"});

        // The right first bytes do not make a PDF; damaged content gives an empty list, just as
        // the absent file below does.
        QCOMPARE(DocumentCapture::extractBlocks(write(QStringLiteral("fake.pdf"), "%PDF-1.4 not really"), QStringLiteral("pdf"), 100),
                 QStringList());
        QCOMPARE(DocumentCapture::extractBlocks(m_dir.filePath(QStringLiteral("absent.pdf")), QStringLiteral("pdf"), 100), QStringList());
    }
};

// Painting text needs the fonts of a GUI application, so the variant without a GUI would not do
// here.
QTEST_MAIN(TestDocumentExtraction)
#include "tst_DocumentExtraction.moc"
