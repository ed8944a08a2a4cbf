// The recognition engine on stand-ins: a scripted recogniser, grabber, workspace and privacy
// switch, with Qt's own screens (the offscreen platform with two screens) for the fallback.
#include "Capture/Screen/OCRCapture.h"
#include "Platform/Fakes/FakeTextRecognizer.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "support/AwaitTask.h"
#include "support/OffscreenScreens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImageReader>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace Platform;
using TestSupport::awaitTask;

namespace {

// Two screens with different tops, the second at scale 2, in Qt's global space.
const QRect primaryScreen(0, 0, 1280, 800);
// Both rectangles must agree with the screens described in main. This one covers y from -200 to
// 567, so it ends higher than the primary screen, which reaches 799.
const QRect secondScreen(1280, -200, 1024, 768);

// The box is in fractions of the image with its origin at the bottom left. The default confidence
// lies well above the 0.25 that recognition asks for, so only tests about confidence need to pass
// one.
RecognizedText candidate(const QString& text, QRectF box, float confidence = 0.9f)
{
    return RecognizedText{text, confidence, box};
}

// A bottom-left box for a top-left frame.
QRectF boxFor(const QRectF& frame)
{
    // A frame at y 0.1 with height 0.03 becomes a box at y 0.87. The same formula turns a box back
    // into a frame.
    return QRectF(frame.x(), 1.0 - frame.y() - frame.height(), frame.width(), frame.height());
}

// The flip between bottom-left and top-left leaves tiny errors in the doubles, so each of the four
// values is compared with a tolerance.
bool near(const QRectF& a, const QRectF& b, double tolerance = 1e-9)
{
    return std::abs(a.x() - b.x()) < tolerance && std::abs(a.y() - b.y()) < tolerance
           && std::abs(a.width() - b.width()) < tolerance && std::abs(a.height() - b.height()) < tolerance;
}

QString rectText(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Runs the task and hands back its CaptureError for inspection. Other exceptions pass through, and
// a task that ends without an error raises runtime_error, so an unexpected success cannot look
// like a failure that was wanted.
template <typename T>
CaptureError captureErrorOf(QCoro::Task<T> task)
{
    try {
        awaitTask(task);
    } catch (const CaptureError& error) {
        return error;
    }
    throw std::runtime_error("no capture error");
}

// Tests give a window this same process id to make it the front application's window.
const RunningApplication editor{4242, 0, 0, QStringLiteral("org.example.Editor"), QStringLiteral("Editor")};

} // namespace

class TestOCRCapture : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeTextRecognizer> recognizer;
    // Answers with a preset image and records the requested rectangles in requests. An answer of
    // nullopt stands for a failed grab, a null QImage for one that cannot be read.
    std::shared_ptr<FakeScreenGrabber> grabber;
    std::shared_ptr<FakeWorkspace> workspace;
    std::shared_ptr<FakePrivacyAccess> privacy;

    // Five texts separated by list markers, so they stay five paragraphs.
    void recognizeFiveParagraphs()
    {
        // Replaces the whole result, so a status or missing languages set earlier go as well.
        recognizer->result = {};
        // The lines start at 0.1, 0.15 and so on down to 0.3, each 0.03 high, which leaves a gap
        // of 0.02 between neighbours.
        for (int i = 0; i < 5; ++i)
            recognizer->result.candidates.append(
                candidate(QStringLiteral("- item %1").arg(i), boxFor(QRectF(0.1, 0.1 + i * 0.05, 0.5, 0.03))));
    }

private Q_SLOTS:
    void init()
    {
        Services::clear();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        recognizer = std::make_shared<FakeTextRecognizer>();
        grabber = std::make_shared<FakeScreenGrabber>();
        grabber->answer = QImage(400, 300, QImage::Format_RGB32);
        workspace = std::make_shared<FakeWorkspace>();
        privacy = std::make_shared<FakePrivacyAccess>();
        Services::install<TextRecognizer>(recognizer);
        Services::install<ScreenGrabber>(grabber);
        Services::install<Workspace>(workspace);
        Services::install<PrivacyAccess>(privacy);
        Services::install<Screens>(std::make_shared<LinuxScreens>());
        // The fallback screen depends on the pointer, so it starts at a known place on the primary
        // screen.
        QCursor::setPos(100, 100);
    }

