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
constexpr float wellRead = 0.9f;
// A line in kana or Hangul read at least this confidently as one line by the Japanese or Korean
// model is kept: such lines, read right, came out at 0.84 to 0.92.
constexpr float ownScriptRead = 0.8f;
// Below this, the line's script is not to be trusted either: every language is tried.
constexpr float unreadable = 0.6f;
// What the lines are scaled up to at least, by a factor of 2 or 4: lines of interface text scaled
// by 3 came back with more look-alikes (the 三 of 十三 read as ニ, 體 as 体) than the same lines
// scaled by 2 or 4.
constexpr double readableHeight = 30;
constexpr int largestUpscale = 4;

struct ReadLine {
    QString text;
    float confidence = 0;
    QRect box; // in the pixels of the image that was read
    int language = 0;
};

// A gap between two words of a line wider than this many times the line's height parts runs of
// text that only share a row: the cells of a sheet drawn without grid lines, the columns of a
// table, a label and its shortcut. Spaces between words, justified ones included, stay well
// below it; so does the gap that row piecing (rowsOf) and widening (widenedToInk) bridge, so the
// runs stay apart.
constexpr double runGap = 2.5;

struct ReadWord {
    QString text;
    float confidence = 0;
    QRect box;
};

// `line` as the runs its words make, each run a line of its own: the line's text from the run's
// first word to its last (the spacing as read), the words' mean confidence, their width and the
// line's height. The line as it is when no gap parts it or a word is not found in its text.
QList<ReadLine> runsOf(const ReadLine& line, const QList<ReadWord>& words)
{
    if (words.size() < 2)
        return {line};
    QList<qsizetype> starts;
    qsizetype from = 0;
    for (const ReadWord& word : words) {
        const qsizetype at = line.text.indexOf(word.text, from);
        if (word.text.isEmpty() || at < 0)
            return {line};
        starts.append(at);
        from = at + word.text.size();
    }
    const double widest = runGap * line.box.height();
    QList<ReadLine> runs;
    qsizetype first = 0;
    for (qsizetype i = 1; i <= words.size(); ++i) {
        if (i < words.size() && words.at(i).box.left() - words.at(i - 1).box.right() - 1 <= widest)
            continue;
        ReadLine run = line;
        const qsizetype end = starts.at(i - 1) + words.at(i - 1).text.size();
        run.text = line.text.mid(starts.at(first), end - starts.at(first));
        float confidence = 0;
        int left = words.at(first).box.left(), right = words.at(first).box.right();
        for (qsizetype w = first; w < i; ++w) {
            confidence += words.at(w).confidence;
            left = std::min(left, words.at(w).box.left());
            right = std::max(right, words.at(w).box.right());
        }
        run.confidence = confidence / float(i - first);
        run.box = QRect(QPoint(left, line.box.top()), QPoint(right, line.box.bottom()));
        runs.append(run);
        first = i;
    }
    if (runs.size() == 1)
        return {line};
    return runs;
}

// Reads `image` with one engine; false when the reading was cancelled or failed. With `splitRuns`,
// a line is given as the runs of text a wide gap parts (runsOf).
bool readImage(tesseract::TessBaseAPI& api, const QImage& rgb, int resolution, tesseract::PageSegMode mode,
               const std::function<bool()>& isCancelled, int language, QList<ReadLine>& lines, bool splitRuns = false)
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
    auto boxAt = [](const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level, QRect& box) {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!it.BoundingBox(level, &left, &top, &right, &bottom))
            return false;
        box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
        return true;
    };
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it) {
        // Word by word; a line starts at its first word.
        std::optional<ReadLine> line;
        QList<ReadWord> words;
        auto finish = [&] {
            if (line)
                lines.append(splitRuns ? runsOf(*line, words) : QList<ReadLine>{*line});
            line.reset();
            words.clear();
        };
        do {
            if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                finish();
                const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
                ReadLine started;
                if (text && boxAt(*it, tesseract::RIL_TEXTLINE, started.box)) {
                    started.text = QString::fromUtf8(text.get());
                    started.confidence = std::clamp(it->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
                    started.language = language;
                    line = started;
                }
            }
            if (!line)
                continue;
            ReadWord word;
            const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
            if (text && boxAt(*it, tesseract::RIL_WORD, word.box)) {
                word.text = QString::fromUtf8(text.get());
                word.confidence = std::clamp(it->Confidence(tesseract::RIL_WORD) / 100.0f, 0.0f, 1.0f);
                words.append(word);
            }
        } while (it->Next(tesseract::RIL_WORD));
        finish();
    }
    api.Clear();
    return true;
}

