// Text recognition speed and memory: the Tesseract module through the engine's own path, against
// the tesseract command line on the same image (first call, then later calls); then the accuracy
// on interface-size text ("--small-text" runs only that table).
#include "Capture/Screen/OCRCapture.h"
#include "Platform/BackendModules.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "support/AwaitTask.h"
#include "support/InterfaceText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Draws five lines of text in black on white, one per script, and hands back the picture used for
// the speed and memory runs. Baselines start at 110 and step by 80, so the last one sits at 430 of
// the 520 px height. Qt substitutes another family when a named one is not installed, so the
// glyphs depend on the machine's fonts. The report in main spells out the size and the number of
// lines as fixed text and has to be changed along with this.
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

// Takes the VmRSS line of this process and converts its kB figure: "VmRSS:  204800 kB" loses its
// six-character label and the padding, "204800" is cut off at the space, and the result is 200.
// Child processes such as the tesseract command are not part of the figure. A result of 0 means
// that the value could not be read.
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

// Sorts its own copy, so the caller's list keeps the order in which the runs were made. The list
// must not be empty. Five values give the third smallest; an even count gives the upper of the two
// middle values.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Reads the language data once, so neither side's first call is charged for a cold disk.
void warmLanguageData()
{
    // An unset and an empty TESSDATA_PREFIX both lead to the fixed folder. If the folder does not
    // exist, the listing is empty and nothing is warmed.
    const QDir data(QString::fromLocal8Bit(qgetenv("TESSDATA_PREFIX")).isEmpty()
                        ? QStringLiteral("/usr/share/tesseract-ocr/5/tessdata")
                        : QString::fromLocal8Bit(qgetenv("TESSDATA_PREFIX")));
    for (const QString& name : data.entryList({QStringLiteral("*.traineddata")}, QDir::Files)) {
        QFile file(data.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            // The bytes are dropped, since reading them is enough to bring the file into the
            // system's page cache. Pieces of 1 MiB keep the models out of this process's memory,
            // which is measured afterwards.
            while (!file.read(1 << 20).isEmpty()) {
            }
        }
    }
}

// The outcome of one run of the command. The seconds cover process start, model loading and
// recognition together. When ok is false the text may be empty or cut short, while the seconds
// still hold the time spent.
struct CommandReading {
    QString text;
    double seconds = 0;
    bool ok = false;
};

// The tesseract command on one file, one thread as on a shared machine.
CommandReading runCommand(const QString& png, const QString& languages)
{
    QProcess tesseract;
    // setProcessEnvironment replaces the whole environment, so this starts from the inherited one;
    // otherwise PATH and TESSDATA_PREFIX would not reach the command.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    tesseract.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    // The "-" in place of an output name makes tesseract write the text to standard output, where
    // it is collected below.
    tesseract.start(QStringLiteral("tesseract"), {png, QStringLiteral("-"), QStringLiteral("-l"), languages});
    CommandReading reading;
    // waitForFinished is false both when the program could not be started and when 120 s run out;
    // the exit code is looked at only after a finished run.
    reading.ok = tesseract.waitForFinished(120000) && tesseract.exitCode() == 0;
    reading.seconds = timer.elapsed() / 1000.0;
    reading.text = QString::fromUtf8(tesseract.readAllStandardOutput());
    return reading;
}

