/*
 * Draws a one-page PDF in memory, exports it through a stub translator and reopens the result with
 * the platform's PDF reader to check page count, text and rendering. The exporter works on files,
 * so the page is first written to a work folder. The reopened document comes from the reader
 * service and not from the exporter, so the checks rest on what was really written. A separate
 * check at the end asks whether a finished summary card can start a conversation.
 */
#include "App/Regression/RuntimeTests+PDF.h"

#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionCleanup.h"
#include "App/Regression/RegressionLog.h"
#include "Capture/Documents/PDFTranslationExporter.h"
#include "Platform/PdfDocuments.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "UI/Selection/SelectionCardModel.h"
#include "Util/Text/Uuid.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace RuntimeTests {

namespace {

// The suite's own source page: an A4 page with a blue header band, a three-by-two table and two
// lines of text, drawn from the top-left corner.
QByteArray regressionPDFSource() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, so the coordinates below can be read
    // directly against the 595 by 842 page.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(595, 842), QPageSize::Point, QString(), QPageSize::ExactMatch));
    // Without margins the painter's origin is the corner of the sheet; any margin would shift the
    // whole drawing.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, 595, 842), Qt::white);
    painter.fillRect(QRectF(48, 60, 499, 48), QColor::fromRgbF(0.03f, 0.34f, 0.55f));

    QFont heading(QStringLiteral("DejaVu Sans"));
    heading.setPointSizeF(18);
    heading.setWeight(QFont::DemiBold);
    painter.setFont(heading);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(62, 72, 460, 30), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Source page"));

    QPainterPath grid;
    // The table starts at y 108, where the header band (60 + 48) ends. Rules at 158 and 208 cut
    // its 150 points into three rows of 50, and the one at x 245 makes columns 197 and 302 wide.
    grid.addRect(QRectF(48, 108, 499, 150));
    grid.moveTo(48, 158);
    grid.lineTo(547, 158);
    grid.moveTo(48, 208);
    grid.lineTo(547, 208);
    grid.moveTo(245, 108);
    grid.lineTo(245, 258);
    painter.strokePath(grid, QPen(QColor(230, 230, 230), 1));

    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPointSizeF(14);
    painter.setFont(body);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(62, 124, 465, 120), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("A complete PDF translation fixture.\nKeep this table and its blue header."));
    // Ending the painter completes the PDF. The buffer must not be read before this, as the
    // closing parts of the file would be absent.
    painter.end();
    return buffer.data();
}

// Gives one answer per text, in the same order, and keeps the source inside the answer, so "Source
// page" can still be found on the translated page.
QCoro::Task<QStringList> prefixStub(QStringList texts) {
    QStringList answers;
    for (const QString& text : texts)
        answers << QStringLiteral("译文：") + text;
    co_return answers;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure too, so a truncated fixture does not reach the exporter.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw CaptureError::providerUnavailable(QStringLiteral("Could not write ") + path);
}

void copyFile(const QString& from, const QString& to) {
    // The copy refuses to replace an existing file, which is why the caller removes old targets
    // first.
    if (!QFile::copy(from, to))
        throw CaptureError::providerUnavailable(QStringLiteral("Could not copy ") + from + QStringLiteral(" to ") + to);
}

} // namespace

QCoro::Task<> testPDFWholeFileExportAndSummaryConversation() {
    const QString path = QDir::tempPath() + QStringLiteral("/qx-pdf-regression-") + Uuid::create();
    if (!QDir().mkpath(path))
        throw CaptureError::providerUnavailable(QStringLiteral("Could not create ") + path);
    const RegressionWorkFolder work(path);

    const QString source = work.path() + QStringLiteral("/fixture.pdf");
    writeFile(source, regressionPDFSource());

    // Every argument is named: g++ 12 destroys temporaries of a co_await operand twice.
    const QString suffix = QStringLiteral("zh-Hans");
    const PDFTranslationExporter::Translate translate = prefixStub;
    const PDFTranslationExporter::Progress progress = [](int, int) {};
    QCoro::Task<QUrl> exporting = PDFTranslationExporter::exportPDF(source, suffix, translate, false, progress, 1, RequestContext{});
    const QUrl exported = co_await exporting;
    const QString output = exported.toLocalFile();

    // When this variable names a folder, the source and the export are also copied there for
    // viewing; unset or empty, the step is skipped.
    const QString inspection = qEnvironmentVariable("VELTO_PDF_FIXTURE_DIR");
    if (!inspection.isEmpty()) {
        if (!QDir().mkpath(inspection))
            throw CaptureError::providerUnavailable(QStringLiteral("Could not create ") + inspection);
        // The result is ignored because the file may simply not exist yet. If an old one could not
        // be removed, the copy below fails and throws.
        QFile::remove(inspection + QStringLiteral("/source.pdf"));
        QFile::remove(inspection + QStringLiteral("/translated.pdf"));
        copyFile(source, inspection + QStringLiteral("/source.pdf"));
        copyFile(output, inspection + QStringLiteral("/translated.pdf"));
    }

    auto status = Platform::PdfDocuments::OpenStatus::unreadable;
    const std::unique_ptr<Platform::PdfDocument> document =
        Platform::Services::require<Platform::PdfDocuments>().open(output, status);
    // Nothing below can be asked of a missing document, so the test records this and ends, leaving
    // out the summary checks as well.
    if (!document) {
        RegressionLog::shared().record(QStringLiteral("Exported PDF cannot reopen"));
        co_return;
    }
    // One source page gives two: the page itself, then its translation.
    XCTAssertEqual(document->pageCount(), 2);
    // A missing page reads as empty text, so a short document fails the checks in the log and no
    // page beyond its end is requested.
    const auto pageText = [&](int index) {
        return index < document->pageCount() ? document->text(index) : QString();
    };
    XCTAssertTrue(pageText(0).contains(QStringLiteral("Source page")));
    XCTAssertTrue(pageText(1).contains(QStringLiteral("Source page")));
    // Rendering the second page shows that it can be drawn as well as searched; a null image
    // stands for a page that is not there.
    const QImage thumbnail = document->pageCount() > 1 ? document->thumbnail(1, QSize(595, 842)) : QImage();
    XCTAssertTrue(!thumbnail.isNull() && thumbnail.width() > 100 && thumbnail.height() > 100);

    // A finished summary is ready for a conversation, which builds on the summary's text.
    SelectionCardModel summary(QStringLiteral("source"), SelectionAction::summarize, false);
    // The text is set before the state turns to done, so the card already has its answer when it
    // is asked about a conversation.
    summary.setTranslation(QStringLiteral("summary answer"));
    summary.setState(SelectionCardModel::State::done);
    XCTAssertTrue(summary.conversationReady());
    XCTAssertEqual(summary.conversationBaseAnswer(), QStringLiteral("summary answer"));
}

} // namespace RuntimeTests
