// The Tesseract backend, through the engine's own flow, on lines rendered with real fonts.
#include "Capture/Screen/OCRCapture.h"
#include "Platform/Modules/Tesseract/TesseractRecognizer.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "support/AwaitTask.h"
#include "support/InterfaceText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using Platform::TesseractRecognizer;
using TestSupport::awaitTask;

namespace {

struct Sample {
    QString family;
    QString text;
};

// One line per script, in the fonts the desktop draws them with.
const QList<Sample> samples{
    {QStringLiteral("DejaVu Sans"), QStringLiteral("Recognition keeps the reading order")},
    {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("简体中文文字识别测试")},
    {QStringLiteral("Noto Sans CJK TC"), QStringLiteral("繁體中文文字識別測試")},
    {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("日本語の文字認識テスト")},
    {QStringLiteral("Noto Sans CJK KR"), QStringLiteral("한국어 문자 인식 테스트")},
};

constexpr int pixelSize = 30;
constexpr int lineStep = 80;

// Draws the lines top to bottom and returns where each one's ink is, in pixels. The margins are
// those of text in a window: with the last line close to the image's edge, Tesseract's page
// analysis passes over a Korean line.
QImage render(const QList<Sample>& lines, QList<QRect>* inkBoxes = nullptr)
{
    QImage image(1080, 120 + lineStep * int(lines.size()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    int baseline = 110;
    for (const Sample& line : lines) {
        QFont font(line.family);
        font.setPixelSize(pixelSize);
        painter.setFont(font);
        painter.drawText(QPoint(80, baseline), line.text);
        if (inkBoxes)
            inkBoxes->append(QFontMetrics(font).tightBoundingRect(line.text).translated(80, baseline));
        baseline += lineStep;
    }
    return image;
}

} // namespace

class TestTesseractRecognizer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Localization::setCurrentLanguage(QStringLiteral("en"));
        for (const Sample& sample : samples) {
            QFont font(sample.family);
            QVERIFY2(QFontInfo(font).family() == sample.family, qPrintable(sample.family + QStringLiteral(" is not installed")));
        }
        Platform::Services::install<Platform::TextRecognizer>(std::make_shared<TesseractRecognizer>());
    }

