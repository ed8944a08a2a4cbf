#pragma once

#include "Platform/AudioCapture.h"

#include <QCoroTask>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

// What the desktop plays, as one capture stream of the audio backend, for a caption session.
// Made on the main thread; its handlers are called on the stream's own thread.
class CaptionSystemAudioCapture {
public:
    using AudioHandler = Platform::AudioHandler;
    // Receives the user-facing text of why a running stream ended by itself.
    using StopHandler = std::function<void(const QString& description)>;

    CaptionSystemAudioCapture(std::shared_ptr<Platform::AudioCapture> backend, AudioHandler onAudio,
                              StopHandler onStopWithError);
    ~CaptionSystemAudioCapture();

    // Opens the stream; throws CaptureError (providerUnavailable, with a ready message) when it
    // cannot. The stream is kept only once it runs.
    static QCoro::Task<> start(std::shared_ptr<CaptionSystemAudioCapture> capture);
    // Takes the stream out and closes it without waiting for it to end. Safe at any time.
    void stop();
    bool hasStream() const;

    // The user-facing text of a backend's error, for captions.
    static QString describe(const Platform::AudioCaptureError& error);

private:
    std::shared_ptr<Platform::AudioCapture> m_backend;
    AudioHandler m_onAudio;
    StopHandler m_onStopWithError;
    mutable QMutex m_mutex;
    std::shared_ptr<Platform::AudioStream> m_stream;
};
