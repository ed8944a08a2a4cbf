#include "PocketsphinxRecognition.h"

#include "SoxrAudioConverter.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>

#include <pocketsphinx.h>
#include <sndfile.h>
#include <sphinxbase/err.h>

#include <vector>

#include <pthread.h>

namespace Platform {

namespace {

const SpeechAudioFormat decoderFormat{16000, 1, SpeechAudioFormat::SampleType::int16, true};
// How much audio the decoder takes at once while nothing is heard, and how long it waits for it
// (a monitor delivers nothing while nothing plays).
constexpr double quietGatherSeconds = 0.25;
constexpr int quietWaitMs = 250;

SpeechError decoderError(qint64 code, const QString& description)
{
    return SpeechError(QString::fromLatin1(pocketsphinxErrorDomain), code, description);
}

QString hypothesis(ps_decoder_t* decoder)
{
    const char* text = ps_get_hyp(decoder, nullptr);
    return text ? QString::fromUtf8(text).simplified() : QString();
}

// Feeds converted audio to the decoder and follows the speech: partials while it lasts, an
// utterance when it stops. The live pass normalises the audio with a running estimate, which is
// poor until it has heard some speech (a fresh decoder took "project" for "prerogative"), so the
// words of a finished utterance come from a second pass over the whole utterance at once.
class Utterances {
public:
    explicit Utterances(ps_decoder_t* decoder)
        : m_decoder(decoder)
    {
        ps_start_utt(m_decoder);
    }

    // Decodes the samples; the utterance that ended in them, if one did. `partial` gets each
    // new hypothesis of the utterance under way.
    std::optional<QString> process(const SpeechAudioBuffer& samples, const std::function<void(const QString&)>& partial,
                                   bool& failed)
    {
        const auto* data = reinterpret_cast<const int16*>(samples.samples.constData());
        const size_t count = size_t(samples.frameCount());
        if (ps_process_raw(m_decoder, data, count, FALSE, FALSE) < 0) {
            failed = true;
            return std::nullopt;
        }
        m_samples.insert(m_samples.end(), data, data + count);
        const bool inSpeech = ps_get_in_speech(m_decoder);
        if (inSpeech)
            m_speaking = true;
        if (!m_speaking) {
            // Before speech only the lead-in the second pass needs is kept.
            if (m_samples.size() > leadIn)
                m_samples.erase(m_samples.begin(), m_samples.end() - qsizetype(leadIn));
            return std::nullopt;
        }
        if (inSpeech) {
            // A hypothesis costs a search of its own: one per tenth of a second of audio is
            // plenty for captions and keeps the decoder ahead of the speech.
            m_sinceHypothesis += count;
            if (m_sinceHypothesis < hypothesisInterval)
                return std::nullopt;
            m_sinceHypothesis = 0;
            const QString text = hypothesis(m_decoder);
            if (!text.isEmpty() && text != m_lastPartial) {
                m_lastPartial = text;
                partial(text);
            }
            return std::nullopt;
        }
        // Speech stopped: the utterance is over.
        const QString text = finish();
        ps_start_utt(m_decoder);
        if (text.isEmpty())
            return std::nullopt;
        return text;
    }

    // Whether an utterance is under way.
    bool speaking() const { return m_speaking; }

    // Ends the utterance under way; its words.
    QString finish()
    {
        ps_end_utt(m_decoder);
        QString text = hypothesis(m_decoder);
        if (m_speaking && !m_samples.empty()) {
            ps_start_utt(m_decoder);
            if (ps_process_raw(m_decoder, m_samples.data(), m_samples.size(), FALSE, TRUE) >= 0) {
                ps_end_utt(m_decoder);
                const QString whole = hypothesis(m_decoder);
                if (!whole.isEmpty())
                    text = whole;
            } else {
                ps_end_utt(m_decoder);
            }
        }
        m_samples.clear();
        m_sinceHypothesis = 0;
        m_speaking = false;
        m_lastPartial.clear();
        return text;
    }

private:
    // Half a second at 16 kHz.
    static constexpr size_t leadIn = 8000;
    static constexpr size_t hypothesisInterval = 1600;

