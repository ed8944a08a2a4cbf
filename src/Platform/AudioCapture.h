#pragma once

#include "Platform/SpeechRecognizer.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace Platform {

// Why audio could not be captured. Plain facts for the core to word: the detail is the sound
// server's own text (English), kept for the technical record.
struct AudioCaptureError {
    enum class Kind {
        // No sound server answers.
        noServer,
        // The server has no device for the source (no output to listen to, no input).
        noDevice,
        // The server refused the stream.
        streamFailed,
        // A running stream ended: the server went away or dropped it.
        disconnected,
    };

    Kind kind = Kind::streamFailed;
    QString detail;
};

// Turns audio of one input format into the output format it was made for. Keeps the state of
// its filter between calls, so one converter serves one continuous stream. Not thread-safe.
class AudioConverter {
public:
    virtual ~AudioConverter() = default;
    virtual SpeechAudioFormat inputFormat() const = 0;
    // The converted samples; none when the buffer is not in the input format or nothing came
    // out yet (a resampler holds back its first few samples).
    virtual std::optional<SpeechAudioBuffer> convert(const SpeechAudioBuffer& input) = 0;
};

// An open capture stream. Buffers reach its handler on the stream's own thread until close().
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Stops delivering at once and winds the stream down off the calling thread; returns without
    // waiting. Closing twice does nothing.
    virtual void close() = 0;
};

using AudioHandler = std::function<void(const SpeechAudioBuffer& buffer)>;
// Called at most once, on the stream's thread, when an open stream ends by itself.
using AudioErrorHandler = std::function<void(const AudioCaptureError& error)>;

// The microphone as the server describes it: its format (rate 0 and no channels when the machine
// has no microphone), or why the server could not be asked.
struct MicrophoneInfo {
    SpeechAudioFormat format{0, 0, SpeechAudioFormat::SampleType::int16, true};
    std::optional<AudioCaptureError> error;
};

// The outcome of an opening: the stream, or why there is none.
struct AudioOpening {
    std::shared_ptr<AudioStream> stream;
    std::optional<AudioCaptureError> error;
};

// The audio sources of live captions: the default input device and what the desktop plays.
// Every call returns at once; the futures finish on a thread of the backend's.
class AudioCapture {
public:
    static constexpr std::string_view moduleInterface = "com.brannic.VeltoraPro.AudioCapture/1";

    // The buffer size of the microphone, in frames.
    static constexpr int microphoneFrames = 1024;

    virtual ~AudioCapture() = default;

    virtual QFuture<MicrophoneInfo> microphone() = 0;
    // Opens the default input device in `format` (the one microphone() gave), delivering buffers
    // of `framesPerBuffer` frames.
    virtual QFuture<AudioOpening> openMicrophone(SpeechAudioFormat format, int framesPerBuffer, AudioHandler onAudio,
                                                 AudioErrorHandler onError)
        = 0;
    // Opens what the desktop plays, as 16 kHz mono float samples.
    virtual QFuture<AudioOpening> openSystemAudio(AudioHandler onAudio, AudioErrorHandler onError) = 0;
    // A converter from `input` to `output`; null when it cannot convert between them.
    virtual std::unique_ptr<AudioConverter> makeConverter(SpeechAudioFormat input, SpeechAudioFormat output) = 0;
};

} // namespace Platform
