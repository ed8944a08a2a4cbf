/*
 * Exercises the screenshot studio, the placement and merging of recognised text, and pasted
 * images, using images drawn here, a fake pasteboard and widgets that are never shown. The QR
 * encoder and the pasteboard are reached through the shared hooks, so a replacement put there
 * takes effect in the tests. Where a value is missing, most steps record it and go on, so one run
 * can report several failures. Frames for the screen use y-up points, in which QRectF's bottom()
 * is the upper edge; images and OCR lines run downwards.
 */
#include "App/Regression/RuntimeTests+Screen.h"

#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionCleanup.h"
#include "App/Regression/RegressionLog.h"
#include "App/Regression/RuntimeRegression.h"
#include "Capture/Screen/OCRCapture.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Translate/Assistant/ExplanationAttachment.h"
#include "Translate/CaptureError.h"
#include "UI/DesignSystem/SystemColors.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Screen/Studio/ScreenshotCanvasView.h"
#include "UI/Screen/Studio/ScreenshotQRScanner.h"
#include "UI/Screen/Studio/ScreenshotRenderer.h"
#include "UI/Screen/Studio/ScreenshotStudioState.h"
#include "UI/Screen/Studio/ScreenshotToolbarView.h"
#include "Util/Text/Uuid.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLayout>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <qrencode.h>

#include <algorithm>

namespace RuntimeTests {

namespace {

// Recorded wherever a value that should exist is missing, in place of ending the test.
const QString expectedNonNil = QStringLiteral("Expected non-nil");

void record(const QString& message) {
    RegressionLog::shared().record(message);
}

// A fixed address under a name that never resolves: 37 characters, as the code's message.
const QString qrMessage = QStringLiteral("https://fixture.invalid/qr/0123456789");

// Each mark gets a fresh id, so two marks of the same tool remain distinct. The step number is
// only a starting value; a caller placing a real badge overwrites it.
ScreenshotAnnotation studioMark(ScreenshotTool tool, QPointF start, QPointF end, double intensity) {
    ScreenshotAnnotation mark;
    mark.id = QUuid::createUuid();
    mark.tool = tool;
    mark.start = start;
    mark.end = end;
    mark.color = ScreenshotColor{1.0, 0.23, 0.19, 1.0};
    mark.lineWidth = 3.5;
    mark.fontSize = 18;
    mark.intensity = intensity;
    mark.stepNumber = 1;
    return mark;
}

// The positions are points inside a selection of 100 by 60. The order matters here, because the
// freehand points and the text are filled in below by index.
QList<ScreenshotAnnotation> everyKindOfMark() {
    QList<ScreenshotAnnotation> marks{
        studioMark(ScreenshotTool::mosaic, {5, 5}, {35, 30}, 10),
        studioMark(ScreenshotTool::blur, {40, 10}, {80, 45}, 8),
        studioMark(ScreenshotTool::rectangle, {8, 8}, {60, 48}, 15),
        studioMark(ScreenshotTool::ellipse, {15, 15}, {70, 50}, 15),
        studioMark(ScreenshotTool::line, {4, 4}, {80, 52}, 15),
        studioMark(ScreenshotTool::arrow, {10, 50}, {85, 15}, 15),
        studioMark(ScreenshotTool::pen, {10, 10}, {30, 35}, 15),
        studioMark(ScreenshotTool::highlighter, {12, 20}, {60, 20}, 15),
        studioMark(ScreenshotTool::stepNumber, {25, 30}, {25, 30}, 15),
        studioMark(ScreenshotTool::text, {18, 18}, {18, 18}, 15),
    };
    // Index 6 is the pen, 7 the highlighter and 9 the text. A mark inserted before them would
    // shift these numbers. The point lists start and end at the mark's own start and end.
    marks[6].points = {{10, 10}, {20, 28}, {30, 35}};
    marks[7].points = {{12, 20}, {60, 20}};
    marks[9].text = QStringLiteral("OK");
    return marks;
}

// 200 × 120 pixels of the system blue with a white 60 × 40 rectangle 20 pixels from the lower
// left corner (the image's rows run downwards, so its top is 60 pixels from the top edge).
QImage baseImage() {
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(SystemColors::blue().resolve(std::nullopt));
    QPainter painter(&image);
    painter.fillRect(QRectF(20, 120 - 20 - 40, 60, 40), Qt::white);
    return image;
}

// An empty result counts as a failure as well, so a returned value always holds encoded bytes.
std::optional<QByteArray> pngData(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image) || png.isEmpty())
        return std::nullopt;
    return png;
}

