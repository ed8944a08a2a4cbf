#include "TesseractRecognizer.h"

#include "Util/FreedMemory.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <thread>

namespace Platform {

namespace {

constexpr const char* systemDataFolder = "/usr/share/tesseract-ocr/5/tessdata";

// Tesseract polls this while it recognises; `data` is the caller's cancellation test.
bool cancelRequested(void* data, int /*words*/)
{
    const auto* isCancelled = static_cast<const std::function<bool()>*>(data);
    return *isCancelled && (*isCancelled)();
}

RecognitionResult failure(RecognitionResult::Status status, QString detail, QStringList missing = {})
{
    RecognitionResult result;
    result.status = status;
    result.detail = std::move(detail);
    result.missing = std::move(missing);
    return result;
}

// How many other threads are ready to run at this moment (the fourth field of /proc/loadavg
// counts the caller too). The least of a few readings: a reading catches whatever happens to be
// waking up just then.
int otherRunnableThreads()
{
    int least = -1;
    for (int reading = 0; reading < 3; ++reading) {
        if (reading > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QFile file(QStringLiteral("/proc/loadavg"));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> fields = file.readAll().split(' ');
        if (fields.size() < 4)
            return -1;
        bool ok = false;
        const int runnable = fields.at(3).split('/').value(0).toInt(&ok);
        if (!ok)
            return -1;
        least = least < 0 ? runnable - 1 : std::min(least, runnable - 1);
    }
    return std::max(least, 0);
}

// Whether a recognition should let libgomp shrink its teams. libgomp gives each recognition a
// team as large as the machine; on a busy machine the team waits for its slowest member and a
// recognition takes seconds, which dynamic teams avoid. But a dynamic team is sized from the
// fifteen-minute load average, so a machine that has just gone quiet still gets a team of one
// and recognition is several times slower than it need be. The machine as it is now decides.
bool shrinkTeams()
{
    const int others = otherRunnableThreads();
    if (others < 0)
        return true;
    const int processors = std::max(1, QThread::idealThreadCount());
    return others > processors / 4;
}

// The recognisers alive now. Tesseract keeps its language data in caches of its own that end
// with the library's static objects at exit, before a recogniser kept by a static owner would
// end: the engines are ended with the application instead (endEngines). Never freed, so it
// outlives every recogniser.
QMutex liveMutex;
QSet<TesseractRecognizer*>* live = new QSet<TesseractRecognizer*>;

void endEngines()
{
    QMutexLocker lock(&liveMutex);
    for (TesseractRecognizer* recognizer : std::as_const(*live))
        recognizer->end();
}

} // namespace

TesseractRecognizer::TesseractRecognizer()
    : m_timerContext(std::make_unique<QObject>())
    , m_quiet(new QTimer(m_timerContext.get()))
{
    m_pool.setMaxThreadCount(1);
    // The engine belongs to that one thread, which lives as long as the recogniser.
    m_pool.setExpiryTimeout(-1);
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(defaultQuietMs);
    QObject::connect(m_quiet, &QTimer::timeout, m_timerContext.get(), [this] {
        // Queued behind any recognition asked for meanwhile, which then keeps the engine it started.
        m_pool.start([this, asked = m_asked.load()] {
            if (m_asked.load() != asked || m_engines.empty())
                return;
            m_engines.clear();
            m_started = false;
            giveFreedMemoryBack();
        });
    });
    QMutexLocker lock(&liveMutex);
    static const bool routineAdded = [] {
        qAddPostRoutine(&endEngines);
        return true;
    }();
    Q_UNUSED(routineAdded);
    live->insert(this);
}

TesseractRecognizer::~TesseractRecognizer()
{
    {
        QMutexLocker lock(&liveMutex);
        live->remove(this);
    }
    end();
}

void TesseractRecognizer::end()
{
    m_pool.waitForDone();
    // The engines belong to the pool's thread, which is idle now.
    m_engines.clear();
    m_started = false;
}

void TesseractRecognizer::setQuietSpell(int ms)
{
    m_quiet->setInterval(ms);
}

bool TesseractRecognizer::hasEngine() const
{
    return m_started;
}

void TesseractRecognizer::noteRecognitionEnded()
{
    giveFreedMemoryBack();
    QMetaObject::invokeMethod(m_timerContext.get(), [quiet = m_quiet] { quiet->start(); });
}

QString TesseractRecognizer::dataFolder()
{
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    return prefix.isEmpty() ? QString::fromLatin1(systemDataFolder) : prefix;
}

QFuture<RecognitionResult> TesseractRecognizer::recognize(QImage image, std::function<bool()> isCancelled)
{
    ++m_asked;
    QMetaObject::invokeMethod(m_timerContext.get(), [quiet = m_quiet] { quiet->stop(); });
    return QtConcurrent::run(&m_pool, [this, image = std::move(image), isCancelled = std::move(isCancelled)] {
        RecognitionResult result = run(image, isCancelled);
        noteRecognitionEnded();
        return result;
    });
}

void TesseractRecognizer::preload()
{
    // On the pool's thread, ahead of any recognition asked for later: the engine is that thread's.
    QFuture<void> loading = QtConcurrent::run(&m_pool, [this] {
        omp_set_dynamic(shrinkTeams() ? 1 : 0);
        start();
    });
    Q_UNUSED(loading);
}

std::optional<RecognitionResult> TesseractRecognizer::start()
{
    if (!m_engines.empty())
        return std::nullopt;
    const QString folder = dataFolder();
    const QStringList names = QString::fromLatin1(languages).split(QLatin1Char('+'));
    QStringList missing;
    for (const QString& language : names) {
        if (!QFileInfo(QDir(folder).filePath(language + QStringLiteral(".traineddata"))).isReadable())
            missing.append(language);
    }
    if (!missing.isEmpty())
        return failure(RecognitionResult::Status::missingLanguageData, folder, missing);

    const QByteArray path = QFile::encodeName(folder);
    std::vector<std::unique_ptr<tesseract::TessBaseAPI>> engines;
    for (const QString& language : names) {
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        if (api->Init(path.constData(), language.toLatin1().constData(), tesseract::OEM_LSTM_ONLY) != 0)
            return failure(RecognitionResult::Status::failed,
                           QStringLiteral("the engine did not start with the language data in %1").arg(folder));
        // Without it, Chinese and Japanese lines come back with a space between the characters.
        api->SetVariable("preserve_interword_spaces", "1");
        engines.push_back(std::move(api));
    }
    m_engines = std::move(engines);
    m_started = true;
    return std::nullopt;
}

namespace {

// Screen grabs carry no resolution; this is the usual one of a screen.
constexpr int screenResolution = 96;
// A line read at least this confidently in a language that suits its script is kept.
constexpr float wellRead = 0.88f;
// Below this, the line's script is not to be trusted either: every language is tried.
constexpr float unreadable = 0.6f;
// What the lines are scaled up to.
constexpr double readableHeight = 32;
constexpr int largestUpscale = 4;

struct ReadLine {
    QString text;
    float confidence = 0;
    QRect box; // in the pixels of the image that was read
    int language = 0;
};

// Reads `image` with one engine; false when the reading was cancelled or failed.
bool readImage(tesseract::TessBaseAPI& api, const QImage& rgb, int resolution, tesseract::PageSegMode mode,
               const std::function<bool()>& isCancelled, int language, QList<ReadLine>& lines)
{
    api.SetPageSegMode(mode);
    api.SetImage(rgb.constBits(), rgb.width(), rgb.height(), 3, int(rgb.bytesPerLine()));
    api.SetSourceResolution(resolution);
    tesseract::ETEXT_DESC monitor;
    std::function<bool()> cancelTest = isCancelled;
    monitor.cancel = &cancelRequested;
    monitor.cancel_this = &cancelTest;
    const int status = api.Recognize(&monitor);
    if (status != 0 || (isCancelled && isCancelled())) {
        api.Clear();
        return false;
    }
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it) {
        do {
            const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!text)
                continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                continue;
            ReadLine line;
            line.text = QString::fromUtf8(text.get());
            line.confidence = std::clamp(it->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
            line.box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
            line.language = language;
            lines.append(line);
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    api.Clear();
    return true;
}

// The median height of the text lines Tesseract's page analysis finds; 0 without any.
double medianLineHeight(tesseract::TessBaseAPI& api, const QImage& rgb)
{
    api.SetPageSegMode(tesseract::PSM_AUTO);
    api.SetImage(rgb.constBits(), rgb.width(), rgb.height(), 3, int(rgb.bytesPerLine()));
    api.SetSourceResolution(screenResolution);
    QList<int> heights;
    std::unique_ptr<tesseract::PageIterator> it(api.AnalyseLayout());
    if (it) {
        do {
            int left = 0, top = 0, right = 0, bottom = 0;
            if (it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom) && bottom > top)
                heights.append(bottom - top);
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    api.Clear();
    if (heights.isEmpty())
        return 0;
    std::sort(heights.begin(), heights.end());
    return heights.at(heights.size() / 2);
}

} // namespace

QStringList TesseractRecognizer::languagesForScript(const QString& text)
{
    int han = 0, kana = 0, hangul = 0, latin = 0;
    for (const char32_t c : text.toUcs4()) {
        if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F))
            ++hangul;
        else if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
            ++kana;
        else if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF)
                 || (c >= 0x20000 && c <= 0x3134F))
            ++han;
        else if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7))
            ++latin;
    }
    // Korean and Japanese text holds Chinese characters and Latin words too: the script of its
    // own decides.
    if (hangul > 0)
        return {QStringLiteral("kor")};
    if (kana > 0)
        return {QStringLiteral("jpn")};
    if (han > 0)
        return {QStringLiteral("chi_sim"), QStringLiteral("chi_tra")};
    if (latin > 0)
        return {QStringLiteral("eng")};
    return {};
}

