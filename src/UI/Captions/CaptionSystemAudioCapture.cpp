/*
 * Opens a system audio stream through the platform backend and holds it until it is stopped or the
 * capture is destroyed. Failures while opening are thrown from the start coroutine; errors after
 * that go to the stop handler, worded by the same function. A mutex guards the stream pointer
 * alone.
 */
#include "UI/Captions/CaptionSystemAudioCapture.h"

#include "Translate/CaptureError.h"
#include "Util/Localization.h"

#include <QCoroFuture>
#include <QMutexLocker>

using Platform::AudioCaptureError;

CaptionSystemAudioCapture::CaptionSystemAudioCapture(std::shared_ptr<Platform::AudioCapture> backend,
                                                     AudioHandler onAudio, StopHandler onStopWithError)
    : m_backend(std::move(backend))
    , m_onAudio(std::move(onAudio))
    , m_onStopWithError(std::move(onStopWithError))
{
}

CaptionSystemAudioCapture::~CaptionSystemAudioCapture()
{
    stop();
}

QString CaptionSystemAudioCapture::describe(const AudioCaptureError& error)
{
    switch (error.kind) {
    case AudioCaptureError::Kind::noServer:
        return Lf("No sound server is running (%1$@).", error.detail);
    case AudioCaptureError::Kind::noDevice:
        return L("No available monitor is detected and system audio capture cannot be started.");
    case AudioCaptureError::Kind::streamFailed:
        return Lf("The sound server refused to record: %1$@", error.detail);
    // Leaves the switch for the shared return below.
    case AudioCaptureError::Kind::disconnected:
        break;
    }
    return Lf("The sound server stopped the recording: %1$@", error.detail);
}

// Takes the shared pointer by value, so the coroutine's own copy keeps the capture alive while it
// waits for the backend.
QCoro::Task<> CaptionSystemAudioCapture::start(std::shared_ptr<CaptionSystemAudioCapture> capture)
{
    if (!capture->m_backend)
        throw CaptureError::providerUnavailable(describe({AudioCaptureError::Kind::noServer, QString()}));
    // The handlers reach the capture weakly: a stream that outlives it calls nothing.
    const std::weak_ptr<CaptionSystemAudioCapture> weak = capture;
    const AudioHandler onAudio = capture->m_onAudio;
    const Platform::AudioErrorHandler onError = [weak](const AudioCaptureError& error) {
        if (const std::shared_ptr<CaptionSystemAudioCapture> self = weak.lock()) {
            if (self->m_onStopWithError)
                self->m_onStopWithError(describe(error));
        }
    };
    QFuture<Platform::AudioOpening> opening = capture->m_backend->openSystemAudio(onAudio, onError);
    const Platform::AudioOpening opened = co_await opening;
    if (opened.error || !opened.stream) {
        // An opening with neither an error nor a stream counts as a failed stream with an empty
        // detail.
        const AudioCaptureError error = opened.error.value_or(AudioCaptureError{AudioCaptureError::Kind::streamFailed, {}});
        throw CaptureError::providerUnavailable(describe(error));
    }
    // Locked only after the wait, so the mutex is never held while the coroutine is suspended.
    const QMutexLocker lock(&capture->m_mutex);
    capture->m_stream = opened.stream;
}

void CaptionSystemAudioCapture::stop()
{
    std::shared_ptr<Platform::AudioStream> stream;
    {
        const QMutexLocker lock(&m_mutex);
        // Taking the pointer under the lock lets just one caller close the stream; a repeated stop
        // finds null and does nothing. The close itself runs unlocked, so it can't block another
        // user of the mutex.
        stream = std::exchange(m_stream, nullptr);
    }
    if (stream)
        stream->close();
}

bool CaptionSystemAudioCapture::hasStream() const
{
    const QMutexLocker lock(&m_mutex);
    return bool(m_stream);
}
