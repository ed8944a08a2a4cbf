/*
 * Reads a PDF page by page, has its text translated and writes a new PDF in the same folder.
 * exportPDF() puts the strings of all pages in one flat list and remembers each page's range in
 * it; translateChunk() sends that list out in pieces, and the ranges later hand the translations
 * back to their pages. Translated pages are drawn into a single in-memory PDF, and a list of steps
 * tells the document how to interleave them with the source pages. Opening, rendering, assembling
 * and writing run off the calling thread, with cancellation checked between stages. writeBeside()
 * gives the result its name only once its bytes are on disk.
 */
#include "Capture/Documents/PDFTranslationExporter.h"

#include "Capture/Documents/PDFTranslationPageView.h"
#include "Capture/Screen/OCRCapture.h"
#include "Platform/Desktop.h"
#include "Platform/PdfDocuments.h"
#include "Platform/Services.h"
#include "Translate/TranslateError.h"
#include "Util/Async/Async.h"
#include "Util/Async/OffThread.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Text/Graphemes.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using Platform::PdfAssemblyResult;
using Platform::PdfAssemblyStep;
using Platform::PdfDocument;
using Platform::PdfDocuments;

QString PDFTranslationExporter::ExportError::description() const
{
    switch (m_kind) {
    case Kind::unreadable:
        return L("This PDF file cannot be opened.");
    case Kind::locked:
        return L("This PDF is password protected and the full text cannot be read at this time. Please remove password "
                 "protection in LibreOffice before exporting the entire translation.");
    case Kind::empty:
        return L("The entire PDF did not recognize translatable text; the OCR of the scanned page did not read the "
                 "content.");
    case Kind::writeFailed:
        return L("Translation PDF writing failed.");
    }
    return {};
}

const char* PDFTranslationExporter::ExportError::what() const noexcept
{
    // The text is kept in the object because the returned pointer must stay valid after the call;
    // a local byte array would be gone by then.
    if (m_what.isEmpty())
        m_what = description().toUtf8();
    return m_what.constData();
}

namespace {

using ExportError = PDFTranslationExporter::ExportError;


// The selectable lines of a page that make layout blocks.
QList<PDFLayoutBlock> selectableLineBlocks(const PdfDocument& document, int page, const QRectF& mediaBox)
{
    QList<PDFLayoutBlock> blocks;
    for (const Platform::PdfTextLine& line : document.lines(page)) {
        if (line.text.isEmpty())
            continue;
        const QString text = PDFTranslationExporter::cleaned(line.text);
        if (Graphemes::count(text) < 2)
            continue;
        const QRectF clipped = line.bounds.intersected(mediaBox);
        // A line outside the media box has an empty intersection, and slivers of two points or
        // less are dropped as well. If no line of a page is left, exportPDF() falls back to the
        // page's plain text.
        if (clipped.isNull() || clipped.width() <= 2 || clipped.height() <= 2)
            continue;
        blocks.append(PDFLayoutBlock{text, clipped});
    }
    return blocks;
}

// Scanned pages are read from a picture 1800 wide, held between 1200 and 2600 high.
QSize recognitionSize(const QSizeF& media)
{
    // Keeps the page's proportions: 595 x 842 gives 842 * 1800 / 595, about 2547. Widths below one
    // point skip the division, so a zero width cannot blow up the height.
    double height = media.height();
    if (media.width() >= 1)
        height = media.height() * 1800 / media.width();
    // The finite test comes first because std::clamp passes NaN through, and lround has no defined
    // result for it.
    height = std::clamp(std::isfinite(height) ? height : 1200.0, 1200.0, 2600.0);
    return QSize(1800, int(std::lround(height)));
}

// Every drawn page of one export, in one PDF, so each face is embedded once.
class DrawnPages {
public:
    DrawnPages()
        : m_writer(&m_buffer)
    {
        m_buffer.open(QIODevice::WriteOnly);
        // At 72 dots per inch one painter unit is one point, so the views can draw in page
        // measures.
        m_writer.setResolution(72);
        m_writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        m_writer.setCreator(QStringLiteral("Veltora Pro"));
    }