// The code scaled 6 times, on white with 24 pixels of margin on every side.
QImage framedCode(const QImage& code) {
    // Fast scaling repeats pixels and keeps the modules' edges sharp, where smoothing would turn
    // them grey. At 6 pixels per module the 24-pixel margin is the four-module quiet zone that QR
    // codes need. A code 29 modules wide becomes 174 pixels, and 222 with both margins.
    const QImage scaled = code.scaled(code.width() * 6, code.height() * 6, Qt::IgnoreAspectRatio,
                                      Qt::FastTransformation);
    QImage framed(scaled.width() + 48, scaled.height() + 48, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawImage(24, 24, scaled);
    return framed;
}

// The toolbar is only measured and placed in these tests, so its callbacks need to be callable but
// have no effect.
ScreenshotToolbarActions actionsThatDoNothing() {
    ScreenshotToolbarActions actions;
    actions.onDragBy = [](QSizeF) {};
    actions.onPin = [] {};
    actions.onTranslate = [](std::optional<TargetLanguage>) {};
    actions.onExtractText = [] {};
    actions.onScanQR = [] {};
    actions.onAskAI = [] {};
    actions.onUndo = [] {};
    actions.onSave = [] {};
    actions.onCancel = [] {};
    actions.onConfirm = [] {};
    actions.onToolChanged = [] {};
    return actions;
}

// The attachments of what the board holds now, read as the conversation reads a paste.
QList<ExplanationAttachment> attachments(Platform::FakePasteboard& board) {
    // The pointer handed over below is borrowed, so the contents are held here until the
    // attachments have been read.
    const std::unique_ptr<QMimeData> contents = board.mimeData();
    return ExplanationAttachment::images(contents.get(), 4);
}

} // namespace

// Gives one pixel per module and no margin; a scanner needs the enlarged, framed version. The
// result is empty when the library cannot encode the message.
std::optional<QImage> qrCodeImage(const QByteArray& message) {
    // Version 0 lets the library choose the smallest code that fits. The length is passed along,
    // so the message is taken as raw bytes and may contain zeros.
    QRcode* code = QRcode_encodeData(int(message.size()), reinterpret_cast<const unsigned char*>(message.constData()),
                                     0, QR_ECLEVEL_M);
    if (!code)
        return std::nullopt;
    const int width = code->width;
    QImage image(width, width, QImage::Format_RGB32);
    for (int y = 0; y < width; ++y) {
        // Only the lowest bit of each byte says whether a module is dark; the others describe its
        // role in the code and must be masked off. Modules are stored row by row, so x 3, y 2 in a
        // code 29 wide is at 61.
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (code->data[y * width + x] & 1) ? 0xff000000 : 0xffffffff);
    }
    // The library allocated the code, so its own function must free it, and only after the last
    // module has been read.
    QRcode_free(code);
    return image;
}

// The one instance is filled by reset() when first used, so no caller meets an unset hook.
ScreenTestHooks& ScreenTestHooks::shared() {
    static ScreenTestHooks hooks = [] {
        ScreenTestHooks made;
        made.reset();
        return made;
    }();
    return hooks;
}

// Puts both defaults back, which undoes any replacement. A caller that swaps a hook has to call
// this afterwards, since the instance is shared by the whole process.
void ScreenTestHooks::reset() {
    makeQRCode = &qrCodeImage;
    // Makes a new board on every call, so contents and change counts do not carry over from one
    // test to the next.
    makePasteboard = [] { return std::make_unique<Platform::FakePasteboard>(); };
}

