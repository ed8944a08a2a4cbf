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
            if (m_asked.load() != asked || !m_api)
                return;
            m_api.reset();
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
    // The engine belongs to the pool's thread, which is idle now.
    m_api.reset();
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
    if (m_api)
        return std::nullopt;
    const QString folder = dataFolder();
    QStringList missing;
    for (const QString& language : QString::fromLatin1(languages).split(QLatin1Char('+'))) {
        if (!QFileInfo(QDir(folder).filePath(language + QStringLiteral(".traineddata"))).isReadable())
            missing.append(language);
    }
    if (!missing.isEmpty())
        return failure(RecognitionResult::Status::missingLanguageData, folder, missing);

    auto api = std::make_unique<tesseract::TessBaseAPI>();
    const QByteArray path = QFile::encodeName(folder);
    if (api->Init(path.constData(), languages, tesseract::OEM_LSTM_ONLY) != 0)
        return failure(RecognitionResult::Status::failed,
                       QStringLiteral("the engine did not start with the language data in %1").arg(folder));
    api->SetPageSegMode(tesseract::PSM_AUTO);
    // Without it, Chinese and Japanese lines come back with a space between the characters.
    api->SetVariable("preserve_interword_spaces", "1");
    m_api = std::move(api);
    m_started = true;
    return std::nullopt;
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

    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    m_api->SetImage(rgb.constBits(), rgb.width(), rgb.height(), 3, int(rgb.bytesPerLine()));
    // Screen grabs carry no resolution; this is the usual one of a screen.
    m_api->SetSourceResolution(96);

    tesseract::ETEXT_DESC monitor;
    std::function<bool()> cancelTest = isCancelled;
    monitor.cancel = &cancelRequested;
    monitor.cancel_this = &cancelTest;
    const int status = m_api->Recognize(&monitor);
    if (isCancelled && isCancelled()) {
        m_api->Clear();
        return failure(RecognitionResult::Status::cancelled, {});
    }
    if (status != 0) {
        m_api->Clear();
        return failure(RecognitionResult::Status::failed, QStringLiteral("recognition did not finish"));
    }

    RecognitionResult result;
    const double width = rgb.width();
    const double height = rgb.height();
    std::unique_ptr<tesseract::ResultIterator> it(m_api->GetIterator());
    if (it) {
        do {
            const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!text)
                continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                continue;
            RecognizedText line;
            line.text = QString::fromUtf8(text.get());
            line.confidence = std::clamp(it->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
            line.boundingBox = QRectF(left / width, 1.0 - bottom / height, (right - left) / width, (bottom - top) / height);
            result.candidates.append(line);
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    m_api->Clear();
    return result;
}

} // namespace Platform
