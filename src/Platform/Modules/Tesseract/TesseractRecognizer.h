#pragma once

#include "Platform/TextRecognizer.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#include <memory>
#include <optional>

namespace tesseract {
class TessBaseAPI;
}

namespace Platform {

// Text recognition with one Tesseract engine, started at the first recognition with the five
// languages. The engine is not thread-safe: every recognition runs on this recogniser's own pool
// of one thread, which also puts them one after another. A failed start (missing language data)
// is that recognition's result and is tried again at the next one. The engine holds some 175 MB:
// after a quiet spell without recognitions it is ended (the next recognition starts it again), and
// each recognition gives the memory it freed back to the system.
class TesseractRecognizer final : public TextRecognizer {
public:
    // Tesseract's names of the five languages, in the order they are given to the engine.
    static constexpr const char* languages = "chi_sim+chi_tra+eng+jpn+kor";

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
    std::unique_ptr<tesseract::TessBaseAPI> m_api; // only touched on the pool's thread
    std::atomic<bool> m_started{false};
    // Recognitions asked for so far; a release made stale by a newer one does nothing.
    std::atomic<quint64> m_asked{0};
    // Lives on the thread that made the recogniser, which runs the quiet-spell timer.
    std::unique_ptr<QObject> m_timerContext;
    QTimer* m_quiet = nullptr;
};

} // namespace Platform
