// Turning images from files and the clipboard into conversation attachments: the size and
// encoding they are stored in, their orientation, which clipboard source wins, and how images
// that cannot be read fail.
#include "Platform/ImageFiles.h"
#include "Platform/Services.h"
#include "Translate/Assistant/ExplanationAttachment.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"
#include "support/TestImages.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>

using TestImages::encoded;
using TestImages::filled;
using TestImages::jpegWithOrientation;

namespace {

// Attachments are stored as JPEG whatever they came from, so one decoder serves all tests. Bytes
// that cannot be decoded give a null image, whose size then fails the caller's comparison.
QImage decoded(const ExplanationAttachment& attachment)
{
    return QImage::fromData(attachment.data, "JPEG");
}

// Turns the outcome of an action into a string, so that a failure and its message are checked in
// one QCOMPARE. Exceptions other than CaptureError are not caught here and fail the test.
QString reason(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CaptureError& error) {
        return error.description();
    }
    // This differs from all expected messages, so an action that wrongly succeeds shows up in the
    // output as "no failure".
    return QStringLiteral("no failure");
}

} // namespace

class TestExplanationAttachmentImages : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes a test file into the temporary folder, which is removed together with the test
    // object. A name used again is overwritten, as happens to bad.png with each row of its table.
    QString file(const QString& name, const QByteArray& data)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        // A short write counts as an error too. The helper returns a path, so it cannot use
        // QVERIFY, which returns without a value; it ends the run instead.
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(path));
        // The file is closed when out goes out of scope, so its content is on disk before the
        // caller opens the path.
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Localization::setCurrentLanguage(QStringLiteral("en"));
        // heicPhotosAttach relies on this decoder, so it is installed once, before the first test
        // runs.
        Platform::Services::installModule<Platform::HeifDecoder>(QStringLiteral("heif"),
                                                                 [] { return QStringLiteral("no heif module"); });
    }

    void largeFileIsStoredAsASmallJpegUnderItsName()
    {
        // The picture is larger than what is stored: 4000 × 3000 is divided by 2.5 on both sides
        // and becomes 1600 × 1200, which keeps the ratio of 4:3. formatsUsersHaveAttach shows the
        // other side, a 120 × 80 picture that keeps its size.
        const QString path = file(QStringLiteral("holiday.png"), encoded(filled({4000, 3000}, Qt::darkGreen), "png"));
        const ExplanationAttachment attachment = ExplanationAttachment::imageAt(path);
        // The name stays that of the file, with its .png ending, although the stored data are
        // JPEG. A name passed as second argument replaces it, as the last check shows.
        QCOMPARE(attachment.name, QStringLiteral("holiday.png"));
        QCOMPARE(attachment.mimeType, QStringLiteral("image/jpeg"));
        // FF D8 opens a JPEG stream, so the data were really encoded again and not just given
        // another type.
        QVERIFY(attachment.data.startsWith("\xff\xd8"));
        QCOMPARE(decoded(attachment).size(), QSize(1600, 1200));
        QCOMPARE(ExplanationAttachment::imageAt(path, QStringLiteral("Screenshot.jpg")).name,
                 QStringLiteral("Screenshot.jpg"));
    }

    void formatsUsersHaveAttach_data()
    {
        QTest::addColumn<QByteArray>("format");
        // TIFF and WebP are read and written by plugins from the Qt Image Formats module, so those
        // rows need it to be installed; the other formats come with Qt's base module.
        for (const char* format : {"png", "jpeg", "bmp", "tiff", "webp"})
            QTest::newRow(format) << QByteArray(format);
    }

    void formatsUsersHaveAttach()
    {
        QFETCH(QByteArray, format);
        const QString path = file(QStringLiteral("picture.") + QString::fromLatin1(format),
                                  encoded(filled({120, 80}, Qt::red), format.constData()));
        const QImage image = decoded(ExplanationAttachment::imageAt(path));
        QCOMPARE(image.size(), QSize(120, 80));
        // JPEG changes colours slightly, so the centre pixel is tested against a threshold and not
        // for exactly 255.
        QVERIFY(qRed(image.pixel(60, 40)) > 200);
    }

    // A phone's HEIC photo, as a file and as the raw type an image viewer may copy.
    void heicPhotosAttach()
    {
        // The folder macro must be a string literal defined by the build, as it is joined with the
        // rest of the path at compile time.
        const QString path = QStringLiteral(VELTORA_FIXTURES_DIR "/images/red-blue.heic");
        const ExplanationAttachment fromFile = ExplanationAttachment::imageAt(path);
        QCOMPARE(fromFile.name, QStringLiteral("red-blue.heic"));
        QCOMPARE(fromFile.mimeType, QStringLiteral("image/jpeg"));
        QCOMPARE(decoded(fromFile).size(), QSize(80, 40));

        // From here to the end of the method this variable hides the member function file().
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QMimeData data;
        data.setData(QStringLiteral("image/heic"), file.readAll());
        // The quick check and the actual reading have to agree, otherwise a paste would be offered
        // and then give nothing.
        QVERIFY(ExplanationAttachment::hasPasteableImage(&data));
        const QList<ExplanationAttachment> pasted = ExplanationAttachment::images(&data, 4);
        QCOMPARE(pasted.size(), 1);
        QCOMPARE(pasted.first().name, QStringLiteral("Pasted picture.jpg"));
        QCOMPARE(decoded(pasted.first()).size(), QSize(80, 40));
    }

    void turnedCameraPhotoIsStoredUpright()
    {
        // Stored 40 × 20, red on the left; orientation 6 shows it 20 × 40 with the red on top.
        QImage stored = filled({40, 20}, Qt::blue);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x)
                stored.setPixel(x, y, qRgb(255, 0, 0));
        }
        const QString path = file(QStringLiteral("camera.jpg"), jpegWithOrientation(stored, 6));
        const QImage upright = decoded(ExplanationAttachment::imageAt(path));
        // QImage::fromData does not apply an orientation tag, so the swapped size shows that the
        // pixels themselves were turned before they were stored.
        QCOMPARE(upright.size(), QSize(20, 40));
        // The upright picture is 40 pixels high with the colours meeting at row 20, so rows 5 and
        // 35 lie well inside each half, away from the blur that JPEG leaves at the edge.
        QVERIFY(qRed(upright.pixel(10, 5)) > 200);
        QVERIFY(qBlue(upright.pixel(10, 35)) > 200);
    }

    void unreadableImagesFailWithTheirMessage_data()
    {
        QTest::addColumn<QByteArray>("data");
        QByteArray truncated = encoded(filled({400, 300}, Qt::gray), "png");
        // What remains of the cut files still begins with the right signature, so the format is
        // recognised and the failure comes later, while the picture is being read.
        truncated.truncate(truncated.size() / 3);
        QTest::newRow("truncated PNG") << truncated;
        QByteArray cutJpeg = encoded(filled({400, 300}, Qt::gray), "jpeg");
        cutJpeg.truncate(200);
        QTest::newRow("truncated JPEG") << cutJpeg;
        // A header that asks for 30000 × 30000 pixels, far past Qt's allocation limit.
        QByteArray bmp("BM", 2);
        // With the two letters of BM this makes the 54 bytes of a BMP file header (14) and info
        // header (40). Offsets into this array are therefore two less than in the file: 8 here is
        // byte 10 there, 16 is byte 18.
        QByteArray header(52, '\0');
        qToLittleEndian<quint32>(54, header.data() + 8); // pixel data offset
        qToLittleEndian<quint32>(40, header.data() + 12); // info header size
        qToLittleEndian<qint32>(30000, header.data() + 16);
        qToLittleEndian<qint32>(30000, header.data() + 20);
        qToLittleEndian<quint16>(1, header.data() + 24);
        // At 24 bits per pixel the picture would need 30000 × 30000 × 3 bytes, about 2.7 billion,
        // while no pixel data follow the header at all.
        qToLittleEndian<quint16>(24, header.data() + 26);
        QTest::newRow("huge BMP") << bmp + header;
        QTest::newRow("no image at all") << QByteArray("plain words, not pixels");
        QTest::newRow("empty") << QByteArray();
    }

    // The three ways to fail share one message: a damaged file, the same bytes passed from memory,
    // and a path where there is no file.
    void unreadableImagesFailWithTheirMessage()
    {
        QFETCH(QByteArray, data);
        const QString path = file(QStringLiteral("bad.png"), data);
        const QString expected = QStringLiteral("The image format cannot be read.");
        QCOMPARE(reason([&] { ExplanationAttachment::imageAt(path); }), expected);
        QCOMPARE(reason([&] { ExplanationAttachment::imageData(data, QStringLiteral("x.jpg")); }), expected);
        QCOMPARE(reason([&] { ExplanationAttachment::imageAt(m_dir.filePath(QStringLiteral("missing.png"))); }),
                 expected);
    }

    // The clipboard offers files, an image object and raw PNG data at once, and the files are used
    // alone. The text file and the web address are skipped and take no place in the limit: with a
    // limit of 1, first.png is still found although readme.txt stands before it.
    void imageFilesWinOverImageDataInTheirOrder()
    {
        const QString first = file(QStringLiteral("first.png"), encoded(filled({30, 20}, Qt::red), "png"));
        const QString second = file(QStringLiteral("second.webp"), encoded(filled({20, 30}, Qt::red), "webp"));
        const QString text = file(QStringLiteral("readme.txt"), "words");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(text), QUrl::fromLocalFile(first), QUrl(QStringLiteral("https://x.test/a.png")),
                      QUrl::fromLocalFile(second)});
        data.setImageData(filled({99, 99}, Qt::blue));
        data.setData(QStringLiteral("image/png"), encoded(filled({77, 77}, Qt::blue), "png"));

        QList<ExplanationAttachment> found = ExplanationAttachment::images(&data, 4);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0).name, QStringLiteral("first.png"));
        QCOMPARE(found.at(1).name, QStringLiteral("second.webp"));
        QCOMPARE(decoded(found.at(1)).size(), QSize(20, 30));
        found = ExplanationAttachment::images(&data, 1);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).name, QStringLiteral("first.png"));
    }

    // Without files the image object comes before the raw data. The two differ in size, so 99 × 60
    // in the result tells which one was used, and the other is not added as a second attachment.
    void imageObjectOfThisProcessComesNext()
    {
        QMimeData data;
        data.setImageData(filled({99, 60}, Qt::blue));
        data.setData(QStringLiteral("image/png"), encoded(filled({77, 77}, Qt::blue), "png"));
        const QList<ExplanationAttachment> found = ExplanationAttachment::images(&data, 4);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).name, QStringLiteral("Pasted picture.jpg"));
        QCOMPARE(decoded(found.at(0)).size(), QSize(99, 60));
    }

    // Each picture has a size of its own, which identifies the payload that was chosen. The first
    // two rows list their types against the expected preference, so taking them in the order they
    // were offered would fail.
    void rawTypesAreTriedInOrder_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QList<QByteArray>>("payloads");
        QTest::addColumn<QSize>("expected");
        const QByteArray png = encoded(filled({10, 11}, Qt::red), "png");
        const QByteArray tiff = encoded(filled({12, 13}, Qt::red), "tiff");
        const QByteArray jpeg = encoded(filled({14, 15}, Qt::red), "jpeg");
        const QByteArray webp = encoded(filled({16, 17}, Qt::red), "webp");
        QTest::newRow("PNG before TIFF") << QStringList{"image/tiff", "image/png"} << QList<QByteArray>{tiff, png}
                                         << QSize(10, 11);
        QTest::newRow("TIFF before JPEG") << QStringList{"image/jpeg", "image/tiff"} << QList<QByteArray>{jpeg, tiff}
                                          << QSize(12, 13);
        // PNG is preferred but its bytes are junk, so the next type is tried. A damaged image file
        // is treated differently and fails the whole call, as limitBelowOneReadsNothing shows.
        QTest::newRow("bytes that are no image are passed over")
            << QStringList{"image/png", "image/webp"} << QList<QByteArray>{QByteArray("junk"), webp} << QSize(16, 17);
        QTest::newRow("WebP alone") << QStringList{"image/webp"} << QList<QByteArray>{webp} << QSize(16, 17);
        // The payload is a good PNG, but its type is not one that is looked for, so the bytes are
        // never considered.
        QTest::newRow("a type outside the list") << QStringList{"image/x-unknown"} << QList<QByteArray>{png} << QSize();
    }

    void rawTypesAreTriedInOrder()
    {
        QFETCH(QStringList, types);
        QFETCH(QList<QByteArray>, payloads);
        QFETCH(QSize, expected);
        QMimeData data;
        for (int i = 0; i < types.size(); ++i)
            data.setData(types.at(i), payloads.at(i));
        const QList<ExplanationAttachment> found = ExplanationAttachment::images(&data, 4);
        // A default QSize is -1 × -1 and therefore invalid; the table uses it to mark rows that
        // expect no attachment.
        if (!expected.isValid()) {
            QVERIFY(found.isEmpty());
            return;
        }
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).name, QStringLiteral("Pasted picture.jpg"));
        QCOMPARE(decoded(found.at(0)).size(), expected);
    }

    // Neither a text file nor plain text counts as an image, and a null pointer is treated like a
    // clipboard without one. The quick check and the reading are tested side by side so that they
    // keep giving the same answer.
    void whatIsNoImageIsNotPasteable()
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file(QStringLiteral("notes.txt"), "words"))});
        data.setText(QStringLiteral("notes.txt"));
        QVERIFY(!ExplanationAttachment::hasPasteableImage(&data));
        QVERIFY(ExplanationAttachment::images(&data, 4).isEmpty());
        QVERIFY(!ExplanationAttachment::hasPasteableImage(nullptr));
        QVERIFY(ExplanationAttachment::images(nullptr, 4).isEmpty());
    }

    void limitBelowOneReadsNothing()
    {
        // The file would fail if it were read.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file(QStringLiteral("broken.png"), "not a png"))});
        QVERIFY(ExplanationAttachment::images(&data, 0).isEmpty());
        QVERIFY(ExplanationAttachment::images(&data, -1).isEmpty());
        // Proves that the file really does fail once the limit lets it be read; without this the
        // two empty results above would say little. It also shows that a file named .png is taken
        // for an image by its name and reported when its content is bad, not skipped.
        QCOMPARE(reason([&] { ExplanationAttachment::images(&data, 1); }),
                 QStringLiteral("The image format cannot be read."));
    }

    // A null image object gets a message about the clipboard, different from the one for image
    // data that cannot be decoded.
    void nullImageObjectIsAClipboardFailure()
    {
        QCOMPARE(reason([] { ExplanationAttachment::image(QImage(), QStringLiteral("x")); }),
                 QStringLiteral("Clipboard image cannot be read."));
    }
};

QTEST_MAIN(TestExplanationAttachmentImages)
#include "tst_ExplanationAttachmentImages.moc"
