#pragma once

#include "Platform/TextRecognizer.h"

#include <QThreadPool>

#include <memory>
#include <optional>

namespace tesseract {
class TessBaseAPI;
}

namespace Platform {

// Text recognition with one Tesseract engine for the life of the process, started at the first
// recognition with the five languages. The engine is not thread-safe: every recognition runs on
// this recogniser's own pool of one thread, which also puts them one after another. A failed
// start (missing language data) is that recognition's result and is tried again at the next one.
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

private:
    RecognitionResult run(const QImage& image, const std::function<bool()>& isCancelled);
    std::optional<RecognitionResult> start();

    QThreadPool m_pool;
    std::unique_ptr<tesseract::TessBaseAPI> m_api; // only touched on the pool's thread
};

} // namespace Platform
