#pragma once

#include "Platform/AudioCapture.h"
#include "Platform/SpeechRecognizer.h"

#include <QMutex>

#include <functional>
#include <memory>
#include <vector>

// Hands the audio of a caption session to the current recognition request. The audio threads
// append; the main thread switches the request at every recognition task and detaches it at a
// stop, under the same lock, so a buffer never reaches a request that was already replaced and
// buffers that arrive between sessions are dropped. Lives as long as the caption controller.
//
// With one source, buffers go to the request as they come. With two (`normalize`), each buffer is
// converted to 16 kHz mono float samples and the two sources are mixed onto one timeline: the
// span both have delivered goes out as their clipped sum, so the recogniser hears one second per
// second. A source that lags the other by more than 100 ms counts as silent over that stretch (a
// monitor delivers nothing while nothing plays), and the other goes through alone.
class SpeechBufferSink {
public:
    enum class Source { microphone, systemAudio };
    using ConverterFactory = std::function<std::unique_ptr<Platform::AudioConverter>(
        Platform::SpeechAudioFormat input, Platform::SpeechAudioFormat output)>;

    // 16 kHz, one channel, 32-bit float samples.
    static Platform::SpeechAudioFormat targetFormat();
    // How far one source may run ahead of a silent other, in target frames (100 ms).
    static constexpr qsizetype silenceFrames = 1600;

    // Where converters come from (the audio backend); without one, buffers that need converting
    // are dropped.
    void setConverterFactory(ConverterFactory factory);
    // Switches to `request` (none: drop what comes) and forgets the converter and the audio
    // waiting to be mixed.
    void set(std::shared_ptr<Platform::SpeechAudioBufferRequest> request);
    // Appends to the current request; nothing without one.
    void append(const Platform::SpeechAudioBuffer& buffer, bool normalize = false, Source source = Source::microphone);
    bool hasRequest() const;

    // How many converters were built since the sink was made, and whether one is kept now.
    int converterBuilds() const;
    bool hasConverter() const;

private:
    // The buffer in the target format, converting it with the kept converter; none when it
    // cannot be converted.
    std::optional<Platform::SpeechAudioBuffer> convert(const Platform::SpeechAudioBuffer& buffer);
    void mix(const Platform::SpeechAudioBuffer& converted, Source source);

    mutable QMutex m_mutex;
    std::shared_ptr<Platform::SpeechAudioBufferRequest> m_request;
    ConverterFactory m_factory;
    std::unique_ptr<Platform::AudioConverter> m_converter;
    int m_converterBuilds = 0;
    // Converted samples of each source not yet sent, oldest first.
    std::vector<float> m_pending[2];
};
