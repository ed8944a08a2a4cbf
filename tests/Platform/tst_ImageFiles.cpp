/*
 * Tests reading images through readImageFile and readImageData, which share one contract: a size
 * limit where 0 means full size, and a null image plus an error text on failure. Test pictures are
 * half red and half blue, drawn by halves() and packed by encoded(), so one helper can check both
 * decoding and orientation after scaling. HEIC comes from a fixture and needs the HeifDecoder
 * module, which is installed before and cleared after each test. Broken inputs are cut or patched
 * from good ones.
 */
#include "Platform/ImageFiles.h"
#include "Platform/Services.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace Platform;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(VELTORA_FIXTURES_DIR "/images/") + QLatin1String(name);
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        qFatal("cannot encode %s", format);
    return bytes;
}

QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Blue starts at width / 2, so at width 400 columns 0 to 199 stay red and 200 to 399 turn
    // blue.
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

// Bitwise CRC-32 as PNG chunks use it: start from all ones, shift right, invert at the end. The
// term 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
// is applied without a branch.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lossy formats shift colours a little; the halves must still be told apart.
void verifyRedThenBlue(const QImage& image)
{
    // Samples sit in the middle of each half, far from the edge where lossy coding and scaling
    // blend the colours: a 100 × 75 image is read at x 25 and 75, y 37.
    const QColor left = image.pixelColor(image.width() / 4, image.height() / 2);
    const QColor right = image.pixelColor(image.width() * 3 / 4, image.height() / 2);
    // A failed QVERIFY2 returns only from this helper; the test is marked failed, but its caller
    // carries on.
    QVERIFY2(left.red() > 200 && left.blue() < 60, qPrintable(left.name()));
    QVERIFY2(right.blue() > 200 && right.red() < 60, qPrintable(right.name()));
}

} // namespace

class TestImageFiles : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and data row, so a test may replace the decoder module without
    // affecting the next one.
    void init()
    {
        Services::installModule<HeifDecoder>(QStringLiteral("heif"), [] { return QStringLiteral("no heif module"); });
    }
    void cleanup() { Services::clear(); }

    // HEIC comes through the module, from a file and from clipboard bytes alike.
    void heicPhotosAreDecoded()
    {
        QString error;
        const QImage fromFile = readImageFile(fixture("red-blue.heic"), 0, &error);
        QVERIFY2(!fromFile.isNull(), qPrintable(error));
        QCOMPARE(fromFile.size(), QSize(80, 40));
        verifyRedThenBlue(fromFile);

        QFile file(fixture("red-blue.heic"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(isHeifData(bytes));
        // The limit keeps the proportions: 80 × 40 with a limit of 20 becomes 20 × 10.
        const QImage scaled = readImageData(bytes, 20, &error);
        QVERIFY2(!scaled.isNull(), qPrintable(error));
        QCOMPARE(scaled.size(), QSize(20, 10));
    }

    void theFormatsOfQtsPluginsAndTheScaledRead_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << QByteArray("PNG");
        QTest::newRow("jpeg") << QByteArray("JPEG");
        QTest::newRow("webp") << QByteArray("WEBP");
        QTest::newRow("tiff") << QByteArray("TIFF");
    }

    void theFormatsOfQtsPluginsAndTheScaledRead()
    {
        QFETCH(QByteArray, format);
        const QByteArray bytes = encoded(halves(400, 300), format.constData());
        QVERIFY(!isHeifData(bytes));
        QString error;
        const QImage full = readImageData(bytes, 0, &error);
        QVERIFY2(!full.isNull(), qPrintable(error));
        QCOMPARE(full.size(), QSize(400, 300));
        const QImage small = readImageData(bytes, 100, &error);
        QCOMPARE(small.size(), QSize(100, 75));
        verifyRedThenBlue(small);

        QTemporaryDir dir;
        // The content decides, not the name: a photo saved as ".dat" still reads.
        const QString path = dir.filePath(QStringLiteral("picture.dat"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes QFile's buffer, so the read by path below sees the whole picture.
        file.close();
        QCOMPARE(readImageFile(path, 100, &error).size(), QSize(100, 75));
    }

    // Whatever the input, the answer is an image or an error text, never a crash.
    void unreadableInputGivesAnError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray png = encoded(halves(64, 64), "PNG");
        QTest::newRow("truncated png") << png.left(png.size() / 3);
        QTest::newRow("text") << QByteArray("just some words\n");
        QTest::newRow("empty") << QByteArray();
        QByteArray heic;
        {
            QFile file(fixture("red-blue.heic"));
            if (file.open(QIODevice::ReadOnly))
                heic = file.readAll();
        }
        QTest::newRow("truncated heic") << heic.left(heic.size() / 2);
        // The explicit length is needed because the literal starts with a null byte. The literal
        // is split because the f of ftyp is a hex digit and would otherwise join the \x18 escape.
        // That 0x18 is 24, the size of the whole array.
        QTest::newRow("heif brand, no boxes") << QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24);
        // A valid PNG header announcing 60000 × 60000 pixels: past Qt's allocation limit.
        QByteArray huge = png;
        const char size[8] = {0, 0, char(0xEA), 0x60, 0, 0, char(0xEA), 0x60};
        // Width and height start at byte 16, after the 8-byte signature, the chunk length and the
        // chunk type. Both are big-endian, and 0xEA60 is 60000.
        huge.replace(16, 8, QByteArray(size, 8));
        // The checksum must match the patched header, or the file would be rejected as corrupt
        // before its size mattered. It covers 4 type bytes and 13 data bytes, from 12 to 28, and
        // is stored big-endian at 29 to 32.
        const quint32 crc = crc32(huge.mid(12, 17)); // the chunk type and its data
        for (int i = 0; i < 4; ++i)
            huge[29 + i] = char(crc >> (24 - 8 * i));
        QTest::newRow("huge png") << huge;
    }

    void unreadableInputGivesAnError()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(readImageData(bytes, 1600, &error).isNull());
        QVERIFY(!error.isEmpty());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.heic"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Cleared so that text left by the first read cannot satisfy the check on the second.
        error.clear();
        QVERIFY(readImageFile(path, 0, &error).isNull());
        QVERIFY(!error.isEmpty());
    }

    void aMissingFileOrModuleIsAnError()
    {
        QString error;
        QVERIFY(readImageFile(QStringLiteral("/nonexistent/photo.heic"), 0, &error).isNull());
        QVERIFY(!error.isEmpty());

        // Without the module the photo cannot be read, and says so; the other formats still can.
        Services::installModule<HeifDecoder>(QStringLiteral("no-such-module"), [] { return QStringLiteral("no decoder"); });
        error.clear();
        QVERIFY(readImageFile(fixture("red-blue.heic"), 0, &error).isNull());
        // The text comes from the callable given to installModule, so the reason for the missing
        // module has to reach the caller's error.
        QVERIFY2(error.contains(QStringLiteral("no decoder")), qPrintable(error));
        QVERIFY(!readImageData(encoded(halves(8, 8), "PNG")).isNull());
    }
};

QTEST_GUILESS_MAIN(TestImageFiles)
#include "tst_ImageFiles.moc"