// Each interface line read by the application's path and by the tesseract command: with every
// single language (the best one is the bar) and with the five at once.
int smallTextTable()
{
    QTemporaryDir folder;
    const QStringList singles{QStringLiteral("chi_sim"), QStringLiteral("chi_tra"), QStringLiteral("eng"),
                              QStringLiteral("jpn"), QStringLiteral("kor")};
    const QString five = singles.join(QLatin1Char('+'));
    // Starts the engines, so the rows time recognition alone, as after the studio's preload.
    TestSupport::awaitTask(OCRCapture::ocr(InterfaceText::render(QStringLiteral("DejaVu Sans"), QStringLiteral("warm up"), 16, false)));

    // Sums for one group of rows. The rates are added up and divided by the row count at the end,
    // so a short line weighs as much as a long one.
    struct Totals {
        double ours = 0, best = 0, five = 0;
        int rows = 0;
    };
    QMap<QString, Totals> byGroup;
    int worseRows = 0, slowerRows = 0, rows = 0;
    double oursTime = 0, bestTime = 0;
    std::printf("%-11s %4s %-5s | %8s %8s | %-8s %8s %8s | %8s %8s\n", "script", "px", "theme", "ours CER", "ours s",
                "best cmd", "its CER", "its s", "5-lang", "5-lang s");
    for (const InterfaceText::Script& script : InterfaceText::scripts()) {
        for (const bool dark : {false, true}) {
            for (const int size : InterfaceText::pixelSizes()) {
                const QImage image = InterfaceText::render(script.family, script.text, size, dark);
                const QString png = folder.filePath(QStringLiteral("line-%1-%2-%3.png").arg(script.language).arg(size).arg(dark));
                image.save(png);
                QElapsedTimer timer;
                // Started after the PNG is saved, so the application's side is not charged for
                // encoding a file it does not use. The command's time does include opening that
                // file.
                timer.start();
                const QList<OCRCapture::OCRLine> lines = TestSupport::awaitTask(OCRCapture::ocr(image));
                const double ours = timer.elapsed() / 1000.0;
                QStringList texts;
                for (const auto& line : lines)
                    texts.append(line.text);
                const double oursRate = InterfaceText::characterErrorRate(texts.join(QLatin1Char(' ')), script.text);

                QString bestLanguage;
                // A rate of 2 stands for 200 %, a starting value that the first language with a
                // lower rate replaces.
                double bestRate = 2, bestSeconds = 0;
                for (const QString& language : singles) {
                    const CommandReading reading = runCommand(png, language);
                    if (!reading.ok) {
                        std::fprintf(stderr, "bench-ocr: the tesseract command failed with %s\n", qPrintable(language));
                        // One failing language, for example because its data is not installed,
                        // ends the whole table, as the best of the remaining ones would be a lower
                        // bar.
                        return 1;
                    }
                    const double rate = InterfaceText::characterErrorRate(reading.text, script.text);
                    // Accuracy decides first and time only breaks a tie. With 10 % in 0.7 s, 5 %
                    // in 1.1 s and 5 % in 0.8 s, the third reading wins although the first was
                    // faster.
                    if (rate < bestRate || (rate == bestRate && reading.seconds < bestSeconds)) {
                        bestRate = rate;
                        bestSeconds = reading.seconds;
                        bestLanguage = language;
                    }
                }
                // The five-language run is shown and averaged for comparison; it takes no part in
                // choosing the best command or in the worse and slower counts.
                const CommandReading all = runCommand(png, five);
                const double fiveRate = InterfaceText::characterErrorRate(all.text, script.text);
                std::printf("%-11s %4d %-5s | %7.1f%% %8.2f | %-8s %7.1f%% %8.2f | %7.1f%% %8.2f   %s\n", qPrintable(script.name),
                            size, dark ? "dark" : "light", oursRate * 100, ours, qPrintable(bestLanguage), bestRate * 100,
                            bestSeconds, fiveRate * 100, all.seconds, qPrintable(texts.join(QLatin1Char('|'))));
                // Output into a pipe or file is block-buffered, so without the flush the rows of
                // this long run would show up late and in bursts.
                std::fflush(stdout);
                const bool cjk = script.language != QStringLiteral("eng");
                // A row counts in several groups at once: a Korean line at 13 px goes into its
                // script, "all" and the 13 px group, an English one into the first two, with the
                // empty name skipped below. The groups overlap and must not be added together.
                for (const QString& group : {script.name, QStringLiteral("all"),
                                             cjk && size == 13 ? QStringLiteral("CJK at 13 px") : QString()}) {
                    if (group.isEmpty())
                        continue;
                    // The first access to a group creates it with zeros, and the row count goes up
                    // in the same pass, so the division in the summary never meets a zero.
                    Totals& totals = byGroup[group];
                    totals.ours += oursRate;
                    totals.best += bestRate;
                    totals.five += fiveRate;
                    ++totals.rows;
                }
                ++rows;
                // The small margin keeps floating-point rounding from turning an equal rate into a
                // worse row.
                worseRows += oursRate > bestRate + 1e-9 ? 1 : 0;
                // Compared with the time of the most accurate language, which need not be the
                // fastest. If that took 0.50 s, the limit is 0.60 s and a row of 0.61 s counts as
                // slower.
                slowerRows += ours > 1.2 * bestSeconds ? 1 : 0;
                oursTime += ours;
                bestTime += bestSeconds;
            }
        }
    }
    std::printf("\nmean character error rate      ours   best single-language command   five-language command\n");
    for (auto it = byGroup.cbegin(); it != byGroup.cend(); ++it) {
        const Totals& t = it.value();
        std::printf("  %-26s %6.1f%%   %6.1f%%                        %6.1f%%\n", qPrintable(it.key()), 100 * t.ours / t.rows,
                    100 * t.best / t.rows, 100 * t.five / t.rows);
    }
    std::printf("goal: CJK at 13 px under 3%%; every row no worse than the best single-language command: %d of %d rows worse\n",
                worseRows, rows);
    std::printf("time: ours %.2f s in all (engines started, as after the studio's preload), the best single-language "
                "command %.2f s (a process each, models loaded each time); goal within 1.2x: %d of %d rows slower than that\n",
                oursTime, bestTime, slowerRows, rows);
    // Missed goals are printed but leave the exit code at 0.
    return 0;
}

} // namespace

