#include "Util/TranslateProgress.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

TranslateProgress& TranslateProgress::shared()
{
    static TranslateProgress instance;
    return instance;
}

void TranslateProgress::setSink(ProgressSink sink)
{
    ProgressSink previous;
    {
        QMutexLocker locker(&m_lock);
        previous = std::exchange(m_sink, std::move(sink));
    }
    // The old closure (and whatever it holds) is released outside the lock.
}

double TranslateProgress::fraction(int done, int total)
{
    if (total < 1)
        return 0.0;
    return double(done) / double(total);
}

void TranslateProgress::report(int done, int total, const QString& label, const RequestContext& context)
{
    report(done, total, label, context.progress);
}

void TranslateProgress::report(int done, int total, const QString& label, const ProgressSink& requestSink)
{
    ProgressSink stored;
    {
        QMutexLocker locker(&m_lock);
        stored = m_sink;
    }
    if (!stored && !requestSink)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    const double value = fraction(done, total);
    // The request's sink takes precedence; the stored sink is the one of the run at the time of
    // the report, so a run that has ended meanwhile still gets what it was sent.
    ProgressSink target = requestSink ? requestSink : std::move(stored);
    QMetaObject::invokeMethod(
        app, [target = std::move(target), value, label] { target(value, label); }, Qt::QueuedConnection);
}
