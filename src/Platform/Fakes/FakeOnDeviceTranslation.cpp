/*
 * Sessions hold no script of their own: they read delays, errors and the translator function from
 * the object that made them, and write calls and counters back to it. A translation is recorded
 * first, then waits or hangs, then throws the preset error or builds its responses. Settings are
 * read as each step is reached, so a change made during a wait affects calls already running.
 */
#include "Platform/Fakes/FakeOnDeviceTranslation.h"

#include "Util/Async/Async.h"

#include <algorithm>

namespace Platform {

class FakeOnDeviceSession final : public OnDeviceTranslationSession {
public:
    // The owner is kept as a plain pointer, so it must outlive its sessions and their running
    // translations.
    FakeOnDeviceSession(FakeOnDeviceTranslation* owner, QString target)
        : m_owner(owner)
        , m_target(std::move(target))
    {
    }

    QCoro::Task<> prepareTranslation(CancelToken token) override
    {
        token.throwIfCancelled();
        if (m_owner->m_prepareError)
            std::rethrow_exception(m_owner->m_prepareError);
        co_return;
    }

    QCoro::Task<QList<Response>> translations(QList<Request> requests, CancelToken token) override
    {
        FakeOnDeviceTranslation* owner = m_owner;
        owner->m_calls.append(requests);
        // The call counts itself before the peak is compared: a second call starting while one is
        // waiting raises the count to 2, and the peak with it.
        owner->m_peakInFlight = std::max(owner->m_peakInFlight, ++owner->m_inFlight);
        // The destructor lowers the count on every way out, whether by result, preset error or
        // cancellation.
        struct Leave {
            FakeOnDeviceTranslation* owner;
            ~Leave() { --owner->m_inFlight; }
        } leave{owner};
        try {
            if (owner->m_hang)
                co_await sleepFor(std::chrono::hours(24), token);
            else if (owner->m_delay.count() > 0)
                co_await sleepFor(owner->m_delay, token);
            // Without a delay nothing above has looked at the token, so this check is what stops a
            // call cancelled beforehand. Such a call is still recorded and counted in the peak.
            token.throwIfCancelled();
        } catch (const CancellationError&) {
            ++owner->m_cancelled;
            throw;
        }
        // The preset error comes after the wait and outside the try block, so it does not count as
        // a cancellation.
        if (owner->m_translationError)
            std::rethrow_exception(owner->m_translationError);
        if (owner->m_translator)
            co_return owner->m_translator(requests);
        QList<Response> responses;
        // With target "de", the text "Hello" becomes "de: Hello". The identifier is passed through
        // so that the caller can match responses to requests.
        for (const Request& request : requests)
            responses.append({m_target + QStringLiteral(": ") + request.sourceText, request.clientIdentifier});
        co_return responses;
    }

private:
    FakeOnDeviceTranslation* m_owner;
    QString m_target;
};

QCoro::Task<OnDeviceTranslation::PairStatus> FakeOnDeviceTranslation::status(QString sourceCode, QString targetCode,
                                                                              CancelToken token)
{
    token.throwIfCancelled();
    // A query cancelled before this point is not counted, while one cancelled during the delay is.
    ++m_statusQueries;
    if (m_statusDelay.count() > 0)
        co_await sleepFor(m_statusDelay, token);
    co_return m_statuses.value(qMakePair(sourceCode, targetCode), PairStatus::unsupported);
}

std::shared_ptr<OnDeviceTranslationSession> FakeOnDeviceTranslation::makeSession(QString sourceCode,
                                                                                 QString targetCode)
{
    ++m_sessionsOpened;
    // The source code is dropped, and no status is checked: a session opens even for an
    // unsupported pair.
    return std::make_shared<FakeOnDeviceSession>(this, std::move(targetCode));
}

void FakeOnDeviceTranslation::setStatus(const QString& sourceCode, const QString& targetCode, PairStatus status)
{
    m_statuses.insert(qMakePair(sourceCode, targetCode), status);
}

QString FakeOnDeviceTranslation::pairInstallInstruction(const QString& sourceCode, const QString& targetCode) const
{
    const auto it = m_statuses.constFind(qMakePair(sourceCode, targetCode));
    if (it == m_statuses.constEnd() || *it == PairStatus::unsupported)
        return QString();
    return QStringLiteral("Install fake-%1-%2").arg(sourceCode, targetCode);
}

} // namespace Platform
