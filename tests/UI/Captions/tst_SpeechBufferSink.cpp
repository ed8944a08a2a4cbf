// The caption sink over the real converter of the audio module (libsoxr).
#include "UI/Captions/SpeechBufferSink.h"

#include "Platform/Fakes/FakeSpeechRecognizer.h"
#include "SoxrAudioConverter.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <thread>

using Platform::FakeSpeechAudioBufferRequest;
using Platform::SpeechAudioBuffer;
using Platform::SpeechAudioFormat;
using Source = SpeechBufferSink::Source;
using Type = SpeechAudioFormat::SampleType;

namespace {

SpeechAudioBuffer constant(SpeechAudioFormat format, qsizetype frames, float value)
{
    std::vector<float> samples(size_t(frames * format.channelCount), value);
    SpeechAudioBuffer buffer{format, {}};
    if (format.sampleType == Type::float32) {
        buffer.samples = QByteArray(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 4));
    } else {
        buffer.samples.resize(qsizetype(samples.size() * 2));
        auto* out = reinterpret_cast<qint16*>(buffer.samples.data());
        for (size_t i = 0; i < samples.size(); ++i)
            out[i] = qint16(std::lround(samples[i] * 32767));
    }
    return buffer;
}

std::vector<float> floats(const QList<SpeechAudioBuffer>& buffers)
{
    std::vector<float> all;
    for (const SpeechAudioBuffer& buffer : buffers) {
        const size_t start = all.size();
        all.resize(start + size_t(buffer.frameCount()));
        std::memcpy(all.data() + start, buffer.samples.constData(), size_t(buffer.frameCount()) * 4);
    }
    return all;
}

const SpeechAudioFormat stereo48k{48000, 2, Type::float32, true};
const SpeechAudioFormat monitor16k{16000, 1, Type::float32, true};

} // namespace

class SpeechBufferSinkTest : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeSpeechAudioBufferRequest> request;
    std::unique_ptr<SpeechBufferSink> sink;