QCoro::Task<> testScreenshotStudioRendererAndToolbar() {
    // Step numbers, undo and redo.
    ScreenshotStudioState state;
    // Numbering starts at 1 with no marks. Committing the badge numbered 1 moves it to 2.
    XCTAssertEqual(state.nextStepNumber(), 1);
    ScreenshotAnnotation badge = studioMark(ScreenshotTool::stepNumber, {20, 20}, {20, 20}, 15);
    badge.stepNumber = state.nextStepNumber();
    state.commitAnnotation(badge);
    XCTAssertEqual(state.nextStepNumber(), 2);
    state.commitAnnotation(studioMark(ScreenshotTool::arrow, {10, 10}, {50, 40}, 15));
    XCTAssertEqual(state.annotations().size(), 2);
    // Undo takes back the arrow alone and keeps it for redo, so the count goes from 2 to 1 and
    // then to 2 again.
    state.undo();
    XCTAssertEqual(state.annotations().size(), 1);
    XCTAssertTrue(!state.redoStack().isEmpty());
    state.redo();
    XCTAssertEqual(state.annotations().size(), 2);

    // Every kind of mark over a composite of one frozen display.
    const QImage base = baseImage();
    const QList<ScreenshotAnnotation> marks = everyKindOfMark();
    RuntimeRegression::regressionPhase(QStringLiteral("Screenshot privacy filters"));
    const QRectF selection(0, 0, 100, 60);
    const double scale = 2;
    // A selection of 100 by 60 points at scale 2 gives 200 by 120 pixels, exactly the size of the
    // base image.
    const std::optional<QImage> composite = ScreenshotRenderer::compositeBaseImage(
        {ScreenBackdrop{QRectF(0, 0, 100, 60), 2, base}}, QPointF(0, 0), selection, scale);
    std::optional<QImage> output;
    if (composite) {
        // At least one pixel each way, because an image with a zero side is null.
        QImage canvas(std::max(composite->width(), 1), std::max(composite->height(), 1),
                      QImage::Format_ARGB32_Premultiplied);
        // A null canvas means the memory could not be had; the unmarked composite then stands in,
        // so the size checks still have something to look at.
        if (canvas.isNull()) {
            output = composite;
        } else {
            // A new image starts with undefined pixels, so it has to be cleared before anything is
            // painted on it.
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            // Drawn in plain pixels, before the transform is set. The marks that follow are given
            // in selection points and need the transform; swapping the two steps would scale the
            // composite a second time.
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(canvas.size())), *composite);
            painter.setTransform(ScreenshotRenderer::selectionTransform(selection, scale));
            ScreenshotRenderer::FilteredCache cache;
            ScreenshotRenderer::drawAnnotations(marks, painter, selection, *composite, scale, &cache);
            // Painting ends before the canvas is copied, so the output shares finished pixels.
            painter.end();
            output = canvas;
        }
    }
    if (output) {
        XCTAssertEqual(output->width(), 200);
        XCTAssertEqual(output->height(), 120);
        if (!pngData(*output))
            record(expectedNonNil);
    } else {
        record(expectedNonNil);
        // Logs the same checks that the branch above makes, with 0 as the size, so a missing image
        // counts against each of them.
        XCTAssertEqual(0, 200);
        XCTAssertEqual(0, 120);
        record(expectedNonNil);
    }

    // No room below a selection near the bottom: the toolbar goes above it.
    const QRectF nearBottom(300, 10, 400, 120);
    const QRectF visible(0, 0, 1440, 900);
    // The selection starts 10 points above the screen's lower edge, too little for a toolbar 48
    // high. It reaches up to y 130, so the toolbar has to start at 130 or higher.
    const QRectF placed = ScreenshotRenderer::toolbarFrame(nearBottom, QSizeF(680, 48), visible);
    XCTAssertTrue(visible.contains(placed));
    XCTAssertTrue(nearBottom.bottom() <= placed.top());

    // A QR code from one library read back by the scanner's.
    RuntimeRegression::regressionPhase(QStringLiteral("Screenshot barcode detection"));
    // Goes through the hook, so a replaced encoder that returns nothing leads into the branch
    // below.
    const std::optional<QImage> code = ScreenTestHooks::shared().makeQRCode(qrMessage.toUtf8());
    if (!code) {
        // An encoder can refuse (memory, a message it does not take): nothing to read back.
        record(expectedNonNil);
    } else {
        const bool useCPU = ScreenshotRenderer::usesSoftwareRendering();
        const QStringList payloads = co_await ScreenshotQRScanner::scan(framedCode(*code), useCPU);
        // Exactly one payload is expected: a second reading of the same code would fail as well.
        XCTAssertEqual(payloads, QStringList{qrMessage});
    }

    // The real toolbar laid out on a canvas that is never shown.
    auto* toolbar = new ScreenshotToolbarView(&state, actionsThatDoNothing());
    // A widget that has not been shown may not have been laid out yet; activating the layout makes
    // the size hint reflect its contents.
    if (QLayout* layout = toolbar->layout())
        layout->activate();
    const QSize fitting = toolbar->sizeHint();
    XCTAssertTrue(fitting.width() >= 480 && fitting.height() >= 44);

    const QRectF canvasFrame(0, 0, 1200, 800);
    ScreenshotCanvasView canvas(canvasFrame.size(), {ScreenBackdrop{canvasFrame, 2, base}}, QPointF(0, 0), &state);
    canvas.attachToolbar(toolbar);
    const QRectF studioSelection(200, 260, 700, 300);
    canvas.setSelectionRect(studioSelection);
    // The state is told about the selection separately from the canvas. At 700 by 300 it is well
    // over the 12-point minimum on both sides.
    state.setHasSelection(studioSelection.width() >= 12 && studioSelection.height() >= 12);
    canvas.update();
    canvas.positionToolbar(canvasFrame, false, false);
    XCTAssertFalse(toolbar->isHidden());
    const QRectF toolbarFrame = canvas.toolbarFrame();
    XCTAssertTrue(toolbarFrame.width() >= 480 && toolbarFrame.height() >= 44);
    // The selection begins at y 260, so a toolbar ending there or earlier does not cover it.
    XCTAssertTrue(toolbarFrame.bottom() <= 260);
}