// Sets up the recogniser, then picks a mode from the arguments. Without a known option it measures
// in a fixed order: memory before, first call, later calls, memory after a pause, the command, and
// finally the small-text table. The order matters, because each memory figure describes the state
// left by the steps before it.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // A path set by the caller is kept. The default is the parent of the executable's folder,
    // which Qt can tell only once the application object exists.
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
        // An empty reading gives exit code 1, so a script timing the process can tell it from a
        // successful run.
        return read.isEmpty() ? 1 : 0;
    }
    if (arguments.size() == 2 && arguments.at(1) == QStringLiteral("--small-text"))
        return smallTextTable();
    const QImage image = sampleImage();
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("sample.png"));
    image.save(png);
    // "--write-sample <png>": the sample image, for timing whole processes.
    if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("--write-sample"))
        return image.save(arguments.at(2)) ? 0 : 1;
    warmLanguageData();
    constexpr int laterCalls = 5;

    // Taken before the first recognition, so the memory that call adds shows up in the difference.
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
    // Waits in an event loop because a plain sleep would also hold up the timers and queued events
    // of this thread. The 90 s leave a margin over the minute named above.
    QEventLoop wait;
    QTimer::singleShot(settleSeconds * 1000, &wait, &QEventLoop::quit);
    wait.exec();
    const double settled = residentMegabytes();

    QList<double> command;
    // Six runs: the first is set against the application's first call, the other five against its
    // later calls. Each is a new process that loads its models again. The environment is passed on
    // unchanged here, whereas runCommand sets a thread limit of 1.
    for (int i = 0; i < 1 + laterCalls; ++i) {
        QProcess tesseract;
        timer.restart();
        tesseract.start(QStringLiteral("tesseract"), {png, QStringLiteral("-"), QStringLiteral("-l"),
                                                      QStringLiteral("chi_sim+chi_tra+eng+jpn+kor")});
        // The memory figures go into the error message because the report below is not reached,
        // and the 90 s wait would have been for nothing.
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
    // mid(1) drops the command's first run, so both medians are taken over five values.
    std::printf("recognition, later calls (median of %d): %.2f s   | tesseract command (median of %d): %.2f s   (goal: not slower)\n",
                laterCalls, median(later), laterCalls, median(command.mid(1)));
    std::printf("resident memory: %.0f MB before, %.0f MB after the first recognition (+%.0f MB)\n", before, after,
                after - before);
    // The signed format matters here, as memory can also settle below the starting figure.
    std::printf("resident memory %d s after the last recognition: %.0f MB, %+.0f MB against before (goal: within 30 MB)\n",
                settleSeconds, settled, settled - before);

    std::printf("\ninterface-size text, one line per image:\n");
    // The table's result becomes the exit code, so a failing command there makes the whole run
    // fail even though the figures above were printed.
    return smallTextTable();
}
