#pragma once

#include "Platform/AudioCapture.h"

#include <vector>

typedef struct soxr* soxr_t;

namespace Platform {

// Converts PCM of any rate, channel count and sample type into one channel (the channels'
// average) at the output rate, as 32-bit float or 16-bit samples, resampling with libsoxr.
class SoxrAudioConverter final : public AudioConverter {
public:
    // Null when the formats are not valid or the output has more than one channel.
    static std::unique_ptr<SoxrAudioConverter> make(SpeechAudioFormat input, SpeechAudioFormat output);
    ~SoxrAudioConverter() override;

    SpeechAudioFormat inputFormat() const override { return m_input; }
    std::optional<SpeechAudioBuffer> convert(const SpeechAudioBuffer& input) override;

    // The whole buffer as one channel of float samples (no resampling).
    static std::vector<float> monoSamples(const SpeechAudioBuffer& buffer);

private:
    SoxrAudioConverter(SpeechAudioFormat input, SpeechAudioFormat output, soxr_t resampler);

    const SpeechAudioFormat m_input;
    const SpeechAudioFormat m_output;
    soxr_t m_resampler = nullptr;
};

} // namespace Platform