    ps_decoder_t* m_decoder;
    bool m_speaking = false;
    QString m_lastPartial;
    std::vector<int16> m_samples;
    size_t m_sinceHypothesis = 0;
};

// Brings buffers of whatever format to the decoder's, rebuilding the converter when it changes.
class DecoderInput {
public:
    std::optional<SpeechAudioBuffer> convert(const SpeechAudioBuffer& buffer)
    {
        if (buffer.format == decoderFormat)
            return buffer;
        if (!m_converter || !(m_converter->inputFormat() == buffer.format))
            m_converter = SoxrAudioConverter::make(buffer.format, decoderFormat);
        return m_converter ? m_converter->convert(buffer) : std::nullopt;
    }

private:
    std::unique_ptr<SoxrAudioConverter> m_converter;
};

} // namespace

// ---- Request and task ----

double PocketsphinxBufferRequest::seconds(const SpeechAudioBuffer& buffer)
{
    return buffer.format.sampleRate > 0 ? double(buffer.frameCount()) / buffer.format.sampleRate : 0.0;
}

void PocketsphinxBufferRequest::append(const SpeechAudioBuffer& buffer)
{
    bool enough = false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_ended)
            return;
        m_queuedSeconds += seconds(buffer);
        m_buffers.push_back(buffer);
        while (m_queuedSeconds > capacitySeconds && m_buffers.size() > 1) {
            m_queuedSeconds -= seconds(m_buffers.front());
            m_buffers.pop_front();
        }
        enough = m_queuedSeconds >= m_gatherSeconds;
    }
    if (enough)
        m_ready.notify_one();
}

void PocketsphinxBufferRequest::endAudio()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_ready.notify_one();
}

bool PocketsphinxBufferRequest::isAudioEnded() const
{
    const std::lock_guard lock(m_mutex);
    return m_ended;
}

size_t PocketsphinxBufferRequest::queued() const
{
    const std::lock_guard lock(m_mutex);
    return m_buffers.size();
}

std::optional<SpeechAudioBuffer> PocketsphinxBufferRequest::take(int waitMs, double gatherSeconds)
{
    std::unique_lock lock(m_mutex);
    m_gatherSeconds = gatherSeconds;
    m_ready.wait_for(lock, std::chrono::milliseconds(waitMs), [&] {
        return m_ended || m_woken || (!m_buffers.empty() && m_queuedSeconds >= gatherSeconds);
    });
    m_gatherSeconds = 0;
    m_woken = false;
    if (m_buffers.empty())
        return std::nullopt;
    SpeechAudioBuffer buffer = std::move(m_buffers.front());
    m_buffers.pop_front();
    m_queuedSeconds -= seconds(buffer);
    if (gatherSeconds > 0) {
        while (!m_buffers.empty() && m_buffers.front().format == buffer.format) {
            buffer.samples.append(m_buffers.front().samples);
            m_queuedSeconds -= seconds(m_buffers.front());
            m_buffers.pop_front();
        }
    }
    return buffer;
}

void PocketsphinxBufferRequest::wake()
{
    {
        const std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_ready.notify_all();
}

void PocketsphinxTask::cancel()
{
    m_cancelled = true;
    if (m_request)
        m_request->wake();
}

// ---- Recogniser ----

PocketsphinxRecognizer::PocketsphinxRecognizer(QString localeIdentifier, QString modelFolder)
    : m_locale(std::move(localeIdentifier))
{
    const QString acoustic = modelFolder + QStringLiteral("/en-us/en-us");
    const QString language = modelFolder + QStringLiteral("/en-us/en-us.lm.bin");
    const QString dictionary = modelFolder + QStringLiteral("/en-us/cmudict-en-us.dict");
    // A missing model is found here, before any task.
    if (!QFileInfo(acoustic).isDir() || !QFileInfo::exists(language) || !QFileInfo::exists(dictionary))
        return;
    QStringList files{language, dictionary};
    for (const QFileInfo& part : QDir(acoustic).entryInfoList(QDir::Files))
        files.append(part.filePath());
    for (const QString& file : std::as_const(files)) {
        const QFileInfo info(file);
        if (info.size() > maxModelFileBytes) {
            m_refusal = QStringLiteral("the speech model was not loaded: %1 is too large (%2 bytes, at most %3)")
                            .arg(info.fileName())
                            .arg(info.size())
                            .arg(maxModelFileBytes);
            return;
        }
    }
    // The decoder's own log would flood standard error with its configuration.
    err_set_logfp(nullptr);
    const QByteArray hmm = acoustic.toLocal8Bit();
    const QByteArray lm = language.toLocal8Bit();
    const QByteArray dict = dictionary.toLocal8Bit();
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                                   dict.constData(), nullptr);
    if (!config)
        return;
    m_decoder = ps_init(config);
    cmd_ln_free_r(config);
    if (m_decoder)
        m_thread = std::thread([this] { run(); });
}

