#pragma once

#include <QFuture>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

namespace Platform {

// One text candidate as the recogniser sees it: the best reading of one line.
struct RecognizedText {
    QString text;          // as recognised, untrimmed
    float confidence = 0;  // 0…1
    QRectF boundingBox;    // normalised to the image, origin at the bottom-left corner, y up

    bool operator==(const RecognizedText&) const = default;
};

// The outcome of one recognition. Plain facts only: the core turns them into messages.
struct RecognitionResult {
    enum class Status {
        ok,
        cancelled,
        // The languages' data files are missing: `missing` names them, `detail` the folder.
        missingLanguageData,
        // The engine could not start or could not read the image; `detail` says why.
        failed,
    };
    Status status = Status::ok;
    QList<RecognizedText> candidates; // in the recogniser's order
    QStringList missing;
    QString detail;
};

// On-device text recognition of the five languages (Simplified and Traditional Chinese, English,
// Japanese, Korean), at the accurate level. The Linux backend (Tesseract) is a module loaded on
// first use: Services::require<TextRecognizer>() may throw BackendModuleError.
class TextRecognizer {
public:
    static constexpr std::string_view moduleInterface = "com.brannic.VeltoraPro.TextRecognizer/1";

    virtual ~TextRecognizer() = default;

    // Recognises the lines of `image` off the calling thread. `isCancelled` is polled while the
    // recognition runs (from another thread); once it answers true the result is `cancelled`.
    // Several calls may be in flight; the backend runs them one after another.
    virtual QFuture<RecognitionResult> recognize(QImage image, std::function<bool()> isCancelled) = 0;
    // Starts the engine in the background, so that a recognition asked for soon (the studio's,
    // while the user is still selecting) does not wait for it. Harmless when it runs already;
    // a start that fails is tried again by the next recognition.
    virtual void preload() {}
};

} // namespace Platform
