// Bilingual PDFs from real files: LibreOffice documents (two pages, a table, CJK), pages drawn
// with QPdfWriter, a scanned page read by Tesseract, turned, offset and cropped pages, and locked
// files. The results are read back with Poppler (through the application's own module) and with
// pdftotext, and rendered to PNG among the test artefacts.
#include "App/Regression/RegressionLog.h"
#include "App/Regression/RegressionRunner.h"
#include "App/Regression/RuntimeRegression.h"
#include "Capture/Documents/PDFTranslationExporter.h"
#include "Platform/Desktop.h"
#include "Platform/DocumentBackends.h"
#include "Platform/PdfDocuments.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Translate/TranslateError.h"
#include "Util/Async/Async.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"

#include "support/AwaitTask.h"
#include "support/LibreOffice.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using Platform::PdfDocument;
using Platform::PdfDocuments;
using TestSupport::awaitTask;
using ExportError = PDFTranslationExporter::ExportError;

namespace {

// Goes in front of each string the stubs answer. A hit for the prefix plus the source line in an
// output shows both that the line was extracted whole and that its answer reached the page. Its
// characters are Chinese, so Latin documents also need a font with CJK glyphs.
const QString kPrefix = QStringLiteral("译文：");

// What a test asks of the stub translator and what the stub saw. The test and the exporter's
// callbacks hold it through one shared_ptr, so the counts can be read after the export has
// finished or thrown.
struct Calls {
    // Number of strings in each chunk: 25 lines give 12, 12, 1.
    QList<int> chunks;
    // The (done, total) pairs in the order they were reported.
    QList<std::pair<int, int>> progress;
    // Cancelled when the chunk with this number (from 0) is asked for, or after progress of it.
    int cancelInChunk = -1;
    int cancelAfterProgress = -1;
    // The chunk with this number gets an answer one string short; -1 matches no chunk, as with the
    // two fields above.
    int shortInChunk = -1;
    // exportFile copies this into the request context, and the stubs cancel this copy while the
    // export runs. The cancellation tests rest on both copies sharing one state.
    CancelToken token;
    // Answers after a delay that shrinks from chunk to chunk, so later chunks finish first.
    bool answerInReverse = false;
    // Counted by slowStub alone. stub never suspends, so it has nothing to count and leaves both
    // at 0.
    int inFlight = 0;
    int mostInFlight = 0;
};

QCoro::Task<QStringList> stub(QStringList texts, std::shared_ptr<Calls> calls);

// The parameters are taken by value because the coroutine suspends: references to the caller's
// list could dangle by the time it resumes.
QCoro::Task<QStringList> slowStub(QStringList texts, std::shared_ptr<Calls> calls)
{
    const int chunk = int(calls->chunks.size());
    // Counted before the wait, so calls that overlap see each other; mostInFlight keeps the
    // highest number reached.
    calls->mostInFlight = std::max(calls->mostInFlight, ++calls->inFlight);
    co_await sleepFor(std::chrono::milliseconds(std::max(1, 60 - 10 * chunk)), CancelToken());
    --calls->inFlight;
    calls->chunks << int(texts.size());
    QStringList answers;
    for (const QString& text : texts)
        answers << kPrefix + text;
    co_return answers;
}

// Answers without suspending and records its chunk at once, so the size of the list on entry is
// the number of this request, counted from 0.
QCoro::Task<QStringList> stub(QStringList texts, std::shared_ptr<Calls> calls)
{
    const int chunk = int(calls->chunks.size());
    calls->chunks << int(texts.size());
    // Cancelling does not stop the answer: the full list still comes back, and the export has to
    // notice the token by itself.
    if (chunk == calls->cancelInChunk)
        calls->token.cancel();
    QStringList answers;
    for (const QString& text : texts)
        answers << kPrefix + text;
    // Drops the last string, so a chunk of 12 gets 11 answers.
    if (chunk == calls->shortInChunk)
        answers.removeLast();
    co_return answers;
}

// Runs a tool to its end and returns its standard output. A tool that cannot start, or is still
// running after two minutes, gives an empty string and leaves exitCode untouched, which is why
// callers start it at -1.
QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    // With an empty standard input, a tool that asks for something gets end of file instead of
    // waiting for a terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {};
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// In the order the pages draw their text: a layout page keeps its source's text under the
// translations, and a reading by position would interleave the two.
QString pdftotext(const QString& path, int page = 0)
{
    // Raw mode keeps content stream order.
    QStringList arguments{QStringLiteral("-raw")};
    // Pages count from 1 here, unlike PdfDocument's, which count from 0; 0 means the whole file.
    // Giving the same number as first and last page picks one page: 2 becomes "-f 2 -l 2".
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The final "-" sends the text to standard output, where run() collects it.
    return run(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
}

// Annotations per page, as qpdf's JSON lists the page objects.
QList<int> annotationCounts(const QString& path)
{
    // The "pages" key lists the pages in order, and the "qpdf" key carries the objects they refer
    // to; both are needed to get from a page to its dictionary.
    const QString json = run(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-key=pages"),
                                                      QStringLiteral("--json-key=qpdf"), path});
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8()).object();
    // In version 2 of this JSON the "qpdf" value is an array with a header first and the object
    // map second. If the tool failed, the array is empty, the map too, and the function returns an
    // empty list.
    const QJsonObject objects = root.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    // Follows one reference: the string "5 0 R" is looked up as "obj:5 0 R" and its value
    // returned. Anything that is not a string is a direct value and comes back as it is, so an
    // annotation array may be inline or an object of its own.
    auto resolve = [&](const QJsonValue& value) {
        return value.isString() ? objects.value(QStringLiteral("obj:") + value.toString()).toObject().value(QStringLiteral("value"))
                                : value;
    };
    QList<int> counts;
    for (const QJsonValue& page : root.value(QStringLiteral("pages")).toArray()) {
        const QJsonObject dictionary = resolve(page.toObject().value(QStringLiteral("object"))).toObject();
        // A page without /Annots resolves to an undefined value, which reads as an empty array and
        // counts as 0.
        counts << int(resolve(dictionary.value(QStringLiteral("/Annots"))).toArray().size());
    }
    return counts;
}

