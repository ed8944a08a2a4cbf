/*
 * Turns buffers of one fixed input format into mono buffers of one fixed output format. Samples
 * are first read as floats and mixed down to one channel, then resampled if the rates differ, and
 * last written as float32 or int16. The resampler carries state from one buffer to the next, so a
 * converter serves a single stream whose buffers arrive in order.
 */
#include "SoxrAudioConverter.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// Scales integers by their full range, so int16 -32768 gives -1.0 and 16384 gives 0.5; floats are
// passed on unclamped. The copy through memcpy avoids relying on the alignment of the bytes.
float sampleAt(const char* data, SpeechAudioFormat::SampleType type, qsizetype index)
{
    switch (type) {
    case SpeechAudioFormat::SampleType::int16: {
        qint16 value;
        std::memcpy(&value, data + index * 2, 2);
        return float(value) / 32768.0f;
    }
    case SpeechAudioFormat::SampleType::int32: {
        qint32 value;
        std::memcpy(&value, data + index * 4, 4);
        // Divided as a double, because a float cannot hold all 32 bits.
        return float(double(value) / 2147483648.0);
    }
    case SpeechAudioFormat::SampleType::float32:
        break;
    }
    float value;
    std::memcpy(&value, data + index * 4, 4);
    return value;
}

} // namespace

std::vector<float> SoxrAudioConverter::monoSamples(const SpeechAudioBuffer& buffer)
{
    const SpeechAudioFormat& format = buffer.format;
    const qsizetype frames = buffer.frameCount();
    const int channels = format.channelCount;
    std::vector<float> mono(size_t(std::max<qsizetype>(frames, 0)), 0.0f);
    const char* data = buffer.samples.constData();
    for (qsizetype frame = 0; frame < frames; ++frame) {
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel) {
            // With two channels, sample 1 of frame 3 is at index 7 when interleaved; in a planar
            // buffer of 100 frames it is at 103.
            const qsizetype index = format.interleaved ? frame * channels + channel : channel * frames + frame;
            sum += sampleAt(data, format.sampleType, index);
        }
        // The average keeps the mix within the range of its channels: 0.5 and -0.1 give 0.2.
        mono[size_t(frame)] = sum / float(channels);
    }
    return mono;
}

std::unique_ptr<SoxrAudioConverter> SoxrAudioConverter::make(SpeechAudioFormat input, SpeechAudioFormat output)
{
    if (!input.isValid() || !output.isValid() || output.channelCount != 1
        || output.sampleType == SpeechAudioFormat::SampleType::int32)
        return nullptr;
    soxr_t resampler = nullptr;
    // With equal rates the resampler stays null, and convert() passes the mixed samples straight
    // on.
    if (input.sampleRate != output.sampleRate) {
        soxr_error_t error = nullptr;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
        // One thread: a caption stream converts small buffers, where a team of threads costs more
        // than it saves.
        const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
        // One channel is enough, since the mixing comes before the resampling.
        resampler = soxr_create(input.sampleRate, output.sampleRate, 1, &error, &io, &quality, &runtime);
        if (error || !resampler)
            return nullptr;
    }
    return std::unique_ptr<SoxrAudioConverter>(new SoxrAudioConverter(input, output, resampler));
}

// Takes ownership of the resampler, which may be null.
SoxrAudioConverter::SoxrAudioConverter(SpeechAudioFormat input, SpeechAudioFormat output, soxr_t resampler)
    : m_input(input)
    , m_output(output)
    , m_resampler(resampler)
{
}

SoxrAudioConverter::~SoxrAudioConverter()
{
    if (m_resampler)
        soxr_delete(m_resampler);
}

// An empty result is not always a failure: the resampler may hold back the first samples until its
// filter has enough input.
std::optional<SpeechAudioBuffer> SoxrAudioConverter::convert(const SpeechAudioBuffer& input)
{
    if (!(input.format == m_input) || input.frameCount() == 0)
        return std::nullopt;
    std::vector<float> mono = monoSamples(input);
    std::vector<float> resampled;
    if (m_resampler) {
        const double ratio = double(m_output.sampleRate) / double(std::max(m_input.sampleRate, 1));
        // Rounded up, so 100 samples from 48000 to 16000 Hz get room for 34.
        const size_t capacity = std::max<size_t>(size_t(std::ceil(double(mono.size()) * ratio)), 1);
        resampled.resize(capacity);
        size_t used = 0;
        size_t produced = 0;
        if (soxr_process(m_resampler, mono.data(), mono.size(), &used, resampled.data(), capacity, &produced))
            return std::nullopt;
        resampled.resize(produced);
    } else {
        resampled = std::move(mono);
    }
    if (resampled.empty())
        return std::nullopt;

    SpeechAudioBuffer out{m_output, {}};
    if (m_output.sampleType == SpeechAudioFormat::SampleType::float32) {
        out.samples = QByteArray(reinterpret_cast<const char*>(resampled.data()), qsizetype(resampled.size() * sizeof(float)));
        return out;
    }
    out.samples.resize(qsizetype(resampled.size() * sizeof(qint16)));
    auto* samples = reinterpret_cast<qint16*>(out.samples.data());
    // The upper limit is one step below 1.0, so full scale becomes 32767; 32768 would not fit an
    // int16. At the other end, -1.0 becomes -32768.
    for (size_t i = 0; i < resampled.size(); ++i)
        samples[i] = qint16(std::lround(std::clamp(resampled[i], -1.0f, 32767.0f / 32768.0f) * 32768.0f));
    return out;
}

} // namespace Platform
