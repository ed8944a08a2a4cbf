#include "Platform/SyntheticKeys.h"

#include <QElapsedTimer>

namespace Platform {

namespace {
// Injected events reach the monitor within milliseconds; an entry this old was never seen (the
// server dropped it, or no monitor listened) and must not claim a later event of the user's.
constexpr qint64 ledgerLifetimeMs = 1000;
} // namespace

SyntheticKeyLedger& SyntheticKeyLedger::shared()
{
    static SyntheticKeyLedger ledger;
    return ledger;
}

qint64 SyntheticKeyLedger::now()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

void SyntheticKeyLedger::expire(qint64 nowMs)
{
    while (!m_entries.isEmpty() && nowMs - m_entries.constFirst().at > ledgerLifetimeMs)
        m_entries.removeFirst();
}

void SyntheticKeyLedger::record(quint32 xKeyCode, bool press, qint64 nowMs)
{
    expire(nowMs);
    m_entries.append(Entry{xKeyCode, press, nowMs});
}

bool SyntheticKeyLedger::consume(quint32 xKeyCode, bool press, qint64 nowMs)
{
    expire(nowMs);
    if (m_entries.isEmpty())
        return false;
    const Entry& oldest = m_entries.constFirst();
    if (oldest.keyCode != xKeyCode || oldest.press != press)
        return false;
    m_entries.removeFirst();
    return true;
}

} // namespace Platform