// The height of the text lines Tesseract's page analysis finds, the median by width (a speck taken
// for a line weighs little); 0 without any.
double medianLineHeight(tesseract::TessBaseAPI& api, const QImage& rgb)
{
    api.SetPageSegMode(tesseract::PSM_AUTO);
    api.SetImage(rgb.constBits(), rgb.width(), rgb.height(), 3, int(rgb.bytesPerLine()));
    api.SetSourceResolution(screenResolution);
    QList<std::pair<int, int>> lines; // height, width
    qint64 total = 0;
    std::unique_ptr<tesseract::PageIterator> it(api.AnalyseLayout());
    if (it) {
        do {
            int left = 0, top = 0, right = 0, bottom = 0;
            if (it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom) && bottom > top && right > left) {
                lines.append({bottom - top, right - left});
                total += right - left;
            }
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    api.Clear();
    std::sort(lines.begin(), lines.end());
    qint64 seen = 0;
    for (const auto& [height, width] : std::as_const(lines)) {
        seen += width;
        if (2 * seen >= total)
            return height;
    }
    return 0;
}

// Lines of one row of text: Tesseract's page analysis breaks a line of small text scaled up into
// pieces (a gap between two characters taken for a column), which are read better as one line.
// Pieces are of about one height, overlap by most of it and lie less than two heights apart. A
// box much taller than wide (a rule between columns) is no text.
QList<QRect> rowsOf(QList<QRect> boxes)
{
    boxes.removeIf([](const QRect& box) { return box.height() > 2 * box.width(); });
    std::sort(boxes.begin(), boxes.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    QList<QRect> rows;
    for (const QRect& box : std::as_const(boxes)) {
        bool joined = false;
        for (QRect& row : rows) {
            const int overlap = std::min(row.bottom(), box.bottom()) - std::max(row.top(), box.top()) + 1;
            const int lower = std::min(row.height(), box.height());
            const int higher = std::max(row.height(), box.height());
            const int gap = box.left() - row.right();
            if (overlap * 2 > lower && 5 * lower > 3 * higher && gap < 2 * higher) {
                row = row.united(box);
                joined = true;
                break;
            }
        }
        if (!joined)
            rows.append(box);
    }
    std::sort(rows.begin(), rows.end(), [](const QRect& a, const QRect& b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    return rows;
}

// `row` widened to the text beside it in its band, a gap of up to two row heights away: page
// analysis leaves the end of a line of small text out at times. Ink is what differs clearly from
// the background just above and below the row; a stretch of columns all ink, wider than a
// stroke, is no text (the edge of a window or a field), and the row stops there.
QRect widenedToInk(const QImage& rgb, const QRect& row)
{
    const QRect band = row.intersected(rgb.rect());
    if (band.isEmpty())
        return row;
    QList<int> around;
    for (const int y : {row.top() - 2, row.bottom() + 2}) {
        if (y < 0 || y >= rgb.height())
            continue;
        for (int x = band.left(); x <= band.right(); ++x)
            around.append(qGray(rgb.pixel(x, y)));
    }
    if (around.isEmpty())
        return row;
    std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
    const int background = around.at(around.size() / 2);
    enum class Column { blank, text, solid };
    auto columnAt = [&](int x) {
        int ink = 0;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            if (std::abs(qGray(rgb.pixel(x, y)) - background) > 64)
                ++ink;
        }
        if (ink == 0)
            return Column::blank;
        return 20 * ink >= 17 * band.height() ? Column::solid : Column::text;
    };
    const int reach = 2 * row.height();
    const int widestStroke = std::max(4, row.height() / 3);
    QRect widened = row;
    for (const int step : {1, -1}) {
        int blank = 0;
        int solid = 0;
        for (int x = step > 0 ? row.right() + 1 : row.left() - 1; x >= 0 && x < rgb.width() && blank <= reach; x += step) {
            const Column column = columnAt(x);
            solid = column == Column::solid ? solid + 1 : 0;
            if (solid > widestStroke)
                break;
            if (column == Column::blank) {
                ++blank;
                continue;
            }
            blank = 0;
            if (solid > 0)
                continue;
            if (step > 0)
                widened.setRight(x);
            else
                widened.setLeft(x);
        }
    }
    return widened;
}

// Characters other than spaces.
qsizetype visibleLength(const QString& text)
{
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
}

} // namespace

namespace {

bool isLatinLetter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// How many letters of each script `text` holds.
struct ScriptCounts {
    int han = 0, kana = 0, hangul = 0, latin = 0;
};

ScriptCounts scriptCounts(const QString& text)
{
    ScriptCounts counts;
    for (const char32_t c : text.toUcs4()) {
        if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F))
            ++counts.hangul;
        else if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
            ++counts.kana;
        else if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF)
                 || (c >= 0x20000 && c <= 0x3134F))
            ++counts.han;
        else if (isLatinLetter(c))
            ++counts.latin;
    }
    return counts;
}