private Q_SLOTS:
    void init()
    {
        sink = std::make_unique<SpeechBufferSink>();
        sink->setConverterFactory([](SpeechAudioFormat in, SpeechAudioFormat out) -> std::unique_ptr<Platform::AudioConverter> {
            return Platform::SoxrAudioConverter::make(in, out);
        });
        request = std::make_shared<FakeSpeechAudioBufferRequest>(Platform::SpeechRequestOptions{});
        sink->set(request);
    }

    // One buffer of the microphone, converted alone (the other source silent long enough).
    void convertsToSixteenKilohertzMono()
    {
        for (int i = 0; i < 10; ++i)
            sink->append(constant(stereo48k, 1024, 0.5f), true, Source::microphone);
        const QList<SpeechAudioBuffer> out = request->buffers();
        QVERIFY(!out.isEmpty());
        for (const SpeechAudioBuffer& buffer : out) {
            QCOMPARE(buffer.format, SpeechBufferSink::targetFormat());
            QVERIFY2(buffer.frameCount() <= 10 * 342, qPrintable(QString::number(buffer.frameCount())));
        }
        QCOMPARE(sink->converterBuilds(), 1);

        // The converter itself: one 1024-frame buffer gives at most 342 frames.
        auto converter = Platform::SoxrAudioConverter::make(stereo48k, SpeechBufferSink::targetFormat());
        qsizetype total = 0;
        for (int i = 0; i < 10; ++i) {
            const auto converted = converter->convert(constant(stereo48k, 1024, 0.5f));
            const qsizetype frames = converted ? converted->frameCount() : 0;
            QVERIFY(frames <= 342);
            total += frames;
        }
        QVERIFY2(total > 2800, qPrintable(QString::number(total)));
    }

    void reusesTheConverterUntilTheFormatChanges()
    {
        for (int i = 0; i < 4; ++i)
            sink->append(constant(stereo48k, 1024, 0.1f), true, Source::microphone);
        QCOMPARE(sink->converterBuilds(), 1);
        const SpeechAudioFormat mono44k{44100, 1, Type::int16, true};
        sink->append(constant(mono44k, 1024, 0.1f), true, Source::microphone);
        QCOMPARE(sink->converterBuilds(), 2);
        sink->append(constant(mono44k, 1024, 0.1f), true, Source::microphone);
        QCOMPARE(sink->converterBuilds(), 2);
        QVERIFY(sink->hasConverter());
        sink->set(request);
        QVERIFY(!sink->hasConverter());
        sink->append(constant(mono44k, 1024, 0.1f), true, Source::microphone);
        QCOMPARE(sink->converterBuilds(), 3);
    }

    void targetFormatPassesAndSingleSourcesGoUnchanged()
    {
        // Already 16 kHz mono float: no converter, the same samples.
        for (int i = 0; i < 20; ++i)
            sink->append(constant(monitor16k, 1000, 0.25f), true, Source::systemAudio);
        QCOMPARE(sink->converterBuilds(), 0);
        const std::vector<float> out = floats(request->buffers());
        QCOMPARE(qsizetype(out.size()), 20000 - SpeechBufferSink::silenceFrames);
        QVERIFY(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.25f; }));

        // Without normalisation a buffer goes as it came.
        auto single = std::make_shared<FakeSpeechAudioBufferRequest>(Platform::SpeechRequestOptions{});
        sink->set(single);
        const SpeechAudioBuffer raw = constant(stereo48k, 1024, 0.3f);
        sink->append(raw, false, Source::microphone);
        QCOMPARE(single->buffers().size(), 1);
        QCOMPARE(single->buffers().first().samples, raw.samples);
        QCOMPARE(single->buffers().first().format, stereo48k);

        // No request: nothing is appended anywhere.
        sink->set(nullptr);
        sink->append(raw, false, Source::microphone);
        sink->append(raw, true, Source::microphone);
        QCOMPARE(single->buffers().size(), 1);
        QVERIFY(!sink->hasRequest());
    }

    // Both sources for one second, delivered as the two streams deliver them: one second comes out,
    // the sum of the two, clipped.
    void bothSourcesShareOneTimeline_data()
    {
        QTest::addColumn<float>("microphone");
        QTest::addColumn<float>("system");
        QTest::addColumn<float>("expected");
        QTest::newRow("sum") << 0.25f << 0.5f << 0.75f;
        QTest::newRow("clipped") << 0.8f << 0.7f << 1.0f;
    }
    void bothSourcesShareOneTimeline()
    {
        QFETCH(float, microphone);
        QFETCH(float, system);
        QFETCH(float, expected);
        // 47 microphone buffers of 1024 frames at 48 kHz are 1.003 s; the monitor sends 16 000 frames.
        qsizetype systemSent = 0;
        for (int i = 0; i < 47; ++i) {
            sink->append(constant(stereo48k, 1024, microphone), true, Source::microphone);
            const qsizetype due = std::min<qsizetype>(16000, qsizetype((i + 1) * 1024 / 3.0));
            sink->append(constant(monitor16k, due - systemSent, system), true, Source::systemAudio);
            systemSent = due;
        }
        const std::vector<float> out = floats(request->buffers());
        // Not two seconds (the sources one after the other); one, less what the resampler holds
        // back (about 35 ms).
        QVERIFY2(out.size() >= 15000 && out.size() <= 16000, qPrintable(QString::number(out.size())));
        // Past the resampler's first samples, the steady sum.
        const float middle = out.at(out.size() / 2);
        QVERIFY2(std::abs(middle - expected) < 0.01f, qPrintable(QString::number(middle)));
        QVERIFY(std::all_of(out.begin(), out.end(), [](float v) { return v <= 1.0f && v >= -1.0f; }));
    }

    void aSilentSourceLetsTheOtherThrough()
    {
        for (int i = 0; i < 47; ++i)
            sink->append(constant(stereo48k, 1024, 0.5f), true, Source::microphone);
        const std::vector<float> out = floats(request->buffers());
        // All but the 100 ms lead the silent monitor is allowed (and the resampler's delay).
        QVERIFY2(out.size() >= 13400 && out.size() <= 16000 - SpeechBufferSink::silenceFrames,
                 qPrintable(QString::number(out.size())));
        QVERIFY(std::abs(out.at(out.size() / 2) - 0.5f) < 0.01f);
    }

    // Found by fuzzing: with both sources pending, a buffer already in the target layout but
    // holding less than one frame went to the mixer, which copied from its null data (the
    // sanitizer build halts there). It is dropped, and the sources still mix after it.
    void lessThanOneFrameIsDropped_data()
    {
        QTest::addColumn<QByteArray>("samples");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("three bytes") << QByteArray(3, '\x7f');
    }

    void lessThanOneFrameIsDropped()
    {
        QFETCH(QByteArray, samples);
        sink->append(constant(monitor16k, 100, 0.25f), true, Source::microphone);
        sink->append(SpeechAudioBuffer{monitor16k, samples}, true, Source::systemAudio);
        sink->append(SpeechAudioBuffer{monitor16k, samples}, true, Source::microphone);
        QVERIFY(request->buffers().isEmpty());
        sink->append(constant(monitor16k, 100, 0.25f), true, Source::systemAudio);
        const std::vector<float> out = floats(request->buffers());
        QCOMPARE(out.size(), size_t(100));
        QVERIFY(std::abs(out.front() - 0.5f) < 0.001f);
    }

    // Two audio threads append while the main thread switches requests: every buffer reaches
    // exactly one request.
    void concurrentAppendsAreCountedExactly()
    {
        constexpr int perThread = 2000;
        QList<std::shared_ptr<FakeSpeechAudioBufferRequest>> requests{request};
        std::atomic<bool> go{false};
        const auto feed = [&](Source source) {
            while (!go) {
            }
            for (int i = 0; i < perThread; ++i)
                sink->append(constant(monitor16k, 16, 0.1f), false, source);
        };
        std::thread a(feed, Source::microphone);
        std::thread b(feed, Source::systemAudio);
        go = true;
        for (int i = 0; i < 200; ++i) {
            auto next = std::make_shared<FakeSpeechAudioBufferRequest>(Platform::SpeechRequestOptions{});
            requests.append(next);
            sink->set(next);
            std::this_thread::yield();
        }
        a.join();
        b.join();
        qsizetype total = 0;
        for (const auto& each : requests)
            total += each->buffers().size();
        QCOMPARE(total, qsizetype(2 * perThread));
    }
};

QTEST_GUILESS_MAIN(SpeechBufferSinkTest)
#include "tst_SpeechBufferSink.moc"