    // Boxes count from the bottom, so the larger y is the higher line: 0.7, 0.4 and 0.1 become
    // tops of 0.25, 0.55 and 0.85. A confidence of 0.249 is dropped and 0.25 is kept, so the limit
    // is inclusive. The text made only of an ideographic space and a line break is empty once
    // trimmed and drops out too.
    void candidatesBecomeLinesInLineOrder()
    {
        recognizer->result.candidates = {
            candidate(QStringLiteral(" lower \n"), QRectF(0.1, 0.1, 0.3, 0.05)),
            candidate(QStringLiteral("upper"), QRectF(0.1, 0.7, 0.3, 0.05)),
            candidate(QStringLiteral("unsure"), QRectF(0.1, 0.5, 0.3, 0.05), 0.249f),
            candidate(QStringLiteral("just sure"), QRectF(0.1, 0.4, 0.3, 0.05), 0.25f),
            candidate(QStringLiteral(" \u3000\n"), QRectF(0.1, 0.3, 0.3, 0.05)),
        };
        const QList<OCRCapture::OCRLine> lines = awaitTask(OCRCapture::ocr(QImage(10, 10, QImage::Format_RGB32)));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).text, QStringLiteral("upper"));
        // The top is 1 - 0.7 - 0.05 = 0.25.
        QVERIFY2(near(lines.at(0).frame, QRectF(0.1, 0.25, 0.3, 0.05)), qPrintable(rectText(lines.at(0).frame)));
        QCOMPARE(lines.at(1).text, QStringLiteral("just sure"));
        QCOMPARE(lines.at(1).confidence, 0.25f);
        QCOMPARE(lines.at(2).text, QStringLiteral("lower"));
        QVERIFY(awaitTask(OCRCapture::ocr(QImage(10, 10, QImage::Format_RGB32))).size() == 3);
        recognizer->result.candidates.clear();
        QVERIFY(awaitTask(OCRCapture::ocr(QImage(10, 10, QImage::Format_RGB32))).isEmpty());
    }

    void positionedLinesMapIntoTheRectangle()
    {
        recognizer->result.candidates = {candidate(QStringLiteral("line"), boxFor(QRectF(0.5, 0.5, 0.25, 0.1)))};
        const auto lines = awaitTask(OCRCapture::positionedLines(QImage(8, 6, QImage::Format_RGB32), QRectF(100, 200, 800, 600)));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().text, QStringLiteral("line"));
        // The fractions are scaled by the rectangle and moved by its corner: x is 100 + 0.5 × 800
        // = 500, y is 200 + 0.5 × 600 = 500, the width 0.25 × 800 = 200 and the height 0.1 × 600 =
        // 60.
        QVERIFY2(near(lines.first().rect, QRectF(500, 500, 200, 60), 1e-6), qPrintable(rectText(lines.first().rect)));

        grabber->requests.clear();
        // This overload grabs the rectangle itself. The grabbed picture is 400 by 300 instead of 8
        // by 6, yet the lines are equal, because the positions depend on the rectangle and not on
        // the pixel size.
        const auto grabbed = awaitTask(OCRCapture::positionedLines(QRectF(100, 200, 800, 600)));
        QCOMPARE(grabbed, lines);
        QCOMPARE(grabber->requests, (QList<QRect>{QRect(100, 200, 800, 600)}));
    }

    void recognitionFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing language data")
            << int(RecognitionResult::Status::missingLanguageData)
            << QStringLiteral("OCR failed: the language data for jpn, kor is not installed (/nowhere)");
        QTest::newRow("engine error") << int(RecognitionResult::Status::failed)
                                      << QStringLiteral("OCR failed: the text recogniser stopped with an error");
    }

    // Both rows get the same missing languages and detail, so the engine error row also shows that
    // these stay out of its message.
    void recognitionFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        recognizer->result.status = RecognitionResult::Status(status);
        recognizer->result.missing = {QStringLiteral("jpn"), QStringLiteral("kor")};
        recognizer->result.detail = QStringLiteral("/nowhere");
        const CaptureError error = captureErrorOf(OCRCapture::ocr(QImage(10, 10, QImage::Format_RGB32)));
        QCOMPARE(error.kind(), CaptureError::Kind::providerUnavailable);
        QCOMPARE(error.description(), message);
    }

    void aMissingRecognizerIsAFailureNotACrash()
    {
        QTemporaryDir empty;
        // Points the module search at an empty folder. The variable stays set for the rest of the
        // run; the other tests use the recogniser installed by init.
        qputenv("VELTORA_BACKEND_MODULE_PATH", empty.path().toUtf8());
        Services::installModule<TextRecognizer>(QStringLiteral("no-such-module"),
                                                [] { return L("Text recognition is not installed"); });
        CaptureError error = captureErrorOf(OCRCapture::ocr(QImage(10, 10, QImage::Format_RGB32)));
        QCOMPARE(error.description(), QStringLiteral("OCR failed: Text recognition is not installed"));
        // With no recogniser registered at all, the message must still be the same as for a module
        // that cannot be loaded.
        Services::uninstall<TextRecognizer>();
        error = captureErrorOf(OCRCapture::ocr(QImage(10, 10, QImage::Format_RGB32)));
        QCOMPARE(error.description(), QStringLiteral("OCR failed: Text recognition is not installed"));
    }

    void aCancelledTokenEndsTheRecognition()
    {
        CancelToken token;
        token.cancel();
        // The token is cancelled before the call starts, and the outcome must be
        // CancellationError, not a CaptureError that would be shown as a failure.
        const RequestContext cancelled{token, {}};
        QVERIFY_THROWS_EXCEPTION(CancellationError, awaitTask(OCRCapture::ocr(QImage(10, 10, QImage::Format_RGB32), cancelled)));
        // Cancelled while the recogniser works: it reports the cancellation.
        recognizer->result.status = RecognitionResult::Status::cancelled;
        // No context is passed here, so the recogniser's status alone has to lead to the
        // exception.
        QVERIFY_THROWS_EXCEPTION(CancellationError, awaitTask(OCRCapture::ocr(QImage(10, 10, QImage::Format_RGB32))));
    }

    void aPageKeepsTheFirstBlocksAndCountsTheRest()
    {
        workspace->setFrontmost(editor);
        // The window carries the editor's process id, which makes its frame the area to grab when
        // no region is given.
        workspace->setWindows({Workspace::WindowInfo{editor.processIdentifier, 0, QStringLiteral("doc"), QRectF(100, 120, 600, 400)}});
        recognizeFiveParagraphs();
        const CapturedPage page = awaitTask(OCRCapture::capture(3, std::nullopt, true));
        QCOMPARE(grabber->requests, (QList<QRect>{QRect(100, 120, 600, 400)}));
        QCOMPARE(page.kind, CaptureKind::ocr);
        QCOMPARE(page.appName, QStringLiteral("Editor"));
        QCOMPARE(page.appBundleID, QStringLiteral("org.example.Editor"));
        QCOMPARE(page.title, QStringLiteral("Editor (screen text)"));
        QCOMPARE(page.blocks, (QList<CapturedBlock>{{0, QStringLiteral("- item 0")}, {1, QStringLiteral("- item 1")},
                                                    {2, QStringLiteral("- item 2")}}));
        // Five paragraphs with a limit of three leave two over, and the page is marked partial.
        QCOMPARE(page.truncatedTotal, 2);
        QVERIFY(page.partial);
        QVERIFY(!page.url && !page.detectedLanguage && !page.warning);
        QVERIFY(!page.id.isEmpty());

        // A limit of zero still gives a page: it counts all five as left out and raises no
        // emptyContent error. A limit above the number found leaves nothing out.
        QCOMPARE(awaitTask(OCRCapture::capture(0, std::nullopt, true)).truncatedTotal, 5);
        QCOMPARE(awaitTask(OCRCapture::capture(9, std::nullopt, true)).truncatedTotal, 0);
    }

    // No front application is set, so "screen" stands in for the name and the bundle id stays
    // empty. The same word is carried by the emptyContent error when no text is found.
    void withoutANameThePageIsTheScreens()
    {
        recognizeFiveParagraphs();
        const CapturedPage page = awaitTask(OCRCapture::capture(10, std::nullopt, true));
        QCOMPARE(page.appName, QStringLiteral("screen"));
        QCOMPARE(page.appBundleID, QString());
        QCOMPARE(page.title, QStringLiteral("screen (screen text)"));

        recognizer->result.candidates.clear();
        const CaptureError error = captureErrorOf(OCRCapture::capture(10, std::nullopt, true));
        QCOMPARE(error.kind(), CaptureError::Kind::emptyContent);
        QCOMPARE(error.message(), QStringLiteral("screen"));
    }

    // A region keeps one-character texts; a window or screen needs two.
    void theMinimumLengthDependsOnTheRegion()
    {
        workspace->setWindows({Workspace::WindowInfo{1, 0, QString(), QRectF(0, 0, 800, 600)}});
        recognizer->result.candidates = {candidate(QStringLiteral("A"), boxFor(QRectF(0.1, 0.1, 0.05, 0.05)))};
        QCOMPARE(awaitTask(OCRCapture::capture(5, QRectF(10.5, 20.5, 300.5, 200.4), true)).blocks.size(), 1);
        // Each value is rounded by itself: 10.5 to 11, 20.5 to 21, 300.5 to 301 and 200.4 to 200.
        QCOMPARE(grabber->requests.last(), QRect(11, 21, 301, 200));
        // Without a region the single letter is too short, and with nothing left the capture fails
        // as empty.
        QCOMPARE(captureErrorOf(OCRCapture::capture(5, std::nullopt, true)).kind(), CaptureError::Kind::emptyContent);
    }

    // The negative halves are the telling cases: -10.5 must give -11 and -0.5 must give -1, where
    // adding a half and rounding down would give -10 and 0. Width and height are rounded on their
    // own, not derived from rounded edges, so 0.49 becomes 0.
    void regionsRoundHalfAwayFromZero()
    {
        QCOMPARE(OCRCapture::roundedRegion(QRectF(10.5, -10.5, 99.5, 0.49)), QRect(11, -11, 100, 0));
        QCOMPARE(OCRCapture::roundedRegion(QRectF(-0.5, 2.4999, 1.5, 2.5)), QRect(-1, 2, 2, 3));
    }

    // Over the bare desktop (no window covers the region) and without a front window, the grab
    // falls back to the visible frame of the screen under the pointer, else the primary one.
    void theFallbackIsTheScreenUnderThePointer_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("withRegion");
        QTest::addColumn<QRect>("grabbed");
        // The pointer at (1500, 0) is on the second screen, although the region itself lies on the
        // primary one; the pointer decides.
        QTest::newRow("region on the second screen") << QPoint(1500, 0) << true << secondScreen;
        QTest::newRow("no window, primary screen") << QPoint(200, 700) << false << primaryScreen;
        // x 1290 is within the second screen's columns, but y 700 lies below its last row, 567, so
        // the pointer is on neither screen.
        QTest::newRow("pointer off every screen") << QPoint(1290, 700) << false << primaryScreen;
    }

    void theFallbackIsTheScreenUnderThePointer()
    {
        QFETCH(QPoint, pointer);
        QFETCH(bool, withRegion);
        QFETCH(QRect, grabbed);
        // The expected rectangles hold only for the two screens that main sets up.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCursor::setPos(pointer);
        // A window elsewhere, and a small region it does not cover by 40 × 40 points.
        workspace->setWindows({Workspace::WindowInfo{7, 0, QString(), QRectF(0, 0, 100, 100)}});
        recognizeFiveParagraphs();
        // The region runs from 70 to 270 both ways and the window ends at 100, so they share just
        // 30 × 30 points.
        const std::optional<QRectF> region = withRegion ? std::optional<QRectF>(QRectF(70, 70, 200, 200)) : std::nullopt;
        awaitTask(OCRCapture::capture(5, region, true));
        // The whole screen is requested, even in the row that passes a region.
        QCOMPARE(grabber->requests, (QList<QRect>{grabbed}));
    }

    // The spaces meet through the primary screen, wherever Qt puts it.
    void screenSpacesConvertThroughThePrimaryScreen()
    {
        const QRectF primary(-100, 50, 1000, 600); // Qt global space
        const QRectF qtRect(0, 100, 200, 50);
        // Measured from the primary screen's left edge and bottom, which are at -100 and 650: x is
        // 0 + 100 = 100, and y is 650 - (100 + 50) = 500.
        const QRectF yUp = ScreenGeometry::toYUp(qtRect, primary);
        QCOMPARE(yUp, QRectF(100, 500, 200, 50));
        QCOMPARE(ScreenGeometry::fromYUp(yUp, primary), qtRect);
        // The primary screen's bottom-left corner is the origin of the space that counts upwards.
        QCOMPARE(ScreenGeometry::toYUp(QPointF(-100, 650), primary), QPointF(0, 0));
        QCOMPARE(ScreenGeometry::fromYUp(QPointF(0, 0), primary), QPointF(-100, 650));
        // Here only the origin moves, to the primary screen's top-left corner: x is 0 + 100 = 100
        // and y is 100 - 50 = 50.
        const QRectF topLeft = ScreenGeometry::toTopLeft(qtRect, primary);
        QCOMPARE(topLeft, QRectF(100, 50, 200, 50));
        QCOMPARE(ScreenGeometry::fromTopLeft(topLeft, primary), qtRect);
        // Flipping within the screen's height links the two spaces directly: 600 - 500 - 50 = 50.
        QCOMPARE(ScreenGeometry::flipped(yUp, primary.height()), topLeft);
    }

    void noAreaToGrab()
    {
        // Takes the place of the real screens that init installed, which would otherwise provide
        // the fallback.
        Services::install<Screens>(std::make_shared<FakeScreens>());
        recognizeFiveParagraphs();
        // 20 points passes the first size test, fails the final one, and no screen is there to
        // fall back to.
        for (const auto& region : {std::optional<QRectF>(QRectF(0, 0, 20, 100)), std::optional<QRectF>()}) {
            const CaptureError error = captureErrorOf(OCRCapture::capture(5, region, true));
            QCOMPARE(error.kind(), CaptureError::Kind::providerUnavailable);
            QCOMPARE(error.description(), QStringLiteral("No area to take screenshot found."));
        }
        // The area is settled before the grabber is called, so a refusal leaves no request behind.
        QVERIFY(grabber->requests.isEmpty());
        // 21 points is enough.
        QCOMPARE(awaitTask(OCRCapture::capture(5, QRectF(0, 0, 21, 21), true)).blocks.size(), 5);
    }

    // The operation number selects the call in withoutScreenRecording: 0 for captureLines, 1 for
    // positionedLines and 2 for conversationAttachment. Each has its own wording, and
    // positionedLines is the one that must not open the settings.
    void withoutScreenRecording_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opensSettings");
        QTest::newRow("captureLines") << 0
                                      << QStringLiteral("Screen Recording permission is needed for OCR. Enable Veltora Pro in System "
                                                        "Settings, then restart the app.")
                                      << true;
        QTest::newRow("positionedLines")
            << 1 << QStringLiteral("Screen recording permission is required to use OCR compatibility mode.") << false;
        QTest::newRow("conversationAttachment")
            << 2
            << QStringLiteral("\"Screen recording\" permission is required to add screenshots to explanations. Please take a "
                              "screenshot again after authorization.")
            << true;
    }

    void withoutScreenRecording()
    {
        QFETCH(int, operation);
        QFETCH(QString, message);
        QFETCH(bool, opensSettings);
        privacy->screenCapture = false;
        const QRectF rect(0, 0, 200, 100);
        CaptureError error = operation == 0   ? captureErrorOf(OCRCapture::captureLines(rect))
                             : operation == 1 ? captureErrorOf(OCRCapture::positionedLines(rect))
                                              : captureErrorOf(OCRCapture::conversationAttachment(rect, QStringLiteral("Screenshot.jpg")));
        QCOMPARE(error.kind(), CaptureError::Kind::permissionMissing);
        QCOMPARE(error.description(), message);
        // An opened address is the sign that the settings were shown; the row says whether that is
        // expected.
        QCOMPARE(!privacy->openedAddresses.isEmpty(), opensSettings);
        // Permission is checked before the grab, so the grabber must not have been asked.
        QVERIFY(grabber->requests.isEmpty());
    }

    void grabsThatFailOrCannotBeRead()
    {
        const QRectF rect(0, 0, 200, 100);
        const QString grabFailed = QStringLiteral(
            "screencapture failed (exit code 1). Please confirm that \"Screen Recording\" permission has been granted.");
        // No answer at all is a failed grab, and the three calls report it with the same message.
        grabber->answer = std::nullopt;
        QCOMPARE(captureErrorOf(OCRCapture::captureLines(rect)).description(), grabFailed);
        QCOMPARE(captureErrorOf(OCRCapture::positionedLines(rect)).description(), grabFailed);
        QCOMPARE(captureErrorOf(OCRCapture::conversationAttachment(rect, QStringLiteral("Screenshot.jpg"))).description(), grabFailed);

        // A null image means the grab itself went through but gave nothing readable. Here the
        // calls differ: captureLines and conversationAttachment fail with messages of their own,
        // while positionedLines returns an empty list.
        grabber->answer = QImage();
        QCOMPARE(captureErrorOf(OCRCapture::captureLines(rect)).description(), QStringLiteral("Screenshot reading failed."));
        QVERIFY(awaitTask(OCRCapture::positionedLines(rect)).isEmpty());
        QCOMPARE(captureErrorOf(OCRCapture::conversationAttachment(rect, QStringLiteral("Screenshot.jpg"))).description(),
                 QStringLiteral("The image format cannot be read."));
        // The recogniser must not be handed a picture in either case.
        QVERIFY(recognizer->images.isEmpty());
    }

    // The 4000 × 3000 picture is reduced by the same factor of 0.4 both ways, to 1600 × 1200, so
    // its proportions stay.
    void aScreenshotBecomesAConversationPicture()
    {
        QImage image(4000, 3000, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        grabber->answer = image;
        const ExplanationAttachment attachment =
            awaitTask(OCRCapture::conversationAttachment(QRectF(0, 0, 4000, 3000), QStringLiteral("Screenshot.jpg")));
        QCOMPARE(attachment.name, QStringLiteral("Screenshot.jpg"));
        QCOMPARE(attachment.mimeType, QStringLiteral("image/jpeg"));
        QBuffer buffer;
        buffer.setData(attachment.data);
        // Reads the format and size from the encoded bytes, so the test does not rely on the MIME
        // type the attachment claims.
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(1600, 1200));
    }
};

// Written out instead of using QTEST_MAIN, because the platform and its screens must be chosen
// before QGuiApplication is constructed.
int main(int argc, char** argv)
{
    // Qt's offscreen platform with two screens of different tops, the second at scale 2.
    QTemporaryDir folder;
    // Gives up before any test runs if the screens cannot be set up. The folder is declared before
    // the application, so it is removed only after the application is gone.
    if (!TestSupport::useOffscreenScreens(folder, R"({"screens":[{"name":"A","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
                              {"name":"B","x":1280,"y":-200,"width":1024,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":2}]})"))
        return 1;
    QGuiApplication app(argc, argv);
    TestOCRCapture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_OCRCapture.moc"
