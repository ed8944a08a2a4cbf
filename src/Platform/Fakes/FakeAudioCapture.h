#pragma once

#include "Platform/AudioCapture.h"

#include <QList>
#include <QMutex>
#include <QPromise>

#include <atomic>
#include <memory>

namespace Platform {

// A stream the test feeds: deliver() and fail() call the handlers on a worker thread, as a
// sound server's thread would, and stop once the stream is closed.
class FakeAudioStream final : public AudioStream {
public:
    FakeAudioStream(AudioHandler onAudio, AudioErrorHandler onError);

    void close() override { m_closed = true; }
    bool isClosed() const { return m_closed; }

    // Whether the handler was called (not after close()).
    bool deliver(const SpeechAudioBuffer& buffer);
    bool fail(const AudioCaptureError& error);
    // Calls the error handler even after close(), as a server thread already inside it would.
    void failAfterClose(const AudioCaptureError& error);

private:
    AudioHandler m_onAudio;
    AudioErrorHandler m_onError;
    std::atomic<bool> m_closed{false};
};

// Answers as the test sets it. An opening or a question held with `hold...` stays pending until
// the test releases it, so a test can stop or restart a start that waits on it.
class FakeAudioCapture final : public AudioCapture {
public:
    QFuture<MicrophoneInfo> microphone() override;
    QFuture<AudioOpening> openMicrophone(SpeechAudioFormat format, int framesPerBuffer, AudioHandler onAudio,
                                         AudioErrorHandler onError) override;
    QFuture<AudioOpening> openSystemAudio(AudioHandler onAudio, AudioErrorHandler onError) override;
    std::unique_ptr<AudioConverter> makeConverter(SpeechAudioFormat input, SpeechAudioFormat output) override;

    // What the next questions answer.
    MicrophoneInfo microphoneInfo{SpeechAudioFormat{48000, 2, SpeechAudioFormat::SampleType::float32, true}, {}};
    std::optional<AudioCaptureError> microphoneOpenError;
    std::optional<AudioCaptureError> systemOpenError;
    bool holdSystemOpen = false;
    std::function<std::unique_ptr<AudioConverter>(SpeechAudioFormat, SpeechAudioFormat)> converterFactory;

    // Finishes the held system-audio opening as set above; whether one was held.
    bool releaseSystemOpen();
    bool hasHeldSystemOpen() const;

    // Streams opened so far, oldest first (closed ones included).
    QList<std::shared_ptr<FakeAudioStream>> microphoneStreams() const;
    QList<std::shared_ptr<FakeAudioStream>> systemStreams() const;
    int microphoneQuestions() const;
    QList<int> microphoneBufferSizes() const;

private:
    QFuture<AudioOpening> finish(std::optional<AudioCaptureError> error, std::shared_ptr<FakeAudioStream> stream);

    mutable QMutex m_mutex;
    int m_microphoneQuestions = 0;
    QList<int> m_bufferSizes;
    QList<std::shared_ptr<FakeAudioStream>> m_microphone;
    QList<std::shared_ptr<FakeAudioStream>> m_system;
    struct Held {
        std::shared_ptr<QPromise<AudioOpening>> promise;
        std::shared_ptr<FakeAudioStream> stream;
    };
    std::optional<Held> m_held;
};

} // namespace Platform
