#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace Platform {

// A failure of speech recognition: a domain and a code that say what went wrong, the description
// for the technical record, and the error it was caused by (none at the innermost one). A value:
// backends build it, handlers receive it, and the caption issues read its whole chain.
class SpeechError {
public:
    SpeechError() = default;
    SpeechError(QString domain, qint64 code, QString description, std::optional<SpeechError> underlying = std::nullopt)
        : m_domain(std::move(domain))
        , m_code(code)
        , m_description(std::move(description))
    {
        if (underlying)
            m_underlying = std::make_shared<const SpeechError>(std::move(*underlying));
    }

    QString domain() const { return m_domain; }
    qint64 code() const { return m_code; }
    QString description() const { return m_description; }
    // The error this one wraps; null at the end of the chain.
    const SpeechError* underlying() const { return m_underlying.get(); }

    bool operator==(const SpeechError& other) const
    {
        if (m_domain != other.m_domain || m_code != other.m_code || m_description != other.m_description)
            return false;
        if (!m_underlying || !other.m_underlying)
            return !m_underlying && !other.m_underlying;
        return *m_underlying == *other.m_underlying;
    }

private:
    QString m_domain;
    qint64 m_code = 0;
    QString m_description;
    std::shared_ptr<const SpeechError> m_underlying;
};

// The layout of the PCM samples in an audio buffer. Recognisers take any of them and convert.
struct SpeechAudioFormat {
    enum class SampleType { int16, int32, float32 };

    int sampleRate = 16000;
    int channelCount = 1;
    SampleType sampleType = SampleType::int16;
    // Channels interleaved frame by frame; otherwise one block of samples per channel.
    bool interleaved = true;

    int bytesPerSample() const { return sampleType == SampleType::int16 ? 2 : 4; }
    bool isValid() const { return sampleRate > 0 && channelCount > 0; }
    bool operator==(const SpeechAudioFormat&) const = default;
};

struct SpeechAudioBuffer {
    SpeechAudioFormat format;
    QByteArray samples;

    // Whole frames in `samples`.
    qint64 frameCount() const
    {
        const qint64 frameBytes = qint64(format.bytesPerSample()) * format.channelCount;
        return frameBytes > 0 ? samples.size() / frameBytes : 0;
    }
};

// What the caller asks of a recognition over live audio.
struct SpeechRequestOptions {
    bool shouldReportPartialResults = true;
    bool requiresOnDeviceRecognition = true;
    // Sentence punctuation in the results, as far as the recogniser can give it.
    bool addsPunctuation = true;
    enum class TaskHint { unspecified, dictation, search, confirmation };
    TaskHint taskHint = TaskHint::dictation;
};

// The audio of one recognition task, appended as it arrives. append() and endAudio() may be
// called from any thread; buffers appended after endAudio() are dropped.
class SpeechAudioBufferRequest {
public:
    virtual ~SpeechAudioBufferRequest() = default;

    virtual SpeechRequestOptions options() const = 0;
    virtual void append(const SpeechAudioBuffer& buffer) = 0;
    // No more audio: the task finishes what it has heard and gives its final result.
    virtual void endAudio() = 0;
    virtual bool isAudioEnded() const = 0;
};

// One recognised text: everything heard by the task so far, and whether the task is done with it.
struct SpeechRecognitionResult {
    QString text;
    bool isFinal = false;

    bool operator==(const SpeechRecognitionResult&) const = default;
};

// A running recognition. After cancel() the handler is not called again.
class SpeechRecognitionTask {
public:
    virtual ~SpeechRecognitionTask() = default;

    virtual void cancel() = 0;
    virtual bool isCancelled() const = 0;
};

// Called on a thread of the recogniser's (never assumed to be the main thread), with a result,
// an error, or both (a last result before the failure).
using SpeechResultHandler
    = std::function<void(std::optional<SpeechRecognitionResult> result, std::optional<SpeechError> error)>;

// A recogniser of one locale.
class SpeechRecognizer {
public:
    virtual ~SpeechRecognizer() = default;

    // The locale identifier it was made for ("en-US").
    virtual QString localeIdentifier() const = 0;
    // Whether it can recognise now (its model is loaded and usable).
    virtual bool isAvailable() const = 0;
    // Whether it recognises without sending audio off the machine.
    virtual bool supportsOnDeviceRecognition() const = 0;

    // A new, empty request for audio.
    virtual std::shared_ptr<SpeechAudioBufferRequest> makeBufferRequest(SpeechRequestOptions options) = 0;
    // Starts recognising the audio of `request` (one made by this recogniser); results and errors
    // go to `handler` until the task gives its final result, fails or is cancelled.
    virtual std::shared_ptr<SpeechRecognitionTask> recognitionTask(std::shared_ptr<SpeechAudioBufferRequest> request,
                                                                   SpeechResultHandler handler)
        = 0;
    // Recognises the speech of an audio file (WAV or AIFF among others): partial results as it
    // goes, then one final result with everything heard, at the end of the file. A file that
    // cannot be read gives an error.
    virtual std::shared_ptr<SpeechRecognitionTask> fileRecognitionTask(const QString& path, SpeechRequestOptions options,
                                                                       SpeechResultHandler handler)
        = 0;
};

// The service: a recogniser per speech locale.
class SpeechRecognition {
public:
    static constexpr std::string_view moduleInterface = "com.brannic.VeltoraPro.SpeechRecognition/1";

    virtual ~SpeechRecognition() = default;

    // The recogniser of `localeIdentifier`, or null when there is none for it. May take a while
    // the first time (a model loads); call it off the main thread where that matters.
    virtual std::shared_ptr<SpeechRecognizer> recognizer(const QString& localeIdentifier) = 0;
};

} // namespace Platform