void testOCRResultFitsWrappedTextAndScreen() {
    // y-up points: the region at the left edge of a screen left of the main one.
    const QRectF region(-15, 505, 30, 30);
    // This screen spans x -1280 to 0 and y -200 to 520. The region reaches x 15 and y 535, so it
    // sticks out on two sides and the frame has to be pulled back in.
    const QRectF leftScreen(-1280, -200, 1280, 720);
    const QRectF smallScreen(0, 0, 320, 240);
    const QStringList shortResult{QStringLiteral("Hello")};
    // That is 2600 characters, enough to need many lines; the frame must still fit within the
    // screen's height of 720.
    const QStringList longResult{QStringLiteral("Long wrapped translation. ").repeated(100)};

    const QRectF shortFrame = RegionOCRController::resultFrame(shortResult, region, leftScreen);
    const QRectF longFrame = RegionOCRController::resultFrame(longResult, region, leftScreen);
    XCTAssertTrue(leftScreen.contains(shortFrame));
    XCTAssertTrue(leftScreen.contains(longFrame));
    XCTAssertTrue(shortFrame.height() < longFrame.height());
    XCTAssertTrue(shortFrame.width() >= 360);

    // The screen is 320 wide, less than the 360 expected above, so here the minimum width has to
    // give way to the screen.
    XCTAssertTrue(smallScreen.contains(RegionOCRController::resultFrame(shortResult, region, smallScreen)));
}