// Hidden entries are included so that a leftover temporary file with a leading dot shows up too.
// Sorting by name lets two listings be compared directly.
QStringList folderListing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A PDF written by hand: pages with their own boxes and rotation, lines of Helvetica text at
// given baselines (page space, y up).
struct HandPage {
    // Four numbers as they stand between the brackets: left, bottom, right, top. The origin need
    // not be 0.
    QString mediaBox;
    // Left empty, the page gets no /CropBox entry and viewers use the media box.
    QString cropBox;
    int rotate = 0;
    // Position and text. The text goes into a PDF string literal as Latin-1 without escaping, so
    // it must not hold unbalanced parentheses or backslashes.
    QList<std::tuple<double, double, QString>> lines;
    QString link = {}; // the rectangle of a link to a web address, if any
};

// Builds the file from numbered objects: 1 is the catalog, 2 the page tree, 3 the font, then page
// i takes 4 + 2i and its content 5 + 2i. Three pages give page objects 4, 6, 8 and contents 5, 7,
// 9. The numbers are worked out rather than looked up, so the order in which objects are appended
// must match them.
QByteArray handPdf(const QList<HandPage>& pages)
{
    QList<QByteArray> objects;
    const int fontObject = 3;
    QByteArray kids;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(4 + 2 * i) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    for (int i = 0; i < pages.size(); ++i) {
        const HandPage& page = pages.at(i);
        QByteArray content;
        // Each line opens its own text object, which resets the text position, so x and y are
        // absolute page coordinates and not offsets from the line before.
        for (const auto& [x, y, text] : page.lines)
            content += "BT /F1 12 Tf " + QByteArray::number(x) + ' ' + QByteArray::number(y) + " Td (" + text.toLatin1() + ") Tj ET\n";
        QByteArray dictionary = "<< /Type /Page /Parent 2 0 R /MediaBox [" + page.mediaBox.toLatin1() + "]";
        if (!page.cropBox.isEmpty())
            dictionary += " /CropBox [" + page.cropBox.toLatin1() + "]";
        if (page.rotate)
            dictionary += " /Rotate " + QByteArray::number(page.rotate);
        if (!page.link.isEmpty())
            dictionary += " /Annots [<< /Type /Annot /Subtype /Link /Rect [" + page.link.toLatin1()
                + "] /Border [0 0 1] /A << /S /URI /URI (https://example.com/) >> >>]";
        // The content stream is appended right after its page, hence one number above it.
        dictionary += " /Resources << /Font << /F1 " + QByteArray::number(fontObject) + " 0 R >> >> /Contents "
            + QByteArray::number(5 + 2 * i) + " 0 R >>";
        objects << dictionary;
        // The length is taken from the finished bytes, and the content's own last newline
        // separates it from "endstream".
        objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream";
    }
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is written: the cross-reference table needs the byte position
        // where "n 0 obj" starts.
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // The table also counts object 0, the head of the free list, so nine objects give a size of 10
    // here and in the trailer.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // An entry must be exactly 20 bytes long, so the offset is padded to ten digits and a space
    // stands before the newline.
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// The PDF service with its assembly keeping the source pages only: what an exporter that loses the
// translation pages would write.
class SourcePagesOnly final : public PdfDocuments {
public:
    // Shares the working service instead of replacing it, so the same object can be installed
    // again afterwards.
    explicit SourcePagesOnly(std::shared_ptr<PdfDocuments> real)
        : m_real(std::move(real))
    {
    }
    // Passed through: only assembly is changed, so reading a file back gives true results.
    bool pageTexts(const QString& path, int maxPages, const std::function<bool(const QString&)>& visit) const override
    {
        return m_real->pageTexts(path, maxPages, visit);
    }
    std::unique_ptr<PdfDocument> open(const QString& path, OpenStatus& status) const override
    {
        // The real service opens the file and sets the status; the wrapper is there to get hold of
        // the document's assemble().
        return std::make_unique<Document>(m_real->open(path, status));
    }

private:
    // Owns the real document and forwards to it everything but the choice of assembly steps.
    class Document final : public PdfDocument {
    public:
        explicit Document(std::unique_ptr<PdfDocument> real)
            : m_real(std::move(real))
        {
        }
        int pageCount() const override { return m_real->pageCount(); }
        std::optional<Platform::PdfPageGeometry> geometry(int page) const override { return m_real->geometry(page); }
        QString text(int page) const override { return m_real->text(page); }
        QList<Platform::PdfTextLine> lines(int page) const override { return m_real->lines(page); }
        QImage thumbnail(int page, QSize size) const override { return m_real->thumbnail(page, size); }
        QImage mediaBoxImage(int page) const override { return m_real->mediaBoxImage(page); }
        Platform::PdfAssemblyResult assemble(const QByteArray& drawn, const QList<Platform::PdfAssemblyStep>& steps,
                                             const std::function<bool()>& isCancelled) const override
        {
            // Keeps the source page steps in their order and drops the rest. For a one-page file
            // the result has one page where the export should have two.
            QList<Platform::PdfAssemblyStep> sourceOnly;
            for (const Platform::PdfAssemblyStep& step : steps)
                if (step.kind == Platform::PdfAssemblyStep::Kind::sourcePage)
                    sourceOnly << step;
            // The drawn pages are still handed over, but no remaining step asks for them, so
            // assembly succeeds and only the page count gives the loss away.
            return m_real->assemble(drawn, sourceOnly, isCancelled);
        }

    private:
        std::unique_ptr<PdfDocument> m_real;
    };

    std::shared_ptr<PdfDocuments> m_real;
};

// The suite's PDF family, run alone through its runner; what it recorded.
QStringList runFamilyAlone(int* status)
{
    // Looks the family up by name in the suite's real order, so the item run here is the one the
    // suite would run.
    const QString name = QStringLiteral("RuntimeTests.testPDFWholeFileExportAndSummaryConversation");
    std::optional<RegressionItem> family;
    for (const RegressionPhase& phase : RuntimeRegression::order())
        for (const RegressionItem& candidate : phase.items)
            if (candidate.name == name)
                family = candidate;
    // Returned as if it had been recorded: a renamed family then fails the caller's comparison
    // with a readable message. The status stays as the caller set it.
    if (!family)
        return {QStringLiteral("not in the suite's order")};
    // The log is shared by the whole process and may already hold entries, so the count before the
    // run marks where this run's own entries begin.
    const qsizetype before = RegressionLog::shared().count();
    // The runner reports into these buffers and not into the output of the test program.
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    RegressionRunner::Options options;
    options.deadline = std::chrono::seconds(120);
    // A suite of one phase with one item, reporting to the shared log that is read below.
    RegressionRunner runner({{QStringLiteral("Model requests and document export"), {*family}}}, options,
                            RegressionLog::shared(), out, err);
    *status = runner.run();
    return RegressionLog::shared().values().mid(before);
}

} // namespace

