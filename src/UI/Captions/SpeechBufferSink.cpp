/*
 * Feeds captured audio from two sources into one speech request. A buffer either reaches the
 * request untouched, or is converted to 16 kHz mono float and summed with the other source through
 * two pending queues. One mutex guards the request, the queues and the converter; convert and mix
 * take no lock themselves and rely on append holding it. Audio that arrives while no request is
 * set is dropped.
 */
#include "UI/Captions/SpeechBufferSink.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>

using Platform::SpeechAudioBuffer;
using Platform::SpeechAudioFormat;

namespace {

// Mono samples carry the same bytes interleaved or not.
bool sameLayout(const SpeechAudioFormat& a, const SpeechAudioFormat& b)
{
    return a.sampleRate == b.sampleRate && a.channelCount == b.channelCount && a.sampleType == b.sampleType
           && (a.channelCount == 1 || a.interleaved == b.interleaved);
}

} // namespace

SpeechAudioFormat SpeechBufferSink::targetFormat()
{
    return SpeechAudioFormat{16000, 1, SpeechAudioFormat::SampleType::float32, false};
}

void SpeechBufferSink::setConverterFactory(ConverterFactory factory)
{
    const QMutexLocker lock(&m_mutex);
    m_factory = std::move(factory);
    // Dropping the old converter makes the next buffer that needs one go through the new factory.
    m_converter.reset();
}

void SpeechBufferSink::set(std::shared_ptr<Platform::SpeechAudioBufferRequest> request)
{
    const QMutexLocker lock(&m_mutex);
    m_request = std::move(request);
    // A new request starts without converter state or unmixed samples left from the previous one.
    m_converter.reset();
    m_pending[0].clear();
    m_pending[1].clear();
}

void SpeechBufferSink::append(const SpeechAudioBuffer& buffer, bool normalize, Source source)
{
    const QMutexLocker lock(&m_mutex);
    if (!m_request)
        return;
    // This path ignores the source and bypasses the queues, so such buffers are never mixed.
    if (!normalize) {
        m_request->append(buffer);
        return;
    }
    if (const std::optional<SpeechAudioBuffer> converted = convert(buffer))
        mix(*converted, source);
}

std::optional<SpeechAudioBuffer> SpeechBufferSink::convert(const SpeechAudioBuffer& buffer)
{
    const SpeechAudioFormat target = targetFormat();
    // Less than one frame holds no sample to mix, whatever its layout: it is dropped here, before
    // the mixer copies nothing out of a buffer with no data.
    if (!buffer.format.isValid() || buffer.frameCount() == 0)
        return std::nullopt;
    // Only the format label changes here: interleaved mono goes out marked as the target, with the
    // same bytes.
    if (sameLayout(buffer.format, target))
        return SpeechAudioBuffer{target, buffer.samples};
    // The converter is reused while the input format stays the same.
    if (!m_converter || !(m_converter->inputFormat() == buffer.format)) {
        m_converter.reset();
        if (m_factory) {
            // One that cannot be made stays none, and the next buffer tries again.
            m_converter = m_factory(buffer.format, target);
            if (m_converter)
                ++m_converterBuilds;
        }
    }
    if (!m_converter)
        return std::nullopt;
    std::optional<SpeechAudioBuffer> out = m_converter->convert(buffer);
    if (!out || out->frameCount() == 0)
        return std::nullopt;
    return out;
}

void SpeechBufferSink::mix(const SpeechAudioBuffer& converted, Source source)
{
    const qsizetype frames = converted.frameCount();
    std::vector<float>& mine = m_pending[source == Source::microphone ? 0 : 1];
    const size_t start = mine.size();
    mine.resize(start + size_t(frames));
    // One frame is one float here, which holds only because convert delivers mono float32.
    std::memcpy(mine.data() + start, converted.samples.constData(), size_t(frames) * sizeof(float));

    std::vector<float>& a = m_pending[0];
    std::vector<float>& b = m_pending[1];
    std::vector<float> out;
    // With 480 samples pending in one queue and 320 in the other, 320 sums go out and 160 stay
    // queued. A sum such as 0.8 + 0.5 is clamped to 1.0.
    const size_t both = std::min(a.size(), b.size());
    if (both > 0) {
        out.resize(both);
        for (size_t i = 0; i < both; ++i)
            out[i] = std::clamp(a[i] + b[i], -1.0f, 1.0f);
        a.erase(a.begin(), a.begin() + qsizetype(both));
        b.erase(b.begin(), b.begin() + qsizetype(both));
    }
    // Only one of the two can hold samples now: past its lead, the other was silent.
    for (std::vector<float>* ahead : {&a, &b}) {
        // A lead of up to silenceFrames waits for the other source. With 100 samples more than
        // that, the oldest 100 go out unmixed, after the sums, so time order is kept.
        if (ahead->size() > size_t(silenceFrames)) {
            const size_t alone = ahead->size() - size_t(silenceFrames);
            out.insert(out.end(), ahead->begin(), ahead->begin() + qsizetype(alone));
            ahead->erase(ahead->begin(), ahead->begin() + qsizetype(alone));
        }
    }
    if (out.empty())
        return;
    SpeechAudioBuffer mixed{targetFormat(), QByteArray(reinterpret_cast<const char*>(out.data()),
                                                      qsizetype(out.size() * sizeof(float)))};
    // The request cannot be null: append checked it under the lock still held.
    m_request->append(mixed);
}

bool SpeechBufferSink::hasRequest() const
{
    const QMutexLocker lock(&m_mutex);
    return bool(m_request);
}

int SpeechBufferSink::converterBuilds() const
{
    const QMutexLocker lock(&m_mutex);
    return m_converterBuilds;
}

bool SpeechBufferSink::hasConverter() const
{
    const QMutexLocker lock(&m_mutex);
    return bool(m_converter);
}
