#pragma once

#include "Platform/OnDeviceTranslation.h"

#include <QHash>
#include <QPair>

#include <chrono>
#include <exception>
#include <functional>

namespace Platform {

// A scripted offline translator for tests. Pairs are unsupported until a test sets their status;
// sessions translate with the test's function (by default "<target>: <text>", each response
// carrying its request's identifier) after an optional delay, or hang until cancelled. It counts
// status queries, sessions and how many translations were running at once.
class FakeOnDeviceTranslation final : public OnDeviceTranslation {
public:
    using Request = OnDeviceTranslationSession::Request;
    using Response = OnDeviceTranslationSession::Response;
    using Translator = std::function<QList<Response>(const QList<Request>&)>;

    bool isAvailable() const override { return m_available; }
    QCoro::Task<PairStatus> status(QString sourceCode, QString targetCode, CancelToken token) override;
    std::shared_ptr<OnDeviceTranslationSession> makeSession(QString sourceCode, QString targetCode) override;
    QString translatorName() const override { return QStringLiteral("Fake Translator"); }
    QString translatorInstallInstruction() const override { return QStringLiteral("Install the fake translator"); }
    // "Install fake-<source>-<target>" for a pair the test marked installed or supported, else
    // empty.
    QString pairInstallInstruction(const QString& sourceCode, const QString& targetCode) const override;

    // Control
    void setAvailable(bool available) { m_available = available; }
    void setStatus(const QString& sourceCode, const QString& targetCode, PairStatus status);
    void setTranslator(Translator translator) { m_translator = std::move(translator); }
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    // Status queries answer after this long (at once by default), as a real translator's do.
    void setStatusDelay(std::chrono::milliseconds delay) { m_statusDelay = delay; }
    // Translations never finish on their own; only cancelling ends them.
    void setHang(bool hang) { m_hang = hang; }
    void setPrepareError(std::exception_ptr error) { m_prepareError = std::move(error); }
    void setTranslationError(std::exception_ptr error) { m_translationError = std::move(error); }

    // Observation
    int statusQueries() const { return m_statusQueries; }
    int sessionsOpened() const { return m_sessionsOpened; }
    int peakInFlight() const { return m_peakInFlight; }
    int inFlight() const { return m_inFlight; }
    int cancelledTranslations() const { return m_cancelled; }
    // Every translations() call, in the order they started.
    const QList<QList<Request>>& calls() const { return m_calls; }

private:
    friend class FakeOnDeviceSession;

    bool m_available = true;
    QHash<QPair<QString, QString>, PairStatus> m_statuses;
    Translator m_translator;
    std::chrono::milliseconds m_delay{0};
    std::chrono::milliseconds m_statusDelay{0};
    bool m_hang = false;
    std::exception_ptr m_prepareError;
    std::exception_ptr m_translationError;

    int m_statusQueries = 0;
    int m_sessionsOpened = 0;
    int m_inFlight = 0;
    int m_peakInFlight = 0;
    int m_cancelled = 0;
    QList<QList<Request>> m_calls;
};

} // namespace Platform
