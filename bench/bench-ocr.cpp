// Text recognition speed and memory: the Tesseract module through the engine's own path, against
// the tesseract command line on the same image (first call, then later calls).
#include "Capture/OCRCapture.h"
#include "Platform/BackendModules.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "support/AwaitTask.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

QImage sampleImage()
{
    const QList<std::pair<QString, QString>> lines{
        {QStringLiteral("DejaVu Sans"), QStringLiteral("Recognition keeps the reading order")},
        {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("简体中文文字识别测试")},
        {QStringLiteral("Noto Sans CJK TC"), QStringLiteral("繁體中文文字識別測試")},
        {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("日本語の文字認識テスト")},
        {QStringLiteral("Noto Sans CJK KR"), QStringLiteral("한국어 문자 인식 테스트")},
    };
    QImage image(1080, 520, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    int baseline = 110;
    for (const auto& [family, text] : lines) {
        QFont font(family);
        font.setPixelSize(30);
        painter.setFont(font);
        painter.drawText(QPoint(80, baseline), text);
        baseline += 80;
    }
    return image;
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Reads the language data once, so neither side's first call is charged for a cold disk.
void warmLanguageData()
{
    const QDir data(QString::fromLocal8Bit(qgetenv("TESSDATA_PREFIX")).isEmpty()
                        ? QStringLiteral("/usr/share/tesseract-ocr/5/tessdata")
                        : QString::fromLocal8Bit(qgetenv("TESSDATA_PREFIX")));
    for (const QString& name : data.entryList({QStringLiteral("*.traineddata")}, QDir::Files)) {
        QFile file(data.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.read(1 << 20).isEmpty()) {
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty(Platform::BackendModules::pathVariable))
        qputenv(Platform::BackendModules::pathVariable, QFile::encodeName(QDir(app.applicationDirPath()).filePath(QStringLiteral(".."))));
    Platform::Services::installModule<Platform::TextRecognizer>(QStringLiteral("tesseract"),
                                                                [] { return QStringLiteral("Text recognition is not installed"); });
    const QStringList arguments = app.arguments();
    // "--once <png>": one process, one recognition of the file through the application's path,
    // the whole process to be timed from outside against the tesseract command on the same file.
    if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("--once")) {
        const QImage picture(arguments.at(2));
        if (picture.isNull()) {
            std::fprintf(stderr, "bench-ocr: cannot read %s\n", qPrintable(arguments.at(2)));
            return 1;
        }
        const QList<OCRCapture::OCRLine> read = TestSupport::awaitTask(OCRCapture::ocr(picture));
        std::printf("%d lines\n", int(read.size()));
        return read.isEmpty() ? 1 : 0;
    }
    const QImage image = sampleImage();
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("sample.png"));
    image.save(png);
    // "--write-sample <png>": the sample image, for timing whole processes.
    if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("--write-sample"))
        return image.save(arguments.at(2)) ? 0 : 1;
    warmLanguageData();
    constexpr int laterCalls = 5;

    const double before = residentMegabytes();
    QElapsedTimer timer;
    timer.start();
    QList<OCRCapture::OCRLine> lines = TestSupport::awaitTask(OCRCapture::ocr(image));
    const double first = timer.elapsed() / 1000.0;
    const double after = residentMegabytes();
    QList<double> later;
    for (int i = 0; i < laterCalls; ++i) {
        timer.restart();
        lines = TestSupport::awaitTask(OCRCapture::ocr(image));
        later.append(timer.elapsed() / 1000.0);
    }

    // The engine is ended after a quiet minute; the memory it held goes back to the system.
    constexpr int settleSeconds = 90;
    QEventLoop wait;
    QTimer::singleShot(settleSeconds * 1000, &wait, &QEventLoop::quit);
    wait.exec();
    const double settled = residentMegabytes();

    QList<double> command;
    for (int i = 0; i < 1 + laterCalls; ++i) {
        QProcess tesseract;
        timer.restart();
        tesseract.start(QStringLiteral("tesseract"), {png, QStringLiteral("-"), QStringLiteral("-l"),
                                                      QStringLiteral("chi_sim+chi_tra+eng+jpn+kor")});
        if (!tesseract.waitForFinished(120000) || tesseract.exitCode() != 0) {
            std::fprintf(stderr, "bench-ocr: the tesseract command failed; resident memory %d s after the last "
                                 "recognition: %.0f MB, %+.0f MB against before\n",
                         settleSeconds, settled, settled - before);
            return 1;
        }
        command.append(timer.elapsed() / 1000.0);
    }

    std::printf("image: 1080x520, 5 lines (English, Simplified and Traditional Chinese, Japanese, Korean); %d lines recognised\n",
                int(lines.size()));
    std::printf("recognition, first call (loads the module and the five languages): %.2f s   | tesseract command: %.2f s\n",
                first, command.first());
    std::printf("recognition, later calls (median of %d): %.2f s   | tesseract command (median of %d): %.2f s   (goal: not slower)\n",
                laterCalls, median(later), laterCalls, median(command.mid(1)));
    std::printf("resident memory: %.0f MB before, %.0f MB after the first recognition (+%.0f MB)\n", before, after,
                after - before);
    std::printf("resident memory %d s after the last recognition: %.0f MB, %+.0f MB against before (goal: within 30 MB)\n",
                settleSeconds, settled, settled - before);

    return 0;
}