    // The index of the new page; `draw` paints it from its top-left corner.
    int add(const QSizeF& size, const std::function<void(QPainter&)>& draw)
    {
        // The size applies to the next page begun, so it must be set before begin() or newPage().
        // ExactMatch keeps a size close to a standard one from being replaced by it.
        m_writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        m_writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Beginning the painter already opens the first page; calling newPage() for it too would
        // leave a blank page in front and shift every index.
        if (m_count == 0)
            m_painter.begin(&m_writer);
        else
            m_writer.newPage();
        draw(m_painter);
        return m_count++;
    }

    // Ending the painter writes the closing part of the PDF, so the buffer is complete only after
    // that. No page can be added afterwards.
    QByteArray finish()
    {
        if (m_painter.isActive())
            m_painter.end();
        return m_buffer.data();
    }

    int count() const { return m_count; }

private:
    // The order of these members matters: the writer writes into the buffer and the painter paints
    // on the writer, so they are built in this order and destroyed in reverse.
    QBuffer m_buffer;
    QPdfWriter m_writer;
    QPainter m_painter;
    int m_count = 0;
};

} // namespace

QString PDFTranslationExporter::cleaned(const QString& text)
{
    // With Unicode properties \s also matches spaces such as the no-break and the ideographic one,
    // not just the ASCII ones.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString result = text;
    result.replace(whiteSpace, QStringLiteral(" "));
    return OCRCapture::trimmedWhitespace(result);
}

QStringList PDFTranslationExporter::cleanLines(const QString& text)
{
    QStringList lines;
    // Splitting comes before cleaning, which would turn the line breaks into spaces. "Total\n7\nof
    // 10" gives "Total" and "of 10"; the single "7" is dropped.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString clean = cleaned(line);
        if (Graphemes::count(clean) >= 2)
            lines << clean;
    }
    return lines;
}

QSizeF PDFTranslationExporter::textPageSize(const QSizeF& mediaSize)
{
    // Each side is raised on its own, so the proportions may change: 300 x 900 becomes 520 x 900.
    return QSizeF(std::max(mediaSize.width(), 520.0), std::max(mediaSize.height(), 700.0));
}

QString PDFTranslationExporter::textPageTitle(int pageNumber, int pageCount, int piece, int pieces)
{
    QString title = Lf("Translation on page %1$@ / %2$@", QString::number(pageNumber), QString::number(pageCount));
    if (pieces >= 2)
        title += QChar(0xFF08) + QString::number(piece) + QLatin1Char('/') + QString::number(pieces) + QChar(0xFF09);
    return title;
}

QString PDFTranslationExporter::writeBeside(const QString& folder, const QString& stem, const QByteArray& bytes,
                                            const std::function<void(const QString&)>& beforeRename)
{
    // The temporary file lies in the target folder because a rename or hard link works only within
    // one file system. Until auto-removal is switched off below, each throw deletes it through the
    // destructor.
    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral(".velto-export-XXXXXX.part")));
    if (!temporary.open()) {
        Log::warn(QStringLiteral("pdf export: no temporary file in %1: %2").arg(folder, temporary.errorString()));
        throw ExportError(ExportError::Kind::writeFailed);
    }
    // The order counts: flush() hands Qt's buffer to the system, and fsync() can only store what
    // the system already has. Doing this before the rename keeps the final name from pointing at
    // partly stored data after a crash.
    if (temporary.write(bytes) != bytes.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0) {
        Log::warn(QStringLiteral("pdf export: writing %1 failed: %2").arg(temporary.fileName(), temporary.errorString()));
        throw ExportError(ExportError::Kind::writeFailed);
    }
    // A temporary file is private; the result is an ordinary document.
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                             | QFileDevice::ReadOther);
    temporary.close();
    const QByteArray from = QFile::encodeName(temporary.fileName());

    for (int n = 1; n <= 10000; ++n) {
        const QString name = n == 1 ? stem + QStringLiteral(".pdf") : stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".pdf");
        // For the stem "report.de" the names run "report.de.pdf", "report.de-2.pdf" and so on.
        // exists() follows links and reports a dangling one as missing, hence the separate link
        // test.
        const QString target = QDir(folder).filePath(name);
        // A name that is taken is skipped without a try; one taken between this test and the
        // rename is caught by the rename itself, which never replaces.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        if (beforeRename)
            beforeRename(target);
        const QByteArray to = QFile::encodeName(target);
        // ENOSYS means the kernel lacks the call, EINVAL that the file system does not support the
        // flag; both lead to the hard link. After either attempt errno belongs to the last failed
        // call, which the test for EEXIST below relies on.
        int result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // File systems without the flag: a hard link fails on an existing name just as well.
            result = ::link(from.constData(), to.constData());
            if (result == 0)
                ::unlink(from.constData());
        }
        if (result == 0) {
            // The file now lives under its final name, so the destructor has nothing left to
            // remove.
            temporary.setAutoRemove(false);
            return target;
        }
        // A name taken in the meantime moves on to the next number; any other error would most
        // likely recur for each name, so it ends the export.
        if (errno != EEXIST) {
            Log::warn(QStringLiteral("pdf export: naming %1 failed: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
            throw ExportError(ExportError::Kind::writeFailed);
        }
    }
    throw ExportError(ExportError::Kind::writeFailed);
}

