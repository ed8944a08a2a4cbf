/*
 * Holds registrations in a list that registerHotKey() extends, unregisterHotKey() shrinks and
 * press() searches, while the call log records both kinds of change as text. One mutex guards this
 * state, and the handler is called outside it. Refused combinations are looked up before anything
 * is stored, so they leave no trace in the list or the log.
 */
#include "Platform/Fakes/FakeGlobalHotkeys.h"

#include <QStringList>

namespace Platform {

namespace {

// For example, key code 5, mask 256 and id 3 give "5|256#3"; the callers put the + or - in front.
QString describe(quint32 keyCode, quint32 mask, quint32 id)
{
    return QString::number(keyCode) + QLatin1Char('|') + QString::number(mask) + QLatin1Char('#') + QString::number(id);
}

} // namespace

GlobalHotkeys::Registration FakeGlobalHotkeys::registerHotKey(quint32 keyCode, quint32 carbonModifiers, HotKeyID id)
{
    QMutexLocker lock(&m_mutex);
    const int refused = m_refused.value({keyCode, carbonModifiers}, noError);
    if (refused != noError)
        return {refused, 0};
    // References start at 1 and are not reused, which keeps them apart from the 0 returned with a
    // refusal.
    const Reference reference = m_nextReference++;
    m_active.append({keyCode, carbonModifiers, id, reference});
    m_calls.append(QLatin1Char('+') + describe(keyCode, carbonModifiers, id.id));
    return {noError, reference};
}

void FakeGlobalHotkeys::unregisterHotKey(Reference reference)
{
    QMutexLocker lock(&m_mutex);
    // A reference that matches nothing, such as one already unregistered, changes nothing and is
    // not logged.
    for (qsizetype i = 0; i < m_active.size(); ++i) {
        const Active& a = m_active.at(i);
        if (a.reference == reference) {
            m_calls.append(QLatin1Char('-') + describe(a.keyCode, a.carbonModifiers, a.id.id));
            m_active.removeAt(i);
            return;
        }
    }
}

void FakeGlobalHotkeys::setPressHandler(PressHandler handler)
{
    QMutexLocker lock(&m_mutex);
    m_handler = std::move(handler);
}

void FakeGlobalHotkeys::setRefused(quint32 keyCode, quint32 carbonModifiers, int status)
{
    QMutexLocker lock(&m_mutex);
    if (status == noError)
        m_refused.remove({keyCode, carbonModifiers});
    else
        m_refused.insert({keyCode, carbonModifiers}, status);
}

QList<FakeGlobalHotkeys::Active> FakeGlobalHotkeys::active() const
{
    QMutexLocker lock(&m_mutex);
    return m_active;
}

QStringList FakeGlobalHotkeys::calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

void FakeGlobalHotkeys::clearCalls()
{
    QMutexLocker lock(&m_mutex);
    m_calls.clear();
}

bool FakeGlobalHotkeys::press(quint32 keyCode, quint32 carbonModifiers)
{
    PressHandler handler;
    HotKeyID id;
    {
        QMutexLocker lock(&m_mutex);
        // Registering does not check for duplicates, so with two registrations of one combination
        // the oldest is found and only its id is reported.
        const auto it = std::find_if(m_active.cbegin(), m_active.cend(), [&](const Active& a) {
            return a.keyCode == keyCode && a.carbonModifiers == carbonModifiers;
        });
        if (it == m_active.cend())
            return false;
        id = it->id;
        // The handler is copied so that it can run after the lock is released. QMutex is not
        // recursive: a handler that registers or unregisters a key would deadlock if called under
        // the lock.
        handler = m_handler;
    }
    if (handler)
        handler(id);
    return true;
}

bool FakeGlobalHotkeys::hasPressHandler() const
{
    QMutexLocker lock(&m_mutex);
    return bool(m_handler);
}

} // namespace Platform
