#pragma once

#include "Platform/SpeechRecognizer.h"

#include <QHash>
#include <QMutex>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

typedef struct ps_decoder_s ps_decoder_t;

namespace Platform {

// The errors of this recogniser carry this domain.
inline constexpr const char* pocketsphinxErrorDomain = "com.brannic.VeltoraPro.SpeechRecognition";

// Live audio for one task: a bounded queue between the audio threads and the decoder. When the
// decoder falls behind, the oldest audio goes first, so captions stay close to the speech.
class PocketsphinxBufferRequest final : public SpeechAudioBufferRequest {
public:
    // The audio kept waiting for the decoder, in seconds of sound.
    static constexpr double capacitySeconds = 30.0;

    explicit PocketsphinxBufferRequest(SpeechRequestOptions options)
        : m_options(options)
    {
    }

    SpeechRequestOptions options() const override { return m_options; }
    void append(const SpeechAudioBuffer& buffer) override;
    void endAudio() override;
    bool isAudioEnded() const override;

    // Buffers appended and not yet taken by the decoder.
    size_t queued() const;
    // The next buffer, waiting up to `waitMs`; none when there is none yet or the audio ended.
    // With `gatherSeconds`, waits (within `waitMs`) until that much audio is queued and gives the
    // queued buffers of one format as one: while nothing is heard the decoder then wakes a few
    // times a second instead of for every buffer the audio threads deliver.
    std::optional<SpeechAudioBuffer> take(int waitMs, double gatherSeconds = 0);
    // Wakes a decoder waiting in take().
    void wake();

private:
    const SpeechRequestOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    static double seconds(const SpeechAudioBuffer& buffer);

    std::deque<SpeechAudioBuffer> m_buffers;
    double m_queuedSeconds = 0;
    // What the waiting decoder gathers; an append that leaves less queued wakes nobody.
    double m_gatherSeconds = 0;
    bool m_woken = false;
    bool m_ended = false;
};

class PocketsphinxTask final : public SpeechRecognitionTask {
public:
    explicit PocketsphinxTask(std::shared_ptr<PocketsphinxBufferRequest> request)
        : m_request(std::move(request))
    {
    }
    void cancel() override;
    bool isCancelled() const override { return m_cancelled; }
    // The decoder is done with it (final result, error or cancel).
    bool isFinished() const { return m_finished; }

private:
    friend class PocketsphinxRecognizer;
    std::shared_ptr<PocketsphinxBufferRequest> m_request;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_finished{false};
};

// US English on pocketsphinx 0.8: one decoder, fed by a thread of its own one task at a time.
// Audio of any format is brought to 16 kHz 16-bit mono first. A task's partial results are the
// words of the utterance so far; when speech stops, its final result is that utterance written
// as a sentence (capital first letter, full stop), and the task ends; audio that was still
// waiting behind that pause opens the next task, so a decoder that lags the speech loses none.
class PocketsphinxRecognizer final : public SpeechRecognizer {
public:
    // Loads the model (most of a second); not available when it cannot, or when one of its files
    // is larger than maxModelFileBytes (the decoder reads each whole).
    static constexpr qint64 maxModelFileBytes = 256 * 1024 * 1024;
    explicit PocketsphinxRecognizer(QString localeIdentifier, QString modelFolder);
    ~PocketsphinxRecognizer() override;

    QString localeIdentifier() const override { return m_locale; }
    bool isAvailable() const override { return m_decoder != nullptr; }
    bool supportsOnDeviceRecognition() const override { return true; }
    std::shared_ptr<SpeechAudioBufferRequest> makeBufferRequest(SpeechRequestOptions options) override;
    std::shared_ptr<SpeechRecognitionTask> recognitionTask(std::shared_ptr<SpeechAudioBufferRequest> request,
                                                           SpeechResultHandler handler) override;
    std::shared_ptr<SpeechRecognitionTask> fileRecognitionTask(const QString& path, SpeechRequestOptions options,
                                                               SpeechResultHandler handler) override;

    // "i am here" written as a sentence: "I am here."
    static QString sentence(const QString& words);

private:
    struct Job {
        std::shared_ptr<PocketsphinxTask> task;
        QString path;
        SpeechResultHandler handler;
    };
    void run();
    void decodeBuffers(const Job& job);
    void decodeFile(const Job& job);

    const QString m_locale;
    // Why the model was not loaded, when it was there but refused.
    QString m_refusal;
    ps_decoder_t* m_decoder = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::atomic<bool> m_quit{false};
    // Decoder thread only.
    std::shared_ptr<PocketsphinxBufferRequest> m_carried;
    std::chrono::steady_clock::time_point m_carriedAt;
    std::thread m_thread;
};

// A recogniser for each English locale ("en-US", "en-GB", "en"); no other language has a model.
class PocketsphinxRecognition final : public SpeechRecognition {
public:
    std::shared_ptr<SpeechRecognizer> recognizer(const QString& localeIdentifier) override;

    // The folder of the installed models.
    static QString modelFolder();

private:
    QMutex m_mutex;
    QHash<QString, std::shared_ptr<PocketsphinxRecognizer>> m_recognizers;
};

} // namespace Platform
