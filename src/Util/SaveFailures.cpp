/*
 * Passes save failures from any thread to one installed receiver, dropping repeats. A failure is
 * compared with the last reason kept for its store, then logged and queued to the main thread; a
 * success clears that reason, so the same failure is reported again afterwards.
 */
#include "Util/SaveFailures.h"

#include "Util/Localization.h"
#include "Util/Log.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

namespace SaveFailures {

namespace {

struct State {
    QMutex mutex;
    // The reason last passed up for each store; none after a save that landed.
    QHash<int, QString> reported;
    Receiver receiver;
};

State& state()
{
    static State instance;
    return instance;
}

} // namespace

QString message(Store store, const QString& reason)
{
    switch (store) {
    case Store::clipboardHistory:
        return Lf("Clipboard history could not be saved: %1$@", reason);
    case Store::translationHistory:
        return Lf("Translation history could not be saved: %1$@", reason);
    case Store::preferences:
        return Lf("Settings could not be saved: %1$@", reason);
    }
    return reason;
}

void failed(Store store, const QString& reason)
{
    State& s = state();
    // Copied under the lock and used after it is released, so logging and queuing never hold up
    // other stores.
    Receiver receiver;
    {
        QMutexLocker lock(&s.mutex);
        const auto it = s.reported.constFind(int(store));
        if (it != s.reported.cend() && *it == reason)
            return;
        s.reported.insert(int(store), reason);
        receiver = s.receiver;
    }
    const QString text = message(store, reason);
    Log::warn(text);
    QCoreApplication* application = QCoreApplication::instance();
    if (!receiver || !application)
        return;
    // Queued even when the caller is on the main thread, so the receiver never runs inside the
    // failing save. The lambda owns its copies, as this call has returned by then.
    QMetaObject::invokeMethod(
        application, [receiver, store, text] { receiver(store, text); }, Qt::QueuedConnection);
}

void succeeded(Store store)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.reported.remove(int(store));
}

void install(Receiver receiver)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.receiver = std::move(receiver);
}

} // namespace SaveFailures
