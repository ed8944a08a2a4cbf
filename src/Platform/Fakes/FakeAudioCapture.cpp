/*
 * Plays the audio system for tests: opening a source makes a stream that holds the caller's
 * handlers, and the test then pushes buffers or errors through it. Opens answer with a finished
 * future, except a system open that is held until releaseSystemOpen() completes it. One mutex
 * guards the recorded streams, buffer sizes, question count and held open.
 */
#include "Platform/Fakes/FakeAudioCapture.h"

#include <QMutexLocker>

#include <thread>

namespace Platform {

FakeAudioStream::FakeAudioStream(AudioHandler onAudio, AudioErrorHandler onError)
    : m_onAudio(std::move(onAudio))
    , m_onError(std::move(onError))
{
}

bool FakeAudioStream::deliver(const SpeechAudioBuffer& buffer)
{
    if (m_closed)
        return false;
    // The handler runs on a thread other than the caller's, yet has returned before deliver()
    // does, so a test can check its effects at once. A handler that waits for the calling thread
    // would therefore deadlock.
    std::thread worker([this, buffer] { m_onAudio(buffer); });
    worker.join();
    return true;
}

bool FakeAudioStream::fail(const AudioCaptureError& error)
{
    if (m_closed)
        return false;
    failAfterClose(error);
    return true;
}

void FakeAudioStream::failAfterClose(const AudioCaptureError& error)
{
    // No check of m_closed here, so an error can still reach the handler after the stream was
    // closed; fail() adds that check.
    std::thread worker([this, error] { m_onError(error); });
    worker.join();
}

QFuture<MicrophoneInfo> FakeAudioCapture::microphone()
{
    {
        const QMutexLocker lock(&m_mutex);
        ++m_microphoneQuestions;
    }
    return QtFuture::makeReadyFuture(microphoneInfo);
}

QFuture<AudioOpening> FakeAudioCapture::finish(std::optional<AudioCaptureError> error,
                                               std::shared_ptr<FakeAudioStream> stream)
{
    return QtFuture::makeReadyFuture(error ? AudioOpening{nullptr, error} : AudioOpening{std::move(stream), std::nullopt});
}

QFuture<AudioOpening> FakeAudioCapture::openMicrophone(SpeechAudioFormat, int framesPerBuffer, AudioHandler onAudio,
                                                       AudioErrorHandler onError)
{
    auto stream = std::make_shared<FakeAudioStream>(std::move(onAudio), std::move(onError));
    {
        const QMutexLocker lock(&m_mutex);
        m_bufferSizes.append(framesPerBuffer);
        // The buffer size is recorded for each attempt, the stream only when the open succeeds.
        if (!microphoneOpenError)
            m_microphone.append(stream);
    }
    return finish(microphoneOpenError, stream);
}

QFuture<AudioOpening> FakeAudioCapture::openSystemAudio(AudioHandler onAudio, AudioErrorHandler onError)
{
    auto stream = std::make_shared<FakeAudioStream>(std::move(onAudio), std::move(onError));
    const QMutexLocker lock(&m_mutex);
    if (!holdSystemOpen) {
        if (!systemOpenError)
            m_system.append(stream);
        return finish(systemOpenError, stream);
    }
    // The future stays unfinished until releaseSystemOpen(); the promise is kept with its stream
    // so that both can be handed over together.
    auto promise = std::make_shared<QPromise<AudioOpening>>();
    QFuture<AudioOpening> future = promise->future();
    promise->start();
    m_held = Held{promise, stream};
    return future;
}

bool FakeAudioCapture::releaseSystemOpen()
{
    std::optional<Held> held;
    {
        const QMutexLocker lock(&m_mutex);
        // Taking the held open out under the lock means that only one caller can complete it; a
        // second call finds nothing and returns false.
        held.swap(m_held);
        // The error is read at release, so a test can still choose the outcome while the open is
        // held.
        if (held && !systemOpenError)
            m_system.append(held->stream);
    }
    if (!held)
        return false;
    // The result is published after the lock is released, so a continuation that calls back into
    // this object does not find the mutex taken.
    held->promise->addResult(systemOpenError ? AudioOpening{nullptr, systemOpenError}
                                             : AudioOpening{held->stream, std::nullopt});
    held->promise->finish();
    return true;
}

bool FakeAudioCapture::hasHeldSystemOpen() const
{
    const QMutexLocker lock(&m_mutex);
    return m_held.has_value();
}

std::unique_ptr<AudioConverter> FakeAudioCapture::makeConverter(SpeechAudioFormat input, SpeechAudioFormat output)
{
    // Without a factory the caller gets a null converter.
    return converterFactory ? converterFactory(input, output) : nullptr;
}

QList<std::shared_ptr<FakeAudioStream>> FakeAudioCapture::microphoneStreams() const
{
    const QMutexLocker lock(&m_mutex);
    // The list is a copy, but its streams are shared with this object.
    return m_microphone;
}

QList<std::shared_ptr<FakeAudioStream>> FakeAudioCapture::systemStreams() const
{
    const QMutexLocker lock(&m_mutex);
    return m_system;
}

int FakeAudioCapture::microphoneQuestions() const
{
    const QMutexLocker lock(&m_mutex);
    return m_microphoneQuestions;
}

QList<int> FakeAudioCapture::microphoneBufferSizes() const
{
    const QMutexLocker lock(&m_mutex);
    return m_bufferSizes;
}

} // namespace Platform
