#pragma once

#include "Platform/SpeechRecognizer.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

namespace Platform {

// A request that keeps what it is given.
class FakeSpeechAudioBufferRequest final : public SpeechAudioBufferRequest {
public:
    explicit FakeSpeechAudioBufferRequest(SpeechRequestOptions options)
        : m_options(options)
    {
    }

    SpeechRequestOptions options() const override { return m_options; }
    void append(const SpeechAudioBuffer& buffer) override;
    void endAudio() override;
    bool isAudioEnded() const override;

    QList<SpeechAudioBuffer> buffers() const;

private:
    const SpeechRequestOptions m_options;
    mutable QMutex m_mutex;
    QList<SpeechAudioBuffer> m_buffers;
    bool m_ended = false;
};

// One step a test plays into a task: a result, an error, or both.
struct FakeSpeechStep {
    std::optional<SpeechRecognitionResult> result;
    std::optional<SpeechError> error;

    static FakeSpeechStep partial(const QString& text) { return {SpeechRecognitionResult{text, false}, std::nullopt}; }
    static FakeSpeechStep finalText(const QString& text) { return {SpeechRecognitionResult{text, true}, std::nullopt}; }
    static FakeSpeechStep failure(SpeechError error, std::optional<SpeechRecognitionResult> result = std::nullopt)
    {
        return {std::move(result), std::move(error)};
    }
};

// A task whose results the test sends. Each call of the handler is made on a worker thread, as a
// real recogniser makes it; a cancelled task calls nothing.
class FakeSpeechRecognitionTask final : public SpeechRecognitionTask {
public:
    FakeSpeechRecognitionTask(std::shared_ptr<SpeechAudioBufferRequest> request, SpeechResultHandler handler);
    ~FakeSpeechRecognitionTask() override;

    void cancel() override { m_cancelled = true; }
    bool isCancelled() const override { return m_cancelled; }

    // Calls the handler with the step on a worker thread and waits until it has returned, even
    // after the task was cancelled (a recogniser may still be inside its handler then); the
    // handler must cope with such a late call.
    void sendAfterCancel(const FakeSpeechStep& step);
    // The same, unless the task is cancelled. Whether the handler was called.
    bool send(const FakeSpeechStep& step);
    // Plays the steps in order on one worker thread, stopping at a cancel; returns at once.
    void play(QList<FakeSpeechStep> steps);
    // Waits for the steps that play() started.
    void waitForPlayback();

    std::shared_ptr<SpeechAudioBufferRequest> request() const { return m_request; }
    FakeSpeechAudioBufferRequest* fakeRequest() const
    {
        return dynamic_cast<FakeSpeechAudioBufferRequest*>(m_request.get());
    }

private:
    std::shared_ptr<SpeechAudioBufferRequest> m_request;
    SpeechResultHandler m_handler;
    std::atomic<bool> m_cancelled{false};
    std::thread m_player;
};

// A recogniser of one locale whose tasks the test drives. Steps scripted before a task starts
// are played into that task from a worker thread as soon as it starts.
class FakeSpeechRecognizer final : public SpeechRecognizer {
public:
    explicit FakeSpeechRecognizer(QString localeIdentifier, bool available = true, bool onDevice = true);

    QString localeIdentifier() const override { return m_locale; }
    bool isAvailable() const override { return m_available; }
    bool supportsOnDeviceRecognition() const override { return m_onDevice; }
    std::shared_ptr<SpeechAudioBufferRequest> makeBufferRequest(SpeechRequestOptions options) override;
    std::shared_ptr<SpeechRecognitionTask> recognitionTask(std::shared_ptr<SpeechAudioBufferRequest> request,
                                                           SpeechResultHandler handler) override;
    // A task over an empty, ended request, played like the others; the path is recorded.
    std::shared_ptr<SpeechRecognitionTask> fileRecognitionTask(const QString& path, SpeechRequestOptions options,
                                                               SpeechResultHandler handler) override;
    QStringList filePaths() const;

    void setAvailable(bool available) { m_available = available; }
    // Steps for the next task that starts (each later task takes the next list given).
    void scriptNextTask(QList<FakeSpeechStep> steps);

    // Every task started so far, oldest first.
    QList<std::shared_ptr<FakeSpeechRecognitionTask>> tasks() const;
    std::shared_ptr<FakeSpeechRecognitionTask> lastTask() const;

private:
    const QString m_locale;
    std::atomic<bool> m_available;
    const bool m_onDevice;
    mutable QMutex m_mutex;
    QList<QList<FakeSpeechStep>> m_scripts;
    QList<std::shared_ptr<FakeSpeechRecognitionTask>> m_tasks;
    QStringList m_filePaths;
};

// The service over a set of fake recognisers; a locale without one has no recogniser.
class FakeSpeechRecognition final : public SpeechRecognition {
public:
    std::shared_ptr<SpeechRecognizer> recognizer(const QString& localeIdentifier) override;

    void add(std::shared_ptr<FakeSpeechRecognizer> recognizer);
    // The locales asked for so far, in order.
    QStringList requestedLocales() const;

private:
    mutable QMutex m_mutex;
    QHash<QString, std::shared_ptr<FakeSpeechRecognizer>> m_recognizers;
    QStringList m_requested;
};

} // namespace Platform
