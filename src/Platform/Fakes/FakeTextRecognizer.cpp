#include "Platform/Fakes/FakeTextRecognizer.h"

#include <QtConcurrent/QtConcurrentRun>

namespace Platform {

QFuture<RecognitionResult> FakeTextRecognizer::recognize(QImage image, std::function<bool()> isCancelled)
{
    images.append(image);
    // Answered from another thread, as the real recogniser is, so callers cannot rely on an
    // answer that is ready at once.
    return QtConcurrent::run([answer = result, isCancelled] {
        if (isCancelled && isCancelled()) {
            RecognitionResult cancelled;
            cancelled.status = RecognitionResult::Status::cancelled;
            return cancelled;
        }
        return answer;
    });
}

} // namespace Platform
