#pragma once

#include "Platform/TextRecognizer.h"

namespace Platform {

// A recogniser whose candidates the test sets, in the recogniser's own form (bottom-left boxes),
// so the conversion into lines is what a test sees.
class FakeTextRecognizer final : public TextRecognizer {
public:
    QFuture<RecognitionResult> recognize(QImage image, std::function<bool()> isCancelled) override;

    RecognitionResult result;   // answered for every image
    QList<QImage> images;       // what was recognised, in order
};

} // namespace Platform