PocketsphinxRecognizer::~PocketsphinxRecognizer()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        for (const Job& job : m_jobs)
            job.task->cancel();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_decoder)
        ps_free(m_decoder);
}

QString PocketsphinxRecognizer::sentence(const QString& words)
{
    QString text = words.simplified();
    if (text.isEmpty())
        return text;
    text[0] = text.at(0).toUpper();
    if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('?')) && !text.endsWith(QLatin1Char('!')))
        text.append(QLatin1Char('.'));
    return text;
}

std::shared_ptr<SpeechAudioBufferRequest> PocketsphinxRecognizer::makeBufferRequest(SpeechRequestOptions options)
{
    return std::make_shared<PocketsphinxBufferRequest>(options);
}

std::shared_ptr<SpeechRecognitionTask>
PocketsphinxRecognizer::recognitionTask(std::shared_ptr<SpeechAudioBufferRequest> request, SpeechResultHandler handler)
{
    auto ours = std::dynamic_pointer_cast<PocketsphinxBufferRequest>(request);
    auto task = std::make_shared<PocketsphinxTask>(ours);
    if (!ours || !m_decoder) {
        // Reported from a thread of its own, as every result is.
        const QString why = m_decoder ? QStringLiteral("the request belongs to another recogniser")
                            : m_refusal.isEmpty() ? QStringLiteral("the speech model is not installed")
                                                  : m_refusal;
        std::thread([task, handler, hasDecoder = m_decoder != nullptr, why] {
            if (!task->isCancelled())
                handler(std::nullopt, decoderError(hasDecoder ? 2 : 1, why));
            task->m_finished = true;
        }).detach();
        return task;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(Job{task, QString(), std::move(handler)});
    }
    m_wake.notify_all();
    return task;
}

std::shared_ptr<SpeechRecognitionTask> PocketsphinxRecognizer::fileRecognitionTask(const QString& path,
                                                                                   SpeechRequestOptions options,
                                                                                   SpeechResultHandler handler)
{
    auto request = std::make_shared<PocketsphinxBufferRequest>(options);
    request->endAudio();
    auto task = std::make_shared<PocketsphinxTask>(request);
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(Job{task, path, std::move(handler)});
    }
    m_wake.notify_all();
    return task;
}

void PocketsphinxRecognizer::run()
{
    // Named so that a profiler or the captions benchmark can tell its time from the rest.
    pthread_setname_np(pthread_self(), "caption-decoder");
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        if (!job.path.isEmpty() || job.task->isCancelled())
            m_carried.reset();
        if (!job.task->isCancelled()) {
            if (job.path.isEmpty())
                decodeBuffers(job);
            else
                decodeFile(job);
        }
        job.task->m_finished = true;
    }
}

void PocketsphinxRecognizer::decodeBuffers(const Job& job)
{
    PocketsphinxTask& task = *job.task;
    PocketsphinxBufferRequest& request = *task.m_request;
    const auto report = [&](std::optional<SpeechRecognitionResult> result, std::optional<SpeechError> error) {
        if (!task.isCancelled())
            job.handler(std::move(result), std::move(error));
    };
    const bool partials = request.options().shouldReportPartialResults;
    const auto partial = [&](const QString& text) {
        if (partials)
            report(SpeechRecognitionResult{text, false}, std::nullopt);
    };
    Utterances utterances(m_decoder);
    DecoderInput input;
    // The audio that reached the previous task after the speech it ended on: the start of what
    // this one hears, unless that task ended long ago (a stopped session's leftovers).
    std::shared_ptr<PocketsphinxBufferRequest> carried = std::exchange(m_carried, nullptr);
    if (carried && std::chrono::steady_clock::now() - m_carriedAt > std::chrono::seconds(2))
        carried.reset();
    for (;;) {
        if (task.isCancelled() || m_quit) {
            utterances.finish();
            return;
        }
        std::optional<SpeechAudioBuffer> buffer;
        if (carried) {
            buffer = carried->take(0);
            if (!buffer)
                carried.reset();
        }
        // While nothing is heard, a quarter of a second at a time: speech that starts in it is
        // found all the same, and the decoder sleeps between. Speech goes through as it comes.
        if (!buffer)
            buffer = utterances.speaking() ? request.take(50) : request.take(quietWaitMs, quietGatherSeconds);
        if (!buffer) {
            if (request.isAudioEnded() && request.queued() == 0) {
                // No more audio: whatever was heard is the final result.
                report(SpeechRecognitionResult{sentence(utterances.finish()), true}, std::nullopt);
                return;
            }
            continue;
        }
        const std::optional<SpeechAudioBuffer> samples = input.convert(*buffer);
        if (!samples)
            continue;
        bool failed = false;
        const std::optional<QString> heard = utterances.process(*samples, partial, failed);
        if (failed) {
            utterances.finish();
            report(std::nullopt, decoderError(3, QStringLiteral("the decoder could not process the audio")));
            return;
        }
        if (heard) {
            utterances.finish();
            // The decoder may lag the speech: what is still queued belongs to the next task.
            m_carried = task.m_request;
            m_carriedAt = std::chrono::steady_clock::now();
            report(SpeechRecognitionResult{sentence(*heard), true}, std::nullopt);
            return;
        }
    }
}