// The parameters are taken by value because a coroutine can outlive the caller's arguments;
// references could dangle after the first suspension.
QCoro::Task<QStringList> PDFTranslationExporter::translateChunk(Translate translate, QStringList chunk, int start,
                                                                int total, Progress progress,
                                                                std::shared_ptr<ChunkOrder> order, RequestContext ctx)
{
    ctx.throwIfCancelled();
    QCoro::Task<QStringList> answering = translate(chunk);
    const QStringList answer = co_await answering;
    // The translations are later found by position alone, so one missing or extra string would
    // shift the text of all lines after it.
    if (answer.size() != chunk.size())
        throw TranslateError::badResponse(L("The number of PDF translations is inconsistent with the original text"));
    ctx.throwIfCancelled();
    // Chunks finish in any order; the progress moves over those finished in page order.
    order->answered[size_t(start / chunkSize)] = true;
    // With 30 strings, chunk 1 finishing first leaves the count at 0 and reports nothing. Chunk 0
    // then moves it over both and reports 24 of 30, and the last chunk reports min(30, 36) = 30.
    const size_t before = order->leading;
    while (order->leading < order->answered.size() && order->answered[order->leading])
        ++order->leading;
    if (progress && order->leading > before)
        progress(std::min(total, int(order->leading) * chunkSize), total);
    co_return answer;
}