    void fiveScriptsComeBackExactlyInOrder()
    {
        QList<QRect> ink;
        const QImage image = render(samples, &ink);
        const QList<OCRCapture::OCRLine> lines = awaitTask(OCRCapture::ocr(image));
        QStringList texts;
        for (const auto& line : lines)
            texts.append(line.text);
        QStringList expected;
        for (const Sample& sample : samples)
            expected.append(sample.text);
        QVERIFY2(texts == expected, qPrintable(texts.join(QLatin1Char('|'))));
        for (int i = 0; i < lines.size(); ++i) {
            const QRectF f = lines.at(i).frame;
            const QRect found(qRound(f.x() * image.width()), qRound(f.y() * image.height()), qRound(f.width() * image.width()),
                              qRound(f.height() * image.height()));
            const QRect drawn = ink.at(i);
            const int tolerance = 6;
            QVERIFY2(std::abs(found.left() - drawn.left()) <= tolerance && std::abs(found.top() - drawn.top()) <= tolerance
                         && std::abs(found.right() - drawn.right()) <= tolerance
                         && std::abs(found.bottom() - drawn.bottom()) <= tolerance,
                     qPrintable(QStringLiteral("%1: found %2,%3 %4x%5, drawn %6,%7 %8x%9")
                                    .arg(texts.at(i))
                                    .arg(found.x()).arg(found.y()).arg(found.width()).arg(found.height())
                                    .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
            QVERIFY(lines.at(i).confidence >= 0.25f && lines.at(i).confidence <= 1.0f);
        }
    }

    // Interface-size lines, each on its own image as a grab of one label is: scaled up before
    // they are read, and read with the language of their script.
    void interfaceTextIsRead_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("dark");
        // Characters read wrong that are the model's own: Japanese reads the 三 of 十三 as the
        // katakana ニ at 13 and 14 px, as the tesseract command does.
        QTest::addColumn<int>("allowedErrors");
        // The index of the script in InterfaceText::scripts().
        QTest::newRow("English 12 px") << 0 << 12 << false << 0;
        QTest::newRow("Simplified 13 px") << 1 << 13 << false << 0;
        QTest::newRow("Simplified 13 px dark") << 1 << 13 << true << 0;
        QTest::newRow("Traditional 12 px") << 2 << 12 << false << 0;
        QTest::newRow("Traditional 13 px") << 2 << 13 << false << 0;
        QTest::newRow("Japanese 12 px") << 3 << 12 << false << 0;
        QTest::newRow("Japanese 14 px dark") << 3 << 14 << true << 1;
        QTest::newRow("Korean 12 px") << 4 << 12 << false << 0;
        QTest::newRow("Korean 13 px dark") << 4 << 13 << true << 0;
    }

    void interfaceTextIsRead()
    {
        QFETCH(int, script);
        QFETCH(int, pixelSize);
        QFETCH(bool, dark);
        QFETCH(int, allowedErrors);
        const InterfaceText::Script& drawn = InterfaceText::scripts().at(script);
        const QImage image = InterfaceText::render(drawn.family, drawn.text, pixelSize, dark);
        const QList<OCRCapture::OCRLine> lines = awaitTask(OCRCapture::ocr(image));
        QCOMPARE(lines.size(), 1);
        const QString read = InterfaceText::comparable(lines.first().text);
        const QString expected = InterfaceText::comparable(drawn.text);
        if (allowedErrors == 0)
            QCOMPARE(read, expected);
        const double errors = InterfaceText::characterErrorRate(read, expected) * double(expected.toUcs4().size());
        QVERIFY2(errors <= allowedErrors + 1e-9, qPrintable(read));
        // The frame is the line's place in the image as given, not in the one scaled up.
        const QRectF frame = lines.first().frame;
        QVERIFY2(frame.left() > 0 && frame.right() < 1 && frame.top() > 0.1 && frame.bottom() < 0.9,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    }

    void languagesForScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("languages");
        const QStringList chinese{QStringLiteral("chi_sim"), QStringLiteral("chi_tra")};
        QTest::newRow("Latin") << QStringLiteral("Settings") << QStringList{QStringLiteral("eng")};
        QTest::newRow("Latin with accents") << QStringLiteral("Paramètres") << QStringList{QStringLiteral("eng")};
        QTest::newRow("Chinese with a Latin word") << QStringLiteral("打开 Wi-Fi 设置") << chinese;
        QTest::newRow("Traditional") << QStringLiteral("設定畫面") << chinese;
        QTest::newRow("Japanese: kana among kanji") << QStringLiteral("設定を開く") << QStringList{QStringLiteral("jpn")};
        QTest::newRow("half-width katakana") << QStringLiteral("ｾｯﾃｲ") << QStringList{QStringLiteral("jpn")};
        QTest::newRow("Korean with hanja") << QStringLiteral("設定 화면") << QStringList{QStringLiteral("kor")};
        QTest::newRow("no letters") << QStringLiteral("12:30 — 45%") << QStringList{};
    }

    void languagesForScript()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, languages);
        QCOMPARE(TesseractRecognizer::languagesForScript(text), languages);
    }

    // Runs of text that only share a row (the cells of a sheet without grid lines, a menu item and
    // its shortcut) are lines of their own, each at its place; words apart by wide spaces, as in
    // justified text, stay one line.
    void runsApartOnARowAreLinesOfTheirOwn_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        // Each run and the gap before it, in multiples of the pixel size.
        QTest::addColumn<QStringList>("runs");
        QTest::addColumn<QList<double>>("gaps");
        QTest::addColumn<QStringList>("expected");
        const QString latin = QStringLiteral("DejaVu Sans");
        const QStringList cells{QStringLiteral("Apple"), QStringLiteral("Orange"), QStringLiteral("Melon")};
        QTest::newRow("cells of a sheet") << latin << 22 << cells << QList<double>{0, 8, 8} << cells;
        QTest::newRow("cells at interface size") << latin << 13 << cells << QList<double>{0, 4, 4} << cells;
        QTest::newRow("Chinese cells") << QStringLiteral("Noto Sans CJK SC") << 22
                                       << QStringList{QStringLiteral("文件名称"), QStringLiteral("修改日期"), QStringLiteral("文件大小")}
                                       << QList<double>{0, 6, 6}
                                       << QStringList{QStringLiteral("文件名称"), QStringLiteral("修改日期"), QStringLiteral("文件大小")};
        QTest::newRow("an item and its shortcut")
            << latin << 16 << QStringList{QStringLiteral("Paste as plain text"), QStringLiteral("Ctrl+Shift+V")}
            << QList<double>{0, 6} << QStringList{QStringLiteral("Paste as plain text"), QStringLiteral("Ctrl+Shift+V")};
        // Read first by a Chinese model, the shortcut came back with Chinese look-alikes in it.
        QTest::newRow("a Chinese item and its shortcut")
            << QStringLiteral("Noto Sans CJK SC") << 16 << QStringList{QStringLiteral("粘贴为纯文本"), QStringLiteral("Ctrl+Shift+V")}
            << QList<double>{0, 6} << QStringList{QStringLiteral("粘贴为纯文本"), QStringLiteral("Ctrl+Shift+V")};
        QTest::newRow("justified spaces") << latin << 22
                                          << QStringList{QStringLiteral("wide"), QStringLiteral("spaces"),
                                                         QStringLiteral("between"), QStringLiteral("words")}
                                          << QList<double>{0, 1.2, 1.2, 1.2}
                                          << QStringList{QStringLiteral("wide spaces between words")};
    }

    void runsApartOnARowAreLinesOfTheirOwn()
    {
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(QStringList, runs);
        QFETCH(QList<double>, gaps);
        QFETCH(QStringList, expected);
        QFont font(family);
        font.setPixelSize(pixelSize);
        const QFontMetrics metrics(font);
        QList<QRect> ink;
        int x = 40;
        for (int i = 0; i < runs.size(); ++i) {
            x += qRound(gaps.at(i) * pixelSize);
            ink.append(metrics.tightBoundingRect(runs.at(i)).translated(x, 20 + metrics.ascent()));
            x += metrics.horizontalAdvance(runs.at(i));
        }
        QImage image(x + 40, metrics.height() + 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            for (int i = 0; i < runs.size(); ++i)
                painter.drawText(QPoint(ink.at(i).left() - metrics.tightBoundingRect(runs.at(i)).left(), 20 + metrics.ascent()),
                                 runs.at(i));
        }
        const QList<OCRCapture::OCRLine> lines = awaitTask(OCRCapture::ocr(image));
        QStringList texts;
        for (const auto& line : lines)
            texts.append(line.text);
        QVERIFY2(texts == expected, qPrintable(texts.join(QLatin1Char('|'))));
        if (expected.size() != runs.size())
            return;
        for (int i = 0; i < lines.size(); ++i) {
            const QRectF f = lines.at(i).frame;
            const double left = f.left() * image.width();
            const double right = f.right() * image.width();
            // The run's own width, not the row's: it ends well before the next run starts.
            QVERIFY2(std::abs(left - ink.at(i).left()) <= 4 && std::abs(right - ink.at(i).right()) <= 4,
                     qPrintable(QStringLiteral("%1: found %2 to %3, drawn %4 to %5")
                                    .arg(texts.at(i)).arg(left).arg(right).arg(ink.at(i).left()).arg(ink.at(i).right())));
        }
    }

    void aBlankImageHasNoLines()
    {
        QImage blank(640, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(awaitTask(OCRCapture::ocr(blank)).isEmpty());
    }

    void cancellationStopsTheRecognition()
    {
        const QImage image = render(samples);
        CancelToken token;
        token.cancel();
        const RequestContext cancelled{token, {}};
        QVERIFY_THROWS_EXCEPTION(CancellationError, awaitTask(OCRCapture::ocr(image, cancelled)));

        // Cancelled once the engine runs: Tesseract's own progress monitor sees it.
        auto& engine = Platform::Services::require<Platform::TextRecognizer>();
        auto polls = std::make_shared<std::atomic<int>>(0);
        const Platform::RecognitionResult result =
            engine.recognize(image, [polls] { return polls->fetch_add(1) > 0; }).result();
        QCOMPARE(result.status, Platform::RecognitionResult::Status::cancelled);
        QVERIFY(polls->load() > 2); // before, inside and after the engine's run

        // The engine is usable afterwards.
        QCOMPARE(awaitTask(OCRCapture::ocr(render({samples.first()}))).size(), 1);
    }

    // After a quiet spell the engine is ended (its memory goes back to the system); the next
    // recognition starts it again, and a recognition within the spell keeps it.
    void aQuietEngineIsEndedAndStartsAgain()
    {
        auto engine = std::make_shared<TesseractRecognizer>();
        engine->setQuietSpell(300);
        Platform::Services::install<Platform::TextRecognizer>(engine);
        QCOMPARE(awaitTask(OCRCapture::ocr(render({samples.first()}))).size(), 1);
        QVERIFY(engine->hasEngine());
        QTest::qWait(150);
        QCOMPARE(awaitTask(OCRCapture::ocr(render({samples.first()}))).size(), 1);
        QTest::qWait(200);
        QVERIFY(engine->hasEngine());
        QTRY_VERIFY_WITH_TIMEOUT(!engine->hasEngine(), 5000);
        const auto lines = awaitTask(OCRCapture::ocr(render({samples.first()})));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().text, samples.first().text);
        QVERIFY(engine->hasEngine());
    }

    // A fresh engine whose language data is missing fails with a message, and starts once the
    // data is there.
    void missingLanguageDataIsAFailureAndIsTriedAgain()
    {
        auto fresh = std::make_shared<TesseractRecognizer>();
        Platform::Services::install<Platform::TextRecognizer>(fresh);
        QTemporaryDir empty;
        qputenv("TESSDATA_PREFIX", empty.path().toUtf8());
        try {
            awaitTask(OCRCapture::ocr(render({samples.first()})));
            QFAIL("no error");
        } catch (const CaptureError& error) {
            QVERIFY2(error.description().startsWith(QStringLiteral("OCR failed: ")), qPrintable(error.description()));
            QVERIFY2(error.description().contains(QStringLiteral("chi_sim, chi_tra, eng, jpn, kor")), qPrintable(error.description()));
        }
        qunsetenv("TESSDATA_PREFIX");
        const auto lines = awaitTask(OCRCapture::ocr(render({samples.first()})));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().text, samples.first().text);
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestTesseractRecognizer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TesseractRecognizer.moc"