void PocketsphinxRecognizer::decodeFile(const Job& job)
{
    PocketsphinxTask& task = *job.task;
    const auto report = [&](std::optional<SpeechRecognitionResult> result, std::optional<SpeechError> error) {
        if (!task.isCancelled())
            job.handler(std::move(result), std::move(error));
    };
    SF_INFO info{};
    SNDFILE* file = sf_open(job.path.toLocal8Bit().constData(), SFM_READ, &info);
    if (!file) {
        report(std::nullopt, decoderError(4, QStringLiteral("cannot read %1: %2").arg(job.path, QString::fromUtf8(sf_strerror(nullptr)))));
        return;
    }
    // Every sentence heard so far, then the words of the one under way: the text of each result.
    QStringList sentences;
    const auto joined = [&](const QString& current) {
        QStringList parts = sentences;
        if (!current.isEmpty())
            parts.append(current);
        return parts.join(QLatin1Char(' '));
    };
    const bool partials = task.m_request->options().shouldReportPartialResults;
    const auto partial = [&](const QString& text) {
        if (partials)
            report(SpeechRecognitionResult{joined(text), false}, std::nullopt);
    };
    Utterances utterances(m_decoder);
    DecoderInput input;
    const SpeechAudioFormat format{info.samplerate, info.channels, SpeechAudioFormat::SampleType::float32, true};
    std::vector<float> frames(size_t(1024) * size_t(std::max(info.channels, 1)));
    bool failed = false;
    for (;;) {
        if (task.isCancelled() || m_quit) {
            utterances.finish();
            sf_close(file);
            return;
        }
        const sf_count_t read = sf_readf_float(file, frames.data(), 1024);
        if (read <= 0)
            break;
        const SpeechAudioBuffer buffer{
            format, QByteArray(reinterpret_cast<const char*>(frames.data()),
                               qsizetype(read) * info.channels * qsizetype(sizeof(float)))};
        const std::optional<SpeechAudioBuffer> samples = input.convert(buffer);
        if (!samples)
            continue;
        if (const std::optional<QString> heard = utterances.process(*samples, partial, failed)) {
            sentences.append(sentence(*heard));
            partial(QString());
        }
        if (failed)
            break;
    }
    sf_close(file);
    const QString last = utterances.finish();
    if (failed) {
        report(std::nullopt, decoderError(3, QStringLiteral("the decoder could not process the audio")));
        return;
    }
    if (!last.isEmpty())
        sentences.append(sentence(last));
    report(SpeechRecognitionResult{sentences.join(QLatin1Char(' ')), true}, std::nullopt);
}

// ---- Service ----

QString PocketsphinxRecognition::modelFolder()
{
    return QStringLiteral(VELTORA_POCKETSPHINX_MODELDIR);
}

std::shared_ptr<SpeechRecognizer> PocketsphinxRecognition::recognizer(const QString& localeIdentifier)
{
    // Only English has a model here.
    const QString language = localeIdentifier.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    if (language.compare(QLatin1String("en"), Qt::CaseInsensitive) != 0)
        return nullptr;
    const QMutexLocker lock(&m_mutex);
    std::shared_ptr<PocketsphinxRecognizer>& recognizer = m_recognizers[localeIdentifier];
    if (!recognizer || !recognizer->isAvailable())
        recognizer = std::make_shared<PocketsphinxRecognizer>(localeIdentifier, modelFolder());
    return recognizer;
}

} // namespace Platform
