// Live captions: the English decoder's real-time factor on the two-sentence espeak-ng fixture
// (decoding time over audio time, median of 3; pin it to two cores with taskset), and, on a
// private PulseAudio with the caption module and a loopback chat server, the time from the end of
// playback to the last sentence's final line and to its translated line (median of 3); then the
// same with the Live pane shown over a record of 200 lines: the interface thread's CPU time beside
// the decoder thread's while the speech plays three times, and the longest stall of the event loop.
#include "Platform/AudioCapture.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "PocketsphinxRecognition.h"
#include "UI/Captions/LiveCaptionsController.h"
#include "UI/Captions/LivePane.h"
#include "support/BenchMain.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"
#include "support/PrivatePulseAudio.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>

#include <unistd.h>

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

double threadSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A file of the decoder's thread (found by its name) under /proc; empty without that thread.
QByteArray decoderFile(const char* name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "caption-decoder")
            continue;
        QFile file(tasks.filePath(tid + QLatin1Char('/') + QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    return {};
}

// CPU seconds of the decoder's thread.
double decoderSeconds()
{
    // Fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
    const QByteArray line = decoderFile("stat");
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// How often the decoder's thread went to sleep and woke again.
qint64 decoderWakeUps()
{
    for (const QByteArray& line : decoderFile("status").split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return -1;
}

// Word error rate of `heard` against `said`: the words substituted, left out and added over the
// words said, case and punctuation aside.
double wordErrorRate(const QString& said, const QString& heard)
{
    const auto words = [](const QString& text) {
        QString letters;
        for (const QChar c : text.toLower())
            letters.append(c.isLetterOrNumber() || c == QLatin1Char('\'') ? c : QLatin1Char(' '));
        return letters.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    const QStringList a = words(said);
    const QStringList b = words(heard);
    QList<int> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            diagonal = above;
        }
    }
    return a.isEmpty() ? 0 : double(row[b.size()]) / double(a.size());
}

// Captions of system audio spoken in English (whatever the session's locale), in Chinese over the
// configured engines, writing no minutes.
std::unique_ptr<Controller> systemAudioController()
{
    Controller::Summarizer none = [](QString, TargetLanguage, Controller::DeltaSink,
                                     RequestContext) -> QCoro::Task<QString> { co_return QString(); };
    auto controller = std::make_unique<Controller>(nullptr, TargetLanguage::find(QStringLiteral("zh-Hans")), 1.0, false,
                                                   Controller::Translation(), none);
    controller->setSourceLocale(QStringLiteral("en-US"));
    controller->setAudioSource(Controller::AudioSource::systemAudio);
    return controller;
}

// Starts the session; false when it did not come to run.
bool started(Controller& controller)
{
    controller.start();
    const bool running = BenchSupport::waitUntil([&] { return controller.isRunning() || controller.issue(); }, 20000)
                         && controller.isRunning();
    if (!running && controller.issue())
        std::fprintf(stderr, "captions: the session did not start: %s\n", qPrintable(controller.issue()->message()));
    return running;
}

// Says which step of the benchmark gave up (a wait that ran out, a session that did not start).
int failedAt(int line)
{
    std::fprintf(stderr, "captions: the step at line %d failed\n", line);
    return 1;
}

int run()
{
    TestSupport::PrivatePulseAudio pulse;
    const QString wav = pulse.speak(QStringLiteral("speech.wav"), spoken);
    if (wav.isEmpty())
        return failedAt(__LINE__);

    // The decoder alone.
    Platform::PocketsphinxRecognition recognition;
    const auto recognizer = recognition.recognizer(QStringLiteral("en-US"));
    if (!recognizer || !recognizer->isAvailable())
        return failedAt(__LINE__);
    const double audio = seconds(wav);
    QList<double> factors;
    QString fileText;
    for (int i = 0; i < 3; ++i) {
        std::atomic<bool> done{false};
        QElapsedTimer timer;
        timer.start();
        const auto task = recognizer->fileRecognitionTask(
            wav, Platform::SpeechRequestOptions{},
            [&done, &fileText](std::optional<Platform::SpeechRecognitionResult> result, std::optional<Platform::SpeechError> error) {
                if (result && result->isFinal)
                    fileText = result->text;
                if (error || (result && result->isFinal))
                    done = true;
            });
        if (!BenchSupport::waitUntil([&] { return bool(done); }, 60000))
            return failedAt(__LINE__);
        factors.append(double(timer.nsecsElapsed()) / 1e9 / audio);
    }
    std::printf("decoder real-time factor: %.2f (%.1f s of speech; below 1 keeps up)\n", median(factors), audio);
    const double fileErrors = wordErrorRate(spoken, fileText);
    std::printf("decoder on the file: word error rate %.2f (\"%s\")\n", fileErrors, qPrintable(fileText));

    // The whole path on a sound server.
    if (!pulse.start())
        return failedAt(__LINE__);
    PreferencesSandbox::reset();
    LoopbackHttpServer chat;
    chat.setFailTestOnUnclaimed(false);
    if (!chat.listen())
        return failedAt(__LINE__);
    chat.setHandler([](const LoopbackHttpServer::Request& request) {
        return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return "<" + text + ">"; });
    });
    if (!ChatCompletionFixtures::storeLoopbackEngine(chat.url(QStringLiteral("/v1"))))
        return failedAt(__LINE__);
    Platform::Services::install<Platform::PrivacyAccess>(std::make_shared<Platform::LinuxPrivacyAccess>());
    Platform::Services::installModule<Platform::AudioCapture>(QStringLiteral("captionaudio"), [] { return QStringLiteral("missing"); });
    Platform::Services::installModule<Platform::SpeechRecognition>(QStringLiteral("captionaudio"),
                                                                   [] { return QStringLiteral("missing"); });

    QList<double> toFinal;
    QList<double> toTranslated;
    QList<double> liveErrors;
    double quietWakeUps = -1;
    for (int i = 0; i < 3; ++i) {
        const std::unique_ptr<Controller> made = systemAudioController();
        Controller& controller = *made;
        if (!started(controller))
            return failedAt(__LINE__);
        if (i == 0) {
            // Nothing plays yet: what listening to silence costs.
            BenchSupport::waitUntil([] { return false; }, 500);
            const qint64 before = decoderWakeUps();
            QElapsedTimer quiet;
            quiet.start();
            BenchSupport::waitUntil([] { return false; }, 3000);
            quietWakeUps = double(decoderWakeUps() - before) / (double(quiet.elapsed()) / 1000);
        }
        QProcess player;
        player.start(QStringLiteral("paplay"), TestSupport::PrivatePulseAudio::playArguments(QStringLiteral("speakers"), wav));
        if (!BenchSupport::waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30000))
            return failedAt(__LINE__);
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
            return failedAt(__LINE__);
        toFinal.append(double(sinceEnd.nsecsElapsed()) / 1e9);
        if (!BenchSupport::waitUntil([&] { return lastLine(true); }, 30000))
            return failedAt(__LINE__);
        toTranslated.append(double(sinceEnd.nsecsElapsed()) / 1e9);
        QStringList heard;
        for (const Controller::Line& line : controller.lines())
            heard << line.source;
        liveErrors.append(wordErrorRate(spoken, heard.join(QLatin1Char(' '))));
        controller.stop(false);
    }
    std::printf("end of speech to final line: %.2f s\n", median(toFinal));
    std::printf("end of speech to translated line: %.2f s (the line waits its 0.45 s pause first)\n", median(toTranslated));
    std::printf("live captions: word error rate %.2f, the decoder alone on the file %.2f (goal: no gap)\n",
                median(liveErrors), fileErrors);
    std::printf("listening to silence: %.1f decoder wake-ups a second\n", quietWakeUps);

    // The Live pane shown over a full record while the speech plays three times.
    {
        const std::unique_ptr<Controller> made = systemAudioController();
        Controller& controller = *made;
        controller.prepareTranscriptTask();
        QStringList earlier;
        for (int i = 1; i <= 200; ++i)
            earlier << QStringLiteral("Earlier sentence number %1 of the meeting.").arg(i);
        controller.receiveTranscript(earlier.join(QLatin1Char(' ')));
        LivePane pane(controller);
        pane.resize(900, 800);
        pane.show();
        if (!BenchSupport::waitUntil([&] { return controller.pendingTranslationCount() == 0; }, 60000))
            return failedAt(__LINE__);
        if (!started(controller))
            return failedAt(__LINE__);
        BenchSupport::waitUntil([] { return false; }, 300);
        BenchSupport::StallMeter stalls;
        const double interfaceBefore = threadSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double decoderBefore = decoderSeconds();
        QElapsedTimer wall;
        wall.start();
        int heard = 0;
        for (int i = 0; i < 3; ++i) {
            QProcess player;
            player.start(QStringLiteral("paplay"), TestSupport::PrivatePulseAudio::playArguments(QStringLiteral("speakers"), wav));
            if (!BenchSupport::waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30000))
                return failedAt(__LINE__);
        }
        const auto tomorrows = [&] {
            int count = 0;
            for (const Controller::Line& line : controller.lines())
                count += line.complete && line.source.toLower().contains(QLatin1String("tomorrow"));
            return count;
        };
        BenchSupport::waitUntil([&] { return (heard = tomorrows()) >= 3; }, 15000);
        const double interfaceCpu = threadSeconds(CLOCK_THREAD_CPUTIME_ID) - interfaceBefore;
        const double decoderCpu = decoderSeconds() - decoderBefore;
        const double longest = stalls.longestMs();
        const qsizetype lines = controller.lines().size();
        controller.stop(false);
        std::printf("pane shown, %lld lines: interface thread %.2f CPU s, decoder thread %.2f CPU s over %.1f s "
                    "(%d of 3 last sentences final)\n",
                    static_cast<long long>(lines), interfaceCpu, decoderCpu, double(wall.elapsed()) / 1000, heard);
        std::printf("pane shown: interface CPU / decoder CPU %.2f (goal: at most 0.10)\n",
                    decoderCpu > 0 ? interfaceCpu / decoderCpu : 0.0);
        std::printf("pane shown: longest main-thread stall %.1f ms (goal: at most 16 ms), %d over 16 ms\n", longest,
                    stalls.over16());
    }
    Platform::Services::clear();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return TestSupport::runBenchmark<QApplication>(argc, argv, run);
}
