/*
 * Passes one stored request through a session supplied by the caller and reports the outcome to
 * the request's continuation. run() takes the request and clears the configuration before it first
 * suspends, so a new request can be stored while the session works. A failure of either session
 * step reaches the continuation, not whoever awaits the task.
 */
#include "Translate/Engines/OnDeviceTranslationBridge.h"

#include "Translate/Engines/OnDeviceTranslateProvider.h"
#include "Util/Log.h"

// Created on first use and never deleted, so it is not destroyed at program exit.
OnDeviceTranslationBridge& OnDeviceTranslationBridge::shared()
{
    static OnDeviceTranslationBridge* instance = new OnDeviceTranslationBridge();
    return *instance;
}

OnDeviceTranslationBridge::OnDeviceTranslationBridge(QObject* parent)
    : QObject(parent)
{
}

void OnDeviceTranslationBridge::setTaskConfiguration(std::optional<Configuration> configuration)
{
    // Setting an equal value emits no signal.
    if (m_taskConfiguration == configuration)
        return;
    m_taskConfiguration = std::move(configuration);
    Q_EMIT taskConfigurationChanged();
}

QCoro::Task<> OnDeviceTranslationBridge::run(std::shared_ptr<Platform::OnDeviceTranslationSession> session)
{
    if (!m_pending) {
        Log::debug(QStringLiteral("translationTask fired with no pending request"));
        co_return;
    }
    Pending pending = std::move(*m_pending);
    // Moving the content out leaves the optional engaged; without the reset, hasPending() would
    // stay true.
    m_pending.reset();
    ++m_generation;
    setTaskConfiguration(std::nullopt);

    // The continuation is called outside the catch blocks, exactly once on every path.
    std::exception_ptr error;
    QStringList translations;
    try {
        co_await session->prepareTranslation(CancelToken());
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) {
        QList<Platform::OnDeviceTranslationSession::Request> requests;
        QStringList identifiers;
        for (qsizetype i = 0; i < pending.texts.size(); ++i) {
            identifiers.append(QString::number(i));
            requests.append({pending.texts.at(i), identifiers.last()});
        }
        try {
            const QList<Platform::OnDeviceTranslationSession::Response> responses =
                co_await session->translations(requests, CancelToken());
            translations = OnDeviceTranslateProvider::assemble(pending.texts, identifiers, responses);
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (pending.continuation)
        pending.continuation(error ? QStringList() : translations, error);
}
#include "moc_OnDeviceTranslationBridge.cpp"