// Most tests draw or build a source in a folder of their own, send it through exportFile with a
// Calls record, and read the result back both through the PDF service and with command line tools.
// initTestCase must have run first: it installs the services and makes the two LibreOffice files.
class TestPDFExporter : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Installed as the desktop service and also kept here, so a test can see which file an export
    // opened.
    std::shared_ptr<Platform::FakeDesktop> m_desktop;
    QString m_office; // LibreOffice's PDFs
    QString m_cjk;

    // One folder per test keeps the listings exact: a stray file can only come from the export
    // under test. Asking again for the same name returns the same folder with its contents, which
    // the rows of failuresWriteNothing use.
    QString folder(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // A PDF drawn page by page at `size` points; `draw` paints page `index` from its top left.
    static QString drawnPdf(const QString& path, int pages, QSizeF size, const std::function<void(QPainter&, int)>& draw)
    {
        QPdfWriter writer(path);
        // At 72 dots per inch one painter unit is one point, so drawing positions are page
        // positions. It has to be set before the painter starts.
        writer.setResolution(72);
        // An exact match keeps the given size; otherwise a size close to a standard one could be
        // replaced by that standard size.
        writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        // Without margins the painter's origin is the corner of the page.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            // The writer starts with a page already open, so a new one is asked for only from the
            // second on; otherwise the file would begin with a blank page.
            if (i > 0)
                writer.newPage();
            draw(painter, i);
        }
        // Ends the drawing and completes the PDF before the path is handed on for reading.
        painter.end();
        return path;
    }

    // Runs one export to its end with a stub translator. Exceptions from the export come out of
    // this call, which the failure tests rely on to catch them.
    static QUrl exportFile(const QString& path, std::shared_ptr<Calls> calls, bool openResult = false,
                           int concurrency = 4)
    {
        // Becomes the middle part of the output name, as in report.en.pdf.
        const QString suffix = QStringLiteral("en");
        // The lambda is not a coroutine itself: it passes its captured pointer as an argument, so
        // the stub's own frame keeps the record alive while it is suspended.
        PDFTranslationExporter::Translate translate = [calls](QStringList texts) { return stub(texts, calls); };
        if (calls->answerInReverse)
            translate = [calls](QStringList texts) { return slowStub(texts, calls); };
        const PDFTranslationExporter::Progress progress = [calls](int done, int total) {
            calls->progress << std::make_pair(done, total);
            // The report just added has index size - 1. With cancelAfterProgress at 2, the third
            // report cancels; -1 never matches, as an index is at least 0.
            if (int(calls->progress.size()) - 1 == calls->cancelAfterProgress)
                calls->token.cancel();
        };
        RequestContext ctx;
        // Copied before the task is created, so a token cancelled beforehand is already cancelled
        // when the export starts.
        ctx.token = calls->token;
        QCoro::Task<QUrl> task
            = PDFTranslationExporter::exportPDF(path, suffix, translate, openResult, progress, concurrency, ctx);
        return awaitTask(task);
    }

    // Opens with whichever PDF service is installed at that moment. The status is dropped, so a
    // failed open shows only in the returned pointer.
    static std::unique_ptr<PdfDocument> reopen(const QString& path)
    {
        auto status = PdfDocuments::OpenStatus::unreadable;
        return Platform::Services::require<PdfDocuments>().open(path, status);
    }

    static void keepPictures(const QString& pdf, const QString& name)
    {
        // QFile::copy refuses to overwrite, so the copy of an earlier run has to go first.
        QFile::remove(TestFiles::artifactPath(QStringLiteral("pdf-export-") + name + QStringLiteral(".pdf")));
        QFile::copy(pdf, TestFiles::artifactPath(QStringLiteral("pdf-export-") + name + QStringLiteral(".pdf")));
        // One small picture per page for looking at; the exit code is not read, and a failed
        // rendering fails no test.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf,
                                         TestFiles::artifactPath(QStringLiteral("pdf-export-") + name)});
    }

    // Every translation line of a layout page lies on a source line of its source page.
    static void checkOverlaysOnLines(PdfDocument& output, int sourcePage, int layoutPage)
    {
        // Both page numbers count from 0 within the output file, so translations are measured
        // against the source copy beside them and not against the input file.
        const QList<Platform::PdfTextLine> source = output.lines(sourcePage);
        QList<Platform::PdfTextLine> overlays;
        // Lines are told apart by the prefix, so only those that carry it are measured.
        for (const Platform::PdfTextLine& line : output.lines(layoutPage))
            if (line.text.contains(kPrefix))
                overlays << line;
        // Without this the loop below would pass on a page with no translations. A failed check
        // returns from this helper only; the test is still marked as failed, though its caller
        // goes on.
        QVERIFY(!overlays.isEmpty());
        for (const Platform::PdfTextLine& overlay : overlays) {
            bool onALine = false;
            // The source line's box is widened by 3 points on each side and must contain the
            // centre of the translation. A box from (60, 50) of 100 × 12 is thus taken as (57, 47)
            // of 106 × 18, which leaves room for different font metrics but not for a shift to a
            // line well above or below.
            for (const Platform::PdfTextLine& line : source)
                onALine = onALine || line.bounds.adjusted(-3, -3, 3, 3).contains(overlay.bounds.center());
            QVERIFY2(onALine, qPrintable(QStringLiteral("%1 at %2,%3").arg(overlay.text).arg(overlay.bounds.x()).arg(overlay.bounds.y())));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The tests compare English message texts, such as the notice on an empty page or the one
        // for a locked file.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        Platform::installDocumentBackends();
        // scannedAndEmptyPages needs a working recognizer; the other sources carry selectable
        // text.
        Platform::Services::installModule<Platform::TextRecognizer>(QStringLiteral("tesseract"),
                                                                    [] { return QStringLiteral("no recognition"); });
        // Records the files it is asked to open, so an export that opens its result starts no
        // viewer.
        m_desktop = std::make_shared<Platform::FakeDesktop>();
        Platform::Services::install<Platform::Desktop>(m_desktop);

        // One LibreOffice call for both documents.
        using TestSupport::LibreOffice::flatDocument;
        // A paragraph in style P2 starts on a new page; it gives the report its second page.
        const QString styles = QStringLiteral(
            "<office:automatic-styles><style:style style:name=\"P2\" style:family=\"paragraph\">"
            "<style:paragraph-properties fo:break-before=\"page\"/></style:style></office:automatic-styles>");
        // The text is inserted as markup without escaping. That is what lets the second paragraph
        // hold a link element, and it means plain text must not contain "&" or "<".
        auto p = [](const QString& text, const QString& style = {}) {
            return (style.isEmpty() ? QStringLiteral("<text:p>") : QStringLiteral("<text:p text:style-name=\"%1\">").arg(style))
                + text + QStringLiteral("</text:p>");
        };
        // Table cells hold paragraphs, not bare text.
        auto cell = [&](const QString& text) {
            return QStringLiteral("<table:table-cell office:value-type=\"string\">") + p(text) + QStringLiteral("</table:table-cell>");
        };
        const QString report = p(QStringLiteral("Quarterly report for the first office"))
            + p(QStringLiteral("See <text:a xlink:type=\"simple\" xlink:href=\"https://example.com/\">the project site</text:a> for more."))
            + QStringLiteral("<table:table table:name=\"Grid\"><table:table-column table:number-columns-repeated=\"2\"/>"
                             "<table:table-row>%1%2</table:table-row><table:table-row>%3%4</table:table-row></table:table>")
                  .arg(cell(QStringLiteral("North west")), cell(QStringLiteral("North east")),
                       cell(QStringLiteral("South west")), cell(QStringLiteral("South east")))
            + p(QStringLiteral("The second page begins here"), QStringLiteral("P2"));
        const QString cjk = p(QStringLiteral("一个简单的中文段落")) + p(QStringLiteral("日本語のテキストです"));
        const QString sources = folder(QStringLiteral("office-sources"));
        TestFiles::write(sources + QStringLiteral("/report.fodt"), flatDocument(QStringLiteral("text"), styles, report));
        TestFiles::write(sources + QStringLiteral("/cjk.fodt"), flatDocument(QStringLiteral("text"), styles, cjk));
        // The results are read by position below: the report first, then the CJK document, as the
        // sources are listed here.
        const QStringList written = TestSupport::LibreOffice::convert(
            {sources + QStringLiteral("/report.fodt"), sources + QStringLiteral("/cjk.fodt")}, QStringLiteral("pdf"),
            folder(QStringLiteral("office")));
        // Checked before the list is indexed, so a failed conversion ends here and not in an out
        // of range access.
        QCOMPARE(written.size(), 2);
        m_office = written.at(0);
        m_cjk = written.at(1);
    }

    void libreOfficeDocuments()
    {
        for (const QString& source : {m_office, m_cjk}) {
            // Compared after the export to show that the source file was not touched.
            const QByteArray before = TestFiles::read(source);
            auto calls = std::make_shared<Calls>();
            // The only export in this class that asks for its result to be opened.
            const QString output = exportFile(source, calls, true).toLocalFile();
            QCOMPARE(QFileInfo(output).fileName(), QFileInfo(source).completeBaseName() + QStringLiteral(".en.pdf"));
            QCOMPARE(TestFiles::read(source), before);
            QCOMPARE(m_desktop->opened.last(), output);
            keepPictures(output, QFileInfo(source).completeBaseName());

            // The input is read as well, so the expectations come from the file LibreOffice wrote
            // and not from fixed numbers.
            const std::unique_ptr<PdfDocument> in = reopen(source);
            const std::unique_ptr<PdfDocument> out = reopen(output);
            QVERIFY(in && out);
            // Each source page, unchanged, then its layout page of the same size.
            QCOMPARE(out->pageCount(), 2 * in->pageCount());
            // Read once for the whole file; the loop looks up the translations in it and reads
            // only the layout pages separately.
            const QString everything = pdftotext(output);
            for (int page = 0; page < in->pageCount(); ++page) {
                // Page p of the source is at 2p in the output and its translation at 2p + 1:
                // source page 1 is found at 2 and 3.
                QCOMPARE(out->text(2 * page), in->text(page));
                QCOMPARE(out->geometry(2 * page + 1)->mediaBox, in->geometry(page)->mediaBox);
                // This heading belongs to the text pages made for scans; a layout page must not
                // carry it.
                QVERIFY(!out->text(2 * page + 1).contains(QStringLiteral("Veltora Pro")));
                // The translated page holds the translations and none of the original's text.
                QString rest = pdftotext(output, 2 * page + 2);
                for (const Platform::PdfTextLine& line : in->lines(page)) {
                    // The exporter's own cleaning is applied first, since the stub received the
                    // cleaned line and repeated it after the prefix.
                    const QString text = PDFTranslationExporter::cleaned(line.text);
                    // Lines of fewer than two characters after cleaning are not required to have a
                    // translation.
                    if (text.size() >= 2)
                        QVERIFY2(everything.contains(kPrefix + text), qPrintable(text));
                    // Takes out the translation together with the source words it repeats, so that
                    // whatever source text is still in rest was not drawn as part of a
                    // translation.
                    rest.remove(kPrefix + text);
                }
                // A second loop, because the check needs all removals done: in the first, the
                // translations of later lines would still be in rest, and a line whose words recur
                // in one of them would seem to be left over.
                for (const Platform::PdfTextLine& line : in->lines(page))
                    QVERIFY2(!rest.contains(line.text.trimmed()), qPrintable(line.text + QStringLiteral(" in ") + rest));
                checkOverlaysOnLines(*out, 2 * page, 2 * page + 1);
            }
        }
        // Searchable as typed: no compatibility ideographs or ligatures.
        const QString report = pdftotext(QFileInfo(m_office).absolutePath() + QStringLiteral("/report.en.pdf"));
        QVERIFY(report.contains(kPrefix + QStringLiteral("Quarterly report for the first office")));
        const QString cjk = pdftotext(QFileInfo(m_cjk).absolutePath() + QStringLiteral("/cjk.en.pdf"));
        QVERIFY(cjk.contains(kPrefix + QStringLiteral("一个简单的中文段落")));
    }

    void chunksProgressAndNames()
    {
        const QString dir = folder(QStringLiteral("names"));
        auto lines = [](QPainter& painter, int) {
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
            // The baselines run from 60 to 60 + 26 × 24 = 684, so the 25 lines fit on the 792
            // point page.
            for (int i = 0; i < 25; ++i)
                painter.drawText(QPointF(60, 60 + 26 * i), QStringLiteral("Line number %1 of the list").arg(i + 1));
        };
        const QString report = drawnPdf(dir + QStringLiteral("/report.pdf"), 1, QSizeF(612, 792), lines);
        const QString archive = drawnPdf(dir + QStringLiteral("/archive.final.pdf"), 1, QSizeF(612, 792), lines);

        auto calls = std::make_shared<Calls>();
        const QString first = exportFile(report, calls).toLocalFile();
        // 25 lines at no more than 12 to a chunk leave a last chunk of one.
        QCOMPARE(calls->chunks, (QList<int>{12, 12, 1}));
        // The counts are running totals, reported once after each chunk.
        QCOMPARE(calls->progress, (QList<std::pair<int, int>>{{12, 25}, {24, 25}, {25, 25}}));
        // Kept to show that the later exports of the same source leave the first result alone.
        const QByteArray firstBytes = TestFiles::read(first);

        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("report.en.pdf"));
        // The source name is the same, but report.en.pdf now exists, so the second export takes -2
        // and the third -3.
        QCOMPARE(QFileInfo(exportFile(report, std::make_shared<Calls>()).toLocalFile()).fileName(), QStringLiteral("report.en-2.pdf"));
        QCOMPARE(QFileInfo(exportFile(report, std::make_shared<Calls>()).toLocalFile()).fileName(), QStringLiteral("report.en-3.pdf"));
        QCOMPARE(TestFiles::read(first), firstBytes);
        // Only the last extension is dropped: "archive.final.pdf" keeps ".final" in its output
        // name.
        QCOMPARE(QFileInfo(exportFile(archive, std::make_shared<Calls>()).toLocalFile()).fileName(),
                 QStringLiteral("archive.final.en.pdf"));
        // Others must be able to read the result, not just its owner.
        QCOMPARE(TestFiles::mode(first), mode_t(0644));
        // No partly written file may remain beside the results.
        QVERIFY(!folderListing(dir).join(QLatin1Char(' ')).contains(QStringLiteral(".part")));
        keepPictures(first, QStringLiteral("drawn"));

        const std::unique_ptr<PdfDocument> out = reopen(first);
        QCOMPARE(out->pageCount(), 2);
        const QString layoutText = pdftotext(first, 2);
        for (int i = 0; i < 25; ++i)
            QVERIFY(layoutText.contains(kPrefix + QStringLiteral("Line number %1 of the list").arg(i + 1)));
        checkOverlaysOnLines(*out, 0, 1);
    }

    void chunksRunTogetherAndReportInPageOrder()
    {
        const QString dir = folder(QStringLiteral("together"));
        auto lines = [](QPainter& painter, int page) {
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
            for (int i = 0; i < 25; ++i)
                painter.drawText(QPointF(60, 60 + 26 * i), QStringLiteral("Page %1 line %2").arg(page + 1).arg(i + 1));
        };
        const QString source = drawnPdf(dir + QStringLiteral("/book.pdf"), 3, QSizeF(612, 792), lines);

        // slowStub serves this export, since it suspends and can therefore overlap with itself.
        auto together = std::make_shared<Calls>();
        together->answerInReverse = true;
        const QString fast = exportFile(source, together, false, 4).toLocalFile();
        // 75 strings: seven chunks, four at a time, finishing last to first within each window.
        QCOMPARE(together->mostInFlight, 4);
        QCOMPARE(together->chunks.size(), 7);
        QList<int> done;
        // Reports may cover several chunks at once, so their number is not fixed; only their
        // values are checked.
        for (const auto& [count, total] : together->progress) {
            QCOMPARE(total, 75);
            done << count;
        }
        QVERIFY(!done.isEmpty());
        // Progress must not go backwards, whichever chunk is answered first.
        QVERIFY(std::is_sorted(done.begin(), done.end()));
        QCOMPARE(done.last(), 75);
        // Only the last chunk is short, with 75 - 72 = 3 strings, so a report that counts it
        // before an earlier chunk is done shows up as, say, 15. Any count below 75 has to be whole
        // chunks of 12.
        for (const int count : done)
            QVERIFY(count % 12 == 0 || count == 75);

        // The same pages, in the same order, with the same text as one chunk at a time.
        auto alone = std::make_shared<Calls>();
        // Set here as well because only slowStub counts the calls in flight; with the other stub
        // the check for 1 would see 0.
        alone->answerInReverse = true;
        const QString slow = exportFile(source, alone, false, 1).toLocalFile();
        QCOMPARE(alone->mostInFlight, 1);
        QCOMPARE(reopen(fast)->pageCount(), reopen(slow)->pageCount());
        // From 1 up to and including the count, as pdftotext numbers pages. The layout pages are
        // compared too, so an answer put on the wrong page would differ.
        for (int page = 1; page <= reopen(fast)->pageCount(); ++page)
            QCOMPARE(pdftotext(fast, page), pdftotext(slow, page));
    }

    void aNameTakenJustBeforeTheRenameSurvives()
    {
        const QString dir = folder(QStringLiteral("race"));
        QStringList tried;
        // The callback gets the candidate name before it is claimed. Creating a file there the
        // first time plays another program that takes the name at the last moment.
        const QString written = PDFTranslationExporter::writeBeside(dir, QStringLiteral("report.en"), "%PDF new", [&](const QString& name) {
            tried << QFileInfo(name).fileName();
            // Only the first candidate is taken away, so the second attempt can succeed.
            if (tried.size() == 1)
                TestFiles::write(name, "someone else's file");
        });
        // The lost name is not tried again; the search moves on to the next number.
        QCOMPARE(tried, (QStringList{QStringLiteral("report.en.pdf"), QStringLiteral("report.en-2.pdf")}));
        QCOMPARE(QFileInfo(written).fileName(), QStringLiteral("report.en-2.pdf"));
        QCOMPARE(TestFiles::read(dir + QStringLiteral("/report.en.pdf")), QByteArray("someone else's file"));
        QCOMPARE(TestFiles::read(written), QByteArray("%PDF new"));
        // Two files and no more: the failed first attempt left no temporary file. "-" sorts before
        // ".", which puts the -2 file first.
        QCOMPARE(folderListing(dir), (QStringList{QStringLiteral("report.en-2.pdf"), QStringLiteral("report.en.pdf")}));

        // A dangling link at a name is taken as well.
        QFile::link(dir + QStringLiteral("/nowhere"), dir + QStringLiteral("/link.en.pdf"));
        // The link's target does not exist, so a plain existence test on the link would call the
        // name free. The numbering has to move on all the same.
        QCOMPARE(QFileInfo(PDFTranslationExporter::writeBeside(dir, QStringLiteral("link.en"), "%PDF")).fileName(),
                 QStringLiteral("link.en-2.pdf"));

        // An unwritable folder fails cleanly.
        QVERIFY_THROWS_EXCEPTION(ExportError, PDFTranslationExporter::writeBeside(dir + QStringLiteral("/missing"),
                                                                                 QStringLiteral("x.en"), "%PDF"));
    }

    void scannedAndEmptyPages()
    {
        const QString dir = folder(QStringLiteral("scan"));
        // Page 1: a picture of text only, 400 × 600; page 2: a blank picture; page 3: text.
        const QString path = drawnPdf(dir + QStringLiteral("/scan.pdf"), 3, QSizeF(400, 600), [](QPainter& painter, int page) {
            // Two pixels to a point once drawn on the 400 × 600 page, which gives the recognizer
            // more detail than one would.
            QImage image(800, 1200, QImage::Format_RGB32);
            image.fill(Qt::white);
            if (page == 0) {
                QPainter onImage(&image);
                onImage.setPen(Qt::black);
                onImage.setFont(QFont(QStringLiteral("DejaVu Sans"), 36));
                onImage.drawText(QPointF(60, 200), QStringLiteral("Scanned words"));
                onImage.drawText(QPointF(60, 280), QStringLiteral("on old paper"));
            }
            // Pages 1 and 2 are pictures only; the second stays white because nothing was painted
            // on its image.
            if (page < 2)
                painter.drawImage(QRectF(0, 0, 400, 600), image);
            else
                painter.drawText(QPointF(40, 80), QStringLiteral("Selectable words"));
        });
        // Makes sure of the premise: page 1 has no text of its own, so its words in the output can
        // only come from recognition.
        QCOMPARE(pdftotext(path, 1).trimmed(), QString());

        auto calls = std::make_shared<Calls>();
        const QString output = exportFile(path, calls).toLocalFile();
        keepPictures(output, QStringLiteral("scan"));
        const std::unique_ptr<PdfDocument> out = reopen(output);
        // scan, its text page, blank, its notice page, text, its layout page.
        QCOMPARE(out->pageCount(), 6);
        // Index 1 is the page that follows the scan.
        const QString ocrPage = out->text(1);
        QVERIFY2(ocrPage.contains(kPrefix + QStringLiteral("Scanned words")), qPrintable(ocrPage));
        // The heading counts pages of the source: 1 of 3, though this is the second of six in the
        // output.
        QVERIFY(ocrPage.contains(QStringLiteral("Translation on page 1 / 3")));
        QVERIFY(ocrPage.contains(QStringLiteral("Veltora Pro · scan.pdf")));
        // A text page does not copy the size of its source: the scan measures 400 × 600.
        QCOMPARE(out->geometry(1)->mediaBox.size(), QSizeF(520, 700));
        // A page with nothing to translate still gets a partner, which says so, and the pairing of
        // pages holds.
        QVERIFY(out->text(3).contains(QStringLiteral("No translatable text was recognized on this page")));
        QVERIFY(out->text(3).contains(QStringLiteral("Translation on page 2 / 3")));
        // pdftotext's page 6 is index 5, the layout page of the third source page.
        QVERIFY(pdftotext(output, 6).contains(kPrefix + QStringLiteral("Selectable words")));

        // Nothing readable at all, by text or by recognition.
        const QString blank = drawnPdf(dir + QStringLiteral("/blank.pdf"), 2, QSizeF(400, 600), [](QPainter& painter, int) {
            painter.fillRect(QRectF(0, 0, 400, 600), Qt::white);
        });
        // Taken after blank.pdf was drawn, so the export is the only thing that could change the
        // listing.
        const QStringList before = folderListing(dir);
        // QFAIL records the failure and returns without throwing, so the handler below sees only
        // errors from the export.
        try {
            exportFile(blank, std::make_shared<Calls>());
            QFAIL("exported a blank file");
        } catch (const ExportError& error) {
            QCOMPARE(error.kind(), ExportError::Kind::empty);
        }
        QCOMPARE(folderListing(dir), before);
    }

    void turnedOffsetAndCroppedPages()
    {
        const QString dir = folder(QStringLiteral("geometry"));
        const QString plain = drawnPdf(dir + QStringLiteral("/plain.pdf"), 1, QSizeF(500, 400), [](QPainter& painter, int) {
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
            painter.drawText(QPointF(50, 100), QStringLiteral("Turned page heading"));
            painter.drawText(QPointF(50, 300), QStringLiteral("Lower line on the turned page"));
        });
        int exitCode = -1;
        // Sets the page's rotation and leaves its drawing as it is, so text positions and the page
        // as seen no longer share their axes.
        run(QStringLiteral("qpdf"), {plain, QStringLiteral("--rotate=+90:1"), dir + QStringLiteral("/turned.pdf")}, &exitCode);
        QCOMPARE(exitCode, 0);
        // Three ways for page space and visible space to differ. The first media box starts at
        // (100, 200), so text at (150, 600) is 50 from the left and 100 below the top at 700. The
        // second page has the same distances, but inside a crop box smaller than its media box.
        // The third starts at (-50, -50) and is turned by 270 degrees. Code that takes the origin
        // for (0, 0) would misplace the first page's translations by 100 and 200.
        TestFiles::write(dir + QStringLiteral("/boxes.pdf"),
                         handPdf({HandPage{QStringLiteral("100 200 500 700"), {}, 0,
                                           {{150, 600, QStringLiteral("Offset media box line")},
                                            {150, 300, QStringLiteral("Another offset line")}},
                                           QStringLiteral("145 595 300 615")},
                                  HandPage{QStringLiteral("0 0 600 800"), QStringLiteral("100 100 500 700"), 0,
                                           {{150, 600, QStringLiteral("Inside the crop box")},
                                            {150, 200, QStringLiteral("Also inside the crop")}}},
                                  HandPage{QStringLiteral("-50 -50 550 750"), {}, 270,
                                           {{0, 600, QStringLiteral("Turned the other way")}}}}));
        for (const QString& name : {QStringLiteral("turned"), QStringLiteral("boxes")}) {
            const QString output = exportFile(dir + QLatin1Char('/') + name + QStringLiteral(".pdf"), std::make_shared<Calls>()).toLocalFile();
            keepPictures(output, name);
            const std::unique_ptr<PdfDocument> in = reopen(dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
            const std::unique_ptr<PdfDocument> out = reopen(output);
            QCOMPARE(out->pageCount(), 2 * in->pageCount());
            for (int page = 0; page < in->pageCount(); ++page) {
                // The whole geometry is compared here, not just the media box, for the source copy
                // and for its layout page.
                QCOMPARE(*out->geometry(2 * page), *in->geometry(page));
                QCOMPARE(*out->geometry(2 * page + 1), *in->geometry(page));
                checkOverlaysOnLines(*out, 2 * page, 2 * page + 1);
            }
        }
        // The link stays on the source copy and is not repeated on its layout page.
        QCOMPARE(annotationCounts(dir + QStringLiteral("/boxes.en.pdf")), (QList<int>{1, 0, 0, 0, 0, 0}));
    }

    void passwords()
    {
        const QString dir = folder(QStringLiteral("locked"));
        const QString plain = drawnPdf(dir + QStringLiteral("/plain.pdf"), 1, QSizeF(595, 842), [](QPainter& painter, int) {
            painter.drawText(QPointF(60, 100), QStringLiteral("Words behind a password"));
        });
        // Returns the path of the encrypted copy, or an empty string if qpdf did not exit with 0.
        // The tool takes the user password, the owner password and the key length in this order.
        auto encrypt = [&](const QString& user, const QString& name) {
            int exitCode = -1;
            run(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), user, QStringLiteral("owner-secret"), QStringLiteral("256"),
                                         QStringLiteral("--"), plain, dir + QLatin1Char('/') + name},
                &exitCode);
            return exitCode == 0 ? dir + QLatin1Char('/') + name : QString();
        };
        // With an empty user password the file is encrypted but opens without asking, so it has to
        // be exported like a plain one.
        const QString ownerOnly = encrypt(QString(), QStringLiteral("owner.pdf"));
        const QString userLocked = encrypt(QStringLiteral("user-secret"), QStringLiteral("user.pdf"));
        QVERIFY(!ownerOnly.isEmpty() && !userLocked.isEmpty());

        const QString output = exportFile(ownerOnly, std::make_shared<Calls>()).toLocalFile();
        QVERIFY(pdftotext(output).contains(kPrefix + QStringLiteral("Words behind a password")));

        // Taken after the successful export, whose result is therefore part of the expected
        // listing.
        QStringList before = folderListing(dir);
        try {
            exportFile(userLocked, std::make_shared<Calls>());
            QFAIL("exported a locked file");
        } catch (const ExportError& error) {
            // A locked file has a kind of its own, apart from a broken one, so the message can
            // speak of the password.
            QCOMPARE(error.kind(), ExportError::Kind::locked);
            QVERIFY(error.description().contains(QStringLiteral("password protected")));
        }
        try {
            // Starts like a PDF but has no objects behind the header, so the open must fail on the
            // content.
            TestFiles::write(dir + QStringLiteral("/fake.pdf"), "%PDF-1.4 not really");
            exportFile(dir + QStringLiteral("/fake.pdf"), std::make_shared<Calls>());
            QFAIL("exported a broken file");
        } catch (const ExportError& error) {
            QCOMPARE(error.kind(), ExportError::Kind::unreadable);
        }
        // The broken file was written by the test after the listing was taken. It is appended at
        // the end, and sorting moves it to the front, where the folder listing has it.
        before << QStringLiteral("fake.pdf");
        before.sort();
        QCOMPARE(folderListing(dir), before);
    }

    void regressionFamily()
    {
        const QString inspection = folder(QStringLiteral("inspection"));
        // The family leaves its source and its result in this folder, where the test can look at
        // them; it must be set before the run.
        qputenv("VELTO_PDF_FIXTURE_DIR", inspection.toUtf8());
        int status = -1;
        // An empty list means that the family recorded nothing, neither a failed check nor a
        // missing name.
        QCOMPARE(runFamilyAlone(&status), QStringList());
        QCOMPARE(status, 0);
        // The second run is meant to fail and should not replace the files kept by the first.
        qunsetenv("VELTO_PDF_FIXTURE_DIR");
        QCOMPARE(folderListing(inspection), (QStringList{QStringLiteral("source.pdf"), QStringLiteral("translated.pdf")}));
        QVERIFY(pdftotext(inspection + QStringLiteral("/translated.pdf")).contains(kPrefix + QStringLiteral("Source page")));
        keepPictures(inspection + QStringLiteral("/translated.pdf"), QStringLiteral("regression"));

        // Held so that the working service can be put back after the run with the crippled one.
        const std::shared_ptr<PdfDocuments> real = Platform::Services::shared<PdfDocuments>();
        Platform::Services::install<PdfDocuments>(std::make_shared<SourcePagesOnly>(real));
        const QStringList recorded = runFamilyAlone(&status);
        // Put back before the checks: a failed check returns at once, and the tests that follow
        // would otherwise run with the crippled service.
        Platform::Services::install<PdfDocuments>(real);
        QVERIFY(!recorded.isEmpty());
        // One page found where two were expected: the source page alone. This shows that the
        // family really notices lost translation pages.
        QCOMPARE(recorded.first(), QStringLiteral("1 != 2"));
        QCOMPARE(status, 1);
    }

    void failuresWriteNothing_data()
    {
        // -1 switches a column off. The document has 30 lines, so there are chunks of 12, 12 and 6
        // and three progress reports.
        QTest::addColumn<int>("cancelInChunk");
        QTest::addColumn<int>("cancelAfterProgress");
        QTest::addColumn<int>("shortInChunk");
        QTest::addColumn<bool>("cancelledBefore");
        QTest::newRow("cancelled before reading") << -1 << -1 << -1 << true;
        QTest::newRow("cancelled before a chunk") << 0 << -1 << -1 << false;
        // Report 2 is the last one: the translations are complete, and the cancellation falls
        // between them and the writing of the file.
        QTest::newRow("cancelled before assembling") << -1 << 2 << -1 << false;
        // The second chunk returns 11 strings for 12.
        QTest::newRow("one short") << -1 << -1 << 1 << false;
    }

    void failuresWriteNothing()
    {
        QFETCH(int, cancelInChunk);
        QFETCH(int, cancelAfterProgress);
        QFETCH(int, shortInChunk);
        QFETCH(bool, cancelledBefore);
        const QString dir = folder(QStringLiteral("failures"));
        const QString path = dir + QStringLiteral("/doc.pdf");
        // The rows share one folder, so the first draws the document and the others find it.
        if (!QFileInfo::exists(path))
            drawnPdf(path, 2, QSizeF(612, 792), [](QPainter& painter, int page) {
                for (int i = 0; i < 15; ++i)
                    painter.drawText(QPointF(60, 60 + 30 * i), QStringLiteral("Page %1 line %2").arg(page + 1).arg(i + 1));
            });
        // Compared at the end: neither a result nor a temporary file may be left by a failed
        // export.
        const QStringList before = folderListing(dir);
        auto calls = std::make_shared<Calls>();
        calls->cancelInChunk = cancelInChunk;
        calls->cancelAfterProgress = cancelAfterProgress;
        calls->shortInChunk = shortInChunk;
        // Has to come before exportFile, which copies the token into the request.
        if (cancelledBefore)
            calls->token.cancel();
        try {
            exportFile(path, calls);
            QFAIL("the export succeeded");
        } catch (const CancellationError&) {
            // A row with a short answer must not end as a cancellation; the rows that cancel have
            // -1 here.
            QVERIFY(shortInChunk < 0);
        } catch (const TranslateError& error) {
            // A wrong number of answers counts as a bad response, since answers are matched to
            // lines by position and one missing string would shift those after it.
            QCOMPARE(error.kind(), TranslateError::Kind::badResponse);
            QVERIFY(error.description().contains(QStringLiteral("The number of PDF translations is inconsistent with the original text")));
        }
        // An export cancelled from the start must not ask for a single translation.
        if (cancelledBefore)
            QVERIFY(calls->chunks.isEmpty());
        // The export may run four chunks at a time, yet the stub cancels during the first request,
        // so the token has to be looked at before the next one goes out.
        if (cancelInChunk == 0)
            QCOMPARE(calls->chunks.size(), 1);
        QCOMPARE(folderListing(dir), before);
    }
};

// Starts a GUI application before the tests, which drawing text with QPainter and QFont needs.
QTEST_MAIN(TestPDFExporter)
#include "tst_PDFExporter.moc"
