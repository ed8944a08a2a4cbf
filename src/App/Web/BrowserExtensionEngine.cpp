// The host's engine call, apart from the rest of the host: this file is all that needs the network
// and keyring libraries, which the executable loads only for a request that reaches the engine.
#include "App/Web/BrowserExtensionHost.h"

#include "App/AppSettings.h"
#include "App/KeyringStore.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Util/Async/RequestContext.h"
#include "Util/Network/NetworkSession.h"
#include "Util/ToolPump.h"
#include "Util/UserDefaults.h"

#include <QNetworkAccessManager>

#include <memory>

namespace BrowserExtensionHost {

namespace {

// Parameters by value: the task outlives the call that starts it.
QCoro::Task<Reply> engineReply(QStringList blocks, std::optional<TargetLanguage> source, TargetLanguage target)
{
    // Straight to the engine: no cache, usage count, history or telemetry for these requests.
    const OpenAICompatibleProvider engine(NetworkSession::shared());
    const ProviderConfig config = AppSettings::shared().providerConfig();
    if (!engine.isConfigured(config))
        co_return Reply::failure(configureModel);
    try {
        const RequestContext context{CancelToken(), [](double, const QString&) {}};
        const QStringList translations = co_await engine.translate(blocks, source, target, config, context);
        co_return Reply::success(translations, target.code);
    } catch (...) {
        // The engine's message may quote the endpoint's reply; the extension gets the code only.
        co_return Reply::failure(translationFailed);
    }
}

} // namespace

Reply translateWithEngine(const QStringList& blocks, const std::optional<TargetLanguage>& source,
                          const TargetLanguage& target)
{
    // Nobody watches this process: a locked keyring counts as no key rather than a prompt, and
    // the preferences are read as they stand and never written back.
    KeyringStore::disallowUserInteraction();
    UserDefaults::standard();
    UserDefaults::makeEveryDomainVolatile();
    auto reply = std::make_shared<Reply>(Reply::failure(translationFailed));
    ToolPump::run([reply, blocks, source, target]() -> QCoro::Task<> {
        *reply = co_await engineReply(blocks, source, target);
    });
    return *reply;
}

int run()
{
    return run(translateWithEngine);
}

} // namespace BrowserExtensionHost
