#pragma once

#include "Util/Async/RequestContext.h"

#include <QMutex>
#include <QString>

// The progress channel between the engines and whoever shows progress. Engines report how many of
// their chunks are done from any thread; each report reaches exactly one sink, on the main
// thread: the request's own sink when its RequestContext carries one, otherwise the sink of the
// current run, installed by the run state while a run is going.
class TranslateProgress {
public:
    static TranslateProgress& shared();

    TranslateProgress() = default;
    TranslateProgress(const TranslateProgress&) = delete;
    TranslateProgress& operator=(const TranslateProgress&) = delete;

    // Installs the sink of the current run, or removes it with an empty one.
    void setSink(ProgressSink sink);

    // Queues one delivery of done / total (0 when total is below 1; not clamped) and `label` to
    // the main thread and returns at once. Nothing is queued when there is no sink to receive it.
    // Safe from any thread.
    void report(int done, int total, const QString& label, const RequestContext& context);
    void report(int done, int total, const QString& label, const ProgressSink& requestSink);

    static double fraction(int done, int total);

private:
    QMutex m_lock;
    ProgressSink m_sink;
};