// Whether `text`, read by the model of `language`, is written in a script of that language's own
// that no other of the five models reads: Japanese with kana, Korean with Hangul, at least a
// quarter of its letters (one look-alike among Chinese characters is no Japanese).
bool inScriptOfItsOwn(const QString& text, const QString& language)
{
    const ScriptCounts counts = scriptCounts(text);
    const int letters = counts.han + counts.kana + counts.hangul + counts.latin;
    const int own = language == QLatin1String("jpn") ? counts.kana : language == QLatin1String("kor") ? counts.hangul : 0;
    return own > 0 && 4 * own >= letters;
}

} // namespace

QStringList TesseractRecognizer::languagesForScript(const QString& text)
{
    const auto [han, kana, hangul, latin] = scriptCounts(text);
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
    int factor = 2;
    while (factor < largestUpscale && factor * lineHeight < readableHeight)
        factor *= 2;
    return factor;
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

    QList<ReadLine> found;
    if (!readImage(*m_engines.at(m_preferred), rgb, resolution, tesseract::PSM_AUTO, isCancelled, m_preferred, found,
                   true))
        return unfinished();
    // Page analysis finds no text at all in some grabs of one label; read as one block of text
    // they give their lines.
    if (std::none_of(found.cbegin(), found.cend(), [](const ReadLine& line) { return !line.text.trimmed().isEmpty(); })
        && !readImage(*m_engines.at(m_preferred), rgb, resolution, tesseract::PSM_SINGLE_BLOCK, isCancelled,
                      m_preferred, found, true))
        return unfinished();

    // Each row the first language read as one line, well and in a script of its own, stays; every
    // other row is read again on its own as one line with the languages that suit what was read
    // (all of them when nothing was read well), and the most confident reading stays.
    QList<QRect> boxes;
    // A box without text is a picture or a rule, read as nothing.
    found.removeIf([](const ReadLine& line) { return line.text.trimmed().isEmpty(); });
    for (const ReadLine& line : std::as_const(found))
        boxes.append(line.box);
    QList<ReadLine> lines;
    // Widened, a row may take in pieces of itself that were too small to count as its own: the
    // largest rows go first, and a row mostly inside one taken already is that one.
    QList<std::pair<QRect, QRect>> rows; // as pieced together, as widened
    {
        QList<QRect> pieced = rowsOf(boxes);
        std::sort(pieced.begin(), pieced.end(), [](const QRect& a, const QRect& b) {
            return qint64(a.width()) * a.height() > qint64(b.width()) * b.height();
        });
        for (const QRect& row : std::as_const(pieced)) {
            const QRect widened = widenedToInk(rgb, row);
            const qint64 area = qint64(widened.width()) * widened.height();
            const bool inside = std::any_of(rows.cbegin(), rows.cend(), [&](const auto& taken) {
                const QRect common = taken.second.intersected(widened);
                return 2 * qint64(common.width()) * common.height() > area;
            });
            if (!inside)
                rows.append({row, widened});
        }
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return a.second.top() != b.second.top() ? a.second.top() < b.second.top() : a.second.left() < b.second.left();
        });
    }
    const int simplified = int(names.indexOf(QStringLiteral("chi_sim")));
    const int traditional = int(names.indexOf(QStringLiteral("chi_tra")));
    const int english = int(names.indexOf(QStringLiteral("eng")));
    const int japanese = int(names.indexOf(QStringLiteral("jpn")));
    auto otherChinese = [&](int language) {
        return language == simplified ? traditional : language == traditional ? simplified : -1;
    };
    // The languages that may have written what was read: those of its script; for Chinese
    // characters Japanese too (read by a model without kana); for Latin letters among another
    // script's characters English too (a shortcut or a short English word that a Chinese model
    // reads with a look-alike character or two).
    auto suitedTo = [&](const QString& text) {
        QStringList suited = languagesForScript(text);
        if (suited.contains(QStringLiteral("chi_sim")))
            suited.append(QStringLiteral("jpn"));
        const QList<uint> scalars = text.toUcs4();
        if (!suited.isEmpty() && !suited.contains(QStringLiteral("eng"))
            && std::any_of(scalars.cbegin(), scalars.cend(), [](uint c) { return isLatinLetter(c); }))
            suited.append(QStringLiteral("eng"));
        return suited;
    };

    for (const auto& [pieced, row] : std::as_const(rows)) {
        ReadLine best;
        best.box = row;
        best.language = -1;
        // Widened by more than a fringe of anti-aliasing, the row holds text page analysis left out.
        const int fringe = std::max(2, pieced.height() / 2);
        int pieces = pieced.left() - row.left() >= fringe || row.right() - pieced.right() >= fringe ? 1 : 0;
        for (const ReadLine& line : std::as_const(found)) {
            if (pieced.contains(line.box)) {
                ++pieces;
                best.text = line.text;
                best.confidence = line.confidence;
                best.language = line.language;
            }
        }
        const int margin = std::max(2, row.height() / 4);
        const QImage strip = rgb.copy(row.adjusted(-margin, -margin, margin, margin));
        // A row read well as a whole is not read again as a line in the same language; one read
        // less well may come out better on its own.
        QList<int> tried;
        if (pieces == 1 && best.confidence >= wellRead)
            tried.append(best.language);
        auto readAs = [&](int language) {
            if (tried.contains(language))
                return true;
            tried.append(language);
            QList<ReadLine> again;
            if (!readImage(*m_engines.at(language), strip, resolution, tesseract::PSM_SINGLE_LINE, isCancelled,
                           language, again))
                return false;
            if (again.size() != 1 || again.first().text.trimmed().isEmpty())
                return true;
            if (best.language < 0 || pieces != 1 || again.first().confidence > best.confidence) {
                best.text = again.first().text;
                best.confidence = again.first().confidence;
                best.language = language;
                // Another piece of the row is one of these now.
                pieces = 1;
            }
            return true;
        };
        // Whether `best` is kept without trying more languages: read confidently as one line, in a
        // language of its script, and for Chinese compared with the other Chinese model.
        // Simplified and Traditional Chinese share most characters, and either model reads the
        // other's text about as confidently, with a look-alike here and there; a screen may show
        // both, so no choice made on one row holds for another.
        // Kana and Hangul only the Japanese and Korean models read: no other model would read such
        // a row better once its own model has read it as one line fairly well.
        auto settled = [&] {
            if (best.language < 0 || pieces != 1)
                return false;
            if (best.confidence < wellRead
                && (best.confidence < ownScriptRead || !tried.contains(best.language)
                    || !inScriptOfItsOwn(best.text, names.at(best.language))))
                return false;
            const QStringList suited = suitedTo(best.text);
            if (!suited.isEmpty() && !suited.contains(names.at(best.language)))
                return false;
            const int other = otherChinese(best.language);
            return other < 0 || tried.contains(other);
        };
        // Pieces are read as one line with the language that read them first.
        if (pieces != 1 && !readAs(m_preferred))
            return unfinished();
        if (!settled()) {
            // The languages to try, those of the screens read last first, as the screen likely
            // shows one of them; the language that read the row unreadably goes last, after the
            // languages least likely to read it either: the other Chinese model when a Chinese one
            // could not (they read the same characters; kana, though, only the Japanese model
            // reads), both Chinese models when the Japanese one could not, and English when less
            // than half of what was read is Latin letters (each of the models reads Latin letters
            // as such). A mark or an icon is read as a character or two of nothing: trying every
            // language on each would make a grab of a whole window slow.
            const bool everyLanguage = best.confidence < unreadable && visibleLength(best.text) > 2;
            const QStringList suited = suitedTo(best.text);
            QList<int> order = m_recent;
            if (everyLanguage && best.language >= 0) {
                QList<int> unlikely;
                const ScriptCounts read = scriptCounts(best.text);
                if (2 * read.latin < read.han + read.kana + read.hangul + read.latin)
                    unlikely.append(english);
                if (best.language == japanese)
                    unlikely.append({simplified, traditional});
                else if (otherChinese(best.language) >= 0)
                    unlikely.append(otherChinese(best.language));
                unlikely.append(best.language);
                for (const int language : std::as_const(unlikely)) {
                    order.removeAll(language);
                    order.append(language);
                }
            }
            for (const int language : std::as_const(order)) {
                if (settled())
                    break;
                if (!everyLanguage && !suited.contains(names.at(language)))
                    continue;
                if (!readAs(language))
                    return unfinished();
            }
        }
        if (best.language >= 0 && !best.text.trimmed().isEmpty())
            lines.append(best);
    }
    if (isCancelled && isCancelled())
        return cancelled();

    // The language that read most of this image goes first on the next one: a screen seldom
    // changes its language from one grab to the next.
    QList<int> read(names.size(), 0);
    for (const ReadLine& line : lines)
        read[line.language] += int(line.text.size());
    if (!lines.isEmpty()) {
        m_preferred = int(std::max_element(read.begin(), read.end()) - read.begin());
        m_recent.removeAll(m_preferred);
        m_recent.prepend(m_preferred);
    }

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
