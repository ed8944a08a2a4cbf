#include "UI/Captions/SpeechBufferSink.h"

#include <QMutexLocker>

void SpeechBufferSink::set(std::shared_ptr<Platform::SpeechAudioBufferRequest> request)
{
    const QMutexLocker lock(&m_mutex);
    m_request = std::move(request);
}

void SpeechBufferSink::append(const Platform::SpeechAudioBuffer& buffer)
{
    const QMutexLocker lock(&m_mutex);
    if (m_request)
        m_request->append(buffer);
}

bool SpeechBufferSink::hasRequest() const
{
    const QMutexLocker lock(&m_mutex);
    return bool(m_request);
}
