#pragma once

#include "Platform/TextRecognizer.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#include <memory>
#include <optional>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace Platform {

// Text recognition with Tesseract, one engine per language of the five, all started at the first
// recognition. Each image is read with the languages its lines are written in, not with all five
// at once (which mistakes characters of one script for look-alikes of another and takes several
// times as long): the whole image with the language that read the last one, then each line that
// this language reads poorly or that is in another script again with the languages of its script,
// those of the last images first, until one reads it well (a Chinese line is always read with both
// Chinese models; kana or Hangul that the Japanese or Korean model reads fairly well as one line is
// no other model's). Runs of text a wide gap parts within a line (a sheet's cells, an item and its
// shortcut) are lines of their own.
// Text smaller than about 20 pixels is scaled up first, as Tesseract reads interface-size text
// poorly. The engines are not thread-safe: every recognition runs on this recogniser's own pool of
// one thread, which also puts them one after another. A failed start (missing language data) is
// that recognition's result and is tried again at the next one. The engines hold some 175 MB:
// after a quiet spell without recognitions they are ended (the next recognition starts them
// again), and each recognition gives the memory it freed back to the system.
class TesseractRecognizer final : public TextRecognizer {
public:
    // Tesseract's names of the five languages, in the order they are tried.
    static constexpr const char* languages = "chi_sim+chi_tra+eng+jpn+kor";
    // Text whose lines are lower than this many pixels is scaled up before it is read.
    static constexpr int smallTextHeight = 20;
    // The languages whose models suit the script `text` is written in: Hangul, kana, Chinese
    // characters, Latin letters; none for text without letters (digits, punctuation).
    static QStringList languagesForScript(const QString& text);
    // How much an image whose text lines are `lineHeight` pixels high is scaled up (1: not at all;
    // else 2 or 4).
    static int upscaleFactor(double lineHeight);

    TesseractRecognizer();
    ~TesseractRecognizer() override;

    QFuture<RecognitionResult> recognize(QImage image, std::function<bool()> isCancelled) override;
    void preload() override;

    // Where the language data is read from: $TESSDATA_PREFIX when set, else the system's folder.
    static QString dataFolder();

    // Waits for the running recognitions and ends the engine; the next recognition starts it
    // again. Runs by itself when the application ends.
    void end();

    // How long the engine outlives the last recognition (tests shorten it).
    static constexpr int defaultQuietMs = 60'000;
    void setQuietSpell(int ms);
    bool hasEngine() const;

private:
    // Ends the engine on its thread once `quietMs` have passed since the last recognition ended.
    void noteRecognitionEnded();
    RecognitionResult run(const QImage& image, const std::function<bool()>& isCancelled);
    std::optional<RecognitionResult> start();

    QThreadPool m_pool;
    // One per language, in the order of `languages`; only touched on the pool's thread.
    std::vector<std::unique_ptr<tesseract::TessBaseAPI>> m_engines;
    // The language that read most lines of the last image, tried first on the next one.
    int m_preferred = 0;
    // The languages as the main language of the images read, the most recent first; those never
    // yet in the order of `languages`.
    QList<int> m_recent{0, 1, 2, 3, 4};
    std::atomic<bool> m_started{false};
    // Recognitions asked for so far; a release made stale by a newer one does nothing.
    std::atomic<quint64> m_asked{0};
    // Lives on the thread that made the recogniser, which runs the quiet-spell timer.
    std::unique_ptr<QObject> m_timerContext;
    QTimer* m_quiet = nullptr;
};

} // namespace Platform