QCoro::Task<QUrl> PDFTranslationExporter::exportPDF(QString path, QString languageSuffix, Translate translate,
                                                    bool openResult, Progress progress, int concurrency,
                                                    RequestContext ctx)
{
    PdfDocuments& backend = Platform::Services::require<PdfDocuments>();
    const QString absolute = QFileInfo(path).absoluteFilePath();

    // 1. Open, unlocked with the empty password where it has one.
    auto opening = [backendPtr = &backend, absolute]() {
        // Stays in force unless open() sets another status; a null document counts as unreadable
        // unless the status says locked.
        auto status = PdfDocuments::OpenStatus::unreadable;
        std::shared_ptr<PdfDocument> document = backendPtr->open(absolute, status);
        return std::make_pair(document, status);
    };
    QCoro::Task<std::pair<std::shared_ptr<PdfDocument>, PdfDocuments::OpenStatus>> opened = offThread(std::move(opening));
    const std::pair<std::shared_ptr<PdfDocument>, PdfDocuments::OpenStatus> openResultPair = co_await opened;
    const std::shared_ptr<PdfDocument> document = openResultPair.first;
    if (!document)
        throw ExportError(openResultPair.second == PdfDocuments::OpenStatus::locked ? ExportError::Kind::locked
                                                                             : ExportError::Kind::unreadable);

    // 2. Read the pages.
    const int pageCount = document->pageCount();
    QStringList strings;
    // This list, sources and geometries each get one entry per page, even for pages without
    // geometry or text, so a page index addresses all three. Pages with 5, 0 and 2 strings give
    // [0, 5), [5, 5) and [5, 7).
    QList<std::pair<int, int>> ranges; // [begin, end) within `strings`
    QList<PageSource> sources;
    QList<std::optional<Platform::PdfPageGeometry>> geometries;
    for (int index = 0; index < pageCount; ++index) {
        ctx.throwIfCancelled();
        const std::optional<Platform::PdfPageGeometry> geometry = document->geometry(index);
        geometries << geometry;
        PageSource source{index, {}, {}};
        if (geometry) {
            const QList<PDFLayoutBlock> blocks = selectableLineBlocks(*document, index, geometry->mediaBox);
            if (!blocks.isEmpty()) {
                // The strings are taken from the layout blocks one for one and in the same order,
                // which lets the assembly pair them again by index.
                source.layoutBlocks = blocks;
                for (const PDFLayoutBlock& block : blocks)
                    source.blocks << block.text;
            } else {
                source.blocks = cleanLines(document->text(index));
            }
            // Recognition runs only when neither selectable lines nor plain text gave anything. If
            // the picture is null the page keeps an empty range and later gets a notice instead of
            // a translation.
            if (source.blocks.isEmpty()) {
                // A scanned page: read its picture.
                const QSize size = recognitionSize(geometry->mediaBox.size());
                auto rendering = [document, index, size]() { return document->thumbnail(index, size); };
                QCoro::Task<QImage> rendered = offThread(std::move(rendering));
                const QImage picture = co_await rendered;
                if (!picture.isNull()) {
                    QCoro::Task<QList<OCRCapture::OCRLine>> reading = OCRCapture::ocr(picture, ctx);
                    const QList<OCRCapture::OCRLine> lines = co_await reading;
                    auto merging = [lines]() { return OCRCapture::mergeIntoParagraphs(lines, 2); };
                    QCoro::Task<QStringList> merged = offThread(std::move(merging));
                    source.blocks = co_await merged;
                }
            }
        }
        const int begin = int(strings.size());
        strings += source.blocks;
        ranges << std::make_pair(begin, int(strings.size()));
        sources << source;
    }

    // 3.
    if (strings.isEmpty())
        throw ExportError(ExportError::Kind::empty);

    // 4. Translate in chunks, as many at once as the engine takes.
    const int total = int(strings.size());
    // For 30 strings the starts are 0, 12 and 24, and the last chunk holds the remaining 6.
    QList<int> starts;
    for (int start = 0; start < total; start += chunkSize)
        starts << start;
    auto order = std::make_shared<ChunkOrder>();
    order->answered.assign(size_t(starts.size()), false);
    const auto transform = [translate, strings, progress, order, total](int start, RequestContext chunkContext) {
        return translateChunk(translate, strings.mid(start, std::min(chunkSize, total - start)), start, total,
                              progress, order, std::move(chunkContext));
    };
    QCoro::Task<QList<QStringList>> answering = mapWithConcurrency(starts, concurrency, ChunkDone(), transform, ctx);
    const QList<QStringList> answers = co_await answering;
    // Joining depends on the answers standing in the order of the starts, not of completion: the
    // page ranges were counted in the source strings and are applied to this list unchanged.
    QStringList translations;
    translations.reserve(total);
    for (const QStringList& answer : answers)
        translations += answer;

    // 5. Assemble: the drawn pages first, in one document, then the file from both.
    const QString sourceName = QFileInfo(absolute).fileName();
    DrawnPages drawn;
    QList<PdfAssemblyStep> steps;
    for (const PageSource& source : sources) {
        ctx.throwIfCancelled();
        const std::optional<Platform::PdfPageGeometry>& geometry = geometries.at(source.pageIndex);
        // Without geometry there is no size to draw at, so neither the source page nor a
        // translation is put in the result.
        if (!geometry)
            continue;
        // The source page goes first and its translation pages follow; -1 stands where the other
        // steps carry the index of a drawn page.
        steps << PdfAssemblyStep{PdfAssemblyStep::Kind::sourcePage, source.pageIndex, -1};
        const auto [begin, end] = ranges.at(source.pageIndex);
        const QStringList pageTranslations = translations.mid(begin, end - begin);

        if (!source.layoutBlocks.isEmpty() && source.layoutBlocks.size() == end - begin) {
            PDFTranslatedLayoutView view;
            view.mediaBounds = geometry->mediaBox;
            view.languageCode = languageSuffix;
            for (qsizetype i = 0; i < std::min(source.layoutBlocks.size(), pageTranslations.size()); ++i)
                view.blocks.append({source.layoutBlocks.at(i), pageTranslations.at(i)});
            const int index = source.pageIndex;
            auto rendering = [document, index]() { return document->mediaBoxImage(index); };
            QCoro::Task<QImage> rendered = offThread(std::move(rendering));
            view.pageBitmap = co_await rendered;
            // Capturing the view by reference works because add() calls the function before it
            // returns.
            const int page = drawn.add(view.pageSize(), [&view](QPainter& painter) { view.draw(painter); });
            steps << PdfAssemblyStep{PdfAssemblyStep::Kind::layoutPage, source.pageIndex, page};
            continue;
        }

        const QString text = begin == end
            ? L("(No translatable text was recognized on this page, please check the original page retained on the "
                "previous page.)")
            : pageTranslations.join(QStringLiteral("\n\n"));
        const QSizeF size = textPageSize(geometry->mediaBox.size());
        // The pieces are cut for this size and language, so the view below must be given the same
        // two or the text may not fit its page.
        const QStringList pieces = PDFTranslationPageView::paginate(text, size, languageSuffix);
        for (qsizetype k = 0; k < pieces.size(); ++k) {
            PDFTranslationPageView view;
            view.text = pieces.at(k);
            view.pageTitle = textPageTitle(source.pageIndex + 1, pageCount, int(k + 1), int(pieces.size()));
            view.sourceName = sourceName;
            view.size = size;
            view.languageCode = languageSuffix;
            const int page = drawn.add(size, [&view](QPainter& painter) { view.draw(painter); });
            steps << PdfAssemblyStep{PdfAssemblyStep::Kind::drawnPage, source.pageIndex, page};
        }
    }
    // Must come after the last add(), as it closes the PDF whose page indexes the steps refer to.
    const QByteArray drawnPages = drawn.finish();

    // A copy of the token goes along to the worker, so the assembly can be stopped midway; the
    // cancelled status is turned into the exception afterwards.
    CancelToken token = ctx.token;
    auto assembling = [document, drawnPages, steps, token]() {
        return document->assemble(drawnPages, steps, [token] { return token.isCancelled(); });
    };
    QCoro::Task<PdfAssemblyResult> assembled = offThread(std::move(assembling));
    const PdfAssemblyResult result = co_await assembled;
    switch (result.status) {
    case PdfAssemblyResult::Status::ok:
        break;
    case PdfAssemblyResult::Status::cancelled:
        throw CancellationError();
    case PdfAssemblyResult::Status::badDrawnPages:
    case PdfAssemblyResult::Status::failed:
        Log::warn(QStringLiteral("pdf export: assembling %1 failed: %2").arg(sourceName, result.detail));
        throw ExportError(ExportError::Kind::writeFailed);
    }
    // The last check before a file is created; a cancellation after this point no longer stops the
    // export here.
    ctx.throwIfCancelled();

    // 6–7. Name and write: never over an existing file.
    const QString folder = QFileInfo(absolute).absolutePath();
    // Only the last suffix is dropped: "a.b.pdf" with the suffix "de" gives the stem "a.b.de".
    const QString stem = QFileInfo(absolute).completeBaseName() + QLatin1Char('.') + languageSuffix;
    auto writing = [folder, stem, bytes = result.pdf]() { return writeBeside(folder, stem, bytes); };
    QCoro::Task<QString> written = offThread(std::move(writing));
    const QString output = co_await written;

    // Opening is optional: without a desktop service the file is still written and its URL
    // returned.
    if (openResult)
        if (auto* desktop = Platform::Services::get<Platform::Desktop>())
            desktop->open(output);
    co_return QUrl::fromLocalFile(output);
}
