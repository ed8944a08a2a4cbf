// Codes in a screenshot: QR codes written by ZXing in the test are read back through the ZXing
// module, loaded as the application loads it; failures end in an empty list and one warning.
#include "support/LogCapture.h"

#include "Platform/BarcodeReader.h"
#include "Platform/Fakes/FakeBarcodeReader.h"
#include "Platform/Services.h"
#include "UI/Screen/Studio/ScreenshotQRScanner.h"
#include "Util/Localization.h"
#include "support/AwaitTask.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using Platform::Services;
using TestSupport::awaitTask;

namespace {

constexpr int moduleSize = 6;
// Four modules of 6 pixels, the width of the quiet zone that the QR standard asks for around a
// code.
constexpr int border = 24;

// A QR code of `text`, each module 6 pixels, in a white border of 24 pixels.
QImage qrCode(const std::string& text, ZXing::CharacterSet encoding = ZXing::CharacterSet::UTF8)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    // The writer adds no margin of its own because the border is painted by hand, and asking for
    // size 0 × 0 below gives one matrix cell for each module.
    writer.setMargin(0);
    writer.setEncoding(encoding);
    const ZXing::BitMatrix matrix = writer.encode(text, 0, 0);
    // The smallest QR code has 21 modules on a side, which gives 21 × 6 + 2 × 24 = 174 pixels.
    QImage image(matrix.width() * moduleSize + 2 * border, matrix.height() * moduleSize + 2 * border,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y))
                painter.fillRect(border + x * moduleSize, border + y * moduleSize, moduleSize, moduleSize, Qt::black);
        }
    }
    return image;
}

// The images side by side on white.
QImage sideBySide(const QList<QImage>& images)
{
    int width = 0, height = 0;
    for (const QImage& image : images) {
        // Each image is followed by one more border, so two codes stand 24 + 24 + 24 = 72 white
        // pixels apart and are found separately. Lower images are aligned at the top.
        width += image.width() + border;
        height = std::max(height, image.height());
    }
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    int x = 0;
    for (const QImage& image : images) {
        painter.drawImage(x, 0, image);
        x += image.width() + border;
    }
    return out;
}

QStringList scan(const QImage& image, bool useCPU = false)
{
    // The task lives in this frame until awaitTask has run it to its end, so the tests can compare
    // plain lists.
    auto task = ScreenshotQRScanner::scan(image, useCPU);
    return awaitTask(task);
}

} // namespace