void testConversationAcceptsClipboardImages() {
    // The board is dropped when the test ends, also by the clean-up registry if the run ends
    // before the test does (the registry holds it until then).
    auto board = std::shared_ptr<Platform::FakePasteboard>(ScreenTestHooks::shared().makePasteboard());
    RegressionCleanup& cleanup = RegressionCleanup::shared();
    // The callback holds its own reference to the board, which is why release() below must forget
    // the callback as well as reset the local pointer.
    const RegressionCleanup::Handle boardCleanup =
        cleanup.addCallback(QStringLiteral("private pasteboard"), [held = board]() mutable { held.reset(); });
    // Needed on each way out, the throwing ones included, because leaving the scope does not
    // withdraw the registered callback.
    const auto release = [&] {
        cleanup.forget(boardCleanup);
        board.reset();
    };

    QImage drawn(80, 60, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(SystemColors::red().resolve(std::nullopt));
    board->clearContents();
    // Taken after the clearing, which may change the count itself, so the check measures the image
    // write alone.
    qint64 before = board->changeCount();
    board->writeImage(drawn, {});
    XCTAssertTrue(board->changeCount() == before + 1 && !board->image.isNull());

    QList<ExplanationAttachment> fromImage;
    try {
        fromImage = attachments(*board);
    } catch (...) {
        release();
        throw;
    }
    XCTAssertEqual(fromImage.size(), 1);
    // Without an attachment there are no bytes to write to a file, so the second half of the test
    // is left out.
    if (fromImage.isEmpty()) {
        release();
        return;
    }
    const QByteArray data = fromImage.first().data;
    XCTAssertTrue(!data.isEmpty());
    // Bytes being present is not enough; they must also decode as an image.
    if (QImage::fromData(data).isNull())
        record(expectedNonNil);

    const QString path = QDir::temp().filePath(QStringLiteral("clipboard-image-") + Uuid::create() + QStringLiteral(".jpg"));
    const QString fileName = QFileInfo(path).fileName();
    // Registered before the file is created, so there is no moment at which an ended run would
    // leave it behind. The path is captured by value and stays valid after this function.
    const RegressionCleanup::Handle fileCleanup =
        cleanup.addCallback(QStringLiteral("clipboard image file"), [path] { QFile::remove(path); });
    const auto removeFile = [&] {
        QFile::remove(path);
        cleanup.forget(fileCleanup);
    };
    QFile file(path);
    // A write may only fill the buffer. The flush brings a full disk to light here, before the
    // board points to the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush()) {
        file.close();
        removeFile();
        release();
        throw CaptureError::providerUnavailable(QStringLiteral("Could not write ") + path);
    }
    file.close();

    board->clearContents();
    before = board->changeCount();
    const QString uriType = QString::fromLatin1(Platform::Pasteboard::fileURLType);
    // Lines of a URI list end with a carriage return and line feed, and the address is
    // percent-encoded, as another program would offer a copied file.
    board->writeContents({Platform::PasteboardEntry{uriType, QUrl::fromLocalFile(path).toEncoded() + "\r\n"}});
    XCTAssertTrue(board->changeCount() == before + 1 && board->types().contains(uriType));

    QList<ExplanationAttachment> fromFile;
    try {
        fromFile = attachments(*board);
    } catch (...) {
        removeFile();
        release();
        throw;
    }
    XCTAssertEqual(fromFile.size(), 1);
    // A pasted file keeps its own name, without the folder. An empty list compares as an empty
    // optional, so it is reported and not indexed.
    XCTAssertEqual(fromFile.isEmpty() ? std::nullopt : std::optional<QString>(fromFile.first().name),
                   std::optional<QString>(fileName));

    removeFile();
    release();
}

void testOCRSmartLineUnwrap() {
    const auto line = [](double x, double y, double width, double height, const char* text) {
        return OCRCapture::OCRLine{QRectF(x, y, width, height), QString::fromUtf8(text), 0.9f};
    };
    // Positions are fractions of the page, y downwards. In the left column the first two lines are
    // 0.005 apart and the bullet follows after 0.055; the right column starts at x 0.55, at the
    // same height as the left one.
    const QList<OCRCapture::OCRLine> lines{
        line(0.05, 0.10, 0.40, 0.03, "Rapid implemen-"),
        line(0.05, 0.135, 0.38, 0.03, "tation of models."),
        line(0.05, 0.22, 0.35, 0.03, "• Bullet item one"),
        line(0.55, 0.10, 0.38, 0.03, "Right column start"),
        line(0.55, 0.135, 0.36, 0.03, "continues here."),
    };
    const QStringList expected{
        QStringLiteral("Rapid implementation of models."),
        QStringLiteral("• Bullet item one"),
        QStringLiteral("Right column start continues here."),
    };

    // Sorting by height alone would mix the columns, as both have lines at 0.10 and 0.135. The
    // left column must come first; then "implemen-" and "tation" join without the hyphen, while
    // "start" and "continues" join with a space.
    const QStringList paragraphs =
        OCRCapture::mergeIntoParagraphs(OCRCapture::sortReadingOrder(lines, true), 1);
    XCTAssertEqual(paragraphs.size(), 3);
    // Bounded by the shorter list, so a wrong count, already reported above, cannot lead to an
    // index past the end.
    for (qsizetype i = 0; i < std::min(paragraphs.size(), expected.size()); ++i)
        XCTAssertEqual(paragraphs.at(i), expected.at(i));

    // With false in place of merging, the same five lines must come back as five entries,
    // including the hyphenated pair.
    XCTAssertEqual(OCRCapture::mergeLines(lines, false, 1).size(), 5);
}

} // namespace RuntimeTests
