#pragma once

#include "Platform/AudioCapture.h"

namespace Platform {

// Capture through the sound server's native protocol (PulseAudio, or PipeWire's pulse server):
// one threaded main loop and one record stream per source, never a server started on demand.
//   - The microphone is the server's default source in its own format; a default source that
//     is a monitor (what PulseAudio falls back to without an input device) means none.
//   - The system audio is the default sink's monitor, which the server resamples to 16 kHz mono
//     float. The program's own sound is part of it: a monitor cannot leave one client out.
class PulseAudioCapture final : public AudioCapture {
public:
    static constexpr const char* systemAudioThreadName = "com.brannic.VeltoraPro.captionSystemAudio";
    static constexpr const char* microphoneThreadName = "com.brannic.VeltoraPro.captionMicrophone";
    // The system audio's buffers: 20 ms at 16 kHz.
    static constexpr int systemAudioFrames = 320;

    QFuture<MicrophoneInfo> microphone() override;
    QFuture<AudioOpening> openMicrophone(SpeechAudioFormat format, int framesPerBuffer, AudioHandler onAudio,
                                         AudioErrorHandler onError) override;
    QFuture<AudioOpening> openSystemAudio(AudioHandler onAudio, AudioErrorHandler onError) override;
    std::unique_ptr<AudioConverter> makeConverter(SpeechAudioFormat input, SpeechAudioFormat output) override;
};

} // namespace Platform