int TesseractRecognizer::upscaleFactor(double lineHeight)
{
    if (lineHeight <= 0 || lineHeight >= smallTextHeight)
        return 1;
    return std::clamp(int(std::ceil(readableHeight / lineHeight)), 2, largestUpscale);
}

RecognitionResult TesseractRecognizer::run(const QImage& image, const std::function<bool()>& isCancelled)
{
    if (isCancelled && isCancelled())
        return failure(RecognitionResult::Status::cancelled, {});
    // The setting belongs to the calling thread, so it is made here, for each recognition.
    omp_set_dynamic(shrinkTeams() ? 1 : 0);

    if (auto failed = start())
        return *failed;
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return failure(RecognitionResult::Status::failed, QStringLiteral("the image is empty"));
    auto cancelled = [] { return failure(RecognitionResult::Status::cancelled, {}); };
    auto unfinished = [&isCancelled, &cancelled] {
        return isCancelled && isCancelled() ? cancelled()
                                            : failure(RecognitionResult::Status::failed,
                                                      QStringLiteral("recognition did not finish"));
    };

    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const QStringList names = QString::fromLatin1(languages).split(QLatin1Char('+'));
    const int factor = upscaleFactor(medianLineHeight(*m_engines.at(m_preferred), rgb));
    if (factor > 1)
        rgb = rgb.scaled(rgb.size() * factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int resolution = screenResolution * factor;

    QList<ReadLine> lines;
    if (!readImage(*m_engines.at(m_preferred), rgb, resolution, tesseract::PSM_AUTO, isCancelled, m_preferred, lines))
        return unfinished();

    // Lines the first language read poorly, or that are in a script of another language, are read
    // again on their own with the languages that suit them; the most confident reading stays.
    for (ReadLine& line : lines) {
        const QStringList suited = languagesForScript(line.text);
        const bool suits = suited.isEmpty() || suited.contains(names.at(line.language));
        if (suits && line.confidence >= wellRead)
            continue;
        QList<int> tries;
        for (int language = 0; language < names.size(); ++language) {
            if (language != line.language && (line.confidence < unreadable || suited.contains(names.at(language))))
                tries.append(language);
        }
        const int margin = std::max(2, line.box.height() / 4);
        const QImage strip = rgb.copy(line.box.adjusted(-margin, -margin, margin, margin));
        for (const int language : tries) {
            QList<ReadLine> again;
            if (!readImage(*m_engines.at(language), strip, resolution, tesseract::PSM_SINGLE_LINE, isCancelled, language,
                           again))
                return unfinished();
            if (again.size() != 1 || again.first().text.trimmed().isEmpty())
                continue;
            const ReadLine& other = again.first();
            // A language of the line's own script wins a near tie against one of another script.
            const bool otherSuits = suited.contains(names.at(language));
            const float bonus = otherSuits && !suits ? 0.03f : 0.0f;
            if (other.confidence + bonus > line.confidence) {
                line.text = other.text;
                line.confidence = other.confidence;
                line.language = language;
            }
        }
    }
    if (isCancelled && isCancelled())
        return cancelled();

    // The language that read most of this image goes first on the next one: a screen seldom
    // changes its language from one grab to the next.
    QList<int> read(names.size(), 0);
    for (const ReadLine& line : lines)
        read[line.language] += int(line.text.size());
    if (!lines.isEmpty())
        m_preferred = int(std::max_element(read.begin(), read.end()) - read.begin());

    RecognitionResult result;
    const double width = rgb.width();
    const double height = rgb.height();
    for (const ReadLine& line : lines) {
        RecognizedText text;
        text.text = line.text;
        text.confidence = line.confidence;
        const QRect& box = line.box;
        text.boundingBox = QRectF(box.left() / width, 1.0 - (box.bottom() + 1) / height, box.width() / width,
                                  box.height() / height);
        result.candidates.append(text);
    }
    return result;
}

} // namespace Platform
