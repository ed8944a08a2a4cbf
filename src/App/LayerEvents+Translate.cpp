// The translation events on their own, so that the browser host's engine links the account
// services it reports to and nothing of capture.
#include "App/LayerEvents.h"

#include "App/Account/AccountSessionStore.h"
#include "App/Account/ProductTelemetry.h"
#include "Translate/TranslateEvents.h"

namespace LayerEvents {

void installTranslateReceivers()
{
    TranslateEvents::Receivers translate;
    translate.cloudUsage = [](qint64 characters) { AccountSessionStore::shared().recordCloudUsage(characters); };
    translate.translationSucceeded = [] { ProductTelemetry::recordOnce(ProductTelemetry::Event::firstTranslation); };
    translate.gatewayStatus = [](int status, const QString& token) {
        AccountSessionStore::shared().recordGatewayHTTPStatus(status, token);
    };
    TranslateEvents::install(std::move(translate));
}

} // namespace LayerEvents
