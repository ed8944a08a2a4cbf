#pragma once

#include "Platform/SpeechRecognizer.h"

#include <QMutex>

#include <memory>

// Hands the audio of a caption session to the current recognition request. The audio threads
// append; the main thread switches the request at every recognition task and detaches it at a
// stop, under the same lock, so a buffer never reaches a request that was already replaced and
// buffers that arrive between sessions are dropped. Lives as long as the caption controller.
class SpeechBufferSink {
public:
    void set(std::shared_ptr<Platform::SpeechAudioBufferRequest> request);
    // Appends to the current request; nothing without one.
    void append(const Platform::SpeechAudioBuffer& buffer);
    bool hasRequest() const;

private:
    mutable QMutex m_mutex;
    std::shared_ptr<Platform::SpeechAudioBufferRequest> m_request;
};