class TestQRScanner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Localization::setCurrentLanguage(QStringLiteral("en"));
        // Clearing first drops a fake reader left by an earlier test. The log is emptied last so
        // that nothing logged during this setup counts against a test, and English is set because
        // the failure texts are compared word for word.
        Services::clear();
        Services::installModule<Platform::BarcodeReader>(QStringLiteral("zxing"),
                                                         [] { return L("Barcode detection is not installed"); });
        LogCapture::clear();
    }

    void aWebAddressComesBackExactly()
    {
        const QString address = QStringLiteral("https://www.example.com/veltora/scan?code=42&lang=zh-Hans");
        QCOMPARE(scan(qrCode(address.toStdString()), true), QStringList{address});
        // A successful scan must log nothing.
        QVERIFY(LogCapture::takeMessages().isEmpty());
    }

    void textsAreTrimmedAndTakenOnce_data()
    {
        QTest::addColumn<QStringList>("payloads");
        QTest::addColumn<QStringList>("expected");
        auto list = [](std::initializer_list<const char*> texts) {
            QStringList out;
            for (const char* text : texts)
                out.append(QString::fromUtf8(text));
            return out;
        };
        QTest::newRow("two identical codes") << list({"same", "same"}) << list({"same"});
        // The two texts become equal only after trimming, so duplicates have to be removed after
        // it and not before.
        QTest::newRow("padded and plain") << list({"  abc\n", "abc"}) << list({"abc"});
        // A text that trimming leaves empty is dropped and does not come back as an empty entry.
        QTest::newRow("only white space") << list({" \n\t "}) << QStringList();
        QTest::newRow("non-Latin text") << list({"二维码 テスト"}) << list({"二维码 テスト"});
    }

    void textsAreTrimmedAndTakenOnce()
    {
        QFETCH(QStringList, payloads);
        QFETCH(QStringList, expected);
        QList<QImage> codes;
        // toStdString gives UTF-8, which matches the default encoding of qrCode; the non-Latin row
        // depends on that.
        for (const QString& payload : payloads)
            codes.append(qrCode(payload.toStdString()));
        const QImage image = sideBySide(codes);
        QCOMPARE(scan(image), expected);
    }

    void differentCodesComeInTheDetectorsOrder()
    {
        const QImage image = sideBySide({qrCode("zulu"), qrCode("alpha"), qrCode("mike")});
        QStringList detectorOrder;
        {
            // The Lum format expects one byte per pixel. QImage pads its rows to multiples of four
            // bytes, so the row length is passed along, and the view only points into this image,
            // which must outlive it.
            const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
            const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                        int(grey.bytesPerLine()));
            for (const ZXing::Result& result : ZXing::ReadBarcodes(view))
                detectorOrder.append(QString::fromStdString(result.text()));
        }
        QCOMPARE(detectorOrder.size(), 3);
        QStringList sorted = detectorOrder;
        sorted.sort();
        // If the detector happened to report the codes alphabetically, a scanner that sorts its
        // results would pass unnoticed.
        QVERIFY2(detectorOrder != sorted, "the fixture must not come out sorted");
        QCOMPARE(scan(image), detectorOrder);
    }

    void nothingToFind_data()
    {
        QTest::addColumn<QImage>("image");
        QImage blank(400, 300, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QTest::newRow("blank") << blank;
        QImage black(200, 200, QImage::Format_RGB32);
        black.fill(Qt::black);
        QTest::newRow("black") << black;
        // Raw bytes are no text payload.
        QTest::newRow("binary code") << qrCode(std::string("\x01\x02\xfe\xff\x80 bytes", 11), ZXing::CharacterSet::BINARY);
    }

    void nothingToFind()
    {
        QFETCH(QImage, image);
        QCOMPARE(scan(image), QStringList());
        // Finding nothing is an ordinary result and not a failure, so no warning may appear.
        QVERIFY(LogCapture::takeMessages().isEmpty());
    }

    void failuresAreLoggedOnceAndGiveNothing()
    {
        auto reader = std::make_shared<Platform::FakeBarcodeReader>();
        // The answer carries both a code and an error, to show that the error wins and the code is
        // discarded.
        reader->setAnswer(Platform::BarcodeDetection{{Platform::DetectedBarcode{QStringLiteral("never seen")}},
                                                     QStringLiteral("the request failed")});
        Services::install<Platform::BarcodeReader>(reader);
        QCOMPARE(scan(qrCode("x"), true), QStringList());
        QCOMPARE(LogCapture::takeMessages(), QStringList{QStringLiteral("QR/Barcode scan failed: the request failed")});
        // Detection ran off the main thread, and the processor-only flag reached the detector.
        QCOMPARE(reader->calls().size(), 1);
        QVERIFY(!reader->calls().first().onMainThread);
        QVERIFY(reader->calls().first().useCPU);

        // The ZXing module cannot be loaded: the same, without a crash.
        QTemporaryDir empty;
        const QByteArray searchPath = qgetenv(Platform::BackendModules::pathVariable);
        // The module search is pointed at an empty directory, so loading has to fail. Installing
        // the module again afterwards also replaces the fake from above.
        qputenv(Platform::BackendModules::pathVariable, QFile::encodeName(empty.path()));
        Services::installModule<Platform::BarcodeReader>(QStringLiteral("zxing"),
                                                         [] { return L("Barcode detection is not installed"); });
        const QStringList found = scan(qrCode("x"));
        // The path is put back before any comparison, because a failing QCOMPARE leaves the
        // function at once and the later tests would then run without the module.
        qputenv(Platform::BackendModules::pathVariable, searchPath);
        QCOMPARE(found, QStringList());
        const QStringList messages = LogCapture::takeMessages();
        // Other messages may be logged while loading fails, so only the scanner's own warnings are
        // counted.
        const QStringList scanFailures = messages.filter(QStringLiteral("QR/Barcode scan failed: "));
        QCOMPARE(scanFailures.size(), 1);
        // Only the beginning is compared, which leaves room for details of the loading error after
        // it.
        QVERIFY2(scanFailures.first().startsWith(QStringLiteral("QR/Barcode scan failed: Barcode detection is not installed")),
                 qPrintable(scanFailures.first()));
    }

    void codesWithoutTextAreSkipped()
    {
        auto reader = std::make_shared<Platform::FakeBarcodeReader>();
        // The first code has no text at all, unlike an empty one, and must be passed over without
        // ending the scan. The second is still reached and comes back trimmed.
        reader->setAnswer(Platform::BarcodeDetection{
            {Platform::DetectedBarcode{std::nullopt}, Platform::DetectedBarcode{QStringLiteral(" text ")}}, std::nullopt});
        Services::install<Platform::BarcodeReader>(reader);
        // The fake gives its answer whatever the picture shows, so an unpainted image is enough.
        QCOMPARE(scan(QImage(10, 10, QImage::Format_RGB32)), QStringList{QStringLiteral("text")});
    }
};

// Filling rectangles and copying images into a QImage needs no window system, so a core
// application suffices. Drawing text in a fixture would need a GUI application.
QTEST_GUILESS_MAIN(TestQRScanner)
#include "tst_QRScanner.moc"
