/*
 * Serves one stored translation request per run on an on-device session. run() takes the request
 * out of the shared object, withdraws the published configuration, prepares the session,
 * translates the texts and hands the result or the error to the request's continuation.
 */
#include "Translate/Engines/AppleTranslationBridge.h"

#include "Translate/Engines/AppleTranslateProvider.h"
#include "Util/Log.h"

AppleTranslationBridge& AppleTranslationBridge::shared()
{
    // Allocated once and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static AppleTranslationBridge* instance = new AppleTranslationBridge();
    return *instance;
}

AppleTranslationBridge::AppleTranslationBridge(QObject* parent)
    : QObject(parent)
{
}

void AppleTranslationBridge::setTaskConfiguration(std::optional<Configuration> configuration)
{
    // An equal configuration emits nothing, so listeners hear only of real changes.
    if (m_taskConfiguration == configuration)
        return;
    m_taskConfiguration = std::move(configuration);
    Q_EMIT taskConfigurationChanged();
}

QCoro::Task<> AppleTranslationBridge::run(std::shared_ptr<Platform::OnDeviceTranslationSession> session)
{
    if (!m_pending) {
        Log::debug(QStringLiteral("translationTask fired with no pending request"));
        co_return;
    }
    // Taken out before the first co_await: a second run() during the suspension then finds nothing
    // pending and cannot answer this request again.
    Pending pending = std::move(*m_pending);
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
            // The index serves as the identifier: two texts get "0" and "1".
            identifiers.append(QString::number(i));
            requests.append({pending.texts.at(i), identifiers.last()});
        }
        try {
            const QList<Platform::OnDeviceTranslationSession::Response> responses =
                co_await session->translations(requests, CancelToken());
            translations = AppleTranslateProvider::assemble(pending.texts, identifiers, responses);
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (pending.continuation)
        pending.continuation(error ? QStringList() : translations, error);
}
#include "moc_AppleTranslationBridge.cpp"
