#pragma once

#include "Platform/BarcodeReader.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

namespace Platform {

// A detector whose answer the test sets and which records what it was asked. Safe from any
// thread, as detections run off the main thread.
class FakeBarcodeReader final : public BarcodeReader {
public:
    struct Call {
        QSize imageSize;
        bool useCPU = false;
        bool onMainThread = false;
    };

    BarcodeDetection detect(const QImage& image, bool useCPU) override
    {
        QMutexLocker lock(&m_mutex);
        const QCoreApplication* app = QCoreApplication::instance();
        m_calls.append(Call{image.size(), useCPU, app && QThread::currentThread() == app->thread()});
        return m_answer;
    }

    // Control interface.
    void setAnswer(BarcodeDetection answer)
    {
        QMutexLocker lock(&m_mutex);
        m_answer = std::move(answer);
    }
    QList<Call> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

private:
    mutable QMutex m_mutex;
    BarcodeDetection m_answer;
    QList<Call> m_calls;
};

} // namespace Platform
