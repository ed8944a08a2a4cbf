// Live captions: the English decoder's real-time factor on the two-sentence espeak-ng fixture
// (decoding time over audio time, median of 3; pin it to two cores with taskset), and, on a
// private PulseAudio with the caption module and a loopback chat server, the time from the end of
// playback to the last sentence's final line and to its translated line (median of 3).
#include "Platform/AudioCapture.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "PocketsphinxRecognition.h"
#include "UI/Captions/LiveCaptionsController.h"
#include "support/BenchMain.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"
#include "support/PrivatePulseAudio.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

using Controller = LiveCaptionsController;

namespace {

const QString spoken = QStringLiteral("I am interested in your project. Can we discuss it tomorrow?");

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double seconds(const QString& wav)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(wav.toLocal8Bit().constData(), SFM_READ, &info);
    if (!file)
        return 0;
    sf_close(file);
    return double(info.frames) / info.samplerate;
}

int run()
{
    TestSupport::PrivatePulseAudio pulse;
    const QString wav = pulse.speak(QStringLiteral("speech.wav"), spoken);
    if (wav.isEmpty())
        return 1;

    // The decoder alone.
    Platform::PocketsphinxRecognition recognition;
    const auto recognizer = recognition.recognizer(QStringLiteral("en-US"));
    if (!recognizer || !recognizer->isAvailable())
        return 1;
    const double audio = seconds(wav);
    QList<double> factors;
    for (int i = 0; i < 3; ++i) {
        std::atomic<bool> done{false};
        QElapsedTimer timer;
        timer.start();
        const auto task = recognizer->fileRecognitionTask(
            wav, Platform::SpeechRequestOptions{},
            [&done](std::optional<Platform::SpeechRecognitionResult> result, std::optional<Platform::SpeechError> error) {
                if (error || (result && result->isFinal))
                    done = true;
            });
        if (!BenchSupport::waitUntil([&] { return bool(done); }, 60000))
            return 1;
        factors.append(double(timer.nsecsElapsed()) / 1e9 / audio);
    }
    std::printf("decoder real-time factor: %.2f (%.1f s of speech; below 1 keeps up)\n", median(factors), audio);

    // The whole path on a sound server.
    if (!pulse.start())
        return 1;
    PreferencesSandbox::reset();
    LoopbackHttpServer chat;
    chat.setFailTestOnUnclaimed(false);
    if (!chat.listen())
        return 1;
    chat.setHandler([](const LoopbackHttpServer::Request& request) {
        return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return "<" + text + ">"; });
    });
    if (!ChatCompletionFixtures::storeLoopbackEngine(chat.url(QStringLiteral("/v1"))))
        return 1;
    Platform::Services::install<Platform::PrivacyAccess>(std::make_shared<Platform::LinuxPrivacyAccess>());
    Platform::Services::installModule<Platform::AudioCapture>(QStringLiteral("captionaudio"), [] { return QStringLiteral("missing"); });
    Platform::Services::installModule<Platform::SpeechRecognition>(QStringLiteral("captionaudio"),
                                                                   [] { return QStringLiteral("missing"); });

    QList<double> toFinal;
    QList<double> toTranslated;
    for (int i = 0; i < 3; ++i) {
        Controller::Summarizer none = [](QString, TargetLanguage, Controller::DeltaSink,
                                         RequestContext) -> QCoro::Task<QString> { co_return QString(); };
        Controller controller(nullptr, TargetLanguage::find(QStringLiteral("zh-Hans")), 1.0, false, Controller::Translation(),
                              none);
        controller.setAudioSource(Controller::AudioSource::systemAudio);
        controller.start();
        if (!BenchSupport::waitUntil([&] { return controller.isRunning() || controller.issue(); }, 20000)
            || !controller.isRunning())
            return 1;
        QProcess player;
        player.start(QStringLiteral("paplay"), TestSupport::PrivatePulseAudio::playArguments(QStringLiteral("speakers"), wav));
        if (!BenchSupport::waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30000))
            return 1;
        QElapsedTimer sinceEnd;
        sinceEnd.start();
        const auto lastLine = [&](bool translated) {
            const QList<Controller::Line> lines = controller.lines();
            if (lines.isEmpty())
                return false;
            const Controller::Line& line = lines.last();
            if (!line.complete || !line.source.toLower().contains(QLatin1String("tomorrow")))
                return false;
            return !translated || line.state == Controller::Line::State::translated;
        };
        if (!BenchSupport::waitUntil([&] { return lastLine(false); }, 30000))
            return 1;
        toFinal.append(double(sinceEnd.nsecsElapsed()) / 1e9);
        if (!BenchSupport::waitUntil([&] { return lastLine(true); }, 30000))
            return 1;
        toTranslated.append(double(sinceEnd.nsecsElapsed()) / 1e9);
        controller.stop(false);
    }
    std::printf("end of speech to final line: %.2f s\n", median(toFinal));
    std::printf("end of speech to translated line: %.2f s (the line waits its 0.45 s pause first)\n", median(toTranslated));
    Platform::Services::clear();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return TestSupport::runBenchmark<QCoreApplication>(argc, argv, run);
}
