/*
 * Plays speech recognition results to a handler from worker threads, as a test directs. A
 * recogniser gives each task it starts the oldest queued script; a task without one stays silent
 * until the test sends it steps. The task holds the request and the handler, and its atomic cancel
 * flag stops playback between steps. Mutexes guard the recorded lists, since the test and worker
 * threads may use them at once.
 */
#include "Platform/Fakes/FakeSpeechRecognizer.h"

#include <QMutexLocker>

namespace Platform {

void FakeSpeechAudioBufferRequest::append(const SpeechAudioBuffer& buffer)
{
    const QMutexLocker lock(&m_mutex);
    if (!m_ended)
        m_buffers.append(buffer);
}

void FakeSpeechAudioBufferRequest::endAudio()
{
    const QMutexLocker lock(&m_mutex);
    m_ended = true;
}

bool FakeSpeechAudioBufferRequest::isAudioEnded() const
{
    const QMutexLocker lock(&m_mutex);
    return m_ended;
}

QList<SpeechAudioBuffer> FakeSpeechAudioBufferRequest::buffers() const
{
    const QMutexLocker lock(&m_mutex);
    return m_buffers;
}

FakeSpeechRecognitionTask::FakeSpeechRecognitionTask(std::shared_ptr<SpeechAudioBufferRequest> request,
                                                     SpeechResultHandler handler)
    : m_request(std::move(request))
    , m_handler(std::move(handler))
{
}

FakeSpeechRecognitionTask::~FakeSpeechRecognitionTask()
{
    // The flag comes first, so playback stops before the next step instead of running the whole
    // script. The join must follow: the worker uses this object, and destroying a joinable
    // std::thread ends the program.
    m_cancelled = true;
    waitForPlayback();
}

void FakeSpeechRecognitionTask::sendAfterCancel(const FakeSpeechStep& step)
{
    // Joining makes the call synchronous, so a handler that waits for the calling thread would
    // hang here.
    std::thread worker([this, step] { m_handler(step.result, step.error); });
    worker.join();
}

bool FakeSpeechRecognitionTask::send(const FakeSpeechStep& step)
{
    if (m_cancelled)
        return false;
    sendAfterCancel(step);
    return true;
}

void FakeSpeechRecognitionTask::play(QList<FakeSpeechStep> steps)
{
    // An earlier script is played out first; assigning to a thread that is still joinable would
    // call std::terminate.
    waitForPlayback();
    m_player = std::thread([this, steps = std::move(steps)] {
        for (const FakeSpeechStep& step : steps) {
            // A cancel during the first of three steps lets that handler call finish, and the
            // other two are never sent.
            if (m_cancelled)
                return;
            m_handler(step.result, step.error);
        }
    });
}

void FakeSpeechRecognitionTask::waitForPlayback()
{
    if (m_player.joinable())
        m_player.join();
}

FakeSpeechRecognizer::FakeSpeechRecognizer(QString localeIdentifier, bool available, bool onDevice)
    : m_locale(std::move(localeIdentifier))
    , m_available(available)
    , m_onDevice(onDevice)
{
}

std::shared_ptr<SpeechAudioBufferRequest> FakeSpeechRecognizer::makeBufferRequest(SpeechRequestOptions options)
{
    return std::make_shared<FakeSpeechAudioBufferRequest>(options);
}

std::shared_ptr<SpeechRecognitionTask> FakeSpeechRecognizer::recognitionTask(
    std::shared_ptr<SpeechAudioBufferRequest> request, SpeechResultHandler handler)
{
    auto task = std::make_shared<FakeSpeechRecognitionTask>(std::move(request), std::move(handler));
    QList<FakeSpeechStep> script;
    {
        const QMutexLocker lock(&m_mutex);
        m_tasks.append(task);
        if (!m_scripts.isEmpty())
            script = m_scripts.takeFirst();
    }
    // Playback starts after the task is in the list, so a handler can already find it through
    // tasks(). An empty script was still taken from the queue, which lets a test keep one task
    // silent and script the next.
    if (!script.isEmpty())
        task->play(std::move(script));
    return task;
}

std::shared_ptr<SpeechRecognitionTask> FakeSpeechRecognizer::fileRecognitionTask(const QString& path,
                                                                               SpeechRequestOptions options,
                                                                               SpeechResultHandler handler)
{
    {
        // The lock ends with this block because recognitionTask() takes the same non-recursive
        // mutex and would otherwise wait forever.
        const QMutexLocker lock(&m_mutex);
        m_filePaths.append(path);
    }
    auto request = std::make_shared<FakeSpeechAudioBufferRequest>(options);
    request->endAudio();
    return recognitionTask(std::move(request), std::move(handler));
}

QStringList FakeSpeechRecognizer::filePaths() const
{
    const QMutexLocker lock(&m_mutex);
    return m_filePaths;
}

void FakeSpeechRecognizer::scriptNextTask(QList<FakeSpeechStep> steps)
{
    const QMutexLocker lock(&m_mutex);
    m_scripts.append(std::move(steps));
}

QList<std::shared_ptr<FakeSpeechRecognitionTask>> FakeSpeechRecognizer::tasks() const
{
    const QMutexLocker lock(&m_mutex);
    return m_tasks;
}

std::shared_ptr<FakeSpeechRecognitionTask> FakeSpeechRecognizer::lastTask() const
{
    const QMutexLocker lock(&m_mutex);
    return m_tasks.isEmpty() ? nullptr : m_tasks.last();
}

std::shared_ptr<SpeechRecognizer> FakeSpeechRecognition::recognizer(const QString& localeIdentifier)
{
    const QMutexLocker lock(&m_mutex);
    m_requested.append(localeIdentifier);
    // A locale that was not added is recorded too and yields a null pointer.
    return m_recognizers.value(localeIdentifier);
}

void FakeSpeechRecognition::add(std::shared_ptr<FakeSpeechRecognizer> recognizer)
{
    const QMutexLocker lock(&m_mutex);
    m_recognizers.insert(recognizer->localeIdentifier(), std::move(recognizer));
}

QStringList FakeSpeechRecognition::requestedLocales() const
{
    const QMutexLocker lock(&m_mutex);
    return m_requested;
}

} // namespace Platform
